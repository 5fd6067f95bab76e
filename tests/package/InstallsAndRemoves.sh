#!/usr/bin/env bash
# Installs the Debian package given as the argument the way a user does, runs the installed
# navigator, and removes the package again: nothing of it may stay on the machine.
set -euo pipefail

package="$(realpath "$1")"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing a package needs root"
  exit 0
fi
name=quillmark-ambrel
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
  echo "skipped: $name is installed on this machine already, and stays as it is"
  exit 0
fi

home="$(mktemp -d)"
cleanup() {
  rm -rf "$home"
  dpkg-query -W "$name" >/dev/null 2>&1 && apt-get purge -y -qq "$name" >/dev/null
  return 0
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$package" >/dev/null
files="$(dpkg-query -L "$name")"

version="$(ambrel-navigator --version)"
[ "$version" = "Quillmark Ambrel 1.0.0.521" ] || fail "--version printed '$version'"

# The installed navigator starts offscreen on a private bus, owns its name, and ends on TERM.
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
  dbus-run-session -- sh -c '
    ambrel-navigator & navigator=$!
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:com.brindle.QuillmarkAmbrel.AmbrelService \
        2>/dev/null | grep -q "boolean true" && break
      sleep 0.1
    done
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:com.brindle.QuillmarkAmbrel.AmbrelService \
      | grep -q "boolean true" || { echo "the navigator never owned its bus name" >&2; exit 1; }
    kill -TERM $navigator
    wait $navigator' || fail "the installed navigator did not run and end"

apt-get purge -y -qq "$name" >/dev/null
while IFS= read -r file; do
  # Folders shared with other packages (/usr/share/applications, ...) rightly stay.
  if [ -e "$file" ] && [ ! -d "$file" ]; then fail "$file is left after removal"; fi
  case "$file" in
    */quillmark-ambrel | */quillmark-ambrel/*) [ ! -e "$file" ] || fail "$file is left after removal" ;;
  esac
done <<<"$files"
echo "the package installs, runs and removes cleanly"
