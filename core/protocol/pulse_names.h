#pragma once

#include <QString>

// Why a pulse name cannot be used, or an empty text when it can. A name must not break the
// command frame ("$" ... "%") or name a path on the device.
QString PulseNameProblem(const QString &name);
