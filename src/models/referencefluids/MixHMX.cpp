/*
 * Models a mixture through composition-dependent reducing values and a departure term for each
 * component pair, added to the components' own equations of state. Initialize or ReadFile has to
 * run first: both size the 1-based pair tables, then fill them from built-in lines or from a file,
 * with estimates for pairs not found. ReduceState turns temperature and density into tau and
 * delta, which ResidualPhi takes to sum component and pair contributions. CompositionDerivatives
 * repeats the same sums as slopes, so the two must change together. Evaluation writes to the
 * caches and reducing tables, so it alters the object.
 */
#include "models/referencefluids/MixHMX.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "foundation/LineReaders.h"
#include "foundation/TextCursor.h"
#include "models/referencefluids/BuiltInPairTable.h"
#include "models/referencefluids/Mixture.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

constexpr int kAmmoniaCas = 7664417;
// A file field beyond its length or count limit: the entry or block is refused.
constexpr int kFileFieldRefused = 118;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// EstimatePair refuses a pair when either component is listed here. The sign matters: 1333740 and
// -1333740 are separate entries.
bool IsPolarOrQuantum(int cas)
{
    static const int list[] = {7732185, 7789200, 7664417, 7440597, 1333740, 7782390, -1333740, 67561};
    for (int c : list)
        if (c == cas) return true;
    return false;
}

// Sum over the terms of E_k times the factor of derivative kind (itau,
// idelta); dl[k] = delta^l_k (0 when l_k = 0).
double DepartureKind(int itau, int idelta, int count, const DepartureTerm* terms, const double* E, const double* dl)
{
    double sum = 0.0;
    for (int k = 0; k < count; ++k) {
        const double d = terms[k].d, t = terms[k].t, l = terms[k].l;
        // m is delta times the slope of delta^l. With l = 2 and delta = 0.5, dl is 0.25 and m is
        // 0.5.
        const double m = l != 0.0 ? l * dl[k] : 0.0;
        double f = 0.0;
        // One number encodes both orders. Each factor stands for the derivative multiplied by
        // tau^itau delta^idelta, so no division by tau or delta is needed. For d = 3 and m = 0.5,
        // case 4 gives 2.5, and with l = 2 case 8 gives 6 - 0.5 * 6.5 = 2.75.
        switch (itau + 4 * idelta) {
        case 0: f = 1.0; break;
        case 4: f = d - m; break;
        case 8: f = d * d - d - m * (2.0 * d + l - 1.0 - m); break;
        case 12:
            f = d * (d - 1.0) * (d - 2.0) + m * (-2.0 + 6.0 * d - 3.0 * d * d - 3.0 * d * l + 3.0 * l - l * l) +
                m * m * (3.0 * d - 3.0 + 3.0 * l) - m * m * m;
            break;
        case 1: f = t; break;
        case 2: f = t * (t - 1.0); break;
        case 3: f = t * (t - 1.0) * (t - 2.0); break;
        case 5: f = t * (d - m); break;
        // A combination not listed, such as itau 2 with idelta 1, makes the whole sum 0.
        default: return 0.0;
        }
        sum += E[k] * f;
    }
    return sum;
}

// d/dx of x^p, false where it has no finite value (x = 0 with p < 1).
bool PowerSlope(double x, double p, double& slope)
{
    if (x > 0.0) {
        slope = p * std::pow(x, p - 1.0);
        return true;
    }
    if (p < 1.0) return false;
    // At x = 0 the slope of x is 1, and any higher power is flat.
    slope = p == 1.0 ? 1.0 : 0.0;
    return true;
}

void ClearPolynomials(MixHMX::Pair& a, MixHMX::Pair& b)
{
    for (int k = 0; k < 12; ++k) a.c[k] = a.d[k] = b.c[k] = b.d[k] = 0.0;
}

// Drops a leading slash and the dashes, so /7732-18-5 becomes 7732185 and can be compared with
// casNumber. Text without digits gives 0.
int CasFromText(std::string text)
{
    if (!text.empty() && text[0] == '/') text.erase(0, 1);
    std::string digits;
    for (char ch : text)
        if (ch != '-') digits += ch;
    return digits.empty() ? 0 : std::atoi(digits.c_str());
}

// Term rows N t d [l]: l is read when a row has four values or the
// exponential flag is set, and kept only with the flag.
template <typename Next, typename EndRow>
void ReadTermRows(int count, int per, int exponential, DepartureTerm* terms, Next next, EndRow endRow)
{
    for (int k = 0; k < count; ++k) {
        terms[k].N = next();
        terms[k].t = next();
        terms[k].d = next();
        // A fourth value is consumed even without the flag, to keep the reader in step with the
        // row; the next line then clears it.
        terms[k].l = per == 4 || exponential > 0 ? next() : 0.0;
        if (exponential <= 0) terms[k].l = 0.0;
        endRow();
    }
}

}  // namespace

