#!/usr/bin/env bash
# run_validator.sh [--silent] TOOL ARG...: runs a validator on installed files. Exits 77, which
# CTest reports as skipped, when TOOL is not installed. With --silent any output fails as well.
set -uo pipefail
silent=false
if [[ ${1-} == --silent ]]; then
    silent=true
    shift
fi
if ! command -v "$1" > /dev/null; then
    echo "$1 is not installed: skipped"
    exit 77
fi
output=$("$@" 2>&1)
status=$?
[[ -n $output ]] && printf '%s\n' "$output"
if ((status != 0)); then
    echo "FAIL: $1 exited with status $status"
    exit 1
fi
if $silent && [[ -n $output ]]; then
    echo "FAIL: $1 had something to say"
    exit 1
fi
