#pragma once

#include "link/port_trouble.h"

#include <QMap>
#include <QString>
#include <QStringList>

// What the operator reads about a port that is not the device.
[[nodiscard]] QString PortTroubleText(const PortTrouble &trouble);

// The port whose trouble tells most: a port named on the command line or chosen first, then
// the one the user may not open, one in use, one with CTS off, one that did not answer; empty
// when no port is known to be in trouble.
[[nodiscard]] QString MostTellingPort(const QMap<QString, PortTrouble> &troubles,
                                      const QStringList &named);
