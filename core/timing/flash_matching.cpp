/*
 * Places the sequence's firings against the flashes found in a recording and says which firing
 * each flash is. Matcher picks an anchor flash and tries each firing that anchor could be. For
 * each choice, placed() scores the first-row start it implies. Every placement tied for best is
 * kept, and decide() chooses one by the guess or throws. Matcher holds only a reference to its
 * MatchingInput, so it must not outlive it; MatchFlashes builds one per call.
 */
#include "core/timing/flash_matching.h"

#include "core/timing/timing_error.h"
#include "core/timing/utc_time.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct Texts
{
    // Gives tr() with the FitTiming translation context to this file's messages.
    Q_DECLARE_TR_FUNCTIONS(FitTiming)
};

// One placement of the firings: the first row's exposure start it implies, and how well it
// explains the flashes.
struct Placement
{
    double firstRow = 0;
    int explained = 0;
    // explained counts flashes matched to a firing; unseen counts firings that should have shown
    // in the recording but matched nothing.
    int unseen = 0;
    // firing -> flash
    std::map<qint64, int> matched;

    // Ranks by explained first and uses unseen only to break its ties, so 5 explained with 3
    // unseen beats 4 explained with 0 unseen.
    bool betterThan(const Placement &other) const
    {
        return explained != other.explained ? explained > other.explained : unseen < other.unseen;
    }
    bool alike(const Placement &other) const
    {
        return explained == other.explained && unseen == other.unseen;
    }
};

class Matcher
{
public:
    explicit Matcher(const MatchingInput &input)
        : m_in(input)
    {
    }

    std::vector<FiringMatch> match() const
    {
        const int anchor = anchorFlash();
        std::vector<Placement> best;
        for (const qint64 firing : anchorFirings(anchor)) {
            // Solving placed()'s relation fired = firstRow + flashTime - lightDelay for firstRow,
            // with fired set to this firing's time, puts the anchor flash exactly on that firing.
            const Placement placement =
                placed(m_in.firstFiring + double(firing) * m_in.period + m_in.lightDelay
                       - m_in.flashTimes[std::size_t(anchor)]);
            // A better placement restarts the list; one that ties with the current best is added,
            // so decide() sees every tie.
            if (best.empty() || placement.betterThan(best.front()))
                best.assign(1, placement);
            else if (placement.alike(best.front()))
                best.push_back(placement);
        }
        const Placement chosen = decide(best);
        std::vector<FiringMatch> matches;
        for (const auto &[firing, flash] : chosen.matched)
            matches.push_back(FiringMatch {flash, firing});
        std::sort(matches.begin(), matches.end(),
                  [](const FiringMatch &a, const FiringMatch &b) { return a.flash < b.flash; });
        return matches;
    }

private:
    // The flash most others lie whole periods from: a stray light is not taken as the anchor.
    int anchorFlash() const
    {
        int best = 0;
        int bestCount = -1;
        const std::size_t n = m_in.flashTimes.size();
        for (std::size_t a = 0; a < n; ++a) {
            int count = 0;
            for (std::size_t k = 0; k < n; ++k) {
                const double periods = (m_in.flashTimes[k] - m_in.flashTimes[a]) / m_in.period;
                // A flash counts when its distance from a lies within a quarter period of a whole
                // number of periods, and a counts itself. With period 10 and flashes at 0, 10.1,
                // 23 and 30, the flash at 0 scores 3 and the one at 23 scores 1. The strict
                // comparison keeps the earliest of tied flashes.
                count += std::abs(periods - std::round(periods)) <= 0.25;
            }
            if (count > bestCount) {
                bestCount = count;
                best = int(a);
            }
        }
        return best;
    }

    // Every firing the anchor may be; an endless sequence only near the guess.
    std::vector<qint64> anchorFirings(int anchor) const
    {
        std::vector<qint64> firings;
        // With a finite count the anchor may be any firing, so the search builds count placements.
        if (m_in.count) {
            for (qint64 k = 0; k < *m_in.count; ++k)
                firings.push_back(k);
            return firings;
        }
        if (!m_in.guess)
            throw TimingError(
                TimingError::Reason::NoTimeReference,
                Texts::tr("the sequence fires endlessly, so the flashes alone cannot tell which "
                          "firings they are: give about when the first frame was taken, or "
                          "the camera's times"));
        // The firing time the guess implies for the anchor flash; only the five firings nearest
        // it, clipped at firing 0, are tried.
        const double at = *m_in.guess + m_in.flashTimes[std::size_t(anchor)] - m_in.lightDelay;
        const auto nearest = qint64(std::llround((at - m_in.firstFiring) / m_in.period));
        for (qint64 k = std::max<qint64>(nearest - 2, 0); k <= nearest + 2; ++k)
            firings.push_back(k);
        // When even nearest + 2 lies before firing 0, the loop above adds nothing and the guess
        // lies before the sequence starts.
        if (nearest + 2 < 0)
            throw TimingError(TimingError::Reason::NoFiringNear, noFiringText(at));
        return firings;
    }

