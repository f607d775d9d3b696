// Recalculation for the report of liquid-liquid splits, partial pressures,
// activity coefficients and physical properties, and the model's phase
// diagram of two-component vapour-liquid data.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Constants.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionText.h"

using tov::regression::Format;

namespace {

// Recomputes measured points with the shared regression package and appends the listing to
// pointOutputText and the totals to summaryText. Each routine loads the feed, sets or passes
// temperature and pressure, makes one call per point and reads the answer before the package is
// used again. Liquid-liquid splits and partial pressures are written as plain columns, while
// activity coefficients and physical properties are produced for the XML style alone.
// CalculatePhaseDiagramCurve works without measured points: CalculateVle calls it to sweep the
// composition at the held pressure or temperature.
bool XmlReport(const KYRDataSet& d)
{
    return d.owner != nullptr && d.owner->owner != nullptr && d.owner->owner->XmlStyle();
}

// Copies a point's composition into the package's own feed array.
void SetFeed(KYRRegPack& pack, const std::vector<double>& row)
{
    // Stops at the shorter of the two arrays; feed entries beyond the row keep whatever they held
    // before.
    for (size_t i = 0; i < row.size() && i < pack.feed.size(); ++i) pack.feed[i] = row[i];
}

}  // namespace

// Maps a property name to the number that CalculateScalarProperty expects, by an exact,
// case-sensitive comparison: CPE gives 44, cpe gives -12321, the same marker used for undefined
// values.
int32_t PhysicalPropertyId(const std::string& name)
{
    static const std::pair<const char*, int32_t> kIds[] = {
        {"HE", 42}, {"SE", 43}, {"CPE", 44}, {"CVE", 45}, {"GE", 46}, {"AE", 47}, {"UE", 48}, {"VE", 49},
        {"SoS", 22}, {"MassDensity", 3}, {"DynamicViscosity", 19}, {"Gamma", 5}};
    for (const auto& [text, id] : kIds)
        if (name == text) return id;
    return -12321;
}

// Decides whether the calculated phase lies nearer to a than to b by the sum of absolute
// differences in the fractions. Calculated (0.1, 0.9) against a = (0.12, 0.88) and b = (0.8, 0.2)
// gives 0.04 and 1.4, hence true. A tie gives false. Note the argument order, with b first.
bool KYRDataSet::MatchLiquidPhases(const double* b, const double* calculated, const double* a) const
{
    double toA = 0.0, toB = 0.0;
    for (int i = 0; i < compoundCount; ++i) {
        toA += std::fabs(calculated[i] - a[i]);
        toB += std::fabs(calculated[i] - b[i]);
    }
    return toA < toB;
}

