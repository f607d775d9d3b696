/*
 * Reads the coefficients of a 32-term pressure equation from a fluid file or a text record and
 * evaluates them. Evaluate makes one pass over the term table to sum the pressure, its derivatives
 * and the residual Helmholtz energy; ResidualPhi turns that state into reduced derivatives. Both
 * readers hand their values to Finish, which derives the gas constant and reducing values and
 * copies the fluid's data into the owning PureFluid, so it has to run before any evaluation.
 * WriteRecord emits the fields in the order ReadRecord takes them.
 */
#include "models/referencefluids/PureBWR.h"

#include <cmath>
#include <fstream>

#include "foundation/CLocale.h"
#include "foundation/LineReaders.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

// Coefficient b[index] times T^power, in the group of density power rho^n
// (polynomial) or rho^n exp(-(rho/gamma)^2) (exponential).
struct BwrTerm {
    int index;
    double power;
    int n;
    bool exponential;
};

// Exponential terms need an odd n from 3 to 13, since Evaluate prepares density integrals for
// these powers alone. Polynomial terms need n of at least 2, because their energy divides by n -
// 1.
constexpr BwrTerm kTable[PureBWR::kTerms] = {
    {0, 1, 2, false},   {1, 0.5, 2, false}, {2, 0, 2, false},   {3, -1, 2, false},  {4, -2, 2, false},  {5, 1, 3, false},
    {6, 0, 3, false},   {7, -1, 3, false},  {8, -2, 3, false},  {9, 1, 4, false},   {10, 0, 4, false},  {11, -1, 4, false},
    {12, 0, 5, false},  {13, -1, 6, false}, {14, -2, 6, false}, {15, -1, 7, false}, {16, -1, 8, false}, {17, -2, 8, false},
    {18, -2, 9, false}, {19, -2, 3, true},  {20, -3, 3, true},  {21, -2, 5, true},  {22, -4, 5, true},  {23, -2, 7, true},
    {24, -3, 7, true},  {25, -2, 9, true},  {26, -4, 9, true},  {27, -2, 11, true}, {28, -3, 11, true}, {29, -2, 13, true},
    {30, -3, 13, true}, {31, -4, 13, true},
};

}  // namespace

PureBWR::State PureBWR::Evaluate(double T, double rho) const
{
    State s;
    if (T <= 0.0) return s;
    const double z = gamma != 0.0 ? (rho / gamma) * (rho / gamma) : 0.0;
    const double F = std::exp(-z);
    const double G = gamma * gamma;
    // Integrals of rho^(m-2) F from 0 to rho for m = 3, 5, ..., 13:
    // -(G^k/2)(F q_k - (k-1)!), q_1 = 1, q_k = z^(k-1) + (k-1) q_(k-1).
    double integral[7] = {};
    // q, zk, Gk and fact carry over from one k to the next, so the loop cannot skip a k. For k = 2
    // they are z + 1, z, G^2 and 1, which gives integral[2] = (G^2/2)(1 - F(z + 1)).
    double q = 1.0, zk = 1.0, Gk = G, fact = 1.0;
    for (int k = 1; k <= 6; ++k) {
        if (k > 1) {
            zk *= z;
            q = zk + (k - 1) * q;
            fact *= k - 1;
            Gk *= G;
        }
        integral[k] = -(Gk / 2.0) * (F * q - fact);
    }
    // Pressure starts from the ideal-gas part in bar; the energy sums start at zero because they
    // hold only the residual part.
    double P = rho * Rbar * T, dPdT = rho * Rbar, dPdRho = Rbar * T, d2P = 0.0;
    double Ar = 0.0, dAr = 0.0, d2Ar = 0.0;
    for (const BwrTerm& t : kTable) {
        const double c = b[t.index] * std::pow(T, t.power);
        // First and second temperature derivatives of c: for power -2 they are -2c/T and 6c/T^2.
        const double c1 = t.power * c / T, c2 = t.power * (t.power - 1.0) * c / (T * T);
        const int n = t.n;
        // Starting from rho^(n-2) instead of dividing by rho keeps the factors finite at rho = 0,
        // where n = 2 gives 1.
        const double rn2 = std::pow(rho, n - 2), rn1 = rn2 * rho, rn = rn1 * rho;
        if (!t.exponential) {
            P += rn * c;
            dPdT += rn * c1;
            dPdRho += n * rn1 * c;
            d2P += n * (n - 1) * rn2 * c;
            // The energy is the integral of the residual pressure over rho^2, so rho^n becomes
            // rho^(n-1)/(n-1).
            Ar += rn1 * c / (n - 1);
            dAr += rn1 * c1 / (n - 1);
            d2Ar += rn1 * c2 / (n - 1);
        } else {
            // Maps n = 3, 5, ..., 13 to slots 1 to 6; slot 0 stays unused.
            const double I = integral[(n - 1) / 2];
            P += F * rn * c;
            dPdT += F * rn * c1;
            // Since dz/drho = 2z/rho, differentiating rho^n F brings down the factor n - 2z; the
            // next line applies the same rule once more.
            dPdRho += F * rn1 * (n - 2.0 * z) * c;
            d2P += F * rn2 * (-2.0 * z * (n - 2.0 * z) + (n - 1.0) * (n - 2.0 * z) - 4.0 * z) * c;
            Ar += I * c;
            dAr += I * c1;
            d2Ar += I * c2;
        }
    }
    // The factor 100 turns bar into kPa, and with it bar L/mol into J/mol.
    s.P = 100.0 * P;
    s.dPdT = 100.0 * dPdT;
    s.dPdRho = 100.0 * dPdRho;
    s.d2PdRho2 = 100.0 * d2P;
    s.Ar = 100.0 * Ar;
    s.dArdT = 100.0 * dAr;
    s.d2ArdT2 = 100.0 * d2Ar;
    return s;
}

