#!/bin/sh
# Speaks each line of a voice list into a 22050 Hz, 16-bit mono WAV file.
# Usage: voices.sh <voice list> <output directory>
set -eu
list=$1
out=$2
voice=${TAV_VOICE:-en-us+f3}

mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

speak() {
    espeak-ng -v "$voice" -s 160 -p 55 -w "$tmp/$1" "$2"
    # Trim the leading and trailing silence, ease both ends in and out so
    # that no clip starts or stops with a click, and even out the loudness.
    sox -D "$tmp/$1" -r 22050 -b 16 -c 1 "$out/$1" \
        highpass 70 \
        silence 1 0.01 0.2% reverse silence 1 0.01 0.2% fade q 0.04 reverse \
        fade q 0.01 \
        gain -n -4
}

# A few clips at a time; any failure fails the whole run.
grep -v -e '^#' -e '^[[:space:]]*$' "$list" > "$tmp/lines"
status=0
pids=""
running=0
while IFS='|' read -r file text; do
    speak "$file" "$text" &
    pids="$pids $!"
    running=$((running + 1))
    if [ "$running" -eq 4 ]; then
        for pid in $pids; do wait "$pid" || status=1; done
        pids=""
        running=0
    fi
done < "$tmp/lines"
for pid in $pids; do wait "$pid" || status=1; done
exit $status
