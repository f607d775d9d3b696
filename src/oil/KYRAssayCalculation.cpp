// The characterisation entry, its input checks and resets, the calculation
// driver with the cutting into pseudo-components, and the curve look-ups and
// input editing the oil commands share.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/KYRAssay.h"
#include "oil/OilManager.h"
#include "oil/OilText.h"
#include "tovpkg.h"

namespace {

// Runs an assay calculation from its stored texts to finished cuts, and holds the editing and
// look-up helpers around it. CalculateCuts validates the input, clears earlier results and
// prepares curves; RunCalculation then builds the working curves, slices them into cuts and runs
// the later stages. When the distillation data need converting to volume, that sequence repeats
// until the converted points settle, and the user's points are put back afterwards. Cuts and light
// ends share one set of fractions, scaled together near the end. Bad input ends in a KYRException,
// and IamCut becomes true only after the whole calculation succeeds.
std::string LocalTimestamp()
{
    const std::time_t now = std::time(nullptr);
    char text[64] = "\n";
    if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", local);
    return text;
}

// One accepted interval for a bulk value held as text. The upper bound itself is accepted, while
// lowInclusive decides about the lower: a Watson factor of exactly 8 passes, a density of exactly
// 500 does not.
struct BulkCheck {
    int slot;
    double low;
    bool lowInclusive;  // true: the low bound itself is refused
    double high;
    const char* message;
};

// Bounds each set bulk value must keep (a NaN high means no upper bound).
const BulkCheck kBulkChecks[] = {
    {kBulkLD60, 500.0, true, 1500.0, "Can not use specified liquid density - accepted input between 500.0 and 1500 kg/m3"},
    {kBulkMW, 30.0, true, 2000.0, "Can not use specified molecular weight - accepted input between 30 and 2000 g/gmol"},
    {kBulkUOPK, 8.0, false, 16.0, "Unphysical UOPK (Watson K) value - accepted input between 8 and 16"},
    {kBulkABP, 0.0, true, 2000.0, "Unphysical Average Boiling Point Value"},
    {kBulkPressure, 0.0, true, NAN, "Unphysical Assay Pressure"},
    {kBulkVisc100, 0.0, true, NAN, "Unphysical Assay Liquid Viscosity at 100 F "},
    {kBulkVisc210, 0.0, true, NAN, "Unphysical Assay Liquid Viscosity at 210 F "},
};

// Ties a bulk option to its permitted words, separated by semicolons. CheckToken compares whole
// words and respects case.
struct TokenCheck {
    int slot;
    const char* list;
};

// A trailing semicolon, as in the interpolation entry, adds no empty word, because SplitTokenList
// drops empty pieces.
const TokenCheck kTokenChecks[] = {
    {kBulkCrackCorrection, "NO;YES"},
    {kBulkFlowType, "MOLE;MASS;STDVOLUME"},
    {kBulkExperiment, "TBP;D86;D1160;D2887;EFV;CHROMATOGRAPH;GAMMA"},
    {kBulkConversionD86, "EDMISTER;API92;API94"},
    {kBulkConversionEFV, "API92"},
    {kBulkConversionD1160, "EDMISTER;API92;API94"},
    {kBulkConversionD2887, "KAES;API92;API94"},
    {kBulkInterpolation, "QUADRATIC;CUBIC;LINEAR;"},
    {kBulkSuffix, "F;C;R;K"},
    {kBulkLightEnds, "NO;YES"},
    {kBulkLightEndsBasis, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT"},
    {kBulkTBBasis, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT"},
    {kBulkLowExtrapolation, "CURVE;PROBABILITY"},
    {kBulkHighExtrapolation, "CURVE;PROBABILITY"},
};

}  // namespace

void KYRAssay::ClearPseudo()
{
    OilDebug(kAssayLoggerName, "ClearPseudo");
    cuts.clear();
}

// Values a previous run wrote back must be forgotten before the next one, or they would pass for
// user input and steer the choice of estimation method. Slots whose bulkSpecified text is not NO
// are left alone.
void KYRAssay::ResetComputedBulkOptions()
{
    for (int slot : {kBulkLD60, kBulkMW, kBulkUOPK, kBulkABP, kBulkVisc100, kBulkVisc210})
        if (bulkSpecified[slot] == "NO") bulkValue[slot] = "-12321";
}

// Replaces the shared tokenList member, so the words of an earlier call are lost. An empty list
// throws before the member is touched.
void KYRAssay::SplitTokenList(const std::string& list)
{
    if (list.empty()) throw KYRException("Invalid length");
    tokenList.clear();
    size_t start = 0;
    while (start <= list.size()) {
        // When no separator is left, the end is clamped to the list length; start then moves past
        // it and the loop stops. For "NO;YES" the pieces run from 0 to 2 and from 3 to 6, and
        // start ends at 7.
        const size_t end = std::min(list.find(';', start), list.size());
        if (end > start) tokenList.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

void KYRAssay::CheckToken(const std::string& value, const std::string& list)
{
    SplitTokenList(list);
    for (const std::string& token : tokenList)
        if (token == value) return;
    throw KYRException("Invalid token in KYRAssay " + value + " " + list);
}

// Unset bulk values are skipped, but each option in the token table must hold a permitted word. It
// runs after DensityFromTemperatureCurve so that a density taken from that curve is checked too.
void KYRAssay::CheckInput()
{
    for (const BulkCheck& c : kBulkChecks) {
        const std::string& text = bulkValue[c.slot];
        if (text == "-12321") continue;
        const double v = Num(text);
        // The comparisons are negated so that a NaN counts as too low and is refused; a plain v <=
        // low would let it through.
        const bool low = c.lowInclusive ? !(v > c.low) : !(v >= c.low);
        const bool high = !std::isnan(c.high) && v > c.high;
        if (low || high) throw KYRException(c.message);
    }
    for (const TokenCheck& c : kTokenChecks) CheckToken(bulkValue[c.slot], c.list);
}

// Supplies the standard density from a density-temperature table when none is set. A single point
// is refused even if a density was given, because that test comes first.
void KYRAssay::DensityFromTemperatureCurve()
{
    if (densityVsT.empty()) return;
    if (densityVsT.size() == 1)
        throw KYRException("I need at least two points to use an oil density as a function of temperature curve");
    if (bulkValue[kBulkLD60] != "-12321") return;
    KYRCurve curve;
    for (const auto& p : densityVsT) curve.addpoint(p.temperature, p.density);
    curve.SortPointsByX();
    curve.BuildInterpolation("LINEAR");
    curve.SetExtrapolation("CURVE", "CURVE");
    // 288.7055556 K is 60 F, the reference temperature of the standard density: (60 - 32) / 1.8 +
    // 273.15. Linear interpolation needs the points in temperature order, hence the sort, and
    // extrapolation covers tables that do not reach this temperature.
    const double d = curve.Evaluate(288.7055556);
    if (d < 500.0)
        throw KYRException(tov::CFormat("Liquid density at 60 F calculated using density curve is too low - %12.5e (kg/m3)", d));
    if (d > 2000.0)
        throw KYRException(tov::CFormat("Liquid density at 60 F calculated using density curve is too high - %12.5e (kg/m3)", d));
    bulkValue[kBulkLD60] = Real14(d);
    Report += tov::CFormat(
        "\n ***** Standard liquid density calculated using oil liquid density curve as a function of temperature = %12.5e kg/m3",
        d);
}

namespace {

// Empties what a calculation derives before it runs again.
void ResetForRecalculation(KYRAssay& a)
{
    a.ClearCurves();
    a.ClearPseudo();
    a.ResetComputedBulkOptions();
    a.InitialBoilingPoint = a.FinalBoilingPoint = -12321.0;
    a.mwIdx = a.ldIdx = -12321;
}

// Every number the cut reads from the assay's texts, checked before any
// work: a recalled or edited text may hold a word that is no finite number,
// or a cut count beyond its ceiling; the cut then fails naming it.
void CheckNumbersBeforeCut(const KYRAssay& a)
{
    for (int i = 0; i < kAssayBulkCount; ++i) CheckBulkNumber(AssayBulkKeywords[i], a.bulkValue[i]);
    const struct {
        const std::vector<CurvePointText>* points;
        const char* what;
    } curves[] = {{&a.tcurve, "distillation point"}, {&a.mcurve, "molecular-weight point"},
                  {&a.dcurve, "liquid-density point"}};
    for (const auto& c : curves)
        for (const CurvePointText& p : *c.points) {
            FiniteWord(std::string(c.what) + " x", p.x);
            FiniteWord(std::string(c.what) + " y", p.y);
        }
    for (const auto& le : a.lights) FiniteWord("light-end amount of " + le->name, le->amount);
    for (const auto& c : a.chromo) FiniteWord("chromatograph amount of " + c->name, c->amount);
    // Ranges are checked only when the cut will read them, so an unfinished range does not block
    // an assay that is cut another way.
    if (a.bulkValue[kBulkSliceStyle] == "REFINING" || a.bulkValue[kBulkHypoPhysProps] == "RANGEBASED")
        for (const auto& range : a.ActiveRanges()) range->CheckNumbers();
    for (const auto& p : a.densityVsT)
        if (!std::isfinite(p.temperature) || !std::isfinite(p.density))
            throw KYRException("A density-temperature point " + tov::CFormat("%g %g", p.temperature, p.density) +
                               " must be finite");
}

// Two assays with the same base name would produce colliding component names. The search covers
// all oils when there is a manager and just the assay's own oil otherwise. Assays without an oil,
// with an empty base name or not in SPECIFY mode are exempt.
void CheckRepeatedBaseName(const KYRAssay& self)
{
    if (self.oil == nullptr) return;
    const std::string& base = self.bulkValue[kBulkHypoBaseName];
    if (base.empty() || self.bulkValue[kBulkHypoBaseNameMode] != "SPECIFY") return;
    std::vector<const KYROilNode*> oils;
    if (self.oil->manager != nullptr)
        for (const auto& o : self.oil->manager->oils) oils.push_back(o.get());
    else
        oils.push_back(self.oil);
    for (const KYROilNode* o : oils)
        for (const auto& other : o->assays)
            if (other.get() != &self && other->bulkValue[kBulkHypoBaseName] == base)
                throw KYRException("Repeated Hypo Base Name in Assay " + other->Name() + " in oil " + o->name);
}

}  // namespace

// The order matters: numbers and names are checked before anything is cleared, so those refusals
// leave earlier results in place. The density table comes before CheckInput, and
// PrepareInputCurves before the test of basisConversionNeeded.
void KYRAssay::CalculateCuts()
{
    CheckNumbersBeforeCut(*this);
    CheckRepeatedBaseName(*this);
    InitialBoilingPoint = FinalBoilingPoint = -12321.0;
    if (bulkValue[kBulkBlend] == "YES") IamABlend = true;
    // Lowered before the work begins, so a calculation that throws midway does not leave the assay
    // marked as cut.
    IamCut = false;
    Report.clear();
    ResetForRecalculation(*this);
    DensityFromTemperatureCurve();
    CheckInput();
    // Cleared here because its value after PrepareInputCurves decides between the single run and
    // the iterative conversion.
    basisConversionNeeded = false;
    PrepareInputCurves();
    if (!basisConversionNeeded) {
        RunCalculation();
        CalculateFlows();
    } else {
        const std::string B = bulkValue[kBulkTBBasis];
        const bool percent = B == "MASSPCT" || B == "MOLEPCT";
        const bool massBasis = B == "MASS" || B == "MASSPCT";
        std::vector<CurvePointText> saved;
        // Keeps a copy of the distillation points with x as a fraction: a percent entry of 25
        // becomes 0.25, and restore multiplies it back to 25. The loop overwrites tcurve, so this
        // copy is also the fixed starting point of each conversion.
        for (const auto& p : tcurve) saved.push_back({percent ? Real14(Num(p.x) / 100.0) : p.x, p.y});
        auto restore = [&] {
            bulkValue[kBulkTBBasis] = B;
            tcurve.clear();
            for (const auto& p : saved) tcurve.push_back({percent ? Real14(Num(p.x) * 100.0) : p.x, p.y});
        };
        const size_t n = saved.size();
        std::vector<double> G(n), P(n);
        // The huge starting error makes the loop continue after its first pass, which runs the
        // calculation but converts nothing.
        basisError = 1e38;
        basisIterations = 0;
        int sgIndex = -1, mwIndex = -1;
        try {
            do {
                Report.clear();
                ResetForRecalculation(*this);
                PrepareInputCurves();
                RunCalculation();
                CalculateFlows();
                // The first pass only locates the gravity and molecular-weight curves and takes
                // the original x values as the first estimate to compare against.
                if (basisIterations < 1) {
                    const char* sg = "mySGMole";
                    const char* mw = "myMWMole";
                    if (B == "VOLUME" || B == "VOLUMEPCT") sg = "mySG", mw = "myMW";
                    if (massBasis) sg = "mySGMass", mw = "myMWMass";
                    // The indexes are kept across passes although each pass resets the curves, so
                    // the curves must be added in the same order each time.
                    sgIndex = GetCurveFromOwnerAndType("INTERNAL", sg);
                    mwIndex = GetCurveFromOwnerAndType("INTERNAL", mw);
                    for (size_t j = 0; j < n; ++j) P[j] = Num(saved[j].x);
                } else {
                    // From here on the points in tcurve are volume fractions, so the next pass
                    // must read them as such.
                    bulkValue[kBulkTBBasis] = "VOLUME";
                    KYRCurve& mwCurve = *curves[static_cast<size_t>(mwIndex)];
                    KYRCurve& sgCurve = *curves[static_cast<size_t>(sgIndex)];
                    double prev = 0.0, sum = 0.0;
                    for (size_t j = 0; j < n; ++j) {
                        const double x = Num(saved[j].x);
                        const double dx = x - prev;
                        const double avgMW = (mwCurve.Evaluate(x) + mwCurve.Evaluate(prev)) / 2.0;
                        const double avgSG = (sgCurve.Evaluate(prev) + sgCurve.Evaluate(x)) / 2.0;
                        // Each interval's amount is turned into volume with the averages of its
                        // two ends: mass over gravity, or moles times molecular weight over
                        // gravity. Equal mass steps of 0.5 at gravities 0.8 and 1.0 give 0.625 and
                        // 0.5, normalised to 0.556 and 0.444.
                        const double amount = massBasis ? dx : avgMW * dx;
                        G[j] = amount / avgSG;
                        sum += G[j];
                        prev = x;
                    }
                    for (double& g : G) g /= sum;
                    tcurve.clear();
                    basisError = 0.0;
                    double cum = 0.0;
                    for (size_t j = 0; j < n; ++j) {
                        const double V = cum + G[j];
                        // Only the cumulative amount moves; each point keeps its temperature. The
                        // error adds up the shifts of all points since the previous estimate, so
                        // convergence means that the curve as a whole has stopped moving.
                        basisError += std::fabs(P[j] - V);
                        tcurve.push_back({Real14(V), saved[j].y});
                        P[j] = V;
                        cum += G[j];
                    }
                }
                ++basisIterations;
            } while (conversionTolerance < basisError && basisIterations <= conversionIterationLimit);
        } catch (...) {
            // The user's basis and points are put back on failure too; otherwise the assay would
            // keep volume data in place of its input.
            restore();
            throw;
        }
        // Restoring comes before the convergence check, because that check may throw.
        restore();
        if (basisError > conversionTolerance)
            throw KYRException(tov::CFormat(
                "\nCould not converge basis conversion for %s experiment after %3d iterations (error = %12.5e)",
                bulkValue[kBulkExperiment].c_str(), basisIterations, basisError));
        Report += tov::CFormat("\n***** Warning %s experiment was converted from %s to VOLUME basis *****",
                               bulkValue[kBulkExperiment].c_str(), B.c_str());
        if (massBasis && dcurve.size() < 4)
            Report += "\n***** Experiment was entered in mass basis but no density curve was provided - check results "
                      "carefully *****";
        if ((B == "MOLE" || B == "MOLEPCT") && mcurve.size() < 4)
            Report += "\n***** Experiment was entered in molar basis but no molecular weight curve was provided - "
                      "check results carefully *****";
        Report += tov::CFormat("\n***** Converged after %3d iterations error %12.5e", basisIterations, basisError);
    }
    // Reached only when no stage has thrown, so these flags describe a complete result.
    Status = "OK";
    IamCut = true;
    parentChanged = false;
    DoIBelongToABlend = false;
}

// ---------------------------------------------------------------- driver

namespace {

// The calculation stages that complete the cuts after cutting, in order;
// the distributions and the product split are not part of it yet.
struct LaterStage {
    const char* name;
    void (*run)(KYRAssay&);
};

// Runs while the cuts alone still add up to one, before the light ends take their share.
const LaterStage kStagesAfterNormalisation[] = {
    {"AdjustBulkProperties", [](KYRAssay& a) { a.AdjustBulkProperties(); }},
};
// Runs on the final fractions, after cuts and light ends have been scaled together. The array
// order is the order of execution.
const LaterStage kStagesAfterScaling[] = {
    {"EstimatePureCompProps", [](KYRAssay& a) { a.EstimatePureCompProps(); }},
    {"CalculateDistributions", [](KYRAssay& a) { a.CalculateDistributions(); }},
    {"EstimateFormulas", [](KYRAssay& a) { a.EstimateFormulas(); }},
    {"FitTransportProperties", [](KYRAssay& a) { a.FitTransportProperties(); }},
    {"BuildPseudoDefinitions", [](KYRAssay& a) { a.BuildPseudoDefinitions(); }},
    {"BuildDerivedCurves", [](KYRAssay& a) { a.BuildDerivedCurves(); }},
    {"CalculateProductDistribution", [](KYRAssay& a) { a.CalculateProductDistribution(); }},
};

}  // namespace

// An assay that belongs to an oil uses the range set its rangeOption selects; a free-standing one
// uses its own list. The reference points into that owner and must not outlive changes to it.
const std::vector<std::unique_ptr<KYRRange>>& KYRAssay::ActiveRanges() const
{
    if (oil != nullptr) {
        if (rangeOption < 0 || rangeOption >= static_cast<int>(oil->rangeSets.size()))
            throw KYRException("I can not find an appropriate range for desired bp in KYRRangeSet::FindRangeFromTemperature");
        return oil->rangeSets[static_cast<size_t>(rangeOption)]->ranges;
    }
    return ranges;
}

// Returns an index into ActiveRanges. A free-standing assay takes the first range that contains
// Tb, both ends included, so with 300-400 and 400-500 a value of 400 belongs to the first.
int KYRAssay::FindRange(double Tb) const
{
    if (oil != nullptr) {
        // Called for its bounds check on rangeOption, which the direct indexing on the next line
        // depends on.
        ActiveRanges();
        const int k = oil->rangeSets[static_cast<size_t>(rangeOption)]->FindRangeFromTemperature(Tb);
        if (k == -12321)
            throw KYRException("I can not find an appropriate range for desired bp in KYRRangeSet::FindRangeFromTemperature");
        return k;
    }
    int highest = -1, lowest = -1;
    double hiMax = -1.0, loMin = 1e10;
    size_t above = 0, below = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const double lo = Num(ranges[i]->mint), hi = Num(ranges[i]->maxt);
        if (hi > hiMax) hiMax = hi, highest = static_cast<int>(i);
        if (lo < loMin) loMin = lo, lowest = static_cast<int>(i);
        if (lo > Tb) ++above;
        if (hi < Tb) ++below;
        if (lo <= Tb && Tb <= hi) return static_cast<int>(i);
    }
    // Outside all ranges the nearest end is used: below 300 the lowest range, above 500 the
    // highest. A temperature in a hole between ranges matches neither test and throws.
    if (!ranges.empty() && above == ranges.size()) return lowest;
    if (!ranges.empty() && below == ranges.size()) return highest;
    throw KYRException("I can not find an appropriate range for desired bp in KYRAssay::FindRange");
}

double KYRAssay::RangeCutWidth(int k) const
{
    const auto& list = ActiveRanges();
    if (k < 0 || k >= static_cast<int>(list.size()))
        throw KYRException("I can not find an appropriate range for desired bp in KYRAssay::FindRange");
    return list[static_cast<size_t>(k)]->GetCutWidth();
}

// Both ends of a gap belong to it.
bool KYRAssay::InBoilingRangeGap(double T) const
{
    for (const auto& gap : boilingGaps)
        if (gap.first <= T && T <= gap.second) return true;
    return false;
}

// Gives a whole-degree label in the assay's chosen unit, with Fahrenheit as the fallback. 373.15 K
// becomes [373]K, [672]R, [100]C or [212]F.
std::string KYRAssay::TemperatureLabel(double T) const
{
    const std::string& suffix = bulkValue[kBulkSuffix];
    if (suffix == "K") return tov::CFormat("[%.0f]K", T);
    if (suffix == "R") return tov::CFormat("[%.0f]R", 1.8 * T);
    if (suffix == "C") return tov::CFormat("[%.0f]C", T - 273.15);
    return tov::CFormat("[%.0f]F", 1.8 * (T - 273.15) + 32.0);
}

namespace {

// The name carries the oil and assay names unless the user specified a base name, which replaces
// both. A cut of an assay without an oil gets the fixed word Internal and no prefix.
std::string CutName(const KYRAssay& a, double Tb)
{
    const std::string label = a.TemperatureLabel(Tb);
    const std::string& prefix = a.bulkValue[kBulkPrefix];
    if (a.oil == nullptr) return "Internal" + label;
    if (a.bulkValue[kBulkHypoBaseNameMode] != "SPECIFY") return a.oil->name + "_" + a.Name() + "_" + prefix + label;
    const std::string& base = a.bulkValue[kBulkHypoBaseName];
    if (base.empty()) return prefix + label;
    return base + "_" + prefix + label;
}

// Tb is the cut's boiling point, c the cumulative volume at its centre, and fraction its share of
// volume. Density and molecular weight are read at c from working curves 2 and 1, so that order
// must match the one BuildPropertyCurves creates.
void AppendCut(KYRAssay& a, double Tb, double c, double fraction)
{
    auto cut = std::make_unique<KYROilCut>();
    cut->nbp = Tb;
    cut->ld60 = a.workingCurves[2]->Evaluate(c);
    cut->mw = a.workingCurves[1]->Evaluate(c);
    cut->xvolume = fraction;
    cut->family = "OIL";
    cut->name = CutName(a, Tb);
    a.cuts.push_back(std::move(cut));
}

// Walks up the boiling curve from temperature T and cumulative volume r, stepping by the cut width
// of the range T lies in. The step is looked up anew each time, so the cuts grow wider or narrower
// as T enters another range.
void CutByRanges(KYRAssay& a, double T, double r, double FBP)
{
    KYRCurve& tbp = *a.workingCurves[0];
    bool last = false;
    while (!last) {
        // A narrow range that stands in for the whole curve would cut it
        // into ever more pieces.
        if (a.cutBoundaries.size() > static_cast<size_t>(TOV_MAX_OIL_CUTS))
            throw KYRException(tov::CFormat("The ranges cut the assay into more than %ld cuts (TOV_MAX_OIL_CUTS)",
                                            TOV_MAX_OIL_CUTS));
        const int k = a.FindRange(T);
        const double w = a.RangeCutWidth(k);
        // A range that cannot advance would never end the cutting.
        if (!(w > 0.0) || !std::isfinite(w)) {
            const auto& range = *a.ActiveRanges()[static_cast<size_t>(k)];
            throw KYRException("Range " + range.name + " has no positive cut width (" + range.mint + " to " +
                               range.maxt + " K in " + range.ncuts + " cuts)");
        }
        const double t = T + w;
        // A step beyond the final boiling point closes the curve: this cut takes the remaining
        // volume up to 1. Where the curve at r equals T, the new T is exactly FBP.
        if (t > FBP) {
            last = true;
            T = FBP - tbp.Evaluate(r) + T;
        } else {
            T = t;
            if (t < 230.0) a.Report += tov::CFormat("\nAPB %7.2f K is less than propane - physical properties may be unreliable", t);
        }
        a.cutBoundaries.push_back(T);
        const double v = last ? 1.0 : tbp.InverseEvaluateInRange(T, 0.0, 1.0);
        double dx = v - r;
        // Too thin a slice makes no cut, and r stays where it is, so its volume passes to the next
        // cut. This also avoids dividing by almost zero below.
        if (dx < 1e-6) continue;
        const double c = r + dx / 2.0;
        // The boiling point is the mean of the curve over the slice, so it has to be computed
        // before dx may be replaced by the gap value.
        const double Tb = tbp.Integrate(r, v) / dx;
        // A cut ending in a gap keeps only a trace volume. Since r then advances by that trace
        // alone, the following cut starts at nearly the same place and takes in the gap's volume.
        if (a.InBoilingRangeGap(T)) dx = 1e-12;
        r += dx;
        AppendCut(a, Tb, c, dx);
    }
}

// Divides what is left after the light ends into n equal volumes: an initial fraction of 0.02 and
// 10 cuts give 0.098 each. Unlike CutByRanges, it takes the boiling point at the centre of the
// cut.
void CutByEqualFractions(KYRAssay& a, double r)
{
    KYRCurve& tbp = *a.workingCurves[0];
    // Checked against its ceiling before the calculation began.
    const long n = CountWord("NUMBEROFCUTS", a.bulkValue[kBulkNumberOfCuts], TOV_MAX_OIL_CUTS);
    if (n < 1) throw KYRException("Unphysical number of cuts (less or equal to zero)");
    const double f = (1.0 - a.initialSlicingFraction) / static_cast<double>(n);
    for (long i = 0; i < n; ++i) {
        a.cutBoundaries.push_back(tbp.Evaluate(r + f));
        const double c = r + f / 2.0;
        const double Tb = tbp.Evaluate(c);
        r += f;
        // A cut inside a gap gets a trace amount, but r has already moved by the full f, so its
        // volume is not passed on; the later normalisation spreads it over the other cuts.
        AppendCut(a, Tb, c, a.InBoilingRangeGap(Tb) ? 1e-12 : f);
    }
}

}  // namespace

// Light ends are prepared first because BuildPropertyCurves reads their fractions, density and
// molecular weight. That method sets the working curves and the initial slicing fraction, on which
// everything after it depends.
void KYRAssay::RunCalculation()
{
    try {
        PrepareLightEnds();
        BuildPropertyCurves();
        KYRCurve& tbp = *workingCurves[0];
        double T, r;
        if (bulkValue[kBulkLightEnds] == "YES") {
            // Rewrites working curve 0, so it must run before the starting temperature is read
            // from that curve.
            ReconcileLightEndsIBP();
            // With no volume share for the light ends, cutting starts where the curve reaches the
            // temperature of the heaviest light end.
            if (initialSlicingFraction <= 0.0) {
                initialSlicingFraction = tbp.InverseEvaluateInRange(lightEndMaxTemperature, 0.0, 1.0);
                T = lightEndMaxTemperature;
                r = initialSlicingFraction;
                Report += "\nThe initial boiling point in distillation curve overlaps with light ends - light ends will be "
                          "combined with distillation curve";
            } else {
                T = tbp.Evaluate(initialSlicingFraction);
                r = initialSlicingFraction;
                Report += "\nThe IBP was calculated using the light ends cumulative value";
            }
        } else if (IamABlend) {
            T = tbp.Evaluate(0.0);
            r = 0.0;
            Report += "\nThe IBP was calculated based on values from all blended oils";
            if (lightEndMaxTemperature > T)
                Report += "\nNote that the blend initial boiling point is lower than light ends final boiling point";
        } else {
            T = tbp.Evaluate(initialSlicingFraction);
            r = 0.0;
        }
        const double FBP = tbp.Evaluate(1.0);
        InitialBoilingPoint = T;
        FinalBoilingPoint = FBP;
        // The first boundary is the start of the first cut; the cutting functions append only
        // upper ends, so the list is one longer than the number of steps.
        cutBoundaries.assign(1, T);
        const std::string& style = bulkValue[kBulkSliceStyle];
        // Range-based properties force cutting by ranges, even when the style asks for fixed cuts.
        if (style == "REFINING" || bulkValue[kBulkHypoPhysProps] == "RANGEBASED")
            CutByRanges(*this, T, r, FBP);
        else if (style == "FIXEDCUTS")
            CutByEqualFractions(*this, r);
        // Trace amounts and skipped slices keep the sum from being exactly one, so the cuts are
        // normalised among themselves before the stages use them.
        double S = 0.0;
        for (const auto& cut : cuts) S += cut->xvolume;
        for (auto& cut : cuts) cut->xvolume /= S;
        for (const LaterStage& stage : kStagesAfterNormalisation) stage.run(*this);
        ScaleByLightEndFractions();
        for (const LaterStage& stage : kStagesAfterScaling) stage.run(*this);
    } catch (const std::exception& e) {
        // Other standard exceptions become a KYRException with the same message, so callers have a
        // single type to handle.
        throw KYRException(e.what());
    } catch (...) {
        throw KYRException("Error when calculating oil physical properties");
    }
}

// Reshapes working curve 0 so that it starts at the light ends' final temperature c at volume
// fraction r, and the first cut does not overlap them. Blends are left unchanged. The new curve
// has 51 points from r to 1.
void KYRAssay::ReconcileLightEndsIBP()
{
    if (IamABlend) return;
    KYRCurve& tbp = *workingCurves[0];
    const double r = initialSlicingFraction, c = lightEndMaxTemperature;
    double xs[51], ts[51];
    if (tbp.Evaluate(r) < c) {
        if (tbp.Evaluate(1.0) <= c) {
            Report += "\nThe distillation curve is inconsistent with light ends.";
            Report += "\nWith available data I can not calculate an initial boiling point from provided distillation "
                      "curve that's higher than the boiling point of heaviest light end";
            throw KYRException("Inconsistent Light Ends and Distillation Curve");
        }
        // The curve at r is still colder than c. The part hotter than c, from m to 1, is stretched
        // over r to 1: with r = 0.05 and m = 0.15, the new point at 0.525 takes the old
        // temperature at 0.575.
        const double m = tbp.InverseEvaluate(c);
        for (int k = 0; k <= 50; ++k) {
            xs[k] = r + (1.0 - r) * k / 50.0;
            ts[k] = tbp.Evaluate(m + (1.0 - m) * k / 50.0);
        }
    } else {
        // The curve at r is already at or above c. A straight line from c replaces the first fifth
        // of the remaining span and meets the old curve at r + d; for r = 0.05 the line ends at
        // 0.24.
        const double d = 0.2 * (1.0 - r);
        const double g = (tbp.Evaluate(r + d) - c) / d;
        for (int k = 0; k <= 50; ++k) {
            xs[k] = r + (1.0 - r) * k / 50.0;
            ts[k] = xs[k] <= r + d ? c + g * (xs[k] - r) : tbp.Evaluate(xs[k]);
        }
    }
    // The old points may go only now, because both branches above sample the curve that is being
    // replaced.
    tbp.ClearPoints();
    for (int k = 0; k <= 50; ++k) tbp.addpoint(xs[k], ts[k]);
    tbp.BuildInterpolation(bulkValue[kBulkInterpolation]);
    tbp.SetExtrapolation(bulkValue[kBulkLowExtrapolation], bulkValue[kBulkHighExtrapolation]);
}

// The stable sort keeps components with equal boiling points in the order they were entered.
void KYRAssay::SortLightEnds()
{
    std::stable_sort(lights.begin(), lights.end(), [](const auto& a, const auto& b) {
        return Num(a->normalBoilingPoint) < Num(b->normalBoilingPoint);
    });
}

void KYRAssay::CutFractionsFromVolume()
{
    double sm = 0.0, sn = 0.0;
    for (auto& cut : cuts) {
        cut->xweight = cut->ld60 * cut->xvolume;
        cut->xmol = cut->xweight / cut->mw;
        sm += cut->xweight, sn += cut->xmol;
    }
    for (auto& cut : cuts) cut->xweight /= sm, cut->xmol /= sn;
}

// Joins two sets of fractions that each add up to one into a single composition of the whole oil.
// It multiplies in place, so it must run once per calculation; a second run would shrink the
// values again.
void KYRAssay::ScaleByLightEndFractions()
{
    for (auto& cut : cuts) {
        cut->xmol *= 1.0 - moleLightEndFraction;
        cut->xweight *= 1.0 - massLightEndFraction;
        cut->xvolume *= 1.0 - volumeLightEndFraction;
    }
    for (auto& le : lights) {
        le->moleFraction *= moleLightEndFraction;
        le->massFraction *= massLightEndFraction;
        le->volumeFraction *= volumeLightEndFraction;
    }
}

// ------------------------------------------------ curve access and editing

int KYRAssay::GetCurveFromOwnerAndType(const std::string& owner, const std::string& name) const
{
    for (size_t i = 0; i < curves.size(); ++i)
        if (curves[i]->GetOwner() == owner && curves[i]->GetName() == name) return static_cast<int>(i);
    throw KYRException("Invalid curve in KYRAssay::GetCurveFromOwnerAndType");
}

// Callable on a const assay, yet the curve it returns can be modified.
KYRCurve& KYRAssay::CurveOf(const std::string& owner, const std::string& name) const
{
    return *curves[static_cast<size_t>(GetCurveFromOwnerAndType(owner, name))];
}

namespace {

// Returns null for any other kind, which callers use to ignore the request or to try the component
// lists.
std::vector<CurvePointText>* PointList(KYRAssay& a, const std::string& kind)
{
    if (kind == "DistillationCurve") return &a.tcurve;
    if (kind == "MWCurve") return &a.mcurve;
    if (kind == "DensityCurve") return &a.dcurve;
    return nullptr;
}

}  // namespace

// Passes the points through a numeric curve to sort them by x. The texts are rewritten by Real14
// on the way, so the user's original spelling of a number is not kept.
void KYRAssay::SortInputCurve(const std::string& kind)
{
    std::vector<CurvePointText>* list = PointList(*this, kind);
    if (list == nullptr) return;
    KYRCurve curve;
    for (const auto& p : *list) curve.addpoint(Num(p.x), Num(p.y));
    list->clear();
    curve.SortPointsByX();
    for (const auto& p : curve.Points()) list->push_back({Real14(p.x), Real14(p.y)});
}

// Adds, replaces or removes one entry, depending on the kind and the signs. For curves xText is a
// coordinate; for chromatograph and light-end data it is a component name. Two unset markers mean
// there is nothing to do, and an unknown kind is ignored.
void KYRAssay::SetInputCurvePoint(const std::string& kind, const std::string& xText, const std::string& yText)
{
    const double x = Num(xText), y = Num(yText);
    if (x == -12321.0 && y == -12321.0) return;
    if (std::vector<CurvePointText>* list = PointList(*this, kind)) {
        auto near = [](const CurvePointText& p, double v) { return std::fabs(Num(p.x) - v) <= 1e-12; };
        // Two negative numbers ask for removal of the point at the positive x: -0.5 with -1
        // deletes the point at 0.5.
        if (x < 0.0 && y < 0.0 && x != -12321.0 && y != -12321.0) {
            const auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return near(p, -x); });
            if (it != list->end()) {
                list->erase(it);
                SortInputCurve(kind);
                return;
            }
        }
        // A point whose x agrees within 1e-12 is replaced, so re-entering a coordinate does not
        // create a duplicate.
        const auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return near(p, x); });
        if (it != list->end())
            *it = {xText, yText};
        else
            list->push_back({xText, yText});
        SortInputCurve(kind);
        return;
    }
    std::vector<std::unique_ptr<OilComponentRecord>>* records = nullptr;
    if (kind == "ChromatographCurve") records = &chromo;
    if (kind == "LightEndsCurve") records = &lights;
    if (records == nullptr) return;
    for (auto it = records->begin(); it != records->end(); ++it)
        if ((*it)->name == xText) {
            // For an existing component a negative amount means removal. Returning straight after
            // the erase matters, because the iterator is no longer valid.
            if (y < 0.0)
                records->erase(it);
            else
                (*it)->amount = yText;
            return;
        }
    auto record = std::make_unique<OilComponentRecord>();
    record->name = xText;
    record->amount = yText;
    records->push_back(std::move(record));
}

