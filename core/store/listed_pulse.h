#pragma once

#include <QString>
#include <optional>

class ListingStore;

// The length in milliseconds of the listed pulse of that name; none when the store holds no
// pulse of that name or its text cannot be read.
std::optional<int> ListedPulseLength(const ListingStore &store, const QString &name);
