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

grep -v -e '^#' -e '^[[:space:]]*$' "$list" | while IFS='|' read -r file text; do
    espeak-ng -v "$voice" -s 160 -p 55 -w "$tmp/$file" "$text"
    # Trim the leading and trailing silence, ease both ends in and out so
    # that no clip starts or stops with a click, and even out the loudness.
    sox "$tmp/$file" -r 22050 -b 16 -c 1 "$out/$file" \
        highpass 70 \
        silence 1 0.01 0.2% reverse silence 1 0.01 0.2% fade q 0.04 reverse \
        fade q 0.01 \
        gain -n -4
done
