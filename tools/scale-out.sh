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
source "$root/tools/lib/scale_out.sh"

# LUMRA_SERVICE_BIN: an already built lumra-service (skips installing and building).
service_bin="${LUMRA_SERVICE_BIN:-}"
if [ -z "$service_bin" ]; then
  bash "$root/tools/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMRA_WITH_TESTS=OFF -DLUMRA_WERROR=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target lumra-service
  service_bin="$build/service/lumra-service"
fi

if curl -s -o /dev/null -k "https://localhost:8443/healthz"; then
  echo "Port 8443 sudah dipakai (layanan Lumra lain?). Hentikan dulu." >&2
  exit 1
fi

work=$(mktemp -d /tmp/lumra-scale-out-XXXXXX)
trap scale_out_stop EXIT INT TERM
scale_out_start_postgres
scale_out_start_instances "$instances" "$database"
scale_out_start_nginx 8443
echo "Lumra berjalan di https://localhost:8443: nginx di depan $instances instans di PostgreSQL ($work)."
echo "Jendela desktop: build/app/shell/app/lumra-desktop (dibuat oleh tools/run.sh). Ctrl-C menghentikan semuanya."
wait -n "${scale_out_pids[@]}"
