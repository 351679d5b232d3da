# Shell functions that start Lumra scaled out on one machine: a PostgreSQL server, service
# instances and nginx in front. Sourced by tools/scale-out.sh, the scale-out benchmark and its
# failover test; each caller sets `work` (a fresh folder), `service_bin` and `service_data`
# (the TLS material and token secret every instance shares) and calls `scale_out_stop` on exit.

scale_out_pids=()
as_pg=""
pg_bin=""

# PostgreSQL in $work/pg: a Unix socket only, scram passwords for every role, the service's
# role owning database `lumra`. Sets `database` to the URL the instances use (the password
# sits in a passfile, never on a command line). Extra server settings may follow as
# arguments (`-c name=value`).
scale_out_start_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  mkdir -p "$work/pg"
  chmod 0755 "$work"
  # PostgreSQL will not run as root; the unprivileged `nobody` runs it then.
  if [ "$(id -u)" = 0 ]; then as_pg="runuser -u nobody --"; chown nobody "$work/pg"; fi
  local old_umask lumra_password
  old_umask=$(umask)
  umask 077
  openssl rand -hex 24 >"$work/admin-password"
  lumra_password=$(openssl rand -hex 24)
  [ -n "$as_pg" ] && chown nobody "$work/admin-password"
  $as_pg "$pg_bin/initdb" -D "$work/pg/data" -U postgres --pwfile="$work/admin-password" -A scram-sha-256 \
    -E UTF8 --locale=C >"$work/initdb.log"
  $as_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
    -o "-k $work/pg -c listen_addresses='' -c max_connections=200 $*" start >/dev/null
  printf '*:*:*:postgres:%s\n' "$(cat "$work/admin-password")" >"$work/admin.pgpass"
  PGPASSFILE="$work/admin.pgpass" "$pg_bin/psql" -q -h "$work/pg" -U postgres -d postgres -v ON_ERROR_STOP=1 \
    -v pw="$lumra_password" <<'SQL'
CREATE ROLE lumra LOGIN PASSWORD :'pw';
CREATE DATABASE lumra OWNER lumra;
SQL
  printf '*:*:lumra:lumra:%s\n' "$lumra_password" >"$work/lumra.pgpass"
  umask "$old_umask"
  database="postgresql:///lumra?host=$work/pg&user=lumra&passfile=$work/lumra.pgpass"
}

# Runs an SQL text as the service's role (benchmarks and tests read results with it).
scale_out_psql() {
  PGPASSFILE="$work/lumra.pgpass" "$pg_bin/psql" -qtA -h "$work/pg" -U lumra -d lumra -c "$1"
}

# scale_out_start_instances N DATABASE [FIRST_PORT]: N instances on DATABASE, one after the
# other (the first makes the TLS material and token secret when missing). Sets `upstreams`
# and `instance_pids`.
scale_out_start_instances() {
  local count=$1 db=$2 first_port=${3:-8501} i port
  upstreams=""
  instance_pids=()
  for i in $(seq 1 "$count"); do
    port=$((first_port + i - 1))
    OMP_THREAD_LIMIT=1 "$service_bin" --listen "127.0.0.1:$port" --data-dir "$service_data" --database "$db" \
      --trusted-proxies 127.0.0.1 >"$work/instance-$port.log" 2>&1 &
    instance_pids+=($!)
    scale_out_pids+=($!)
    local up=""
    for _ in $(seq 1 300); do
      if curl -sf --cacert "$service_data/tls/ca.pem" "https://127.0.0.1:$port/healthz" >/dev/null 2>&1; then
        up=1
        break
      fi
      kill -0 "${instance_pids[-1]}" 2>/dev/null || break
      sleep 0.2
    done
    if [ -z "$up" ]; then
      cat "$work/instance-$port.log" >&2
      return 1
    fi
    upstreams+="    server 127.0.0.1:$port max_fails=1 fail_timeout=5s;"$'\n'
  done
}

# nginx on 127.0.0.1:PORT (default 8443) in front of `upstreams`: TLS with the local CA's
# server certificate, keep-alive TLS to the instances checked against the same CA, the next
# instance tried when one is down. Sets `nginx_pid`.
scale_out_start_nginx() {
  local port=${1:-8443}
  local conf_dir="$work/nginx-$port"
  mkdir -p "$conf_dir"
  cat >"$conf_dir/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $conf_dir/nginx.pid;
error_log $conf_dir/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $conf_dir/body;
  proxy_temp_path $conf_dir/proxy;
  fastcgi_temp_path $conf_dir/fastcgi;
  uwsgi_temp_path $conf_dir/uwsgi;
  scgi_temp_path $conf_dir/scgi;
  client_max_body_size 12m;
  upstream lumra {
$upstreams    keepalive 64;
  }
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate $service_data/tls/server.pem;
    ssl_certificate_key $service_data/tls/server-key.pem;
    location / {
      proxy_pass https://lumra;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      # The instances trust this address only for the client's own address, never a header
      # the client sent.
      proxy_set_header X-Forwarded-For \$remote_addr;
      proxy_ssl_trusted_certificate $service_data/tls/ca.pem;
      proxy_ssl_verify on;
      proxy_ssl_name localhost;
      proxy_ssl_session_reuse on;
      proxy_next_upstream error timeout http_502 http_503;
    }
  }
}
CONF
  nginx -c "$conf_dir/nginx.conf" -p "$conf_dir" &
  nginx_pid=$!
  scale_out_pids+=($!)
  for _ in $(seq 1 50); do
    curl -sf --cacert "$service_data/tls/ca.pem" "https://localhost:$port/healthz" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  cat "$conf_dir/error.log" >&2
  return 1
}

scale_out_stop() {
  local pid
  for pid in "${scale_out_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$pg_bin" ] && [ -f "$work/pg/data/postmaster.pid" ]; then
    $as_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$work"
}
