#!/usr/bin/env bash
# Report R201 at a million and ten million boxes, on both engines, against the
# bare balance statement (as written) run beside it by the engines' own shells.
#
#   bench/reports/r201_scale.sh BUILD_DIR [SIZES] [RUNS]
#     BUILD_DIR  a Release build with KORVA_BENCH=ON (bin/r201, bin/print_balance_statement)
#     SIZES      box counts, comma-separated (default 1000000,10000000)
#     RUNS       runs per measurement (default 5); medians are compared
#
# Every run is a whole, fresh process, and the measurements of one size
# alternate so that all see the same machine load:
#   r201 --format csv and --format pdf (wall seconds, peak resident memory),
#   sqlite3 with its default settings on the same files,
#   psql on the same rows copied to a private PostgreSQL server that keeps its
#   default settings (the bare statement PREPAREd with the driver's parameter
#   types, then EXECUTEd), and r201 on that server.
# The period is the whole demo data (its last year up to 2024-06-28), company 1.
#
# The demo databases are made by r201 demo-db, once, under KORVA_BENCH_DATA
# (default /tmp/korva-bench), and kept; the server (port KORVA_BENCH_PORT,
# default 5440) is started for the run and stopped after it, its databases
# kept in the same folder.
set -euo pipefail
build=$(realpath "${1:?usage: r201_scale.sh BUILD_DIR [SIZES] [RUNS]}")
IFS=, read -r -a sizes <<< "${2:-1000000,10000000}"
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
data=${KORVA_BENCH_DATA:-/tmp/korva-bench}
r201=${R201:-$build/bin/r201} # R201 times another build of the program (a "before")
mkdir -p "$data"

period=(--company 1 --from 2023-06-29 --to 2024-06-28 --base-date 2024-06-28 --subtotals)
out=$(mktemp -d)
cluster=$data/pg-scale
trap 'KORVA_PG_PORT=${KORVA_BENCH_PORT:-5440} "$top/tests/server/private_cluster.sh" stop "$cluster"; rm -rf "$out"' EXIT

# A server with its own settings, kept between runs of the benchmark.
if [ -d "$cluster/data" ]; then
  owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
  bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || dirname "$(command -v pg_ctl)")
  owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 start \
    -o "-c listen_addresses='' -c unix_socket_directories='$cluster' -p ${KORVA_BENCH_PORT:-5440}" >/dev/null
  server="host=$cluster port=${KORVA_BENCH_PORT:-5440} user=korva_admin"
else
  server=$(KORVA_PG_DEFAULTS=1 KORVA_PG_PORT=${KORVA_BENCH_PORT:-5440} \
    "$top/tests/server/private_cluster.sh" start "$cluster")
  server=${server% dbname=postgres}
fi

"$build/bin/print_balance_statement" sqlite > "$out/sqlite.sql"
"$build/bin/print_balance_statement" postgres > "$out/postgres.sql"

