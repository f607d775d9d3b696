/*
 * Blends N feeds between two compositions, flashes each one through the owner's flash object and
 * writes one entry per feed into the output arrays. Pressure and temperature are imposed once on
 * the feed, and only its composition changes from point to point. The flash works on the fluid
 * bound to four registered curve objects, whose handles are kept between calls. A flash that fails
 * leaves undefined values at its own position, and the curve goes on.
 */
#include "envelopes/XYCurve.h"

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// In these two kinds the feed itself is the boiling liquid, so its composition is reported as x.
constexpr int kBubbleTemperatureKind = 2;
constexpr int kBubblePressureKind = 6;

}  // namespace

void XYCurve::EnsureWorkCapacity(int n)
{
    // The array only grows, and growing clears it. Calculate refills the first n entries each
    // time.
    if (n > static_cast<int>(molecularWeights_.size())) molecularWeights_.assign(static_cast<size_t>(n), 0.0);
}

int XYCurve::Calculate(int mode, int flashKind, int d, const FlashPhase& first, const FlashPhase& second, int N,
                       double f0, double f1, double* outX, double* outY, double* outXMass, double* outYMass,
                       double* outValue)
{
    if (owner_ == nullptr || owner_->Package() == nullptr) return kNoPackage;
    BasicFlashObject* flash = owner_->FlashObject(flashKind);
    if (flash == nullptr || N < 1 || outX == nullptr || outY == nullptr || outXMass == nullptr ||
        outYMass == nullptr || outValue == nullptr)
        return kBadRequest;
    // The handles are stored only after all four registrations succeed. Until then feedHandle_
    // stays -1, and the next call starts over.
    if (feedHandle_ == -1) {
        long handles[4] = {-1, -1, -1, -1};
        if (!owner_->RegisterCurveObject("Feed", handles[0])) return kBadRequest;
        for (int k = 1; k < 4; ++k)
            if (!owner_->RegisterCurveObject("EqmPhase", handles[k])) return kBadRequest;
        feedHandle_ = handles[0];
        vapourHandle_ = handles[1];
        liquid1Handle_ = handles[2];
        liquid2Handle_ = handles[3];
    }
    const long phases[3] = {vapourHandle_, liquid1Handle_, liquid2Handle_};
    owner_->BindCurveObjects(feedHandle_, phases);
    FlashFluid* fluid = owner_->Fluid();
    FlashPhase* feed = fluid != nullptr ? fluid->Phase(FlashFluid::kFeed) : nullptr;
    FlashPhase* vapour = fluid != nullptr ? fluid->Phase(FlashFluid::kVapour) : nullptr;
    FlashPhase* liquid = fluid != nullptr ? fluid->Phase(FlashFluid::kFirstLiquid) : nullptr;
    if (feed == nullptr || vapour == nullptr || liquid == nullptr) return kBadRequest;
    const int n = feed->CompoundCount();
    if (d < 0 || d >= n || first.CompoundCount() < n || second.CompoundCount() < n) return kBadRequest;

    // Cached values are dropped only if the imposed value really changes. Any mode other than 0
    // and 1 sets both pressure and temperature.
    if (mode != 1 && feed->Pressure() != first.Pressure()) {
        feed->SetPressure(first.Pressure());
        feed->ResetCachedValues(1);
    }
    if (mode != 0 && feed->Temperature() != first.Temperature()) {
        feed->SetTemperature(first.Temperature());
        feed->ResetCachedValues(1);
    }
    const bool bubble = flashKind == kBubbleTemperatureKind || flashKind == kBubblePressureKind;
    const FlashPhase* liquidSource = bubble ? feed : liquid;

    EnsureWorkCapacity(n);
    TOVPropertyPackage* package = owner_->Package();
    const int mwRow = package->FindCompoundDoublePropIndex("MolecularWeight");
    // A single undefined molecular weight makes the mass fractions undefined for the whole curve,
    // since the sums need every compound.
    bool massKnown = mwRow >= 0;
    for (int i = 0; i < n; ++i) {
        molecularWeights_[i] = mwRow >= 0 && i < package->GetCompoundCount() ? package->CompoundDoubleValue(i, mwRow)
                                                                               : kUndefinedValue;
        massKnown = massKnown && molecularWeights_[i] != kUndefinedValue;
    }
    const std::vector<double>& c1 = first.Composition();
    const std::vector<double>& c2 = second.Composition();
    for (int k = 0; k < N; ++k) {
        // Both ends are included: from 0 to 1 with N = 5 the values are 0, 0.25, 0.5, 0.75 and 1.
        // N = 1 is split off to avoid dividing by zero.
        const double f = N > 1 ? f0 + k * (f1 - f0) / (N - 1) : f0;
        std::vector<double>& z = feed->Composition();
        for (int i = 0; i < n; ++i) z[i] = (1.0 - f) * c1[i] + f * c2[i];
        // The composition was written through a reference, so the feed's cached values have to be
        // dropped explicitly.
        feed->ResetCachedValues(1);
        int code = flash->Flash(*fluid, 0);
        if (code < 0 && flash->Settings().IsAcceptedCode(code) == 1) code = 0;
        if (code == -2 && FlashOptions().acceptMinus2 != 0) code = 0;
        flash->SetReturnCode(code);
        // Codes -2 and -3 still report the phases the flash ended with. Other negative codes leave
        // just the feed's own fraction in outX.
        if (code >= 0 || code == -2 || code == -3) {
            const std::vector<double>& x = liquidSource->Composition();
            const std::vector<double>& y = vapour->Composition();
            outX[k] = x[d];
            outY[k] = y[d];
            if (massKnown) {
                double sx = 0.0, sy = 0.0;
                for (int i = 0; i < n; ++i) {
                    sx += x[i] * molecularWeights_[i];
                    sy += y[i] * molecularWeights_[i];
                }
                // Mole to mass fraction: x = 0.5 with weights 16 and 44 gives 8 / 30 = 0.267 for
                // the lighter compound.
                outXMass[k] = sx > 0.0 ? x[d] * molecularWeights_[d] / sx : kUndefinedValue;
                outYMass[k] = sy > 0.0 ? y[d] * molecularWeights_[d] / sy : kUndefinedValue;
            } else {
                outXMass[k] = outYMass[k] = kUndefinedValue;
            }
            outValue[k] = mode == 0 ? feed->Temperature() : mode == 1 ? feed->Pressure() : feed->Fraction();
        } else {
            outX[k] = z[d];
            outY[k] = outXMass[k] = outYMass[k] = outValue[k] = kUndefinedValue;
        }
    }
    return 0;
}
