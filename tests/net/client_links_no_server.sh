#!/bin/sh
# The client library stands without the room server and SQLite: it neither defines
# nor refers to any function the server library defines, nor any SQLite symbol.
# usage: client_links_no_server.sh NM CLIENT_LIBRARY SERVER_LIBRARY
set -eu
nm_tool=$1 client=$2 server=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Functions and data the server library defines itself (T, D, B, R); weak symbols
# (inline functions, templates) are left out, since any library may hold a copy.
"$nm_tool" -g --defined-only "$server" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ {print $3}' | sort -u >"$work/server"
"$nm_tool" -g "$client" | awk 'NF >= 2 {print $NF}' | sort -u >"$work/client"
if [ ! -s "$work/server" ] || [ ! -s "$work/client" ]; then
  echo "no symbols read from $server or $client" >&2
  exit 1
fi

status=0
comm -12 "$work/server" "$work/client" >"$work/shared"
if [ -s "$work/shared" ]; then
  echo "$client uses symbols of the room server library:"
  c++filt <"$work/shared" | sed 's/^/  /'
  status=1
fi
if grep -i 'sqlite3' "$work/client" >"$work/sqlite"; then
  echo "$client uses SQLite:"
  sed 's/^/  /' "$work/sqlite"
  status=1
fi
[ "$status" -eq 0 ] && echo "$client: $(wc -l <"$work/client") symbols, none of the server's $(wc -l <"$work/server") nor SQLite's"
exit "$status"
