#pragma once

class DeviceLink;
class QString;
class QWidget;

// Commands go to a connected device only: otherwise the operator is told why, with a warning
// under the command's caption, and false is given so that nothing is written or changed.
bool CheckConnected(QWidget *parent, const DeviceLink &link, const QString &caption);
