#pragma once
// Token reading of the compact fluid records: every value is one token; a
// missing or malformed number reads as 0.
#include <istream>
#include <string>

#include "foundation/TextCursor.h"

// The next token as a real ("C" locale; 0 when it is not a number).
double RecordReal(TextCursor& cursor);
// The next token as an integer: integer conversion, or a real truncated.
int RecordInt(TextCursor& cursor);
// The next token as a real truncated to an integer (the counts of the
// melting and sublimation lines are written as reals).
int RecordRealCount(TextCursor& cursor);
// The next token, at most maxLength characters of it kept.
std::string RecordWord(TextCursor& cursor, size_t maxLength = 3);
// Limits of a transport section (K, K, kPa, mol/L).
struct TransportLimits {
    double Tmin = 0.0, Tmax = 0.0, Pmax = 0.0, Dmax = 0.0;
};
// Reads Tmin, Tmax, Pmax, Dmax.
void ReadTransportLimits(TextCursor& cursor, TransportLimits& limits);

// Sum of the first n counts when none is negative and the sum fits the
// capacity; -1 otherwise (the section is refused).
int RecordRowTotal(const int* counts, int n, int capacity);

// A count of an equation form's section, read as a real: a whole number
// from 0 to ceiling is put into count. Any other value (NaN, 2.5, -1, 3e33)
// leaves count as it was and returns false with why naming the count, the
// value and the rule ("FEQ term count 3e+33 is above the ceiling 72"), so
// that the reader refuses the section; nothing is cast out of range.
bool RecordCount(const std::string& name, double value, int ceiling, int& count, std::string& why);

// Fluid files: skips comment lines ('!' or '?' first) and empty lines.
void SkipFluidFileComments(std::istream& in);
// Skips comments, reads the first value of the next line and moves past it.
double ReadFluidFileValue(std::istream& in);
// Moves past the first line whose first word is `word` after a line whose
// first word is `header`; false when the file has no such line.
bool SeekFluidFileSection(std::istream& in, const char* header, const std::string& word);
