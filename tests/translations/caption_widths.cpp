/*
 * Measures the captions of a window and its visible controls against the room the style gives
 * them, for tests that show translated windows. CaptionsWiderThanTheirWidgets compares, for the
 * title and for each label, button, drop-down list and group box, the width the font needs for the
 * drawn text with the width the widget or the style's sub-element rectangle leaves for it.
 * CaptionsUnderTheirFields takes labels, radio buttons and check boxes whose caption holds a run
 * of five or more spaces, a gap left for a field beside it, and reports any line edit or spin box
 * that overlaps the caption's words instead of sitting in the gap. Both skip widgets hidden from
 * the window and widgets that belong to another window. drawnCaption removes mnemonic ampersands,
 * widestLine measures multi-line text, and describe formats one report line.
 */
#include "caption_widths.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QToolButton>

namespace {

// As drawn: a mnemonic's ampersand is not shown, a doubled one shows once.
QString drawnCaption(QString text)
{
    // A doubled ampersand is first parked as \x01 so that removing the single ones cannot eat it;
    // "&Save && Exit" becomes "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    // Splits on runs of CR and LF, so "A\r\nBB" is measured as the two lines "A" and "BB" and the
    // wider of them is kept.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("[\r\n]+"))))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget *widget, const QString &caption, int needed, int room)
{
    // Falls back to the class name when the widget has no object name, so every report names
    // something.
    const QString name = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    // For example: Label_X "Heure": 120 px in 100.
    return QStringLiteral("%1 \"%2\": %3 px in %4").arg(name, caption).arg(needed).arg(room);
}

// The room the style gives a button's text, and the width its text and icon need there.
QPair<int, int> buttonText(const QAbstractButton *button)
{
    // The option is filled the way the style sees the button, so the content rectangles below
    // match the drawn layout.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // An icon adds its width plus 4 px; a 16 px icon adds 20.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = widestLine(button->fontMetrics(), drawnCaption(button->text())) + icon;
    QStyle *const style = button->style();
    // Radio and check buttons are tested before push buttons; any other QAbstractButton falls
    // through to the tool button's measure at the end.
    if (qobject_cast<const QRadioButton *>(button) != nullptr)
        return {needed,
                style->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width()};
    if (qobject_cast<const QCheckBox *>(button) != nullptr)
        return {needed,
                style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width()};
    if (qobject_cast<const QPushButton *>(button) != nullptr)
        return {needed,
                style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width()};
    // A tool button draws its text inside its frame.
    return {needed, button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth)};
}

} // namespace

QStringList CaptionsWiderThanTheirWidgets(const QWidget *window)
{
    QStringList wider;
    // The title bar holds the icon and the window's buttons beside the title: a title bar's
    // height each, three in all.
    const QString title = window->windowTitle();
    // A window 400 px wide whose style gives a 30 px title bar leaves 310 px for its title.
    const int titleRoom =
        window->width() - 3 * window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int titleNeeded = QFontMetrics(QApplication::font()).horizontalAdvance(title);
    // Only a top-level window has a title bar, so the title of an embedded widget is not checked.
    if (window->isWindow() && titleNeeded > titleRoom)
        wider << describe(window, title, titleNeeded, titleRoom) + QStringLiteral(" (title)");

    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        // findChildren reaches every descendant; widgets of owned dialogs, which are windows of
        // their own, and hidden widgets are skipped.
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // A wrapped or rich text lays itself out in its label.
            if (label->wordWrap() || Qt::mightBeRichText(label->text()))
                continue;
            // Only a label with a buddy turns & into a mnemonic, so only its ampersands are
            // stripped before measuring.
            const QString caption =
                label->buddy() != nullptr ? drawnCaption(label->text()) : label->text();
            // Margin on both sides and a negative indent counted as zero: 200 px of contents,
            // margin 2 and indent -1 leave 196.
            const int room =
                label->contentsRect().width() - 2 * label->margin() - qMax(0, label->indent());
            const int needed = widestLine(label->fontMetrics(), caption);
            if (needed > room)
                wider << describe(label, caption, needed, room);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            const auto *tool = qobject_cast<const QToolButton *>(button);
            // A tool button that shows its icon alone keeps its text for its tip.
            if (button->text().isEmpty()
                || (tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            const auto [needed, room] = buttonText(button);
            if (needed > room)
                wider << describe(button, button->text(), needed, room);
        } else if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            // The entry shown in a drop-down list, which reads as the list's caption.
            if (list->isEditable() || list->currentText().isEmpty())
                continue;
            // The edit field's rectangle is taken as the style would lay it out for a non-editable
            // list with the same frame.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.currentText = list->currentText();
            option.editable = false;
            option.frame = list->hasFrame();
            const int room = list->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, list)
                                 .width();
            const int icon =
                list->itemIcon(list->currentIndex()).isNull() ? 0 : list->iconSize().width() + 4;
            // The shown entry is measured as it stands, without mnemonic handling.
            const int needed = list->fontMetrics().horizontalAdvance(list->currentText()) + icon;
            if (needed > room)
                wider << describe(list, list->currentText(), needed, room);
        } else if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
            if (box->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.lineWidth = 1;
            option.textAlignment = box->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            if (box->isCheckable())
                option.subControls |= QStyle::SC_GroupBoxCheckBox;
            // The style places the title; its left edge depends on the alignment and on a check
            // box when the box is checkable.
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            const int needed = box->fontMetrics().horizontalAdvance(drawnCaption(box->title()));
            // The room runs from the title's left edge to the box's right edge, so a centred or
            // right-aligned title has less of it.
            const int room = box->width() - label.left();
            // A negative left edge means the style pushed the title out of the box, which is
            // reported even when the width fits.
            if (label.left() < 0 || needed > room)
                wider << describe(box, box->title(), needed, room) + QStringLiteral(" (title)");
        }
    }
    return wider;
}