// Slots are matched by tau and delta and not by the terms behind them, so a change of terms needs
// a call here. Prepare makes it at the start of each set-up.
void DepartureCache::Invalidate()
{
    for (Slot& s : slots) {
        s.tau = s.delta = 0.0;
        for (double& e : s.E) e = 0.0;
        for (bool& v : s.valid) v = false;
    }
}

// LJ codes take slots 1 to 9 and LM codes 10 to 18, so LJ6 gives 6 and LM3 gives 12. Zero means
// the code has no slot and its values are not cached.
int DepartureCache::SlotOf(const std::string& code)
{
    if (code.size() < 3 || code[2] < '1' || code[2] > '9') return 0;
    if (StartsWith(code, "LJ")) return code[2] - '0';
    if (StartsWith(code, "LM")) return 9 + code[2] - '0';
    return 0;
}

// Keeps the first positive code but lets a later nonzero code replace zero or a negative one: 0
// then -114 gives -114, a following 118 replaces it, and a later -115 no longer does.
int JoinMixCode(int result, int code) { return code != 0 && result <= 0 ? code : result; }

MixHMX::MixHMX() { R = Rreported = 8.314472; }

// The unchecked cast relies on the owner being a Mixture. Callers test owner for null before they
// use what it returns.
Mixture* MixHMX::Owner() const { return static_cast<Mixture*>(owner); }

// Gives null for a component that is not a PureFluid, which is why callers check the result before
// reading its constants.
PureFluid* MixHMX::Component(int i) const { return dynamic_cast<PureFluid*>(Owner()->Component(i)); }

// The index lives in the owner, so it is shared with it and may be touched only when an owner is
// set.
int& MixHMX::AmmoniaWaterIndex() const { return Owner()->ammoniaWaterIndex; }

// Row and column 0 are spare so that 1-based component numbers index directly. A changed component
// count discards every stored pair. The result tells whether i and j are valid, so Prepare can
// pass zeros just to size the tables.
bool MixHMX::SizeTables(int i, int j)
{
    const int n = owner != nullptr ? owner->componentCount : 0;
    if (n != n_) {
        n_ = n;
        pairs_.assign(static_cast<size_t>(n + 1) * (n + 1), Pair{});
        reducingT_.assign(n + 1, 0.0);
        reducingV_.assign(n + 1, 0.0);
    }
    return i >= 1 && j >= 1 && i <= n_ && j <= n_;
}

// Both set-up routes start here. The caches and the ammonia index have to go first, since they
// describe the previous parameters.
void MixHMX::Prepare()
{
    SizeTables(0, 0);
    cache.Invalidate();
    tr1_ = Tr1Terms{};
    if (owner != nullptr) AmmoniaWaterIndex() = 0;
    for (int i = 1; i <= n_; ++i) {
        Pair& p = At(i, i);
        p = Pair{};
        p.departureCode = p.tcCode = p.vcCode = "i=j";
    }
}

// Zero polynomials under valid codes make GetCriticalPoint use the weighted mean of the two
// components without raising ierr, which it does for any other code.
void MixHMX::SetCriticalCodesUnfitted(int i, int j)
{
    for (Pair* p : {&At(i, j), &At(j, i)}) {
        p->tcCode = "TC1";
        p->vcCode = "VC1";
        for (int k = 0; k < 12; ++k) p->c[k] = p->d[k] = 0.0;
    }
}

// Estimates a single temperature shift from critical constants. The code and zeroed parameters are
// stored before the checks, so a refused pair still has the LJ1 form with no shift and no
// departure.
int MixHMX::EstimatePair(int i, int j)
{
    PureFluid* fi = Component(i);
    PureFluid* fj = Component(j);
    Pair& a = At(i, j);
    Pair& b = At(j, i);
    a.departureCode = b.departureCode = "LJ1";
    for (int k = 0; k < 7; ++k) a.p[k] = b.p[k] = 0.0;
    if (fi == nullptr || fj == nullptr || IsPolarOrQuantum(fi->casNumber) || IsPolarOrQuantum(fj->casNumber)) return kMixPairUnusable;
    PureFluid* e = fj;
    PureFluid* d = fi;
    // Decides which component is the numerator of the ratios: e is the one with the smaller dipole
    // moment or, when the moments agree within 1e-5, the one with the larger Tc / (Pc * acentric
    // factor). The result therefore does not depend on the order of i and j.
    if (std::fabs(fi->dipoleMoment - fj->dipoleMoment) >= 1e-5) {
        if (fi->dipoleMoment < fj->dipoleMoment) std::swap(e, d);
    } else if (fi->Tc / (fi->Pc * fi->acentricFactor) > fj->Tc / (fj->Pc * fj->acentricFactor)) {
        std::swap(e, d);
    }
    const double rT = e->Tc / d->Tc, rP = e->Pc / d->Pc, rw = e->acentricFactor / d->acentricFactor;
    // When all three ratios are 1 this gives 40.4 - 50.06 = -9.66, which the LJ form adds to the
    // reducing temperature, scaled by both mole fractions.
    const double zeta = (40.4 - 25.03 * std::pow(2.0, rT / rP / rw)) / rT;
    a.p[1] = zeta;
    a.p[4] = a.p[5] = 1.0;
    // The magnitude limit also turns away ratios that blow up, for example when an acentric factor
    // is close to zero.
    return std::isfinite(zeta) && std::fabs(zeta) <= 200.0 ? kMixPairEstimated : kMixPairUnusable;
}

