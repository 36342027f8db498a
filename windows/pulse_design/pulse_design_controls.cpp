/*
 * Builds the pulse design window's controls at fixed places in a layout drawn for 845 by 491, all
 * inside one group box that fills the window. The constructor sizes the window and sets its font,
 * then createControls makes the list, lamp and level captions, duration field, waveform and
 * management buttons, notice label, chart and colour dialog. createEditControls then adds the
 * undo, redo and preview actions with their buttons, the preview speed and loop, and the "Not
 * sent" label, sets the tab order and turns on drawing on the chart. setTabOrder finds the action
 * buttons by the object names createEditControls gave them, so it must run after they exist. fit()
 * is called on each resize to stretch the box and the chart with the window.
 */
#include "windows/pulse_design/pulse_design_controls.h"

#include "core/base/text_helpers.h"
#include "link/device_link.h"
#include "ui/field_rule.h"
#include "ui/flash_lamp.h"
#include "ui/pulse_chart.h"
#include "ui/pulse_thumbnail.h"
#include "ui/upload_notice.h"
#include "ui/window_style.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {
// The window size the fixed places are drawn for; fit grows the chart by the difference from it.
constexpr QSize kDesignSize(845, 491);
// A group box's controls are placed in its client area, inside its frame and title band.
constexpr QPoint kClientOrigin(2, 16);
// The chart's place in client coordinates, before kClientOrigin is added.
constexpr QRect kChartPlace(0, 86, 841, 387);

QRect inClient(int x, int y, int width, int height)
{
    // For example inClient(78, 8, 100, 21) is the rectangle at (80, 24) in the box, 100 by 21.
    return QRect(kClientOrigin + QPoint(x, y), QSize(width, height));
}

// A label sized to its caption, or to the widest text it will show.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, int x, int y,
                  const QString &widestText = QString())
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(kClientOrigin + QPoint(x, y));
    label->adjustSize();
    // Sized to the widest text it will show, with 4 pixels to spare, so later captions fit; the
    // height stays as adjustSize set it.
    if (!widestText.isEmpty())
        label->resize(label->fontMetrics().horizontalAdvance(widestText) + 4, label->height());
    return label;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &picture,
                        const QRect &place, const QString &hint = QString())
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QStringLiteral(":/pictures/") + picture));
    // The icon is 6 pixels smaller than the button each way: a 34 by 34 button shows a 28 by 28
    // icon.
    button->setIconSize(place.size() - QSize(6, 6));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setGeometry(place);
    return button;
}

// The preview's slowings, as the speed list offers them.
constexpr int kSlowdowns[] = {1, 10, 100};

} // namespace

PulseDesignControls::PulseDesignControls(QWidget *window, DeviceLink *link, QAction *duplicate)
{
    window->resize(kDesignSize);
    // The window may be narrowed to 500 pixels wide, though the design's places are fixed.
    window->setMinimumWidth(500);
    // The design's fixed places are laid out for this face and size.
    window->setFont(Arial(12));
    createControls(window, link);
    createEditControls(window, duplicate);
}