QStringList CaptionsUnderTheirFields(const QWidget *window)
{
    // The first group is greedy, so with several runs of five or more spaces the last run is the
    // gap; "Hour:      UTC" splits into "Hour:", the spaces, and "UTC".
    static const QRegularExpression kCoveredRun(QStringLiteral("^(.*\\S)( {5,})(\\S.*)$"));
    QStringList under;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisibleTo(window))
            continue;
        QString caption;
        int textLeft = 0;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            caption = label->buddy() != nullptr ? drawnCaption(label->text()) : label->text();
            // The same text offset as in the width check, in the widget's own coordinates.
            textLeft = label->contentsRect().left() + label->margin() + qMax(0, label->indent());
        } else if (qobject_cast<const QRadioButton *>(widget) != nullptr
                   || qobject_cast<const QCheckBox *>(widget) != nullptr) {
            const auto *button = static_cast<const QAbstractButton *>(widget);
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const auto element = qobject_cast<const QRadioButton *>(button) != nullptr
                ? QStyle::SE_RadioButtonContents
                : QStyle::SE_CheckBoxContents;
            caption = drawnCaption(button->text());
            textLeft = button->style()->subElementRect(element, &option, button).left();
        }
        const QRegularExpressionMatch parts = kCoveredRun.match(caption);
        // Other widgets leave the caption empty, which never matches, so they are skipped here.
        if (!parts.hasMatch())
            continue;
        const QFontMetrics metrics = widget->fontMetrics();
        // Widget x plus text offset puts the caption in its parent's coordinates, the same ones as
        // its sibling fields' geometry.
        const int left = widget->x() + textLeft;
        // With left at 10, "Hour:" 40 px wide and the spaces 50 px wide, wordsEnd is 50 and
        // wordsAfter is 100.
        const int wordsEnd = left + metrics.horizontalAdvance(parts.captured(1));
        const int wordsAfter =
            left + metrics.horizontalAdvance(parts.captured(1) + parts.captured(2));
        // Only fields that are direct children of the same parent can share those coordinates.
        for (const QWidget *field : widget->parentWidget()->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            const bool isField = qobject_cast<const QLineEdit *>(field) != nullptr
                || qobject_cast<const QAbstractSpinBox *>(field) != nullptr;
            const QRect place = field->geometry();
            // A field is beside the caption when their vertical spans overlap.
            const bool beside = place.top() < widget->geometry().bottom()
                && place.bottom() > widget->geometry().top();
            // A field wholly left of where the words end or starting past where the later words
            // begin does not meet the gap and is ignored.
            if (!isField || !field->isVisibleTo(window) || !beside || place.right() < wordsEnd
                || place.left() > wordsAfter)
                continue;
            // In the example, a field from 55 to 95 sits in the gap; one from 45 to 95 starts
            // under "Hour:" and is reported, as is one whose right edge reaches 100 or further.
            if (wordsEnd > place.left() || wordsAfter <= place.right())
                under << QStringLiteral("%1 \"%2\": words at %3 and from %4 px, %5 over %6 to %7")
                             .arg(widget->objectName(), caption)
                             .arg(wordsEnd)
                             .arg(wordsAfter)
                             .arg(field->objectName())
                             .arg(place.left())
                             .arg(place.right());
        }
    }
    return under;
}
