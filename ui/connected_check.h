#pragma once

class DeviceLink;
class QString;
class QWidget;

// Commands go to an idle device only (listed, and waiting for no upload's answer): otherwise
// the operator is told why, with a warning under the command's caption, and false is given so
// that nothing is written or changed.
bool CheckIdle(QWidget *parent, const DeviceLink &link, const QString &caption);
