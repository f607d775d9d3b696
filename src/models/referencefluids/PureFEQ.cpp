#include "models/referencefluids/PureFEQ.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>

#include "foundation/LineReaders.h"
#include "foundation/PowInt.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

bool IsInteger(double v) { return std::fabs(v - std::round(v)) < 1e-20 && std::fabs(v) < 1e6; }

// base^p, by repeated squaring for a negative base (p truncated) so that
// (delta - eps)^2 stays defined below eps.
double SignedPow(double base, double p)
{
    if (base < 0.0) return PowInt(base, static_cast<int>(p));
    if (IsInteger(p)) return PowInt(base, static_cast<int>(p));
    return std::pow(base, p);
}

double SmallGuard(double v)
{
    if (std::fabs(v) < 1e-10) return v < 0.0 ? -1e-10 : 1e-10;
    return v;
}

constexpr double kLn2 = 0.69314718055994530942;
// A bell-shaped term is left out where its bound, for the value and each delta
// derivative, stays below 1e-17 of the plain terms' sum for that derivative:
// under a tenth of the rounding that sum carries already.
const double kLnLeaveOut = std::log(1e-17);

// Bounds of ln x for positive x from its binary exponent, 2^e <= x < 2^(e+1):
// no logarithm needed. Infinity and NaN give +inf above.
double LnAbove(double x)
{
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    if (biased == 0x7ff) return std::numeric_limits<double>::infinity();
    return (biased == 0 ? -1022 : biased - 1022) * kLn2;
}

double LnBelow(double x)
{
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7ff);
    return (biased == 0 ? -1075 : biased - 1023) * kLn2;
}

// A non-negative integer exponent up to the power table's size, else -1.
int SmallPower(double v, int limit)
{
    return IsInteger(v) && v >= 0.0 && v <= limit ? static_cast<int>(std::round(v)) : -1;
}

// Values a term may carry: N, t, d, l and up to eight more.
constexpr int kMaxTermValues = 12;

// The six counts of a Helmholtz section as read: plain terms and the values
// each carries, critical-region terms and theirs, and a spare pair of the
// same kinds. False, with why, for a count that is no whole number within
// its range.
bool ReadFeqCounts(const double (&read)[6], int (&n)[6], std::string& why)
{
    struct Rule {
        const char* name;
        int ceiling;
    };
    static constexpr Rule kRules[6] = {
        {"FEQ term count", PureFEQ::kMaxTerms},         {"FEQ values per term", kMaxTermValues},
        {"FEQ critical-region term count", PureFEQ::kMaxCritical}, {"FEQ values per critical-region term", kMaxTermValues},
        {"FEQ spare term count", PureFEQ::kMaxTerms},   {"FEQ values per spare term", kMaxTermValues},
    };
    for (int i = 0; i < 6; ++i)
        if (!RecordCount(kRules[i].name, read[i], kRules[i].ceiling, n[i], why)) return false;
    return true;
}

std::string TermsOverCapacity(int terms, int crit)
{
    return "FEQ term count " + std::to_string(terms) + " and critical-region term count " + std::to_string(crit) +
           " together are above the capacity " + std::to_string(PureFEQ::kMaxTerms);
}

// 2^(j/32), j = 0..31, rounded once from extended precision.
struct ExpTable {
    double v[32];
    ExpTable()
    {
        for (int j = 0; j < 32; ++j) v[j] = static_cast<double>(std::exp2l(j / 32.0L));
    }
};
const ExpTable kExpTable;

// e^x for the shared evaluation, within about an ulp of std::exp: x = (32 m
// + j) ln2/32 + r with |r| <= ln2/64, e^r - 1 by its series to r^6 (the rest
// below 4e-18). Outside (-708, 709) std::exp answers.
inline double SharedExp(double x)
{
    if (!(x > -708.0 && x < 709.0)) return std::exp(x);
    constexpr double kShift = 0x1.8p52;
    constexpr double kStepHi = 0x1.62e42feep-1 / 32.0, kStepLo = 0x1.a39ef35793c76p-33 / 32.0;  // ln2/32 in two parts
    constexpr double kInvStep = 32.0 / 0.69314718055994530942;
    const double shifted = x * kInvStep + kShift;
    const auto k = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kShift));
    const double kd = shifted - kShift;
    const double r = (x - kd * kStepHi) - kd * kStepLo;
    const double p = r * (1.0 + r * (1.0 / 2.0 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0 + r * (1.0 / 720.0))))));
    const double t = kExpTable.v[k & 31];
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>((k >> 5) + 1023) << 52);
    return scale * (t + t * p);
}

