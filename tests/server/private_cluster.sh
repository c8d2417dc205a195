#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the database tests: its own data
# directory, reached only through a Unix socket in that directory, run by an
# unprivileged user (postgres when started as root).
#   private_cluster.sh start DIR   prints the connection string on stdout
#   private_cluster.sh restart DIR   stops at once, as a crash would, and starts again
#   private_cluster.sh stop DIR
# KORVA_PG_PORT picks the port (default 5432).
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || dirname "$(command -v pg_ctl)")
port=${KORVA_PG_PORT:-5432}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U korva_admin -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    # Durability is not wanted for tests; few connections, small memory.
    # KORVA_PG_DEFAULTS=1 keeps the server's own settings (the benchmarks).
    options="-c listen_addresses='' -c unix_socket_directories='$dir' -p $port"
    [ "${KORVA_PG_DEFAULTS:-}" = 1 ] \
      || options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=64MB"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o "$options" >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir port=$port user=korva_admin dbname=postgres"
    ;;
  restart)
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m immediate -w -t 60 restart >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    [ -d "$dir/data" ] && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 start|restart|stop DIR" >&2
    exit 2
    ;;
esac
