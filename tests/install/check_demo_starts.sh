#!/usr/bin/env bash
# check_demo_starts.sh PREFIX: the installed `luxora --demo` starts the simulator installed
# beside it and keeps running. Without one it would show an error and end with status 1.
set -uo pipefail
prefix=$1
simulator=$prefix/bin/luxora-devsim

# The processes whose parent is $1.
children_of() {
    local stat line fields
    for stat in /proc/[0-9]*/stat; do
        line=$(< "$stat") 2> /dev/null || continue
        read -r -a fields <<< "${line##*) }"
        if [[ ${fields[1]} == "$1" ]]; then
            stat=${stat#/proc/}
            echo "${stat%/stat}"
        fi
    done
}

# The child of $1 that runs the installed simulator, once it runs.
installed_simulator_of() {
    local child
    for child in $(children_of "$1"); do
        if [[ $(readlink "/proc/$child/exe") == "$(readlink -f "$simulator")" ]]; then
            echo "$child"
            return
        fi
    done
}

# The build folder off the PATH; the simulator run must be the one beside the program.
PATH=/usr/bin:/bin "$prefix/bin/luxora" --demo &
program=$!
trap 'kill $program 2> /dev/null; wait $program 2> /dev/null' EXIT

child=
for _ in $(seq 30); do
    child=$(installed_simulator_of "$program")
    [[ -n $child ]] && break
    kill -0 "$program" 2> /dev/null || break
    sleep 0.1
done
if [[ -z $child ]]; then
    # Still running here means it shows the message that no simulator was found.
    echo "FAIL: luxora --demo started no $simulator"
    exit 1
fi

sleep 3
if ! kill -0 "$program" 2> /dev/null; then
    wait "$program"
    echo "FAIL: luxora --demo ended after start with status $?"
    exit 1
fi
echo "luxora --demo runs with the simulator $simulator"

kill "$program"
wait "$program"
trap - EXIT
# The simulator ends with the program.
for _ in $(seq 30); do
    [[ -d /proc/$child ]] || exit 0
    sleep 0.1
done
echo "FAIL: the simulator outlived the program"
exit 1
