#include "core/sequence/readout_html.h"

#include "core/sequence/sequence_readout.h"

#include <QCoreApplication>

namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(ReadoutHtml)
};

const QString kTitleColor = QStringLiteral("#1f4e79");
const QString kTextColor = QStringLiteral("#000000");
const QString kWarningColor = QStringLiteral("#b34700");
const QString kFineColor = QStringLiteral("#008000");

// In a labelled section, the part of a line before its first ": " is its label.
QString lineHtml(const QString &line, bool labelled)
{
    const qsizetype colon = labelled ? line.indexOf(QStringLiteral(": ")) : -1;
    if (colon < 0)
        return line.toHtmlEscaped();
    return QStringLiteral("<b>") + line.left(colon + 1).toHtmlEscaped() + QStringLiteral("</b>")
        + line.mid(colon + 1).toHtmlEscaped();
}

QString paragraph(const QString &color, const QString &html)
{
    return QStringLiteral("<p style=\"margin:0; color:%1;\">%2</p>").arg(color, html);
}

QString section(const QString &title, const QStringList &lines, const QString &color,
                bool labelled = true)
{
    QString html = QStringLiteral("<p style=\"margin-top:6px; margin-bottom:2px; color:%1;\">"
                                  "<b>%2</b></p>")
                       .arg(kTitleColor, title.toHtmlEscaped());
    for (const QString &line : lines)
        html += paragraph(color, lineHtml(line, labelled));
    return html;
}

} // namespace

QString ReadoutHtml(const SequenceReadout &readout)
{
    QString html = section(Texts::tr("Clock"), readout.clock, kTextColor)
        + section(Texts::tr("Sequence as set"), readout.sequence, kTextColor)
        + section(Texts::tr("Firings"), readout.firings, kTextColor);
    if (!readout.planning.isEmpty())
        html += section(Texts::tr("Planning"), readout.planning, kTextColor);
    if (readout.warnings.isEmpty())
        html += section(Texts::tr("Checks"), {}, kTextColor)
            + paragraph(kFineColor, Texts::tr("Nothing amiss."));
    else
        // The checks are sentences, not labelled values.
        html += section(Texts::tr("Checks"), readout.warnings, kWarningColor, false);
    return html;
}