// Writes one parameter line into both orders of the pair. The line may name the compounds in the
// opposite order, and reversed then moves the parameters tied to one compound to the other.
void MixHMX::StorePair(int i, int j, bool reversed, const std::string& code, const double* p, const std::string& tc, const double* c,
                       const std::string& vc, const double* d)
{
    // The cached terms are recognised by the pair's address, which stays the same when its
    // contents change, so they must be dropped here.
    tr1_ = Tr1Terms{};
    // In these two forms p[4] is the exponent of x_i and p[5] that of x_j, so a reversed line
    // needs them exchanged.
    const bool swapExponents = reversed && (StartsWith(code, "LJ") || StartsWith(code, "LM"));
    for (Pair* e : {&At(i, j), &At(j, i)}) {
        e->departureCode = code;
        for (int k = 1; k <= 6; ++k) e->p[k] = p[k];
        if (swapExponents) std::swap(e->p[4], e->p[5]);
        e->tcCode = tc;
        e->vcCode = vc;
        for (int k = 0; k < 12; ++k) e->c[k] = e->d[k] = 0.0;
        // The constant, then the power coefficients of the line's first
        // compound, which is component j when the line is reversed.
        const int first = reversed ? 7 : 2;
        if (tc == "TC1") {
            e->c[1] = c[0];
            for (int k = 0; k < 5; ++k) e->c[first + k] = c[k + 1];
        }
        if (vc == "VC1") {
            e->d[1] = d[0];
            for (int k = 0; k < 5; ++k) e->d[first + k] = d[k + 1];
        }
    }
}

// count must not exceed kMaxTerms. The remaining entries are blanked so nothing of a longer
// earlier set survives. The loaded flag is set on (i, j) alone, the order in which the set-up
// checks read it, with i below j.
void MixHMX::StoreTerms(int i, int j, int count, const DepartureTerm* terms)
{
    tr1_ = Tr1Terms{};
    for (Pair* e : {&At(i, j), &At(j, i)}) {
        e->termCount = count;
        for (int k = 0; k < kMaxTerms; ++k) e->terms[k] = k < count ? terms[k] : DepartureTerm{};
    }
    At(i, j).departureLoaded = true;
}

bool MixHMX::LoadDepartureDefinition(const char* definition, int i, int j)
{
    if (!SizeTables(i, j) || definition == nullptr) return false;
    TextCursor cursor(definition);
    NextTextToken(cursor);
    // Six numbers are passed over to bring the cursor to the three counts.
    for (int k = 0; k < 6; ++k) RecordReal(cursor);
    const int count = RecordInt(cursor), per = RecordInt(cursor), exponential = RecordInt(cursor);
    // Checked before any row is read or stored, so a refused definition leaves the pair as it was.
    if (count < 0 || count > kMaxTerms || per < 3 || per > 4) return false;
    DepartureTerm terms[kMaxTerms];
    ReadTermRows(count, per, exponential, terms, [&cursor] { return RecordReal(cursor); }, [] {});
    StoreTerms(i, j, count, terms);
    return true;
}

bool MixHMX::LoadBuiltInPair(const char* line, int i, int j, int casI, int casJ)
{
    if (!SizeTables(i, j) || line == nullptr) return false;
    ClearPolynomials(At(i, j), At(j, i));
    TextCursor cursor(line);
    const int a = RecordInt(cursor);
    // The second number is read just to move the cursor; the first is enough to tell the order.
    RecordInt(cursor);
    const std::string code = NextTextToken(cursor);
    double p[7] = {}, c[6] = {}, d[6] = {};
    for (int k = 1; k <= 6; ++k) p[k] = RecordReal(cursor);
    const std::string tc = NextTextToken(cursor);
    for (double& v : c) v = RecordReal(cursor);
    const std::string vc = NextTextToken(cursor);
    for (double& v : d) v = RecordReal(cursor);
    // Reversed means the line's first compound is component j. If both components share a number,
    // the line counts as being in forward order.
    StorePair(i, j, !(a == casI) && a == casJ, code, p, tc, c, vc, d);
    // Emptied before the search, so a code that finds no definition cannot keep terms from an
    // earlier load.
    At(i, j).termCount = At(j, i).termCount = 0;
    At(i, j).departureLoaded = false;
    // A code without a definition gets no departure function (the set-up
    // then reports the pair as estimated) rather than another code's.
    for (int k = 0; k < BuiltInDepartureCount; ++k) {
        TextCursor head(BuiltInDepartureTable[k]);
        if (NextTextToken(head) == code) {
            LoadDepartureDefinition(BuiltInDepartureTable[k], i, j);
            break;
        }
    }
    return true;
}

