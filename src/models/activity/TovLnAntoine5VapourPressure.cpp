/*
 * Evaluates ln P^sat on the fitted correlation or on a tangent line beyond either end of its
 * range, and sums the same vector into a Raoult bubble pressure. Refresh does the preparation once
 * per compound list: it reads the constants, converts them to natural logs, settles the range and
 * derives the lines. CalculateVector and CalculateScalar work from that cache under separate
 * stamps. The stamps follow the state and not the constants, so each Refresh is followed by
 * Invalidate.
 */
#include "models/activity/TovLnAntoine5VapourPressure.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/ModelConstants.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovLnAntoine5VapourPressure, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Stand-ins of a compound without range or critical temperature.
constexpr double kDefaultTc = 298.15;
constexpr double kHighFractionOfTc = 0.99;
constexpr double kLowFractionOfHigh = 0.7;

// The order must match the enum Row, because Bind stores the index of the r-th name in rows_[r].
const char* const kRowNames[] = {
    "Antoine5LogA",          "Antoine5LogB",          "Antoine5LogC",          "Antoine5LogD",
    "Antoine5LogE",          "Antoine5LogTmin",       "Antoine5LogTmax",       "Antoine5LogAExtrapMin",
    "Antoine5LogBExtrapMin", "Antoine5LogAExtrapMax", "Antoine5LogBExtrapMax", "CriticalTemperature",
};

}  // namespace

TovLnAntoine5VapourPressure::TovLnAntoine5VapourPressure(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(rows_, rows_ + kRowCount, kNotFound);
}

void TovLnAntoine5VapourPressure::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        for (int r = 0; r < kRowCount; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(kRowNames[r]);
        casIndex_ = package_->GetStringConstantIndex("CASN");
    }
    Refresh();
    Invalidate();
    bound_ = 1;
}

// Every notice drops the cache: the package restarts its counters after a
// compound-list change, so an old stamp could match a new count.
void TovLnAntoine5VapourPressure::OnCompoundAdded(int)
{
    Refresh();
    Invalidate();
}

void TovLnAntoine5VapourPressure::OnCompoundDeleted(int)
{
    Refresh();
    Invalidate();
}

void TovLnAntoine5VapourPressure::OnCompoundsExchanged(int, int)
{
    Refresh();
    Invalidate();
}

void TovLnAntoine5VapourPressure::OnCompoundMoved(int, int)
{
    Refresh();
    Invalidate();
}

void TovLnAntoine5VapourPressure::SetActive(uint8_t active)
{
    // Compared before the base class stores the new flag; afterwards the old value would be gone.
    // Setting the same flag again keeps the cache.
    if ((active != 0) != IsActive()) Invalidate();
    TOVProperty::SetActive(active);
}

int TovLnAntoine5VapourPressure::Invalidate()
{
    // The bubble pressure has stamps of its own, so dropping only those of the base class would
    // leave an old scalar in use.
    scalarTemperatureStamp_ = kInvalidStamp;
    scalarCompositionStamp_ = kInvalidStamp;
    return TOVProperty::Invalidate();
}

double TovLnAntoine5VapourPressure::CorrelationLnP(const Coefficients& k, double T)
{
    return k.a + k.b / T + k.c * std::log(T) + k.d * T + k.e * T * T;
}

void TovLnAntoine5VapourPressure::TangentLine(const Coefficients& k, double t, double& A, double& B)
{
    // This is d ln P / dT of the correlation at t. A line A + B / T has the slope -B / T^2, which
    // gives B, and A then makes the values agree at t. With only a = 15 and b = -5000, at t = 400
    // the slope is 0.03125, B is -5000 and A is 2.5 + 12.5 = 15, so the line reproduces the
    // correlation.
    const double slope = k.c / t - k.b / (t * t) + k.d + 2.0 * k.e * t;
    B = -t * t * slope;
    A = CorrelationLnP(k, t) - B / t;
}

