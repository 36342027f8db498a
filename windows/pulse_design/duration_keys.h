#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QLineEdit;

// The duration field's keys, as the pulse window's key handler takes them: a character typed,
// Enter or Backspace, which the handler may discard. Undo and redo keys are left to the window's
// actions: the field shows the draft, it has no history of its own.
class DurationKeys : public QObject
{
    Q_OBJECT
public:
    static constexpr char16_t kEnter = 13;
    static constexpr char16_t kBackspace = 8;
    // Takes a character key; a null key is discarded.
    using Handler = std::function<void(QChar &key)>;

    DurationKeys(QLineEdit *field, const QList<const QAction *> &historyActions, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QList<const QAction *> m_historyActions;
    Handler m_handler;
};
