#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the database tests: its own data
# directory, reached only through a Unix socket in that directory, run by an
# unprivileged user (postgres when started as root).
#   private_cluster.sh start DIR     the primary; prints its connection string
#   private_cluster.sh standby DIR   after start: a read-only streaming hot
#                                    standby of the primary; prints its string
#   private_cluster.sh pooler DIR    after start: pgbouncer in transaction pool
#                                    mode in front of the primary; prints its string
#   private_cluster.sh restart DIR   stops the primary at once, as a crash
#                                    would, and starts it again
#   private_cluster.sh stop DIR      stops whichever of the three runs
# KORVA_PG_PORT picks the primary's port (default 5432); the standby listens
# on the next port, the pooler on the one after. Every connection string names
# the administrator login and the database postgres.
set -euo pipefail
action=$1
dir=$(realpath -m "$2")
bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || dirname "$(command -v pg_ctl)")
port=${KORVA_PG_PORT:-5432}
admin=korva_admin
pgbouncer=$(command -v pgbouncer || echo /usr/sbin/pgbouncer)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

connection_string() { echo "host=$dir port=$1 user=$admin dbname=postgres"; }

# The primary's port as it runs (line 4 of its postmaster.pid), so that the
# standby and the pooler follow the primary whatever KORVA_PG_PORT says now.
primary_port() {
  [ -f "$dir/data/postmaster.pid" ] || { echo "$0: no primary runs in $dir (start it first)" >&2; exit 1; }
  sed -n 4p "$dir/data/postmaster.pid"
}

# Server settings shared by the primary and its standby: durability is not
# wanted for tests; few connections, small memory. The standby must allow at
# least the primary's connections.
# KORVA_PG_DEFAULTS=1 keeps the server's own settings (the benchmarks).
server_options() {
  local options="-c listen_addresses='' -c unix_socket_directories='$dir' -p $1"
  [ "${KORVA_PG_DEFAULTS:-}" = 1 ] \
    || options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=60 -c shared_buffers=64MB"
  echo "$options"
}

# Whether process PID runs (a zombie has ended; its parent may reap it late).
running() {
  local state
  state=$(sed -n 's/^.*) \(.\).*$/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

stop_pooler() {
  [ -f "$dir/pooler/pgbouncer.pid" ] || return 0
  local pid
  pid=$(cat "$dir/pooler/pgbouncer.pid")
  # A pid file left by a pgbouncer that died may name another process now.
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = pgbouncer ] || return 0
  # SIGTERM: pgbouncer closes every connection and exits at once.
  kill -TERM "$pid" 2>/dev/null || return 0
  while running "$pid"; do sleep 0.02; done
}

stop_server() { # DATA_DIR MODE
  [ -d "$1" ] && as_owner "$bin/pg_ctl" -D "$1" -m "$2" -w stop >/dev/null 2>&1 || true
}

case "$action" in
  start)
    stop_pooler
    stop_server "$dir/standby" immediate
    stop_server "$dir/data" immediate
    rm -rf "$dir"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U $admin -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start -o "$(server_options "$port")" >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    connection_string "$port"
    ;;
  standby)
    primary=$(primary_port)
    standby=$((primary + 1))
    stop_server "$dir/standby" immediate
    rm -rf "$dir/standby"
    # A copy of the primary taken through its socket (initdb's trust covers
    # replication there); -R makes it a standby that streams from the primary.
    as_owner "$bin/pg_basebackup" -h "$dir" -p "$primary" -U $admin -D "$dir/standby" -R -X stream -c fast --no-sync \
      >"$dir/basebackup.log" 2>&1 || { cat "$dir/basebackup.log" >&2; exit 1; }
    # Feedback keeps the primary from removing rows a standby query still reads.
    as_owner "$bin/pg_ctl" -D "$dir/standby" -l "$dir/standby.log" -w -t 60 start \
      -o "$(server_options "$standby") -c hot_standby=on -c hot_standby_feedback=on" >/dev/null \
      || { cat "$dir/standby.log" >&2; exit 1; }
    connection_string "$standby"
    ;;
  pooler)
    primary=$(primary_port)
    pooler=$((primary + 2))
    stop_pooler
    rm -rf "$dir/pooler"
    as_owner mkdir "$dir/pooler"
    # Any database name goes to the primary's database of that name (the "*"
    # entry), as the login the client gave: clients are trusted on the
    # socket, and a login pgbouncer does not know is looked up on the primary
    # by the administrator (auth_user, with pgbouncer's own auth_query), so
    # logins created while the tests run pass through as themselves and the
    # primary, which trusts its socket, logs them in.
    # Transaction pooling with every server connection used for one
    # transaction only (server_lifetime = 0) and handed out in turn
    # (server_round_robin): a client's successive transactions never share a
    # backend, so a client that relies on session state fails every time.
    cat >"$dir/pooler/pgbouncer.ini" <<EOF
[databases]
* = host=$dir port=$primary

[pgbouncer]
listen_addr =
listen_port = $pooler
unix_socket_dir = $dir
pidfile = $dir/pooler/pgbouncer.pid
logfile = $dir/pooler/pgbouncer.log
auth_type = trust
auth_user = $admin
pool_mode = transaction
server_round_robin = 1
server_lifetime = 0
default_pool_size = 5
max_client_conn = 200
log_connections = 0
log_disconnections = 0
EOF
    as_owner "$pgbouncer" -d "$dir/pooler/pgbouncer.ini" 2>"$dir/pooler/start.log" \
      || { cat "$dir/pooler/start.log" "$dir/pooler/pgbouncer.log" >&2 2>/dev/null; exit 1; }
    # The daemon may return before its socket listens: ask until it answers.
    tries=0
    until "$bin/pg_isready" -q -h "$dir" -p "$pooler" -U $admin -d postgres -t 5; do
      tries=$((tries + 1))
      [ $tries -lt 500 ] || { echo "$0: pgbouncer did not start" >&2; cat "$dir/pooler/pgbouncer.log" >&2; exit 1; }
      sleep 0.02
    done
    connection_string "$pooler"
    ;;
  restart)
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m immediate -w -t 60 restart >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    stop_pooler
    stop_server "$dir/standby" fast
    stop_server "$dir/data" fast
    ;;
  *)
    echo "usage: $0 start|standby|pooler|restart|stop DIR" >&2
    exit 2
    ;;
esac
