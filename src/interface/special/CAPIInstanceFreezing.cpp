// Solid freezing: sulfur from the liquid by the ideal freezing-point
// depression, and carbon dioxide from the vapour or liquid by equating the
// fugacity of the pure solid with that of CO2 in the fluid (the package's
// roots, or an NRTL liquid with built-in pairs), as points and as curves
// over a pressure range.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/SafeMath.h"
#include "interface/exports/ArrayValueExports.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/FreezingModels.h"
#include "interface/special/SpecialCommandFrame.h"
#include "models/amines/ElectrolyteNRTLTerm.h"
#include "tovpkg.h"

namespace {

// Carbon dioxide is found by CAS number, so the name the package gives it does not matter. The
// comparison is exact text, and a CAS with padding or other separators would not match.
constexpr char kCO2Cas[] = "124-38-9";

// Negative codes mean failure, while a positive code still comes with a usable value.
// KYRSulfurFreezing therefore keeps its temperature on a positive code and reports "Warning".
const char* StatusOf(long code) { return code == 0 ? "OK" : (code < 0 ? "Error" : "Warning"); }

// Matches the whole name regardless of case: "Sulfur" is accepted, "Sulfur dioxide" is not.
bool IsSulfur(const std::string& name)
{
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII letters.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "SULFUR";
}

// The feed's pressure, temperature and phase type, put back when the search
// that moves them ends (the host's feed keeps its state).
class FeedStateKeeper {
public:
    // A failed read leaves saved_ false, and the destructor then writes nothing; otherwise it
    // would overwrite the feed with the zeros in values_.
    FeedStateKeeper(long pkg, long feed) : pkg_(pkg), feed_(feed)
    {
        std::string scratch;
        saved_ = tov::TovGetMultipleObjectDoubleValuesWithUnit(pkg_, feed_, 3, kIds, values_, 0, scratch) >= 0;
    }
    ~FeedStateKeeper()
    {
        if (!saved_) return;
        std::string scratch;
        // A destructor that throws ends the program, and this one may run while another exception
        // is unwinding. Errors are swallowed here, and the scratch string keeps the caller's
        // message unchanged.
        try {
            tov::TovLetMultipleObjectDoubleValuesWithUnit(pkg_, feed_, 3, kIds, values_, 0, scratch);
        } catch (...) {
        }
    }
    // Copying is barred because each copy would write the saved state back at its own end,
    // possibly in the middle of a search.
    FeedStateKeeper(const FeedStateKeeper&) = delete;
    FeedStateKeeper& operator=(const FeedStateKeeper&) = delete;

private:
    static constexpr long kIds[3] = {-1, -2, -3};
    long pkg_, feed_;
    double values_[3] = {0.0, 0.0, 0.0};
    bool saved_ = false;
};

// The difference ln fs - ln f(CO2) of each method at a temperature, through
// the feed (methods 0 and 1) or the NRTL liquid (method 2).
class CO2Difference {
public:
    // The composition, the NRTL term and the message are held by reference, so they must outlive
    // this object. The NRTL term must already have its pair matrices when the first difference is
    // taken.
    CO2Difference(long pkg, long feed, double pressure, long co2, const std::vector<double>& x,
                  ElectrolyteNRTLTerm& nrtl, std::string& message)
        : pkg_(pkg), feed_(feed), pressure_(pressure), co2_(co2), x_(x), nrtl_(nrtl), message_(message)
    {
    }