// A bell's delta part delta^d exp(c2 u^2), u = delta - c5: E = c2 u^2 and
// the ratios delta^k d^k(part)/ddelta^k / part, k = 0..3, in f.
inline void BellDeltaPart(double c2, double c5, double d, double delta, double& E, double (&f)[4])
{
    const double u = SmallGuard(delta - c5);
    E = c2 * u * u;
    const double s = 2.0 * c2 * delta;
    const double a = d + s * u;       // delta d ln(part)/ddelta
    const double a1 = s * delta - d;  // delta^2 d2 ln(part)/ddelta2
    f[0] = 1.0;
    f[1] = a;
    f[2] = a * a + a1;
    f[3] = a * (a * a + 3.0 * a1) + 2.0 * d;
}

// Whether a bell whose value is at most e^lnBound, with derivative ratios f,
// stays below 1e-17 of scale[j] in every delta derivative j.
bool Negligible(double lnBound, const double (&f)[4], const double (&scale)[4])
{
    double worst = 0.0;  // largest |f_j| / scale_j
    for (int j = 0; j < 4; ++j) {
        const double r = std::fabs(f[j]);
        if (r == 0.0) continue;
        if (!(scale[j] > 0.0)) return false;
        worst = std::max(worst, r / scale[j]);
    }
    // 0.01: the rounding of the bound's own terms.
    return worst == 0.0 || lnBound + LnAbove(worst) + 0.01 <= kLnLeaveOut;
}

}  // namespace

int PureFEQ::GetReducingValues(const double*, double& Tr, double& rhor)
{
    Tr = Tred;
    rhor = rhored;
    return 0;
}

int PureFEQ::GetCriticalPoint(double& tc, double& pc, double& dc)
{
    tc = Tc;
    pc = Pc;
    dc = Dc;
    return 0;
}

bool PureFEQ::StoreTerms(int terms, int crit, const Term* table)
{
    if (terms < 0 || crit < 0 || crit > kMaxCritical || terms + crit > kMaxTerms) return false;
    // Distinct (l, gamma) pairs, counted before anything is stored.
    double pl[kMaxTerms], pg[kMaxTerms];
    int pairs = 0;
    for (int i = 0; i < terms + crit; ++i) {
        bool seen = false;
        for (int k = 0; k < pairs && !seen; ++k)
            seen = std::fabs(pl[k] - table[i].l) < 1e-10 && std::fabs(pg[k] - table[i].gamma) < 1e-10;
        if (!seen) {
            pl[pairs] = table[i].l;
            pg[pairs] = table[i].gamma;
            ++pairs;
        }
    }
    if (pairs > kMaxPairs) return false;
    for (int i = 0; i < terms + crit; ++i) terms_[i] = table[i];
    nTerms = terms;
    nCrit = crit;
    return true;
}

void PureFEQ::BuildTables()
{
    double ts[kMaxTerms], ds[kMaxTerms], pl[kMaxTerms], pg[kMaxTerms];
    nDistinctT_ = nDistinctD_ = nPairs_ = 0;
    auto add = [](double* list, int& n, double v) {
        for (int k = 0; k < n; ++k)
            if (std::fabs(list[k] - v) < 1e-10) return;
        list[n++] = v;
    };
    for (int i = 0; i < nTerms + nCrit; ++i) {
        add(ts, nDistinctT_, terms_[i].t);
        add(ds, nDistinctD_, terms_[i].d);
        bool seen = false;
        for (int k = 0; k < nPairs_ && !seen; ++k)
            seen = std::fabs(pl[k] - terms_[i].l) < 1e-10 && std::fabs(pg[k] - terms_[i].gamma) < 1e-10;
        if (!seen) {
            pl[nPairs_] = terms_[i].l;
            pg[nPairs_] = terms_[i].gamma;
            ++nPairs_;
        }
    }
    PlanSharedEvaluation();
    cacheValid_ = tauDerivativesValid_ = false;
    cachedTau_ = cachedDelta_ = 0.0;
    factorTau_ = 0.0;
}