// Records which of the first two components is ammonia, as the TR1 formulas are written in its
// mole fraction. Any other combination leaves the value as Prepare set it, zero.
int MixHMX::SetAmmoniaWaterIndex()
{
    const int c1 = Component(1) != nullptr ? Component(1)->casNumber : 0;
    const int c2 = Component(2) != nullptr ? Component(2)->casNumber : 0;
    if (c1 == kAmmoniaCas && c2 == kFluidWaterCas) AmmoniaWaterIndex() = 1;
    if (c1 == kFluidWaterCas && c2 == kAmmoniaCas) AmmoniaWaterIndex() = 2;
    return AmmoniaWaterIndex();
}

// Set-up from the built-in tables. The first line that names both compounds in either order is
// used; a pair without one is estimated.
int MixHMX::Initialize()
{
    Prepare();
    int result = 0;
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j) {
            At(i, j) = Pair{};
            At(j, i) = Pair{};
            const int a = Component(i) != nullptr ? Component(i)->casNumber : owner->componentCount;
            const int b = Component(j) != nullptr ? Component(j)->casNumber : 0;
            bool found = false;
            for (int k = 0; k < BuiltInPairCount && !found; ++k) {
                TextCursor cursor(BuiltInPairTable[k]);
                const int c1 = RecordInt(cursor), c2 = RecordInt(cursor);
                if ((c1 == a && c2 == b) || (c1 == b && c2 == a)) {
                    LoadBuiltInPair(BuiltInPairTable[k], i, j, a, b);
                    found = true;
                }
            }
            if (!found) {
                result = JoinMixCode(result, EstimatePair(i, j));
                SetCriticalCodesUnfitted(i, j);
            }
        }
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j)
            if (!At(i, j).departureLoaded && result != kMixPairUnusable) result = kMixPairEstimated;
    // The count test comes last, so it wins when both conditions fail. Only pair (1, 2) is
    // examined for the TR1 form.
    if (n_ > 1 && At(1, 2).departureCode == "TR1") {
        if (SetAmmoniaWaterIndex() == 0) result = kMixTr1NotAmmoniaWater;
        if (n_ != 2) result = kMixTr1NotBinary;
    }
    return result;
}

// Set-up from a file, with the same pair loop as Initialize but a full reading of the file for
// each pair.
int MixHMX::ReadFile(const char* path)
{
    Prepare();
    int result = 0;
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j) {
            At(i, j) = Pair{};
            At(j, i) = Pair{};
            const int code = ReadPairFromFile(path, i, j);
            result = JoinMixCode(result, code);
            // Any nonzero code puts the estimate in place of whatever was stored for the pair.
            if (code != 0) {
                result = JoinMixCode(result, EstimatePair(i, j));
                SetCriticalCodesUnfitted(i, j);
            }
        }
    if (n_ > 1 && At(1, 2).departureCode == "TR1") {
        if (n_ == 2) {
            // The index call stands first in the condition because it must run whatever result
            // holds: it sets the value the TR1 formulas need.
            if (SetAmmoniaWaterIndex() == 0 && result == 0) result = kMixTr1NotAmmoniaWater;
        } else {
            result = kMixTr1NotBinary;
        }
    }
    // A pair left without a departure function outranks the other codes, except that an unusable
    // pair keeps its own.
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j)
            if (!At(i, j).departureLoaded && result != kMixPairUnusable) return kMixPairEstimated;
    return result;
}

// Looks through the BNC block for the line of this pair, stores it and then fetches its departure
// terms. Without a readable file or a matching line the pair is reported as estimated.
int MixHMX::ReadPairFromFile(const char* path, int i, int j)
{
    if (!SizeTables(i, j) || path == nullptr) return kMixPairEstimated;
    ClearPolynomials(At(i, j), At(j, i));
    const int A = Component(i) != nullptr ? Component(i)->casNumber : 0;
    const int B = Component(j) != nullptr ? Component(j)->casNumber : 0;
    std::ifstream in(path);
    if (!in) return kMixPairEstimated;
    // The counted loops put a bound on the search, so a file without an end marker still finishes.
    for (int line = 0; line < 10000 && in; ++line) {
        const std::string word = ReadLineWord(in);
        SkipToNextLine(in);
        if (word == "@END") return kMixPairEstimated;
        if (word.empty() || (word[0] != '#' && word[0] != '@')) continue;
        const std::string keyword = word.substr(1);
        const std::string mnemonic = ReadLineWord(in);
        SkipToNextLine(in);
        // Passes over the comment lines that begin with ? and consumes the first line that does
        // not.
        for (int k = 0; k < 100 && in; ++k) {
            const std::string w = ReadLineWord(in);
            SkipToNextLine(in);
            if (w.empty() || w[0] != '?') break;
        }
        if (keyword != "BNC" || mnemonic != "BNC") continue;
        for (int entry = 0; entry < 8000 && in; ++entry) {
            const std::string head = ReadLineWord(in);
            SkipToNextLine(in);
            if (head.empty() || head[0] != '?') break;
            SkipToNextLine(in);
            // Each entry is read in full before its compounds are compared, because the stream has
            // to stand at the next heading whether or not it matches.
            const int a = CasFromText(ReadLineWord(in));
            const int b = CasFromText(ReadLineWord(in));
            const std::string code = ReadLineWord(in);
            double p[7] = {}, c[6] = {}, d[6] = {};
            for (int k = 1; k <= 6; ++k) p[k] = ReadLineReal(in);
            SkipToNextLine(in);
            const std::string tc = ReadLineWord(in);
            for (double& v : c) v = ReadLineReal(in);
            SkipToNextLine(in);
            const std::string vc = ReadLineWord(in);
            for (double& v : d) v = ReadLineReal(in);
            SkipToNextLine(in);
            SkipToNextLine(in);
            const bool same = a == A && b == B, reverse = a == B && b == A;
            if (!same && !reverse) continue;
            // Codes are checked before anything is stored: a longer text
            // would otherwise spill into a neighbouring field.
            if (code.size() > kMaxCode || tc.size() > kMaxCode || vc.size() > kMaxCode) return kFileFieldRefused;
            in.close();
            StorePair(i, j, !same, code, p, tc, c, vc, d);
            int result = 0;
            if (!same) {
                const bool estT = tc == "EST", estV = vc == "EST";
                result = estT && estV ? -116 : estT ? -114 : estV ? -115 : 0;
            }
            // The departure blocks are searched in a new stream from the top of the file, so their
            // place relative to this block does not matter.
            const int departure = ReadDepartureFromFile(path, i, j, code);
            return result != 0 ? result : departure;
        }
    }
    return kMixPairEstimated;
}

