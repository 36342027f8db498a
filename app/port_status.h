#pragma once

#include <QObject>
#include <QStringList>

class DeviceLink;
class QAction;
class QLabel;
class QMenu;
class QWidget;

// The band's word on the port: the port the device answers on once connected; while it is not
// found, why the likeliest port is not it, with every port's reason in the tooltip and in the
// Port menu, where a port can be chosen and the search started again.
class PortStatus : public QObject
{
    Q_OBJECT
public:
    PortStatus(DeviceLink *link, QWidget *band);

    // Both labels end that far from the band's left, before the GPS display.
    void setRight(int right);

    QLabel *Label_Port;
    QLabel *Label_PortTrouble;
    QMenu *portMenu;
    QAction *searchAgainAction;

private:
    void showTroubles();
    void showConnected();
    void fillMenu();
    void setElided(QLabel *label, const QString &text);

    DeviceLink *m_link;
    QStringList m_listed;
};