// The order and constants of the shared evaluation; shared_ false (every
// state term by term) for an equation outside its forms.
void PureFEQ::PlanSharedEvaluation()
{
    shared_ = true;
    maxPower_ = 0;
    nPlain_ = nPlainPairs_ = nGroups_ = nSlots_ = nBells_ = nNonanalytic_ = 0;
    dMin_ = dMax_ = nTerms + nCrit > 0 ? terms_[0].d : 0.0;
    auto power = [this](double v) {
        const int p = SmallPower(v, kMaxPower);
        if (p < 0) shared_ = false;
        maxPower_ = std::max(maxPower_, p);
        return p;
    };
    for (int i = 0; i < nTerms + nCrit; ++i) {
        dMin_ = std::min(dMin_, terms_[i].d);
        dMax_ = std::max(dMax_, terms_[i].d);
    }
    // Plain terms, pair by pair.
    int pairOf[kMaxTerms];
    for (int i = 0; i < nTerms; ++i) {
        const Term& term = terms_[i];
        int k = 0;
        while (k < nPlainPairs_ && !(std::fabs(pairL_[k] - term.l) < 1e-10 && std::fabs(pairGamma_[k] - term.gamma) < 1e-10)) ++k;
        if (k == nPlainPairs_) {
            pairL_[k] = term.l;
            pairGamma_[k] = term.gamma;
            pairPower_[k] = power(term.l);
            ++nPlainPairs_;
        }
        pairOf[i] = k;
    }
    // A plain term whose d is no small integer joins no group.
    for (int i = 0; i < nTerms; ++i) power(terms_[i].d);
    auto place = [this](const Term& term, int dk) {
        const int n = nPlain_++;
        int slot = 0;
        while (slot < nSlots_ && std::fabs(slotT_[slot] - term.t) >= 1e-10) ++slot;
        if (slot == nSlots_) {
            slotT_[slot] = term.t;
            slotInteger_[slot] = IsInteger(term.t) && std::fabs(term.t) <= 64.0;
            ++nSlots_;
        }
        const double t = term.t;
        plainSlot_[n] = slot;
        plainPower_[n] = dk;
        plainN_[n] = term.N;
        plainD_[n] = term.d;
        plainF_[n][0] = t;
        plainF_[n][1] = t * (t - 1.0);
        plainF_[n][2] = t * (t - 1.0) * (t - 2.0);
    };
    for (int k = 0; k < nPlainPairs_; ++k) {
        pairStart_[k] = nGroups_;
        for (int dk = 0; dk <= kMaxPower; ++dk) {
            const int first = nPlain_;
            for (int i = 0; i < nTerms; ++i)
                if (pairOf[i] == k && SmallPower(terms_[i].d, kMaxPower) == dk) place(terms_[i], dk);
            if (nPlain_ == first) continue;
            const double d = dk;
            groupStart_[nGroups_] = first;
            groupPower_[nGroups_] = dk;
            groupD_[nGroups_][0] = d;
            groupD_[nGroups_][1] = d * d;
            groupD_[nGroups_][2] = d * d * d;
            ++nGroups_;
        }
    }
    pairStart_[nPlainPairs_] = nGroups_;
    groupStart_[nGroups_] = nPlain_;
    for (int i = nTerms; i < nTerms + nCrit; ++i) {
        const Term& term = terms_[i];
        if (std::fabs(term.c[5]) >= 1e-12) {
            nonanalyticTerm_[nNonanalytic_++] = i;
            continue;
        }
        const int b = nBells_++;
        bellPower_[b] = power(term.d);
        if (!(term.l == 2.0 && term.c[0] == 2.0 && term.c[1] <= 0.0 && term.c[2] <= 0.0 && term.N != 0.0)) shared_ = false;
        bellN_[b] = term.N;
        bellLnN_[b] = term.N != 0.0 ? std::log(std::fabs(term.N)) : 0.0;
        bellT_[b] = term.t;
        bellD_[b] = term.d;
        bellC2_[b] = term.c[1];
        bellC3_[b] = term.c[2];
        bellC4_[b] = term.c[3];
        bellC5_[b] = term.c[4];
    }
}

void PureFEQ::WriteOwner()
{
    R = Rreported;
    if (auto* fluid = dynamic_cast<PureFluid*>(owner)) {
        fluid->molarMass = molarMass;
        fluid->TcEq = Tc;
        fluid->PcEq = Pc;
        fluid->triplePointPressure = Ptp;
        fluid->triplePointLiquidDensity = Dtp;
    }
}

// Limits, the twelve fixed values in record order and the counts, once the
// terms are stored.
void PureFEQ::StoreConstants(const double* lim, const double* fixed, const int* n, const std::string& igWord)
{
    Tmin = lim[0];
    Tmax = lim[1];
    Pmax = lim[2];
    DmaxRead = Dmax = lim[3];
    molarMass = fixed[0];
    Ttp = fixed[1];
    Ptp = fixed[2];
    Dtp = fixed[3];
    Tnbp = fixed[4];
    acentric = fixed[5];
    Tc = fixed[6];
    Pc = fixed[7];
    Dc = fixed[8];
    Tred = fixed[9];
    rhored = fixed[10];
    Rreported = fixed[11];
    nCoef = n[1];
    nCoefCrit = n[3];
    nSpare = n[4];
    nCoefSpare = n[5];
    if (auto* fluid = dynamic_cast<PureFluid*>(owner)) fluid->idealGasWord = igWord;
    WriteOwner();
    BuildTables();
}

