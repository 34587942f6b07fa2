#!/bin/sh
# `cmake --install` into a temporary DESTDIR gives a game and a server that run
# from there alone: the game finds its assets beside itself (and nowhere else),
# both tell their version, the server starts on the installed config and stops
# cleanly on SIGTERM, and the menu entry, metadata and unit are valid.
# usage: install_test.sh BUILD_DIR VERSION PROTOCOL_HEADER [SCENE]
# Without SCENE the game starts where a player's does, at the splash.
set -eu
build=$1 version=$2 protocol_header=$3 scene=${4:-}
work=$(mktemp -d)
server_pid=""
trap '[ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=/usr/local
root=$work/root
app=$root$prefix
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}

for file in bin/emberfrost bin/emberfrost-server share/emberfrost/config/build.json \
  share/emberfrost/scenes share/emberfrost/levels share/emberfrost/art/characters/fire/idle.svg \
  share/applications/org.emberfrost.EmberFrost.desktop share/metainfo/org.emberfrost.EmberFrost.metainfo.xml \
  share/icons/hicolor/scalable/apps/emberfrost.svg share/icons/hicolor/256x256/apps/emberfrost.png \
  lib/systemd/system/emberfrost-server.service etc/emberfrost/server.json; do
  [ -e "$app/$file" ] || fail "$prefix/$file was not installed"
done
[ ! -e "$app/share/emberfrost/art/README.md" ] || fail "the art notes were installed with the assets"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$app/share/icons/hicolor/256x256/apps/emberfrost.png" | tr -s ' ')
[ "$size" = " 0 0 1 0 0 0 1 0" ] || fail "the PNG icon is not 256x256 (width, height bytes:$size)"

desktop=$app/share/applications/org.emberfrost.EmberFrost.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$app/bin/$exec_name" ] || fail "the menu entry starts \"$exec_name\", which is not in $prefix/bin"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -e "$app/share/icons/hicolor/256x256/apps/$icon_name.png" ] || fail "no installed icon is named \"$icon_name\""
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$app/share/metainfo/org.emberfrost.EmberFrost.metainfo.xml" >"$work/appstream.log" ||
    fail "appstreamcli rejects the metadata: $(cat "$work/appstream.log")"
fi
grep -q "<release version=\"$version\"" "$app/share/metainfo/org.emberfrost.EmberFrost.metainfo.xml" ||
  fail "the metadata does not name release $version"

unit=$app/lib/systemd/system/emberfrost-server.service
grep -qx "ExecStart=$prefix/bin/emberfrost-server --config $prefix/etc/emberfrost/server.json --data-dir /var/lib/emberfrost" "$unit" ||
  fail "the unit does not start the installed server on the installed config: $(grep ExecStart "$unit")"

protocol=$(sed -n 's/.*kProtocolVersion = \([0-9]*\);.*/\1/p' "$protocol_header")
for program in emberfrost emberfrost-server; do
  said=$("$app/bin/$program" --version)
  [ "$said" = "$program $version (protocol $protocol)" ] || fail "$program --version says \"$said\""
done

# Run from a folder with no assets, so only the installed ones can be found.
mkdir "$work/elsewhere"
run_game() {
  (cd "$work/elsewhere" && env -u EMBERFROST_ASSETS "$app/bin/emberfrost" --headless ${scene:+--scene "$scene"} \
    --frames 30 --dump-state --data-dir "$work/data") >"$work/state.json" 2>"$work/game.log"
}
if run_game; then
  grep -q "^  \"scene\": \"${scene:-splash}\"," "$work/state.json" ||
    fail "the installed game is not in ${scene:-splash}: $(head -c 300 "$work/state.json")"
else
  fail "the installed game did not run: $(tail -5 "$work/game.log")"
fi
mv "$app/share/emberfrost" "$app/share/emberfrost-moved"
if run_game; then
  fail "the installed game ran without its installed assets: it found them somewhere else"
fi
(cd "$work/elsewhere" && "$app/bin/emberfrost" --assets "$app/share/emberfrost-moved" --headless \
  ${scene:+--scene "$scene"} --frames 5 --data-dir "$work/data") >/dev/null 2>"$work/game.log" ||
  fail "--assets does not point the game at another asset folder: $(tail -3 "$work/game.log")"
mv "$app/share/emberfrost-moved" "$app/share/emberfrost"

# The installed config starts the server (on a free loopback port here); SIGTERM ends it cleanly.
"$app/bin/emberfrost-server" --config "$app/etc/emberfrost/server.json" --host 127.0.0.1 --port 0 \
  --data-dir "$work/server-data" >"$work/server.log" 2>&1 &
server_pid=$!
tries=0
until grep -q "event=listening" "$work/server.log"; do
  tries=$((tries + 1))
  if [ $tries -gt 200 ] || ! kill -0 "$server_pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if grep -q "event=listening" "$work/server.log"; then
  kill -TERM "$server_pid"
  server_exit=0
  wait "$server_pid" || server_exit=$?
  server_pid=""
  [ "$server_exit" -eq 0 ] || fail "the server exited with $server_exit on SIGTERM"
  grep -q "event=stopped" "$work/server.log" || fail "the server did not log its stop: $(tail -3 "$work/server.log")"
else
  fail "the server did not start on the installed config: $(tail -5 "$work/server.log")"
fi

exit $status
