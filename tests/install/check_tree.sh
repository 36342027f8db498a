#!/usr/bin/env bash
# check_tree.sh PREFIX VERSION: the installed programs answer with the project's version, and the
# desktop entry, the icon, the metainfo, the manual pages, the shell completion, the copyright and
# the changelog are where desktops, man, the shells and Debian look for them.
set -uo pipefail
prefix=$1
version=$2
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_file() {
    [[ -f $prefix/$1 ]] || fail "$1 is not installed"
}

# The PNG's width and height from its header, as "WxH".
png_size() {
    local bytes w1 w2 w3 w4 h1 h2 h3 h4
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    read -r w1 w2 w3 w4 h1 h2 h3 h4 <<< "$bytes"
    echo "$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
}

for program in luxora luxora-devsim luxora-cli; do
    [[ -x $prefix/bin/$program ]] || fail "bin/$program is not installed as a program"
    page=share/man/man1/$program.1.gz
    expect_file "$page"
    if [[ -f $prefix/$page ]]; then
        heading=$(gzip -dc "$prefix/$page" | grep -m1 '^\.TH ')
        title=$(cut -d' ' -f2 <<< "$heading")
        [[ ${title,,} == "$program" ]] || fail "$page is titled \"$title\""
        [[ $heading == *"\"LUXORA $version\""* ]] || fail "$page shows \"$heading\""
    fi
done
expect_file share/doc/luxora/copyright
expect_file share/bash-completion/completions/luxora-cli
expect_file share/zsh/vendor-completions/_luxora-cli
expect_file share/doc/luxora/changelog.gz
if [[ -f $prefix/share/doc/luxora/changelog.gz ]]; then
    entry=$(gzip -dc "$prefix/share/doc/luxora/changelog.gz" | head -n1)
    [[ $entry == "luxora ($version) "* ]] || fail "the changelog begins \"$entry\""
fi

answer=$("$prefix/bin/luxora" --version 2>/dev/null)
[[ $answer == "LUXORA $version" ]] || fail "luxora --version answered \"$answer\""
answer=$("$prefix/bin/luxora-devsim" --version 2>/dev/null)
[[ $answer == "luxora-devsim $version" ]] || fail "luxora-devsim --version answered \"$answer\""
answer=$("$prefix/bin/luxora-cli" --version 2>/dev/null)
[[ $answer == "luxora-cli $version" ]] || fail "luxora-cli --version answered \"$answer\""

entry=share/applications/luxora.desktop
expect_file "$entry"
expect_file share/metainfo/com.vantel.luxora.metainfo.xml
if [[ -f $prefix/$entry ]]; then
    exec_line=$(grep -m1 '^Exec=' "$prefix/$entry")
    [[ -x $prefix/bin/${exec_line#Exec=} ]] || fail "$entry starts \"${exec_line#Exec=}\", not installed"
    icon_line=$(grep -m1 '^Icon=' "$prefix/$entry")
    icon=${icon_line#Icon=}
    expect_file "share/icons/hicolor/scalable/apps/$icon.svg"
    cmp -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" \
        "$(dirname "$0")/../../resources/pictures/luxora.svg" ||
        fail "the scalable icon is not the program's icon"
    pngs=("$prefix"/share/icons/hicolor/*x*/apps/"$icon".png)
    [[ -f ${pngs[0]} ]] || fail "no bitmap icon is installed"
    for png in "${pngs[@]}"; do
        [[ -f $png ]] || continue
        folder=$(basename "$(dirname "$(dirname "$png")")")
        size=$(png_size "$png")
        [[ $size == "$folder" ]] || fail "the icon in $folder is $size"
    done
fi

if ((failures > 0)); then
    exit 1
fi
echo "installed tree complete in $prefix"
