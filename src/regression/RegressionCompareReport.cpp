/*
 * Tabulates measured values of a single component beside those that existing property packages
 * calculate. AppendCompareReport goes through the compare packages and, for each, through the data
 * sets; CompareDataSet builds a new package for every such combination and flashes it at the
 * temperature of each point. CalculatedValue then picks the result out of the package's phase
 * properties, so it is meaningful only directly after a successful flash. The label table serves
 * headings and units alone and has no part in the calculation.
 */
#include "regression/RegressionCompareReport.h"

#include <cmath>

#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionReport.h"
#include "regression/RegressionText.h"
#include "tovpkg.h"

using tov::regression::Format;

namespace {

struct PropertyLabel {
    const char* property;
    const char* code;
    const char* unit;
};

// Two names may share a code: VaporPressureVL and Pressure both print as P in kPa. The units are
// printed as they stand here, and no value is converted to them.
constexpr PropertyLabel kLabels[] = {
    {"VaporPressureVL", "P", "kPa"},
    {"IdealGasHeatCapacity", "IGCP", "kJ/kmol.K"},
    {"LiquidViscosity", "LVS", "Pa.s"},
    {"LiquidDensity", "LDEN", "kg/m3"},
    {"EnthalpyOfVaporization", "DHV", "kJ/kmol"},
    {"Temperature", "T", "K"},
    {"Pressure", "P", "kPa"},
};

// The match is exact, including upper and lower case. The pointer refers into the constant table
// and so stays valid; nullptr for an unknown name is what PropertyUnit and PropertyCode turn into
// an empty text.
const PropertyLabel* Label(const std::string& property)
{
    for (const PropertyLabel& label : kLabels)
        if (property == label.property) return &label;
    return nullptr;
}

// LiquidDensity gives "LDEN[kg/m3]"; a name outside the table gives just "[]".
std::string LabelText(const std::string& property)
{
    return PropertyCode(property) + "[" + PropertyUnit(property) + "]";
}

// The calculated value of the point just flashed, from the phase that
// carries the property.
double CalculatedValue(const std::string& property, const KYRRegPack& pack)
{
    // -12321.0 stands for no value. Index 0 is the right one because CompareDataSet sets its
    // package up with a single property.
    if (pack.liquid1Properties.empty() || pack.vapourProperties.empty()) return -12321.0;
    const double liquid = pack.liquid1Properties[0], vapour = pack.vapourProperties[0];
    if (property == "VaporPressureVL" || property == "LiquidViscosity" || property == "LiquidDensity") return liquid;
    if (property == "IdealGasHeatCapacity" || property == "GasViscosity") return vapour;
    // The only property here that needs both phases: a vapour value of 45000 and a liquid value of
    // 5000 give 40000.
    if (property == "EnthalpyOfVaporization") return vapour - liquid;
    return -12321.0;
}

}  // namespace

std::string PropertyUnit(const std::string& property)
{
    const PropertyLabel* label = Label(property);
    return label != nullptr ? label->unit : "";
}

std::string PropertyCode(const std::string& property)
{
    const PropertyLabel* label = Label(property);
    return label != nullptr ? label->code : "";
}

void AppendCompareReport(KYRPropertySet& set)
{
    if (!set.IsFunctionFit()) return;
    for (size_t a = 0; a < set.comparePackages.size(); ++a) {
        set.compareReportText += ReportHeader(set);
        set.compareReportText += ReportBasis(set);
        for (size_t b = 0; b < set.dataSets.size(); ++b) set.compareReportText += CompareDataSet(set, a, b);
    }
}

