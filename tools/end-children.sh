# Sourced by the scripts that start X servers: end_children PID... ends those
# children of the shell with TERM and waits for them. TERM is sent again
# until each has gone: Xvfb only notes the signal, and one that comes between
# its last look at that note and its going to sleep leaves it asleep until
# its next timer, ten minutes on. One still there after five seconds is
# killed.
end_children() {
  local pid tries
  for pid in "$@"; do
    for ((tries = 0; tries < 50; tries++)); do
      kill -TERM "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
