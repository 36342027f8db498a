/*
 * Registers application-wide shortcuts on the given window. Each shortcut computes a tab index
 * when its key fires and passes it to choose, which checks the index against the bar, selects that
 * tab and emits chosen.
 */
#include "app/tab_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTabBar>

TabKeys::TabKeys(QTabBar *tabs, QWidget *window)
    : QObject(window)
    , m_tabs(tabs)
{
    // Each shortcut keeps its own copy of the index function, so next and previous are worked out
    // from the bar's current tab when the key is pressed.
    const auto add = [this, window](const QKeySequence &keys, auto index) {
        auto *shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, index] { choose(index()); });
    };
    // The modulo wraps around: with 4 tabs, next from tab 3 gives (3+1)%4 = 0, and previous from
    // tab 0 gives (0+4-1)%4 = 3.
    const auto next = [this] { return (m_tabs->currentIndex() + 1) % m_tabs->count(); };
    const auto previous = [this] {
        return (m_tabs->currentIndex() + m_tabs->count() - 1) % m_tabs->count();
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), next);
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), next);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), previous);
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), previous);
    for (int i = 0; i < 4; ++i)
        add(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)), [i] { return i; });
}

void TabKeys::choose(int index)
{
    // Alt+4 on a bar with fewer than four tabs gives an index past the end, which is ignored here.
    if (index < 0 || index >= m_tabs->count())
        return;
    m_tabs->setCurrentIndex(index);
    emit chosen(index);
}
