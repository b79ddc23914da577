#!/usr/bin/env bash
# Every benchmark of the project measured in one run and printed as one
# table, each figure beside its target (bench/targets.txt; "—" where none is
# set).
#
#   tools/bench-table.sh [build-dir] [startup-runs]     (default: build, 15)
#
# Runs every bench_* program of the tree (under one Xvfb, for those that also
# measure the window), then bench/startup.sh. A program's rows are its
# benchmarks' times per iteration, their rates and their counters; a script's
# rows are its lines "figure: <name> <value> <unit>".
set -uo pipefail
build=${1:-build}
runs=${2:-15}
here=$(cd "$(dirname "$0")/.." && pwd)
targets="$here/bench/targets.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

programs=("$build"/bench/bench_*)
[ -x "${programs[0]}" ] || { echo "no benchmark programs in $build/bench: build first (make build)" >&2; exit 1; }

export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1
echo "measuring: ${programs[*]##*/} and bench/startup.sh ($runs runs); this takes a few minutes" >&2
xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp -noreset" bash -c '
  for program in "$@"; do
    "$program" --benchmark_format=csv >"'"$work"'/$(basename "$program").csv" 2>"'"$work"'/$(basename "$program").err" ||
      echo "$(basename "$program") failed: see its output below" >&2
  done' _ "${programs[@]}"
"$here/bench/startup.sh" "$build" "$runs" >"$work/startup.out" 2>"$work/startup.err" ||
  echo "bench/startup.sh failed: $(tail -1 "$work/startup.err")" >&2

# One line per figure: name <TAB> value with its unit.
{
  for csv in "$work"/bench_*.csv; do
    program=$(basename "$csv" .csv)
    awk -v program="${program#bench_}" '
      # Splits one CSV line; quoted fields may hold commas.
      function split_csv(line, out,    n, i, c, field, quoted) {
        n = 0; field = ""; quoted = 0
        for (i = 1; i <= length(line); ++i) {
          c = substr(line, i, 1)
          if (c == "\"") quoted = !quoted
          else if (c == "," && !quoted) { out[++n] = field; field = "" }
          else field = field c
        }
        out[++n] = field
        return n
      }
      function unit(u) { return u == "us" ? "µs" : u }
      function number(v) {
        v += 0
        if (v >= 1e6) return sprintf("%.3g M", v / 1e6)
        if (v >= 1e3) return sprintf("%.0f", v)
        return sprintf("%.3g", v)
      }
      /^name,/ { columns = split_csv($0, head); started = 1; next }
      # Rows start with the quoted benchmark name; anything else is the
      # program talking on its standard output.
      !started || !/^"/ { next }
      {
        split_csv($0, f)
        for (i = 1; i <= columns; ++i) v[head[i]] = f[i]
        name = program "/" v["name"]
        if (v["error_occurred"] == "true") { print name "\t" "error: " v["error_message"]; next }
        label = v["label"] != "" ? " (" v["label"] ")" : ""
        print name "\t" number(v["real_time"]) " " unit(v["time_unit"]) label
        if (v["items_per_second"] != "") print name " items/s\t" number(v["items_per_second"]) " /s"
        for (i = 11; i <= columns; ++i)
          if (f[i] != "") print name " " head[i] "\t" number(f[i])
      }' "$csv"
  done
  sed -n 's/^figure: \([^ ]*\) \([^ ]*\) *\(.*\)$/startup\/\1\t\2 \3/p' "$work/startup.out"
} >"$work/figures"

# The target of a figure: the first line of the table whose pattern matches.
target_of() {
  local name=$1 pattern target
  while IFS=$'\t' read -r pattern target; do
    [[ -z "$pattern" || "$pattern" == \#* ]] && continue
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    if [[ "$name" == $pattern ]]; then
      printf '%s' "$target"
      return
    fi
  done <"$targets"
  printf '—'
}

width=$(awk -F'\t' '{ if (length($1) > w) w = length($1) } END { print (w > 9 ? w : 9) }' "$work/figures")
printf "%-${width}s  %-28s  %s\n" benchmark figure target
printf "%-${width}s  %-28s  %s\n" "$(printf '%*s' "$width" '' | tr ' ' -)" "----------------------------" "------"
while IFS=$'\t' read -r name figure; do
  printf "%-${width}s  %-28s  %s\n" "$name" "$figure" "$(target_of "$name")"
done <"$work/figures"

for err in "$work"/*.err; do
  if [ -s "$err" ] && grep -qiE 'error|fail' "$err"; then
    echo
    echo "== $(basename "$err" .err)"
    tail -5 "$err"
  fi
done