// With the code ALL every pair receives the block bearing its own departure code; otherwise just
// pair (i, j) is filled. Flags are cleared first, so a pair whose block is absent shows up as not
// loaded.
int MixHMX::ReadDepartureFromFile(const char* path, int i, int j, const std::string& code)
{
    if (!SizeTables(i, j) || path == nullptr) return 0;
    const bool all = code == "ALL";
    if (all) {
        for (Pair& p : pairs_) p.departureLoaded = false;
    } else {
        At(i, j).departureLoaded = false;
    }
    std::ifstream in(path);
    if (!in) return 0;
    int status = 0;
    for (int line = 0; line < 2000 && in; ++line) {
        const std::string word = ReadLineWord(in);
        SkipToNextLine(in);
        while (in.peek() == '\n') in.get();
        if (word == "@END") break;
        if (word != "#MXM") continue;
        const std::string mnemonic = ReadLineWord(in);
        SkipToNextLine(in);
        SkipToNextLine(in);
        for (int k = 0; k < 100 && in.peek() == '?'; ++k) SkipToNextLine(in);
        SkipToNextLine(in);
        bool refused = mnemonic.size() > kMaxCode;
        // All six descriptors are read even after a refusal, to keep the stream in step.
        for (int k = 0; k < 6; ++k)
            if (ReadLineWord(in).size() > kMaxDescriptor) refused = true;
        SkipToNextLine(in);
        SkipToNextLine(in);
        std::string countLine;
        std::getline(in, countLine);
        char* end = nullptr;
        // Each call resumes where the last one stopped. A missing number reads as 0, so a line
        // without the second count fails the range test below.
        const long count = std::strtol(countLine.c_str(), &end, 10);
        const long per = std::strtol(end, &end, 10);
        const long exponential = std::strtol(end, &end, 10);
        if (count < 0 || count > kMaxTerms || per < 3 || per > 4) refused = true;
        // A refused block is skipped but the search goes on. The status is kept even if later
        // blocks load.
        if (refused) {
            status = kFileFieldRefused;
            continue;
        }
        DepartureTerm terms[kMaxTerms];
        ReadTermRows(static_cast<int>(count), static_cast<int>(per), static_cast<int>(exponential), terms,
                     [&in] { return ReadLineReal(in); }, [&in] { SkipToNextLine(in); });
        // The loop does not stop at a match, so a later block with the same code replaces an
        // earlier one.
        if (!all && mnemonic == code) StoreTerms(i, j, static_cast<int>(count), terms);
        if (all)
            for (int a = 1; a <= n_; ++a)
                for (int b = a + 1; b <= n_; ++b)
                    if (At(a, b).departureCode == mnemonic) StoreTerms(a, b, static_cast<int>(count), terms);
    }
    return status;
}

