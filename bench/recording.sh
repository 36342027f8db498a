#!/usr/bin/env bash
# Reading recordings: the light curve of a 10-minute 640x480 8-bit SER at 25 fps (15000 frames,
# 4.6 GB), whole frames and a 64x64 region, against `cat FILE > /dev/null` on the same file in
# the same run; a 640x480 FFV1 video against `ffmpeg -threads 1 -i FILE -f null -`; the peak
# resident memory of each read; then the timing's accuracy through each reader. The
# recordings are generated here on demand into DATA (default: $TMPDIR/luxora-recordings; kept
# for the next run, delete it after). Needs the ffmpeg program (Debian's ffmpeg) for the
# comparison. Each run times the reader right after its reference, so that the two see much the
# same load: given are the ratio of the best times (on a shared machine the best is the closest
# to the work itself) and the median of the runs' own ratios. Options: RUNS=n (default 3),
# VIDEO_FRAMES=n (default 3000), SEEDS=n (accuracy, default 20).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
data=${DATA:-${TMPDIR:-/tmp}/luxora-recordings}
runs=${RUNS:-3}
video_frames=${VIDEO_FRAMES:-3000}
seeds=${SEEDS:-20}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUXORA_BENCH=ON \
    -DBUILD_TESTING=OFF >/dev/null
ninja -C "$build" luxora-bench-recording-read luxora-bench-recording-accuracy \
    luxora-synth-recording >/dev/null
synth=$build/tests/support/synthetic/luxora-synth-recording
probe=$build/bench/luxora-bench-recording-read
export LC_ALL=C LANG=C

# The recordings: the flash device's spot is 64x64 pixels at 288,208.
if [ ! -f "$data/ser/recording.ser" ]; then
    rm -rf "$data/ser"
    "$synth" "$data/ser" --ser --camera-times --firings 0 --frames 15000 --width 640 \
        --height 480 --spot 288,208,64,64 >&2
fi
if [ ! -f "$data/video/recording.mkv" ]; then
    rm -rf "$data/video"
    "$synth" "$data/video" --video --firings 0 --frames "$video_frames" --width 640 \
        --height 480 --spot 288,208,64,64 >&2
fi
ser=$data/ser/recording.ser
video=$data/video/recording.mkv

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { awk -v key="$1" '{ for (i = 1; i < NF; ++i) if ($i == key) print $(i + 1) }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -a cat_s whole_s region_s ffmpeg_s video_s whole_mb region_mb video_mb
for ((run = 0; run < runs; ++run)); do
    cat_s+=("$(seconds cat "$ser")")
    line=$("$probe" "$ser")
    whole_s+=("$(field seconds <<<"$line")")
    whole_mb+=("$(field peak_mb <<<"$line")")
    line=$("$probe" "$ser" 288,208,64,64)
    region_s+=("$(field seconds <<<"$line")")
    region_mb+=("$(field peak_mb <<<"$line")")
    ffmpeg_s+=("$(seconds ffmpeg -nostdin -loglevel error -threads 1 -i "$video" -f null -)")
    line=$("$probe" "$video")
    video_s+=("$(field seconds <<<"$line")")
    video_mb+=("$(field peak_mb <<<"$line")")
done

m() { printf '%s\n' "$@" | median; }
best() { printf '%s\n' "$@" | sort -g | head -1; }
# The ratio of each run's reading to its reference.
ratios() {
    local -n readings=$1 references=$2
    local i
    for i in "${!readings[@]}"; do
        awk -v a="${readings[$i]}" -v b="${references[$i]}" 'BEGIN { printf "%.3f\n", a / b }'
    done
}
paired() {
    local -n first=$1 second=$2
    awk -v a="$(best "${first[@]}")" -v b="$(best "${second[@]}")" -v c="$(m $(ratios "$1" "$2"))" \
        'BEGIN { printf "x%.2f (runs: median x%.2f)", a / b, c }'
}
echo
echo "Load average before the runs and now: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| figure | seconds, best (median) of $runs | best against best (median of the runs) | target |"
echo "|---|---|---|---|"
echo "| cat of the 4.6 GB SER | $(best "${cat_s[@]}") ($(m "${cat_s[@]}")) | - | - |"
echo "| SER light curve, whole frames | $(best "${whole_s[@]}") ($(m "${whole_s[@]}")) | $(paired whole_s cat_s) of cat | <= x1.1 |"
echo "| SER light curve, 64x64 region | $(best "${region_s[@]}") ($(m "${region_s[@]}")) | $(paired region_s cat_s) of cat | <= x0.2 |"
echo "| FFmpeg decoding the FFV1 video ($video_frames frames), one thread | $(best "${ffmpeg_s[@]}") ($(m "${ffmpeg_s[@]}")) | - | - |"
echo "| FFV1 light curve, whole frames | $(best "${video_s[@]}") ($(m "${video_s[@]}")) | $(paired video_s ffmpeg_s) of FFmpeg | <= x1.2 |"
echo "| peak memory, SER whole / region / video | $(m "${whole_mb[@]}") / $(m "${region_mb[@]}") / $(m "${video_mb[@]}") MB | - | < 200 MB |"
echo
"$build/bench/luxora-bench-recording-accuracy" "$seeds"
