#pragma once
// Blank-separated words of a stored text (oil, assay and curve texts, package
// descriptions, built-in tables). Only the blank (character 32) separates:
// tabs and line ends belong to words. The stored word "NULL" stands for an
// empty word.
#include <cstddef>
#include <string>
#include <utility>

class WordTokenizer {
public:
    // A reader over its own copy of the text, from position 0.
    explicit WordTokenizer(std::string text) : text_(std::move(text)) {}

    // The next word, or empty at the end (or for "NULL"). Once the text is
    // used up the position is std::string::npos and stays there.
    std::string NextWord();
    // The words up to endWord (consumed, not returned) or an empty word,
    // joined by single blanks.
    std::string ReadUntil(const std::string& endWord);
    std::size_t Position() const { return position_; }
    bool AtEnd() const { return position_ == std::string::npos; }
    // Whether a word (a "NULL" included) is still ahead.
    bool HasWords() const
    {
        return position_ != std::string::npos && text_.find_first_not_of(' ', position_) != std::string::npos;
    }
    // For readers written on a (text, position) pair: the text and a
    // position to hand back after they read (the end reads as npos).
    const std::string& Text() const { return text_; }
    std::size_t Offset() const { return position_ == std::string::npos ? text_.size() : position_; }
    void SetOffset(std::size_t offset) { position_ = offset >= text_.size() ? std::string::npos : offset; }

    // Skips blanks from position, returns the characters up to the next
    // blank or the end and leaves position at that blank (or the end). Empty
    // when the text is used up or for "NULL". A position past the end gives
    // an empty word.
    static std::string NextWord(const std::string& text, size_t& position);
    // As the member form, on a caller's text and position.
    static std::string ReadUntil(const std::string& text, size_t& position, const std::string& endWord);

private:
    std::string text_;
    std::size_t position_ = 0;
};
