// The blend calculation: the result assay named like the blend, built from
// the recalculated members by their flows and then cut like any assay.
#include <cmath>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/AssayBlender.h"
#include "oil/KYRAssay.h"
#include "oil/KYRBlend.h"
#include "oil/KYROilNode.h"

namespace {

// Both temperatures are in kelvin: 100 F becomes 68 / 1.8 + 273.15 = 310.93 K and 210 F becomes
// 372.04 K.
constexpr double kBlendCalculationT100F = (100.0 - 32.0) / 1.8 + 273.15;
constexpr double kBlendCalculationT210F = (210.0 - 32.0) / 1.8 + 273.15;

// Transport distributions are rebuilt from the members' cuts, not mixed.
bool IsTransportDistribution(const std::string& specialType)
{
    for (const char* t : {"DynamicViscosityV", "KinematicViscosityV", "ThermalConductivityV", "ThermalConductivityT",
                          "DynamicViscosityT", "KinematicViscosityT"})
        if (specialType == t) return true;
    return false;
}

// The returned reference stays valid while more distributions are appended, because the list holds
// pointers and only these move when it grows. AddTransportProperties relies on that when it keeps
// four of them at once.
KYRDistributedProperty& AddTransportDistribution(KYRAssay& result, const char* name, const char* specialType)
{
    auto d = std::make_unique<KYRDistributedProperty>(&result);
    d->name = name;
    d->specialInstruction = specialType;
    d->oil = result.oil != nullptr ? result.oil->name : std::string();
    d->assayName = result.Name();
    result.distributions.push_back(std::move(d));
    return *result.distributions.back();
}

// The result is the natural logarithm of the viscosity, so it has to pass through exp before it is
// shown as a value. T must be above zero for the logarithm and the division.
double LnViscosity(const KYROilCut& c, double T) { return c.visca + c.viscb / T + c.viscc * std::log(T) + c.viscd * T; }
double Conductivity(const KYROilCut& c, double T) { return c.liqtconA + c.liqtconB * T + c.liqtconC * T * T; }

// Viscosity and thermal conductivity of the blend at 100 F and 210 F along
// its boiling range, and its viscosity against temperature.
void AddTransportProperties(const AssayBlender& blender)
{
    const std::vector<KYRAssay*>& members = blender.parents;
    KYRAssay& result = blender.result;
    KYRCurve& temperatureCurve = *blender.distillationCurve;
    const double Qn = blender.moleTotal;
    const double Tmin = blender.lowBoilingPoint;
    const size_t n = members.size();
    // Per member: ln viscosity and conductivity at 100 F and 210 F against nbp.
    std::vector<std::unique_ptr<KYRCurve>> curves;
    // Four curves per member are stored in a row, so curve q of member i is at 4 * i + q. Even q
    // is 100 F and odd q 210 F, the first two are viscosity and the last two conductivity. The
    // rows of kinds follow the same order, so neither may be changed alone.
    for (const KYRAssay* m : members)
        for (int q = 0; q < 4; ++q) {
            auto curve = std::make_unique<KYRCurve>();
            const double T = q % 2 == 0 ? kBlendCalculationT100F : kBlendCalculationT210F;
            for (const auto& c : m->cuts) curve->addpoint(c->nbp, q < 2 ? LnViscosity(*c, T) : Conductivity(*c, T));
            // One cut gives a line of no slope.
            if (curve->PointCount() == 1) curve->addpoint(curve->Points()[0].x + 1.0, curve->Points()[0].y);
            curve->BuildInterpolation("LINEAR");
            // The sampled temperatures cover the member's whole boiling range and may pass the nbp
            // of its first or last cut; there the end segments are prolonged.
            curve->SetExtrapolation("LINEAR", "LINEAR");
            curves.push_back(std::move(curve));
        }
    const struct {
        const char* name;
        const char* specialType;
        double t;
        // Marks a property averaged as a logarithm: viscosities 1 and 4 at equal weight give
        // exp(ln 4 / 2) = 2, not 2.5.
        bool exponential;
    } kinds[] = {
        {"Viscosity-100", "DynamicViscosityV", kBlendCalculationT100F, true},
        {"Viscosity-210", "DynamicViscosityV", kBlendCalculationT210F, true},
        {"ThermalConductivity-100", "ThermalConductivityV", kBlendCalculationT100F, false},
        {"ThermalConductivity-210", "ThermalConductivityV", kBlendCalculationT210F, false},
    };
    KYRDistributedProperty* added[4];
    for (int q = 0; q < 4; ++q) {
        added[q] = &AddTransportDistribution(result, kinds[q].name, kinds[q].specialType);
        added[q]->basis = "VOLUME";
        added[q]->temperature = kinds[q].t;
    }
    const double step = (blender.highBoilingPoint - Tmin) / 20.0;
    for (int k = 0; k <= 20; ++k) {
        const double T = Tmin + k * step;
        double sums[4] = {0.0, 0.0, 0.0, 0.0}, weight = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const KYRAssay& m = *members[i];
            // A member counts only where it boils. The 0.01 of slack keeps rounding in T from
            // dropping it at the exact ends of its range.
            if (!(m.InitialBoilingPoint - 0.01 <= T && T <= m.FinalBoilingPoint + 0.01)) continue;
            const double w = m.moleFlow / Qn;
            weight += w;
            for (int q = 0; q < 4; ++q) sums[q] += w * curves[4 * i + static_cast<size_t>(q)]->Evaluate(T);
        }
        // The distillation curve gives temperature against distilled amount, so it is read
        // backwards to find the x at which the blend reaches T.
        const double x = temperatureCurve.InverseEvaluate(T);
        for (int q = 0; q < 4; ++q) {
            // Inside a boiling-range gap no member is there to average.
            double y = kUndefinedValue;
            // Dividing by the weight present makes the shares of the members boiling here add up
            // to one: flow shares 0.3 and 0.1 count as 0.75 and 0.25.
            if (weight > 0.0) y = kinds[q].exponential ? std::exp(sums[q] / weight) : sums[q] / weight;
            added[q]->points.push_back({x, y});
        }
    }
    // ln viscosity is linear in the four coefficients, so their weighted sums give the weighted
    // sum of the cuts' ln viscosities at any temperature.
    double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
    for (const KYRAssay* m : members) {
        const double w = m->moleFlow / Qn;
        for (const auto& c : m->cuts) {
            A += c->visca * c->xmol * w;
            B += c->viscb * c->xmol * w;
            C += c->viscc * c->xmol * w;
            D += c->viscd * c->xmol * w;
        }
    }
    KYRDistributedProperty& curve = AddTransportDistribution(result, "ViscosityTCurve", "DynamicViscosityT");
    // Seven points, from 280 to 400 in steps of 20; the small margin keeps the last one in despite
    // rounding.
    for (double T = 280.0; T <= 400.0 + 1e-9; T += 20.0)
        curve.points.push_back({T, std::exp(A + B / T + C * std::log(T) + D * T)});
}

}  // namespace

