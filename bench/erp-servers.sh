# Throw-away database servers for the batch benchmark (sourced by bench/run). Each listens on
# a free TCP port of 127.0.0.1 only, keeps everything in a temporary folder of its own, logs in
# with a fresh random password and is removed again by its stop_* function.
#
# start_postgres and start_firebird set erp_driver, erp_port, erp_database and erp_user and
# export WEXO_BENCH_PASSWORD; when the server cannot run here they print why and return 1.

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

new_password() {
  python3 -c 'import secrets; print(secrets.token_hex(16))'
}

# PostgreSQL refuses to run as root: its package's account runs it then.
as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_root="" pg_bin=""
start_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2> /dev/null | sort -V | tail -1)
  if [ -z "$pg_bin" ] || [ ! -x "$pg_bin/initdb" ]; then
    echo "PostgreSQL server not installed"
    return 1
  fi
  pg_root=$(mktemp -d /tmp/wexo-bench-pg.XXXXXX)
  export WEXO_BENCH_PASSWORD
  WEXO_BENCH_PASSWORD=$(new_password)
  printf '%s\n' "$WEXO_BENCH_PASSWORD" > "$pg_root/pw"
  [ "$(id -u)" -eq 0 ] && chown -R postgres: "$pg_root"
  erp_port=$(free_port)
  if ! as_postgres "$pg_bin/initdb" -D "$pg_root/data" -U wexo --pwfile="$pg_root/pw" \
      --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 \
      > "$pg_root/initdb.log" 2>&1; then
    echo "initdb failed: $(tail -3 "$pg_root/initdb.log")"
    return 1
  fi
  rm -f "$pg_root/pw"
  if ! as_postgres "$pg_bin/pg_ctl" -D "$pg_root/data" -w -l "$pg_root/server.log" \
      -o "-c listen_addresses=127.0.0.1 -p $erp_port -k $pg_root" start > /dev/null; then
    echo "the PostgreSQL server did not start: $(tail -3 "$pg_root/server.log")"
    return 1
  fi
  PGPASSWORD=$WEXO_BENCH_PASSWORD "$pg_bin/psql" -h 127.0.0.1 -p "$erp_port" -U wexo \
    -d postgres -qc 'create database erp' || return 1
  erp_driver=QPSQL erp_database=erp erp_user=wexo
}

stop_postgres() {
  [ -n "$pg_root" ] || return 0
  as_postgres "$pg_bin/pg_ctl" -D "$pg_root/data" -w -m fast stop > /dev/null 2>&1 || true
  rm -rf "$pg_root"
  pg_root=""
}

# Firebird's own programs see a private root: links to the installed files, with our own
# configuration, security database and lock folder, so nothing is shared with the system's
# service (which may stay stopped).
fb_root="" fb_pid=""
fb_env() {
  env FIREBIRD="$fb_root" FIREBIRD_LOCK="$fb_root/lock" FIREBIRD_TMP="$fb_root/tmp" "$@"
}

start_firebird() {
  local root="" server="" isql="" candidate entry
  for candidate in /opt/firebird /usr/lib/*/firebird/*; do
    if [ -f "$candidate/firebird.msg" ] && [ -d "$candidate/plugins" ]; then
      root=$candidate
      break
    fi
  done
  for candidate in "$root/bin/firebird" /usr/sbin/firebird; do
    [ -x "$candidate" ] && server=$candidate && break
  done
  for candidate in "$root/bin/isql" "$(command -v isql-fb || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && isql=$candidate && break
  done
  if [ -z "$root" ] || [ -z "$server" ] || [ -z "$isql" ]; then
    echo "Firebird server not installed"
    return 1
  fi
  fb_root=$(mktemp -d /tmp/wexo-bench-fb.XXXXXX)
  mkdir "$fb_root/lock" "$fb_root/tmp"
  for entry in "$root"/*; do
    case "$(basename "$entry")" in *.conf | security*) continue ;; esac
    ln -s "$entry" "$fb_root/$(basename "$entry")"
  done
  cp "$root/plugins.conf" "$fb_root/"
  : > "$fb_root/databases.conf"
  erp_port=$(free_port)
  cat > "$fb_root/firebird.conf" << EOF
RemoteServicePort = $erp_port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $fb_root/security.fdb
UdfAccess = None
EOF
  export WEXO_BENCH_PASSWORD
  WEXO_BENCH_PASSWORD=$(new_password)
  # Before the server runs, isql opens the files itself and trusts the user name given.
  if ! fb_env "$isql" -q -bail -user SYSDBA > "$fb_root/isql.log" 2>&1 << EOF; then
create database '$fb_root/security.fdb';
create user WEXO password '$WEXO_BENCH_PASSWORD';
commit;
create database '$fb_root/erp.fdb' user 'WEXO' default character set UTF8;
commit;
EOF
    echo "isql could not create the databases: $(tail -3 "$fb_root/isql.log")"
    return 1
  fi
  (cd "$fb_root" && exec env FIREBIRD="$fb_root" FIREBIRD_LOCK="$fb_root/lock" \
    FIREBIRD_TMP="$fb_root/tmp" "$server") > "$fb_root/server.log" 2>&1 &
  fb_pid=$!
  local waited
  for waited in $(seq 200); do
    (exec 3<> "/dev/tcp/127.0.0.1/$erp_port") 2> /dev/null && break
    sleep 0.05
  done
  if ! (exec 3<> "/dev/tcp/127.0.0.1/$erp_port") 2> /dev/null; then
    echo "the Firebird server did not listen on port $erp_port: $(tail -3 "$fb_root/server.log")"
    return 1
  fi
  erp_driver=QIBASE erp_database=$fb_root/erp.fdb erp_user=WEXO
}

stop_firebird() {
  [ -n "$fb_root" ] || return 0
  if [ -n "$fb_pid" ]; then
    kill "$fb_pid" 2> /dev/null || true
    # The server's orderly shutdown now and then stalls; its databases are throw-away.
    for _ in $(seq 50); do kill -0 "$fb_pid" 2> /dev/null || break; sleep 0.1; done
    kill -9 "$fb_pid" 2> /dev/null || true
    wait "$fb_pid" 2> /dev/null || true
  fi
  rm -rf "$fb_root"
  fb_root="" fb_pid=""
}
