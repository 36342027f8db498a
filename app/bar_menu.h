#pragma once

#include <QObject>

class DeviceBackupActions;
class PulseCurveActions;
class PulseFileActions;
class QAction;
class QMenu;
class TForm_Base;

// The bar's menu, under its Menu button: every action otherwise only in a context menu, and
// the port, the traffic log, night vision, the manual and About. A menu button rather than a menu
// bar: the bar's height is fixed by its design, and its tab row has room on the right.
class BarMenu : public QObject
{
    Q_OBJECT
public:
    BarMenu(TForm_Base *bar, PulseFileActions *pulseFiles, PulseCurveActions *curves,
            DeviceBackupActions *deviceFiles);

    QAction *quitAction;
    QAction *testFlashAction;
    QAction *logFolderAction;
    // Checked while every window is in red on black; remembered for the next run.
    QAction *nightVisionAction;
    QAction *manualAction;
    QAction *aboutAction;

private:
    QMenu *addMenu(const QString &title, const char *name);
    QAction *addAction(QMenu *menu, const QString &text, const char *name);
    void showManual();

    TForm_Base *m_bar;
};