// An index out of range returns before the setup, so no package is created for it.
std::string CompareDataSet(KYRPropertySet& set, size_t a, size_t b)
{
    if (a >= set.comparePackages.size() || b >= set.dataSets.size()) return {};
    const KYRDataSet& data = *set.dataSets[b];
    const std::string& property = set.Property;

    KYRRegPackSetup setup;
    setup.packageName = set.comparePackages[a];
    // A CompareKYRThermo element names no vapour package: the package alone.
    setup.vapourPackageName = a < set.vapourPackages.size() ? set.vapourPackages[a] : std::string();
    setup.compounds = set.components;
    setup.properties = {property};
    KYRRegPack pack(setup);
    // With one component the feed is pure, so its only fraction is 1.
    if (!pack.feed.empty()) pack.feed[0] = 1.0;

    // These properties are taken at saturation: the temperature is given and the pressure is left
    // open as -12321.0 for the flash to find. The others are calculated at the given temperature
    // and a fixed 101.325 kPa.
    const bool bubblePoint = property == "VaporPressureVL" || property == "LiquidViscosity" ||
                             property == "LiquidDensity" || property == "EnthalpyOfVaporization";
    const int code = bubblePoint ? 6 : 0;
    const double pressure = bubblePoint ? -12321.0 : 101.325;

    std::string text = "\nKYRThermo Property Package : " + setup.packageName;
    text += "\nDataset                    : " + data.Name;
    text += "\nAuthor                     : " + data.Author;
    text += "\nTitle                      : " + data.Title;
    text += "\nJournal                    : " + data.Journal;
    const std::string valueLabel = LabelText(property);
    text += Format("\nPoint %-20s %-20s %-20s", LabelText("Temperature").c_str(), valueLabel.c_str(),
                   valueLabel.c_str());
    text += "\n                           Experimental         Calculated";
    // The warning does not end the table; the points below are still tried one by one.
    if (!pack.Ready()) text += "\n>>>>> The package could not be set up with the component <<<<<";

    int deviations = 0, percents = 0;
    double absoluteSum = 0.0, sum = 0.0, absolutePercentSum = 0.0, percentSum = 0.0;
    for (size_t n = 0; n < data.points.size(); ++n) {
        const KYRPoint& point = *data.points[n];
        if (point.size() < 2) continue;  // no experimental value to compare
        const double t = point[0].value, y = point[1].value;
        // Written as a negated comparison so that a NaN temperature is rejected too, and placed
        // first so that no flash runs at such a temperature. A rejected point gets a message line
        // and enters none of the averages.
        if (!(t > 1e-6) || pack.CalculatePoint(code, 0, nullptr, 0, pressure, t, 0.0, 0, nullptr) != 1) {
            text += "\n>>>>> Impossible Specification for KYRThermo Flash System (T is too low) <<<<<<";
            continue;
        }
        const double c = CalculatedValue(property, pack);
        text += Format("\n%4d  %12.5e         %+12.5e        %+12.5e", static_cast<int>(n), t, y, c);
        ++deviations;
        absoluteSum += std::fabs(y - c);
        sum += y - c;
        // The percentages divide by the measured value, so a point with y near zero counts only in
        // the deviations; hence the two counters. With y = 50 and c = 49 the deviation is 1 and
        // the percentage 2.
        if (std::fabs(y) > 1e-38) {
            ++percents;
            absolutePercentSum += 100.0 * std::fabs((y - c) / y);
            percentSum += 100.0 * (y - c) / y;
        }
    }
    // Each group of averages appears only if its counter is above zero, which also rules out a
    // division by zero when no point could be calculated.
    if (percents > 0) {
        text += Format("\n\nAverage Absolute Percent Error = %+12.5e", absolutePercentSum / percents);
        text += Format("\nAverage Percent Error          = %+12.5e", percentSum / percents);
    }
    if (deviations > 0) {
        const std::string unit = PropertyUnit(property);
        text += Format("\nAverage Absolute Deviation     = %+12.5e [%s]", absoluteSum / deviations, unit.c_str());
        text += Format("\nAverage Deviation              = %+12.5e [%s]", sum / deviations, unit.c_str());
    }
    text += "\n\n";

    // Each table makes a package of its own; delete it so that a long
    // comparison does not run into the limit on live packages.
    long handle = pack.packageHandle, rc = 0;
    if (handle != -12321) TovDeletePkg(&handle, &rc);
    return text;
}
