#!/usr/bin/env bash
# Installs what is missing, builds, starts the local Lumra service on its embedded default (SQLite,
# seed content) and opens the desktop window. Closing the window stops the service again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/app"
service_data="${XDG_DATA_HOME:-$HOME/.local/share}/lumra-service"
listen="127.0.0.1:8443"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tidak ada layar grafis (DISPLAY atau WAYLAND_DISPLAY kosong): jendela Lumra tidak dapat dibuka." >&2
  exit 1
fi

bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMRA_WITH_TESTS=OFF -DLUMRA_WERROR=OFF
# The service serves the practice images the build draws into "$build/media".
cmake --build "$build" -j "$(nproc)" --target lumra-service spatial_media

service_pid=""
stop_service() { [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null; true; }
trap stop_service EXIT INT TERM

if curl -sf --cacert "$service_data/tls/ca.pem" "https://localhost:8443/healthz" >/dev/null 2>&1; then
  echo "Layanan Lumra sudah berjalan di https://localhost:8443."
else
  # One OCR thread per drafting job: tesseract's own threads only fight the other work.
  OMP_THREAD_LIMIT=1 "$build/service/lumra-service" --listen "$listen" --data-dir "$service_data" &
  service_pid=$!
  for _ in $(seq 1 100); do
    curl -sf --cacert "$service_data/tls/ca.pem" "https://localhost:8443/healthz" >/dev/null 2>&1 && break
    kill -0 "$service_pid" 2>/dev/null || { echo "Layanan Lumra berhenti saat dimulai." >&2; exit 1; }
    sleep 0.2
  done
fi

# The desktop build pins the local service's own CA, made by the service on its first start.
cmake -S "$root" -B "$build" -DLUMRA_TRUST_ANCHOR_FILE="$service_data/tls/ca.pem" >/dev/null
cmake --build "$build" -j "$(nproc)" --target lumra-desktop
"$build/shell/app/lumra-desktop"
