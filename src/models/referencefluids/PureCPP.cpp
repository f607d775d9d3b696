/*
 * Evaluates an ideal-gas heat capacity with its enthalpy and entropy integrals from T0 to T, and
 * builds the reduced ideal-gas Helmholtz derivatives from them. The terms lie in the parallel
 * arrays a, t, c, d and e, ordered as power, Planck-Einstein, cosh and sinh groups, and one
 * running index k passes from group to group. IdealPhi gets its values through Refresh, which
 * keeps the results for the last temperature; a successful read discards them. ReadRecord and
 * WriteRecord share one token layout, while ReadFile finds its section by the word stored in the
 * owning fluid.
 */
#include "models/referencefluids/PureCPP.h"

#include <cmath>
#include <fstream>

#include "foundation/LineReaders.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {
// From u = 200 on, e^u/(1 - e^u)^2 is about e^-200, or 1e-87, so the heat-capacity term is
// negligible. Leaving it out also avoids infinity divided by infinity once e^u overflows.
constexpr double kPlanckLimit = 200.0;

// The first used of the seven counts of a heat-capacity section (power,
// Planck-Einstein, cosh and sinh terms, three spare): each a whole number
// from 0 to the form's capacity. False, with why, for the first that is not.
bool ReadCppCounts(const double (&read)[7], int used, int (&n)[7], std::string& why)
{
    static const char* const kNames[7] = {"CPP power term count", "CPP Planck-Einstein term count",
                                          "CPP cosh term count",  "CPP sinh term count",
                                          "CPP fifth count",      "CPP sixth count",
                                          "CPP seventh count"};
    // Entries of n from used onward are not written, so the caller has to set them to zero first.
    for (int i = 0; i < used; ++i)
        if (!RecordCount(kNames[i], read[i], PureCPP::kMaxTerms, n[i], why)) return false;
    return true;
}

std::string CppTermsOverCapacity(int total, int capacity)
{
    return "CPP term count " + std::to_string(total) + " is above the capacity " + std::to_string(capacity);
}

}  // namespace

double PureCPP::IdealCp(double T)
{
    if (T <= 0.0) return 0.0;
    const double x = T / Tcp;
    const int n1 = counts[0], n2 = counts[1], n3 = counts[2], n4 = counts[3];
    double sum = 0.0;
    int k = 0;
    for (int i = 0; i < n1; ++i, ++k) sum += a[k] * std::pow(x, t[k]);
    for (int i = 0; i < n2; ++i, ++k) {
        const double u = t[k] / T;
        // The for statement still advances k here, which keeps the later groups aligned with their
        // coefficients.
        if (u >= kPlanckLimit) continue;
        const double eu = std::exp(u);
        // Planck-Einstein terms use t/T directly, not the reduced x. For u = 1 the factor on a is
        // 2.718 / 1.718^2 = 0.921.
        sum += a[k] * u * u * eu / ((1.0 - eu) * (1.0 - eu));
    }
    for (int i = 0; i < n3; ++i, ++k) sum += a[k] * std::pow(x, t[k]) * std::pow(std::cosh(c[k] * std::pow(x, d[k])), e[k]);
    for (int i = 0; i < n4; ++i, ++k) sum += a[k] * std::pow(x, t[k]) * std::pow(std::sinh(c[k] * std::pow(x, d[k])), e[k]);
    return Cred * sum;
}

