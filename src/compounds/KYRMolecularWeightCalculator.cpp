/*
 * Computes the molecular weight of a formula such as "Ca(OH)2". The text is cut into tokens for
 * symbols, numbers and parentheses, the tokens are evaluated into a count for each element number,
 * and the counts are multiplied by the atomic weights and summed. The steps share the token list
 * and the counts, so they must run in that order, and one object holds one formula at a time. The
 * element counts can be asked for after a calculation and last until the next one.
 */
#include "compounds/KYRMolecularWeightCalculator.h"

#include <algorithm>
#include <cstring>

#include "foundation/CLocale.h"

namespace {

// Standard atomic weights by element number (1 .. 109); 110 is deuterium.
constexpr KYRMolecularWeightCalculator::Element kElementsByNumber[KYRMolecularWeightCalculator::kElementCount] = {
    {1, 1.00794, "H"},       {2, 4.002602, "He"},    {3, 6.941, "Li"},       {4, 9.012182, "Be"},
    {5, 10.811, "B"},        {6, 12.0107, "C"},      {7, 14.00674, "N"},     {8, 15.9994, "O"},
    {9, 18.9984032, "F"},    {10, 20.1797, "Ne"},    {11, 22.98977, "Na"},   {12, 24.305, "Mg"},
    {13, 26.981538, "Al"},   {14, 28.0855, "Si"},    {15, 30.973761, "P"},   {16, 32.066, "S"},
    {17, 35.4527, "Cl"},     {18, 39.948, "Ar"},     {19, 39.0983, "K"},     {20, 40.078, "Ca"},
    {21, 44.95591, "Sc"},    {22, 47.867, "Ti"},     {23, 50.9415, "V"},     {24, 51.9961, "Cr"},
    {25, 54.938049, "Mn"},   {26, 55.845, "Fe"},     {27, 58.9332, "Co"},    {28, 58.6934, "Ni"},
    {29, 63.546, "Cu"},      {30, 65.39, "Zn"},      {31, 69.723, "Ga"},     {32, 72.61, "Ge"},
    {33, 74.9216, "As"},     {34, 78.96, "Se"},      {35, 79.904, "Br"},     {36, 83.8, "Kr"},
    {37, 85.4678, "Rb"},     {38, 87.62, "Sr"},      {39, 88.90585, "Y"},    {40, 91.224, "Zr"},
    {41, 92.90638, "Nb"},    {42, 95.94, "Mo"},      {43, 98.0, "Tc"},       {44, 101.07, "Ru"},
    {45, 102.9055, "Rh"},    {46, 106.42, "Pd"},     {47, 107.8682, "Ag"},   {48, 112.411, "Cd"},
    {49, 114.818, "In"},     {50, 118.71, "Sn"},     {51, 121.76, "Sb"},     {52, 127.6, "Te"},
    {53, 126.90447, "I"},    {54, 131.29, "Xe"},     {55, 132.90545, "Cs"},  {56, 137.327, "Ba"},
    {57, 138.9055, "La"},    {58, 140.116, "Ce"},    {59, 140.90765, "Pr"},  {60, 144.24, "Nd"},
    {61, 145.0, "Pm"},       {62, 150.36, "Sm"},     {63, 151.964, "Eu"},    {64, 157.25, "Gd"},
    {65, 158.92534, "Tb"},   {66, 162.5, "Dy"},      {67, 164.93032, "Ho"},  {68, 167.26, "Er"},
    {69, 168.93421, "Tm"},   {70, 173.04, "Yb"},     {71, 174.967, "Lu"},    {72, 178.49, "Hf"},
    {73, 180.9479, "Ta"},    {74, 183.84, "W"},      {75, 186.207, "Re"},    {76, 190.23, "Os"},
    {77, 192.217, "Ir"},     {78, 195.078, "Pt"},    {79, 196.96655, "Au"},  {80, 200.59, "Hg"},
    {81, 204.3833, "Tl"},    {82, 207.2, "Pb"},      {83, 208.98038, "Bi"},  {84, 209.0, "Po"},
    {85, 210.0, "At"},       {86, 222.0, "Rn"},      {87, 223.0, "Fr"},      {88, 226.025, "Ra"},
    {89, 227.028, "Ac"},     {90, 232.0381, "Th"},   {91, 231.03588, "Pa"},  {92, 238.0289, "U"},
    {93, 237.048, "Np"},     {94, 244.0, "Pu"},      {95, 243.0, "Am"},      {96, 247.0, "Cm"},
    {97, 247.0, "Bk"},       {98, 251.0, "Cf"},      {99, 252.0, "Es"},      {100, 257.0, "Fm"},
    {101, 258.0, "Md"},      {102, 259.0, "No"},     {103, 260.0, "Lr"},     {104, 261.0, "Rf"},
    {105, 262.0, "Db"},      {106, 263.0, "Sg"},     {107, 264.0, "Bh"},     {108, 265.0, "Hs"},
    {109, 268.0, "Mt"},      {110, 2.014, "D"}};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberStart(char c) { return IsDigit(c) || c == '.'; }
// A sign or an E right after a digit joins the number, so "1.5E2" is one token.
bool IsNumberPart(char c) { return IsDigit(c) || c == '.' || c == 'E' || c == 'e' || c == '+' || c == '-'; }

// The whole token as a number; false for an empty token or one with
// characters left over (such as "3-").
bool ReadNumber(const char* token, double& value)
{
    if (token[0] == '\0') return false;
    const char* end = token;
    value = tov::CStrtod(token, &end);
    return end != token && *end == '\0';
}

}  // namespace

