#!/usr/bin/env bash
# Runs every test of a build tree: the headless ones with no display at all,
# then the ones that need X side by side, each on an Xvfb server that no
# other test uses while it runs.
set -uo pipefail
build=${1:-build-test}
jobs=${JOBS:-$(nproc)}
# How many display tests run at once. They wait on servers and programs
# much of the time: on two processors four at once took 235-295 s where
# two took about 340.
display_jobs=${DISPLAY_JOBS:-$((jobs + 2))}
source "$(dirname "$0")/end-children.sh"
cd "$build" || exit 1

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export NO_AT_BRIDGE=1

status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless --output-on-failure -j "$jobs" || status=1

# One server for each test that may run at once, handed out by CTest as a
# resource whose id is the display number (tests/display/TestDisplay.cpp).
# -noreset: a server would otherwise reset whenever its last client leaves
# (between two tests) and drop a connection that arrives meanwhile.
servers=()
work=$(mktemp -d)
stop_servers() {
  end_children "${servers[@]}"
  rm -rf "$work"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
ids=()
for ((i = 0; i < display_jobs; i++)); do
  # -displayfd: the server takes a free number and writes it once it listens.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display$i" >/dev/null 2>&1 &
  servers+=($!)
  for ((wait = 0; wait < 100; wait++)); do
    grep -q . "$work/display$i" && break
    kill -0 "${servers[$i]}" 2>/dev/null || break
    sleep 0.1
  done
  id=$(head -n 1 "$work/display$i")
  if [[ ! $id =~ ^[0-9]+$ ]]; then
    echo "run-tests.sh: Xvfb did not start" >&2
    exit 1
  fi
  ids+=("{\"id\": \"$id\", \"slots\": 1}")
done
( IFS=,; printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' "${ids[*]}" ) \
  >"$work/resources.json"

# No DISPLAY: a display test that was given no server fails instead of
# sharing one. A critical of the toolkit (a dialog asked for a child it
# lacks) fails the test.
env -u DISPLAY -u WAYLAND_DISPLAY G_DEBUG=fatal-criticals \
  ctest -L display --output-on-failure -j "$display_jobs" --resource-spec-file "$work/resources.json" || status=1
exit $status
