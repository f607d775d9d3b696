# Turns the reference-fluid record files into string initialisers, one per
# file: lines starting with '#' (source notes) are dropped, the other lines
# are joined with blanks.
# Usage: cmake -DOUT=<file> -DFILES=<file;file...> -P EmbedFluidRecords.cmake
set(out "// Generated from data/referencefluids; do not edit.\n")
foreach(path IN LISTS FILES)
  file(STRINGS "${path}" lines)
  set(record "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
      string(APPEND record " ${line}")
    endif()
  endforeach()
  string(STRIP "${record}" record)
  string(APPEND out "\"${record}\",\n")
endforeach()
file(WRITE "${OUT}.tmp" "${out}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
