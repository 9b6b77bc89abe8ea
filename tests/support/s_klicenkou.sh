#!/usr/bin/env bash
# Runs a test program inside a D-Bus session of its own with an unlocked gnome-keyring in a
# temporary home: the secret tests use a real credential store, never the user's.
#   s_klicenkou.sh PROGRAM [ARGS...]
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
export FYTO_TEST_KLICENKA=1

# Inside the session: the keyring in the foreground of a child we own, so it ends with us.
read -r -d '' uvnitr <<'SCRIPT' || true
printf fytolist | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
trap 'kill $keyring 2>/dev/null; wait $keyring 2>/dev/null' EXIT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
       org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
    break
  fi
  sleep 0.05
done
"$@"
SCRIPT
dbus-run-session -- bash -c "$uvnitr" bash "$@"
