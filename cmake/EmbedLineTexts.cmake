# Turns a line file into string initialisers, one per line; lines starting
# with '#' (source notes) and empty lines are dropped.
# Usage: cmake -DIN=<file> -DOUT=<file> -P EmbedLineTexts.cmake
file(STRINGS "${IN}" lines)
set(out "// Generated from ${IN}; do not edit.\n")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
    string(APPEND out "\"${line}\",\n")
  endif()
endforeach()
file(WRITE "${OUT}.tmp" "${out}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