// Integral of the heat capacity from T0 to T, taken term by term in closed form. Without a
// positive T0 there is no lower limit and the result is 0.
double PureCPP::IdealEnthalpyIntegral(double T)
{
    if (T <= 0.0 || T0 <= 0.0) return 0.0;
    const int n1 = counts[0], n2 = counts[1], n3 = counts[2], n4 = counts[3];
    double sum = 0.0;
    int k = 0;
    for (int i = 0; i < n1; ++i, ++k) {
        // The exponent -1 integrates to a logarithm; the general form would be 0/0 there.
        if (std::fabs(t[k] + 1.0) < 1e-6)
            sum += a[k] * Tcp * std::log(T / T0);
        else
            sum += a[k] * (std::pow(T, t[k] + 1.0) - std::pow(T0, t[k] + 1.0)) / (std::pow(Tcp, t[k]) * (t[k] + 1.0));
    }
    for (int i = 0; i < n2; ++i, ++k) {
        const double u = t[k] / T, u0 = t[k] / T0;
        if (u >= kPlanckLimit) continue;
        const double eu = std::exp(u), eu0 = std::exp(u0);
        // The expression -(e^u + 1)/(2(1 - e^u)) equals 1/(e^u - 1) + 1/2, and the halves cancel
        // in the difference between T and T0.
        sum += -0.5 * a[k] * t[k] * ((eu + 1.0) / (1.0 - eu) - (eu0 + 1.0) / (1.0 - eu0));
    }
    // The closed forms for the cosh and sinh groups use only a and c. They integrate a T^-2 /
    // cosh(c/T)^2 and its sinh counterpart, which is the heat-capacity term for Tcp = 1, t = -2, d
    // = -1 and e = -2. c must not be zero.
    for (int i = 0; i < n3; ++i, ++k) sum += a[k] / c[k] * (std::tanh(c[k] / T0) - std::tanh(c[k] / T));
    for (int i = 0; i < n4; ++i, ++k) sum += a[k] / c[k] * (1.0 / std::tanh(c[k] / T) - 1.0 / std::tanh(c[k] / T0));
    return Cred * sum;
}

// Integral of the heat capacity divided by T, at constant pressure; IdealPhi adds the density part
// through its logarithm.
double PureCPP::IdealEntropyIntegral(double T)
{
    if (T <= 0.0 || T0 <= 0.0) return 0.0;
    const int n1 = counts[0], n2 = counts[1], n3 = counts[2], n4 = counts[3];
    double sum = 0.0;
    int k = 0;
    for (int i = 0; i < n1; ++i, ++k) {
        // Dividing by T lowers each exponent by one, so the logarithmic case sits at t = 0 here
        // and not at -1.
        if (std::fabs(t[k]) < 1e-6)
            sum += a[k] * std::log(T / T0);
        else
            sum += a[k] * (std::pow(T, t[k]) - std::pow(T0, t[k])) / (std::pow(Tcp, t[k]) * t[k]);
    }
    for (int i = 0; i < n2; ++i, ++k) {
        const double u = t[k] / T, u0 = t[k] / T0;
        if (u >= kPlanckLimit) continue;
        const double eu = std::exp(u), eu0 = std::exp(u0);
        // For positive t both 1 - e^u0 and 1 - e^u are negative, so their ratio is a valid
        // argument of the logarithm.
        sum += a[k] * (std::log((1.0 - eu0) / (1.0 - eu)) + u * eu / (eu - 1.0) - u0 * eu0 / (eu0 - 1.0));
    }
    for (int i = 0; i < n3; ++i, ++k) {
        const double th = c[k];
        sum += a[k] / (th * th) * (std::log(std::cosh(th / T)) - std::log(std::cosh(th / T0))) - a[k] / (th * T) * std::tanh(th / T) +
               a[k] / (th * T0) * std::tanh(th / T0);
    }
    for (int i = 0; i < n4; ++i, ++k) {
        const double th = c[k];
        sum += a[k] / (th * T) / std::tanh(th / T) - a[k] / (th * T0) / std::tanh(th / T0) -
               a[k] / (th * th) * (std::log(std::sinh(th / T)) - std::log(std::sinh(th / T0)));
    }
    return Cred * sum;
}

void PureCPP::Refresh(double T)
{
    // The comparison is exact. Code that changes a coefficient, Tcp, Cred or T0 has to reset
    // cachedT_, or old integrals are reused; the reset value -1 cannot match because IdealPhi
    // turns away T <= 0 first.
    if (T == cachedT_) return;
    cachedT_ = T;
    cachedCp_ = IdealCp(T);
    cachedH_ = IdealEnthalpyIntegral(T);
    cachedS_ = IdealEntropyIntegral(T);
}

