#!/usr/bin/env bash
# Runs a command inside a private D-Bus session bus with an unlocked
# gnome-keyring Secret Service, so credential tests use a real vault and
# never the developer's own keyring.
set -euo pipefail
if [ -z "${QZ_IN_SESSION:-}" ]; then
  export QZ_IN_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
export XDG_DATA_HOME; XDG_DATA_HOME=$(mktemp -d /tmp/qz-keyring.XXXXXX)
export HOME_KEYRING_DIR="$XDG_DATA_HOME"
# The login keyring is created and unlocked with a throwaway password.
eval "$(printf 'qz-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
set +e
"$@"
rc=$?
rm -rf "$XDG_DATA_HOME"
exit $rc
