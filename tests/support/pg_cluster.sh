#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for tests and benchmarks, listening only on
# a Unix socket in its own folder:
#   pg_cluster.sh start DIR   creates DIR afresh, starts the server; the socket is DIR/.s.PGSQL.5432
#   pg_cluster.sh stop DIR    stops it and removes DIR
# The superuser is "postgres", trusted on the socket. initdb refuses to run
# as root, so under root the server runs as the user postgres (or nobody).
set -euo pipefail
command=${1:-}
dir=${2:-}
if [ -z "$command" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "$0: no PostgreSQL server found in /usr/lib/postgresql/*/bin (Debian package postgresql)" >&2
    exit 1
fi

owner=""
if [ "$(id -u)" -eq 0 ]; then
    if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
fi
as_owner() {
    if [ -n "$owner" ]; then
        (cd "$dir" && runuser -u "$owner" -- "$@")
    else
        "$@"
    fi
}

stop() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
}

case "$command" in
start)
    stop
    mkdir -p "$dir"
    chmod 755 "$dir"
    [ -n "$owner" ] && chown "$owner" "$dir"
    as_owner "$bin/initdb" --no-sync -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; exit 1; }
    cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 100
CONF
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
        || { cat "$dir/server.log" >&2; exit 1; }
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