    // During the scan both roots are evaluated (flag: 1 when they agree).
    double Scan(int method, double T, int& flag)
    {
        // The NRTL liquid has no pair of roots to compare. The constant flag makes two successive
        // points always count as the same structure in SolveMethod, so a falling difference always
        // turns the walk round.
        if (method == 2) {
            flag = -1;
            return Nrtl(T);
        }
        // Both calls move the same feed, first as vapour (0) and then as liquid (1), so after a
        // scan step the feed is left at the liquid phase type.
        const double vapour = LnFugacity(T, 0);
        const double liquid = LnFugacity(T, 1);
        flag = std::fabs(vapour - liquid) < 1e-12 ? 1 : -1;
        // A negative difference means the solid has the lower fugacity and CO2 tends to freeze; a
        // positive one means the fluid is favoured. Zero is the freezing point.
        return tov::special::LnSolidCO2Fugacity(T) - (method == 0 ? vapour : liquid);
    }
    // Same difference as Scan, but only the needed root is evaluated, so a bisection round moves
    // the feed once instead of twice. For methods 0 and 1 the method number doubles as the phase
    // type.
    double Value(int method, double T)
    {
        if (method == 2) return Nrtl(T);
        return tov::special::LnSolidCO2Fugacity(T) - LnFugacity(T, method);
    }

private:
    double LnFugacity(double T, int phaseType)
    {
        // The order of these ids must match the values below: pressure, temperature, phase type.
        // The state has to be set before property 7 is read, since the fugacities belong to the
        // feed's current state.
        const long ids[3] = {-1, -2, -3};
        const double values[3] = {pressure_, T, static_cast<double>(phaseType)};
        tov::TovLetMultipleObjectDoubleValuesWithUnit(pkg_, feed_, 3, ids, values, 0, message_);
        std::vector<double> lnf;
        tov::TovGetObjectDoubleArrayValue2(pkg_, feed_, 7, lnf, 0, message_);
        // A list too short to hold CO2 gives the undefined marker instead of a read past its end.
        return static_cast<size_t>(co2_) < lnf.size() ? lnf[static_cast<size_t>(co2_)] : kUndefinedValue;
    }
    double Nrtl(double T)
    {
        // CalculateLnGamma fills nrtl_.lnGamma for this temperature, so it must come before the
        // read below. The pressure does not enter this method, and its freezing temperature is the
        // same at every pressure.
        nrtl_.CalculateLnGamma(T, x_.data());
        return tov::special::LnSolidCO2Fugacity(T) -
               tov::special::LnNrtlLiquidCO2Fugacity(T, nrtl_.lnGamma[static_cast<size_t>(co2_)],
                                                     x_[static_cast<size_t>(co2_)]);
    }

    long pkg_, feed_;
    double pressure_;
    long co2_;
    const std::vector<double>& x_;
    ElectrolyteNRTLTerm& nrtl_;
    std::string& message_;
};

// The temperature where method's difference changes sign, or -12321 with
// the failure appended to the message.
double SolveMethod(CO2Difference& difference, int method, std::string& message)
{
    // The NRTL walk uses coarser steps. The limit on evaluations is 1980 / 10 + 1 = 199 for it and
    // 1980 / 2 + 1 = 991 for the other two; it also stops a walk that keeps turning back and
    // forth.
    double step = method == 2 ? 10.0 : 2.0;
    const int evaluations = static_cast<int>((2000.0 - 20.0) / step) + 1;
    double T = 100.0, previousT = 0.0, previous = 0.0;
    int previousFlag = 0;
    for (int k = 0; k < evaluations; ++k) {
        if (k > 0) T += step;
        if (T < 20.0 || T > 2000.0) break;
        int flag = 0;
        const double d = difference.Scan(method, T, flag);
        // The first point has no predecessor to compare with. A product of zero counts as a
        // bracket too, so a scan point that hits the root exactly is not stepped over.
        if (k > 0 && previous * d <= 0.0) {
            // Bisection kept on the negative side of the bracket.
            double base = previous < 0.0 ? previousT : T;
            // The interval is signed from the negative end towards the other, whichever way the
            // walk was going. With -0.4 at 194 K and 0.1 at 196 K, base is 194 and interval 2;
            // walking down from 196 to 194 gives the same pair.
            double interval = (previous < 0.0 ? T : previousT) - base;
            for (int round = 0; round < 100; ++round) {
                interval /= 2.0;
                const double trial = base + interval;
                const double value = difference.Value(method, trial);
                // The base moves only when the trial is still negative, so the root stays between
                // base and base + interval. From 194 K with interval 2 the first trial is 195; if
                // that is negative the next is 195.5, otherwise 194.5.
                if (value < 0.0) base = trial;
                // A 2 K bracket falls below 1e-6 K at the 21st halving and a 10 K bracket at the
                // 24th. A trial whose difference is almost zero ends the search earlier.
                if (std::fabs(interval) < 1e-6 || std::fabs(value) < 1e-12) return trial;
            }
            message += "Failed to converge bisection for CO2 solid formation point. ";
            return kUndefinedValue;
        }
        // Moving away from the root with the same root structure: turn back.
        if (k > 0 && d < previous && flag == previousFlag) step = -step;
        previous = d;
        previousFlag = flag;
        previousT = T;
    }
    // The text is appended because the three methods share one message, and one method's failure
    // does not end the others.
    message += "Unable to bracket CO2 solid formation point. ";
    return kUndefinedValue;
}

}  // namespace

