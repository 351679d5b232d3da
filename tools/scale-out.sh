#!/usr/bin/env bash
# Runs Lumra scaled out on this machine, as it would run across several: a PostgreSQL server,
# N lumra-service instances on it (default 2), and nginx in front on https://localhost:8443,
# terminating TLS with the local CA and balancing between the instances. The desktop built by
# tools/run.sh pins that CA, so it works against this unchanged. Ctrl-C stops everything.
#
#   tools/scale-out.sh [INSTANCES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/app"
instances="${1:-2}"
# Shared by every instance: the TLS material (the CA the desktop pins) and the token secret.
service_data="${XDG_DATA_HOME:-$HOME/.local/share}/lumra-service"
first_port=8501

# LUMRA_SERVICE_BIN: an already built lumra-service (skips installing and building).
service_bin="${LUMRA_SERVICE_BIN:-}"
if [ -z "$service_bin" ]; then
  bash "$root/tools/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMRA_WITH_TESTS=OFF -DLUMRA_WERROR=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target lumra-service
  service_bin="$build/service/lumra-service"
fi

if curl -s -o /dev/null "https://localhost:8443/healthz" -k; then
  echo "Port 8443 sudah dipakai (layanan Lumra lain?). Hentikan dulu." >&2
  exit 1
fi

pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
work=$(mktemp -d /tmp/lumra-scale-out-XXXXXX)
chmod 0755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -f "$work/pg/data/postmaster.pid" ] && $as_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# PostgreSQL: its own folder, a Unix socket only, passwords (scram) for every role. It will
# not run as root; the unprivileged `nobody` runs it then.
as_pg=""
mkdir -p "$work/pg"
if [ "$(id -u)" = 0 ]; then as_pg="runuser -u nobody --"; chown nobody "$work/pg"; fi
umask 077
openssl rand -hex 24 >"$work/admin-password"
lumra_password=$(openssl rand -hex 24)
[ -n "$as_pg" ] && chown nobody "$work/admin-password"
$as_pg "$pg_bin/initdb" -D "$work/pg/data" -U postgres --pwfile="$work/admin-password" -A scram-sha-256 -E UTF8 \
  --locale=C >"$work/initdb.log"
$as_pg "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
  -o "-k $work/pg -c listen_addresses='' -c max_connections=200" start >/dev/null
printf '*:*:*:postgres:%s\n' "$(cat "$work/admin-password")" >"$work/admin.pgpass"
PGPASSFILE="$work/admin.pgpass" "$pg_bin/psql" -q -h "$work/pg" -U postgres -d postgres -v ON_ERROR_STOP=1 \
  -v pw="$lumra_password" <<'SQL'
CREATE ROLE lumra LOGIN PASSWORD :'pw';
CREATE DATABASE lumra OWNER lumra;
SQL
# The service reads its password from a passfile: nothing secret on a command line or in a URL.
printf '*:*:lumra:lumra:%s\n' "$lumra_password" >"$work/lumra.pgpass"
umask 022
database="postgresql:///lumra?host=$work/pg&user=lumra&passfile=$work/lumra.pgpass"

# The instances. The first one also makes the TLS material and token secret if missing; the
# others start after it, so they share them.
upstreams=""
for i in $(seq 1 "$instances"); do
  port=$((first_port + i - 1))
  "$service_bin" --listen "127.0.0.1:$port" --data-dir "$service_data" --database "$database" \
    --database-pool 16 --trusted-proxies 127.0.0.1 >"$work/instance-$i.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 150); do
    curl -sf --cacert "$service_data/tls/ca.pem" "https://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/instance-$i.log" >&2; exit 1; }
    sleep 0.2
  done
  upstreams+="    server 127.0.0.1:$port max_fails=1 fail_timeout=5s;"$'\n'
done

# nginx: TLS with the local CA's server certificate, keep-alive to the instances over TLS
# (checked against the same CA), the next instance tried when one is down.
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  client_max_body_size 12m;
  upstream lumra {
$upstreams    keepalive 64;
  }
  server {
    listen 127.0.0.1:8443 ssl;
    listen [::1]:8443 ssl;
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
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
pids+=($!)
for _ in $(seq 1 50); do
  curl -sf --cacert "$service_data/tls/ca.pem" "https://localhost:8443/healthz" >/dev/null 2>&1 && break
  sleep 0.2
done
echo "Lumra berjalan di https://localhost:8443: nginx di depan $instances instans di PostgreSQL ($work)."
echo "Jendela desktop: build/app/shell/app/lumra-desktop (dibuat oleh tools/run.sh). Ctrl-C menghentikan semuanya."
wait -n "${pids[@]}"
