/*
 * Builds the main window's connection band and tab row, then finds the device by probing serial
 * ports and reacts to its packets. A 600 ms timer walks the table of ports that opened, trying one
 * port per tick with a command; the first packet starting with '#' ends the search and asks for
 * the listing. LinkState decides how each later packet is read: listing lines are stored until END
 * and sorted into the pulse and event combo boxes of the other windows, and later packets are
 * upload answers or GPS status marks. Losing the port puts the band back to its waiting look and
 * restarts the search.
 */
#include "app/Unit_Base.h"

#include "app/about.h"
#include "app/error_report.h"
#include "app/message_boxes.h"
#include "app/text_helpers.h"
#include "app/window_style.h"
#include "device/SdpoSerial.h"
#include "device/serial_backend.h"
#include "pulse/pulse_design.h"
#include "pulse/pulse_text.h"
#include "sequence/build_sequence.h"
#include "sequence/event_text.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTimer>

// Assigned by the code that creates the window, not by the constructor.
TForm_Base *Form_Base = nullptr;

namespace {
// Width the band's controls were laid out for; resizeEvent shifts them by how far the real width
// differs from it.
constexpr int kDesignWidth = 844;
// Also used as the minimum and maximum height, so only the width can change.
constexpr int kHeight = 85;
const QColor kRed(0xFF, 0x00, 0x00); // 0x0000FF
const QColor kBlue(0x00, 0x00, 0xFF); // 0xFF0000
// The carriage return and line feed split the caption over two lines of the USB label; it is used
// both at creation and when the port is lost, so both captions match.
const QByteArray kAwaitingConnexion = QByteArrayLiteral("Awaiting \r\nconnexion");

// Creates a caption in the band with the shared font and red text at fixed coordinates; the parent
// owns the label.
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
    if (!timer->isActive())
        timer->start();
}
} // namespace

// The serial component is created first because createControls and FormCreate both use it;
// FormCreate runs last since it scans ports and starts the timer on controls that must already
// exist.
TForm_Base::TForm_Base(SerialBackend *backend, const QStringList &extraPorts, QWidget *parent)
    : QWidget(parent)
    , m_extraPorts(extraPorts)
{
    setObjectName(QStringLiteral("Form_Base"));
    SdpoSerial = new TSdpoSerial(backend, this);
    SdpoSerial->setObjectName(QStringLiteral("SdpoSerial"));
    createControls();
    connect(SdpoSerial, &TSdpoSerial::OnPacket, this,
            [this](QObject *sender) { Guarded([this, sender] { SdpoSerialPacket(sender); })(); });
    connect(SdpoSerial, &TSdpoSerial::PortLost, this, Guarded([this] { portLost(); }));
    FormCreate();
}

