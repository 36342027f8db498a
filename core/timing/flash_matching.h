#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

// Where the flashes lie against the sequence's firings. Times are seconds from the model's
// origin, a whole second since the epoch; a flash's time is that of its light's middle,
// counted from the first row's exposure start.
struct MatchingInput
{
    qint64 origin = 0;
    std::vector<double> flashTimes;
    // From the first row's exposure start to the last row's end.
    double recordedSeconds = 0;
    // Firings closer than this to either end of the recording may go unseen.
    double edgeSeconds = 0;
    // From a firing to its light's middle.
    double lightDelay = 0;
    double firstFiring = 0;
    double period = 1;
    std::optional<qint64> count;
    // About when the first row's exposure starts, when something tells it.
    std::optional<double> guess;
};

struct FiringMatch
{
    int flash = 0;
    qint64 firing = 0;
};

// Tries every whole-period shift of the firings against the flashes, one to one: the shift
// that explains the most flashes, then leaves the fewest firings within the recording unseen,
// is taken, whatever the guess says. Where several do alike, the guess decides if it lies
// within a quarter of the sequence's period of one of them. Throws TimingError (Ambiguous,
// NoTimeReference, NoFiringNear) naming the firings that fit alike.
[[nodiscard]] std::vector<FiringMatch> MatchFlashes(const MatchingInput &input);