// Splits a feed between the two measured liquids at the measured temperature and pressure and
// compares both resulting phases. The owner must be set, since its component names head the table.
void KYRDataSet::CalculateLLE()
{
    if (package == nullptr) return;
    KYRRegPack& pack = *package;
    const int nc = compoundCount;
    const std::vector<std::string>& names = owner->components;
    std::string header;
    for (int i = 0; i < nc; ++i) {
        const char* name = i < static_cast<int>(names.size()) ? names[i].c_str() : "";
        // Keeps each name above its own block of titles. A block is 7 blanks plus 105 characters
        // of titles, 112 in all, which equals the 92 blanks plus the 20-character name field;
        // changing the titles means changing the 92.
        header += i == 0 ? Format("\n\n      %-20s", name) : std::string(92, ' ') + Format("%-20s", name);
    }
    static const char kTitles[] =
        "X1Exp         X1Calc        X1Delta       X1Error       X2Exp         X2Calc        X2Delta       X2Error";
    for (int j = 0; j < nc; ++j) header += (j == 0 ? "\n      " : "       ") + std::string(kTitles);
    pointOutputText += header;

    std::vector<double> sum1(nc, 0.0), sum2(nc, 0.0), mean(nc, 0.0);
    int successes = 0;
    for (size_t j = 0; j < usePoint.size(); ++j) {
        if (usePoint[j] == 0) continue;
        // The midpoint of the two measured phases lies on the line between them, so a model that
        // agrees with the data splits it into two liquids. Fractions of 0.1 and 0.8 give a feed of
        // 0.45.
        for (int i = 0; i < nc; ++i) mean[i] = (liquid1Fractions[j][i] + liquid2Fractions[j][i]) * 0.5;
        SetFeed(pack, mean);
        // Pressure and temperature are both given here. A point whose split fails gets no row and
        // does not enter the averages.
        if (pack.CalculatePoint(0, 0, nullptr, 0, pressure[j], temperature[j], 0.0, 0, nullptr) == 0) continue;
        const double* a = liquid1Fractions[j].data();
        const double* b = liquid2Fractions[j].data();
        // The package may number the two liquids the other way round than the data. Swapping the
        // measured pointers pairs each calculated phase with the nearer measured one; otherwise a
        // good split would show large deviations.
        if (!MatchLiquidPhases(b, pack.liquid1.data(), a)) std::swap(a, b);
        std::string row;
        for (int i = 0; i < nc; ++i) {
            const double d1 = pack.liquid1[i] - a[i];
            sum1[i] += std::fabs(d1);
            if (i == 0) row += Format("\n%4d", static_cast<int>(j));
            row += Format(" %+12.5e %+12.5e %+12.5e %+12.5e", a[i], pack.liquid1[i], liquid1Uncertainty[j][i], d1);
        }
        for (int i = 0; i < nc; ++i) {
            const double d2 = pack.liquid2[i] - b[i];
            sum2[i] += std::fabs(d2);
            row += Format(" %+12.5e %+12.5e %+12.5e %+12.5e", b[i], pack.liquid2[i], liquid2Uncertainty[j][i], d2);
        }
        pointOutputText += row;
        ++successes;
    }
    for (int i = 0; i < nc; ++i) {
        // Without a successful split the division is skipped and the sums are written as the zeros
        // they started with.
        if (successes > 0) {
            sum1[i] /= successes;
            sum2[i] /= successes;
        }
        summaryText += Format(" %12.5e", sum1[i]);
        summaryText += Format(" %12.5e", sum2[i]);
    }
}

// Runs a bubble pressure flash at the measured temperature and liquid composition, takes the
// partial pressure of one component as total pressure times its vapour fraction, and compares
// logarithms. The measured logarithm must refer to the same pressure unit as the package.
void KYRDataSet::CalculatePartialPressures()
{
    if (package == nullptr) return;
    KYRRegPack& pack = *package;
    const int nc = compoundCount;
    const int ip = partialPressureComponent;
    std::string& out = pointOutputText;
    out += "\n\nPoint";
    out += Format("%+13s", "T Exp [K]");
    for (int i = 1; i <= nc; ++i) out += Format(" %+13s", Format("x(%d) Exp", i).c_str());
    for (const char* title : {"lnPi Delta", "lnPi Exp", "lnPi Calc", "lnPi Dev"}) out += Format(" %+13s", title);

    int successes = 0;
    double sumAbs = 0.0, sumPercent = 0.0;
    // Smallest partial pressure whose logarithm is taken; it corresponds to the lower limit of
    // -150 used below.
    const double floor = std::exp(-150.0);
    for (size_t j = 0; j < usePoint.size(); ++j) {
        if (usePoint[j] == 0) continue;
        std::string line = Format("\n%4d %+12.5e", static_cast<int>(j), temperature[j]);
        for (int k = 0; k < nc; ++k) line += Format(" %+12.5e", liquid1Fractions[j][k]);
        SetFeed(pack, liquid1Fractions[j]);
        line += Format(" %+12.5e %+12.5e", lnPartialPressureUncertainty[j], lnPartialPressure[j]);
        // The range test on ip comes first, so an invalid component neither starts a flash nor
        // reaches the vapour array; the point then counts as failed.
        const bool ok = ip >= 0 && ip < nc &&
                        pack.CalculatePoint(6, 0, nullptr, 0, kUndefinedValue, temperature[j], 0.0, 0, nullptr) != 0;
        if (ok) {
            const double c = pack.pressure * pack.vapour[ip];
            // A vanishing partial pressure would give minus infinity and spoil both sums, so it is
            // held at -150.
            const double lnPi = c >= floor ? std::log(c) : -150.0;
            const double d = lnPi - lnPartialPressure[j];
            line += Format(" %+12.5e %+12.5e", lnPi, d);
            ++successes;
            sumAbs += std::fabs(d);
            // Relative to the logarithm and not to the pressure itself. P 100 and y 0.02 give ln 2
            // = 0.693; against a measured 0.700 that is about 0.007, or 1 percent.
            sumPercent += std::fabs(d / lnPartialPressure[j]) * 100.0;
        } else {
            // A failed point keeps its row, with asterisks in place of the two calculated columns.
            line += " ************* *************";
        }
        out += line;
    }
    // No successful flash: no averages exist.
    const double averagePercent = successes > 0 ? sumPercent / successes : kUndefinedValue;
    const double averageAbs = successes > 0 ? sumAbs / successes : kUndefinedValue;
    summaryText += Format("%12.5e %12.5e", averagePercent, averageAbs);
}