void TForm_Base::createControls()
{
    setWindowTitle(QStringLiteral("LUXORA   v1.1 - Vantel - Mars 2013"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/luxora.svg")));
    move(370, 150);
    resize(kDesignWidth, kHeight);
    setMinimumSize(500, kHeight);
    setMaximumHeight(kHeight);

    Panel_Comm = new QFrame(this);
    Panel_Comm->setObjectName(QStringLiteral("Panel_Comm"));
    SetBackground(Panel_Comm, Qt::white);
    Panel_Comm->setGeometry(0, 0, kDesignWidth, 61);

    Image_USB = new QLabel(Panel_Comm);
    Image_USB->setObjectName(QStringLiteral("Image_USB"));
    Image_USB->setPixmap(QIcon(QStringLiteral(":/pictures/usb.svg")).pixmap(190, 60));
    Image_USB->setGeometry(4, 0, 190, 60);

    Label_ConnexionUSB = bandLabel(Panel_Comm, "Label_ConnexionUSB",
                                   QString::fromLatin1(kAwaitingConnexion), QRect(108, 16, 58, 29));
    Label_ConnexionUSB->setAlignment(Qt::AlignCenter);

    ColorProgress_Connexion = new QProgressBar(Panel_Comm);
    ColorProgress_Connexion->setObjectName(QStringLiteral("ColorProgress_Connexion"));
    ColorProgress_Connexion->setGeometry(216, 20, 627, 20);
    ColorProgress_Connexion->setTextVisible(false);
    // Equal minimum and maximum make Qt show a busy bar until ScanPorts sets the real range.
    ColorProgress_Connexion->setRange(0, 0);
    ColorProgress_Connexion->setStyleSheet(QStringLiteral(
        "QProgressBar { background: black; border: 1px solid #202020; }"
        "QProgressBar::chunk { background: qlineargradient(spread:repeat, x1:0, y1:0, "
        "x2:0.012, y2:0, stop:0 #AAFD82, stop:0.7 #AAFD82, stop:0.71 #7FC860, "
        "stop:1 #7FC860); }"));

    Image_LogoGPS = new QLabel(Panel_Comm);
    Image_LogoGPS->setObjectName(QStringLiteral("Image_LogoGPS"));
    Image_LogoGPS->setScaledContents(true);
    Image_LogoGPS->setPixmap(QIcon(QStringLiteral(":/pictures/gps.svg")).pixmap(133, 57));
    Image_LogoGPS->setGeometry(707, 0, 133, 57);

    Label_GPSStatus1 = bandLabel(Panel_Comm, "Label_GPSStatus1", QStringLiteral("Awaiting"),
                                 QRect(762, 30, 70, 15));
    Label_GPSStatus1->setAlignment(Qt::AlignCenter);
    Label_GPSStatus2 =
        bandLabel(Panel_Comm, "Label_GPSStatus2", QStringLiteral("data"), QRect(785, 42, 24, 15));
    // Hidden until a handshake; afterwards gpsStatus shows it only for the '-' mark.
    Label_GPSStatus2->hide();

    ComboBox_PortCom = new QComboBox(this);
    ComboBox_PortCom->setObjectName(QStringLiteral("ComboBox_PortCom"));
    ComboBox_PortCom->setGeometry(448, 36, 100, 21);
    // Never shown: it only serves as the list that FillPortList fills and ScanPorts reads.
    ComboBox_PortCom->hide();

    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setFocusPolicy(Qt::NoFocus);
    TabControl->setExpanding(false);
    TabControl->setDrawBase(true);
    TabControl->addTab(QStringLiteral("About..."));
    TabControl->addTab(QStringLiteral("Build Sequence"));
    TabControl->addTab(QStringLiteral("Pulse Design"));
    TabControl->setCurrentIndex(0);
    TabControl->setGeometry(0, 58, kDesignWidth, 30);
    // Tab indexes 0, 1 and 2 must keep matching the window array in TabControlChange.
    connect(TabControl, &QTabBar::currentChanged, this, Guarded([this] { TabControlChange(); }));

    Timer_Connexion = new QTimer(this);
    Timer_Connexion->setObjectName(QStringLiteral("Timer_Connexion"));
    // One port is tried per tick, so three ports take about 1.8 s before a rescan.
    Timer_Connexion->setInterval(600);
    connect(Timer_Connexion, &QTimer::timeout, this, Guarded([this] { Timer_ConnexionTimer(); }));

    Timer_Messages = new QTimer(this);
    Timer_Messages->setObjectName(QStringLiteral("Timer_Messages"));
    // The slot stops the timer, so each start clears the notices once, about 2 s later.
    Timer_Messages->setInterval(2000);
    connect(Timer_Messages, &QTimer::timeout, this, Guarded([this] { Timer_MessagesTimer(); }));
}

void TForm_Base::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Anchors: the band, the bar and the tabs stretch; the GPS logo and its labels follow the
    // right edge; the USB picture and its label stay at the left.
    const int dx = width() - kDesignWidth;
    // With a width of 900, dx is 56: the band and tabs become 900 wide, the bar 683, and the GPS
    // logo moves to 763.
    Panel_Comm->setGeometry(0, 0, kDesignWidth + dx, 61);
    ColorProgress_Connexion->setGeometry(216, 20, 627 + dx, 20);
    Image_LogoGPS->move(707 + dx, 0);
    Label_GPSStatus1->move(762 + dx, 30);
    Label_GPSStatus2->move(785 + dx, 42);
    TabControl->setGeometry(0, 58, kDesignWidth + dx, 30);
}

bool TForm_Base::event(QEvent *event)
{
    // The base class handles the event first; its result is returned unchanged.
    const bool result = QWidget::event(event);
    // A desktop without a window manager never activates the window; its first showing
    // counts as its first activation there.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        Guarded([this] { FormActivate(); })();
    return result;
}

void TForm_Base::FormCreate()
{
    Image_LogoGPS->hide();
    Label_GPSStatus1->hide();
    Label_GPSStatus2->hide();
    // ScanPorts leaves PortIndex at 0; setting it to 1 afterwards makes the first tick try the
    // first port in the table.
    ScanPorts();
    SdpoSerial->setStartString("#");
    SdpoSerial->setStopString("%");
    LinkState = kWaitingForDevice;
    PortIndex = 1;
    RescanCount = 0;
    Timer_Connexion->start();
    // Set last, so the first Show or activation places and shows the About window exactly once.
    FirstActivation = true;
}

void TForm_Base::FormActivate()
{
    if (!FirstActivation)
        return;
    PlaceChild(Form_About);
    Form_About->show();
    FirstActivation = false;
}

void TForm_Base::PlaceChild(QWidget *window) const
{
    window->move(pos().x(), pos().y() + kChildOffset);
    window->resize(width(), window->height());
}

void TForm_Base::TabControlChange()
{
    // The order must match the tab indexes added in createControls.
    QWidget *const windows[] = {Form_About, Form_BuildSequence, Form_PulseDesign};
    const int chosen = TabControl->currentIndex();
    // An index of -1 (no current tab) or past the three windows is ignored.
    if (chosen < 0 || chosen > 2)
        return;
    // The chosen window is shown before the others are hidden.
    PlaceChild(windows[chosen]);
    windows[chosen]->show();
    for (int i = 0; i < 3; ++i) {
        if (i != chosen)
            windows[i]->hide();
    }
}

void TForm_Base::Timer_MessagesTimer()
{
    // Both notices are cleared together, since uploadAnswer sets both.
    Form_BuildSequence->Label_Comment->setText(QString());
    Form_PulseDesign->Label_Comment->setText(QString());
    Timer_Messages->stop();
}

void TForm_Base::Send(const QByteArray &command)
{
    SdpoSerial->SendText(command);
}

// --- Port search ---

void TForm_Base::FillPortList(QComboBox *list)
{
    // The names arrive as one comma-separated string: "A,B" gives A and B, and a trailing comma
    // adds no empty name because the loop stops once the rest is empty.
    QString text = SdpoSerial->ListSerialPorts();
    QStringList names;
    while (!text.isEmpty()) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0) {
            names << text;
            break;
        }
        names << text.left(comma);
        text.remove(0, comma + 1);
    }
    // An extra name is added only when the system list lacks it, so a port given both ways appears
    // once.
    for (const QString &extra : m_extraPorts) {
        if (!names.contains(extra))
            names << extra;
    }
    list->clear();
    list->addItems(names);
}

