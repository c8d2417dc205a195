#!/usr/bin/env bash
# Report R201 where a plant scales out its server: on a streaming hot standby
# and through pgbouncer in transaction mode, beside the primary.
#
#   bench/reports/r201_scaleout.sh BUILD_DIR [BOXES] [CLIENTS] [TIMED_BOXES] [RUNS]
#     BUILD_DIR    a build with bin/r201 (Release for the timings)
#     BOXES        demo boxes for the concurrent runs (default 100000)
#     CLIENTS      runs at once (default 40)
#     TIMED_BOXES  demo boxes for the standby-against-primary timing (default 1000000; 0 skips it)
#     RUNS         timed runs per target (default 3); medians are compared
#
# 1. CLIENTS reports, each with filters of its own (products, SIF numbers,
#    document type, subtotals), run one at a time on the primary; then all at
#    once through the pooler, and all at once on the standby. Every output is
#    compared byte for byte with the same report run alone.
# 2. One report of the whole TIMED_BOXES data, CSV, on the standby and on the
#    primary, RUNS times each, alternating; wall seconds, medians.
# A private cluster (primary, standby, pooler on KORVA_BENCH_PORT, default
# 5450, and the two ports after it) is started for the run and stopped after it.
set -euo pipefail
build=$(realpath "${1:?usage: r201_scaleout.sh BUILD_DIR [BOXES] [CLIENTS] [TIMED_BOXES] [RUNS]}")
boxes=${2:-100000}
clients=${3:-40}
timed=${4:-1000000}
runs=${5:-3}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
r201=$build/bin/r201
cluster_script=$top/tests/server/private_cluster.sh
export KORVA_PG_PORT=${KORVA_BENCH_PORT:-5450}
work=$(mktemp -d)
cluster=$work/cluster
mkdir -p "$cluster"
chmod 755 "$work"
trap '"$cluster_script" stop "$cluster"; rm -rf "$work"' EXIT

primary=$("$cluster_script" start "$cluster")
standby=$("$cluster_script" standby "$cluster")
pooler=$("$cluster_script" pooler "$cluster")
on() { echo "${1/dbname=postgres/dbname=$2}"; }

# Waits until the standby has replayed everything the primary wrote.
caught_up() {
  local target
  target=$(psql -qAt "$(on "$primary" postgres)" -c "SELECT pg_current_wal_lsn()")
  until [ "$(psql -qAt "$(on "$standby" postgres)" -c "SELECT pg_last_wal_replay_lsn() >= '$target'")" = t ]; do
    sleep 0.05
  done
}

make_database() { # NAME BOXES
  psql -qAt "$(on "$primary" postgres)" -c "CREATE DATABASE $1"
  "$r201" demo-db "$(on "$primary" "$1")" --boxes "$2" --user korva_admin >/dev/null
}

# The filters of client N: a product list, a SIF list, a document type and
# subtotals in turn, so that the runs differ.
filters() {
  local n=$1 args=()
  case $((n % 4)) in
    1) args+=(--products "$((1001 + n % 7)),$((1002 + n % 5))") ;;
    2) args+=(--sif "1234,4321,$((5000 + n))") ;;
    3) args+=(--doc-type NF) ;;
  esac
  [ $((n % 2)) -eq 0 ] && args+=(--subtotals)
  echo "${args[@]}"
}

# Runs one report; its exit status goes to OUTPUT.rc (3, no rows, is an
# answer like any other), its messages to OUTPUT.err.
report() { # CONNECTION OUTPUT FILTERS...
  local db=$1 output=$2 status=0
  shift 2
  # shellcheck disable=SC2068
  "$r201" --db "$db" --company 1 --from 2023-06-29 --to 2024-06-28 --base-date 2024-06-28 $@ \
    --format csv --output "$output" 2>"$output.err" || status=$?
  echo "$status" >"$output.rc"
}
same_run() { # A B: same status, same output (or none)
  cmp -s "$1.rc" "$2.rc" && { [ ! -e "$1" ] && [ ! -e "$2" ] || cmp -s "$1" "$2"; }
}

echo "== $clients reports at once, $boxes boxes"
make_database concurrent "$boxes"
caught_up
for n in $(seq 1 "$clients"); do
  # shellcheck disable=SC2046
  report "$(on "$primary" concurrent)" "$work/alone-$n.csv" $(filters "$n")
done
for target in pooler standby; do
  db=$(on "${!target}" concurrent)
  pids=()
  start=$(date +%s.%N)
  for n in $(seq 1 "$clients"); do
    # shellcheck disable=SC2046
    report "$db" "$work/$target-$n.csv" $(filters "$n") &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  same=0 failed=0
  for n in $(seq 1 "$clients"); do
    same_run "$work/alone-$n.csv" "$work/$target-$n.csv" && same=$((same + 1))
    grep -qvx '[03]' "$work/$target-$n.csv.rc" && failed=$((failed + 1))
  done
  printf '%-8s %d runs in %.2f s: %d failed, %d of %d byte for byte as alone (%s lines in all)\n' \
    "$target" "$clients" "$seconds" "$failed" "$same" "$clients" "$(cat "$work"/"$target"-*.csv 2>/dev/null | wc -l)"
done

[ "$timed" -gt 0 ] || exit 0
echo "== one report of $timed boxes, standby against primary, $runs runs each"
make_database timed "$timed"
caught_up
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for target in primary standby; do : >"$work/times-$target"; done
for run in $(seq 1 "$runs"); do
  for target in primary standby; do
    start=$(date +%s.%N)
    report "$(on "${!target}" timed)" "$work/timed-$target.csv"
    echo "$(date +%s.%N) - $start" | bc >>"$work/times-$target"
  done
done
cmp -s "$work/timed-primary.csv" "$work/timed-standby.csv" && same=same || same=DIFFERENT
p=$(median <"$work/times-primary")
s=$(median <"$work/times-standby")
printf 'primary %.2f s, standby %.2f s (standby / primary %.2f), outputs %s, %s lines\n' \
  "$p" "$s" "$(echo "$s / $p" | bc -l)" "$same" "$(wc -l <"$work/timed-primary.csv")"
