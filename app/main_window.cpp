/*
 * Builds and drives the main window: a fixed-height band that shows the device link's search,
 * connection, GPS state and port trouble, with a tab bar beneath whose four tabs show the About,
 * sequence, pulse and timing windows. The constructor lays out every control, connects the link's
 * signals to the show methods, then starts the link; the tab windows arrive later through
 * setWindows and setTimingWindow. Tab windows are placed beneath the bar through fitBarFor and
 * moveFrameTo, within the screen's available area. Closing is refused when the user, warned of
 * unsent pulse or sequence edits, declines.
 */
#include "app/main_window.h"

#include "app/band_picture.h"
#include "app/port_status.h"
#include "app/tab_keys.h"

#include "link/device_link.h"
#include "ui/error_report.h"
#include "ui/message_boxes.h"
#include "ui/night_vision.h"
#include "ui/palette_change.h"
#include "ui/window_style.h"
#include "windows/about/about.h"
#include "windows/pulse_design/pulse_design.h"
#include "windows/sequence_builder/build_sequence.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

// Starts null; main shows the window through this pointer, so it has to point at the created
// window before then.
TForm_Base *Form_Base = nullptr;

namespace {
// The width the band's positions are designed for; resizeEvent shifts or stretches each control by
// the window's width minus this.
constexpr int kDesignWidth = 844;
// The window's only height, since createControls makes it both the minimum and the maximum.
constexpr int kHeight = 85;
// Red marks awaiting states and the listing notice; blue is used only for the GPS Update state.
const QColor kRed(0xFF, 0x00, 0x00); // 0x0000FF
const QColor kBlue(0x00, 0x00, 0xFF); // 0xFF0000

// Every band label starts bold and red at its designed place; showConnected, showGpsStatus and
// showLost recolour them later.
QLabel *bandLabel(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Arial(11, true));
    SetTextColor(label, kRed);
    label->setGeometry(place);
    return label;
}

// Enabling a timer that runs already changes nothing.
void enable(QTimer *timer)
{
    // QTimer::start restarts a running timer, so without this check a second upload answer within
    // the two seconds would push the notices' expiry back.
    if (!timer->isActive())
        timer->start();
}
} // namespace

TForm_Base::TForm_Base(DeviceLink *link, QWidget *parent)
    : QWidget(parent)
    , m_link(link)
{
    setObjectName(QStringLiteral("Form_Base"));
    // The controls must exist before connectLink, whose connections use them, and FormCreate
    // starts the link only after those connections are made, so the link's first signals reach
    // them.
    createControls();
    connectLink();
    FormCreate();
}

void TForm_Base::setWindows(TForm_About *about, TForm_BuildSequence *sequence,
                            TForm_PulseDesign *pulses)
{
    // Until this is called the three pointers are null; FormActivate, closeEvent, fitOnScreen and
    // the tab methods check for that, but listingEnd uses m_sequence and m_pulses directly, so
    // they must be set before a listing ends.
    m_about = about;
    m_sequence = sequence;
    m_pulses = pulses;
}

void TForm_Base::setTimingWindow(QWidget *timing)
{
    m_timing = timing;
}

void TForm_Base::connectLink()
{
    // ComboBox_PortCom is the receiver context, so this connection ends if the combo box is
    // destroyed first.
    connect(m_link, &DeviceLink::portsListed, ComboBox_PortCom, [this](const QStringList &names) {
        ComboBox_PortCom->clear();
        ComboBox_PortCom->addItems(names);
    });
    connect(m_link, &DeviceLink::searchProgress, this,
            [this](int position, int maximum) { showSearchProgress(position, maximum); });
    connect(m_link, &DeviceLink::connected, this, Guarded([this] { showConnected(); }));
    connect(m_link, &DeviceLink::listingEnded, this, Guarded([this] { listingEnd(); }));
    connect(m_link, &DeviceLink::uploadAnswered, this, Guarded([this] { uploadAnswer(); }));
    // Guarded is given a call with no arguments here, so each status builds one holding the state
    // and calls it at once.
    connect(m_link, &DeviceLink::gpsStatusReceived, this,
            [this](GpsState state) { Guarded([this, state] { showGpsStatus(state); })(); });
    connect(m_link, &DeviceLink::lost, this, Guarded([this] { showLost(); }));
    connect(m_link, &DeviceLink::listingCut, this, [this] {
        // The reason the link gives replaces the notice's constructed wording; listingEnd hides
        // the notice again when a listing ends.
        Label_ListingNotice->setText(
            tr("The listing did not end (%1): the lists show the listing before it.")
                .arg(m_link->listingCutReason()));
        Label_ListingNotice->show();
    });
}

