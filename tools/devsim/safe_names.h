#pragma once

#include <QByteArray>

// Whether a name received from the line may become a file name inside the store: not empty, no
// "/", "\\" or "..", no NUL or other control character. Anything else could reach outside the
// store or make a name no operator can type.
bool IsSafeFileName(const QByteArray &name);
