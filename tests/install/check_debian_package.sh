#!/usr/bin/env bash
# check_debian_package.sh CPACK CONFIG: `cpack -G DEB` gives a package of the installed tree
# whose Depends, found by dpkg-shlibdeps, name the Qt libraries the programs link, and which
# Debian's package checker lintian, when it is installed, passes without an error or a warning.
# Exits 77 (skipped) without Debian's package tools.
set -uo pipefail
cpack=$1
config=$2
for tool in dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" > /dev/null; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if ! "$cpack" -G DEB --config "$config" -B "$folder" > "$folder/cpack.log" 2>&1; then
    cat "$folder/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
packages=("$folder"/*.deb)
if [[ ! -f ${packages[0]} ]]; then
    echo "FAIL: cpack -G DEB made no package"
    exit 1
fi
package=${packages[0]}

failures=0
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6svg6; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || {
        echo "FAIL: Depends does not name $library"
        failures=$((failures + 1))
    }
done
twice=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort | uniq -d)
[[ -z $twice ]] || {
    echo "FAIL: Depends names more than once: $twice"
    failures=$((failures + 1))
}
contents=$(dpkg-deb -c "$package")
for file in usr/bin/luxora usr/bin/luxora-devsim usr/share/applications/luxora.desktop \
    usr/share/icons/hicolor/scalable/apps/luxora.svg usr/share/man/man1/luxora.1.gz \
    usr/share/doc/luxora/copyright usr/share/doc/luxora/changelog.gz; do
    [[ $contents == *" ./$file"$'\n'* || $contents == *" ./$file" ]] || {
        echo "FAIL: the package lacks /$file"
        failures=$((failures + 1))
    }
done
if command -v lintian > /dev/null; then
    # Errors and warnings fail; informational tags are shown only.
    report=$(lintian --display-info "$package" 2>&1 | grep -v '^running with root privileges')
    [[ -n $report ]] && echo "$report"
    if grep -q '^[EW]: ' <<< "$report"; then
        echo "FAIL: lintian reports errors or warnings"
        failures=$((failures + 1))
    fi
else
    echo "lintian is not installed: the package is not checked by it"
fi
((failures == 0))
