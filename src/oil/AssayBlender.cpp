/*
 * Mixes several cut assays of one oil node into a new assay appended to that node.
 * BlendAssaysWithFlows drives the work: flows are totalled first, since later shares divide by
 * them, then light ends and distributions are merged, the parents' cuts are gathered into boiling
 * slices, and the slices become the distillation, molecular-weight and density input curves from
 * which the result calculates its own cuts. AssayBlender carries the running totals and limits
 * between these steps, so their order is fixed. RecalculateAssayFromBlend goes the other way and
 * puts a parent onto the blend's cuts.
 */
#include "oil/AssayBlender.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayNumberText.h"
#include "oil/OilManager.h"

namespace {

constexpr double kT100F = 310.9277777777778;
constexpr double kT210F = 372.0388888888889;

std::string Real21(double v) { return tov::CFormatExponent3(v, 21, 14); }
std::string Real12(double v) { return tov::CFormatExponent3(v, 12, 5); }

// Value and "YES" mark are written together so that a slot filled by the blend reads as specified
// input.
void SetSpecified(KYRAssay& a, int slot, const std::string& value)
{
    a.bulkValue[slot] = value;
    a.bulkSpecified[slot] = "YES";
}

// Returns a pointer into d, good only while d's component list is unchanged, or null when the name
// is absent. Callers use null to leave their own entry as it is.
const std::string* EntryNamed(const KYRDistributedProperty& d, const std::string& name)
{
    for (const auto& entry : d.components)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

// The cut width at T of the result's ranges; a width that cannot advance
// would never end the slicing.
double SliceWidth(const KYRAssay& result, double T)
{
    const double w = result.RangeCutWidth(result.FindRange(T));
    // The first test is negated so that a NaN width is refused along with zero and negative ones.
    if (!(w > 0.0) || !std::isfinite(w))
        throw KYRException("Can not slice blend " + result.Name() + " - a range has no positive cut width");
    return w;
}

}  // namespace

AssayBlender::AssayBlender(KYRAssay& resultAssay, std::vector<KYRAssay*> parentAssays)
    : result(resultAssay), parents(std::move(parentAssays))
{
}

// Adds up the parents' flows and notes each parent's name, flow and basis in three lists kept in
// step. An empty return means success; otherwise the text names the refusal and the loop has
// stopped at that parent, so the totals are usable only after an empty return.
std::string AssayBlender::AddParents()
{
    for (KYRAssay* p : parents) {
        if (!p->IamCut) return kNotCut;
        if (p->bulkValue[kBulkFlowValue] == "-12321") return kNoFlow;
        volumeTotal += p->volumeFlow;
        moleTotal += p->moleFlow;
        massTotal += p->massFlow;
        lightEndsVolume += p->volumeLightEndFraction * p->volumeFlow;
        const std::string& type = p->bulkValue[kBulkFlowType];
        result.parentAssays.push_back(p->Name());
        // The flow is recorded in the parent's own basis, and a type other than MASS or MOLE
        // counts as volume.
        result.parentFlows.push_back(type == "MASS" ? p->massFlow : type == "MOLE" ? p->moleFlow : p->volumeFlow);
        result.parentBasis.push_back(type);
    }
    return "";
}

// Adds light-end components by name, each weighted by its parent's share of the total volume.
// Parents of volume 100 and 300 with fractions 0.02 and 0.04 give 0.25 * 0.02 + 0.75 * 0.04 =
// 0.035. Needs volumeTotal from AddParents.
void AssayBlender::MergeLightEnds()
{
    for (const KYRAssay* p : parents) {
        if (p->lights.empty() || p->bulkValue[kBulkLightEnds] != "YES") continue;
        const double s = p->volumeFlow / volumeTotal;
        for (const auto& r : p->lights) {
            OilComponentRecord* merged = nullptr;
            for (auto& own : result.lights)
                if (own->name == r->name) merged = own.get();
            if (merged != nullptr) {
                merged->volumeFraction += r->volumeFraction * s;
                if (r->volumeFraction != 0.0) lightEndsLimit = std::max(lightEndsLimit, Num(r->normalBoilingPoint));
            } else {
                auto record = std::make_unique<OilComponentRecord>();
                record->name = r->name;
                record->volumeFraction = r->volumeFraction * s;
                result.lights.push_back(std::move(record));
            }
        }
    }
    // The text amounts are written only now, because a fraction keeps growing until the last
    // parent has been added.
    for (auto& record : result.lights) record->amount = Real14(record->volumeFraction);
    if (result.lights.empty()) {
        result.bulkValue[kBulkLightEnds] = "NO";
    } else {
        result.bulkValue[kBulkLightEnds] = "YES";
        SetSpecified(result, kBulkLightEndsBasis, "VOLUME");
    }
    result.bulkSpecified[kBulkLightEnds] = "YES";
}

// Builds one set of working curves per parent with flows freed of light ends, and widens the
// blend's boiling, molecular-weight and density limits. parentCurves[i] must stay paired with
// parents[i], since the slicing indexes both. freeVolumeTotal, the divisor of the later shares, is
// summed here.
void AssayBlender::BuildParentCurves()
{
    for (KYRAssay* p : parents) {
        std::unique_ptr<WorkingArrayCurves> w = BuildWorkingArrayCurves(*p);
        w->massFlow = (1.0 - p->massLightEndFraction) * p->massFlow;
        w->moleFlow = (1.0 - p->moleLightEndFraction) * p->moleFlow;
        w->volumeFlow = (1.0 - p->volumeLightEndFraction) * p->volumeFlow;
        // A parent without a stated initial or final boiling point takes it from the ends, 0 and
        // 1, of working curve 3.
        const double ibp =
            p->InitialBoilingPoint != kUndefinedValue ? p->InitialBoilingPoint : w->curves[3]->Evaluate(0.0);
        const double fbp = p->FinalBoilingPoint != kUndefinedValue ? p->FinalBoilingPoint : w->curves[3]->Evaluate(1.0);
        lowBoilingPoint = std::min(lowBoilingPoint, ibp);
        highBoilingPoint = std::max(highBoilingPoint, fbp);
        KYRCurve& mw = p->CurveOf("INTERNAL", "myMW");
        KYRCurve& sg = p->CurveOf("INTERNAL", "mySG");
        // These extremes become the first and last points of the blend's molecular-weight and
        // density curves.
        mwLow = std::min(mwLow, mw.Evaluate(0.0));
        mwHigh = std::max(mwHigh, mw.Evaluate(1.0));
        sgLow = std::min(sgLow, sg.Evaluate(0.0));
        sgHigh = std::max(sgHigh, sg.Evaluate(1.0));
        freeVolumeTotal += w->volumeFlow;
        parentCurves.push_back(std::move(w));
    }
}

// The first parent that has a distribution creates the result's copy, scaled by that parent's
// share; a later parent with a matching one adds to it. It has to run after BuildParentCurves,
// which supplies freeVolumeTotal, and before the slicing, which sizes its values by the result's
// distributions.
void AssayBlender::MergeDistributions(const std::function<bool(const KYRDistributedProperty&)>& skip, bool copyType)
{
    for (const KYRAssay* p : parents) {
        const double s = p->volumeFlow / freeVolumeTotal;
        for (const auto& d : p->distributions) {
            if (skip && skip(*d)) continue;
            KYRDistributedProperty* match = nullptr;
            for (auto& own : result.distributions)
                if (match == nullptr && own->Matches(*d)) match = own.get();
            if (match != nullptr) {
                // Entries are text, so each addition parses, adds and formats again. An entry this
                // parent lacks keeps its present value.
                for (auto& entry : match->components)
                    if (const std::string* value = EntryNamed(*d, entry.first))
                        entry.second = Real12(Num(entry.second) + Num(*value) * s);
                continue;
            }
            auto copy = std::make_unique<KYRDistributedProperty>(&result);
            copy->name = d->name;
            copy->oil = result.oil != nullptr ? result.oil->name : std::string();
            copy->assayName = result.Name();
            // The copy is on volume whatever the parent's basis was, in line with the volume
            // weights used here and in the slices.
            copy->basis = "VOLUME";
            copy->basisMixRule = d->basisMixRule;
            copy->contentType = d->contentType;
            if (copyType) copy->type = d->type;
            copy->dimension = d->dimension;
            copy->specialInstruction = d->specialInstruction;
            copy->process = d->process;
            copy->temperature = d->temperature;
            copy->e1 = d->e1;
            copy->e2 = d->e2;
            // The component names come from the copy's constructor; only those that the parent
            // also has receive a value.
            for (auto& entry : copy->components)
                if (const std::string* value = EntryNamed(*d, entry.first)) entry.second = Real12(Num(*value) * s);
            result.distributions.push_back(std::move(copy));
        }
    }
}

// Walks the blend's boiling range in steps of the result's cut widths and gathers volume, mass and
// moles of the parents' cuts for each step. The returned slices run upwards in temperature, and
// their distributionValues follow the order of result.distributions, so that list must not change
// before BuildInputCurves has used them.
std::vector<BlendSlice> AssayBlender::SliceByBoilingPoint() const
{
    if (parents.empty() || !std::isfinite(lowBoilingPoint) || !std::isfinite(highBoilingPoint) ||
        lowBoilingPoint > highBoilingPoint)
        throw KYRException("Can not slice blend " + result.Name() + " - no boiling range");
    const size_t nd = result.distributions.size();
    // Each parent's distribution of the same name as each of the result's.
    std::vector<std::vector<const KYRDistributedProperty*>> own(parents.size());
    // Looked up once before the loops; a null entry marks a parent without that distribution.
    for (size_t i = 0; i < parents.size(); ++i)
        for (const auto& d : result.distributions) own[i].push_back(parents[i]->FindDistribution(d->name));

    std::vector<BlendSlice> slices;
    double T = lowBoilingPoint;
    for (bool last = false; !last;) {
        double Tn = T + SliceWidth(result, T);
        if (Tn > highBoilingPoint) Tn = highBoilingPoint, last = true;
        BlendSlice slice;
        slice.distributionValues.assign(nd, 0.0);
        double mass = 0.0, moles = 0.0;
        for (size_t i = 0; i < parents.size(); ++i) {
            const KYRAssay& J = *parents[i];
            const double share = parentCurves[i]->volumeFlow / freeVolumeTotal;
            // A parent with n cuts has n + 1 boundaries. Testing for an empty list first keeps the
            // unsigned subtraction from wrapping round.
            const size_t n = std::min(J.cuts.size(), J.cutBoundaries.empty() ? 0 : J.cutBoundaries.size() - 1);
            for (size_t l = 0; l < n; ++l) {
                const double lo = J.cutBoundaries[l], hi = J.cutBoundaries[l + 1];
                // Cuts lying wholly below the light-ends limit are left out of the slices.
                if (lightEndsLimit > hi) continue;
                double f = 0.0;
                if (lo >= T && hi <= Tn)
                    f = 1.0;
                else if (lo <= T && hi > T)
                    f = (hi - T) / (hi - lo);
                else if (lo <= Tn && hi > Tn)
                    f = (Tn - lo) / (hi - lo);
                const KYROilCut& cut = *J.cuts[l];
                const double v = f * share * cut.xvolume;
                slice.volume += v;
                // Mass is density times volume and moles are mass over molecular weight. Two equal
                // parts of 0.2 with densities 800 and 900 and weights 200 and 300 give mass 340
                // and moles 1.4, so the slice gets density 850 and molecular weight about 242.9.
                mass += cut.ld60 * v;
                moles += cut.ld60 * v / cut.mw;
                // A parent without the distribution, or with too few cut records, adds nothing
                // here, but its volume still counts in the divisor below and so pulls the mean
                // towards zero.
                for (size_t k = 0; k < nd; ++k)
                    if (own[i][k] != nullptr && l < own[i][k]->cutRecords.size())
                        slice.distributionValues[k] += own[i][k]->cutRecords[l].average * v;
            }
        }
        // A slice that caught no volume, as in a gap between parents, is dropped; its means would
        // divide by zero.
        if (slice.volume > 0.0) {
            slice.molecularWeight = mass / moles;
            slice.density = mass / slice.volume;
            slice.midBoilingPoint = (T + Tn) / 2.0;
            for (double& value : slice.distributionValues) value /= slice.volume;
            slices.push_back(std::move(slice));
        }
        T = Tn;
    }
    return slices;
}

// Looks above each parent's final boiling point for a stretch no other parent covers, and records
// it up to the lowest start of a parent with flow. Parents of 300 to 450 K and 500 to 700 K give
// one gap from 450 to 500 K; the upper parent ends at the top of the blend and adds none.
void AssayBlender::RecordBoilingGaps()
{
    for (size_t i = 0; i < parents.size(); ++i) {
        const double P = parents[i]->FinalBoilingPoint;
        bool covered = false;
        double next = 0.0;
        bool found = false;
        for (size_t j = 0; j < parents.size(); ++j) {
            if (j == i) continue;
            const KYRAssay& other = *parents[j];
            if (other.InitialBoilingPoint <= P && P <= other.FinalBoilingPoint) covered = true;
            if (other.volumeFlow > 0.0 && other.InitialBoilingPoint > P && (!found || other.InitialBoilingPoint < next))
                next = other.InitialBoilingPoint, found = true;
        }
        // Without a parent above to start from the gap would have no end.
        if (!covered && P < highBoilingPoint && found) result.boilingGaps.emplace_back(P, next);
    }
}

// Turns the slices into the text curves that the result reads as its input. Volumes are scaled to
// a sum of 1 and each slice is placed at the middle of its volume: 0.2, 0.3 and 0.5 land at 0.1,
// 0.35 and 0.75. A second pass then averages molecular weight and density over the cut widths of
// the blended distillation curve.
void AssayBlender::BuildInputCurves(std::vector<BlendSlice> slices)
{
    std::sort(slices.begin(), slices.end(),
              [](const BlendSlice& a, const BlendSlice& b) { return a.midBoilingPoint < b.midBoilingPoint; });
    double total = 0.0;
    for (const BlendSlice& s : slices) total += s.volume;
    if (!(total > 0.0)) throw KYRException("No cut of the blended assays lies in the boiling range of " + result.Name());
    for (BlendSlice& s : slices) s.volume /= total;

    distillationCurve = std::make_unique<KYRCurve>();
    KYRCurve& tbp = *distillationCurve;
    KYRCurve density, mw;
    std::vector<KYRCurve::Point> distillation{{0.0, lowBoilingPoint}};
    tbp.addpoint(0.0, lowBoilingPoint);
    double before = 0.0;
    for (const BlendSlice& s : slices) {
        const double x = before + s.volume / 2.0;
        before += s.volume;
        tbp.addpoint(x, s.midBoilingPoint);
        density.addpoint(x, s.density);
        mw.addpoint(x, s.molecularWeight);
        distillation.push_back({x, s.midBoilingPoint});
        for (size_t k = 0; k < result.distributions.size(); ++k)
            result.distributions[k]->points.push_back({x, s.distributionValues[k]});
    }
    // The distillation curve is pinned at both ends, so temperatures within the range can be
    // inverted over 0 to 1. Density and molecular weight have points only at slice middles, and
    // their ends rest on the extrapolation set below.
    tbp.addpoint(1.0, highBoilingPoint);
    distillation.push_back({1.0, highBoilingPoint});
    for (KYRCurve* c : {&tbp, &density, &mw}) {
        c->BuildInterpolation("CUBIC");
        c->SetExtrapolation("CURVE", "CURVE");
    }

    // Second slicing, over the blended distillation curve. A slice of no
    // width (or whose end cannot be found) is skipped: its means would
    // divide by zero.
    struct Mean {
        double x, molecularWeight, density;
    };
    std::vector<Mean> means;
    double x0 = 0.0, T = lowBoilingPoint;
    for (bool last = false; !last;) {
        const double Tn = T + SliceWidth(result, T);
        double x1 = 1.0;
        if (Tn > highBoilingPoint)
            last = true;
        else
            x1 = tbp.InverseEvaluateInRange(Tn, 0.0, 1.0);
        const double width = x1 - x0;
        // When a slice is skipped x0 stays put, so its stretch joins the next one that is
        // accepted, while T still advances and lets the loop end. The last slice runs to x1 = 1.
        if (width > 0.0 && x1 <= 1.0) {
            means.push_back({x0 + width / 2.0, mw.Integrate(x0, x1) / width, density.Integrate(x0, x1) / width});
            x0 = x1;
        }
        T = Tn;
    }

    const double f = lightEndsVolume / freeVolumeTotal;
    // Maps a fraction from 0 to 1 onto f to 1, leaving room for light ends at the bottom: with f =
    // 0.04, 0.5 becomes 0.52 and 1 stays 1.
    auto withLightEnds = [f](double x) { return Real21(f + (1.0 - f) * x); };
    result.tcurve.clear();
    result.tcurve.push_back({Real21(0.0), Real21(lowBoilingPoint)});
    for (const KYRCurve::Point& p : distillation)
        if (!(p.y < lightEndsLimit)) result.tcurve.push_back({withLightEnds(p.x), Real21(p.y)});
    result.tcurve.push_back({Real21(1.0), Real21(highBoilingPoint)});
    result.mcurve.clear();
    result.dcurve.clear();
    result.mcurve.push_back({Real21(0.0), Real14(mwLow)});
    result.dcurve.push_back({Real21(0.0), Real14(sgLow)});
    for (const Mean& m : means) {
        result.mcurve.push_back({withLightEnds(m.x), Real14(m.molecularWeight)});
        result.dcurve.push_back({withLightEnds(m.x), Real14(m.density)});
    }
    result.mcurve.push_back({Real21(1.0), Real14(mwHigh)});
    result.dcurve.push_back({Real21(1.0), Real14(sgHigh)});
}

// Density and molecular weight are taken over the whole flows, light ends included, whereas the
// flow slot holds the volume without light ends.
void AssayBlender::SetBlendSlots()
{
    for (int slot : {kBulkTBBasis, kBulkMWExperiment, kBulkLDExperiment}) SetSpecified(result, slot, "VOLUME");
    SetSpecified(result, kBulkLD60, Real14(massTotal / volumeTotal));
    SetSpecified(result, kBulkMW, Real14(massTotal / moleTotal));
    SetSpecified(result, kBulkFlowType, "STDVOLUME");
    SetSpecified(result, kBulkFlowValue, Real14(freeVolumeTotal));
    result.bulkValue[kBulkBlend] = "YES";
    result.IamABlend = true;
}

// Indices are checked by at(), whose exceptions reach the caller because they arise before the try
// block. A refusal by AddParents leaves its text in manager.resultText; an exception in the later
// steps only gives false. An empty assay list ends that way too, when the slicing finds no
// parents.
bool BlendAssaysWithFlows(OilManager& manager, int oil, const std::vector<int>& assays, const std::string& resultName)
{
    KYROilNode& node = *manager.oils.at(static_cast<size_t>(oil));
    // These are addresses of the assays themselves, not of the vector's slots, so they survive the
    // push_back below even if the vector reallocates.
    std::vector<KYRAssay*> parents;
    for (int index : assays) parents.push_back(node.assays.at(static_cast<size_t>(index)).get());
    node.assays.push_back(std::make_unique<KYRAssay>(&node, false));
    KYRAssay& result = *node.assays.back();
    SetSpecified(result, kBulkName, resultName);

    AssayBlender blender(result, parents);
    const std::string refusal = blender.AddParents();
    if (!refusal.empty()) {
        manager.resultText = refusal;
        return false;
    }
    try {
        // Kinematic viscosities at 100 F and 210 F from the parents' cuts,
        // weighted by their light-ends-free mole flows.
        double mu100 = 0.0, mu210 = 0.0, vm100 = 0.0, vm210 = 0.0, mwSum = 0.0, g = 0.0;
        for (const KYRAssay* p : parents) {
            const double gi = (1.0 - p->moleLightEndFraction) * p->moleFlow;
            mu100 += p->BlendLogProperty(kT100F) * gi;
            mu210 += p->BlendLogProperty(kT210F) * gi;
            vm100 += p->oilLEFreeMW / p->BlendRackettDensity(kT100F, 1.0, 1.0, 1.0) * gi;
            vm210 += p->oilLEFreeMW / p->BlendRackettDensity(kT210F, 1.0, 1.0, 1.0) * gi;
            mwSum += gi * p->oilLEFreeMW;
            g += gi;
        }
        // Mean molecular weight over mean molar volume is the mixture density, and viscosity
        // divided by it is the kinematic value: 200 / 0.25 = 800, and a viscosity of 4 gives
        // 0.005.
        const double nu100 = (mu100 / g) / ((mwSum / g) / (vm100 / g));
        const double nu210 = (mu210 / g) / ((mwSum / g) / (vm210 / g));

        // The light ends come first because they set the limit the slicing tests, then the parent
        // curves for the boiling range and free volume, then the distributions that fix the
        // slices' value lists.
        blender.MergeLightEnds();
        blender.BuildParentCurves();
        blender.MergeDistributions(nullptr, true);
        std::vector<BlendSlice> slices = blender.SliceByBoilingPoint();
        blender.RecordBoilingGaps();
        blender.BuildInputCurves(std::move(slices));
        blender.SetBlendSlots();
        SetSpecified(result, kBulkVisc100, Real14(nu100));
        SetSpecified(result, kBulkVisc210, Real14(nu210));
        for (auto& curves : blender.parentCurves) DeleteCurveList(*curves);

        // The cuts can be calculated only once the curves and bulk slots are in place, and the
        // parents can be moved onto the blend's cuts only after that.
        result.CalculateCuts();
        if (result.bulkValue[FindAssayBulkIndex("CONSISTENTBLENDBASIS")] == "YES")
            for (KYRAssay* p : parents) {
                RecalculateAssayFromBlend(*p, result);
                p->MyBlendOwner = node.name + "." + result.Name();
                p->MyBlendOwnerAssayName = result.Name();
            }
        return true;
    } catch (...) {
        return false;
    }
}

// Gives the assay copies of the blend's cuts, with their properties, and finds how much of each
// cut it holds from its own distillation curve. The blend must have its cuts calculated. Volume
// fractions lead; weight and mole fractions follow from each cut's density and molecular weight.
void RecalculateAssayFromBlend(KYRAssay& assay, const KYRAssay& blend)
{
    assay.Report = tov::CFormat("This assay was calculated based on results from blend %s", blend.Name().c_str());
    const double ibp = assay.InitialBoilingPoint, fbp = assay.FinalBoilingPoint;
    const KYRCurve& own = assay.CurveOf("ME", "TBP");
    auto distillation = [&] {
        auto curve = std::make_unique<KYRCurve>();
        curve->SetBasis(own.GetBasis());
        curve->addpoint(0.0, ibp);
        // Points at 0 and 1 are dropped because the initial and final boiling points are set
        // there, and a second point at the same x would clash.
        for (const KYRCurve::Point& p : own.Points())
            if (std::fabs(p.x) > 1e-6 && std::fabs(p.x - 1.0) > 1e-6) curve->addpoint(p.x, p.y);
        curve->addpoint(1.0, fbp);
        curve->BuildInterpolation(blend.bulkValue[kBulkInterpolation]);
        curve->SetExtrapolation(blend.bulkValue[kBulkLowExtrapolation], blend.bulkValue[kBulkHighExtrapolation]);
        curve->SetName("TBP");
        curve->SetOwner("ME");
        return curve;
    };
    // own refers to a curve held by the assay, so both copies must be made before ClearCurves. One
    // goes to the assay; reach stays here for the inversions below.
    std::unique_ptr<KYRCurve> curve = distillation();
    const std::unique_ptr<KYRCurve> reach = distillation();

    assay.ClearCurves();
    assay.ClearPseudo();
    assay.curves.push_back(std::move(curve));
    for (const auto& source : blend.cuts) {
        auto cut = std::make_unique<KYROilCut>(*source);
        cut->formula.clear();
        // The copied fractions are the blend's, so they are cleared before the assay's own are
        // worked out.
        cut->xmol = cut->xweight = cut->xvolume = 0.0;
        assay.cuts.push_back(std::move(cut));
    }
    assay.cutBoundaries = blend.cutBoundaries;

    // Each cut's volume is the part of the assay's own curve between its
    // boundaries, cut back to the assay's boiling range.
    const size_t n = std::min(assay.cuts.size(), assay.cutBoundaries.empty() ? 0 : assay.cutBoundaries.size() - 1);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double lo = assay.cutBoundaries[i], hi = assay.cutBoundaries[i + 1];
        double v = 0.0;
        if (hi > ibp && lo < fbp) {
            // With an initial boiling point of 350 K, a cut from 340 to 360 K counts only from 350
            // K. Cuts wholly outside the range, or whose ends cannot be inverted, keep a volume of
            // 0.
            if (lo < ibp && ibp < hi) lo = ibp;
            if (lo < fbp && fbp < hi) hi = fbp;
            const double upper = reach->InverseEvaluateInRange(hi, 0.0, 1.0);
            const double lower = reach->InverseEvaluateInRange(lo, 0.0, 1.0);
            if (upper != kUndefinedValue && lower != kUndefinedValue && upper > lower) v = upper - lower;
        }
        assay.cuts[i]->xvolume = v;
        sum += v;
    }
    if (!(sum > 0.0))
        throw KYRException("No cut of blend " + blend.Name() + " lies in the boiling range of assay " + assay.Name());

