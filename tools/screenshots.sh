#!/usr/bin/env bash
# Saves pictures of every window (after a listing from the in-memory device) and of the pulse
# window with each waveform into FOLDER (default: screenshots/ in the build tree).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-build/screenshots}")
cmake --build build --target tst_window_layout tst_pulse_window
export QT_QPA_PLATFORM=offscreen LUXORA_SCREENSHOTS=$folder
build/tests/app/tst_window_layout > /dev/null
build/tests/pulse_window/tst_pulse_window everyWaveformRendersInTheWindow > /dev/null
echo "pictures in $folder"