void TForm_Base::ScanPorts()
{
    FillPortList(ComboBox_PortCom);
    // PortIndex is reset to 0; callers set it to 1, or Timer_ConnexionTimer increments it, before
    // the next port is tried.
    PortCount = 0;
    PortIndex = 0;
    // At most kPortTableSize (255) ports enter the table; names past that are not probed.
    for (int i = 0; i < ComboBox_PortCom->count() && PortCount < kPortTableSize; ++i) {
        // A name is used whole: cutting it to six characters breaks every Linux device name.
        const QString name = ComboBox_PortCom->itemText(i);
        SdpoSerial->setDevice(name);
        try {
            // A port counts only if it opens and closes without a SerialError; a failing one is
            // skipped, so PortTable holds only ports that opened.
            SdpoSerial->setActive(true);
            SdpoSerial->setActive(false);
        } catch (const SerialError &) {
            continue;
        }
        PortTable[std::size_t(PortCount)] = name;
        ++PortCount;
    }
    // With no usable port the range is 0 to 0 and the bar shows busy again.
    ColorProgress_Connexion->setRange(0, PortCount);
    ColorProgress_Connexion->setValue(0);
}

void TForm_Base::Timer_ConnexionTimer()
{
    // PortIndex above 1 means the previous tick opened a port, so it is closed first; this also
    // closes the last port on the tick that triggers a rescan.
    if (PortIndex > 1)
        SdpoSerial->setActive(false);
    // Clamped to the bar's maximum, PortCount, because on the rescan tick PortIndex is PortCount +
    // 1.
    ColorProgress_Connexion->setValue(qMin(PortIndex, ColorProgress_Connexion->maximum()));
    // With two ports, tick 1 opens PortTable[0], tick 2 closes it and opens PortTable[1], and tick
    // 3 closes that one and rescans.
    if (PortIndex >= 1 && PortIndex <= PortCount) {
        SdpoSerial->setDevice(PortTable[std::size_t(PortIndex - 1)]);
        try {
            SdpoSerial->setActive(true);
            // The command is written only when the port reports clear to send; an open or write
            // failure is swallowed and the next tick moves on.
            if (SdpoSerial->ClearToSend())
                Send("$#%");
        } catch (const SerialError &) {
        }
    } else if (PortIndex > PortCount) {
        // Stopped so that no tick runs while ScanPorts rebuilds the table.
        Timer_Connexion->stop();
        ScanPorts();
        ++RescanCount;
        // The tenth rescan brings RescanCount to 10 and the timer is not restarted, leaving the
        // search idle until portLost starts it again.
        if (RescanCount < 10)
            Timer_Connexion->start();
    }
    // After a rescan, ScanPorts left PortIndex at 0, so this increment makes the next tick start
    // again at port 1.
    ++PortIndex;
}

