#!/usr/bin/env bash
# Runs the fuzz targets of a clang build tree (configured with -DTAV_FUZZ=ON),
# each for a bounded time, a few at once.
#
#   tools/fuzz.sh [build-dir] [seconds] [target...]     (default: build-fuzz, 60 s, all)
#
# FUZZ_JOBS targets run at the same time (default: half the processors). Each
# target's working corpus lives in <build-dir>/fuzz/corpus/<name> and grows
# from run to run; it starts from the seeds the tree lists (fuzz_seeds writes
# some of them) and from fuzz/corpus/<name>. An input that breaks a target is
# kept as <build-dir>/fuzz/artifacts/<name>-crash-...; copy it into
# fuzz/corpus/<name> once the fault is mended. The status is 1 when any target
# failed; the table at the end gives the executions each one reached.
#
# With FUZZ_RUNS=n the run is a check that the same tree always passes or
# always fails: the seeds and kept inputs alone are replayed, then n inputs
# are made from the fixed seed FUZZ_SEED (default 1), with no time limit and
# a fresh working corpus each time; the seconds are not used.
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
jobs=${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
dir=$(realpath "$build/fuzz") || { echo "no fuzz tree in $build" >&2; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$dir"/*.seeds; do
    targets+=("$(basename "$seeds" .seeds)")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $dir" >&2; exit 1; }

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/.." && pwd)/fuzz/lsan.supp}
"$dir/fuzz_seeds" "$dir/seeds" || { echo "fuzz_seeds failed" >&2; exit 1; }
mkdir -p "$dir/artifacts" "$dir/logs"

run() {
  local name=$1 corpus="$dir/$work/$1" limits source fixed=
  [ -z "$runs" ] || rm -rf "$corpus"
  mkdir -p "$corpus"
  # Seeds are named by their contents, as the fuzzer names what it finds:
  # fixtures of one name from different folders all stay.
  while read -r source; do
    [ -n "$source" ] && [ -e "$source" ] || continue
    find "$source" -type f | while read -r file; do
      cp "$file" "$corpus/$(sha1sum <"$file" | cut -c1-40)"
    done
  done <"$dir/$name.seeds"
  if [ -n "$runs" ]; then
    # The replayed inputs count among the runs.
    limits="-runs=$(( $(find "$corpus" -type f | wc -l) + runs + 1 )) -seed=$seed -reload=0"
    # Addresses the target compares feed the mutations: the same each time.
    fixed="setarch $(uname -m) -R"
  else
    limits="-max_total_time=$seconds"
  fi
  $fixed "$dir/fuzz_$name" $limits -timeout=20 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" "$corpus" >"$dir/logs/$name.log" 2>&1
  echo $? >"$dir/logs/$name.status"
}
export -f run
runs=${FUZZ_RUNS:-}
seed=${FUZZ_SEED:-1}
work=corpus
[ -z "$runs" ] || work=check
export dir seconds runs seed work

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}'

status=0
printf '%-10s %8s %14s %10s\n' target result executions corpus
for name in "${targets[@]}"; do
  rc=$(cat "$dir/logs/$name.status" 2>/dev/null || echo 1)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$name.log" | tail -1)
  files=$(find "$dir/$work/$name" -type f | wc -l)
  result=ok
  if [ "$rc" -ne 0 ]; then
    result=FAILED
    status=1
  fi
  printf '%-10s %8s %14s %10s\n' "$name" "$result" "${execs:-?}" "$files"
done
for name in "${targets[@]}"; do
  if [ "$(cat "$dir/logs/$name.status" 2>/dev/null || echo 1)" -ne 0 ]; then
    echo "== $name ($dir/logs/$name.log)"
    grep -E -A30 '^==[0-9]+==ERROR|runtime error|^broken:|deadly signal|timeout|out-of-memory' "$dir/logs/$name.log" | head -60
  fi
done
exit $status