const char* PureFEQ::ReadRecord(const char* text)
{
    TextCursor cursor(text);
    readStatus = 0;
    readMessage.clear();
    double lim[4];
    for (double& v : lim) v = RecordReal(cursor);
    const std::string igWord = RecordWord(cursor);
    double fixed[12];
    for (double& v : fixed) v = RecordReal(cursor);
    double counted[6];
    for (double& v : counted) v = RecordReal(cursor);
    int n[6] = {};
    if (!ReadFeqCounts(counted, n, readMessage)) {
        readStatus = kRecordBadCount;
        return cursor.position;
    }
    if (n[0] + n[2] > kMaxTerms) {
        readStatus = kRecordOverCapacity;
        readMessage = TermsOverCapacity(n[0], n[2]);
        return cursor.position;
    }
    Term table[kMaxTerms];
    for (int i = 0; i < n[0]; ++i) {
        Term& term = table[i];
        term.N = RecordReal(cursor);
        term.t = RecordReal(cursor);
        term.d = RecordReal(cursor);
        term.l = RecordReal(cursor);
        term.gamma = RecordReal(cursor);
        if (n[1] < 5) term.gamma = 1.0;
    }
    for (int i = n[0]; i < n[0] + n[2]; ++i) {
        Term& term = table[i];
        term.N = RecordReal(cursor);
        term.t = RecordReal(cursor);
        term.d = RecordReal(cursor);
        term.l = RecordReal(cursor);
        for (double& v : term.c) v = RecordReal(cursor);
        term.gamma = 1.0;
    }
    if (!StoreTerms(n[0], n[2], table)) {
        readStatus = kRecordOverCapacity;
        return cursor.position;
    }
    StoreConstants(lim, fixed, n, igWord);
    return cursor.position;
}

std::string PureFEQ::WriteRecord() const
{
    std::string out;
    auto real = [&out](double v) { (out += ' ') += FormatRecordReal(v); };
    for (double v : {Tmin, Tmax, Pmax, DmaxRead}) real(v);
    const auto* fluid = dynamic_cast<const PureFluid*>(owner);
    (out += ' ') += (fluid != nullptr && !fluid->idealGasWord.empty() ? fluid->idealGasWord : std::string("CPP"));
    for (double v : {molarMass, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, Dc, Tred, rhored, Rreported}) real(v);
    for (int v : {nTerms, 5, nCrit, nCoefCrit, nSpare, nCoefSpare}) (out += ' ') += std::to_string(v);
    for (int i = 0; i < nTerms; ++i)
        for (double v : {terms_[i].N, terms_[i].t, terms_[i].d, terms_[i].l, terms_[i].gamma}) real(v);
    for (int i = nTerms; i < nTerms + nCrit; ++i) {
        for (double v : {terms_[i].N, terms_[i].t, terms_[i].d, terms_[i].l}) real(v);
        for (double v : terms_[i].c) real(v);
    }
    return out;
}

int PureFEQ::ReadFile(const char* path)
{
    std::ifstream in(path);
    if (!in) return 0;
    readStatus = 0;
    readMessage.clear();
    auto* fluid = dynamic_cast<PureFluid*>(owner);
    const std::string word = fluid != nullptr ? fluid->eosWord : "FEQ";
    if (!SeekFluidFileSection(in, "#EOS", word)) return 0;
    auto skip = [&in]() { SkipFluidFileComments(in); };
    auto one = [&in]() { return ReadFluidFileValue(in); };
    double lim[4];
    for (double& v : lim) v = one();
    skip();
    const std::string igWord = ReadLineWord(in).substr(0, 3);
    SkipToNextLine(in);
    double fixed[6];
    for (double& v : fixed) v = one();
    skip();
    const double tc = ReadLineReal(in), pc = ReadLineReal(in), dc = ReadLineReal(in);
    SkipToNextLine(in);
    skip();
    const double tr = ReadLineReal(in), dr = ReadLineReal(in);
    SkipToNextLine(in);
    const double r = one();
    skip();
    double counted[6];
    for (double& v : counted) v = ReadLineReal(in);
    SkipToNextLine(in);
    int n[6] = {};
    if (!ReadFeqCounts(counted, n, readMessage)) {
        readStatus = kRecordBadCount;
        return kFileSectionRefused;
    }
    if (n[0] + n[2] > kMaxTerms) {
        readStatus = kRecordOverCapacity;
        readMessage = TermsOverCapacity(n[0], n[2]);
        return kFileSectionRefused;
    }
    Term table[kMaxTerms];
    for (int i = 0; i < n[0] + n[2]; ++i) {
        skip();
        Term& term = table[i];
        term.N = ReadLineReal(in);
        term.t = ReadLineReal(in);
        term.d = ReadLineReal(in);
        term.l = ReadLineReal(in);
        if (i < n[0]) term.gamma = n[1] == 5 ? ReadLineReal(in) : 1.0;
        else
            for (double& v : term.c) v = ReadLineReal(in);
        SkipToNextLine(in);
    }
    if (!StoreTerms(n[0], n[2], table)) {
        readStatus = kRecordOverCapacity;
        return kFileSectionRefused;
    }
    const double all[12] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], fixed[5], tc, pc, dc, tr, dr, r};
    StoreConstants(lim, all, n, igWord);
    return 0;
}

