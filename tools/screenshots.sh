#!/usr/bin/env bash
# Saves pictures of every window (after a listing from the in-memory device), of the pulse
# window with each waveform, of the Timing tab with a synthetic recording fitted, and of the
# windows in French (fr-*.png), at night (night-*.png) and in a dark theme (dark-*.png) into
# FOLDER (default: screenshots/ in the build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-build/screenshots}")
cmake --build build --target tst_window_layout tst_pulse_window tst_timing_window \
    tst_french_windows tst_night_vision
# The pictures show the program as first started, whatever the user's own settings.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export QT_QPA_PLATFORM=offscreen LUXORA_SCREENSHOTS=$folder XDG_CONFIG_HOME=$settings
build/tests/app/tst_window_layout > /dev/null
build/tests/pulse_window/tst_pulse_window everyWaveformRendersInTheWindow > /dev/null
build/tests/timing/tst_timing_window fitFromFilesShowsTheResultTheChartAndExports > /dev/null
build/tests/translations/tst_french_windows everyWindowShowsInFrench > /dev/null
build/tests/app/tst_night_vision everyWindowsWordsAreReadable > /dev/null
echo "pictures in $folder"
