/*
 * Turns the package temperature into sqrt(alpha) per compound, together with its first and second
 * temperature derivatives. Bind finds the package rows to read, and the compound notices then
 * rebuild two index maps, one to the family's special rows and one to the Zudkevitch-Joffe table.
 * SqrtAlphaAt uses those maps to choose a form for a compound, and CalculateVector stores its
 * results. CalculateVectorDT must choose the same forms, so a change to one choice has to be made
 * in the other too. Both derivatives are filled together and share one validity flag, temperature
 * and counter.
 */
#include "models/cubic/CubicAlpha.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "models/cubic/CubicAlphaForms.h"
#include "models/cubic/ZudkevitchJoffeTable.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

using SpecialRowData = CubicSpecialAlpha;

}  // namespace

// The family is held by reference and must outlive the object. A null mRule or specials means the
// SRK one, so a family without special rows has to pass an empty table, not null. special_ is
// sized through specials_, which must therefore stay declared before it in the class.
CubicAlpha::CubicAlpha(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : TOVProperty(package, name),
      family_(family),
      mRule_(family.mRule != nullptr ? family.mRule : &kSrkMRule),
      specials_(family.specials != nullptr ? family.specials : &kSrkSpecialAlphas),
      special_(static_cast<size_t>(specials_->count), kNotFound)
{
}

void CubicAlpha::Bind()
{
    if (bound_ != 0) return;
    static const char* const kSrkRows[3] = {"SRKMathiasCopemanA", "SRKMathiasCopemanB", "SRKMathiasCopemanC"};
    const char* const* names = family_.mathiasCopemanRows != nullptr ? family_.mathiasCopemanRows : kSrkRows;
    // What the class reads of every compound present; judged at the reads.
    if (family_.mathiasCopemanRequired)
        RequireConstants({"CriticalTemperature", names[0], names[1], names[2]});
    else
        RequireConstants({"CriticalTemperature", "AcentricFactor"});
    owner_ = package_;
    if (owner_ != nullptr) {
        tcRow_ = owner_->FindCompoundDoublePropIndex("CriticalTemperature");
        omegaRow_ = owner_->FindCompoundDoublePropIndex("AcentricFactor");
        fwRow_ = owner_->FindCompoundDoublePropIndex(family_.fwRow);
        sqrtAcRow_ = owner_->FindCompoundDoublePropIndex(family_.sqrtAcRow);
        // Index k ties the row names to c1, c2 and c3, so their order matters. Families of another
        // form leave these rows at kNotFound.
        if (family_.alphaForm == CubicAlphaForm::kMathiasCopeman)
            for (int k = 0; k < 3; ++k) mcRows_[k] = owner_->FindCompoundDoublePropIndex(names[k]);
    }
    // The lookup first keeps the result from being registered twice under one name.
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    bound_ = 1;
}

// Stores the new compound's m in the fw row, where MValue later reads it, then rebuilds the index
// maps and drops cached results. Without an fw row nothing is stored and MValue works m out from
// the acentric factor at each call.
void CubicAlpha::OnCompoundAdded(int index)
{
    // The Redlich-Kwong form has no slope to store.
    if (owner_ != nullptr && family_.SoaveSlope() && fwRow_ != kNotFound)
        owner_->SetCompoundDoubleValue(index, fwRow_, MCorrelation(owner_->CompoundDoubleValue(index, omegaRow_)));
    ResolveSpecialCompounds();
    bound_ = 1;
    Invalidate();
}

// Deleting, swapping or moving a compound shifts package indices, so both maps are rebuilt whole
// before the cached values are dropped.
void CubicAlpha::Notice()
{
    ResolveSpecialCompounds();
    Invalidate();
}

void CubicAlpha::OnCompoundDeleted(int) { Notice(); }
void CubicAlpha::OnCompoundsExchanged(int, int) { Notice(); }
void CubicAlpha::OnCompoundMoved(int, int) { Notice(); }

int CubicAlpha::Invalidate()
{
    // The derivatives have their own cache key of temperature and counter, which a change of
    // compounds or constants need not alter. Without this reset they could survive such a change.
    derivativesValid_ = false;
    return TOVProperty::Invalidate();
}

void CubicAlpha::MathiasCopeman(int i, double& c1, double& c2, double& c3) const
{
    if (!family_.mathiasCopemanRequired) {
        tov::MathiasCopemanCoefficients(*owner_, i, mcRows_, omegaRow_, c1, c2, c3, mRule_);
        return;
    }
    // A compound lacking one fails the read before it gets here.
    c1 = owner_->CompoundDoubleValue(i, mcRows_[0]);
    c2 = owner_->CompoundDoubleValue(i, mcRows_[1]);
    c3 = owner_->CompoundDoubleValue(i, mcRows_[2]);
}

int CubicAlpha::TableRow(int i) const
{
    return i >= 0 && i < static_cast<int>(tableRowOf_.size()) ? tableRowOf_[static_cast<size_t>(i)] : -1;
}

void CubicAlpha::ResolveSpecialCompounds()
{
    tableRowOf_.clear();
    if (owner_ != nullptr && family_.ZudkevitchJoffe()) tov::ResolveZudkevitchJoffeRows(*owner_, tableRowOf_);
    // The count is clamped at zero before it becomes a vector size, since a negative int cast to
    // size_t would be huge.
    const int n = owner_ != nullptr ? std::max(owner_->GetCompoundCount(), 0) : 0;
    specialOf_.assign(static_cast<size_t>(n), -1);
    std::fill(special_.begin(), special_.end(), kNotFound);
    if (owner_ == nullptr) return;
    // A later compound of the same CAS number replaces an earlier one.
    const int count = std::min(specials_->count, kMaxSpecialRows);
    // Rows past kMaxSpecialRows get no slot and stay kNotFound, so a longer table needs a larger
    // limit.
    TovCasnSlot slots[kMaxSpecialRows];
    for (int r = 0; r < count; ++r) {
        const CubicSpecialAlpha& row = specials_->rows[r];
        // A row names its compound either by an index into the known compounds or, when knownRow
        // is negative, by its own CAS text. The slot also carries the address in special_ that
        // receives the package index, so special_ must not be resized while slots are in use.
        slots[r] = {row.knownRow >= 0 ? GetKnownCompoundCAS(row.knownRow) : std::string(row.cas),
                    &special_[static_cast<size_t>(r)]};
    }
    owner_->ResolveCompoundIndicesByCasn(std::span<const TovCasnSlot>(slots, static_cast<size_t>(count)));
    // Inverts the map from row to compound into one from compound to row. The range test skips
    // absent rows, and if two rows resolve to the same compound the later row wins.
    for (int r = 0; r < count; ++r)
        if (special_[r] >= 0 && special_[r] < n) specialOf_[static_cast<size_t>(special_[r])] = r;
}

int CubicAlpha::SpecialRow(int i) const
{
    return i >= 0 && i < static_cast<int>(specialOf_.size()) ? specialOf_[static_cast<size_t>(i)] : -1;
}

void CubicAlpha::SpecialCoefficients(int i, double& c1, double& c2, double& c3) const
{
    const int r = SpecialRow(i);
    c1 = r >= 0 ? specials_->rows[r].c1 : 0.0;
    c2 = r >= 0 ? specials_->rows[r].c2 : 0.0;
    c3 = r >= 0 ? specials_->rows[r].c3 : 0.0;
}

double CubicAlpha::MValue(int i) const
{
    if (fwRow_ != kNotFound) return owner_->CompoundDoubleValue(i, fwRow_);
    return MCorrelation(owner_->CompoundDoubleValue(i, omegaRow_));
}

// Tries the forms in order of precedence: special row, Mathias-Copeman, Redlich-Kwong, fitted
// light-compound table, then Soave. T is where the form is evaluated, while formT alone decides
// between the table's branches, which lets the numeric derivatives step past a seam without
// changing form.
double CubicAlpha::SqrtAlphaAt(int i, double T, double formT) const
{
    const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
    const double Tr = T / Tc;
    const int r = SpecialRow(i);
    if (r >= 0) {
        const SpecialRowData& c = specials_->rows[r];
        if (double s; family_.ownAlpha != nullptr && family_.ownAlpha->value(r, T, Tr, s)) return s;
        // At Tr = 1 both forms give 1, so the switch leaves no jump.
        return Tr <= 1.0 || c.polynomialAtEveryTr ? tov::PolynomialSqrtAlpha(c.c1, c.c2, c.c3, Tr)
                                                  : tov::ExtrapolatedSqrtAlpha(c.c1, Tr);
    }
    if (family_.alphaForm == CubicAlphaForm::kMathiasCopeman) {
        double c1, c2, c3;
        MathiasCopeman(i, c1, c2, c3);
        return Tr <= 1.0 ? tov::PolynomialSqrtAlpha(c1, c2, c3, Tr) : tov::ExtrapolatedSqrtAlpha(c1, Tr);
    }
    if (!family_.SoaveSlope()) return 1.0 / std::sqrt(std::sqrt(Tr));
    const int k = TableRow(i);
    if (k >= 0 && formT < tov::kZudkevitchJoffeUpperT) {
        const double sqrtAc = owner_->CompoundDoubleValue(i, sqrtAcRow_);
        // The table gives a(T) in the Redlich-Kwong sense, with a further 1/sqrt(T) in the
        // attraction term. Hence sqrt(alpha) is sqrt(a)/sqrt(ac) divided by T^(1/4).
        const double fitted = std::sqrt(tov::ZudkevitchJoffeA(k, T)) / sqrtAc;
        if (formT <= tov::kZudkevitchJoffeFittedT) return fitted / std::sqrt(std::sqrt(T));
        const double o = fitted / std::sqrt(std::sqrt(tov::kZudkevitchJoffeFittedT));
        const double g = 1.0 + MValue(i) * (1.0 - std::sqrt(tov::kZudkevitchJoffeUpperT / Tc));
        // Straight line in T from o at the lower seam to the Soave value g at the upper one. With
        // seams at 423.15 and 473.15 K, T = 448.15 K gives the mean of o and g.
        return o + (T - tov::kZudkevitchJoffeFittedT) * (g - o) /
                       (tov::kZudkevitchJoffeUpperT - tov::kZudkevitchJoffeFittedT);
    }
    // With m = 0.48 the Soave line crosses zero at sqrt(Tr) = 1 + 1/0.48, or Tr of about 9.5.
    // Beyond that a flooring family gets the tiny positive constant instead of a negative root.
    return SoaveFloored(i, Tr) ? kSoaveFloor : 1.0 + MValue(i) * (1.0 - std::sqrt(Tr));
}

double* CubicAlpha::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || out == nullptr) return out;
    if (!RefreshTemperatureStamp()) return out;
    // The smaller of the two counts keeps the loop inside both the package and the result array.
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) out[i] = SqrtAlphaAt(i, T);
    return out;
}

