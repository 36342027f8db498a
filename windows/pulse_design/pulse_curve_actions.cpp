/*
 * Adds three shortcut actions to the pulse window. One exports the draft's samples as CSV, one
 * exports the chart widget as a PNG or SVG picture, and one imports a CSV curve into the window.
 * Each asks for a path starting in the folder used last, and every chosen path updates that
 * folder. A failure is shown in a warning box, and the design stays as it was. The window supplies
 * the draft, the chosen name, the chart widget and importCurve.
 */
#include "windows/pulse_design/pulse_curve_actions.h"

#include "core/files/curve_csv.h"
#include "core/files/file_access.h"
#include "ui/error_report.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/pulse_chart.h"
#include "windows/pulse_design/pulse_design.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

QAction *makeAction(QObject *parent, const char *name, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
}

QByteArray pngOf(QWidget *chart)
{
    // The chart is grabbed as drawn on screen at its current size and encoded into memory. A
    // failed encode throws a LuxoraError, caught in exportImage.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!chart->grab().toImage().save(&buffer, "PNG"))
        throw LuxoraError(PulseCurveActions::tr("the picture could not be made"));
    return bytes;
}

// The chart is painted into an SVG whose size and view box equal the chart's pixel size, so one
// SVG unit is one pixel. title becomes the document title.
QByteArray svgOf(QWidget *chart, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(chart->size());
    generator.setViewBox(QRect(QPoint(0, 0), chart->size()));
    generator.setTitle(title);
    QPainter painter(&generator);
    chart->render(&painter);
    // Ending the painter completes the SVG output before the bytes are returned.
    painter.end();
    return bytes;
}

} // namespace

PulseCurveActions::PulseCurveActions(TForm_PulseDesign *window)
    : QObject(window)
    , exportCsvAction(makeAction(this, "Action_ExportCurveCsv", tr("Export Curve as CSV..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_E)))
    , exportImageAction(makeAction(this, "Action_ExportChartImage",
                                   tr("Export Chart as PNG or SVG..."),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)))
    , importCsvAction(makeAction(this, "Action_ImportCurveCsv", tr("Import Curve from CSV..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_I)))
    , m_window(window)
    , m_folder(QDir::homePath())
{
    // Added to the window so their shortcuts are active while it has focus.
    window->addActions({exportCsvAction, exportImageAction, importCsvAction});
    connect(exportCsvAction, &QAction::triggered, this, Guarded([this] { exportCsv(); }));
    connect(exportImageAction, &QAction::triggered, this, Guarded([this] { exportImage(); }));
    connect(importCsvAction, &QAction::triggered, this, Guarded([this] { importCsv(); }));
}

void PulseCurveActions::exportCsv()
{
    const QString caption = tr("Export Curve");
    const std::vector<ColorValue> samples = m_window->draft().samples();
    // An empty draft stops here, before any file dialog opens.
    if (samples.empty()) {
        ShowWarning(m_window, caption, tr("There is no curve to export."));
        return;
    }
    // The proposed name is the chosen pulse's name, or PULSE when none is chosen. A pulse named A1
    // proposes A1.csv in the last folder.
    const QString current = m_window->chosenName();
    const QString path = ChooseFileToSave(
        m_window, caption,
        QDir(m_folder).filePath((current.isEmpty() ? QStringLiteral("PULSE") : current)
                                + QStringLiteral(".csv")),
        tr("CSV files (*.csv);;All files (*)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).path();
    // Only FileError is caught here. Other exceptions reach the Guarded wrapper of the action.
    try {
        WriteTextFile(path, CurveCsvText(samples));
    } catch (const FileError &error) {
        ShowWarning(m_window, caption, error.message() + tr("\n\nNothing was saved."));
    }
}

void PulseCurveActions::exportImage()
{
    const QString caption = tr("Export Chart");
    const QString current = m_window->chosenName();
    const QString path = ChooseFileToSave(
        m_window, caption,
        QDir(m_folder).filePath((current.isEmpty() ? QStringLiteral("PULSE") : current)
                                + QStringLiteral(".png")),
        tr("PNG images (*.png);;SVG images (*.svg)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).path();
    // The typed suffix decides the format, case-insensitively: chart.SVG is written as SVG, and
    // chart.jpg is refused below.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        ShowWarning(m_window, caption,
                    tr("%1: the chart is saved as a PNG (.png) or SVG (.svg) picture.\n\n"
                       "Nothing was saved.")
                        .arg(path));
        return;
    }
    try {
        QWidget *chart = m_window->chart();
        // The picture is built in memory first, so a failed PNG encode throws before the file is
        // written.
        WriteTextFile(path,
                      suffix == QLatin1String("png")
                          ? pngOf(chart)
                          : svgOf(chart, current.isEmpty() ? caption : current));
    } catch (const LuxoraError &error) {
        ShowWarning(m_window, caption, error.message() + tr("\n\nNothing was saved."));
    }
}

void PulseCurveActions::importCsv()
{
    const QString caption = tr("Import Curve");
    const QString path =
        ChooseFileToOpen(m_window, caption, m_folder, tr("CSV files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).path();
    // The curve is read into a local first, so a failed read returns before importCurve. The
    // window's design then stays as it was.
    ImportedCurve curve;
    try {
        curve = ReadCurveCsvFile(path);
    } catch (const FileError &error) {
        ShowWarning(m_window, caption, error.message() + tr("\n\nThe design is left as it was."));
        return;
    }
    m_window->importCurve(curve);
}
