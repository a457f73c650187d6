#!/bin/bash
# Installs the build into a staging folder as `make install DESTDIR=...`
# does, runs the installed programs with a home folder of their own, and
# builds the Debian package. Usage: install-test.sh BUILD_FOLDER
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr/local >/dev/null
prefix="$tmp/root/usr/local"
for f in bin/vestra bin/vestra-cli share/vestra/filters/245HZ_pentium200.fir share/vestra/help/help.htm \
         share/vestra/Databases/callbook.htm share/applications/vestra.desktop \
         share/icons/hicolor/scalable/apps/vestra.svg share/metainfo/vestra.metainfo.xml; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done

# The installed window program: settings under the home's XDG folders.
home="$tmp/home"
mkdir -p "$home"
run() { env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$@"; }
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$prefix/bin/vestra" 2>"$tmp/vestra.err" &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait "$pid" || fail "vestra ended with $? ($(cat "$tmp/vestra.err"))"
[ -s "$home/.config/vestra/vestra.ini" ] || fail "no settings in ~/.config/vestra"
[ -d "$home/.local/share/vestra/Snapshots" ] || fail "no Snapshots folder in ~/.local/share/vestra"
[ ! -e "$prefix/bin/vestra.ini" ] || fail "settings written beside the installed program"

# The installed command line finds its filters in share/vestra.
run "$prefix/bin/vestra-cli" encode --mode feld --text "CQ DE TEST" --out "$tmp/cq.wav"
run "$prefix/bin/vestra-cli" decode --mode feld "$tmp/cq.wav" --out "$tmp/cq.png" || fail "installed decode"
[ -s "$tmp/cq.png" ] || fail "no decoded picture"

# The Debian package declares its run-time dependencies.
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/vestra_*.deb)
info=$(dpkg-deb -I "$deb")
for dep in libqt6widgets6 libqt6serialport6 libportaudio2 libsoxr0 libsndfile1 libfftw3-single3 qt6-qpa-plugins \
           libhamlib4; do
    grep -q "Depends:.*$dep" <<<"$info" || fail "package does not depend on $dep"
done
# ...and every library the programs link, so a fresh system gets them all.
declared=$(grep -m1 -o 'Depends:.*' <<<"$info" | sed 's/^Depends://; s/([^)]*)//g; s/[,|]/\n/g' | tr -d ' ')
for program in "$prefix/bin/vestra" "$prefix/bin/vestra-cli"; do
    for lib in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
        path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print $3}')
        [ -n "$path" ] || continue  # the loader itself
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null || true)
        package=${owner%%:*}
        [ -n "$package" ] || continue  # not from a Debian package (a local build)
        grep -qxF "$package" <<<"$declared" || fail "package does not depend on $package ($lib)"
    done
done
contents=$(dpkg-deb -c "$deb")
grep -q './usr/bin/vestra$' <<<"$contents" || fail "package lacks /usr/bin/vestra"
grep -q './usr/share/vestra/filters/' <<<"$contents" || fail "package lacks the filters"
echo "install test passed"