namespace tov::special {

// A fit in temperature alone, with no correction for pressure. At 194.67 K it gives 20.0306 -
// 14.8652 - 0.5412 = 4.624, a fugacity of about 102, which in kPa is close to one atmosphere,
// where dry ice sublimes at that temperature.
double LnSolidCO2Fugacity(double T) { return 20.0306 - 2893.81 / T - 20509.3 / (T * T); }

// Adds the logarithms of the pure-liquid pressure, the activity coefficient and the mole fraction.
// The fit is in base 10, hence the factor ln 10. The mole fraction must be positive;
// KYRCO2FreezingTemperatures checks this before it calls.
double LnNrtlLiquidCO2Fugacity(double T, double lnGamma, double x)
{
    const double log10P =
        7.83650302013294 - 896.42 / T - 0.46595 * std::log10(T) + 0.00052248 * T - 2.5173e-7 * T * T;
    return std::log(10.0) * log10P + lnGamma + std::log(x);
}

// Returns a pointer into the table, which the caller must not free. Null means that the compound
// has no listed pair, and the caller then leaves its interaction with CO2 at zero.
const CO2NrtlPair* FindCO2NrtlPair(const std::string& cas)
{
    for (const CO2NrtlPair& pair : kCO2NrtlPairs)
        if (cas == pair.cas) return &pair;
    return nullptr;
}

double SulfurFreezingTemperature(double x)
{
    return 388.36 * SafeDivide(1.0, 1.0 + 8.31439 * 388.36 * SafeLog(1.0 / x) / 12780.97402176);
}

}  // namespace tov::special

// Kind 0 is sulfur, kind 1 is CO2 from the fluid chosen by which, and kind 2 is the higher of the
// CO2 answers from the vapour root and the NRTL liquid. On cooling, the higher temperature is
// reached first, so that solid forms first.
long CAPIInstance::KYRPureCompoundFreezing(long kind, long which, long pkgHandle, long feedObj, std::string& result,
                                           std::string& status, const long* objects, double* fractions,
                                           double pressure, double* out, long width, long precision,
                                           std::string& message)
{
    switch (kind) {
    case 0:
        return KYRSulfurFreezing(pkgHandle, feedObj, result, status, objects, fractions, pressure, out, width,
                                 precision, message);
    case 1:
        return KYRCO2Freezing(pkgHandle, feedObj, result, status, objects, fractions, pressure, which, out, width,
                              precision, message);
    case 2: {
        // The vapour answer goes into its own strings so that the second call cannot overwrite
        // them before the choice is made.
        std::string vapourResult, vapourStatus, vapourMessage;
        double tv = kUndefinedValue;
        const long first = KYRCO2Freezing(pkgHandle, feedObj, vapourResult, vapourStatus, objects, fractions, pressure,
                                          0, &tv, width, precision, vapourMessage);
        const long second = KYRCO2Freezing(pkgHandle, feedObj, result, status, objects, fractions, pressure, 1, out,
                                           width, precision, message);
        const double tl = out != nullptr ? *out : kUndefinedValue;
        // A method that found no root gives -12321 even when its code is 0, so a root found by the
        // other method wins the comparison. With 190 K from the vapour and 185 K from the liquid,
        // all outputs are taken from the vapour call.
        if (tv > tl && first >= 0 && second >= 0) {
            if (out != nullptr) *out = tv;
            result = vapourResult;
            status = vapourStatus;
            message = vapourMessage;
            return first;
        }
        return second;
    }
    default:
        if (out != nullptr) *out = kUndefinedValue;
        result = tov::special::FormatNumber(kUndefinedValue, width, precision);
        status = "Error";
        message = "Pure compound freezing temperature was not recognized";
        return TOV_E_FAIL;
    }
}

