// Light ends of an assay: look-up in the package's light compounds, auto
// estimation from the TBP curve or matching of a given analysis to it, and
// the light-ends totals the bulk properties use.
#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/KYRAssay.h"
#include "oil/LightEndsEstimate.h"
#include "oil/OilManager.h"

namespace {

// Points into the manager's own list, so the caller must not keep it beyond the manager's life.
// Null means there is no oil or manager to ask, and callers treat that as having no candidates.
const std::vector<std::unique_ptr<LightEndCandidate>>* Candidates(const KYRAssay& a)
{
    if (a.oil == nullptr || a.oil->manager == nullptr) return nullptr;
    return &a.oil->manager->lightEndCandidates;
}

// The fraction at which the TBP curve reaches the heaviest candidate.
double FractionAtHeaviestCandidate(KYRAssay& a)
{
    // Stays at -1.0 when there are no candidates.
    double Tmax = -1.0;
    if (const auto* list = Candidates(a))
        for (const auto& c : *list) Tmax = std::max(Tmax, Num(c->normalBoilingPoint));
    KYRCurve& tbp = a.CurveOf("ME", "TBP");
    const double x = tbp.InverseEvaluateInRange(Tmax, 0.0, 1.0);
    // -12321.0 is the sign that no fraction was found; the negated range test catches NaN too.
    if (x == -12321.0 || !(x >= 0.0 && x <= 1.0))
        throw KYRException("Highest light ends temperature is not inside provided TBP curve");
    return x;
}

}  // namespace

// Completes the light-end records, optionally estimates or rescales their amounts from the TBP
// curve, then derives the fractions and mixture properties. The estimating and matching modes need
// the working TBP curve to exist already.
void KYRAssay::PrepareLightEnds()
{
    lightEndsMW = lightEndsDensity = 0.0;
    const std::string& use = bulkValue[kBulkLightEnds];
    if (use != "YES") {
        volumeLightEndFraction = massLightEndFraction = moleLightEndFraction = 0.0;
        lightEndMaxTemperature = -12321.0;
        // Only an explicit NO discards entered light ends. With another value they are kept, and
        // the option is switched to YES further down.
        if (use == "NO") lights.clear();
    }
    // An empty list goes on in the other modes: the automatic one fills it, and matching refuses
    // it with its own message.
    if (lights.empty() && bulkValue[kBulkAutoLightEnds] == "NO") {
        if (use == "YES")
            Report += "\nYou instructed me to use light ends but no data was provided. I will ignore the use light ends "
                      "instruction";
        return;
    }
    const auto* candidates = Candidates(*this);
    for (auto& le : lights) {
        std::string search = le->name;
        // Candidates are compared by exact full name, so these formulas are translated first. The
        // record itself keeps the name it was given.
        if (search == "CO2") search = "CARBON DIOXIDE";
        if (search == "CO") search = "CARBON MONOXIDE";
        if (search == "H2S") search = "HYDROGEN SULFIDE";
        const LightEndCandidate* found = nullptr;
        if (candidates != nullptr)
            for (const auto& c : *candidates)
                if (c->name == search) {
                    found = c.get();
                    break;
                }
        if (found == nullptr) throw KYRException("Error loading light ends " + search);
        le->normalBoilingPoint = found->normalBoilingPoint;
        le->molecularWeight = found->molecularWeight;
        le->liquidDensity = found->liquidDensity;
        le->family = found->family;
    }
    SortLightEnds();
    bulkValue[kBulkLightEnds] = "YES";
    // Estimation replaces the entered list, while matching keeps its proportions. Both also
    // rewrite the light-ends basis, which is why the basis is read only after them.
    if (bulkValue[kBulkAutoLightEnds] == "YES") AutoEstimateLightEnds();
    if (bulkValue[kBulkAutoLightEnds] == "MATCH") MatchLightEnds();

    const std::string& basis = bulkValue[kBulkLightEndsBasis];
    const double scale = IsPercent(basis) ? 100.0 : 1.0;
    lightEndsAmount = 0.0;
    for (const auto& le : lights) lightEndsAmount += Num(le->amount) / scale;
    const bool volume = basis == "VOLUME" || basis == "VOLUMEPCT";
    const bool mass = basis == "MASS" || basis == "MASSPCT";
    const bool mole = basis == "MOLE" || basis == "MOLEPCT";
    if (!volume && !mass && !mole) throw KYRException("Invalid concentration type for light ends");
    double sv = 0.0, sm = 0.0, sn = 0.0;
    for (auto& le : lights) {
        // Share within the light ends alone, so the shares add up to one whatever the entered
        // total.
        const double f = Num(le->amount) / scale / lightEndsAmount;
        const double LD = Num(le->liquidDensity), MW = Num(le->molecularWeight);
        if (volume) {
            // The derived mass and mole figures are on arbitrary scales until they are divided by
            // their sums. That takes a second loop, as the sums are complete only after this one.
            le->volumeFraction = f, le->massFraction = LD * f, le->moleFraction = le->massFraction / MW;
        } else if (mass) {
            le->massFraction = f, le->volumeFraction = f / LD, le->moleFraction = f / MW;
        } else {
            le->moleFraction = f, le->massFraction = MW * f, le->volumeFraction = le->massFraction / LD;
        }
        sv += le->volumeFraction, sm += le->massFraction, sn += le->moleFraction;
    }
    double mw = 0.0, v = 0.0;
    for (auto& le : lights) {
        le->volumeFraction /= sv, le->massFraction /= sm, le->moleFraction /= sn;
        const double MW = Num(le->molecularWeight);
        mw += MW * le->moleFraction;
        // Adds up molar volume, and the density is molar mass over it. Equal moles with weights 30
        // and 50 and densities 300 and 500 give 40 / 0.1 = 400.
        v += MW / Num(le->liquidDensity) * le->moleFraction;
    }
    lightEndsMW = mw;
    lightEndsDensity = v > 0.0 ? mw / v : 0.0;
    // The total is known only on the basis it was given in; -1.0 marks the other two as
    // undetermined. An amount of 5 in VOLUMEPCT sets the volume fraction to 0.05.
    volumeLightEndFraction = massLightEndFraction = moleLightEndFraction = -1.0;
    (volume ? volumeLightEndFraction : mass ? massLightEndFraction : moleLightEndFraction) = lightEndsAmount;
    // Takes the last entry as the highest boiling, so it relies on lights being in rising order.
    lightEndMaxTemperature = lights.empty() ? -12321.0 : Num(lights.back()->normalBoilingPoint);
}