KYRMolecularWeightCalculator::KYRMolecularWeightCalculator()
{
    BuildElementTable();
    std::fill(std::begin(counts_), std::end(counts_), 0.0);
    for (auto& token : tokens_) token[0] = '\0';
}

KYRMolecularWeightCalculator::~KYRMolecularWeightCalculator() = default;

void KYRMolecularWeightCalculator::BuildElementTable()
{
    // Copied by number, then sorted by symbol: from here on a place in elements_ is not an element
    // number, and counts_ must be indexed through Element::number.
    std::copy(std::begin(kElementsByNumber), std::end(kElementsByNumber), std::begin(elements_));
    // Descending byte order puts every two-letter symbol before the
    // one-letter symbol it starts with, so a prefix scan finds Cl before C.
    std::sort(std::begin(elements_), std::end(elements_),
              [](const Element& a, const Element& b) { return std::strcmp(a.symbol, b.symbol) > 0; });
}

// Gives the place in the sorted table, not the element number, or -1. The match is exact and heeds
// case.
int KYRMolecularWeightCalculator::FindElement(const char* symbol) const
{
    for (int i = 0; i < kElementCount; ++i)
        if (std::strcmp(elements_[i].symbol, symbol) == 0) return i;
    return -1;
}

// Copies by length because text points into the formula and has no terminator of its own. A full
// list or an overlong token is refused and changes nothing.
bool KYRMolecularWeightCalculator::AppendToken(const char* text, int length)
{
    if (tokenCount_ >= kMaxTokens || length > kMaxTokenLength) return false;
    std::memcpy(tokens_[tokenCount_], text, static_cast<size_t>(length));
    tokens_[tokenCount_][length] = '\0';
    ++tokenCount_;
    return true;
}

bool KYRMolecularWeightCalculator::InsertToken(int at, const char* text)
{
    if (tokenCount_ >= kMaxTokens) return false;
    // Runs from the end down, so that no token is overwritten before it has moved.
    for (int k = tokenCount_; k > at; --k) std::memcpy(tokens_[k], tokens_[k - 1], sizeof(tokens_[k]));
    std::strncpy(tokens_[at], text, kMaxTokenLength);
    // strncpy writes no terminator when the text fills the whole length.
    tokens_[at][kMaxTokenLength] = '\0';
    ++tokenCount_;
    return true;
}

// Shifts the later tokens down; the freed place at the end becomes blank
// (the count stays).
void KYRMolecularWeightCalculator::RemoveToken(int at)
{
    for (int k = at; k + 1 < tokenCount_; ++k) std::memcpy(tokens_[k], tokens_[k + 1], sizeof(tokens_[k]));
    // Without this the last token would stay in the list twice.
    tokens_[tokenCount_ - 1][0] = '\0';
}

// Cuts a run of letters into symbols, taking the first table match at each place and never going
// back. Case decides: "CO" gives C and O, "Co" gives cobalt. One place without a match fails the
// whole run.
bool KYRMolecularWeightCalculator::SplitElementSymbols(const char* letters, int length)
{
    int at = 0;
    while (at < length) {
        int match = -1;
        int matchLength = 0;
        for (int e = 0; e < kElementCount && match < 0; ++e) {
            const int len = static_cast<int>(std::strlen(elements_[e].symbol));
            if (len <= length - at && std::strncmp(elements_[e].symbol, letters + at, static_cast<size_t>(len)) == 0) {
                match = e;
                matchLength = len;
            }
        }
        if (match < 0 || !AppendToken(letters + at, matchLength)) return false;
        at += matchLength;
    }
    return true;
}

// "Ca(OH)2" becomes Ca 1 ( O 1 H 1 ) 2. False for a token that does not fit, for unknown letters,
// and for text that yields no token at all.
bool KYRMolecularWeightCalculator::Tokenize(const char* text, int length)
{
    tokenCount_ = 0;
    int i = 0;
    bool ok = true;
    while (ok && i < length) {
        const char c = text[i];
        if (IsLetter(c)) {
            int j = i;
            while (j < length && IsLetter(text[j])) ++j;
            ok = j - i <= kMaxTokenLength && SplitElementSymbols(text + i, j - i);
            i = j;
        } else if (IsNumberStart(c)) {
            int j = i;
            while (j < length && IsNumberPart(text[j])) ++j;
            ok = AppendToken(text + i, j - i);
            i = j;
        } else if (c == '(' || c == ')') {
            ok = AppendToken(text + i, 1);
            ++i;
        } else {
            // White space and every other character (charges such as "+") are passed over.
            ++i;
        }
    }
    // Every element and every group gets an explicit count.
    for (int k = 0; ok && k < tokenCount_; ++k) {
        const char first = tokens_[k][0];
        if (!IsLetter(first) && first != ')') continue;
        if (k + 1 < tokenCount_ && IsNumberStart(tokens_[k + 1][0])) continue;
        ok = InsertToken(k + 1, "1");
        // Steps over the "1" just inserted; the loop bound has grown with it.
        ++k;
    }
    if (!ok) tokenCount_ = 0;
    return ok && tokenCount_ > 0;
}

