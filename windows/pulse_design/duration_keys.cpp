/*
 * Filters the duration field's keys for a handler supplied by the window. At ShortcutOverride time
 * it claims the history actions' shortcuts, so the line edit's own undo and redo never take them.
 * Each key press becomes one character, with Enter and Backspace as kEnter and kBackspace, and is
 * passed to the handler. The handler may null that character to swallow the key.
 */
#include "windows/pulse_design/duration_keys.h"

#include "ui/error_report.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

DurationKeys::DurationKeys(QLineEdit *field, const QList<const QAction *> &historyActions,
                           Handler handler)
    : QObject(field)
    , m_field(field)
    , m_historyActions(historyActions)
    , m_handler(std::move(handler))
{
    field->installEventFilter(this);
}

bool DurationKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::ShortcutOverride) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(keyEvent->keyCombination());
        for (const QAction *action : m_historyActions) {
            // Consuming the override keeps the field from accepting the shortcut, so the window's
            // action fires instead.
            if (action->shortcuts().contains(pressed))
                return true;
        }
    }
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    QChar key;
    switch (keyEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = QChar(kEnter);
        break;
    case Qt::Key_Backspace:
        key = QChar(kBackspace);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        // Left to Qt unfiltered: focus moves, and Delete edits the field directly.
        return false;
    default:
        // Keys without a character (arrows, Home) and shortcuts (copy, paste: the validator
        // checks what they bring) are not character keys.
        if (keyEvent->text().isEmpty() || keyEvent->modifiers().testFlag(Qt::ControlModifier))
            return false;
        key = keyEvent->text().at(0);
    }
    Guarded([this, &key] { m_handler(key); })();
    // A key the handler nulls is eaten. Otherwise the field receives it too: a typed '5' left
    // unchanged is inserted.
    return key.isNull();
}
