/*
 * Cuts the next word out of the text and leaves the position just behind it.
 */
#include "oil/WordCursor.h"

std::string WordCursor::Next()
{
    // Only the space character separates; a tab or line break stays part of a word.
    const std::size_t start = text_.find_first_not_of(' ', position_);
    if (start == std::string::npos) {
        position_ = text_.size();
        return std::string();
    }
    std::size_t end = text_.find(' ', start);
    if (end == std::string::npos) end = text_.size();
    position_ = end;
    std::string word = text_.substr(start, end - start);
    return word == "NULL" ? std::string() : word;
}