// Each result is the derivative already multiplied by tau^itau delta^idelta. An ideal gas, P = rho
// R T, makes the pure density cases vanish, for instance 6 - 4 - 2 = 0 for the third.
double PureBWR::ResidualPhi(int itau, int idelta, double tau, double delta, const double*)
{
    // The density cases divide by rho, so the zero-density limit is returned directly.
    if (delta <= 1e-10 || tau <= 0.0) return 0.0;
    const double T = Tc / tau, rho = delta * rhoc;
    const State s = Evaluate(T, rho);
    const double RT = R * T;
    // The key is unique only while idelta stays below 4. Orders without a case, such as itau = 1
    // with idelta = 2 (key 6), yield 0 without an error.
    switch (itau * 4 + idelta) {
    case 0: return s.Ar / RT;
    case 1: return s.P / (RT * rho) - 1.0;
    case 2: return (s.dPdRho - 2.0 * s.P / rho) / RT + 1.0;
    case 3: return (6.0 * s.P / rho + rho * s.d2PdRho2 - 4.0 * s.dPdRho) / RT - 2.0;
    case 4: return (s.Ar / T - s.dArdT) / R;
    case 5: return (s.P / T - s.dPdT) / (R * rho);
    case 8: return T * s.d2ArdT2 / R;
    default: return 0.0;
    }
}

int PureBWR::GetReducingValues(const double*, double& Tr, double& rhor)
{
    Tr = Tc;
    rhor = rhoc;
    return 0;
}

int PureBWR::GetCriticalPoint(double& tc, double& pc, double& dc)
{
    tc = Tc;
    pc = 100.0 * PcBar;
    dc = rhoc;
    return 0;
}

// Expects Pc in kPa and Rbar in bar L/(mol K). The owner receives copies, so later changes to
// these fields do not reach it. An owner that is not a PureFluid is skipped.
void PureBWR::Finish(const std::string& igWord)
{
    PcBar = Pc / 100.0;
    Tred = Tc;
    rhored = rhoc;
    Zc = Rbar * Tc * rhoc != 0.0 ? Pc / (100.0 * Rbar * Tc * rhoc) : 0.0;
    R = Rreported = 100.0 * Rbar;
    if (auto* fluid = dynamic_cast<PureFluid*>(owner)) {
        fluid->idealGasWord = igWord;
        fluid->molarMass = molarMass;
        fluid->TcEq = Tc;
        fluid->PcEq = Pc;
        fluid->triplePointPressure = Ptp;
        fluid->triplePointLiquidDensity = Dtp;
        fluid->gasConstant = R;
    }
}