void PulseDesignControls::createControls(QWidget *window, DeviceLink *link)
{
    GroupBox_PulseDefinition = new QGroupBox(window);
    GroupBox_PulseDefinition->setObjectName(QStringLiteral("GroupBox_PulseDefinition"));
    QWidget *const box = GroupBox_PulseDefinition;

    Label_PulseName = makeLabel(box, "Label_PulseName", tr("&Name:"), 26, 12);
    ComboBox_FichiersImp = new QComboBox(box);
    ComboBox_FichiersImp->setObjectName(QStringLiteral("ComboBox_FichiersImp"));
    // The list's entries are those of the link's pulse name model, so they change as the link's
    // listing does.
    ComboBox_FichiersImp->setModel(link->pulseNames());
    ComboBox_FichiersImp->setGeometry(inClient(78, 8, 100, 21));
    ShowPulseThumbnails(ComboBox_FichiersImp);
    SpeedButton_Test = makeButton(box, "SpeedButton_Test", QStringLiteral("test.svg"),
                                  inClient(194, 8, 22, 22), tr("Test Flash"));

    Label_Color = makeLabel(box, "Label_Color", tr("&Color:"), 346, 8);
    uELED_FlashColor = new FlashLamp(box);
    uELED_FlashColor->setObjectName(QStringLiteral("uELED_FlashColor"));
    // At -4 the lamp sits in the group box's title band, 12 pixels from the top of the box.
    uELED_FlashColor->setGeometry(inClient(387, -4, 36, 36));
    uELED_FlashColor->setToolTip(tr("The pulse's colour: click, or Space, to choose another"));
    // The captions are the lamp's, shown with the draft.
    const QString widestLevel = tr("G: ") + ThreeDigits(0);
    Label_RedLevel = makeLabel(box, "Label_RedLevel", QString(), 387, 36, widestLevel);
    Label_GreenLevel = makeLabel(box, "Label_GreenLevel", QString(), 387, 52, widestLevel);
    Label_BlueLevel = makeLabel(box, "Label_BlueLevel", QString(), 387, 68, widestLevel);

    // The spaces leave room between the caption and "ms" for the duration field placed at x 516.
    Label2 = makeLabel(box, "Label2", tr("&Duration:") + QString(20, QLatin1Char(' ')) + tr("ms"),
                       458, 8);
    // The field starts with "10" typed.
    Edit_ImpulseDuration = new QLineEdit(QStringLiteral("10"), box);
    Edit_ImpulseDuration->setObjectName(QStringLiteral("Edit_ImpulseDuration"));
    Edit_ImpulseDuration->setGeometry(inClient(516, 6, 36, 21));
    // Pasted or dropped text must hold digits only, like typed text.
    m_durationRule = new FieldRule(
        4, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); },
        Edit_ImpulseDuration);

    // Alt and the caption's letter reaches the control the caption names.
    Label_PulseName->setBuddy(ComboBox_FichiersImp);
    Label_Color->setBuddy(uELED_FlashColor);
    Label2->setBuddy(Edit_ImpulseDuration);

    Label4 = makeLabel(box, "Label4", tr("Max Level:"), 446, 36);
    Label_ImpulseMaxLevel = new QLabel(box);
    Label_ImpulseMaxLevel->setObjectName(QStringLiteral("Label_ImpulseMaxLevel"));
    Label_ImpulseMaxLevel->setFont(Arial(12, true));
    SetTextColor(Label_ImpulseMaxLevel, Qt::black);
    Label_ImpulseMaxLevel->move(kClientOrigin + QPoint(522, 36));
    // Wide enough for four digits in the bold face, so the width stays fixed as the level changes.
    Label_ImpulseMaxLevel->resize(
        Label_ImpulseMaxLevel->fontMetrics().horizontalAdvance(QStringLiteral("0000")),
        Label_ImpulseMaxLevel->sizeHint().height());

    GroupBox2 = new QGroupBox(tr("Waveforms"), box);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(inClient(608, 6, 216, 68));
    struct Wave
    {
        // A reference to the field, so the loop below sets each button member of this class.
        QToolButton *&button;
        const char *name;
        const char *picture;
        int x;
        QString hint;
    };
    const Wave waves[] = {
        {SpeedButton_Square, "SpeedButton_Square", "wave_square.svg", 10,
         tr("Square: the maximum level for the whole duration")},
        {SpeedButton_Sinus, "SpeedButton_Sinus", "wave_sinus.svg", 48,
         tr("Sine: rises from 0 to the maximum level and falls back, smoothly")},
        {SpeedButton_Triangle, "SpeedButton_Triangle", "wave_triangle.svg", 90,
         tr("Triangle: rises, then falls, in straight lines")},
        {SpeedButton_RampUp, "SpeedButton_RampUp", "wave_rampup.svg", 130,
         tr("Ramp up: rises in a straight line")},
        {SpeedButton_RampDown, "SpeedButton_RampDown", "wave_rampdown.svg", 168,
         tr("Ramp down: falls in a straight line")},
    };
    for (const Wave &wave : waves)
        wave.button = makeButton(GroupBox2, wave.name, QString::fromLatin1(wave.picture),
                                 inClient(wave.x, 8, 32, 32), wave.hint);

    SpeedButton_New = makeButton(box, "SpeedButton_New", QStringLiteral("new.svg"),
                                 inClient(54, 44, 34, 34), tr("New Pulse"));
    SpeedButton_Send = makeButton(box, "SpeedButton_Send", QStringLiteral("update.svg"),
                                  inClient(94, 44, 34, 34), tr("Update Pulse"));
    SpeedButton_Rename = makeButton(box, "SpeedButton_Rename", QStringLiteral("rename.svg"),
                                    inClient(134, 44, 34, 34), tr("Rename Pulse"));
    SpeedButton_Delete = makeButton(box, "SpeedButton_Delete", QStringLiteral("delete.svg"),
                                    inClient(194, 44, 34, 34), tr("Delete Pulse"));

    // The notice label starts blank and is sized to the widest notice UploadNotice can show, plus
    // 8 pixels.
    Label_Comment = new QLabel(QString(7, QLatin1Char(' ')), box);
    Label_Comment->setObjectName(QStringLiteral("Label_Comment"));
    Label_Comment->setFont(Arial(9, true));
    SetTextColor(Label_Comment, kNoticeGreen);
    Label_Comment->move(kClientOrigin + QPoint(254, 56));
    Label_Comment->resize(UploadNotice::widestNotice(Label_Comment->fontMetrics()) + 8,
                          Label_Comment->sizeHint().height());

    Chart_Impulse = new PulseChart(box);
    Chart_Impulse->setObjectName(QStringLiteral("Chart_Impulse"));
    Chart_Impulse->setGeometry(kChartPlace.translated(kClientOrigin));
    // One series, redrawn with each draft.
    m_series = new BarSeries(Chart_Impulse);
    Chart_Impulse->addSeries(m_series);

    // Parented to the window so it opens over it; its starting colour is replaced by the pulse's
    // each time it is used.
    ColorDialog = new QColorDialog(QColor(0, 255, 255), window);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
}