// Reads only the feed's composition; the pressure and the working objects are accepted for a
// uniform signature and ignored, and the feed is not moved.
long CAPIInstance::KYRSulfurFreezing(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                     const long*, double*, double, double* out, long width, long precision,
                                     std::string& message)
{
    double T = kUndefinedValue;
    long code = 0;
    try {
        message = "OK";
        std::vector<std::string> names;
        tov::TovSelectedCompoundNames(pkgHandle, names, message);
        const auto sulfur = std::find_if(names.begin(), names.end(), IsSulfur);
        if (sulfur == names.end()) {
            message = "Sulfur is not present in the mixture.";
            code = TOV_E_FAIL;
        } else {
            std::vector<double> x;
            code = tov::TovGetObjectDoubleArrayValue2(pkgHandle, feedObj, -4, x, 0, message);
            // The position in the name list is used as the index into the composition, so both
            // must list the compounds in the same order.
            const size_t at = static_cast<size_t>(sulfur - names.begin());
            if (code >= 0) {
                const double xs = at < x.size() ? x[at] : 0.0;
                // Written as a negated comparison so that a NaN is refused as well. The limit also
                // keeps 1 / x finite for the logarithm.
                if (!(xs >= 1e-12)) {
                    message = "Cannot calculate when sulfur concentration is below 1e-12 mole fraction";
                    code = TOV_E_FAIL;
                } else {
                    T = tov::special::SulfurFreezingTemperature(xs);
                }
            }
        }
    } catch (...) {
        message = kFatalErrorMessage;
        code = TOV_E_FAIL;
    }
    // Cleared before any output is written, so the number, the text and the status agree on a
    // failure.
    if (code < 0) T = kUndefinedValue;
    if (out != nullptr) *out = T;
    result = tov::special::FormatNumber(T, width, precision);
    status = StatusOf(code);
    return code;
}

// Runs all three methods and returns one: which = 1 takes the NRTL liquid, anything else the
// package's vapour root. The code is 0 as soon as one of the three methods succeeded, so a caller
// must also check the temperature for the undefined marker.
long CAPIInstance::KYRCO2Freezing(long pkgHandle, long feedObj, std::string& result, std::string& status,
                                  const long* objects, double* fractions, double pressure, long which, double* out,
                                  long width, long precision, std::string& message)
{
    double temperatures[3] = {kUndefinedValue, kUndefinedValue, kUndefinedValue};
    const long code = KYRCO2FreezingTemperatures(pkgHandle, feedObj, result, status, objects, fractions, pressure,
                                                 temperatures, 3, width, precision, message);
    const double T = which == 1 ? temperatures[2] : temperatures[0];
    if (out != nullptr) *out = T;
    // Replaces the three-number text left by the call above with the one chosen temperature.
    result = tov::special::FormatNumber(T, width, precision);
    return code;
}