// --- Protocol ---

void TForm_Base::SdpoSerialPacket(QObject *sender)
{
    // Empty bodies are ignored in every state, which also lets gpsStatus read the first byte.
    const QByteArray body = SdpoSerial->CurrentPacket();
    if (body.isEmpty())
        return;
    switch (LinkState) {
    case kWaitingForDevice:
        // While waiting, any body not starting with '#' is dropped.
        if (body.startsWith('#'))
            handshake();
        break;
    case kReceivingListing:
        if (body == "END")
            listingEnd(sender);
        else
            storeListingLine(body);
        break;
    case kWaitingForUpload:
        // Any non-empty packet in this state counts as the upload's answer; its content is not
        // read.
        uploadAnswer();
        break;
    case kShowingGps:
        gpsStatus(body);
        break;
    default:
        break;
    }
}

void TForm_Base::handshake()
{
    // The search stops at the port that answered, which stays open because only the timer closes
    // ports.
    Timer_Connexion->stop();
    ColorProgress_Connexion->hide();
    Label_ConnexionUSB->setText(QStringLiteral("Connected"));
    SetTextColor(Label_ConnexionUSB, kNoticeGreen);
    Image_LogoGPS->show();
    Label_GPSStatus1->show();
    Label_GPSStatus2->show();
    SdpoSerial->setStartString("#");
    SdpoSerial->setStopString("%");
    LinkState = kReceivingListing;
    LineCount = 0;
    m_droppedListingLines = 0;
    Send("$D%");
}

void TForm_Base::storeListingLine(const QByteArray &body)
{
    // Nothing is written beyond the store: lines past the 20th are dropped and counted.
    if (LineCount >= StoreLines::kCount) {
        ++m_droppedListingLines;
        return;
    }
    // Slots are 1-based: the first line goes to ReceivedLines[1], and slot 0 is never written
    // here.
    ++LineCount;
    ReceivedLines[LineCount] = body;
}