void KYRAssay::AutoEstimateLightEnds()
{
    lights.clear();
    const double xstar = FractionAtHeaviestCandidate(*this);
    // Looks slightly past the heaviest candidate, so the cut being analysed ends just above its
    // boiling point.
    const double xmax = xstar + 0.01;
    if (xmax > 1.0) throw KYRException("The amount of lights ends is too high for calculations based on provided TBP");
    KYRCurve& tbp = CurveOf("ME", "TBP");
    std::vector<LightEndsSlice> slices(10);
    // Ten equal slices of the cut, each read at its middle: for xmax = 0.1 the curve is evaluated
    // at 0.005, 0.015 and so on up to 0.095.
    for (int k = 0; k < 10; ++k) slices[static_cast<size_t>(k)] = {"OIL", 0.1, tbp.Evaluate((0.1 * k + 0.05) * xmax)};
    // A static empty list gives rows something lasting to refer to when there is no manager; the
    // records cannot be copied because the list holds unique pointers.
    static const std::vector<std::unique_ptr<LightEndCandidate>> kNone;
    const auto& rows = Candidates(*this) != nullptr ? *Candidates(*this) : kNone;
    std::vector<LightEndsSlice> candidates;
    for (const auto& c : rows) candidates.push_back({"OIL", 0.0, Num(c->normalBoilingPoint)});
    const std::vector<double> amounts = EstimateLightEndsFromTBP(slices, candidates, true);
    const std::string& basis = bulkValue[kBulkTBBasis];
    const double F = IsPercent(basis) ? 100.0 : 1.0;
    Report += tov::CFormat("\n***** Warning - light ends were auto estimated using basis %s *****", basis.c_str());
    Report += tov::CFormat("\n   Light End            Composition (%s)", basis.c_str());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The amounts run parallel to rows, so a skipped entry leaves the indices intact. The
        // threshold applies to the share of the cut, before scaling to the whole assay.
        if (amounts[i] < 1e-6) continue;
        auto le = std::make_unique<OilComponentRecord>();
        le->name = rows[i]->name;
        le->normalBoilingPoint = rows[i]->normalBoilingPoint;
        le->molecularWeight = rows[i]->molecularWeight;
        le->liquidDensity = rows[i]->liquidDensity;
        le->family = rows[i]->family;
        // From share of the cut to share of the assay: 0.2 of a cut with xmax = 0.1 is 0.02, or 2
        // on a percent basis.
        const double amount = F * xmax * amounts[i];
        le->amount = Real14(amount);
        Report += tov::CFormat("\n   %-20s %12.5e", le->name.c_str(), amount);
        lights.push_back(std::move(le));
    }
    // Every estimate below the threshold would leave nothing to combine.
    if (lights.empty()) throw KYRException("No light ends could be estimated from the TBP curve");
    bulkValue[kBulkLightEndsBasis] = basis;
}

// Keeps the proportions of the given analysis but scales its total to the fraction the TBP curve
// shows up to the heaviest candidate.
void KYRAssay::MatchLightEnds()
{
    if (lights.empty()) throw KYRException("There are no light ends available for light ends matching");
    const double xstar = FractionAtHeaviestCandidate(*this);
    if (xstar > 0.99)
        throw KYRException("The amount of lights ends is too high for calculations based on provided TBP - they exceed 99% of TBP");
    const std::string& basis = bulkValue[kBulkTBBasis];
    const double F = IsPercent(basis) ? 100.0 : 1.0;
    double S = 0.0;
    for (const auto& le : lights) S += Num(le->amount);
    // Guards the division by S below against an empty or zero analysis.
    if (!(S > 0.0)) throw KYRException("The light ends analysis does not have a valid composition");
    if (F == 100.0 && S < 99.99)
        Report += "\n***** Warning - light ends analysis for matching does not add to 100. It will be normalized *****";
    if (F == 1.0 && S < 0.9999)
        Report += "\n***** Warning - light ends analysis for matching does not add to one. It will be normalized *****";
    Report += tov::CFormat("\n   Light End            Composition (%s)", basis.c_str());
    for (auto& le : lights) {
        // Amounts 40 and 60 with xstar = 0.05 on a percent basis become 2 and 3, so the new total
        // equals xstar.
        const double amount = Num(le->amount) / S * xstar * F;
        le->amount = Real14(amount);
        Report += tov::CFormat("\n   %-20s %12.5e", le->name.c_str(), amount);
    }
    Report += tov::CFormat("\n***** Warning - light ends were matched using basis %s *****", basis.c_str());
    // The amounts are now on the basis of the distillation curve, so the light-ends basis has to
    // follow before PrepareLightEnds reads it.
    bulkValue[kBulkLightEndsBasis] = basis;
}
