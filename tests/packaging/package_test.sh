#!/bin/sh
# `cpack` builds the game's and the server's Debian packages; each names the
# libraries and fonts it needs, carries its files at their system paths, and the
# server's marks its config as a conffile and creates its user on install.
# usage: package_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
game=$(ls "$work"/out/emberfrost_*.deb)
server=$(ls "$work"/out/emberfrost-server_*.deb)

# package | a dependency it must name (a library it links or a file it opens)
while read -r deb needed; do
  file=$(eval echo "\$$deb")
  dpkg-deb --field "$file" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" ||
    fail "$(basename "$file") does not depend on $needed: $(dpkg-deb --field "$file" Depends)"
done <<'TABLE'
game libsdl2-2.0-0
game libsdl2-image-2.0-0
game libsdl2-ttf-2.0-0
game libsdl2-mixer-2.0-0
game libbox2d2
game libenet7
game libprotobuf32
game libsqlite3-0
game libsodium23
game libfontconfig1
game fonts-dejavu-core
game fonts-wqy-microhei
server libenet7
server libprotobuf32
server libsqlite3-0
server libsodium23
server passwd
TABLE

# package | a path it must carry
while read -r deb path; do
  file=$(eval echo "\$$deb")
  dpkg-deb --contents "$file" | awk '{print $NF}' | grep -qx "./$path" || fail "$(basename "$file") lacks /$path"
done <<'TABLE'
game usr/bin/emberfrost
game usr/share/emberfrost/config/build.json
game usr/share/applications/org.emberfrost.EmberFrost.desktop
game usr/share/metainfo/org.emberfrost.EmberFrost.metainfo.xml
game usr/share/icons/hicolor/256x256/apps/emberfrost.png
game usr/share/icons/hicolor/scalable/apps/emberfrost.svg
server usr/bin/emberfrost-server
server usr/lib/systemd/system/emberfrost-server.service
server etc/emberfrost/server.json
TABLE
if dpkg-deb --contents "$server" | grep -q 'usr/bin/emberfrost$'; then
  fail "the server package carries the game"
fi

dpkg-deb --control "$server" "$work/control"
grep -qx "/etc/emberfrost/server.json" "$work/control/conffiles" || fail "the server config is not a conffile"
grep -q "useradd --system" "$work/control/postinst" || fail "the server package does not create its user"
for script in postinst prerm postrm; do
  sh -n "$work/control/$script" || fail "the $script script does not parse"
done

dpkg-deb --extract "$server" "$work/server-root"
grep -qx "ExecStart=/usr/bin/emberfrost-server --config /etc/emberfrost/server.json --data-dir /var/lib/emberfrost" \
  "$work/server-root/usr/lib/systemd/system/emberfrost-server.service" ||
  fail "the packaged unit does not start /usr/bin/emberfrost-server on /etc/emberfrost/server.json"

unit=$work/server-root/usr/lib/systemd/system/emberfrost-server.service
for line in User=emberfrost Group=emberfrost StateDirectory=emberfrost Restart=on-failure KillSignal=SIGTERM \
  WantedBy=multi-user.target; do
  grep -qx "$line" "$unit" || fail "the packaged unit lacks $line"
done
# verify warns (and still exits 0) about a key or value it does not know, so any
# word from it fails; the unit is checked against the packaged binary.
if command -v systemd-analyze >/dev/null; then
  mkdir "$work/verify"
  sed "s|^ExecStart=/usr/bin/|ExecStart=$work/server-root/usr/bin/|" "$unit" >"$work/verify/emberfrost-server.service"
  if ! systemd-analyze verify "$work/verify/emberfrost-server.service" >"$work/verify.log" 2>&1 ||
    [ -s "$work/verify.log" ]; then
    fail "systemd-analyze verify: $(cat "$work/verify.log")"
  fi
fi

dpkg-deb --info "$game"
dpkg-deb --info "$server"
exit $status