// Takes T and rho themselves but returns derivatives in tau and delta, multiplied by the matching
// powers of both. rho has to be positive when both orders are 0, because of the logarithm.
double PureCPP::IdealPhi(int itau, int idelta, double T, double rho)
{
    if (T <= 0.0) return 0.0;
    // Density enters only as ln(delta), apart from the temperature terms, so mixed derivatives
    // vanish.
    if (itau != 0 && idelta != 0) return 0.0;
    if (itau == 0) {
        switch (idelta) {
        case 0: {
            Refresh(T);
            // Without a reference state the logarithm falls back to the plain product. At T = T0
            // and rho = rho0 both integrals are zero and the result is ln(1) - 1 = -1.
            const double ratio = rho0 > 0.0 && T0 > 0.0 ? T * rho / (rho0 * T0) : T * rho;
            return std::log(ratio) + cachedH_ / (R * T) - cachedS_ / R - 1.0;
        }
        // Derivatives of ln(delta) times delta^n: 1, -1 and 2.
        case 1: return 1.0;
        case 2: return -1.0;
        case 3: return 2.0;
        default: return 0.0;
        }
    }
    Refresh(T);
    switch (itau) {
    case 1: return cachedH_ / (R * T) - 1.0;
    case 2: return 1.0 - cachedCp_ / R;
    case 3: {
        // The third order is 2(Cp/R - 1) plus T/R times the slope of Cp. The slope sums carry no
        // Cred/R factor, so they rely on R being equal to Cred, as ReadRecord sets it for a
        // nonzero Cred.
        double sum = 2.0 * (cachedCp_ / R - 1.0);
        const double x = T / Tcp;
        int k = 0;
        for (int i = 0; i < counts[0]; ++i, ++k)
            if (std::fabs(t[k]) > 1e-10) sum += t[k] * a[k] * std::pow(x, t[k]);
        for (int i = 0; i < counts[1]; ++i, ++k) {
            const double u = t[k] / T;
            if (u >= kPlanckLimit) continue;
            const double eu = std::exp(u);
            sum -= a[k] * u * eu / ((1.0 - eu) * (1.0 - eu)) * ((2.0 * eu / (1.0 - eu) + 1.0) * u * u + 2.0 * u);
        }
        return sum;
    }
    default: return 0.0;
    }
}

std::string PureCPP::WriteRecord() const
{
    std::string out;
    for (double v : {cppTmin, cppTmax, spare1, spare2, Tcp, Cred}) (out += ' ') += FormatRecordReal(v);
    for (int n : counts) (out += ' ') += std::to_string(n);
    // Power and Planck-Einstein terms are written as two numbers, cosh and sinh terms as five;
    // ReadRecord relies on the same split.
    const int pairs = counts[0] + counts[1], rows = counts[2] + counts[3];
    int k = 0;
    for (int i = 0; i < pairs; ++i, ++k)
        for (double v : {a[k], t[k]}) (out += ' ') += FormatRecordReal(v);
    for (int i = 0; i < rows; ++i, ++k)
        for (double v : {a[k], t[k], c[k], d[k], e[k]}) (out += ' ') += FormatRecordReal(v);
    return out;
}

const char* PureCPP::ReadRecord(const char* text)
{
    TextCursor cursor(text);
    readStatus = 0;
    readMessage.clear();
    const double lo = RecordReal(cursor), hi = RecordReal(cursor), s1 = RecordReal(cursor), s2 = RecordReal(cursor);
    const double tcp = RecordReal(cursor), cred = RecordReal(cursor);
    // Everything up to the counts goes into locals first, so a refused record leaves the previous
    // coefficients in place. The returned position then stands after the counts, before any term.
    double counted[7];
    for (double& v : counted) v = RecordReal(cursor);
    int n[7] = {};
    if (!ReadCppCounts(counted, 7, n, readMessage)) {
        readStatus = kRecordBadCount;
        return cursor.position;
    }
    const int total = n[0] + n[1] + n[2] + n[3];
    // A hyperbolic term may not be the last of the table.
    if (total > kMaxTerms || (n[2] + n[3] > 0 && total >= kMaxTerms)) {
        readStatus = kRecordOverCapacity;
        readMessage = CppTermsOverCapacity(total, n[2] + n[3] > 0 ? kMaxTerms - 1 : kMaxTerms);
        return cursor.position;
    }
    cppTmin = lo;
    cppTmax = hi;
    spare1 = s1;
    spare2 = s2;
    // A zero reducing temperature becomes 1, which makes x equal to T.
    Tcp = tcp != 0.0 ? tcp : 1.0;
    Cred = cred;
    // The reduced derivatives divide by the gas constant the heat capacity is written in.
    R = Rreported = cred != 0.0 ? cred : 8.314472;
    for (int i = 0; i < 7; ++i) counts[i] = n[i];
    int k = 0;
    for (int i = 0; i < n[0] + n[1]; ++i, ++k) {
        a[k] = RecordReal(cursor);
        t[k] = RecordReal(cursor);
        c[k] = d[k] = e[k] = 0.0;
    }
    for (int i = 0; i < n[2] + n[3]; ++i, ++k) {
        a[k] = RecordReal(cursor);
        t[k] = RecordReal(cursor);
        c[k] = RecordReal(cursor);
        d[k] = RecordReal(cursor);
        e[k] = RecordReal(cursor);
    }
    // The owning fluid needs its reference temperature and molar mass before this point. With T0 =
    // 0 the integrals stay 0.
    if (auto* fluid = dynamic_cast<PureFluid*>(owner)) {
        T0 = fluid->referenceTemperature;
        rho0 = T0 > 0.0 ? fluid->molarMass / (T0 * 8.314472) : 0.0;
    }
    cachedT_ = -1.0;
    cachedCp_ = cachedH_ = cachedS_ = 0.0;
    return cursor.position;
}