void TovLnAntoine5VapourPressure::Refresh()
{
    if (package_ == nullptr) return;
    const int n = package_->GetCompoundCount();
    coefficients_.assign(static_cast<size_t>(std::max(n, 0)), Coefficients());
    std::vector<uint8_t> flags;
    tov::FillNonCondensableFlags(*package_, casIndex_, flags);
    for (int i = 0; i < n; ++i) {
        Coefficients& k = coefficients_[static_cast<size_t>(i)];
        auto value = [&](int row) { return package_->CompoundDoubleValue(i, rows_[row]); };
        k.a = kLn10Rounded * value(kA);
        k.b = kLn10Rounded * value(kB);
        // Not scaled like the others: C log10 T times ln 10 is already C ln T, and the evaluation
        // uses the natural logarithm of T.
        k.c = value(kC);
        k.d = kLn10Rounded * value(kD);
        k.e = kLn10Rounded * value(kE);
        k.tc = value(kTc);
        k.missing = 0;
        // Tests the stored values and not k, where scaling by ln 10 has already changed the
        // missing-value marker. One missing or non-finite coefficient is enough to rule out the
        // compound.
        for (int row : {kA, kB, kC, kD, kE})
            if (value(row) == kUndefinedValue || !std::isfinite(value(row))) k.missing = 1;
        // The substitute serves only to set the range. k.tc keeps -12321, so a light gas without a
        // critical temperature counts as above it at any real temperature.
        const double tc = k.tc == -12321.0 ? kDefaultTc : k.tc;
        const double tmax = value(kTmax);
        k.tHigh = tmax == -12321.0 ? kHighFractionOfTc * tc : tmax;
        const double tmin = value(kTmin);
        // The default is a fraction of the upper end, not of Tc. With Tc 500 K and no stored
        // range, tHigh is 495 K and tLow is 346.5 K.
        k.tLow = tmin == -12321.0 ? kLowFractionOfHigh * k.tHigh : tmin;
        if (k.missing != 0) {
            k.aMax = k.bMax = k.aMin = k.bMin = kUndefinedValue;
        } else {
            TangentLine(k, k.tHigh, k.aMax, k.bMax);
            TangentLine(k, k.tLow, k.aMin, k.bMin);
        }
        // Whatever the database held is replaced. The computed lines are used
        // even where the compound layout has no row to store them in.
        package_->SetCompoundDoubleValue(i, rows_[kAMax], k.aMax);
        package_->SetCompoundDoubleValue(i, rows_[kBMax], k.bMax);
        package_->SetCompoundDoubleValue(i, rows_[kAMin], k.aMin);
        package_->SetCompoundDoubleValue(i, rows_[kBMin], k.bMin);
        k.nonCondensable = flags[static_cast<size_t>(i)];
    }
}

double* TovLnAntoine5VapourPressure::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                            static_cast<int>(coefficients_.size())});
    // Temperature is the only state variable used, so a change of pressure or composition alone
    // reuses the vector.
    if (n <= 0 || !RefreshStamps(kDependsOnTemperature)) return out;
    const double T = package_->GetTemperature();
    const double invT = package_->GetInverseTemperature();
    const double lnT = package_->GetLnTemperature();
    const bool active = IsActive();
    for (int i = 0; i < n; ++i) {
        const Coefficients& k = coefficients_[static_cast<size_t>(i)];
        // The light-gas test precedes the missing test, so while active such a gas gets 0, a
        // pressure of 1 kPa, even without coefficients. Exactly at tHigh or tLow the correlation
        // itself is used.
        if (T > k.tc && k.nonCondensable != 0 && active) out[i] = 0.0;
        else if (k.missing != 0) out[i] = kUndefinedValue;
        else if (T > k.tHigh) out[i] = k.aMax + k.bMax * invT;
        else if (T < k.tLow) out[i] = k.aMin + k.bMin * invT;
        else out[i] = k.a + k.b * invT + k.c * lnT + k.d * T + k.e * T * T;
    }
    return out;
}

// Repeats the branch order of CalculateVector and has to change with it, or the derivative would
// belong to another curve. It takes T from the caller and not from the package. On a tangent line
// the derivative is -B / T^2, so B = -5000 at 500 K gives 0.02.
double TovLnAntoine5VapourPressure::LnPDT(int i, double T) const
{
    const Coefficients* k = GetCoefficients(i);
    if (k == nullptr) return kUndefinedValue;
    if (T > k->tc && k->nonCondensable != 0 && IsActive()) return 0.0;
    if (k->missing != 0) return kUndefinedValue;
    if (T > k->tHigh) return -k->bMax / (T * T);
    if (T < k->tLow) return -k->bMin / (T * T);
    return k->c / T - k->b / (T * T) + k->d + 2.0 * k->e * T;
}

double TovLnAntoine5VapourPressure::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    const int32_t tCounter = package_->GetTemperatureCounter();
    const int32_t xCounter = package_->GetCompositionCounter();
    // Both counters must match, since the sum depends on composition as well as on the temperature
    // behind the vector.
    if (tCounter == scalarTemperatureStamp_ && xCounter == scalarCompositionStamp_) return scalarResult_;
    scalarTemperatureStamp_ = tCounter;
    scalarCompositionStamp_ = xCounter;
    const double* lnPsat = CalculateVector();
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    double sum = 0.0;
    if (lnPsat != nullptr && x != nullptr)
        for (int i = 0; i < n; ++i) {
            // Written as a negated comparison so that a NaN fraction is skipped too. A skipped
            // compound may lack a vapour pressure without spoiling the sum.
            if (!(x[i] > 1e-38)) continue;
            // The marker is stored as the result with the stamps already set, so repeated calls at
            // the same state return it without a new sum.
            if (lnPsat[i] == kUndefinedValue) return scalarResult_ = kUndefinedValue;
            sum += x[i] * std::exp(lnPsat[i]);
        }
    // Equal fractions of compounds at 100 and 50 kPa sum to 75 kPa, giving 4.317. The test keeps
    // the logarithm away from zero, as when no compound has a usable fraction.
    scalarResult_ = sum > 0.0 ? std::log(sum) : -12321.0;
    return scalarResult_;
}
