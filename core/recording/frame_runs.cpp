/*
 * Finds a camera that repeats each exposure over several identical frames, and collapses those
 * runs to one row each.
 */
#include "core/recording/frame_runs.h"

#include <map>

std::optional<int> IntegratedFrames(const std::vector<double> &signal)
{
    std::vector<int> runs;
    // Splits the signal into runs of equal consecutive values: 5, 5, 7, 7, 7, 2 gives runs of 2, 3
    // and 1.
    for (std::size_t i = 0; i < signal.size();) {
        std::size_t end = i + 1;
        while (end < signal.size() && signal[end] == signal[i])
            ++end;
        runs.push_back(int(end - i));
        i = end;
    }
    // The first and last runs may be cut by the recording's start and end.
    if (runs.size() < 4)
        return std::nullopt;
    std::map<int, int> counts;
    for (std::size_t i = 1; i + 1 < runs.size(); ++i)
        ++counts[runs[i]];
    // On a tie the shorter length wins, because the map is ordered and max_element keeps the first
    // maximum.
    const auto common =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    const int inner = int(runs.size()) - 2;
    // At least 90% of the inner runs must share the length: 9 of 10 passes, 8 of 10 does not.
    if (common->first < 2 || common->second * 10 < inner * 9)
        return std::nullopt;
    return common->first;
}

void MergeRuns(RecordingCurve &recording, int frames)
{
    LightCurve &curve = recording.curve;
    LightCurve merged;
    merged.header = curve.header;
    merged.signalColumn = curve.signalColumn;
    merged.frameColumn = curve.frameColumn;
    merged.timeColumn = curve.timeColumn;
    const bool timed = !curve.cameraTime.empty();
    for (std::size_t i = 0; i < curve.signal.size();) {
        std::size_t end = i + 1;
        // Runs are cut at frames values, so a run of 7 with frames 3 gives rows from 3, 3 and 1
        // values; each row keeps the first value's frame number and time.
        while (end < curve.signal.size() && end - i < std::size_t(frames)
               && curve.signal[end] == curve.signal[i])
            ++end;
        merged.signal.push_back(curve.signal[i]);
        merged.frame.push_back(curve.frame[i]);
        if (timed)
            merged.cameraTime.push_back(curve.cameraTime[i]);
        i = end;
    }
    curve = std::move(merged);
}