// Undo and redo, drawing, duplicate and preview: beside the designed controls, each in the
// context menu with its shortcut.
void PulseDesignControls::createEditControls(QWidget *window, QAction *duplicate)
{
    QWidget *const box = GroupBox_PulseDefinition;
    m_undoAction = new QAction(tr("Undo"), window);
    m_undoAction->setObjectName(QStringLiteral("Action_Undo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setIcon(window->style()->standardIcon(QStyle::SP_ArrowBack));
    m_redoAction = new QAction(tr("Redo"), window);
    m_redoAction->setObjectName(QStringLiteral("Action_Redo"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_redoAction->setIcon(window->style()->standardIcon(QStyle::SP_ArrowForward));
    m_previewAction = new QAction(tr("Preview"), window);
    m_previewAction->setObjectName(QStringLiteral("Action_Preview"));
    m_previewAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_previewAction->setCheckable(true);
    m_previewAction->setIcon(window->style()->standardIcon(QStyle::SP_MediaPlay));
    // A separator action cannot be listed twice in a widget's actions, so each call makes a new
    // one.
    const auto separator = [window] {
        auto *line = new QAction(window);
        line->setSeparator(true);
        return line;
    };
    // Added to the window, the actions' shortcuts act while the window is active, whichever
    // control has focus.
    window->addActions(
        {m_undoAction, m_redoAction, separator(), duplicate, m_previewAction, separator()});

    const auto actionButton = [box](const char *name, QAction *action, const QRect &place) {
        auto *button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(name));
        // setDefaultAction makes each button follow its action's icon, text and enabled state, so
        // disabling Undo also greys its button.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(place);
        return button;
    };
    actionButton("SpeedButton_Undo", m_undoAction, inClient(232, 8, 22, 22));
    actionButton("SpeedButton_Redo", m_redoAction, inClient(258, 8, 22, 22));
    actionButton("SpeedButton_Preview", m_previewAction, inClient(446, 60, 22, 22));
    m_previewSpeed = new QComboBox(box);
    m_previewSpeed->setObjectName(QStringLiteral("ComboBox_PreviewSpeed"));
    m_previewSpeed->addItem(tr("x1"), kSlowdowns[0]);
    m_previewSpeed->addItem(tr("x10"), kSlowdowns[1]);
    m_previewSpeed->addItem(tr("x100"), kSlowdowns[2]);
    // The preview starts ten times slower than real.
    m_previewSpeed->setCurrentIndex(1);
    m_previewSpeed->setToolTip(
        tr("Preview speed: real (x1), ten times slower (x10), a hundred times slower (x100)"));
    m_previewSpeed->setGeometry(inClient(470, 60, 64, 22));
    m_previewLoop = new QCheckBox(tr("&Loop"), box);
    m_previewLoop->setObjectName(QStringLiteral("CheckBox_PreviewLoop"));
    m_previewLoop->setToolTip(tr("Play the preview again and again, half a second apart"));
    m_previewLoop->setGeometry(inClient(540, 60, 62, 22));

    m_notSent = new QLabel(tr("Not sent"), box);
    m_notSent->setObjectName(QStringLiteral("Label_NotSent"));
    m_notSent->setFont(Arial(9, true));
    SetTextColor(m_notSent, kWarningRed);
    m_notSent->setToolTip(tr("The pulse shown has changes the device does not hold: Update "
                             "sends them."));
    m_notSent->move(kClientOrigin + QPoint(254, 36));
    m_notSent->adjustSize();
    // Hidden until showNotSent finds unsent work.
    m_notSent->hide();

    setTabOrder(window);
    Chart_Impulse->setDrawingEnabled(true);
}

// Tab goes through the window as it reads: the pulse's name first, then its buttons, its colour,
// duration and waveforms, the preview.
void PulseDesignControls::setTabOrder(QWidget *window)
{
    const QList<QWidget *> order {
        ComboBox_FichiersImp,
        SpeedButton_Test,
        window->findChild<QToolButton *>(QStringLiteral("SpeedButton_Undo")),
        window->findChild<QToolButton *>(QStringLiteral("SpeedButton_Redo")),
        SpeedButton_New,
        SpeedButton_Send,
        SpeedButton_Rename,
        SpeedButton_Delete,
        uELED_FlashColor,
        Edit_ImpulseDuration,
        SpeedButton_Square,
        SpeedButton_Sinus,
        SpeedButton_Triangle,
        SpeedButton_RampUp,
        SpeedButton_RampDown,
        window->findChild<QToolButton *>(QStringLiteral("SpeedButton_Preview")),
        m_previewSpeed,
        m_previewLoop};
    // Each control is set to follow the one before it: the combo box, then Test, then Undo, and so
    // on.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void PulseDesignControls::fit(const QSize &windowSize) const
{
    // The group box fills the whole window, so the controls move with no other layout.
    GroupBox_PulseDefinition->setGeometry(QRect(QPoint(0, 0), windowSize));
    // The chart keeps its distances to the right and bottom edges.
    const QSize grown = windowSize - kDesignSize;
    Chart_Impulse->resize(kChartPlace.size() + grown);
}
