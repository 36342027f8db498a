#pragma once

#include "app/store_lines.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QTabBar;
class QTimer;
class SerialBackend;
class TSdpoSerial;

// The main window: the connection band, the tabs, the serial link with its port search and
// packet handler, and the store of the device's listing.
class TForm_Base : public QWidget
{
    Q_OBJECT
public:
    // Link states: how the next packet is read.
    enum { kWaitingForDevice = 0, kReceivingListing = 1, kWaitingForUpload = 2, kShowingGps = 3 };
    static constexpr int kPortTableSize = 255;
    static constexpr int kChildOffset = 117;

    // Takes ownership of the backend; extraPorts are added to the system's port list.
    explicit TForm_Base(SerialBackend *backend, const QStringList &extraPorts = {},
                        QWidget *parent = nullptr);

    QFrame *Panel_Comm;
    QLabel *Image_USB;
    QLabel *Label_ConnexionUSB;
    QProgressBar *ColorProgress_Connexion;
    QLabel *Image_LogoGPS;
    QLabel *Label_GPSStatus1;
    QLabel *Label_GPSStatus2;
    QComboBox *ComboBox_PortCom;
    QTabBar *TabControl;
    QTimer *Timer_Connexion;
    TSdpoSerial *SdpoSerial;
    QTimer *Timer_Messages;

    // Link and store of listing lines.
    int LinkState = kWaitingForDevice;
    StoreLines ReceivedLines;
    int LineCount = 0;
    int FirstPulseLine = 0;

    // Port search.
    std::array<QString, kPortTableSize> PortTable;
    int PortCount = 0;
    int PortIndex = 0;
    int RescanCount = 0;

    bool FirstActivation = false;

    void FormCreate();
    void FormActivate();
    void TabControlChange();
    void Timer_MessagesTimer();
    void Timer_ConnexionTimer();
    void SdpoSerialPacket(QObject *sender);

    void FillPortList(QComboBox *list);
    void ScanPorts();

    // Places a tab window beneath this one: 117 below its top, same left and width.
    void PlaceChild(QWidget *window) const;
    // Writes a command; failures are silent.
    void Send(const QByteArray &command);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void handshake();
    void storeListingLine(const QByteArray &body);
    void listingEnd(QObject *sender);
    void uploadAnswer();
    void gpsStatus(const QByteArray &body);
    void portLost();

    QStringList m_extraPorts;
    int m_droppedListingLines = 0;
};

extern TForm_Base *Form_Base;