void TForm_Base::listingEnd(QObject *sender)
{
    QComboBox *const pulses = Form_PulseDesign->ComboBox_FichiersImp;
    QComboBox *const sequencePulses = Form_BuildSequence->ComboBox_ImpulseFiles;
    QComboBox *const events = Form_BuildSequence->ComboBox_FichiersEve;
    pulses->clear();
    sequencePulses->clear();
    events->clear();
    FirstPulseLine = 0;
    // A line that is neither a pulse nor an event text leaves the store too, so that the
    // pulse lines run without a gap and entry k stays line FirstPulseLine + k.
    int kept = 0;
    // Compacted in place: kept never exceeds i, so a write only overwrites a line already read.
    for (int i = 1; i <= LineCount; ++i) {
        const QByteArray line = ReceivedLines[i];
        const qsizetype impulse = Position("<impulse>", line);
        const qsizetype event = Position("<event>", line);
        // A line whose "<impulse>" position is 1 to 9 is a pulse; one with that position at 10 or
        // more and "<event>" at 1 to 9 is an event. For an event, an unmatched line, then a pulse,
        // kept ends at 2 and FirstPulseLine is 2.
        if (impulse >= 1 && impulse <= 9) {
            ReceivedLines[++kept] = line;
            if (FirstPulseLine == 0)
                FirstPulseLine = kept;
            const QString name = QString::fromUtf8(PulseNameFromText(line));
            pulses->addItem(name);
            sequencePulses->addItem(name);
        } else if (impulse >= 10 && event >= 1 && event <= 9) {
            ReceivedLines[++kept] = line;
            events->addItem(QString::fromUtf8(EventNameFromText(line)));
        }
    }
    // Slots past the kept lines are emptied, so no dropped text stays behind LineCount.
    for (int i = kept + 1; i <= LineCount; ++i)
        ReceivedLines[i] = QByteArray();
    LineCount = kept;

    // The first event is selected when there is one. Each handler runs under its own try, so a
    // failure in the sequence window still lets the pulse window be filled.
    events->setCurrentIndex(events->count() > 0 ? 0 : -1);
    try {
        Form_BuildSequence->ComboBox_FichiersEveChange();
    } catch (...) {
        ReportCurrentException();
    }

    // The second pulse is selected only when there are at least two; with one or none, nothing is
    // selected.
    pulses->setCurrentIndex(pulses->count() > 1 ? 1 : -1);
    try {
        // Here the link state changes only when this handler throws.
        Form_PulseDesign->ComboBox_FichiersImpChange(sender);
    } catch (...) {
        ReportCurrentException();
        // The GPS status keeps working even when the selected pulse could not be read.
        LinkState = kShowingGps;
        Send("$G%");
    }

    if (m_droppedListingLines > 0) {
        // With three lines dropped, listed is StoreLines::kCount + 3; the counter is reset before
        // the warning, so a later listing starts from zero.
        const int listed = StoreLines::kCount + m_droppedListingLines;
        m_droppedListingLines = 0;
        ShowWarning(this, QStringLiteral("Listing"),
                    QStringLiteral("The device listed %1 texts; only the first %2 are kept.")
                        .arg(listed)
                        .arg(StoreLines::kCount));
    }
}

void TForm_Base::uploadAnswer()
{
    Form_BuildSequence->Label_Comment->setText(QStringLiteral("Upload completed"));
    Form_PulseDesign->Label_Comment->setText(QStringLiteral("Upload completed"));
    // A second upload within the 2 s leaves the running timer alone, so the notices still clear at
    // the first deadline.
    enable(Timer_Messages);
    LinkState = kShowingGps;
}

void TForm_Base::gpsStatus(const QByteArray &body)
{
    struct Status
    {
        char mark;
        const char *caption;
        QColor color;
        bool showData;
    };
    // Only the body's first byte is matched; a byte not in the table leaves both labels unchanged.
    static const Status statuses[] = {
        {'+', "Received", kNoticeGreen, false},
        {'-', "Awaiting", kRed, true},
        {'@', "Update", kBlue, false},
        {'*', "Almanach", kNoticeGreen, false},
    };
    for (const Status &status : statuses) {
        if (body.front() != status.mark)
            continue;
        Label_GPSStatus1->setText(QString::fromLatin1(status.caption));
        SetTextColor(Label_GPSStatus1, status.color);
        Label_GPSStatus2->setVisible(status.showData);
        return;
    }
}

void TForm_Base::portLost()
{
    // The device went away: the band stops saying "Connected" and the search starts again
    // from the first port, so a device plugged back in is found and listed again.
    Label_ConnexionUSB->setText(QString::fromLatin1(kAwaitingConnexion));
    SetTextColor(Label_ConnexionUSB, kRed);
    Image_LogoGPS->hide();
    Label_GPSStatus1->hide();
    Label_GPSStatus2->hide();
    // The first label is reset to its waiting text and red, so it looks right when a handshake
    // shows it again.
    Label_GPSStatus1->setText(QStringLiteral("Awaiting"));
    SetTextColor(Label_GPSStatus1, kRed);
    ColorProgress_Connexion->show();
    LinkState = kWaitingForDevice;
    // ScanPorts leaves PortIndex at 0; it is then set to 1, and RescanCount to 0, which gives a
    // full new round of up to ten rescans.
    ScanPorts();
    PortIndex = 1;
    RescanCount = 0;
    Timer_Connexion->start();
}