    bool fires(qint64 firing) const { return firing >= 0 && (!m_in.count || firing < *m_in.count); }

    Placement placed(double firstRow) const
    {
        Placement placement;
        placement.firstRow = firstRow;
        std::map<qint64, double> distance;
        for (std::size_t k = 0; k < m_in.flashTimes.size(); ++k) {
            const double fired = firstRow + m_in.flashTimes[k] - m_in.lightDelay;
            const auto firing = qint64(std::llround((fired - m_in.firstFiring) / m_in.period));
            const double off = std::abs(fired - m_in.firstFiring - double(firing) * m_in.period);
            // A flash more than a quarter period from its nearest firing, or nearest a firing the
            // schedule does not hold, matches nothing.
            if (!fires(firing) || off > m_in.period / 4)
                continue;
            // Two flashes near one firing: the nearer is the device's.
            const auto known = distance.find(firing);
            // On an equal distance the earlier flash keeps the firing.
            if (known == distance.end() || off < known->second) {
                distance[firing] = off;
                placement.matched[firing] = int(k);
            }
        }
        placement.explained = int(placement.matched.size());
        // Firings whose light falls well inside the recording should have been seen.
        const double from = firstRow + m_in.edgeSeconds - m_in.lightDelay;
        // from and to are the firing times whose light lands edgeSeconds inside each end of the
        // recording; firings between them, clipped to the schedule, that matched no flash count as
        // unseen.
        const double to = firstRow + m_in.recordedSeconds - m_in.edgeSeconds - m_in.lightDelay;
        if (to > from) {
            qint64 first = qint64(std::ceil((from - m_in.firstFiring) / m_in.period));
            qint64 last = qint64(std::floor((to - m_in.firstFiring) / m_in.period));
            first = std::max<qint64>(first, 0);
            if (m_in.count)
                last = std::min(last, *m_in.count - 1);
            for (qint64 k = first; k <= last; ++k)
                placement.unseen += placement.matched.count(k) == 0;
        }
        return placement;
    }

    Placement decide(const std::vector<Placement> &best) const
    {
        if (best.size() == 1)
            return best.front();
        if (m_in.guess) {
            const auto nearest = std::min_element(
                best.begin(), best.end(), [this](const Placement &a, const Placement &b) {
                    return std::abs(a.firstRow - *m_in.guess) < std::abs(b.firstRow - *m_in.guess);
                });
            // Ties are settled only when the guess lies within a quarter period of the nearest
            // tied start; otherwise, as with no guess, the ambiguity is thrown.
            if (std::abs(nearest->firstRow - *m_in.guess) <= m_in.period / 4)
                return *nearest;
        }
        throw TimingError(TimingError::Reason::Ambiguous, ambiguityText(best));
    }

    QString utcAt(double seconds) const
    {
        return UtcText(UtcTime::at(m_in.origin, seconds)).left(19) + QLatin1Char('Z');
    }

    QString ambiguityText(const std::vector<Placement> &best) const
    {
        const auto firstFiring = [](const Placement &placement) {
            // Firings are shown counted from 1: the earliest matched firing plus one.
            return placement.matched.begin()->first + 1;
        };
        return Texts::tr("the flashes fit the firings from #%1 (first frame at about %2) and "
                         "from #%3 (at about %4) alike: give about when the first frame was "
                         "taken, within %5 s")
            .arg(firstFiring(best[0]))
            .arg(utcAt(best[0].firstRow))
            .arg(firstFiring(best[1]))
            .arg(utcAt(best[1].firstRow))
            .arg(m_in.period / 4);
    }

    QString noFiringText(double seen) const
    {
        return Texts::tr("no firing near the flashes: the first flash is at about %1, the "
                         "sequence fires every %2 s from %3")
            .arg(utcAt(seen))
            .arg(m_in.period)
            .arg(utcAt(m_in.firstFiring));
    }

    const MatchingInput &m_in;
};

} // namespace

std::vector<FiringMatch> MatchFlashes(const MatchingInput &input)
{
    // anchorFlash() would index flashTimes[0], so an empty list returns no matches before a
    // Matcher is built.
    if (input.flashTimes.empty())
        return {};
    return Matcher(input).match();
}
