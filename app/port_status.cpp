/*
 * Puts the port's state into the connection band and into a Port menu. One green line names the
 * port once the link connects; while it does not, one red line gives the trouble of the likeliest
 * port, and its tooltip gives every port's trouble. Both lines keep their full text in a property
 * and show it elided to their width. The menu is rebuilt each time it opens, from the ports last
 * listed and those with troubles.
 */
#include "app/port_status.h"

#include "app/port_trouble_text.h"
#include "link/device_link.h"
#include "ui/window_style.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {
// The band's left for both lines, where the search bar starts too.
constexpr int kLeft = 216;

QLabel *bandLine(QWidget *band, const char *name, int top, const QColor &color)
{
    auto *label = new QLabel(band);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Arial(10, true));
    SetTextColor(label, color);
    label->setGeometry(kLeft, top, 488, 16);
    label->hide();
    return label;
}
} // namespace

PortStatus::PortStatus(DeviceLink *link, QWidget *band)
    : QObject(band)
    , m_link(link)
{
    // The port line lies over the search bar's place, and the main window hides that bar once
    // connected; the trouble line lies below it.
    Label_Port = bandLine(band, "Label_Port", 22, kNoticeGreen);
    Label_PortTrouble = bandLine(band, "Label_PortTrouble", 42, Qt::red);

    portMenu = new QMenu(tr("&Port"), band);
    portMenu->setObjectName(QStringLiteral("Menu_Port"));
    searchAgainAction = new QAction(tr("&Search Again"), this);
    searchAgainAction->setObjectName(QStringLiteral("Action_SearchAgain"));
    searchAgainAction->setToolTip(tr("Try every serial port again now, from the first"));
    connect(searchAgainAction, &QAction::triggered, m_link, &DeviceLink::searchAgain);
    // Rebuilt at each opening, so its checks and enabled states match the link at that moment; the
    // call below gives it items before the first opening.
    connect(portMenu, &QMenu::aboutToShow, this, &PortStatus::fillMenu);
    fillMenu();

    connect(m_link, &DeviceLink::portsListed, this,
            [this](const QStringList &names) { m_listed = names; });
    connect(m_link, &DeviceLink::portTroublesChanged, this, &PortStatus::showTroubles);
    connect(m_link, &DeviceLink::connected, this, &PortStatus::showConnected);
    connect(m_link, &DeviceLink::lost, this, [this] {
        Label_Port->hide();
        showTroubles();
    });
}

void PortStatus::setRight(int right)
{
    for (QLabel *label : {Label_Port, Label_PortTrouble}) {
        // The width is never negative, and the stored full text is elided again to fit; right 803
        // gives 587 pixels.
        label->resize(qMax(0, right - kLeft), label->height());
        setElided(label, label->property("fullText").toString());
    }
}

void PortStatus::setElided(QLabel *label, const QString &text)
{
    // The full text is kept so that setRight can elide it again at a new width.
    label->setProperty("fullText", text);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->width()));
}

void PortStatus::showConnected()
{
    Label_PortTrouble->hide();
    setElided(Label_Port, tr("Port %1").arg(m_link->portName()));
    Label_Port->setToolTip(tr("The serial port the device answers on"));
    Label_Port->show();
}

void PortStatus::showTroubles()
{
    const QMap<QString, PortTrouble> &troubles = m_link->portTroubles();
    // The chosen port, then the named ports, come before any ranking of troubles.
    const QString port =
        MostTellingPort(troubles, QStringList(m_link->chosenPort()) + m_link->namedPorts());
    // The line is hidden while connected, or when no port has a trouble.
    if (m_link->isConnected() || port.isEmpty()) {
        Label_PortTrouble->hide();
        return;
    }
    setElided(Label_PortTrouble, tr("%1: %2").arg(port, PortTroubleText(troubles.value(port))));
    QStringList every;
    // The tooltip lists every port with a trouble in the map's key order, not only the one shown.
    for (auto it = troubles.cbegin(); it != troubles.cend(); ++it)
        every << tr("%1: %2").arg(it.key(), PortTroubleText(*it));
    Label_PortTrouble->setToolTip(every.join(QLatin1Char('\n')));
    Label_PortTrouble->show();
}

void PortStatus::fillMenu()
{
    // clear deletes the port actions the menu owns, but searchAgainAction belongs to this object
    // and survives to be added again.
    portMenu->clear();
    const QMap<QString, PortTrouble> &troubles = m_link->portTroubles();
    QStringList ports = m_listed;
    // Listed ports keep their order; ports known only from their troubles follow in key order.
    for (const QString &port : troubles.keys()) {
        if (!ports.contains(port))
            ports << port;
    }
    // While connected the menu shows the port; another is chosen once the device is away.
    const bool connected = m_link->isConnected();
    const QString current = connected ? m_link->portName() : m_link->chosenPort();
    searchAgainAction->setEnabled(!connected);
    for (const QString &port : ports) {
        const QString text = troubles.contains(port)
            ? tr("%1: %2").arg(port, PortTroubleText(troubles.value(port)))
            : port;
        QAction *choose = portMenu->addAction(text);
        choose->setCheckable(true);
        choose->setChecked(port == current);
        // While connected every port item is disabled, the current one still checked.
        choose->setEnabled(!connected);
        connect(choose, &QAction::triggered, m_link, [this, port] { m_link->choosePort(port); });
    }
    // An empty list gets one disabled line, so the menu still says something above Search Again.
    if (ports.isEmpty())
        portMenu->addAction(tr("No serial port is listed"))->setEnabled(false);
    portMenu->addSeparator();
    portMenu->addAction(searchAgainAction);
}