double PureFEQ::ResidualPhi(int itau, int idel, double tau, double delta, const double*)
{
    if (delta <= 1e-10 || tau <= 0.0) return 0.0;
    if (itau < 0 || idel < 0 || itau > 3 || idel > 3) return 0.0;
    if (!cacheValid_ || tau != cachedTau_ || delta != cachedDelta_) Evaluate(tau, delta);
    if (itau > 0 && !tauDerivativesValid_) EvaluateTauDerivatives();
    return phi_[itau][idel];
}

void PureFEQ::ResidualDeltaDerivatives(double tau, double delta, double (&r)[3])
{
    if (delta <= 1e-10 || tau <= 0.0) {
        r[0] = r[1] = r[2] = 0.0;
        return;
    }
    if (!cacheValid_ || tau != cachedTau_ || delta != cachedDelta_) Evaluate(tau, delta);
    for (int j = 1; j <= 3; ++j) r[j - 1] = phi_[0][j];
}

double PureFEQ::ResidualPhiAllTerms(int itau, int idel, double tau, double delta, double* magnitude) const
{
    if (magnitude != nullptr) *magnitude = 0.0;
    if (delta <= 1e-10 || tau <= 0.0) return 0.0;
    if (itau < 0 || idel < 0 || itau > 3 || idel > 3) return 0.0;
    double phi[4][4], sizes[4][4];
    EvaluateAllTerms(tau, delta, phi, magnitude != nullptr ? sizes : nullptr);
    if (magnitude != nullptr) *magnitude = sizes[itau][idel];
    return phi[itau][idel];
}

// The plain terms' N tau^t and the bells' tau parts with their tau
// derivative factors.
void PureFEQ::FormTauFactors(double tau)
{
    factorTau_ = tau;
    const double lnTau = std::log(tau);
    double tauPower[kMaxTerms];
    maxTauLog_ = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < nSlots_; ++k) {
        const double tl = slotT_[k] * lnTau;
        maxTauLog_ = std::max(maxTauLog_, tl);
        tauPower[k] = slotInteger_[k] ? PowInt(tau, static_cast<int>(slotT_[k])) : SharedExp(tl);
    }
    for (int n = 0; n < nPlain_; ++n) plainTau_[n] = plainN_[n] * tauPower[plainSlot_[n]];
    for (int c = 0; c < nGroups_; ++c) {
        double sum = 0.0;
        for (int n = groupStart_[c]; n < groupStart_[c + 1]; ++n) sum += plainTau_[n];
        groupTau_[c] = sum;
    }
    for (int b = 0; b < nBells_; ++b) {
        const double w = SmallGuard(tau - bellC4_[b]);
        const double t = bellT_[b], c3 = bellC3_[b];
        const double tl = t * lnTau;
        maxTauLog_ = std::max(maxTauLog_, tl);
        const double lnPart = tl + c3 * w * w;  // the square's part <= 0
        bellTau_[b] = bellN_[b] * SharedExp(lnPart);
        bellLnTau_[b] = bellLnN_[b] + lnPart;
        const double q = t + 2.0 * c3 * w * tau;   // tau d ln(part)/dtau
        const double q1 = -t + 2.0 * c3 * tau * tau;  // tau^2 d2 ln(part)/dtau2
        bellF_[b][0] = q;
        bellF_[b][1] = q * q + q1;
        bellF_[b][2] = q * q * q + 3.0 * q * q1 + 2.0 * t;
    }
}

