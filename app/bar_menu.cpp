/*
 * Builds the main window's menus from actions owned by the pulse, curve and device file helpers,
 * plus its own actions for quitting, device tasks, night vision and help. Night vision is read
 * from the settings during construction and written back each time it is toggled. The manual
 * dialog is created on first use and reused afterwards.
 */
#include "app/bar_menu.h"

#include "app/main_window.h"
#include "app/port_status.h"
#include "link/traffic/traffic_log_files.h"
#include "ui/error_report.h"
#include "ui/night_vision.h"
#include "windows/device_backup/device_backup_actions.h"
#include "windows/pulse_design/pulse_curve_actions.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/pulse_design/pulse_file_actions.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr char kNightVisionKey[] = "view/nightVision";

// Each call opens the same organisation and application store, so reads and writes share one
// place.
QSettings settings()
{
    return QSettings(QStringLiteral("LUXORA"), QStringLiteral("LUXORA"));
}
} // namespace

BarMenu::BarMenu(TForm_Base *bar, PulseFileActions *pulseFiles, PulseCurveActions *curves,
                 DeviceBackupActions *deviceFiles)
    : QObject(bar)
    , m_bar(bar)
{
    QMenu *const file = addMenu(tr("&File"), "Menu_File");
    file->addActions({pulseFiles->loadAction, pulseFiles->saveAction});
    file->addSeparator();
    file->addActions({curves->importCsvAction, curves->exportCsvAction, curves->exportImageAction});
    file->addSeparator();
    file->addActions({deviceFiles->backupAction, deviceFiles->restoreAction});
    file->addSeparator();
    quitAction = addAction(file, tr("&Quit"), "Action_Quit");
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, bar, &QWidget::close);

    // The rest of the pulse window's context menu.
    QMenu *const pulse = addMenu(tr("&Pulse"), "Menu_Pulse");
    // Only the pulse window's actions that the File menu does not already hold are added, so no
    // action appears in both menus.
    const QList<QAction *> inFile = file->actions();
    for (QAction *action : Form_PulseDesign->actions()) {
        if (!inFile.contains(action))
            pulse->addAction(action);
    }

    QMenu *const device = addMenu(tr("&Device"), "Menu_Device");
    device->addMenu(bar->portStatus->portMenu);
    device->addAction(bar->portStatus->searchAgainAction);
    testFlashAction = addAction(device, tr("&Test Flash"), "Action_TestFlash");
    testFlashAction->setToolTip(tr("The device fires the pulse chosen in the pulse window"));
    // Runs the pulse window's test handler inside Guarded rather than calling it bare.
    connect(testFlashAction, &QAction::triggered, bar,
            Guarded([] { Form_PulseDesign->SpeedButton_TestClick(); }));
    logFolderAction = addAction(device, tr("Open the Traffic &Log Folder"), "Action_LogFolder");
    connect(logFolderAction, &QAction::triggered, bar, [] {
        const QString folder = DefaultTrafficLogFolder();
        // The folder is created first, so opening it works before any log has been written.
        QDir().mkpath(folder);
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });

    QMenu *const view = addMenu(tr("&View"), "Menu_View");
    nightVisionAction = addAction(view, tr("&Night vision"), "Action_NightVision");
    nightVisionAction->setToolTip(
        tr("Every window in red on black, which keeps the eyes adapted to the dark"));
    nightVisionAction->setCheckable(true);
    nightVisionAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    nightVisionAction->setShortcutContext(Qt::ApplicationShortcut);
    // As the last run left it.
    SetNightVision(settings().value(QLatin1String(kNightVisionKey), false).toBool());
    nightVisionAction->setChecked(NightVisionOn());
    connect(nightVisionAction, &QAction::toggled, this, [](bool on) {
        SetNightVision(on);
        settings().setValue(QLatin1String(kNightVisionKey), on);
    });

    QMenu *const help = addMenu(tr("&Help"), "Menu_Help");
    manualAction = addAction(help, tr("&Manual"), "Action_Manual");
    manualAction->setShortcut(QKeySequence::HelpContents);
    manualAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(manualAction, &QAction::triggered, this, &BarMenu::showManual);
    aboutAction = addAction(help, tr("&About..."), "Action_About");
    // TabControlChange is called directly because setting index 0 emits no change when About is
    // already current, and the window must still be placed and shown.
    connect(aboutAction, &QAction::triggered, bar, [bar] {
        bar->TabControl->setCurrentIndex(0);
        bar->TabControlChange();
    });
    // The shortcuts work while the menu is closed.
    bar->addActions({quitAction, nightVisionAction, manualAction});
}

QMenu *BarMenu::addMenu(const QString &title, const char *name)
{
    QMenu *const menu = m_bar->Menu_Bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction *BarMenu::addAction(QMenu *menu, const QString &text, const char *name)
{
    QAction *const action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void BarMenu::showManual()
{
    // Looked up by object name among the bar's children, so one dialog is built and reused;
    // closing it only hides it, so it keeps its page.
    auto *manual = m_bar->findChild<QDialog *>(QStringLiteral("Form_Manual"));
    if (manual == nullptr) {
        // Qt::Window makes it a separate top-level window while the bar still owns it.
        manual = new QDialog(m_bar, Qt::Window);
        manual->setObjectName(QStringLiteral("Form_Manual"));
        manual->setWindowTitle(tr("LUXORA Manual"));
        auto *text = new QTextBrowser(manual);
        text->setObjectName(QStringLiteral("TextBrowser_Manual"));
        text->setSource(QUrl(QStringLiteral("qrc:/manual/manual.html")));
        (new QVBoxLayout(manual))->addWidget(text);
        manual->resize(600, 500);
    }
    // raise and activateWindow bring a manual that is already open to the front.
    manual->show();
    manual->raise();
    manual->activateWindow();
}