const char* PureBWR::ReadRecord(const char* text)
{
    TextCursor cursor(text);
    readStatus = 0;
    Tmin = RecordReal(cursor);
    Tmax = RecordReal(cursor);
    Pmax = RecordReal(cursor);
    // WriteRecord writes DmaxRead, so a later change to Dmax alone does not alter the record.
    DmaxRead = Dmax = RecordReal(cursor);
    const std::string igWord = RecordWord(cursor);
    // This order is the record layout and has to match the list in WriteRecord.
    for (double* v : {&molarMass, &Ttp, &Ptp, &Dtp, &Tnbp, &acentric, &Tc, &Pc, &rhoc, &gamma, &Rbar}) *v = RecordReal(cursor);
    for (double& v : b) v = RecordReal(cursor);
    Finish(igWord);
    return cursor.position;
}

std::string PureBWR::WriteRecord() const
{
    std::string out;
    auto real = [&out](double v) { (out += ' ') += FormatRecordReal(v); };
    for (double v : {Tmin, Tmax, Pmax, DmaxRead}) real(v);
    // The record needs a word in this place, or the values after it would shift by one token;
    // hence the fallback.
    const auto* fluid = dynamic_cast<const PureFluid*>(owner);
    (out += ' ') += (fluid != nullptr && !fluid->idealGasWord.empty() ? fluid->idealGasWord : std::string("CPP"));
    for (double v : {molarMass, Ttp, Ptp, Dtp, Tnbp, acentric, Tc, Pc, rhoc, gamma, Rbar}) real(v);
    for (double v : b) real(v);
    return out;
}

int PureBWR::ReadFile(const char* path)
{
    std::ifstream in(path);
    if (!in) return -1;
    readStatus = 0;
    readMessage.clear();
    bool found = false;
    std::string previous;
    while (in && in.peek() != std::char_traits<char>::eof() && !found) {
        const std::string first = ReadLineWord(in);
        SkipToNextLine(in);
        // The section counts only when a line starting with "#EOS" is directly followed by one
        // whose first word begins with "BWR".
        found = previous == "#EOS" && first.rfind("BWR", 0) == 0;
        previous = first;
    }
    if (!found) return -1;
    auto skip = [&in]() { SkipFluidFileComments(in); };
    auto one = [&in]() { return ReadFluidFileValue(in); };
    Tmin = one();
    Tmax = one();
    Pmax = one();
    DmaxRead = Dmax = one();
    skip();
    const std::string igWord = ReadLineWord(in).substr(0, 3);
    SkipToNextLine(in);
    for (double* v : {&molarMass, &Ttp, &Ptp, &Dtp, &Tnbp, &acentric}) *v = one();
    skip();
    Tc = ReadLineReal(in);
    Pc = ReadLineReal(in);
    rhoc = ReadLineReal(in);
    SkipToNextLine(in);
    skip();
    // These reducing values are not stored; they serve only for the comparison with Tc and rhoc at
    // the end.
    const double tr = ReadLineReal(in), dr = ReadLineReal(in);
    SkipToNextLine(in);
    gamma = one();
    Rbar = one();
    skip();
    int count = 0;
    const bool counted = RecordCount("BWR coefficient count", ReadLineReal(in), kTerms, count, readMessage);
    SkipToNextLine(in);
    // The coefficients run over as many lines as they take.
    int k = 0;
    while (k < kTerms && in && in.peek() != std::char_traits<char>::eof()) {
        skip();
        std::string word = ReadLineWord(in);
        if (word.empty()) {
            SkipToNextLine(in);
            continue;
        }
        // Words after the 32nd coefficient on a line are dropped with the rest of that line.
        while (!word.empty() && k < kTerms) {
            b[k++] = tov::CAtof(word.c_str());
            word = ReadLineWord(in);
        }
        SkipToNextLine(in);
    }
    Finish(igWord);
    // A bad count is refused only here, after the fields have been filled and passed to Finish.
    if (!counted) {
        readStatus = kRecordBadCount;
        return kFileSectionRefused;
    }
    // A count other than 32 or a file that ends early is refused too; k tells how many
    // coefficients were found. readStatus stays 0 for these refusals.
    if (std::fabs(tr - Tc) > 1e-4 || std::fabs(dr - rhoc) > 1e-4 || count != kTerms || k != kTerms) return kFileSectionRefused;
    return 0;
}