// The delta derivatives tau^0 delta^j d^j alpha_r / ddelta^j of a new state
// in phi_[0][j]; the tau derivatives wait for the first request.
void PureFEQ::Evaluate(double tau, double delta)
{
    cachedTau_ = tau;
    cachedDelta_ = delta;
    cacheValid_ = true;
    tauDerivativesValid_ = false;
    leftOut_ = 0;
    if (shared_ && tau != factorTau_) FormTauFactors(tau);
    // Where one term's exponent could reach the cap of 100 the term-by-term
    // evaluation applies it; below, the shared factors give the same sums.
    const double lnHigh = LnAbove(delta), lnLow = LnBelow(delta);
    const double dLog = std::max(std::max(dMax_ * lnHigh, dMax_ * lnLow), std::max(dMin_ * lnHigh, dMin_ * lnLow));
    if (!shared_ || !(maxTauLog_ + dLog < 99.0)) {
        EvaluateAllTerms(tau, delta, phi_);
        tauDerivativesValid_ = true;
        return;
    }
    double* power = power_;
    power[0] = 1.0;
    for (int k = 1; k <= maxPower_; ++k) power[k] = power[k - 1] * delta;
    // Plain terms by pair (l, gamma): with g = gamma delta^l and a = d - l g,
    // theta = delta d/ddelta gives theta v = a v, theta^2 v = (a^2 - l lg) v and
    // theta^3 v = (a^3 - 3 l lg a - l^2 lg) v (lg = l g); the pair's sums
    // follow from the moments sum d^k v of its terms, and the terms of one d
    // share their delta factor.
    double sum[4] = {};
    for (int k = 0; k < nPlainPairs_; ++k) {
        const double l = pairL_[k];
        double E = 1.0, lg = 0.0;
        if (pairPower_[k] > 0) {
            const double g = pairGamma_[k] * power[pairPower_[k]];
            E = SharedExp(-g);
            lg = l * g;
        }
        pairE_[k] = E;
        pairLg_[k] = lg;
        double m0 = 0.0, m1 = 0.0, m2 = 0.0, m3 = 0.0;
        for (int c = pairStart_[k]; c < pairStart_[k + 1]; ++c) {
            const double v = groupTau_[c] * power[groupPower_[c]];
            m0 += v;
            m1 += groupD_[c][0] * v;
            m2 += groupD_[c][1] * v;
            m3 += groupD_[c][2] * v;
        }
        m0 *= E;
        m1 *= E;
        m2 *= E;
        m3 *= E;
        // Moments of a = d - lg.
        const double lg2 = lg * lg;
        const double a1 = m1 - lg * m0;
        const double a2 = m2 - 2.0 * lg * m1 + lg2 * m0;
        const double a3 = m3 - 3.0 * lg * m2 + 3.0 * lg2 * m1 - lg2 * lg * m0;
        const double llg = l * lg;
        sum[0] += m0;
        sum[1] += a1;
        sum[2] += a2 - a1 - llg * m0;
        sum[3] += a3 - 3.0 * a2 + 2.0 * a1 - 3.0 * llg * a1 + (3.0 - l) * llg * m0;
    }
    // Bells: |value| <= e^(ln|tau part| + d ln delta + E); left out when that
    // bound times each derivative ratio stays below 1e-17 of the plain terms'
    // sum for the derivative, beneath the rounding the sum carries already.
    const double scale[4] = {std::fabs(sum[0]), std::fabs(sum[1]), std::fabs(sum[2]), std::fabs(sum[3])};
    const double lnScale = LnAbove(std::max(std::max(scale[0], scale[1]), std::max(scale[2], scale[3])));
    for (int b = 0; b < nBells_; ++b) {
        double E, f[4];
        BellDeltaPart(bellC2_[b], bellC5_[b], bellD_[b], delta, E, f);
        const double lnBound = bellLnTau_[b] + bellD_[b] * (bellD_[b] >= 0.0 ? lnHigh : lnLow) + E;
        bellLeft_[b] = lnBound < lnScale + kLnLeaveOut && Negligible(lnBound, f, scale);
        if (bellLeft_[b]) {
            ++leftOut_;
            bellValue_[b] = bellD1_[b] = bellD2_[b] = 0.0;
            continue;
        }
        const double v = bellTau_[b] * power[bellPower_[b]] * SharedExp(E);
        const double D1 = f[1] * v, D2 = f[2] * v;
        bellValue_[b] = v;
        bellD1_[b] = D1;
        bellD2_[b] = D2;
        sum[0] += v;
        sum[1] += D1;
        sum[2] += D2;
        sum[3] += f[3] * v;
    }
    if (nNonanalytic_ > 0) {
        for (auto& row : nonanalytic_)
            for (double& x : row) x = 0.0;
        for (int k = 0; k < nNonanalytic_; ++k) AddNonanalytic(terms_[nonanalyticTerm_[k]], tau, delta, nonanalytic_);
        for (int j = 0; j < 4; ++j) sum[j] += nonanalytic_[0][j];
    }
    for (int j = 0; j < 4; ++j) phi_[0][j] = sum[j];
}

// tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j, i >= 1, from the kept term
// values; a bell left out of the delta derivatives is formed here in full.
void PureFEQ::EvaluateTauDerivatives()
{
    tauDerivativesValid_ = true;
    double s10 = 0.0, s11 = 0.0, s12 = 0.0, s20 = 0.0, s21 = 0.0, s30 = 0.0;
    auto add = [&](const double (&f)[3], double v, double D1, double D2) {
        s10 += f[0] * v;
        s11 += f[0] * D1;
        s12 += f[0] * D2;
        s20 += f[1] * v;
        s21 += f[1] * D1;
        s30 += f[2] * v;
    };
    for (int k = 0; k < nPlainPairs_; ++k) {
        const double lg = pairLg_[k], llg = pairL_[k] * lg, E = pairE_[k];
        for (int n = groupStart_[pairStart_[k]]; n < groupStart_[pairStart_[k + 1]]; ++n) {
            const double v = plainTau_[n] * power_[plainPower_[n]] * E, a = plainD_[n] - lg;
            add(plainF_[n], v, a * v, (a * a - llg - a) * v);
        }
    }
    const double delta = cachedDelta_;
    for (int b = 0; b < nBells_; ++b) {
        if (!bellLeft_[b]) {
            add(bellF_[b], bellValue_[b], bellD1_[b], bellD2_[b]);
            continue;
        }
        double E, f[4];
        BellDeltaPart(bellC2_[b], bellC5_[b], bellD_[b], delta, E, f);
        const double v = bellTau_[b] * PowInt(delta, bellPower_[b]) * SharedExp(E);
        add(bellF_[b], v, f[1] * v, f[2] * v);
    }
    phi_[1][0] = s10 + nonanalytic_[1][0];
    phi_[1][1] = s11 + nonanalytic_[1][1];
    phi_[1][2] = s12 + nonanalytic_[1][2];
    phi_[2][0] = s20 + nonanalytic_[2][0];
    phi_[2][1] = s21 + nonanalytic_[2][1];
    phi_[3][0] = s30 + nonanalytic_[3][0];
}