# One measurement: "seconds peak-KB" of a whole process.
timed() { /usr/bin/time -f '%e %M' -o "$out/time" "$@" > /dev/null; cat "$out/time"; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

sqlite_script() { # the six files attached, the filter list as the engine makes it, the core's parameter kinds
  local dir=$1
  for s in korva korva_fis korva_mat korva_pcp korva_pec korva_ven; do
    echo "ATTACH DATABASE '$dir/$s.sqlite' AS $s;"
  done
  cat <<'EOF'
CREATE TEMP TABLE clausula_in_linha (chave INTEGER NOT NULL, numero REAL, data TEXT, caracter TEXT) STRICT;
CREATE INDEX temp.clausula_in_linha_chave ON clausula_in_linha (chave, numero);
CREATE TEMP VIEW clausula_in (chave, numero, data, caracter) AS SELECT chave, numero, data, caracter FROM clausula_in_linha;
.parameter set ?1 "'2024-06-28 00:00:00'"
.parameter set ?2 0.0
.parameter set ?3 0.0
.parameter set ?4 "'2023-06-29 00:00:00'"
.parameter set ?5 "'2024-06-28 00:00:00'"
.parameter set ?6 1.0
.output /dev/null
EOF
  cat "$out/sqlite.sql"
  echo ";"
}

psql_script() { # the session's filter list, the statement prepared with the driver's parameter types
  cat <<'EOF'
SET client_min_messages = warning;
CREATE TEMP TABLE clausula_in (chave integer NOT NULL, numero numeric, data timestamp(0), caracter varchar(4000));
CREATE INDEX ON pg_temp.clausula_in (chave, numero);
EOF
  echo "PREPARE saldo (timestamp, bigint, bigint, timestamp, timestamp, bigint) AS"
  cat "$out/postgres.sql"
  echo ";"
  echo "\\o /dev/null"
  echo "EXECUTE saldo ('2024-06-28 00:00:00', 0, 0, '2023-06-29 00:00:00', '2024-06-28 00:00:00', 1);"
}

declare -A result
for boxes in "${sizes[@]}"; do
  dir=$data/demo-$boxes
  if [ ! -f "$dir/korva_pcp.sqlite" ]; then
    rm -rf "$dir.building"
    "$r201" demo-db "$dir.building" --boxes "$boxes" --user bench > /dev/null
    mv "$dir.building" "$dir"
  fi
  db=korva_bench_$boxes
  if ! psql -X -tA -d "$server dbname=postgres" -c "SELECT 1 FROM pg_database WHERE datname = '$db'" | grep -q 1; then
    psql -X -q -d "$server dbname=postgres" -c "DROP DATABASE IF EXISTS ${db}_building" -c "CREATE DATABASE ${db}_building"
    "$r201" demo-db "$server dbname=${db}_building" --boxes "$boxes" > /dev/null
    psql -X -q -d "$server dbname=${db}_building" -c "VACUUM ANALYZE"
    psql -X -q -d "$server dbname=postgres" -c "ALTER DATABASE ${db}_building RENAME TO $db"
  fi
  sqlite_script "$dir" > "$out/sqlite-$boxes.txt"
  psql_script > "$out/psql-$boxes.txt"

  for _ in $(seq "$runs"); do
    timed "$r201" --db "$dir" --user bench "${period[@]}" --format csv --output "$out/r.csv" --quiet >> "$out/$boxes-csv"
    timed "$r201" --db "$dir" --user bench "${period[@]}" --format pdf --output "$out/r.pdf" --quiet >> "$out/$boxes-pdf"
    timed sqlite3 -bail :memory: < "$out/sqlite-$boxes.txt" >> "$out/$boxes-sqlite3"
    timed "$r201" --db "$server dbname=$db" "${period[@]}" --format csv --output "$out/s.csv" --quiet >> "$out/$boxes-scsv"
    timed "$r201" --db "$server dbname=$db" "${period[@]}" --format pdf --output "$out/s.pdf" --quiet >> "$out/$boxes-spdf"
    timed psql -X -q -v ON_ERROR_STOP=1 -d "$server dbname=$db" -f "$out/psql-$boxes.txt" >> "$out/$boxes-psql"
  done
  for m in csv pdf sqlite3 scsv spdf psql; do
    result[$boxes-$m]=$(cut -d' ' -f1 < "$out/$boxes-$m" | median)
    result[$boxes-$m-kb]=$(cut -d' ' -f2 < "$out/$boxes-$m" | median)
  done
  rows=$(($(wc -l < "$out/r.csv") - 1))
  printf '\n%s boxes, %s rows, medians of %s runs (wall seconds, peak memory of r201):\n' "$boxes" "$rows" "$runs"
  printf '  embedded: r201 csv %6.2f s %7s KB | pdf %6.2f s %7s KB | sqlite3 %6.2f s | r201/sqlite3 %.2f | pdf/csv %.2f\n' \
    "${result[$boxes-csv]}" "${result[$boxes-csv-kb]}" "${result[$boxes-pdf]}" "${result[$boxes-pdf-kb]}" \
    "${result[$boxes-sqlite3]}" "$(awk -v a="${result[$boxes-csv]}" -v b="${result[$boxes-sqlite3]}" 'BEGIN {print a / b}')" \
    "$(awk -v a="${result[$boxes-pdf]}" -v b="${result[$boxes-csv]}" 'BEGIN {print a / b}')"
  printf '  server:   r201 csv %6.2f s %7s KB | pdf %6.2f s %7s KB | psql    %6.2f s | r201/psql    %.2f | pdf/csv %.2f\n' \
    "${result[$boxes-scsv]}" "${result[$boxes-scsv-kb]}" "${result[$boxes-spdf]}" "${result[$boxes-spdf-kb]}" \
    "${result[$boxes-psql]}" "$(awk -v a="${result[$boxes-scsv]}" -v b="${result[$boxes-psql]}" 'BEGIN {print a / b}')" \
    "$(awk -v a="${result[$boxes-spdf]}" -v b="${result[$boxes-scsv]}" 'BEGIN {print a / b}')"
done

if [ "${#sizes[@]}" -ge 2 ]; then
  small=${sizes[0]} large=${sizes[-1]}
  ratio() { awk -v a="${result[$large-$1]}" -v b="${result[$small-$1]}" 'BEGIN {printf "%.2f", a / b}'; }
  printf '\n%s / %s boxes: embedded time %s, memory %s; server time %s, memory %s\n' "$large" "$small" \
    "$(ratio csv)" "$(ratio csv-kb)" "$(ratio scsv)" "$(ratio scsv-kb)"
fi
