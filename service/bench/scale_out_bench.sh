#!/usr/bin/env bash
# Reviews per second and p99 through nginx, measured one after another in one run on this
# machine: SQLite with one instance, PostgreSQL with one instance, PostgreSQL with two. Prints
# each figure and its ratio to SQLite's.
#
#   service/bench/scale_out_bench.sh BUILD_DIR [learners=50] [reviews=20] [rounds=5]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=$(cd "$1" && pwd)
shift
load=("$@")
service_bin="$build/service/lumra-service"
bench_bin="$build/bench/lumra-learning-bench"
work=$(mktemp -d /tmp/lumra-scale-out-bench-XXXXXX)
service_data="$work/service-data"
source "$root/tools/lib/scale_out.sh"
trap scale_out_stop EXIT INT TERM

# The durability SQLite's WAL mode with synchronous=NORMAL gives, on both sides: a commit
# survives the process ending, not a power cut.
scale_out_start_postgres -c synchronous_commit=off
mkdir -p "$work/sqlite"

results=()
measure() {
  local label=$1 db=$2 count=$3 port=$4
  scale_out_start_instances "$count" "$db" $((port + 1))
  scale_out_start_nginx "$port"
  local line
  line=$("$bench_bin" "${load[@]}" --url "https://127.0.0.1:$port" --ca "$service_data/tls/ca.pem" --database "$db" \
    --token-secret-file "$service_data/token-secret" --label "$label" | tee /dev/stderr | grep "^RESULT" || true)
  results+=("$line")
  kill "${instance_pids[@]}" "$nginx_pid"
  wait "${instance_pids[@]}" "$nginx_pid" 2>/dev/null || true
}

measure sqlite-1 "$work/sqlite/lumra.db" 1 9400
measure postgresql-1 "$database" 1 9410
measure postgresql-2 "$database" 2 9420

echo
echo "Through nginx on $(nproc) cores (ratios to SQLite with one instance):"
read -r _ _ base_rate _ <<<"${results[0]}"
for line in "${results[@]}"; do
  read -r _ label rate p99 <<<"$line"
  printf '  %-14s %6s reviews/s (%.2fx)   p99 %s ms\n' "$label" "$rate" "$(echo "$rate / $base_rate" | bc -l)" "$p99"
done
echo "Goal: PostgreSQL with one instance >= 0.70x SQLite's reviews/s."
