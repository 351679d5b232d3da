#!/usr/bin/env bash
# Two lumra-service instances on one PostgreSQL behind nginx; one is killed while learners are
# answering. The other must go on answering, and every answer a learner got a receipt for must
# be in the database. Exits 77 (skipped) when PostgreSQL or nginx is not installed.
#
#   e2e/scale-out/failover.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=$(cd "$1" && pwd)
service_bin="$build/service/lumra-service"
bench_bin="$build/bench/lumra-learning-bench"
if ! command -v nginx >/dev/null || ! ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1; then
  echo "SKIP: PostgreSQL or nginx is not installed (tools/install-deps.sh installs both)"
  exit 77
fi
work=$(mktemp -d /tmp/lumra-failover-XXXXXX)
service_data="$work/service-data"
source "$root/tools/lib/scale_out.sh"
trap scale_out_stop EXIT INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

port=$((20000 + RANDOM % 20000))
scale_out_start_postgres
scale_out_start_instances 2 "$database" $((port + 1))
scale_out_start_nginx "$port"
victim=${instance_pids[0]}

learners=40 reviews=20 rounds=3
"$bench_bin" "$learners" "$reviews" "$rounds" --url "https://127.0.0.1:$port" --ca "$service_data/tls/ca.pem" \
  --database "$database" --token-secret-file "$service_data/token-secret" --label failover >"$work/bench.out" 2>&1 &
bench=$!
# Kill the first instance in the middle of the first round.
for _ in $(seq 1 200); do
  [ "$(scale_out_psql "SELECT COUNT(*) FROM reviews")" -ge 100 ] && break
  sleep 0.05
done
kill -9 "$victim"
wait "$bench" || true
cat "$work/bench.out"

run=$(sed -n 's/^RUN \(.*\)$/\1/p' "$work/bench.out")
acknowledged=$(sed -n 's/^  reviews: *\([0-9]*\) of.*/\1/p' "$work/bench.out")
[ -n "$run" ] && [ -n "$acknowledged" ] || fail "the benchmark printed no result"
expected=$((learners * reviews * rounds))
# Only the answers in flight on the killed instance may fail; the rounds after it all go through.
[ "$acknowledged" -ge $((expected * 2 / 3)) ] || fail "only $acknowledged of $expected answers were acknowledged"
stored=$(scale_out_psql "SELECT COUNT(*) FROM reviews r JOIN users u ON u.id = r.user_id WHERE u.email LIKE 'pelajar$run-%'")
[ "$stored" -ge "$acknowledged" ] || fail "$acknowledged answers were acknowledged but only $stored are stored"

for i in $(seq 1 10); do
  status=$(curl -s -o /dev/null -w '%{http_code}' --cacert "$service_data/tls/ca.pem" "https://localhost:$port/api/v1/katalog")
  [ "$status" = 200 ] || fail "request $i after the failover answered $status"
done
echo "PASS: $acknowledged answers acknowledged, $stored stored; the surviving instance answers"
