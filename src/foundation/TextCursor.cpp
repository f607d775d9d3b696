/*
 * Cuts a text into tokens, honouring double quotes, and keeps the read position in the cursor
 * between calls.
 */
#include "foundation/TextCursor.h"

namespace {

inline bool IsTokenSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

void NextTextToken(TextCursor& cursor, std::string& token)
{
    token.clear();
    const char* p = cursor.position;
    if (p == nullptr) return;
    while (IsTokenSpace(*p)) ++p;
    // An empty pair of quotes gives "" but still advances.
    if (*p == '"') {
        const char* first = ++p;
        while (*p != '\0' && *p != '"') ++p;
        token.assign(first, p);
        // Stepping on without a closing quote would pass the terminator.
        if (*p == '"') ++p;
    } else {
        const char* first = p;
        while (*p != '\0' && !IsTokenSpace(*p)) ++p;
        token.assign(first, p);
    }
    cursor.position = p;
}

std::string NextTextToken(TextCursor& cursor)
{
    std::string token;
    NextTextToken(cursor, token);
    return token;
}