// Every supported derivative of (tau, delta) in one pass, term by term:
// tau^i delta^j d^(i+j) alpha_r / dtau^i ddelta^j in phi[i][j]; with
// magnitude, the sums of the terms' magnitudes beside them.
void PureFEQ::EvaluateAllTerms(double tau, double delta, double (&phi)[4][4], double (*magnitude)[4]) const
{
    for (auto& row : phi)
        for (double& v : row) v = 0.0;
    if (magnitude != nullptr)
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) magnitude[i][j] = 0.0;
    const double lnTau = std::log(tau), lnDelta = std::log(delta);
    for (int i = 0; i < nTerms + nCrit; ++i) {
        const Term& term = terms_[i];
        double one[4][4] = {};
        double (&into)[4][4] = magnitude != nullptr ? one : phi;
        if (i < nTerms) AddPlain(term, lnTau, lnDelta, delta, into);
        else if (std::fabs(term.c[5]) < 1e-12) AddGaussian(term, tau, delta, into);
        else AddNonanalytic(term, tau, delta, into);
        if (magnitude != nullptr)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    phi[r][c] += one[r][c];
                    magnitude[r][c] += std::fabs(one[r][c]);
                }
    }
}

// N tau^t delta^d exp(-gamma delta^l).
void PureFEQ::AddPlain(const Term& term, double lnTau, double lnDelta, double delta, double (&phi)[4][4])
{
    double g = 0.0;  // gamma delta^l
    const double l = term.l;
    const double d2 = delta * delta;
    if (std::fabs(l) >= 1e-20) {
        if (std::fabs(l - 1.0) < 1e-20) g = delta;
        else if (std::fabs(l - 2.0) < 1e-20) g = d2;
        else if (std::fabs(l - 3.0) < 1e-20) g = d2 * delta;
        else if (std::fabs(l - 4.0) < 1e-20) g = d2 * d2;
        else g = std::pow(delta, l);
        g *= term.gamma;
    }
    const double E = term.t * lnTau + term.d * lnDelta - g;
    const double v = term.N * std::exp(E < 100.0 ? E : 100.0);
    const double lg = l * g;
    const double a = term.d - lg;                             // theta v / v, theta = delta d/ddelta
    const double b = a * a - l * lg;                          // theta^2 v / v
    const double c = -2.0 * a * l * lg - l * l * lg + b * a;  // theta^3 v / v
    const double D1 = a * v, D2 = (b - a) * v, D3 = (c - 3.0 * b + 2.0 * a) * v;
    const double t = term.t;
    phi[0][0] += v;
    phi[0][1] += D1;
    phi[0][2] += D2;
    phi[0][3] += D3;
    phi[1][0] += t * v;
    phi[1][1] += t * D1;
    phi[1][2] += t * D2;
    phi[2][0] += t * (t - 1.0) * v;
    phi[2][1] += t * (t - 1.0) * D1;
    phi[3][0] += t * (t - 1.0) * (t - 2.0) * v;
}

// N tau^t delta^d exp(c2 (delta - c5)^l + c3 (tau - c4)^c1).
void PureFEQ::AddGaussian(const Term& term, double tau, double delta, double (&phi)[4][4])
{
    const double u = SmallGuard(delta - term.c[4]);
    const double w = SmallGuard(tau - term.c[3]);
    const double l = term.l, m = term.c[0], c2 = term.c[1], c3 = term.c[2];
    const double ul = SignedPow(u, l), wm = SignedPow(w, m);
    const double E = term.t * std::log(tau) + term.d * std::log(delta) + c2 * ul + c3 * wm;
    const double v = term.N * std::exp(E < 100.0 ? E : 100.0);
    const double d = term.d, t = term.t;
    // Logarithmic derivatives P = dln v/ddelta, Q = dln v/dtau and their derivatives.
    const double P = d / delta + c2 * l * ul / u;
    const double P1 = -d / (delta * delta) + c2 * l * (l - 1.0) * ul / (u * u);
    const double P2 = 2.0 * d / (delta * delta * delta) + c2 * l * (l - 1.0) * (l - 2.0) * ul / (u * u * u);
    const double Q = t / tau + c3 * m * wm / w;
    const double Q1 = -t / (tau * tau) + c3 * m * (m - 1.0) * wm / (w * w);
    const double Q2 = 2.0 * t / (tau * tau * tau) + c3 * m * (m - 1.0) * (m - 2.0) * wm / (w * w * w);
    const double dd = delta, tt = tau;
    phi[0][0] += v;
    phi[0][1] += dd * P * v;
    phi[0][2] += dd * dd * (P * P + P1) * v;
    phi[0][3] += dd * dd * dd * (P * P * P + 3.0 * P * P1 + P2) * v;
    phi[1][0] += tt * Q * v;
    phi[2][0] += tt * tt * (Q * Q + Q1) * v;
    phi[3][0] += tt * tt * tt * (Q * Q * Q + 3.0 * Q * Q1 + Q2) * v;
    phi[1][1] += tt * dd * Q * P * v;
    phi[1][2] += tt * dd * dd * Q * (P * P + P1) * v;
    phi[2][1] += tt * tt * dd * (Q * Q + Q1) * P * v;
}

