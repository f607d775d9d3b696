/*
 * Blends pressure, temperature and composition linearly, then computes the requested bulk values
 * by treating the two inputs as phases of the result. For that time the inputs carry x and 1 - x
 * as their phase fractions, so their own fractions are saved first and written back at the end.
 * The result's state has to be set before the bulk values are computed from the view.
 */
#include "interface/operations/Mixer.h"

#include <cmath>

#include "properties/framework/FlashPhase.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr int kLastMixedId = 80;

}  // namespace

int Mixer::Mix(FlashPkgAccess& access, FlashPhase& result, FlashPhase& first, FlashPhase& second, int n,
               const long* ids, double x)
{
    const double firstFraction = first.Fraction();
    const double secondFraction = second.Fraction();
    first.SetFraction(x);
    first.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    second.SetFraction(1.0 - x);
    second.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);

    result.SetPressure((1.0 - x) * second.Pressure() + x * first.Pressure());
    result.SetTemperature((1.0 - x) * second.Temperature() + x * first.Temperature());

    const int count = result.CompoundCount();
    const double* z1 = first.CompositionData();
    const double* z2 = second.CompositionData();
    if (count > 0 && z1 != nullptr && z2 != nullptr && first.CompoundCount() >= count &&
        second.CompoundCount() >= count) {
        // The result may be one of the inputs.
        if (static_cast<int>(mixed_.size()) < count) mixed_.resize(static_cast<size_t>(count));
        double* z = mixed_.data();
        double sum = 0.0;
        for (int i = 0; i < count; ++i) {
            // The halved terms add up to about 0.5 for normalised inputs, and the division by the
            // sum restores the scale: with x = 0.25, 0.8 and 0.4 give 0.25 here and 0.5
            // afterwards.
            z[i] = (x * z1[i] + (1.0 - x) * z2[i]) / 2.0;
            sum += z[i];
        }
        // Two empty compositions mix to an empty one.
        if (sum != 0.0 && std::fabs(sum - 1.0) >= 1e-5)
            for (int i = 0; i < count; ++i) z[i] /= sum;
        FlashPhase::CopyComposition(count, result, z);
        result.ResetCachedValues(CachedPropValue::kComputed);
    }
    result.SetPhaseType(first.PhaseType() == second.PhaseType() ? first.PhaseType() : FlashPhase::kTypeOverall);

    view_.AttachPhases(&result, &first, &second);
    for (int k = 0; k < n && ids != nullptr; ++k) {
        const long id = ids[k];
        if (id < 0 || id > kLastMixedId) continue;
        const ObjPropVar* variable = GetStdPropertyVar(static_cast<int>(id));
        if (variable == nullptr || variable->PerCompound() == 1 || variable->MixingRule() == nullptr) continue;
        const double value = ObjPropVar::GetBulkValue(*variable, access, view_.AsPhaseSet());
        // A value that could not be determined is not stored, so the result holds no placeholder
        // as a calculated number.
        if (value != kNotSetValue) result.StoreCalculatedValue(static_cast<int>(id), value, 0);
    }
    // Detaches the view, which would otherwise keep pointing at the caller's three objects after
    // the return.
    view_.BindObjects(0, 0, 0, -1, nullptr, nullptr, 0);

    first.SetFraction(firstFraction);
    first.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    second.SetFraction(secondFraction);
    second.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    return 0;
}
