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
# Wait until the login keyring answers as the unlocked default collection:
# a client that stores before that would make the daemon ask for a new
# default keyring through a prompt, which cannot appear here.
for _ in $(seq 1 50); do
  if gdbus call --session --dest org.freedesktop.secrets \
       --object-path /org/freedesktop/secrets/aliases/default \
       --method org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection Locked \
       2>/dev/null | grep -q false; then
    break
  fi
  sleep 0.1
done
# Tests store into the in-memory session collection: the file-backed login
# keyring is reloaded by the daemon whenever its file changes, and under many
# parallel test processes a call can land while it is gone.
gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets \
  --method org.freedesktop.Secret.Service.SetAlias default /org/freedesktop/secrets/collection/session \
  >/dev/null 2>&1 || true
set +e
"$@"
rc=$?
rm -rf "$XDG_DATA_HOME"
exit $rc