void TForm_Base::createControls()
{
    // The maker's signature, as it stands in every language.
    setWindowTitle(QStringLiteral("LUXORA   v1.1 - Vantel - Mars 2013"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    // The designed starting place on the screen; the minimum width lets the window shrink to 500
    // while resizeEvent keeps the controls anchored.
    move(370, 150);
    resize(kDesignWidth, kHeight);
    setMinimumSize(500, kHeight);
    setMaximumHeight(kHeight);

    Panel_Comm = new QFrame(this);
    Panel_Comm->setObjectName(QStringLiteral("Panel_Comm"));
    FillWithBase(Panel_Comm);
    // 61 high, so the tab bar at top 58 covers its lowest three pixels.
    Panel_Comm->setGeometry(0, 0, kDesignWidth, 61);

    Image_USB = new QLabel(Panel_Comm);
    Image_USB->setObjectName(QStringLiteral("Image_USB"));
    Image_USB->setGeometry(4, 0, 190, 60);

    // This label sits over the USB picture, from 108 to 166 inside its 4 to 194, its two lines
    // centred.
    Label_ConnexionUSB =
        bandLabel(Panel_Comm, "Label_ConnexionUSB", awaitingConnexion(), QRect(108, 16, 58, 29));
    Label_ConnexionUSB->setAlignment(Qt::AlignCenter);
    Label_ConnexionUSB->setToolTip(
        tr("The device's connection: awaiting it while the serial ports are tried"));
    Image_USB->setToolTip(tr("Right-click: choose the serial port, or search again"));

    ColorProgress_Connexion = new QProgressBar(Panel_Comm);
    ColorProgress_Connexion->setObjectName(QStringLiteral("ColorProgress_Connexion"));
    ColorProgress_Connexion->setGeometry(216, 20, 627, 20);
    ColorProgress_Connexion->setTextVisible(false);
    ColorProgress_Connexion->setToolTip(tr("The search for the device among the serial ports"));
    // Never the busy look of a range 0..0: the bar shows the search's progress only.
    ColorProgress_Connexion->setRange(0, 1);
    // Applied now and again whenever the bar's palette changes, so the stripes follow the shown
    // colours.
    showSearchColours();
    WhenPaletteChanges(ColorProgress_Connexion, [this] { showSearchColours(); });

    Image_LogoGPS = new QLabel(Panel_Comm);
    Image_LogoGPS->setObjectName(QStringLiteral("Image_LogoGPS"));
    Image_LogoGPS->setScaledContents(true);
    // The pictures are drawn at fixed sizes from the palette, so they can be made before the logo
    // is placed, and both are redrawn when the USB picture's palette changes.
    showBandPictures();
    WhenPaletteChanges(Image_USB, [this] { showBandPictures(); });
    Image_LogoGPS->setGeometry(707, 0, 133, 57);

    // Image_LogoGPS and Label_GPSStatus1 are not hidden here, but FormCreate hides them until
    // showConnected.
    Label_GPSStatus1 = bandLabel(Panel_Comm, "Label_GPSStatus1", GpsStateWord(GpsState::Awaiting),
                                 QRect(762, 30, 70, 15));
    Label_GPSStatus1->setAlignment(Qt::AlignCenter);
    // The logo and the status word share one tooltip.
    Image_LogoGPS->setToolTip(gpsMeaning());
    Label_GPSStatus1->setToolTip(gpsMeaning());
    Label_GPSStatus2 =
        bandLabel(Panel_Comm, "Label_GPSStatus2", tr("data"), QRect(785, 42, 24, 15));
    // A language whose word for "data" is wider grows the label both ways, so that it stays
    // centred under the status word, as "data" is.
    const int dataWidth =
        qMax(24, Label_GPSStatus2->fontMetrics().horizontalAdvance(Label_GPSStatus2->text()));
    // Worked example: a word 40 pixels wide gives 785 - (40 - 24) / 2 = 777, so the label spans
    // 777 to 817, centred on 797 like the designed 785 to 809; resizeEvent adds its shift to this
    // left edge.
    m_dataLeft = 785 - (dataWidth - 24) / 2;
    Label_GPSStatus2->setGeometry(m_dataLeft, 42, dataWidth, 15);
    Label_GPSStatus2->setAlignment(Qt::AlignCenter);
    Label_GPSStatus2->hide();

    // PortStatus puts its port and trouble lines inside the band, and a right-click on the USB
    // picture opens its Port menu at the pointer.
    portStatus = new PortStatus(m_link, Panel_Comm);
    Image_USB->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Image_USB, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { portStatus->portMenu->popup(Image_USB->mapToGlobal(at)); });

    // This notice takes the same place as PortStatus's trouble line (left 216, top 42, 488 wide)
    // and is shown only after a cut listing.
    Label_ListingNotice = new QLabel(
        tr("The device went away during its listing: the lists show the listing before it."),
        Panel_Comm);
    Label_ListingNotice->setObjectName(QStringLiteral("Label_ListingNotice"));
    Label_ListingNotice->setFont(Arial(10, true));
    SetTextColor(Label_ListingNotice, kRed);
    Label_ListingNotice->setGeometry(216, 42, 488, 16);
    Label_ListingNotice->hide();

    // Hidden; the link's portsListed replaces its items with each new list.
    ComboBox_PortCom = new QComboBox(this);
    ComboBox_PortCom->setObjectName(QStringLiteral("ComboBox_PortCom"));
    ComboBox_PortCom->setGeometry(448, 36, 100, 21);
    ComboBox_PortCom->hide();

    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setFocusPolicy(Qt::NoFocus);
    TabControl->setExpanding(false);
    TabControl->setDrawBase(true);
    // The tab order must match the window arrays in shownWindow and TabControlChange: About,
    // sequence, pulses and timing for indexes 0 to 3.
    TabControl->addTab(tr("About..."));
    TabControl->addTab(tr("Build Sequence"));
    TabControl->addTab(tr("Pulse Design"));
    TabControl->addTab(tr("Timing"));
    TabControl->setCurrentIndex(0);
    TabControl->setGeometry(0, 58, kDesignWidth, 30);
    connect(TabControl, &QTabBar::currentChanged, this, Guarded([this] { TabControlChange(); }));
    // A tab window closed by its title bar comes back from its tab, already the current one.
    connect(TabControl, &QTabBar::tabBarClicked, this, [this](int index) {
        // Clicking the current tab emits no currentChanged, so only this click brings back a
        // window closed while its tab stayed current.
        if (index == TabControl->currentIndex() && !shownWindow())
            Guarded([this] { TabControlChange(); })();
    });
    // When TabKeys reports a choice, the current tab's window, if it is up, comes to the front
    // with focus.
    connect(new TabKeys(TabControl, this), &TabKeys::chosen, this, [this] {
        if (QWidget *window = shownWindow()) {
            window->raise();
            window->activateWindow();
        }
    });

    ToolButton_Menu = new QToolButton(this);
    ToolButton_Menu->setObjectName(QStringLiteral("ToolButton_Menu"));
    Menu_Bar = new QMenu(ToolButton_Menu);
    Menu_Bar->setObjectName(QStringLiteral("Menu_Bar"));
    ToolButton_Menu->setText(tr("&Menu"));
    ToolButton_Menu->setToolTip(tr("Files, the device, the manual"));
    ToolButton_Menu->setPopupMode(QToolButton::InstantPopup);
    ToolButton_Menu->setMenu(Menu_Bar);
    // Its right edge lies 4 pixels inside the design width: 844 - 76 + 72 = 840.
    ToolButton_Menu->setGeometry(kDesignWidth - 76, 60, 72, 23);

    Timer_Messages = new QTimer(this);
    Timer_Messages->setObjectName(QStringLiteral("Timer_Messages"));
    // Each enable lets the upload notices run for two seconds; Timer_MessagesTimer stops it after
    // one timeout.
    Timer_Messages->setInterval(2000);
    connect(Timer_Messages, &QTimer::timeout, this, Guarded([this] { Timer_MessagesTimer(); }));
}

void TForm_Base::showBandPictures()
{
    const QPalette palette = QApplication::palette(Panel_Comm);
    // Both pictures use the application's palette for the band and each label's device pixel
    // ratio, at the sizes their labels have.
    Image_USB->setPixmap(BandPicture(QStringLiteral(":/pictures/usb.svg"), QSize(190, 60), palette,
                                     Image_USB->devicePixelRatioF()));
    Image_LogoGPS->setPixmap(BandPicture(QStringLiteral(":/pictures/gps.svg"), QSize(133, 57),
                                         palette, Image_LogoGPS->devicePixelRatioF()));
}

void TForm_Base::showSearchColours()
{
    // The designed light green stripes on black; at night, red ones.
    const QColor light = ShownColour(QColor(0xAA, 0xFD, 0x82));
    const QColor dark = ShownColour(QColor(0x7F, 0xC8, 0x60));
    // The gradient repeats with a period of 0.012 in its coordinates, each period 70 percent light
    // then 30 percent dark, which draws the stripes.
    const QString sheet =
        QStringLiteral("QProgressBar { background: black; border: 1px solid #202020; }"
                       "QProgressBar::chunk { background: qlineargradient(spread:repeat, x1:0, "
                       "y1:0, x2:0.012, y2:0, stop:0 %1, stop:0.7 %1, stop:0.71 %2, stop:1 "
                       "%2); }")
            .arg(light.name(), dark.name());
    // A style sheet set again, even the same, changes the palette again.
    if (ColorProgress_Connexion->styleSheet() != sheet)
        ColorProgress_Connexion->setStyleSheet(sheet);
}

QString TForm_Base::gpsMeaning()
{
    return tr("The state of the device's GPS receiver, as the device reports it:\n"
              "Awaiting data: the device has not reported it yet, or reports no GPS data;\n"
              "Received: GPS data are received;\n"
              "Update: the receiver is updating its data;\n"
              "Almanach: the receiver is loading its almanac, the satellites' orbits.");
}

QString TForm_Base::awaitingConnexion()
{
    // The line break sets "connexion" under "Awaiting" in the centred label.
    return tr("Awaiting \r\nconnexion");
}

void TForm_Base::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Anchors: the band, the bar and the tabs stretch; the GPS logo and its labels follow the
    // right edge; the USB picture and its label stay at the left.
    const int dx = width() - kDesignWidth;
    // Worked example: a window 944 wide gives dx = 100, so the bar is 727 wide, the logo moves to
    // 807, the status word to 862, the menu button to 868, and the port lines end at 803, four
    // pixels before the logo.
    Panel_Comm->setGeometry(0, 0, kDesignWidth + dx, 61);
    ColorProgress_Connexion->setGeometry(216, 20, 627 + dx, 20);
    Image_LogoGPS->move(707 + dx, 0);
    portStatus->setRight(703 + dx);
    Label_GPSStatus1->move(762 + dx, 30);
    Label_GPSStatus2->move(m_dataLeft + dx, 42);
    TabControl->setGeometry(0, 58, kDesignWidth + dx, 30);
    ToolButton_Menu->move(kDesignWidth - 76 + dx, 60);
}

