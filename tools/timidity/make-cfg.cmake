# Writes OUT: a search directory line for PATCHES, then the instrument map MAP.
file(READ ${MAP} map)
file(WRITE ${OUT}
  "# MIDI instruments for TAV: Debian's freepats set.\n"
  "# Written at build time from ${MAP}.\n"
  "\n"
  "dir ${PATCHES}\n"
  "\n"
  "${map}")
