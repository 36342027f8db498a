/*
 * Lets a caller go on only while the device link is connected, warning with the link's reason
 * otherwise.
 */
#include "app/connected_check.h"

#include "app/message_boxes.h"
#include "device/device_link.h"

bool CheckConnected(QWidget *parent, const DeviceLink &link, const QString &caption)
{
    if (link.isConnected())
        return true;
    ShowWarning(parent, caption, link.notConnectedReason() + QStringLiteral(" Nothing was sent."));
    return false;
}
