# Turns a text data file into one raw string literal (line ends become
# blanks, the ends are trimmed), for a constant std::string_view.
# Usage: cmake -DIN=<file> -DOUT=<file> -P EmbedTextView.cmake
file(READ "${IN}" text)
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" " " text "${text}")
string(STRIP "${text}" text)
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; do not edit.\nR\"tovpkgtext(${text})tovpkgtext\"\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