// Reads the model's logarithmic activity coefficients directly at the measured temperature,
// pressure and liquid composition, without a flash, and compares them after taking the
// exponential.
void KYRDataSet::CalculateActivityCoefficients()
{
    if (package == nullptr || !XmlReport(*this)) return;
    KYRRegPack& pack = *package;
    const int nc = compoundCount;
    const long np = static_cast<long>(usePoint.size());
    std::vector<double> sum1(nc, 0.0), sum2(nc, 0.0), lnGamma(nc, 0.0);
    std::string& out = pointOutputText;
    for (long j = 0; j < np; ++j) {
        if (usePoint[j] == 0) continue;
        SetFeed(pack, liquid1Fractions[j]);
        // The property call takes no state arguments, so temperature and pressure have to be in
        // the package before it.
        pack.temperature = temperature[j];
        pack.pressure = pressure[j];
        // A failed read has no model value: -12321, kept out of the sums.
        const bool ok = pack.CalculateArrayProperty(5, 1, lnGamma.data()) != 0;
        out += "\n      <Point>";
        out += Format("\n         <PointNumber>%d</PointNumber>", static_cast<int>(j));
        out += "\n            <FlashType>DirectActivityCoefficient</FlashType>";
        out += Format("\n            <P>%14.7e</P> <T>%14.7e</T>", pressure[j], temperature[j]);
        for (int i = 0; i < nc; ++i) {
            // A package without the property answers -12321 for it.
            const bool known = ok && std::fabs(lnGamma[i] - kUndefinedValue) > 0.1;
            // The marker must be caught before the exponential: exp(-12321) underflows to 0, which
            // would pass for a calculated coefficient.
            const double gc = known ? std::exp(lnGamma[i]) : kUndefinedValue;
            const double g = activityCoefficients[j][i];
            double written = kUndefinedValue;
            // A component that is absent from the liquid, or whose measured value carries the
            // undefined marker, is written as undefined and stays out of the sums. The margin of
            // 0.1 avoids an exact comparison of floating-point numbers.
            if (liquid1Fractions[j][i] > 1e-38 && std::fabs(g - kUndefinedValue) > 0.1) {
                written = g;
                if (known) {
                    sum1[i] += std::fabs(g - gc);
                    // In percent of the measured coefficient: 2.0 against a calculated 1.9 adds
                    // 0.1 to the first sum and 5 to this one.
                    sum2[i] += std::fabs((g - gc) * 100.0 / g);
                }
            }
            out += Format("\n            <X>%14.7e</X> <Y>%14.7e</Y> <GAMMA>%14.7e</GAMMA> <GAMMAC>%14.7e</GAMMAC>",
                          liquid1Fractions[j][i], vapourFractions[j][i], written, gc);
        }
        out += "\n      </Point>";
    }
    for (int i = 0; i < nc; ++i) {
        const double a1 = np > 0 ? sum1[i] / np : kUndefinedValue, a2 = np > 0 ? sum2[i] / np : kUndefinedValue;
        summaryText += Format("      <AADGAMMA>%14.7e</AADGAMMA>", a1);
        summaryText += Format(" <AAPEGAMMA>%14.7e</AAPEGAMMA>\n", a2);
    }
    summaryText += Format(
        "      <NumberOfActivityCoefficientPointsForErrorAnalysis>%ld</NumberOfActivityCoefficientPointsForErrorAnalysis>\n",
        np);
}

