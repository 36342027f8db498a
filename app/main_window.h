#pragma once

#include "app/window_placement.h"

#include <QWidget>

class DeviceLink;
class PortStatus;
class QComboBox;
class QMenu;
class QToolButton;
class QFrame;
class QLabel;
class QProgressBar;
class QTabBar;
class QTimer;
class TForm_About;
class TForm_BuildSequence;
class TForm_PulseDesign;
enum class GpsState;

// The main window: the connection band, which shows what the device link does, and the tabs
// that show the other windows beneath it.
class TForm_Base : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kChildOffset = WindowPlacement::kChildOffset;

    explicit TForm_Base(DeviceLink *link, QWidget *parent = nullptr);

    DeviceLink *link() const { return m_link; }

    // The windows the tabs show and the listing fills, created after this one.
    void setWindows(TForm_About *about, TForm_BuildSequence *sequence, TForm_PulseDesign *pulses);
    // The Timing tab's window, beside the three.
    void setTimingWindow(QWidget *timing);

    QFrame *Panel_Comm;
    QLabel *Image_USB;
    QLabel *Label_ConnexionUSB;
    QProgressBar *ColorProgress_Connexion;
    QLabel *Image_LogoGPS;
    QLabel *Label_GPSStatus1;
    QLabel *Label_GPSStatus2;
    // Shown while the lists hold the listing before one the device cut short.
    QLabel *Label_ListingNotice;
    QComboBox *ComboBox_PortCom;
    // The port once connected, why none is the device while searching, and the Port menu.
    PortStatus *portStatus;
    QTabBar *TabControl;
    // The bar's menu, at the right of the tabs.
    QToolButton *ToolButton_Menu;
    QMenu *Menu_Bar;
    QTimer *Timer_Messages;

    bool FirstActivation = false;

    void FormCreate();
    void FormActivate();
    void TabControlChange();
    void Timer_MessagesTimer();

    // Places a tab window beneath this one: 117 below its top, same left and width, as long as
    // that lies on the screen; otherwise the window, and the bar if it must, are moved in.
    void PlaceChild(QWidget *window);
    // Keeps the bar, and room for the tallest tab window beneath it, on its screen.
    void fitOnScreen();

signals:
    // The upload notices of the work windows have been shown long enough.
    void uploadNoticesExpired();

protected:
    bool event(QEvent *event) override;
    // Closing with edits the device does not hold says so first.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QString awaitingConnexion();
    static QString gpsMeaning();
    [[nodiscard]] QRect availableArea() const;
    // The current tab's window, when it is up.
    [[nodiscard]] QWidget *shownWindow() const;
    // What the window manager adds around a window: the bar's, shared by every window.
    [[nodiscard]] QSize frameExtra() const;
    void moveFrameTo(QWidget *window, const QRect &frame) const;
    // Moves the bar inside its screen's area, with room for a window that high beneath it.
    void fitBarFor(int childHeight);
    void createControls();
    void showSearchColours();
    void showBandPictures();
    void connectLink();
    void showSearchProgress(int position, int maximum);
    void showConnected();
    void listingEnd();
    void uploadAnswer();
    void showGpsStatus(GpsState state);
    void showLost();

    DeviceLink *m_link;
    TForm_About *m_about = nullptr;
    TForm_BuildSequence *m_sequence = nullptr;
    TForm_PulseDesign *m_pulses = nullptr;
    QWidget *m_timing = nullptr;
    // Where Label_GPSStatus2 begins in the design's width.
    int m_dataLeft = 785;
};

extern TForm_Base *Form_Base;
