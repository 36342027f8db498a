/*
 * Gives true when the link is idle; otherwise it shows a warning joining the link's own reason
 * with a note that nothing was sent, and gives false.
 */
#include "ui/connected_check.h"

#include "link/device_link.h"
#include "ui/message_boxes.h"

#include <QCoreApplication>

bool CheckIdle(QWidget *parent, const DeviceLink &link, const QString &caption)
{
    if (link.isIdle())
        return true;
    ShowWarning(parent, caption,
                link.notIdleReason() + QLatin1Char(' ')
                    + QCoreApplication::translate("CheckIdle", "Nothing was sent."));
    return false;
}