// Checks that CO2 is present once, builds the NRTL liquid, then solves the vapour, liquid and NRTL
// methods in that order at the given pressure. The temperatures array, if given, must have three
// slots, because the count passed in is not consulted.
long CAPIInstance::KYRCO2FreezingTemperatures(long pkgHandle, long feedObj, std::string& result,
                                              std::string& status, const long*, double*, double pressure,
                                              double* temperatures, long, long width, long precision,
                                              std::string& message)
{
    double T[3] = {kUndefinedValue, kUndefinedValue, kUndefinedValue};
    long code = 0;
    // Records the step in progress for the catch block's message: 1 for reading the compounds, 2
    // for the checks and set-up, and 3 to 5 for the three methods.
    int stage = 1;
    try {
        long n = 0;
        tov::TovGetSelectedCompoundCount(pkgHandle, &n, message);
        // A negative count is raised to zero first, as converting it to size_t would ask for an
        // enormous vector.
        std::vector<std::string> cas(static_cast<size_t>(std::max(n, 0L)));
        for (long i = 0; i < n; ++i) {
            std::string scratch;
            tov::TovSelectedCompoundStringProperty(pkgHandle, i, "CASN", cas[static_cast<size_t>(i)], scratch);
        }
        stage = 2;
        long co2 = -1;
        int co2Count = 0;
        for (long i = 0; i < n; ++i)
            if (cas[static_cast<size_t>(i)] == kCO2Cas) {
                co2 = i;
                ++co2Count;
            }
        std::vector<double> x;
        if (n < 1) {
            message = "No compounds found in the property package";
            code = TOV_E_FAIL;
        } else if (co2Count > 1) {
            message = "Multiple carbon dioxide CASNs were found in mixture.";
            code = TOV_E_FAIL;
        } else if (co2Count == 0) {
            message = "Carbon dioxide is not present in the mixture.";
            code = TOV_E_FAIL;
        } else {
            tov::TovGetObjectDoubleArrayValue2(pkgHandle, feedObj, -4, x, 0, message);
            // Pads a short composition with zeros, so the CO2 index is in range and a missing
            // fraction is reported as CO2 not being present.
            x.resize(static_cast<size_t>(n), 0.0);
            if (!(x[static_cast<size_t>(co2)] > 1e-38)) {
                message = "Carbon dioxide is not present in the mixture.";
                code = TOV_E_FAIL;
            }
        }
        if (code == 0) {
            // NRTL with tau_ij = A_ij / T between CO2 and its listed partners.
            const size_t m = static_cast<size_t>(n);
            std::vector<std::vector<double>> zero(m, std::vector<double>(m, 0.0)), a = zero, alpha = zero;
            for (size_t j = 0; j < m; ++j) {
                const tov::special::CO2NrtlPair* pair = tov::special::FindCO2NrtlPair(cas[j]);
                // Unlisted compounds, and all pairs without CO2, keep zero parameters and so add
                // no non-ideality to the liquid.
                if (pair == nullptr || static_cast<long>(j) == co2) continue;
                const size_t i = static_cast<size_t>(co2);
                // The energy parameters depend on direction, with CO2 as the row in the first and
                // as the column in the second, while alpha is shared by both. Swapping the two
                // would change the activity coefficient.
                a[i][j] = pair->aCO2Partner;
                a[j][i] = pair->aPartnerCO2;
                alpha[i][j] = alpha[j][i] = pair->alpha;
            }
            // These arrays only point into the matrices above, which must not be resized or
            // destroyed while the pointers are in use.
            std::vector<const double*> zeroRows, aRows, alphaRows;
            for (size_t i = 0; i < m; ++i) {
                zeroRows.push_back(zero[i].data());
                aRows.push_back(a[i].data());
                alphaRows.push_back(alpha[i].data());
            }
            std::vector<int> types(m, 0);
            ElectrolyteNRTLTerm nrtl(static_cast<int>(n), 0);
            SetElectrolytePairMatrices(nrtl, types.data(), zeroRows.data(), aRows.data(), zeroRows.data(),
                                       alphaRows.data());
            message.clear();
            // Built before the first search moves the feed. It goes out of scope at the end of
            // this block, and also on an exception before the handler runs, so the feed is put
            // back on both paths.
            FeedStateKeeper keeper(pkgHandle, feedObj);
            CO2Difference difference(pkgHandle, feedObj, pressure, co2, x, nrtl, message);
            for (int method = 0; method < 3; ++method) {
                stage = 3 + method;
                T[method] = SolveMethod(difference, method, message);
            }
            // Exact comparison works because the marker is assigned and not computed. One
            // temperature is enough for success; the others may stay undefined.
            if (T[0] == kUndefinedValue && T[1] == kUndefinedValue && T[2] == kUndefinedValue) {
                message = "Could not find CO2 solid formation point.";
                code = TOV_E_FAIL;
            } else {
                status = "OK";
            }
        }
    } catch (...) {
        message = tov::CFormat("Fatal error in %s : %ld", "CO2 freezing point temperature (Try/Catch)",
                               static_cast<long>(stage));
        code = TOV_E_FAIL;
    }
    // An exception in a later method may leave earlier temperatures filled in; they are cleared so
    // that a failure returns no partial answer.
    if (code < 0) {
        T[0] = T[1] = T[2] = kUndefinedValue;
        status = "Error";
    }
    if (temperatures != nullptr)
        for (int i = 0; i < 3; ++i) temperatures[i] = T[i];
    result = tov::special::FormatNumber(T[0], width, precision) + " " +
             tov::special::FormatNumber(T[1], width, precision) + " " +
             tov::special::FormatNumber(T[2], width, precision);
    return code;
}