// Each element is added to counts_ as it is met, as if it stood outside any group, and a closing
// parenthesis adds what the multiplier still lacks. In "((CH2)3)2" hydrogen starts at 2, gains (3
// - 1) * 2 = 4 at the inner group and (2 - 1) * 6 = 6 at the outer one, which makes 12.
bool KYRMolecularWeightCalculator::EvaluateTokens()
{
    int depth = 0;
    int pos = 0;
    while (pos < tokenCount_) {
        const char* token = tokens_[pos];
        // Blank places are what RemoveToken leaves at the end of the list.
        if (token[0] == '\0') {
            ++pos;
        } else if (IsLetter(token[0])) {
            const int e = FindElement(token);
            double count = 0.0;
            if (e < 0 || pos + 1 >= tokenCount_ || !ReadNumber(tokens_[pos + 1], count)) return false;
            counts_[elements_[e].number] += count;
            pos += 2;
        } else if (token[0] == '(' && token[1] == '\0') {
            ++depth;
            ++pos;
        } else if (token[0] == ')' && token[1] == '\0') {
            double m = 0.0;
            if (pos + 1 >= tokenCount_ || !ReadNumber(tokens_[pos + 1], m)) return false;
            if (--depth < 0) return false;
            int open = pos - 1;
            for (; open >= 0; --open) {
                // The nearest "(" is the matching one, because inner groups have already lost
                // their parentheses.
                if (tokens_[open][0] == '(' && tokens_[open][1] == '\0') break;
                if (!IsLetter(tokens_[open][0])) continue;
                const int e = FindElement(tokens_[open]);
                double c = 0.0;
                if (e < 0 || open + 1 >= pos || !ReadNumber(tokens_[open + 1], c)) return false;
                counts_[elements_[e].number] += (m - 1.0) * c;
                // The scaled count goes back into the list, so that an enclosing group multiplies
                // it and not the bare count.
                const std::string scaled = tov::CFormat("%g", c * m);
                std::strncpy(tokens_[open + 1], scaled.c_str(), kMaxTokenLength);
                tokens_[open + 1][kMaxTokenLength] = '\0';
            }
            if (open < 0) return false;
            // Multiplier, ")" and "(" leave the list; go on after the multiplier.
            RemoveToken(pos + 1);
            RemoveToken(pos);
            RemoveToken(open);
            // Three tokens are gone, so the one after the multiplier moved from pos + 2 to pos -
            // 1. In "Ca(OH)2" the ")" is at place 7, and reading goes on at 6.
            pos -= 1;
        } else {
            // A number is consumed with the symbol or ")" before it, so one met here, as at the
            // start of "2H2O", fails the formula.
            return false;
        }
    }
    // A "(" never closed leaves depth above 0.
    return depth == 0;
}

double KYRMolecularWeightCalculator::SumMolecularWeight() const
{
    double sum = 0.0;
    // Element numbers run up to kElementCount, so counts_ must reach that index. H2O gives 2 *
    // 1.00794 + 15.9994 = 18.01528.
    for (const Element& e : elements_) sum += counts_[e.number] * e.weight;
    return sum;
}

// Returns -12321.0 for a formula that cannot be evaluated, an empty one included; callers tell
// failure by that value. Text past kMaxFormulaLength is not looked at.
double KYRMolecularWeightCalculator::CalculateMolecularWeight(const std::string& formula)
{
    tokenCount_ = 0;
    const int length = static_cast<int>(std::min<size_t>(formula.size(), kMaxFormulaLength));
    BuildElementTable();
    std::fill(std::begin(counts_), std::end(counts_), 0.0);
    // Set before the attempt, so a false from either step leaves the failure value in place.
    molecularWeight_ = -12321.0;
    try {
        if (Tokenize(formula.data(), length) && EvaluateTokens()) molecularWeight_ = SumMolecularWeight();
    } catch (...) {
        molecularWeight_ = -12321.0;
    }
    return molecularWeight_;
}

// Deuterium is not included; "D" is counted under 110.
double KYRMolecularWeightCalculator::GetHydrogenCount() const { return counts_[1]; }

double KYRMolecularWeightCalculator::GetElementCount(int elementNumber) const
{
    // A number outside the table gives 0, not an error.
    return elementNumber >= 1 && elementNumber <= kElementCount ? counts_[elementNumber] : 0.0;
}

double KYRMolecularWeightCalculator::MolecularWeightOfFormula(const std::string& formula) const
{
    // A separate calculator does the work, so the counts and weight held by this object stay as
    // they are.
    KYRMolecularWeightCalculator calculator;
    return calculator.CalculateMolecularWeight(formula);
}