    // Cuts of volume 0.5 each with densities 800 and 900 and molecular weights 200 and 300 have
    // weights 400 and 450 and moles 2 and 1.5. The mole fractions are then about 0.571 and 0.429,
    // the mean molecular weight about 242.9 and the density 850.
    double mass = 0.0, moles = 0.0;
    for (auto& cut : assay.cuts) {
        cut->xvolume /= sum;
        cut->xweight = cut->ld60 * cut->xvolume;
        cut->xmol = cut->xweight / cut->mw;
        mass += cut->xweight;
        moles += cut->xmol;
    }
    double mw = 0.0, volume = 0.0;
    for (auto& cut : assay.cuts) {
        cut->xmol /= moles;
        cut->xweight /= mass;
        mw += cut->mw * cut->xmol;
        volume += cut->mw / cut->ld60 * cut->xmol;
    }
    const double density = mw / volume;
    // From here the cuts leave room for the light ends, each basis adding up to 1 minus its
    // light-end fraction. The means above were taken before this step, so they compare with the
    // light-ends-free values in the report.
    for (auto& cut : assay.cuts) {
        cut->xmol *= 1.0 - assay.moleLightEndFraction;
        cut->xweight *= 1.0 - assay.massLightEndFraction;
        cut->xvolume *= 1.0 - assay.volumeLightEndFraction;
    }

    assay.BuildDerivedCurves();
    assay.CalculateProductDistribution();
    const double mwActual = assay.oilLEFreeMW, ldActual = assay.oilLEFreeDensity;
    assay.Report += tov::CFormat(
        "\nMolecular weight (Actual / Recalculated from blend / error%%) g/gmol %7.2f %7.2f %7.2f", mwActual, mw,
        100.0 * (mw - mwActual) / mwActual);
    assay.Report += tov::CFormat(
        "\nLiquid density   (Actual / Recalculated from blend / error%%) kg/m3  %7.2f %7.2f %7.2f", ldActual, density,
        100.0 * (density - ldActual) / ldActual);
    assay.DoIBelongToABlend = true;
}