double* CubicAlpha::CalculateVectorDT()
{
    const int n = owner_ != nullptr ? std::max(owner_->GetCompoundCount(), 0) : 0;
    if (static_cast<int>(dT_.size()) != n) {
        // dT_'s size marks both rows sized: it goes last.
        derivativesValid_ = false;
        dT2_.assign(static_cast<size_t>(n), -12321.0);
        dT_.assign(static_cast<size_t>(n), -12321.0);
    }
    const double T = n > 0 ? owner_->GetTemperature() : 0.0;
    const int32_t counter = owner_ != nullptr ? owner_->GetTemperatureCounter() : 0;
    if (!(derivativesValid_ && derivativesT_ == T && derivativesCounter_ == counter) && family_.ZudkevitchJoffe()) {
        // Central differences of the form that holds at T: the fitted branch,
        // the blend and the generalised form meet with kinks at 423.15 and
        // 473.15 K, and a step across one made d2 the kink over h (a vapour
        // 1 mK below 423.15 K read a residual Cp of -6.7 for a slope of H of
        // 0.02 kJ/(kmol K)).
        const double h = kNumericStep * T;
        // Passing T as formT holds all three points on one branch. At 300 K the step is 0.003 K.
        for (int i = 0; i < n; ++i) {
            const double lo = SqrtAlphaAt(i, T - h, T), mid = SqrtAlphaAt(i, T), hi = SqrtAlphaAt(i, T + h, T);
            dT_[static_cast<size_t>(i)] = (hi - lo) / (2.0 * h);
            dT2_[static_cast<size_t>(i)] = (hi - 2.0 * mid + lo) / (h * h);
        }
        derivativesT_ = T;
        derivativesCounter_ = counter;
        derivativesValid_ = n > 0;
    }
    // After the numeric pass the cache key already matches, so this analytic pass is skipped for
    // the Zudkevitch-Joffe family.
    if (!(derivativesValid_ && derivativesT_ == T && derivativesCounter_ == counter)) {
        const bool soave = family_.SoaveSlope();
        for (int i = 0; i < n; ++i) {
            const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
            const double Tr = T / Tc;
            const int r = SpecialRow(i);
            double d1, d2;
            // The family's own form is asked first. When it answers, d1 and d2 are already set and
            // the branch has nothing left to do; otherwise the shared forms below are tried.
            if (family_.ownAlpha != nullptr &&
                family_.ownAlpha->derivatives(r, T, Tc, r < 0 && soave ? MValue(i) : 0.0, d1, d2)) {
            } else if (family_.alphaForm == CubicAlphaForm::kMathiasCopeman) {
                double c1, c2, c3;
                MathiasCopeman(i, c1, c2, c3);
                if (Tr <= 1.0)
                    tov::PolynomialSqrtAlphaDerivatives(c1, c2, c3, T, Tc, d1, d2);
                else
                    tov::ExtrapolatedSqrtAlphaDerivatives(c1, T, Tr, d1, d2);
            } else if (r >= 0 && (Tr <= 1.0 || specials_->rows[r].polynomialAtEveryTr)) {
                const SpecialRowData& c = specials_->rows[r];
                tov::PolynomialSqrtAlphaDerivatives(c.c1, c.c2, c.c3, T, Tc, d1, d2);
            } else if (r >= 0) {
                tov::ExtrapolatedSqrtAlphaDerivatives(specials_->rows[r].c1, T, Tr, d1, d2);
            } else if (soave) {
                // The floor is a constant: slopes of the Soave line there
                // made d2a no slope of da, nor da one of a.
                d1 = SoaveFloored(i, Tr) ? 0.0 : -0.5 * MValue(i) / std::sqrt(T * Tc);
                // The Soave d1 varies as T^(-1/2), so its slope is -d1/(2T). On the floor d1 is
                // zero and d2 follows.
                d2 = -0.5 * d1 / T;
            } else {
                // s = (T/Tc)^(-1/4)
                const double s = 1.0 / std::sqrt(std::sqrt(Tr));
                d1 = -0.25 * s / T;
                // Differentiating T^(-1/4) twice gives (1/4)(5/4) = 0.3125 times s/T^2.
                d2 = 1.25 * 0.25 * s / (T * T);
            }
            dT_[static_cast<size_t>(i)] = d1;
            dT2_[static_cast<size_t>(i)] = d2;
        }
        derivativesT_ = T;
        derivativesCounter_ = counter;
        derivativesValid_ = n > 0;
    }
    // The extra result borrows dT2_'s storage instead of copying it. The pointer is set again at
    // each call because resizing the vector may move its data.
    if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = dT2_.empty() ? nullptr : dT2_.data();
    return dT_.empty() ? nullptr : dT_.data();
}

double* CubicAlpha::CalculateVectorDT2()
{
    // Both derivatives come from one pass, so this refreshes them together and costs little when
    // the cache key still holds.
    CalculateVectorDT();
    return dT2_.empty() ? nullptr : dT2_.data();
}