bool TForm_Base::event(QEvent *event)
{
    // The base handling runs first; FormActivate may run for both an activation and a showing, but
    // acts only once.
    const bool result = QWidget::event(event);
    // A desktop without a window manager never activates the window; its first showing
    // counts as its first activation there.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        Guarded([this] { FormActivate(); })();
    return result;
}

void TForm_Base::closeEvent(QCloseEvent *event)
{
    QStringList unsent;
    // Each window with unsent work adds a phrase; with both, they are joined by the translated "
    // and ", so one question names the pulse and the sequence together.
    if (m_pulses != nullptr && m_pulses->hasUnsentWork())
        unsent << tr("the pulse %1 in the pulse window").arg(m_pulses->shownPulseCaption());
    if (m_sequence != nullptr && m_sequence->hasUnsentWork())
        unsent << tr("the sequence in the sequence window");
    if (!unsent.isEmpty()
        && !AskYesNo(this, tr("Close LUXORA"),
                     tr("Changes to %1 were not sent to the device and will be lost. Close "
                        "anyway ?")
                         .arg(unsent.join(tr(" and "))))) {
        // Ignoring the event keeps the window open after the user declined.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm_Base::FormCreate()
{
    // The GPS display stays hidden until the link reports the device connected.
    Image_LogoGPS->hide();
    Label_GPSStatus1->hide();
    Label_GPSStatus2->hide();
    m_link->start();
    // FirstActivation is set before the tab windows are given; FormActivate keeps it true until
    // m_about exists, so the About window still appears at a later activation.
    FirstActivation = true;
}

void TForm_Base::FormActivate()
{
    if (!FirstActivation || m_about == nullptr)
        return;
    PlaceChild(m_about);
    m_about->show();
    FirstActivation = false;
}

QRect TForm_Base::availableArea() const
{
    // The screen's area without the space the desktop reserves, the bound for every placement
    // here.
    return screen()->availableGeometry();
}

QSize TForm_Base::frameExtra() const
{
    // Worked example: a frame 852 by 115 around an inside of 844 by 85 gives 8 by 30.
    return frameGeometry().size() - size();
}

void TForm_Base::moveFrameTo(QWidget *window, const QRect &frame) const
{
    // Some platforms place a window by its frame, some by its inside: the bar's own offset
    // between the two tells which, and every window has the bar's decorations.
    window->move(frame.topLeft() + (pos() - frameGeometry().topLeft()));
    // resize takes the inside size, so the frame's extra is taken off the wanted frame.
    window->resize(frame.size() - frameExtra());
}

void TForm_Base::fitBarFor(int childHeight)
{
    const QSize extra = frameExtra();
    // The bar's minimum width plus its frame's width is passed as its frame's minimum; the bar
    // moves only when fitBar gives a frame other than its current one.
    const QRect bar = WindowPlacement::fitBar(frameGeometry(), minimumWidth() + extra.width(),
                                              childHeight, availableArea());
    if (bar != frameGeometry())
        moveFrameTo(this, bar);
}

void TForm_Base::fitOnScreen()
{
    // Only the tab windows already set count; with none set, the child height passed is just the
    // frame's extra height.
    int tallest = 0;
    for (const QWidget *window :
         {static_cast<QWidget *>(m_about), static_cast<QWidget *>(m_sequence),
          static_cast<QWidget *>(m_pulses), m_timing}) {
        if (window != nullptr)
            tallest = qMax(tallest, window->height());
    }
    fitBarFor(tallest + frameExtra().height());
}

void TForm_Base::PlaceChild(QWidget *window)
{
    const QRect area = availableArea();
    // The height includes the frame, since every placement here works on frames.
    const int height = window->height() + frameExtra().height();
    // The bar comes back inside the area, and is raised if the window fits on neither side.
    fitBarFor(WindowPlacement::childFits(frameGeometry(), height, area) ? 0 : height);
    // A window laid out by hand cannot be shorter than designed; one with a layout can.
    const int shortest = window->layout() != nullptr
        ? qMax(window->minimumHeight(), window->minimumSizeHint().height())
        : window->height();
    // Read again, because fitBarFor may have moved the bar.
    const QRect bar = frameGeometry();
    moveFrameTo(window,
                WindowPlacement::childBeside(bar, QSize(bar.width(), height),
                                             shortest + frameExtra().height(), area));
}

QWidget *TForm_Base::shownWindow() const
{
    QWidget *const windows[] = {m_about, m_sequence, m_pulses, m_timing};
    const int chosen = TabControl->currentIndex();
    // An index of -1 when no tab is current, one past the fourth tab, an unset window or a hidden
    // one all give null.
    if (chosen < 0 || chosen > 3 || windows[chosen] == nullptr || !windows[chosen]->isVisible())
        return nullptr;
    return windows[chosen];
}

void TForm_Base::TabControlChange()
{
    // The fourth tab, Timing, follows the rule of the three before it.
    QWidget *const windows[] = {m_about, m_sequence, m_pulses, m_timing};
    const int chosen = TabControl->currentIndex();
    // A tab whose window is not set yet does nothing, and the other windows stay as they were.
    if (chosen < 0 || chosen > 3 || windows[chosen] == nullptr)
        return;
    PlaceChild(windows[chosen]);
    windows[chosen]->show();
    // Afterwards the chosen window is the only one of the four left visible.
    for (int i = 0; i < 4; ++i) {
        if (i != chosen && windows[i] != nullptr)
            windows[i]->hide();
    }
}

void TForm_Base::Timer_MessagesTimer()
{
    emit uploadNoticesExpired();
    // Stopping here makes each enable give exactly one expiry.
    Timer_Messages->stop();
}

// --- What the link does ---

void TForm_Base::showSearchProgress(int position, int maximum)
{
    // A maximum of 0 or less still gives the range 0 to 1, keeping the bar out of its busy look;
    // the value is clamped, so position 5 with maximum 3 shows a full bar.
    ColorProgress_Connexion->setRange(0, qMax(maximum, 1));
    ColorProgress_Connexion->setValue(qMin(position, ColorProgress_Connexion->maximum()));
}

void TForm_Base::showConnected()
{
    // The search bar gives way to Label_Port, which PortStatus shows over the same place.
    ColorProgress_Connexion->hide();
    Label_ConnexionUSB->setText(tr("Connected"));
    SetTextColor(Label_ConnexionUSB, kNoticeGreen);
    Image_LogoGPS->show();
    Label_GPSStatus1->show();
    Label_GPSStatus2->show();
}

void TForm_Base::listingEnd()
{
    Label_ListingNotice->hide();
    // The sequence window's lists are filled with the store's event names and the link's pulse
    // names before the first event and pulse 1 are loaded.
    m_sequence->showListing(m_link->store().eventNames(), m_link->pulseNames());
    // Each load has its own try, so a failure reading the event still lets pulse 1 load, and each
    // failure is reported on its own.
    try {
        m_sequence->loadListedEvent(0);
    } catch (...) {
        ReportCurrentException();
    }
    try {
        m_pulses->loadListedPulse(1);
    } catch (...) {
        ReportCurrentException();
        // The GPS status keeps working even when the selected pulse could not be read.
        m_link->requestGpsStatus();
    }

    const int dropped = m_link->store().droppedLines();
    if (dropped > 0) {
        // Worked example: with kCount texts kept and 3 dropped, the warning names kCount + 3
        // listed and kCount kept.
        ShowWarning(this, tr("Listing"),
                    tr("The device listed %1 texts; only the first %2 are kept.")
                        .arg(ListingStore::kCount + dropped)
                        .arg(ListingStore::kCount));
    }
}

void TForm_Base::uploadAnswer()
{
    // Starts the notices' two-second expiry unless it already runs.
    enable(Timer_Messages);
}

void TForm_Base::showGpsStatus(GpsState state)
{
    // "Awaiting" reads "Awaiting" above "data".
    const bool awaiting = state == GpsState::Awaiting;
    // Awaiting shows red, Update blue, and every other state green.
    const QColor color = awaiting ? kRed : (state == GpsState::Update ? kBlue : kNoticeGreen);
    Label_GPSStatus1->setText(GpsStateWord(state));
    SetTextColor(Label_GPSStatus1, color);
    // The second word "data" shows only under "Awaiting".
    Label_GPSStatus2->setVisible(awaiting);
}

void TForm_Base::showLost()
{
    // The band stops saying "Connected" while the link searches for the device again.
    Label_ConnexionUSB->setText(awaitingConnexion());
    SetTextColor(Label_ConnexionUSB, kRed);
    Image_LogoGPS->hide();
    Label_GPSStatus1->hide();
    Label_GPSStatus2->hide();
    // The status word goes back to Awaiting in red, so that after a reconnection showConnected
    // shows it with "data" beneath, as at the start.
    Label_GPSStatus1->setText(GpsStateWord(GpsState::Awaiting));
    SetTextColor(Label_GPSStatus1, kRed);
    // The search bar comes back with the range and value of the last progress report.
    ColorProgress_Connexion->show();
}
