#pragma once
// Quoted-token reading over a NUL-terminated text.
#include <string>

// The start of a NUL-terminated text and the current read position in it.
// The text is not owned and must outlive the cursor.
struct TextCursor {
    TextCursor() = default;
    explicit TextCursor(const char* text) : start(text), position(text) {}

    const char* start = nullptr;
    const char* position = nullptr;
};

// Skips blanks, tabs and newlines (not carriage returns), then returns the
// token at the cursor and moves the cursor past it: a token that begins with
// a double quote runs to the next double quote or the end of the text (both
// quotes dropped, the closing one consumed); any other token runs up to the
// next blank, tab, newline or the end. "" at the end of the text or for a
// cursor without text.
std::string NextTextToken(TextCursor& cursor);
// The same into a caller's string, which keeps its capacity between calls.
void NextTextToken(TextCursor& cursor, std::string& token);