int PureCPP::ReadFile(const char* path)
{
    std::ifstream in(path);
    // A file that cannot be opened and one without the section both return 0 and leave the counts
    // as they were, so 0 alone does not prove that terms were read.
    if (!in) return 0;
    readStatus = 0;
    readMessage.clear();
    auto* fluid = dynamic_cast<PureFluid*>(owner);
    const std::string word = fluid != nullptr ? fluid->idealGasWord : "CPP";
    bool found = false;
    // The line readers only set end-of-file, never a failed read: the loop
    // ends at the end of the file, with or without an "#AUX" section.
    while (!found && in && in.peek() != std::char_traits<char>::eof()) {
        const std::string first = ReadLineWord(in);
        SkipToNextLine(in);
        // Only the line right after "#AUX" is compared, as a whole word; on a mismatch the search
        // goes on to the next "#AUX".
        if (first == "#AUX") {
            const std::string next = ReadLineWord(in);
            SkipToNextLine(in);
            found = next == word;
        }
    }
    if (!found) return 0;
    auto nextLine = [&in]() { SkipFluidFileComments(in); };
    auto one = [&in]() { return ReadFluidFileValue(in); };
    cppTmin = one();
    cppTmax = one();
    spare1 = one();
    spare2 = one();
    nextLine();
    Tcp = ReadLineReal(in);
    Cred = ReadLineReal(in);
    SkipToNextLine(in);
    if (Tcp == 0.0) Tcp = 1.0;
    nextLine();
    // Files from version 6.099 on list seven counts. Older files, or an owner that is not a
    // PureFluid, give two, and the cosh and sinh counts stay 0.
    const bool seven = fluid != nullptr && fluid->fileFormatVersion >= 6.099;
    double counted[7] = {};
    for (int i = 0; i < (seven ? 7 : 2); ++i) counted[i] = ReadLineReal(in);
    SkipToNextLine(in);
    int n[7] = {};
    if (!ReadCppCounts(counted, seven ? 7 : 2, n, readMessage)) readStatus = kRecordBadCount;
    const int total = n[0] + n[1] + n[2] + n[3];
    if (readStatus == 0 && total > kMaxTerms) {
        readStatus = kRecordOverCapacity;
        readMessage = CppTermsOverCapacity(total, kMaxTerms);
    }
    // Zeroed counts leave the heat capacity at 0 after a refusal. Unlike in ReadRecord, the
    // limits, Tcp and Cred have already been replaced.
    if (readStatus != 0) {
        for (int& v : counts) v = 0;
        cachedT_ = -1.0;
        return kFileSectionRefused;
    }
    for (int i = 0; i < 7; ++i) counts[i] = n[i];
    for (int k = 0; k < total; ++k) {
        nextLine();
        a[k] = ReadLineReal(in);
        t[k] = ReadLineReal(in);
        // Only cosh and sinh terms have five numbers on their line. The earlier groups leave c, d
        // and e untouched, as neither the evaluation nor WriteRecord reads them there.
        if (k >= counts[0] + counts[1]) {
            c[k] = ReadLineReal(in);
            d[k] = ReadLineReal(in);
            e[k] = ReadLineReal(in);
        }
        SkipToNextLine(in);
    }
    cachedT_ = -1.0;
    return 0;
}
