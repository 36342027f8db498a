#pragma once

#include <QObject>

class QTabBar;
class QWidget;

// The keys that choose a tab from any window: Ctrl+Tab and Ctrl+PgDown the next,
// Ctrl+Shift+Tab and Ctrl+PgUp the one before, Alt+1 to Alt+4 each. The chosen tab's window
// comes forward with the keyboard in it.
class TabKeys : public QObject
{
    Q_OBJECT
public:
    // window: the bar whose shortcuts they are.
    TabKeys(QTabBar *tabs, QWidget *window);

signals:
    // A tab was chosen by a key; its window is up.
    void chosen(int index);

private:
    void choose(int index);

    QTabBar *m_tabs;
};