// Starts from mole-fraction sums of reducing temperature and volume, then adds a correction for
// each pair. The component values are left in reducingT_ and reducingV_, where
// CompositionDerivatives picks them up.
int MixHMX::GetReducingValues(const double* x, double& Tred_, double& rhored_)
{
    double T = 0.0, v = 0.0;
    double* Tr = reducingT_.data();
    double* vr = reducingV_.data();
    const int n = n_;
    for (int i = 1; i <= n; ++i) {
        double t = 0.0, r = 0.0;
        if (PureFluid* f = Component(i)) f->FormReducingValues(t, r);
        Tr[i] = t;
        // Mixing is done on volumes, so densities are inverted here and the sum is inverted back
        // at the end.
        vr[i] = r != 0.0 ? 1.0 / r : 0.0;
        T += x[i] * Tr[i];
        v += x[i] * vr[i];
    }
    const int k = owner != nullptr ? AmmoniaWaterIndex() : 0;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const Pair& p = At(i, j);
            const double ST = Tr[i] + Tr[j], SV = vr[i] + vr[j];
            const double xi = x[i], xj = x[j];
            if (p.departureCode == "LIN") {
                // Here p[1] is a multiplier: 1 leaves the linear sum unchanged. The LM form uses
                // it the same way.
                T += (p.p[1] - 1.0) * xi * xj * ST;
                v += (p.p[2] - 1.0) * xi * xj * SV;
            } else if (StartsWith(p.departureCode, "LM")) {
                if (xi > 1e-10 && xj > 1e-10) {
                    T += (p.p[1] - 1.0) * std::pow(xi, p.p[4]) * std::pow(xj, p.p[5]) * ST;
                    v += (p.p[2] - 1.0) * xi * xj * SV;
                }
            } else if (StartsWith(p.departureCode, "LJ")) {
                if (xi > 1e-12 && xj > 1e-12) {
                    // Here p[1] is an absolute shift: 20 with unit exponents adds 20 * 0.5 * 0.5 =
                    // 5 for an equimolar binary.
                    T += p.p[1] * std::pow(xi, p.p[4]) * std::pow(xj, p.p[5]);
                    v += p.p[2] * xi * xj;
                }
            } else if (p.departureCode == "TR1") {
                const double xa = k == 2 ? xj : xi;
                // The last product turns the linear sum into x_i^2 T_i + x_j^2 T_j, since x_i -
                // x_i x_j = x_i^2 in a binary. The first product is then the cross term, written
                // in the ammonia fraction.
                T += p.p[1] * xa * (1.0 - std::pow(xa, p.p[3])) * ST - xi * xj * ST;
                v += p.p[2] * xa * (1.0 - std::pow(xa, p.p[4])) * SV - xi * xj * SV;
            }
        }
    if (std::fabs(T) > 5e-13 && std::fabs(v) > 5e-13) {
        Tred_ = T;
        rhored_ = 1.0 / v;
    } else {
        // Placeholder values that keep later divisions finite when the sums vanish.
        Tred_ = 100.0;
        rhored_ = 10.0;
    }
    return 0;
}

// Overwrites its arguments: T becomes tau = Tr / T and rho becomes delta. With Tr = 300, T = 150
// turns into 2. A zero temperature gives tau = 0, for which ResidualPhi leaves out the pair terms.
void MixHMX::ReduceState(const double* x, double& T, double& rho)
{
    double Tr = 0.0, rr = 0.0;
    if (owner != nullptr) owner->GetReducingValues(x, Tr, rr);
    T = T != 0.0 ? Tr / T : 0.0;
    rho = rr != 0.0 ? rho / rr : 0.0;
}

// Returns one derivative kind of the departure sum, keeping exponentials per code so that several
// kinds at one state share them. tau and delta must be positive because of the logarithms; the
// callers check this.
double MixHMX::GenericDeparture(const Pair& pair, int itau, int idelta, double tau, double delta)
{
    const int kind = itau + 4 * idelta;
    const int slotIndex = DepartureCache::SlotOf(pair.departureCode);
    DepartureCache::Slot local;
    // Pairs with the same code share a slot, which holds as long as the code determines their
    // terms. A code without a slot works in local storage.
    DepartureCache::Slot& s = slotIndex > 0 ? cache.slots[slotIndex] : local;
    if (slotIndex > 0 && tau == s.tau && delta == s.delta && s.valid[kind]) return s.value[kind];
    // A new state makes every stored kind stale, so all flags fall before the exponentials are
    // rebuilt. At a known state with just this kind absent, the stored exponentials are reused.
    if (slotIndex == 0 || tau != s.tau || delta != s.delta) {
        for (bool& v : s.valid) v = false;
        const double lnDelta = std::log(delta), lnTau = std::log(tau);
        for (int k = 0; k < pair.termCount; ++k) {
            const DepartureTerm& t = pair.terms[k];
            // Zero for l = 0 removes the damping factor; delta^0 would have put in exp(-1).
            s.deltaL[k] = t.l != 0.0 ? std::pow(delta, t.l) : 0.0;
            s.E[k] = t.N * std::exp(t.d * lnDelta + t.t * lnTau - s.deltaL[k]);
        }
        s.value[0] = DepartureKind(0, 0, pair.termCount, pair.terms, s.E, s.deltaL);
        s.valid[0] = true;
        s.tau = tau;
        s.delta = delta;
    }
    s.value[kind] = DepartureKind(itau, idelta, pair.termCount, pair.terms, s.E, s.deltaL);
    s.valid[kind] = true;
    return s.value[kind];
}

