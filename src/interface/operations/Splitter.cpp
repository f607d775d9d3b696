/*
 * Divides a feed into two products at the feed's pressure and temperature, either from K-values
 * through a Rachford-Rice solution or from the share of each compound sent to the first product.
 * Both ways fill y_ for the first product and x_ for the second, then write compositions and phase
 * fractions.
 */
#include "interface/operations/Splitter.h"

#include <algorithm>

#include "flash/RachfordRice.h"
#include "properties/framework/FlashPhase.h"

int Splitter::Split(FlashPhase& feed, FlashPhase& first, FlashPhase& second, const double* values, int byKValues)
{
    first.ResetCachedValues(CachedPropValue::kNotComputed);
    second.ResetCachedValues(CachedPropValue::kNotComputed);
    for (FlashPhase* product : {&first, &second}) {
        product->SetPressure(feed.Pressure());
        product->SetTemperature(feed.Temperature());
        product->SetPhaseType(feed.PhaseType());
    }
    const int n = std::min({feed.CompoundCount(), first.CompoundCount(), second.CompoundCount()});
    const double* z = feed.CompositionData();
    if (n <= 0 || z == nullptr || values == nullptr) return 0;
    const auto size = static_cast<size_t>(n);
    if (x_.size() < size) {
        x_.resize(size);
        y_.resize(size);
        work1_.resize(size);
        work2_.resize(size);
    }

    if (byKValues != 0) {
        double* K = first.K();
        if (K == nullptr) return -1;
        // The floor keeps K positive for the solver; the loop after the solution sets y to exactly
        // zero for compounds whose given value was not positive.
        for (int i = 0; i < n; ++i) K[i] = std::max(values[i], kMinK);
        double beta = 0.5;
        SolveRachfordRice(z, n, K, beta, x_.data(), y_.data(), work1_.data(), work2_.data(), 1, nullptr);
        for (int i = 0; i < n; ++i)
            if (!(values[i] > 0.0)) y_[static_cast<size_t>(i)] = 0.0;
        FlashPhase::CopyComposition(n, first, y_.data());
        FlashPhase::CopyComposition(n, second, x_.data());
        first.SetFraction(beta);
        second.SetFraction(1.0 - beta);
    } else {
        double A = 0.0;
        double B = 0.0;
        for (int i = 0; i < n; ++i) {
            y_[static_cast<size_t>(i)] = values[i] * z[i];
            x_[static_cast<size_t>(i)] = z[i] - y_[static_cast<size_t>(i)];
            A += y_[static_cast<size_t>(i)];
            B += x_[static_cast<size_t>(i)];
        }
        for (int i = 0; i < n; ++i) {
            // A feed of 0.6 and 0.4 with shares 0.5 and 0.25 gives amounts 0.3 and 0.1, so A = 0.4
            // and y = 0.75 and 0.25. A product whose amounts add up to zero takes the feed
            // composition instead of dividing by zero.
            y_[static_cast<size_t>(i)] = A != 0.0 ? y_[static_cast<size_t>(i)] / A : z[i];
            x_[static_cast<size_t>(i)] = B != 0.0 ? x_[static_cast<size_t>(i)] / B : z[i];
        }
        FlashPhase::CopyComposition(n, first, y_.data());
        FlashPhase::CopyComposition(n, second, x_.data());
        first.SetFraction(A);
        second.SetFraction(B);
    }
    first.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    second.SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    // Repeats the reset made on entry, because the composition and fraction have changed since.
    first.ResetCachedValues(CachedPropValue::kNotComputed);
    second.ResetCachedValues(CachedPropValue::kNotComputed);
    return 0;
}
