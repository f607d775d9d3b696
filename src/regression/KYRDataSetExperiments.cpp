// Recalculation of vapour-liquid data sets for the report: bubble and dew
// points of every used point against the measured ones, with the column
// descriptors a viewer plots from and the averaged deviations.
#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionText.h"

using tov::regression::Format;

namespace {

// Classifies a data set by the columns its points have and recalculates the vapour-liquid kinds
// with two flashes per used point. CalculateExperiments dispatches on the stored kind, and three
// of its branches end in CalculateVle, which differs between them in the phase it feeds and the
// columns it can compare. CalculateVle writes the column descriptors first, then the compared
// points, the measured points of the phase diagram, the model curve, and last the averages. All
// flashes share one package object, so the feed has to be loaded before a flash and its results
// read before the next one.
enum Variant { kTPXY = 0, kTPX = 1, kTPY = 2 };

// A column position of -12321 marks a column the data set does not have.
bool Has(int32_t position) { return position != -12321; }

}  // namespace

// Looks at the first point record alone and takes the first test that fits, so the order matters:
// a set with both T-P-x and T-P-y columns would also pass the TPX test and must meet TPXY first.
// T, P, x and a partial pressure give TPX, while the same columns without P give XTPi. The tests
// before PHYSPROP all exclude a property column, so a set that has one ends there.
std::string KYRDataSet::DataKind() const
{
    if (pointRecords.empty()) return "Unknown";
    const KYRMixturePointRecord& r = pointRecords[0];
    const bool t = Has(r.temperature), p = Has(r.pressure), v = Has(r.vapourStart), l1 = Has(r.liquid1Start);
    const bool l2 = Has(r.liquid2Start), prop = Has(r.physicalProperty), gamma = Has(r.gammaStart);
    const bool pp = Has(r.partialPressure);
    if (t && p && v && l1 && !l2 && !prop) return "TPXY";
    if (t && p && l1 && !l2 && !gamma && !prop) return "TPX";
    if (t && p && v && !l2 && !prop) return "TPY";
    if (t && p && l1 && l2 && !prop) return "TPXX";
    if (t && l1 && pp && !prop) return "XTPi";
    if (t && p && l1 && gamma && !l2 && !prop) return "GAMMA";
    if (prop) return "PHYSPROP";
    return "Unknown";
}

// Finds which state variable was held constant by summing the absolute steps between neighbouring
// points. Absolute steps keep a rise of 5 and a fall of 5 from cancelling to zero. Pressure is
// tested first, so a set in which both are constant counts as TXY, as does one with fewer than two
// points. The answer TPXY here means that both vary; it is not the data kind of the same name.
std::string KYRDataSet::VleSubtype() const
{
    const size_t n = std::min(pressure.size(), temperature.size());
    if (n < 2) return "TXY";
    double dp = 0.0, dt = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        dp += std::fabs(pressure[i] - pressure[i + 1]);
        dt += std::fabs(temperature[i] - temperature[i + 1]);
    }
    if (dp <= 1e-12) return "TXY";
    if (dt < 1e-12) return "PXY";
    return "TPXY";
}

// Relies on the kind member having been set beforehand. A kind without a branch, such as Unknown,
// produces no output.
void KYRDataSet::CalculateExperiments()
{
    if (kind == "TPXY")
        CalculateTPXY();
    else if (kind == "TPX")
        CalculateTPX();
    else if (kind == "TPY")
        CalculateTPY();
    else if (kind == "TPXX")
        CalculateLLE();
    else if (kind == "XTPi")
        CalculatePartialPressures();
    else if (kind == "GAMMA")
        CalculateActivityCoefficients();
    else if (kind == "PHYSPROP")
        CalculatePhysicalProperty();
}

void KYRDataSet::CalculateTPXY() { CalculateVle(kTPXY); }
void KYRDataSet::CalculateTPX() { CalculateVle(kTPX); }
void KYRDataSet::CalculateTPY() { CalculateVle(kTPY); }

