#pragma once
// Line-oriented readers of the reference-fluid record and mixing files: a
// word never crosses the end of its line.
#include <istream>
#include <string>

// Next word of the current line: "" (nothing consumed) at the end of the
// input or of the line; otherwise skips blanks and tabs and takes characters
// up to the next blank, tab, newline or the end. A byte 0 or above 127 is
// taken into the word and ends it. The newline is never consumed.
std::string ReadLineWord(std::istream& in);

// Consumes the rest of the current line with its newline, or the rest of the
// input.
void SkipToNextLine(std::istream& in);

// ReadLineWord, then the first 'd' and after it the first 'D' become 'e'
// (exponents such as 1.5d-3), converted in the "C" locale; 0 when the word is
// not a number.
double ReadLineReal(std::istream& in);
