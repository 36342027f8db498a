#!/usr/bin/env bash
# check_completion.sh SCRIPT CLI: the bash completion offers what luxora-cli takes: its commands
# (the same as its help lists), its options anywhere on the line, folders for backup and
# restore, files for upload.
set -uo pipefail
script=$1
cli=$2
failures=0
# shellcheck source=/dev/null
source "$script"

# The words offered for the line, the last word being completed; sorted, space separated.
offered() {
    COMP_WORDS=(luxora-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _luxora_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local wanted=$1
    shift
    local got
    got=$(offered "$@")
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: luxora-cli $* offered \"$got\", not \"$wanted\""
        failures=$((failures + 1))
    fi
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/backup one" "$folder/bin"
touch "$folder/backup.txt" "$folder/pulse.imp"

# The commands its help lists, and help and timing.
listed=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | awk 'NR > 1 && /^  [a-z]/ { print $1 }' | sort |
    tr '\n' ' ' | sed 's/ $//')
expect "$listed" ""
expect "backup" ba
expect "restore" --json re
expect "restore" --port /dev/ttyUSB0 -q re
expect "--json" --j
expect "--follow" gps --fo
expect "--exposure" timing curve.csv --exp
expect "fire" help fi
expect "$folder/backup one" backup "$folder/ba"
expect "$folder/backup one $folder/backup.txt" upload "$folder/ba"
expect "$folder/bin" --port /dev/null restore "$folder/bi"
expect "" fire F

exit $((failures > 0))
