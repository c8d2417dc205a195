#!/usr/bin/env bash
# r201 with --format pdf against the same run with --format csv, interleaved
# so that both see the same machine load: median wall seconds of each and their
# ratio (target: pdf <= 1.10 x csv).
#
#   bench/report/r201_pdf_vs_csv.sh R201 DB_DIR [RUNS] [-- more r201 options]
#
# The period is the demo data's last year (its anchor date is 2024-06-28);
# options after "--" replace the defaults (e.g. --company, --user).
set -euo pipefail
r201=${1:?r201 program}
db=${2:?database folder}
runs=${3:-5}
shift $(( $# >= 3 ? 3 : $# ))
[ "${1:-}" = "--" ] && shift
options=("$@")
[ ${#options[@]} -eq 0 ] && options=(--company 1 --user bench)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
seconds() { # one run's wall seconds
  local start end
  start=$(date +%s.%N)
  "$r201" --db "$db" --from 2023-06-29 --to 2024-06-28 --base-date 2024-06-28 --subtotals \
    "${options[@]}" --format "$1" --output "$out/r201.$1" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

for _ in $(seq "$runs"); do
  seconds csv >> "$out/csv"
  seconds pdf >> "$out/pdf"
done
csv=$(median < "$out/csv")
pdf=$(median < "$out/pdf")
printf 'median of %d runs: csv %.2f s, pdf %.2f s (%s pages), pdf / csv %.2f (target <= 1.10)\n' \
  "$runs" "$csv" "$pdf" "$(pdfinfo "$out/r201.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')" \
  "$(awk -v a="$pdf" -v b="$csv" 'BEGIN {print a / b}')"
