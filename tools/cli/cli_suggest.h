#pragma once

#include <QString>
#include <QStringList>

// The known word closest to a mistyped one (two edits at most, letters swapped counting as
// one), or an empty text when none is that close.
[[nodiscard]] QString ClosestWord(const QString &typed, const QStringList &known);

// " (did you mean \"WORD\"?)" for the closest known word, or an empty text.
[[nodiscard]] QString DidYouMean(const QString &typed, const QStringList &known);