// Compares one measured property per point with the package's value in a single phase. Any phase
// text other than exactly "liquid" selects the vapour, and with it the vapour fractions, the Y
// label and phase number 0.
void KYRDataSet::CalculatePhysicalProperty()
{
    const int32_t id = PhysicalPropertyId(PhysicalPropertyName);
    const bool liquid = phase == "liquid";
    const int phaseType = liquid ? 1 : 0;
    const char* label = liquid ? "X1" : "Y";
    // A reference to the chosen table, so the rows are not copied.
    const Table& fractions = liquid ? liquid1Fractions : vapourFractions;
    if (package == nullptr || !XmlReport(*this)) return;
    KYRRegPack& pack = *package;
    const int nc = compoundCount;
    const long np = static_cast<long>(usePoint.size());
    double sumD = 0.0, sumE = 0.0, sumAbsD = 0.0, sumAbsE = 0.0;
    std::string& out = pointOutputText;
    for (long j = 0; j < np; ++j) {
        if (usePoint[j] == 0) continue;
        SetFeed(pack, fractions[j]);
        pack.temperature = temperature[j];
        pack.pressure = pressure[j];
        // A failed read has no model value: -12321, kept out of the sums.
        const bool ok = pack.CalculateScalarProperty(id, phaseType) != 0;
        const double propc = ok ? pack.value : kUndefinedValue;
        out += "\n      <Point>";
        out += Format("\n         <PointNumber>%d</PointNumber>", static_cast<int>(j));
        out += Format("\n            <P>%14.7e</P> <T>%14.7e</T> <PROP>%14.7e</PROP> <PROPC>%14.7e</PROPC>", pressure[j],
                      temperature[j], propertyValue[j], propc);
        for (int k = 0; k < nc; ++k)
            out += Format(k == 0 ? "\n            <%s>%14.7e</%s>" : "<%s>%14.7e</%s>", label, fractions[j][k], label);
        // These stay undefined when the property call fails, so the point is still listed but adds
        // nothing to the four sums.
        double d = kUndefinedValue, e = kUndefinedValue, absD = kUndefinedValue, absE = kUndefinedValue;
        if (ok) {
            d = propc - propertyValue[j];
            // Percent of the measured value, with the sign of model minus measurement: 49 against
            // a measured 50 gives d = -1 and e = -2. The measured value must not be zero.
            e = 100.0 * d / propertyValue[j];
            absD = std::fabs(d);
            absE = std::fabs(e);
            sumD += d;
            sumE += e;
            sumAbsD += absD;
            sumAbsE += absE;
        }
        out += Format("\n            <PROPD>%14.7e</PROPD> <PROPE>%14.7e</PROPE> <PROPAD>%14.7e</PROPAD> <PROPAE>%14.7e</PROPAE>",
                      d, e, absD, absE);
        out += "\n      </Point>";
    }
    // Sums, not averages; the second and third carry the absolute and the
    // relative sum, as the report's readers expect.
    summaryText += Format(
        "\n      <APROPD>%14.7e</APROPD> <APROPE>%14.7e</APROPE> <AAPROPD>%14.7e</AAPROPD> <AAPROPE>%14.7e</AAPROPE>", sumD,
        sumAbsD, sumE, sumAbsE);
    summaryText += Format(
        "\n      <NumberOfPropertyPointsForErrorAnalysis>%ld</NumberOfPropertyPointsForErrorAnalysis>\n", np);
}