// Finds the lowest and highest pressures that give a valid freezing point, then fills the points
// between them evenly in ln P. On entry points is the number wanted, on return the number stored,
// and 0 on failure. Both arrays need capacity slots.
long CAPIInstance::KYRPureFreezingCurve(long kind, long which, long pkgHandle, long feedObj, std::string& result,
                                        std::string& status, const long* objects, double* fractions, double lowestT,
                                        double highestT, double lowestP, double highestP, long capacity,
                                        long& points, double* pressures, double* temperatures, long width,
                                        long precision, std::string& message)
{
    long code = 0;
    try {
        message = "OK";
        // The temperature limits are held to 20 to 2000 K, the range that SolveMethod walks.
        const double tLow = std::max(lowestT, 20.0), tHigh = std::min(highestT, 2000.0);
        const double pLow = std::max(lowestP, 0.001), pHigh = std::min(highestP, 1000000.0);
        // Each point gets its own strings, so a failure at one pressure does not leak into the
        // curve's result, status or message.
        auto point = [&](double P, double& T) {
            std::string r, s, m;
            T = kUndefinedValue;
            return KYRPureCompoundFreezing(kind, which, pkgHandle, feedObj, r, s, objects, fractions, P, &T, width,
                                           precision, m);
        };
        auto valid = [&](long got, double T) { return got >= 0 && T >= tLow && T <= tHigh; };
        // Tries up to ten pressures from start and stops at the first valid one. From 100 to 51200
        // the factor is 512^(1/9) = 2, giving 100, 200, 400 and so on to 51200; the search from
        // the top runs down the same ladder with 1/2.
        auto bound = [&](double start, double factor, double& P, double& T) {
            P = start;
            for (int k = 0; k <= 9; ++k) {
                if (k > 0) P *= factor;
                const long got = point(P, T);
                if (valid(got, T)) return true;
            }
            return false;
        };
        if (capacity <= 0) {
            message = "Freezing curve must return more than one point";
            code = TOV_E_FAIL;
        } else {
            for (long i = 0; i < capacity; ++i) pressures[i] = temperatures[i] = kUndefinedValue;
            points = std::min(points, capacity);
            const double factor = std::exp((std::log(pHigh) - std::log(pLow)) / 9.0);
            double p0 = 0.0, t0 = 0.0, pEnd = 0.0, tEnd = 0.0;
            if (points < 2) {
                message = "Freezing curve must return more than two points";
                code = TOV_E_FAIL;
            } else if (!(pHigh > 0.0) || !bound(pLow, factor, p0, t0) || !bound(pHigh, 1.0 / factor, pEnd, tEnd) ||
                       std::fabs(pEnd - p0) < 0.001) {
                // Ends closer than 0.001 mean that both searches stopped at the same pressure,
                // which gives a point and not a curve.
                message = "Failed to bound solution for freezing curve";
                code = TOV_E_FAIL;
            } else {
                // At least two points are certain here, so the divisor is not zero. Three points
                // from 100 to 10000 give a step of ln 10 and a middle pressure of 1000.
                const double step = (std::log(pEnd) - std::log(p0)) / static_cast<double>(points - 1);
                pressures[0] = p0;
                temperatures[0] = t0;
                pressures[points - 1] = pEnd;
                temperatures[points - 1] = tEnd;
                for (long i = 1; i + 1 < points; ++i) {
                    pressures[i] = std::exp(std::log(pressures[i - 1]) + step);
                    double T = kUndefinedValue;
                    // A failed inner point keeps its place with an undefined temperature, so the
                    // pressures stay evenly spaced and the rest of the curve is still returned.
                    if (point(pressures[i], T) < 0) T = kUndefinedValue;
                    temperatures[i] = T;
                }
                message.clear();
            }
        }
    } catch (...) {
        message = kFatalErrorMessage;
        code = TOV_E_FAIL;
    }
    if (code < 0) points = 0;
    // The text lists temperature before pressure for each point and closes with the undefined
    // marker; after a failure the marker is all there is.
    result.clear();
    for (long i = 0; i < points; ++i)
        result += tov::special::FormatNumber(temperatures[i], width, precision) + " " +
                  tov::special::FormatNumber(pressures[i], width, precision) + "  ";
    result += tov::special::FormatNumber(kUndefinedValue, width, precision);
    status = StatusOf(code);
    return code;
}