double MixHMX::Tr1Departure(const Pair& pair, int itau, int idelta, double tau, double delta, double xa)
{
    // The term values depend on (tau, delta, x_a) only; the property
    // routines ask for several kinds at one state.
    Tr1Terms& c = tr1_;
    if (!(c.tau == tau && c.delta == delta && c.xa == xa && c.pair == &pair)) {
        // The weights below are defined for 14 positions, so further terms are left out.
        c.count = pair.termCount < 14 ? pair.termCount : 14;
        const double lnTau = std::log(tau), lnDelta = std::log(delta);
        for (int k = 0; k < c.count; ++k) {
            c.terms[k] = pair.terms[k];
            c.terms[k].l = std::trunc(c.terms[k].l);
            // The weight follows from the position: terms 0 to 5 are independent of composition, 6
            // to 12 scale with xa and term 13 with its square.
            const double u = k < 6 ? 1.0 : k < 13 ? xa : xa * xa;
            c.dl[k] = c.terms[k].l > 0.0 ? std::pow(delta, c.terms[k].l) : 0.0;
            c.E[k] = c.terms[k].N * u * std::exp(c.terms[k].t * lnTau + c.terms[k].d * lnDelta - c.dl[k]);
        }
        // Vanishes at both pure ends when p[5] is positive; xa = 0.5 with p[5] = 1 gives 0.25.
        c.factor = (1.0 - std::pow(xa, pair.p[5])) * xa;
        c.tau = tau;
        c.delta = delta;
        c.xa = xa;
        c.pair = &pair;
    }
    return c.factor * DepartureKind(itau, idelta, c.count, c.terms, c.E, c.dl);
}

double MixHMX::Tr1DepartureSlope(const Pair& pair, double tau, double delta, double xa) const
{
    // The departure is xa (1 - xa^gamma) (S0 + xa S1 + xa^2 S2), the three
    // sums over the term groups Tr1Departure weights by 1, xa and xa^2.
    const int count = pair.termCount < 14 ? pair.termCount : 14;
    const double lnTau = std::log(tau), lnDelta = std::log(delta);
    double S[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < count; ++k) {
        const DepartureTerm& t = pair.terms[k];
        const double l = std::trunc(t.l);
        const double dl = l > 0.0 ? std::pow(delta, l) : 0.0;
        // The sums stay unweighted because the powers of xa take part in the differentiation
        // below.
        S[k < 6 ? 0 : k < 13 ? 1 : 2] += t.N * std::exp(t.t * lnTau + t.d * lnDelta - dl);
    }
    const double gamma = pair.p[5];
    const double f = xa * (1.0 - std::pow(xa, gamma));
    const double df = 1.0 - (1.0 + gamma) * std::pow(xa, gamma);
    // Product rule on the factor f and the weighted sums. With gamma = 1 and xa = 0.5, df is 0 and
    // f is 0.25, so just the second part remains.
    return df * (S[0] + xa * S[1] + xa * xa * S[2]) + f * (S[1] + 2.0 * xa * S[2]);
}

// Slopes of reducing temperature, reducing volume and residual function with respect to each mole
// fraction, at fixed tau and delta and with the fractions treated as independent. On false the
// arrays may be partly filled and must not be used.
bool MixHMX::CompositionDerivatives(const double* x, double tau, double delta, double* dT, double* dV, double* dA)
{
    if (owner == nullptr || x == nullptr || n_ < 1) return false;
    const int n = n_;
    double Tsum = 0.0, rsum = 0.0;
    // Called to refresh the component tables for this state; the two sums are not used.
    GetReducingValues(x, Tsum, rsum);
    const double* Tr = reducingT_.data();
    const double* vr = reducingV_.data();
    // Mirrors GetReducingValues and ResidualPhi term by term, without the
    // cut-offs at trace fractions: the slopes are the limits there.
    const bool dense = delta > 1e-10;
    for (int i = 1; i <= n; ++i) {
        dT[i] = Tr[i];
        dV[i] = vr[i];
        PureFluid* f = Component(i);
        dA[i] = dense && f != nullptr && f->form != nullptr ? f->form->ResidualPhi(0, 0, tau, delta, nullptr) : 0.0;
    }
    const int k = AmmoniaWaterIndex();
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const Pair& p = At(i, j);
            const double ST = Tr[i] + Tr[j], SV = vr[i] + vr[j];
            const double xi = x[i], xj = x[j];
            const std::string& code = p.departureCode;
            const bool lm = StartsWith(code, "LM"), lj = StartsWith(code, "LJ");
            if (code == "LIN") {
                dT[i] += (p.p[1] - 1.0) * xj * ST;
                dT[j] += (p.p[1] - 1.0) * xi * ST;
                dV[i] += (p.p[2] - 1.0) * xj * SV;
                dV[j] += (p.p[2] - 1.0) * xi * SV;
            } else if (lm || lj) {
                double si = 0.0, sj = 0.0;
                if (!PowerSlope(xi, p.p[4], si) || !PowerSlope(xj, p.p[5], sj)) return false;
                const double a = lm ? (p.p[1] - 1.0) * ST : p.p[1];
                const double b = lm ? (p.p[2] - 1.0) * SV : p.p[2];
                dT[i] += a * si * std::pow(xj, p.p[5]);
                dT[j] += a * std::pow(xi, p.p[4]) * sj;
                dV[i] += b * xj;
                dV[j] += b * xi;
                if (dense && tau > 0.0 && p.termCount > 0) {
                    const double F = p.p[3] * GenericDeparture(p, 0, 0, tau, delta);
                    // The departure is x_i x_j F, so the slope for one fraction carries the other.
                    dA[i] += xj * F;
                    dA[j] += xi * F;
                }
            } else if (code == "TR1") {
                const int a = k == 2 ? j : i;
                const double xa = x[a];
                // Slope of xa (1 - xa^p[3]); the four subtractions below differentiate the x_i x_j
                // products of the TR1 branch in GetReducingValues.
                dT[a] += p.p[1] * (1.0 - (1.0 + p.p[3]) * std::pow(xa, p.p[3])) * ST;
                dV[a] += p.p[2] * (1.0 - (1.0 + p.p[4]) * std::pow(xa, p.p[4])) * SV;
                dT[i] -= xj * ST;
                dT[j] -= xi * ST;
                dV[i] -= xj * SV;
                dV[j] -= xi * SV;
                if (dense && tau > 0.0) dA[a] += Tr1DepartureSlope(p, tau, delta, xa);
            }
        }
    return true;
}