// Takes the short kind names, not the ones PointList knows; any other word clears nothing.
void KYRAssay::ClearInputCurve(const std::string& kind)
{
    if (kind == "T") tcurve.clear();
    if (kind == "MW") mcurve.clear();
    if (kind == "LD") dcurve.clear();
}

void KYRAssay::ClearChromatographData() { chromo.clear(); }

// Lists the cuts alone, separated by semicolons, so with light ends present the values add up to
// less than the whole. An unknown basis throws only if there is at least one cut.
std::string KYRAssay::GetPseudoComposition(const std::string& basis) const
{
    std::string text;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const KYROilCut& c = *cuts[i];
        double v;
        if (basis == "VOLUME" || basis == "VOLUMEPCT")
            v = c.xvolume;
        else if (basis == "MASS" || basis == "MASSPCT")
            v = c.xweight;
        else if (basis == "MOLE" || basis == "MOLEPCT")
            v = c.xmol;
        else
            throw KYRException("Invalid composition type specification in KYRAssay::GetPseudoComposition");
        if (IsPercent(basis)) v *= 100.0;
        if (i != 0) text += ';';
        text += tov::CFormatExponent3(v, i == 0 ? 14 : 0, 7);
    }
    return text;
}

// The text is assembled completely and written in one call. A null file prints nothing.
void KYRAssay::Print(std::FILE* file) const
{
    if (file == nullptr) return;
    std::string text = "------------------------- Assay Printed on " + LocalTimestamp();
    text += "\nAssay Bulk Properties";
    for (int i = 0; i < kAssayBulkCount; ++i)
        text += tov::CFormat("\n %20s %12s", AssayBulkKeywords[i], bulkValue[i].c_str());
    text += "\nLight Ends";
    for (const auto& le : lights)
        text += tov::CFormat("\n %20s %12.5e %12.5e %12.5e (%s) (name v x w junkx)", le->name.c_str(), le->volumeFraction,
                             le->moleFraction, le->massFraction, le->amount.c_str());
    if (!curves.empty()) {
        text += "\nOriginal Distillation Curve";
        for (const auto& p : curves[0]->Points()) text += tov::CFormat("\n %7.4f %7.2f", p.x, p.y);
    }
    if (curves.size() >= 2) {
        text += "\nWorking Distillation Curve";
        // A missing TBP curve is tolerated, leaving its heading without points, so the rest of the
        // printout still appears.
        try {
            for (const auto& p : CurveOf("ME", "TBP").Points()) text += tov::CFormat("\n %7.4f %7.2f", p.x, p.y);
        } catch (const KYRException&) {
        }
        text += "\nPseudo Components - name family x w v nbp ld60 mw tc pc vc w cpa cpb cpc cpd cpmin cpmax via vib vic "
                "vid vimin vimax";
        int k = 1;
        for (const auto& c : cuts) {
            text += tov::CFormat("\n cut %3d", k++) + tov::CFormat("%20s ", c->name.c_str()) +
                    tov::CFormat("%10s ", c->family.c_str());
            for (double v : {c->xmol, c->xweight, c->xvolume, c->nbp, c->ld60, c->mw, c->tc, c->pc, c->vc, c->w})
                text += tov::CFormat("%12.5e ", v);
            for (double v : {c->cpa, c->cpb, c->cpc, c->cpd, c->cpe, c->cptmin, c->cptmax, c->visca, c->viscb, c->viscc,
                             c->viscd, c->visctmin, c->visctmax})
                text += tov::CFormat("%+12.5e ", v);
        }
    }
    if (!Report.empty()) text += "\n Report:" + tov::CFormat("\n %s", Report.c_str());
    std::fputs(text.c_str(), file);
}