// Sweeps the first component's fraction from 0 to 1 and computes the bubble and dew point at each
// step. Of p and t, the one that fits the subtype is the held state; the other is passed on as the
// caller gave it, undefined in CalculateVle.
void KYRDataSet::CalculatePhaseDiagramCurve(const std::string& subtype, double p, double t)
{
    if (compoundCount != 2 || package == nullptr || package->feed.size() < 2) return;
    KYRRegPack& pack = *package;
    const bool isobaric = subtype == "TXY";
    if (isobaric)
        pack.pressure = p;
    else
        pack.temperature = t;
    // The same flash kinds as in CalculateVle: 2 and 3 solve for temperature, 6 and 7 for
    // pressure.
    const int bubbleKind = isobaric ? 2 : 6, dewKind = isobaric ? 3 : 7;
    const char* line =
        isobaric ? "\n            <Z name=\"Z-%s\">%14.7e</Z> <YCalculated name=\"YCalculated-%s\">%14.7e</YCalculated> <TBubbleCalculated>%14.7e</TBubbleCalculated> <TDewCalculated>%14.7e</TDewCalculated>"
                 : "\n            <Z name=\"Z-%s\">%14.7e</Z> <YCalculated name=\"YCalculated-%s\">%14.7e</YCalculated> <PBubbleCalculated>%14.7e</PBubbleCalculated> <PDewCalculated>%14.7e</PDewCalculated>";
    const std::string c0 = ComponentVector.empty() ? std::string() : ComponentVector[0];
    // Both ends are included, so 21 points give a step of 1 / 20 = 0.05. The count must be at
    // least 2.
    const double h = 1.0 / (curvePointCount - 1);
    double z = 0.0;
    double feed[2];
    for (int k = 0; k < curvePointCount; ++k) {
        feed[0] = z;
        feed[1] = 1.0 - z;
        // Repeated adding of h can carry z slightly past 1 by rounding; the two limits keep the
        // feed fractions within 0 and 1.
        if (feed[1] < 0.0) feed[1] = 0.0;
        if (feed[0] > 1.0) feed[0] = 1.0;
        double bubble = kUndefinedValue, yc = kUndefinedValue, dew = kUndefinedValue;
        pack.feed[0] = feed[0];
        pack.feed[1] = feed[1];
        if (pack.CalculatePoint(bubbleKind, 0, nullptr, 0, p, t, 0.0, 0, nullptr) != 0) {
            bubble = isobaric ? pack.temperature : pack.pressure;
            // Taken now, because the dew flash below reuses the same package.
            yc = pack.vapour[0];
        }
        // Loaded again so that the dew flash does not depend on what the bubble flash left in the
        // feed.
        pack.feed[0] = feed[0];
        pack.feed[1] = feed[1];
        if (pack.CalculatePoint(dewKind, 0, nullptr, 0, p, t, 0.0, 0, nullptr) != 0)
            dew = isobaric ? pack.temperature : pack.pressure;
        // Written even if one or both flashes failed, with the undefined value in the gaps. The
        // number of curve points is thus fixed, as the position range computed in CalculateVle
        // assumes.
        pointOutputText += "\n      <Point>";
        pointOutputText += Format(line, c0.c_str(), z, c0.c_str(), yc, bubble, dew);
        pointOutputText += "\n      </Point>";
        z += h;
    }
}