// N Delta^b delta^d tau^t psi (the critical-region form of IAPWS-95), with
// b = c2, beta = c3, A = c4, C = c5, D = c6, B = c7, a = c8.
void PureFEQ::AddNonanalytic(const Term& term, double tau, double delta, double (&phi)[4][4])
{
    const double b = term.c[1], beta = term.c[2], A = term.c[3], C = term.c[4], Dd = term.c[5], B = term.c[6], a = term.c[7];
    const int k = static_cast<int>(term.l);
    const double u = SmallGuard(delta - 1.0);
    const double w = SmallGuard(1.0 - tau);
    const double u2 = u * u;
    const double pb = std::pow(u2, 1.0 / (2.0 * beta) - 1.0);  // (u^2)^(1/(2 beta) - 1)
    const double theta = w + A * pb * u2;
    const double pa = std::pow(u2, a - 1.0);
    const double Delta = theta * theta + B * pa * u2;
    // Delta and its delta-derivatives.
    const double Dl1 = u * (A * theta * 2.0 / beta * pb + 2.0 * B * a * pa);
    const double Dl2 = Dl1 / u + u2 * (4.0 * B * a * (a - 1.0) * std::pow(u2, a - 2.0) + 2.0 * A * A / (beta * beta) * pb * pb +
                                       A * theta * 4.0 / beta * (1.0 / (2.0 * beta) - 1.0) * std::pow(u2, 1.0 / (2.0 * beta) - 2.0));
    const double Db = std::pow(Delta, b);
    const double Db1 = b * std::pow(Delta, b - 1.0);
    const double Db2 = b * (b - 1.0) * std::pow(Delta, b - 2.0);
    const double Fd = Db1 * Dl1;
    const double Fdd = Db1 * Dl2 + Db2 * Dl1 * Dl1;
    const double Ft = -2.0 * theta * Db1;
    const double Ftt = 2.0 * Db1 + 4.0 * theta * theta * Db2;
    const double Ftd = -A * Db1 * 2.0 / beta * u * pb - 2.0 * theta * Db2 * Dl1;
    // psi = exp(-C u^k - D w^k) and its derivatives.
    const double uk = PowInt(u, k), wk = PowInt(w, k);
    const double psi = std::exp(-C * uk - Dd * wk);
    const double pd = -C * k * uk / u;
    const double pdd = pd * pd - C * k * (k - 1) * uk / u2;
    const double pt = Dd * k * wk / w;
    const double ptt = pt * pt - Dd * k * (k - 1) * wk / (w * w);
    // F = Delta^b psi.
    const double F = Db * psi;
    const double F_d = (Fd + Db * pd) * psi;
    const double F_dd = (Fdd + 2.0 * Fd * pd + Db * pdd) * psi;
    const double F_t = (Ft + Db * pt) * psi;
    const double F_tt = (Ftt + 2.0 * Ft * pt + Db * ptt) * psi;
    const double F_td = (Ftd + Ft * pd + Fd * pt + Db * pd * pt) * psi;
    // G = N tau^t delta^d.
    const double d = term.d, t = term.t;
    const double G = term.N * std::pow(tau, t) * std::pow(delta, d);
    const double Gd = d / delta, Gt = t / tau;
    const double v = G * F;
    const double v_d = G * (Gd * F + F_d);
    const double v_dd = G * (d * (d - 1.0) / (delta * delta) * F + 2.0 * Gd * F_d + F_dd);
    const double v_t = G * (Gt * F + F_t);
    const double v_tt = G * (t * (t - 1.0) / (tau * tau) * F + 2.0 * Gt * F_t + F_tt);
    const double v_td = G * (Gt * Gd * F + Gt * F_d + Gd * F_t + F_td);
    phi[0][0] += v;
    phi[0][1] += delta * v_d;
    phi[0][2] += delta * delta * v_dd;
    phi[1][0] += tau * v_t;
    phi[2][0] += tau * tau * v_tt;
    phi[1][1] += tau * delta * v_td;
}
