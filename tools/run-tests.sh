#!/usr/bin/env bash
# Runs every test of a build tree: the headless ones with no display at all,
# then the ones that need X under a private Xvfb server.
set -uo pipefail
build=${1:-build-test}
jobs=${JOBS:-$(nproc)}
cd "$build" || exit 1

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export NO_AT_BRIDGE=1

status=0
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless --output-on-failure -j "$jobs" || status=1
# -noreset: the server would otherwise reset whenever its last client leaves
# (between two tests) and drop a connection that arrives meanwhile. A critical
# of the toolkit (a dialog asked for a child it lacks) fails the test.
G_DEBUG=fatal-criticals xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest -L display --output-on-failure -j 1 || status=1
exit $status
