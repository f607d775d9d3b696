/*
 * Computes a mean heat capacity for each ion from its absolute entropy, its charge and the
 * temperature, and 0 for other compounds. Family texts are turned into a table of ion classes
 * whenever the compound list changes; CalculateVector reads that table and passes each ion to
 * IonHeatCapacity. The table must match the package's compound order, so each list notice rebuilds
 * it.
 */
#include "models/sour/KYRCrissCobbleCp.h"

#include <algorithm>
#include <cmath>

#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRCrissCobbleCp, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kReferenceT = 298.15;

// alpha(T) = a + b T and beta(T) = c + d T per ion class 1 .. 4.
struct CrissCobbleCoefficients {
    double a, b, c, d;
};

// Rows follow the IonClass values, shifted by one: kSimpleCation = 1 reads row 0. Reordering
// either side alone would give ions the wrong coefficients.
constexpr CrissCobbleCoefficients kCoefficients[] = {
    {-40.1817, 0.133956, 1.49968, -0.00166355},
    {53.6869, -0.177944, 1.01223, -6.5602e-05},
    {113.526, -0.382236, -0.731849, 0.00582604},
    {119.735, -0.40097, -2.33392, 0.0112003},
};

}  // namespace

KYRCrissCobbleCp::KYRCrissCobbleCp(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
}

void KYRCrissCobbleCp::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        entropyRow_ = package_->FindCompoundDoublePropIndex("StandardAbsoluteEntropyOfFormation");
        chargeIndex_ = tov::LongRow(package_, "ElectricCharge");
        familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    }
    // Left empty here; until BuildClassTable runs, CalculateVector treats each compound as a
    // non-ion.
    classes_.clear();
    bound_ = 1;
}

// The comparison is exact and case-sensitive; unknown or empty text yields kNotAnIon.
int KYRCrissCobbleCp::ClassOfFamily(const std::string& family)
{
    if (family == "CC-SC") return kSimpleCation;
    if (family == "CC-SA") return kSimpleAnion;
    if (family == "CC-OA") return kOxyAnion;
    if (family == "CC-AOA") return kAcidOxyAnion;
    return kNotAnIon;
}

void KYRCrissCobbleCp::BuildClassTable()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // Sized and reset first, so the early return below still leaves one valid entry per compound.
    classes_.assign(static_cast<size_t>(std::max(n, 0)), kNotAnIon);
    // Without a family constant no compound reads as an ion.
    if (familyIndex_ == kNotFound) return;
    for (int i = 0; i < n; ++i)
        classes_[static_cast<size_t>(i)] = ClassOfFamily(package_->CompoundStringValue(familyIndex_, i));
}

// The base class handles the notice first, then the whole table is rebuilt, since one change can
// shift the index of many compounds. The other three notices do the same.
void KYRCrissCobbleCp::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    BuildClassTable();
}

void KYRCrissCobbleCp::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    BuildClassTable();
}

void KYRCrissCobbleCp::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    BuildClassTable();
}

void KYRCrissCobbleCp::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    BuildClassTable();
}

double KYRCrissCobbleCp::IonHeatCapacity(int k, double T, double S, int z)
{
    // Also guards the table access below, which uses k - 1.
    if (k < kSimpleCation || k > kAcidOxyAnion) return 0.0;
    // The result is divided by lambda, so temperatures within 0.01 K of the reference get -1 and
    // leave through the next test. Lower temperatures leave there too, their logarithm being
    // negative.
    const double lambda = std::fabs(T - kReferenceT) > 0.01 ? std::log(T / kReferenceT) : -1.0;
    if (lambda <= 0.0) return 0.0;
    const CrissCobbleCoefficients& c = kCoefficients[k - 1];
    // For a simple cation at 373.15 K, alpha = 9.804, beta = 0.8789 and lambda = 0.2244. With S =
    // 41.868 and z = 1 the entropy term is 10 - 5 = 5, and the result is 4.1867 * (9.804 - 0.605)
    // / 0.2244, about 171.6.
    const double alpha = c.a + c.b * T, beta = c.c + c.d * T;
    // cal/(mol K) on the absolute ionic-entropy scale, the result back in kJ/(kmol K).
    return 4.1867 * (alpha + (beta - 1.0) * (S / 4.1868 - 5.0 * z)) / lambda;
}

double* KYRCrissCobbleCp::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = package_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const int k = i < static_cast<int>(classes_.size()) ? classes_[static_cast<size_t>(i)] : kNotAnIon;
        if (k == kNotAnIon) {
            out[i] = 0.0;
            continue;
        }
        const int32_t z = tov::CompoundLong(package_, chargeIndex_, i);
        // A missing charge counts as 0; otherwise the kNotFound code would enter the entropy term
        // as a charge.
        out[i] = IonHeatCapacity(k, T, package_->CompoundDoubleValue(i, entropyRow_), z == kNotFound ? 0 : z);
    }
    return out;
}
