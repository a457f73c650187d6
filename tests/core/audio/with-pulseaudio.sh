#!/bin/sh
# Runs a command against a private PulseAudio daemon with two null sinks at
# the terminal's format: the terminal plays into vestra_tx and records from
# vestra_rx's monitor. No sound card and no kernel audio are needed.
set -eu
dir=$(mktemp -d)
export XDG_RUNTIME_DIR="$dir" HOME="$dir" PULSE_RUNTIME_PATH="$dir/pulse"
export PULSE_SERVER="unix:$dir/native" PULSE_SINK=vestra_tx PULSE_SOURCE=vestra_rx.monitor
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
format="format=u8 rate=11025 channels=1 norewinds=1"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
    -L "module-null-sink sink_name=vestra_tx $format" \
    -L "module-null-sink sink_name=vestra_rx $format" >"$dir/pulseaudio.log" 2>&1 &
daemon=$!
export VESTRA_TEST_SOUND_SERVER_PID="$daemon"
cleanup() {
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
tries=0
until pactl info >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        cat "$dir/pulseaudio.log" >&2
        exit 1
    fi
    sleep 0.1
done
"$@"
