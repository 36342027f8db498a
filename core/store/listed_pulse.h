#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class ListingStore;

// The text of the listed pulse of that name; none when the store holds no pulse of that name.
std::optional<QByteArray> ListedPulseText(const ListingStore &store, const QString &name);

// The length in milliseconds of the listed pulse of that name; none when the store holds no
// pulse of that name or its text cannot be read.
std::optional<int> ListedPulseLength(const ListingStore &store, const QString &name);