void KYRBlend::RemoveResultAssays()
{
    if (oil == nullptr) return;
    auto& list = oil->assays;
    // The index stays put after a removal, since the next assay slides into the freed place. The
    // comparison uses the blend's present name.
    for (size_t i = 0; i < list.size();) {
        if (list[i]->Name() != name) {
            ++i;
            continue;
        }
        // The assay leaves the oil's list before it is cleared, so the list never holds a
        // half-cleared one; it is destroyed at the end of this pass.
        std::unique_ptr<KYRAssay> removed = std::move(list[i]);
        list.erase(list.begin() + static_cast<long>(i));
        removed->Clear();
    }
}

int KYRBlend::Calculate(const std::string& mode, int rangeSet, const std::vector<int>& optionIndexes,
                        const std::vector<std::string>& optionValues)
{
    if (oil == nullptr) return -1;
    // The former result goes first, so that a repeated calculation does not leave two assays of
    // the same name in the oil.
    RemoveResultAssays();
    for (auto& member : assays) member->CalculateCuts();

    // The oil owns the result from here on. An early return leaves it in the list, where the next
    // RemoveResultAssays finds it by name.
    oil->assays.push_back(std::make_unique<KYRAssay>(oil, false));
    KYRAssay& R = *oil->assays.back();
    R.bulkValue[kBulkName] = name;
    R.bulkSpecified[kBulkName] = "YES";

    // Plain pointers for the blender; the blend keeps ownership of its members.
    std::vector<KYRAssay*> members;
    for (auto& member : assays) members.push_back(member.get());
    AssayBlender blender(R, members);
    const std::string refusal = blender.AddParents();
    if (!refusal.empty()) {
        results = refusal;
        return -1;
    }
    try {
        blender.MergeLightEnds();
        blender.BuildParentCurves();
        blender.MergeDistributions(
            [](const KYRDistributedProperty& d) { return IsTransportDistribution(d.specialInstruction); }, false);
        std::vector<BlendSlice> slices = blender.SliceByBoilingPoint();
        blender.RecordBoilingGaps();
        // The slices are handed over here and must not be used afterwards.
        blender.BuildInputCurves(std::move(slices));
        blender.SetBlendSlots();
        for (auto& curves : blender.parentCurves) DeleteCurveList(*curves);
        // Options are applied after SetBlendSlots, so their texts replace what it put in the same
        // slots. Pairs run to the end of the shorter list: with three indexes and two values the
        // third index is ignored.
        for (size_t i = 0; i < optionIndexes.size() && i < optionValues.size(); ++i) {
            const int k = optionIndexes[i];
            if (k < 0 || k >= kAssayBulkCount) continue;
            R.bulkValue[k] = optionValues[i];
            R.bulkSpecified[k] = "YES";
        }
        R.bulkSpecified[kBulkBlend] = "YES";
        // Coming after the options, the range mode wins over an option text for the same slot. A
        // negative rangeSet such as -12321 leaves the result's rangeOption as it was.
        if (mode == "USERANGESET") {
            R.bulkValue[kBulkHypoPhysProps] = "RANGEBASED";
            R.bulkSpecified[kBulkHypoPhysProps] = "YES";
            if (rangeSet >= 0) R.rangeOption = rangeSet;
        }
        // The transport distributions have to be in the result before its cuts are calculated, and
        // the blender's distillation curve must still exist.
        AddTransportProperties(blender);
        R.CalculateCuts();
        if (R.bulkValue[FindAssayBulkIndex("CONSISTENTBLENDBASIS")] == "YES")
            for (KYRAssay* m : members) {
                // The members are recalculated from the finished result, so this can only follow
                // its own cut calculation.
                RecalculateAssayFromBlend(*m, R);
                m->MyBlendOwner = oil->name + "." + R.Name();
                m->MyBlendOwnerAssayName = R.Name();
            }
    } catch (const std::exception& e) {
        // Reported, not passed on as success: the result assay stays as far
        // as it was built.
        results = e.what();
        return -1;
    } catch (const std::string& text) {
        // A thrown string is not a std::exception and needs its own handler to end as -1 as well.
        results = text;
        return -1;
    }
    return 0;
}
