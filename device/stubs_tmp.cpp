// Temporary stubs so the tree builds while the real code is written.
#include "device/SdpoSerial.h"
#include "device/qt_serial_backend.h"
#include <QSerialPort>
// reset does nothing and feed returns an empty list, so no packet body ever leaves this framer.
void PacketFramer::reset() {}
QList<QByteArray> PacketFramer::feed(const QByteArray &) { return {}; }
// The QSerialPort is created as a child of the backend, so the QObject tree deletes it with the
// backend.
QtSerialBackend::QtSerialBackend(QObject *parent) : SerialBackend(parent), m_port(new QSerialPort(this)) {}
QStringList QtSerialBackend::availablePorts() const { return {}; }
// open always fails and isOpen always gives false; write gives -1, readAll gives nothing, and
// clearToSend gives true.
bool QtSerialBackend::open(const QString &) { return false; }
void QtSerialBackend::close() {}
bool QtSerialBackend::isOpen() const { return false; }
qint64 QtSerialBackend::write(const QByteArray &) { return -1; }
QByteArray QtSerialBackend::readAll() { return {}; }
bool QtSerialBackend::clearToSend() const { return true; }
// The backend is reparented to the component, which keeps the ownership stated in the header; the
// pointer is dereferenced, so it must not be null.
TSdpoSerial::TSdpoSerial(SerialBackend *backend, QObject *parent) : QObject(parent), m_backend(backend) { backend->setParent(this); }
TSdpoSerial::~TSdpoSerial() = default;
bool TSdpoSerial::Active() const { return false; }
// Any request to open throws SerialError naming the device, and a request to close does nothing;
// in DeviceLink::ScanPorts every listed port therefore lands in the trouble map and none is kept.
void TSdpoSerial::setActive(bool a) { if (a) throw SerialError("Could not open device " + m_device); }
// Nothing is written, but the full length is given back as if every byte had been sent.
int TSdpoSerial::SendText(const QByteArray &t) { return int(t.size()); }
QByteArray TSdpoSerial::CurrentPacket() const { return m_currentPacket; }
bool TSdpoSerial::ClearToSend() const { return false; }
// The markers pass through to the framer, while the packet size is neither stored nor read back.
QByteArray TSdpoSerial::StartString() const { return m_framer.startString(); }
void TSdpoSerial::setStartString(const QByteArray &m) { m_framer.setStartString(m); }
QByteArray TSdpoSerial::StopString() const { return m_framer.stopString(); }
void TSdpoSerial::setStopString(const QByteArray &m) { m_framer.setStopString(m); }
int TSdpoSerial::PacketSize() const { return 0; }
void TSdpoSerial::setPacketSize(int) {}
QString TSdpoSerial::ListSerialPorts() const { return {}; }
void TSdpoSerial::readArrived() {}
void TSdpoSerial::deliverPending() {}
