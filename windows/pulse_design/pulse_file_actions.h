#pragma once

#include <QObject>
#include <QString>

class QAction;
class TForm_PulseDesign;

// Save Pulse (Ctrl+S) and Load Pulse (Ctrl+O) on the pulse design window, in its context menu:
// the design written to a pulse file, or a pulse file read into the design.
class PulseFileActions : public QObject
{
    Q_OBJECT
public:
    explicit PulseFileActions(TForm_PulseDesign *window);

    QAction *saveAction;
    QAction *loadAction;

private:
    void save();
    void load();

    TForm_PulseDesign *m_window;
    // Where the last file was chosen.
    QString m_folder;
};
