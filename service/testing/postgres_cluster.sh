#!/usr/bin/env bash
# A throwaway PostgreSQL server for the test run: `start STATE_FILE` creates a cluster in a
# fresh folder under /tmp, listening only on a Unix socket there, and writes the socket folder
# to STATE_FILE; `stop STATE_FILE` stops it and removes the folder. Without PostgreSQL's
# programs, `start` writes no state and says so: the suites that need it skip themselves.
set -euo pipefail

action=$1
state=$2

bindir=""
for candidate in "$(pg_config --bindir 2>/dev/null || true)" /usr/lib/postgresql/*/bin; do
  if [ -n "$candidate" ] && [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then bindir=$candidate; fi
done

# PostgreSQL refuses to run as root; the unprivileged `nobody` runs it then.
as_owner=()
if [ "$(id -u)" = 0 ]; then as_owner=(runuser -u nobody --); fi

case $action in
  start)
    rm -f "$state"
    if [ -z "$bindir" ]; then
      echo "PostgreSQL is not installed (initdb, pg_ctl): the PostgreSQL suites will be skipped."
      exit 0
    fi
    dir=$(mktemp -d /tmp/lumra-test-pg-XXXXXX)
    chmod 0755 "$dir"
    [ ${#as_owner[@]} -gt 0 ] && chown nobody "$dir"
    "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U lumra -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log"
    # Tests only: no durability wanted, and room for several suites' pools at once.
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
      "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400" \
      start >/dev/null
    echo "$dir" >"$state"
    echo "PostgreSQL for the tests: $dir"
    ;;
  stop)
    [ -f "$state" ] || exit 0
    dir=$(cat "$state")
    if [ -n "$bindir" ] && [ -d "$dir/data" ]; then
      "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    fi
    rm -rf "$dir" "$state"
    ;;
  *)
    echo "usage: $0 start|stop STATE_FILE" >&2
    exit 2
    ;;
esac