// Flashes each used point once for pressure at the measured temperature and once for temperature
// at the measured pressure. A TPXY set uses the measured liquid for a bubble pressure and the
// measured vapour for a dew temperature, so each flash predicts the phase that was not fed. A TPX
// or TPY set has one measured phase and feeds it to both flashes.
void KYRDataSet::CalculateVle(int variant)
{
    // A negative count would turn into a huge size for the vectors below.
    const int nc = std::max<int32_t>(compoundCount, 0);
    const long n = static_cast<long>(usePoint.size());
    double sumP[4] = {0, 0, 0, 0}, sumT[4] = {0, 0, 0, 0};  // signed %, signed, |%|, ||
    // With one measured phase there is nothing to compare a predicted composition with, so these
    // entries stay undefined and are written that way in the summary.
    std::vector<double> sumX(nc, variant == kTPXY ? 0.0 : kUndefinedValue),
        sumY(nc, variant == kTPXY ? 0.0 : kUndefinedValue);
    // Count the successful flashes of each type; they are the divisors of the averages at the end.
    int pressurePoints = 0, temperaturePoints = 0;
    const std::string s = VleSubtype();
    const auto label = [&](int i) { return i < static_cast<int>(ComponentVector.size()) ? ComponentVector[i] : std::string(); };
    const std::string c0 = label(0);
    const std::string z = "Z-" + c0;
    if (owner == nullptr || owner->owner == nullptr || package == nullptr) return;
    // The text report has no point listing, but its error summary holds the
    // averaged deviations: the points are recalculated in both styles.
    const bool xml = owner->owner->XmlStyle();
    // In the text style the point output collects in this local string and is dropped on return,
    // leaving pointOutputText unchanged.
    std::string unlisted;
    std::string& out = xml ? pointOutputText : unlisted;

    // Builds the column names component by component: for components A and B the prefixes X1- and
    // YC- give X1-A||YC-A||X1-B||YC-B||.
    const auto list = [&](std::initializer_list<const char*> prefixes) {
        std::string text;
        for (int i = 0; i < nc; ++i)
            for (const char* prefix : prefixes) text += prefix + label(i) + "||";
        return text;
    };
    // A long, so it is printed with %ld below, while the literal 0 beside it takes %d.
    const long last = n - 1;
    if (variant == kTPXY) {
        const std::string t = list({"X1-", "Y-", "YC-"}), p = list({"Y-", "X1-", "X1C-", "YC-"}), e = list({"X1-", "Y-"});
        out += Format("\n   <Section Name=\"BasicComparison-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sT||TC||FlashType||FlashStatus</Section>", 0, last, t.c_str());
        out += Format("\n   <Section Name=\"BasicComparison-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sP||PC||FlashType||FlashStatus</Section>", 0, last, p.c_str());
        out += Format("\n   <Section Name=\"Errors-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sPPE||PAPE||</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Errors-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sTPE||TAPE||</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Deviations-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sPD||PAD||ADY</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Deviations-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sTD||TAD||ADX1</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Uncertainties\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sT||P||X1U||YU||TU||PU</Section>", 0, last, e.c_str());
    } else {
        const std::string t = list({"X1-", "YC-"});
        const std::string p = variant == kTPX ? list({"X1-", "YC-"}) : list({"Y-", "X1C-"});
        const std::string e = list({"X1-"});
        out += Format("\n   <Section Name=\"BasicComparison-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sT||TC||FlashType||FlashStatus</Section>", 0, last, t.c_str());
        out += Format("\n   <Section Name=\"BasicComparison-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sP||PC||FlashType||FlashStatus</Section>", 0, last, p.c_str());
        out += Format("\n   <Section Name=\"Errors-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sPPE||PAPE||</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Errors-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sTPE||TAPE||</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Deviations-T\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sPD||PAD</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Deviations-P\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sTD||TAD</Section>", 0, last, e.c_str());
        out += Format("\n   <Section Name=\"Uncertainties\" StartingPoint=\"%d\" EndingPoint=\"%ld\">%sT||P||TU||PU</Section>", 0, last, e.c_str());
    }

    // The plot sections address points by position. For a two-component TPXY set with 10 points,
    // all used, and 21 curve points, positions 0 to 9 are the comparisons, 10 to 29 the measured
    // bubble and dew points and 30 to 50 the curve; 3 * 10 + 21 - 1 = 50.
    const long first = n, end = 3 * n + curvePointCount - 1;
    const char* xText = variant == kTPXY ? "Liquid or Vapor" : variant == kTPX ? "Liquid" : "Vapour";
    // Where both pressure and temperature vary there is no single isobar or isotherm to draw, so
    // no plot section is declared.
    if (s == "PXY" || s == "TXY") {
        if (variant == kTPXY)
            out += Format("\n   <Section Name=\"Analysis-Composition\" StartingPoint=\"%ld\" EndingPoint=\"%ld\" X=\"Mole Fraction of %s, Liquid\" Y=\"Mole Fraction of %s, Vapor\" XUnit=\"-1\" YUnit=\"-1\" Plot=\"All\">%s||YExp-%s||YCalculated-%s</Section>", first, end, c0.c_str(), c0.c_str(), z.c_str(), c0.c_str(), c0.c_str());
        else if (variant == kTPX)
            out += Format("\n   <Section Name=\"Analysis-Composition\" StartingPoint=\"%ld\" EndingPoint=\"%ld\" X=\"Mole Fraction of %s, Liquid\" Y=\"Mole Fraction of %s, Vapor\" XUnit=\"-1\" YUnit=\"-1\" Plot=\"All\">%s||YCalculated-%s</Section>", first, end, c0.c_str(), c0.c_str(), z.c_str(), c0.c_str());
        else
            out += Format("\n   <Section Name=\"Analysis-Composition\" StartingPoint=\"%ld\" EndingPoint=\"%ld\" X=\"Mole Fraction of %s, Vapour\" Y=\"Mole Fraction of %s, Vapor\" XUnit=\"-1\" YUnit=\"-1\" Plot=\"All\">%s||X1Calculated-%s</Section>", first, end, c0.c_str(), c0.c_str(), z.c_str(), c0.c_str());
        if (s == "PXY")
            out += Format("\n   <Section Name=\"Analysis-P\" StartingPoint=\"%ld\" EndingPoint=\"%ld\" X=\"Mole Fraction of %s, %s\" Y=\"Pressure\" XUnit=\"-1\" YUnit=\"1\" Plot=\"All\">%s||PBubbleExp||PDewExp||PBubbleCalculated||PDewCalculated</Section>", first, end, c0.c_str(), xText, z.c_str());
        else
            out += Format("\n   <Section Name=\"Analysis-T\" StartingPoint=\"%ld\" EndingPoint=\"%ld\" X=\"Mole Fraction of %s, %s\" Y=\"Temperature\" XUnit=\"-1\" YUnit=\"2\" Plot=\"All\">%s||TBubbleExp||TDewExp||TBubbleCalculated||TDewCalculated</Section>", first, end, c0.c_str(), xText, z.c_str());
    }

    KYRRegPack& pack = *package;
    // Overwrites the package's feed up to the shorter of the component count and the feed array.
    // The row itself must hold at least that many entries.
    const auto setFeed = [&](const std::vector<double>& row) {
        for (int i = 0; i < nc && i < static_cast<int>(pack.feed.size()); ++i) pack.feed[i] = row[i];
    };
    // The kind selects what is solved for: 6 and 7 give bubble and dew pressure at a fixed
    // temperature, 2 and 3 bubble and dew temperature at a fixed pressure. Callers pass the
    // undefined value for the unknown state, and the answer is left in the package.
    const auto flash = [&](int kind, double p, double t) {
        return pack.CalculatePoint(kind, 0, nullptr, 0, p, t, 0.0, 0, nullptr) != 0;
    };
    // The pressure line and the temperature line of a flash.
    const auto pressureLine = [&](long j, bool ok) {
        // A failed flash still gets its line with the measured values, but returns before the sums
        // and the counter, so it cannot distort the averages.
        if (!ok)
            return Format("\n            <T>%14.7e</T> <P>%14.7e</P> <PC>%14.7e</PC> <PU>%14.7e</PU> <PAD>%14.7e</PAD> <PAPE>%14.7e</PAPE> <PD>%14.7e</PD> <PPE>%14.7e</PPE> <FlashStatus>Error</FlashStatus>", temperature[j], pressure[j], kUndefinedValue, pressureUncertainty[j], kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue);
        // Model minus measurement, so a positive value means the model predicts too high. A
        // calculated 102 against a measured 100 gives d = 2 and dp = 2 percent. The percentage
        // needs a measured pressure other than zero.
        const double d = pack.pressure - pressure[j], dp = 100.0 * d / pressure[j];
        sumP[0] += dp; sumP[1] += d; sumP[2] += std::fabs(dp); sumP[3] += std::fabs(d);
        ++pressurePoints;
        return Format("\n            <T>%14.7e</T> <P>%14.7e</P> <PC>%14.7e</PC> <PU>%14.7e</PU> <PAD>%14.7e</PAD> <PAPE>%14.7e</PAPE> <PD>%14.7e</PD> <PPE>%14.7e</PPE> <FlashStatus>OK</FlashStatus>", temperature[j], pressure[j], pack.pressure, pressureUncertainty[j], std::fabs(d), std::fabs(dp), d, dp);
    };
    const auto temperatureLine = [&](long j, bool ok) {
        if (!ok)
            return Format("\n            <P>%14.7e</P> <T>%14.7e</T> <TC>%14.7e</TC> <TU>%14.7e</TU> <TAD>%14.7e</TAD> <TAPE>%14.7e</TAPE> <TD>%14.7e</TD> <TPE>%14.7e</TPE><FlashStatus>Error</FlashStatus>", pressure[j], temperature[j], kUndefinedValue, temperatureUncertainty[j], kUndefinedValue, kUndefinedValue, kUndefinedValue, kUndefinedValue);
        // The percentage refers to the whole measured temperature and therefore looks small: 351.4
        // against 350 is a deviation of 1.4 but only 0.4 percent.
        const double d = pack.temperature - temperature[j], dt = 100.0 * d / temperature[j];
        sumT[0] += dt; sumT[1] += d; sumT[2] += std::fabs(dt); sumT[3] += std::fabs(d);
        ++temperaturePoints;
        return Format("\n            <P>%14.7e</P> <T>%14.7e</T> <TC>%14.7e</TC> <TU>%14.7e</TU> <TAD>%14.7e</TAD> <TAPE>%14.7e</TAPE> <TD>%14.7e</TD> <TPE>%14.7e</TPE> <FlashStatus>OK</FlashStatus>", pressure[j], temperature[j], pack.temperature, temperatureUncertainty[j], std::fabs(d), std::fabs(dt), d, dt);
    };

    for (long j = 0; j < n; ++j) {
        if (usePoint[j] == 0) continue;
        out += "\n      <Point>";
        out += Format("\n         <PointNumber>%d</PointNumber>", static_cast<int>(j));
        if (variant == kTPXY) {
            out += "\n            <FlashType>BubblePressure</FlashType>";
            // The feed is reloaded before each flash of this branch, because the dew flash of the
            // point before left the vapour composition in it.
            setFeed(liquid1Fractions[j]);
            bool ok = flash(6, kUndefinedValue, temperature[j]);
            out += pressureLine(j, ok);
            for (int i = 0; i < nc; ++i) {
                const std::string c = label(i);
                const double yc = ok ? pack.vapour[i] : kUndefinedValue;
                const double dy = ok ? pack.vapour[i] - vapourFractions[j][i] : kUndefinedValue;
                // Summed under the same condition that makes pressureLine count the point, so
                // pressurePoints is the matching divisor for sumY.
                if (ok) sumY[i] += std::fabs(dy);
                // The four formats take the same ten arguments in the same order. They differ in
                // the leading line break for the first component and in the blanks around the
                // equals signs, so a change to the columns has to be made in all four.
                const char* f = i == 0 ? (ok ? "\n            <X1 name = \"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name = \"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>"
                                              : "\n            <X1 name = \"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name = \"YC-%s\">%14.7e</YC> <YU name = \"YU-%s\">%14.7e</YU> <ADY name = \"ADY-%s\">%14.7e</ADY>")
                                       : (ok ? " <X1 name =\"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name =\"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>"
                                             : " <X1 name = \"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name = \"YC-%s\">%14.7e</YC> <YU name = \"YU-%s\">%14.7e</YU> <ADY name = \"ADY-%s\">%14.7e</ADY>");
                out += Format(f, c.c_str(), liquid1Fractions[j][i], c.c_str(), vapourFractions[j][i], c.c_str(), yc, c.c_str(), vapourUncertainty[j][i], c.c_str(), dy);
            }
            out += "\n            <FlashType>DewTemperature</FlashType>";
            // From here on the package no longer holds the bubble point; what was needed of it has
            // already been written.
            setFeed(vapourFractions[j]);
            ok = flash(3, pressure[j], kUndefinedValue);
            out += temperatureLine(j, ok);
            for (int i = 0; i < nc; ++i) {
                const std::string c = label(i);
                const double xc = ok ? pack.liquid1[i] : kUndefinedValue;
                const double dx = ok ? std::fabs(pack.liquid1[i] - liquid1Fractions[j][i]) : kUndefinedValue;
                // Belongs to the dew temperature flash, hence it is divided by temperaturePoints
                // and not by pressurePoints.
                if (ok) sumX[i] += dx;
                const char* f = i == 0 ? "\n            <Y name =\"Y-%s\">%14.7e</Y> <X1 name =\"X1-%s\">%14.7e</X1> <X1C name =\"X1C-%s\">%14.7e</X1C> <X1U name =\"X1U-%s\">%14.7e</X1U> <ADX1 name =\"ADX1-%s\">%14.7e</ADX1>"
                                       : " <Y name =\"Y-%s\">%14.7e</Y> <X1 name =\"X1-%s\">%14.7e</X1> <X1C name =\"X1C-%s\">%14.7e</X1C> <X1U name =\"X1U-%s\">%14.7e</X1U> <ADX1 name =\"ADX1-%s\">%14.7e</ADX1>";
                out += Format(f, c.c_str(), vapourFractions[j][i], c.c_str(), liquid1Fractions[j][i], c.c_str(), xc, c.c_str(), liquid1Uncertainty[j][i], c.c_str(), dx);
            }
        } else {
            const bool liquid = variant == kTPX;
            // Both passes flash the same measured composition, so it is loaded once.
            setFeed(liquid ? liquid1Fractions[j] : vapourFractions[j]);
            for (int pass = 0; pass < 2; ++pass) {
                // The first pass solves for pressure at the measured temperature, the second for
                // temperature at the measured pressure. A liquid feed therefore runs kinds 6 and
                // 2, a vapour feed 7 and 3.
                const int kind = pass == 0 ? (liquid ? 6 : 7) : (liquid ? 2 : 3);
                const char* flashName = pass == 0 ? (liquid ? "BubblePressure" : "DewPressure")
                                                  : (liquid ? "BubbleTemperature" : "DewTemperature");
                out += Format("\n            <FlashType>%s</FlashType>", flashName);
                const bool ok = pass == 0 ? flash(kind, kUndefinedValue, temperature[j])
                                          : flash(kind, pressure[j], kUndefinedValue);
                out += pass == 0 ? pressureLine(j, ok) : temperatureLine(j, ok);
                for (int i = 0; i < nc; ++i) {
                    const std::string c = label(i);
                    if (liquid) {
                        // Selects nothing but the spacing in the X1 tag of the formats below; the
                        // values written are the same for both.
                        const bool set = pass == 1 && ok;
                        const double yc = ok ? pack.vapour[i] : kUndefinedValue;
                        const char* f = i == 0 ? (set ? "\n            <X1 name=\"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name =\"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>"
                                                      : "\n            <X1 name =\"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name =\"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>")
                                               : (set ? " <X1 name=\"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name =\"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>"
                                                      : " <X1 name =\"X1-%s\">%14.7e</X1> <Y name =\"Y-%s\">%14.7e</Y> <YC name =\"YC-%s\">%14.7e</YC> <YU name =\"YU-%s\">%14.7e</YU> <ADY name =\"ADY-%s\">%14.7e</ADY>");
                        // A TPX set has no measured vapour, so the measured fraction, its
                        // uncertainty and the deviation go out as undefined and only the
                        // calculated vapour is real.
                        out += Format(f, c.c_str(), liquid1Fractions[j][i], c.c_str(), kUndefinedValue, c.c_str(), yc, c.c_str(), kUndefinedValue, c.c_str(), kUndefinedValue);
                    } else {
                        const double xc = ok ? pack.liquid1[i] : kUndefinedValue;
                        // Here the component name is part of the tag itself, so each value needs
                        // three arguments: name, value and name again for the closing tag.
                        const char* f = i == 0 ? "\n            <Y-%s>%14.7e</Y-%s> <X1-%s>%14.7e</X1-%s> <X1C-%s>%14.7e</X1C-%s> <X1U-%s>%14.7e</X1U-%s> <ADX1-%s>%14.7e</ADX1-%s>"
                                               : " <Y-%s>%14.7e</Y-%s> <X1-%s>%14.7e</X1-%s> <X1C-%s>%14.7e</X1C-%s> <X1U-%s>%14.7e</X1U-%s> <ADX1-%s>%14.7e</ADX1-%s>";
                        out += Format(f, c.c_str(), vapourFractions[j][i], c.c_str(), c.c_str(), kUndefinedValue, c.c_str(), c.c_str(), xc, c.c_str(), c.c_str(), kUndefinedValue, c.c_str(), c.c_str(), kUndefinedValue, c.c_str());
                    }
                }
            }
        }
        out += "\n      </Point>";
    }

    // The measured points of the phase diagram, which has one composition axis and therefore needs
    // exactly two components.
    if (nc == 2) {
        // With both phases measured, each point appears twice on the diagram: on the bubble line
        // at its liquid fraction and on the dew line at its vapour fraction.
        const int passes = variant == kTPXY ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (long j = 0; j < n; ++j) {
                if (usePoint[j] == 0) continue;
                out += "\n      <Point>";
                if (variant == kTPXY && s != "TPXY") {
                    const bool bubble = pass == 0;
                    // For a PXY point with x 0.3, y 0.5 and P 80, the first pass writes Z 0.3,
                    // YExp 0.5 and PBubbleExp 80, the second Z 0.5, XExp 0.3 and PDewExp 80.
                    const double zv = bubble ? liquid1Fractions[j][0] : vapourFractions[j][0];
                    const double other = bubble ? vapourFractions[j][0] : liquid1Fractions[j][0];
                    const double state = s == "PXY" ? pressure[j] : temperature[j];
                    const std::string tag = std::string(s == "PXY" ? "P" : "T") + (bubble ? "BubbleExp" : "DewExp");
                    const char* partner = bubble ? "YExp" : "XExp";
                    out += Format("\n            <Z name =\"Z-%s\">%14.7e</Z> <%s name =\"%s-%s\">%14.7e</%s> <%s>%14.7e</%s>", c0.c_str(), zv, partner, partner, c0.c_str(), other, partner, tag.c_str(), state, tag.c_str());
                } else if (variant != kTPXY && s != "TPXY") {
                    const char* tag = s == "PXY" ? "PBubbleExp" : "TBubbleExp";
                    const double state = s == "PXY" ? pressure[j] : temperature[j];
                    out += Format("\n            <%s>%14.7e</%s> <%s>%14.7e</%s>", z.c_str(), liquid1Fractions[j][0], z.c_str(), tag, state, tag);
                }
                out += "\n      </Point>";
            }
        }
    }
    // The subtype guarantees that the held variable is practically constant, so the first point's
    // value stands for the whole set. The curve goes straight to pointOutputText, which the text
    // style leaves alone.
    if (xml && s == "TXY")
        CalculatePhaseDiagramCurve(s, pressure.empty() ? kUndefinedValue : pressure[0], kUndefinedValue);
    else if (xml && s == "PXY")
        CalculatePhaseDiagramCurve(s, kUndefinedValue, temperature.empty() ? kUndefinedValue : temperature[0]);

    // Turns the sums into means over the successful flashes. If a flash type had no success, its
    // means become undefined instead of dividing by zero.
    for (int k = 0; k < 4; ++k) {
        sumP[k] = pressurePoints == 0 ? kUndefinedValue : sumP[k] / pressurePoints;
        sumT[k] = temperaturePoints == 0 ? kUndefinedValue : sumT[k] / temperaturePoints;
    }
    if (variant == kTPXY) {
        for (int i = 0; i < nc; ++i) {
            sumY[i] = pressurePoints == 0 ? kUndefinedValue : sumY[i] / pressurePoints;
            sumX[i] = temperaturePoints == 0 ? kUndefinedValue : sumX[i] / temperaturePoints;
        }
    }
    std::string& sum = summaryText;
    if (!xml) {
        // One row under the text report's heads: mean absolute deviations
        // of P (percent, kPa) and T (percent, K), then x and y per component.
        sum += Format("        %12.5e %12.5e %12.5e %12.5e", sumP[2], sumP[3], sumT[2], sumT[3]);
        for (int i = 0; i < nc; ++i) sum += Format(" %12.5e %12.5e", sumX[i], sumY[i]);
        sum += Format("\n        points %d (pressure) and %d (temperature), flash failures %ld and %ld", pressurePoints,
                      temperaturePoints, n - pressurePoints, n - temperaturePoints);
        // The text report is complete here; the XML summary and the consistency test below belong
        // to the other style.
        return;
    }
    sum += Format("      <AEP>%14.7e</AEP> <ADP>%14.7e</ADP> <AET>%14.7e</AET> <ADT>%14.7e</ADT>\n", sumP[0], sumP[1], sumT[0], sumT[1]);
    sum += Format("      <AAEP>%14.7e</AAEP> <AADP>%14.7e</AADP> <AAET>%14.7e</AAET> <AADT>%14.7e</AADT>\n", sumP[2], sumP[3], sumT[2], sumT[3]);
    for (int i = 0; i < nc; ++i) {
        sum += Format("      <AADX1>%14.7e</AADX1>", sumX[i]);
        sum += Format(" <AADY>%14.7e</AADY>\n", sumY[i]);
    }
    sum += Format("      <NumberOfTemperaturePointsForErrorAnalysis>%d</NumberOfTemperaturePointsForErrorAnalysis>\n", temperaturePoints);
    sum += Format("      <NumberOfPressurePointsForErrorAnalysis>%d</NumberOfPressurePointsForErrorAnalysis>\n", pressurePoints);
    // The names follow the flashes run above: TPY solves a dew pressure where the others solve a
    // bubble pressure, and TPX a bubble temperature where the others solve a dew temperature.
    const char* firstName = variant == kTPY ? "NumberOfDewPressureFlashFailures" : "NumberOfBubblePressureFlashFailures";
    const char* secondName = variant == kTPX ? "NumberOfBubbleTemperatureFlashFailures" : "NumberOfDewTemperatureFlashFailures";
    sum += Format("      <%s>%ld</%s>\n", firstName, n - pressurePoints, firstName);
    sum += Format("      <%s>%ld</%s>", secondName, n - temperaturePoints, secondName);

    // The errors start at 1e38 because the test overwrites them only when it accepts a fit;
    // otherwise they stay far outside the tolerances. The test needs both measured phases, hence
    // the restriction to TPXY.
    if (variant == kTPXY && consistencyTest) {
        consistencyVapourError = 1e38;
        consistencyPressureError = 1e38;
        out += ConsistencyTestReport();
    }
}