double MixHMX::ResidualPhi(int itau, int idelta, double tau, double delta, const double* x)
{
    if (delta <= 1e-10 || x == nullptr) return 0.0;
    double sum = 0.0;
    for (int i = 1; i <= n_; ++i)
        if (x[i] > 1e-12)
            if (PureFluid* f = Component(i); f != nullptr && f->form != nullptr)
                sum += x[i] * f->form->ResidualPhi(itau, idelta, tau, delta, nullptr);
    // Component terms still count at tau = 0, but the departure sums take its logarithm.
    if (tau <= 0.0) return sum;
    const int k = AmmoniaWaterIndex();
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j) {
            if (x[i] <= 1e-12 || x[j] <= 1e-12) continue;
            const Pair& p = At(i, j);
            if (p.departureCode == "TR1") {
                sum += Tr1Departure(p, itau, idelta, tau, delta, k == 2 ? x[j] : x[i]);
            } else if ((StartsWith(p.departureCode, "LJ") || StartsWith(p.departureCode, "LM")) && p.termCount > 0) {
                // p[3] scales the shared departure function for this pair; 0 switches it off.
                sum += x[i] * x[j] * p.p[3] * GenericDeparture(p, itau, idelta, tau, delta);
            }
        }
    return sum;
}

// Estimates the critical point from pair curves. A composition within 1e-8 of a pure component
// returns that component's constants.
int MixHMX::GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string*)
{
    ierr = 0;
    for (int i = 1; i <= n_; ++i)
        if (std::fabs(x[i] - 1.0) < 1e-8) {
            const PureFluid* f = Component(i);
            Tc = f != nullptr ? f->Tc : 0.0;
            Pc = f != nullptr ? f->Pc : 0.0;
            rhoc = f != nullptr ? f->rhoc : 0.0;
            return 0;
        }
    double W = 0.0, ST = 0.0, SV = 0.0;
    for (int i = 1; i <= n_; ++i)
        for (int j = i + 1; j <= n_; ++j) {
            const PureFluid* fi = Component(i);
            const PureFluid* fj = Component(j);
            if (fi == nullptr || fj == nullptr) continue;
            const Pair& p = At(i, j);
            // Projects the mixture onto the binary i-j so that the two fractions add up to 1: x_i
            // = 0.2 and x_j = 0.3 give 0.45 and 0.55.
            const double yi = 0.5 * (1.0 + x[i] - x[j]), yj = 0.5 * (1.0 - x[i] + x[j]);
            W += x[i] * x[j];
            double Tij = yi * fi->Tc + yj * fj->Tc;
            double Vij = yi / fi->rhoc + yj / fj->rhoc;
            auto poly = [&](const double* c) {
                double s = c[1], pi = 1.0, pj = 1.0;
                for (int k = 0; k < 5; ++k) {
                    pi *= yi;
                    pj *= yj;
                    s += c[2 + k] * pi + c[7 + k] * pj;
                }
                // The leading product makes the correction vanish at both pure ends.
                return yi * yj * s;
            };
            // An unknown code keeps the weighted mean and flags it in ierr.
            if (p.tcCode == "TC1") Tij += poly(p.c); else ierr = 1;
            if (p.vcCode == "VC1") Vij += poly(p.d); else ierr = 1;
            ST += x[i] * x[j] * Tij;
            SV += x[i] * x[j] * Vij;
        }
    if (W > 1e-10) {
        // Averages the pair values with weights x_i x_j. In a binary the weight cancels and the
        // pair's own curve remains.
        Tc = ST / W;
        rhoc = W / SV;
    } else {
        Tc = 300.0;
        rhoc = 10.0;
        ierr = 1;
    }
    Pc = 0.0;
    if (owner != nullptr) owner->Pressure(Tc, rhoc, x, Pc);
    // A negative pressure at the estimated point is replaced by the first component's critical
    // pressure.
    if (Pc < 0.0 && Component(1) != nullptr) Pc = Component(1)->Pc;
    return 0;
}
