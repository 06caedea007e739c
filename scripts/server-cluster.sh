#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a folder of its own and reachable only
# through a socket there.
#   server-cluster.sh start FOLDER   makes and starts it; prints the location the tests use
#   server-cluster.sh stop FOLDER    stops it and removes the folder
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
dir=$2
# The server refuses to run as root: there it runs as the system's postgres user.
as=()
[ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)

case "$1" in
start)
  mkdir -p "$dir"
  [ ${#as[@]} -gt 0 ] && chown postgres "$dir"
  "${as[@]}" "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  # Durability is the server's own business and not under test: no syncing, for speed.
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null
  echo "postgresql://postgres@/postgres?host=$dir"
  ;;
stop)
  if [ -d "$dir/data" ]; then "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null || true; fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop FOLDER" >&2
  exit 2
  ;;
esac
