#pragma once
// A text read word by word from a moving position. Words are separated by
// blanks; the word "NULL" reads as an empty word, as does the end.
#include <cstddef>
#include <string>
#include <utility>

class WordCursor {
public:
    explicit WordCursor(std::string text) : text_(std::move(text)) {}

    std::string Next();
    std::size_t Position() const { return position_; }

private:
    std::string text_;
    std::size_t position_ = 0;
};
