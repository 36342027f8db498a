#include "ui/connected_check.h"

#include "link/device_link.h"
#include "ui/message_boxes.h"

bool CheckConnected(QWidget *parent, const DeviceLink &link, const QString &caption)
{
    if (link.isConnected())
        return true;
    ShowWarning(parent, caption, link.notConnectedReason() + QStringLiteral(" Nothing was sent."));
    return false;
}
