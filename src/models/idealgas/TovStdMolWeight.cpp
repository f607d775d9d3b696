/*
 * Supplies molecular weights from the package's compound table and the mass fractions derived from
 * them. Bind finds the table row once. The weights are then copied into the object's array on
 * first use and kept until a compound-list callback clears vectorValid_, whereas the mixture value
 * is summed on each call because composition can change without such a callback. Mass fractions
 * follow the composition counter and read the table directly.
 */
#include "models/idealgas/TovStdMolWeight.h"

#include <algorithm>

#include "models/CoveredCompounds.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdMolWeight, TOVProperty, TOVPropertyPackage, 0, 0);
static CObjectFactory tovClassFactory_TovStdMolWeightVector(
    "TovStdMolWeightVector", &TovCreateRegisteredClass<TovStdMolWeight, TOVProperty, TOVPropertyPackage>, 0, 0, 1);
TOV_REGISTER_CLASS(TovStdMassFraction, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdMolWeight::TovStdMolWeight(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovStdMolWeight::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    row_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex("MolecularWeight") : kNotFound;
    bound_ = 1;
}

void TovStdMolWeight::OnCompoundAdded(int index)
{
    // Cleared so that the next read refills the array; otherwise weights would stay at the
    // positions of the old compound list. The three callbacks below do the same.
    vectorValid_ = false;
    TOVProperty::OnCompoundAdded(index);
}
void TovStdMolWeight::OnCompoundDeleted(int index)
{
    vectorValid_ = false;
    TOVProperty::OnCompoundDeleted(index);
}
void TovStdMolWeight::OnCompoundsExchanged(int i, int j)
{
    vectorValid_ = false;
    TOVProperty::OnCompoundsExchanged(i, j);
}
void TovStdMolWeight::OnCompoundMoved(int from, int to)
{
    vectorValid_ = false;
    TOVProperty::OnCompoundMoved(from, to);
}

double* TovStdMolWeight::CalculateVector()
{
    double* out = values_.get();
    if (vectorValid_ || owner_ == nullptr || out == nullptr) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    for (int i = 0; i < n; ++i) out[i] = owner_->CompoundDoubleValue(i, row_);
    vectorValid_ = true;
    return out;
}

double TovStdMolWeight::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = -12321.0;
    if (!vectorValid_) CalculateVector();
    const double* x = owner_->GetComposition();
    const double* mw = values_.get();
    double sum = 0.0;
    // vectorValid_ is still false if the fill above could not run, so unfilled weights never enter
    // the sum. Fractions 0.4 and 0.6 with weights 16 and 44 give 6.4 + 26.4 = 32.8.
    if (x != nullptr && mw != nullptr && vectorValid_) {
        const int n = CoveredCompounds(owner_, GetCompoundArrayLength());
        for (int i = 0; i < n; ++i) sum += x[i] * mw[i];
    }
    return scalarResult_ = sum;
}

TovStdMassFraction::TovStdMassFraction(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdMassFraction::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    row_ = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex("MolecularWeight") : kNotFound;
    bound_ = 1;
}

double* TovStdMassFraction::CalculateVector()
{
    double* w = values_.get();
    // RefreshStamps comes last in the condition, so a composition change is not marked as seen
    // when there is no array to fill.
    if (owner_ == nullptr || w == nullptr || !RefreshStamps(kDependsOnComposition)) return w;
    const double* x = owner_->GetComposition();
    const int n = x != nullptr ? CoveredCompounds(owner_, GetCompoundArrayLength()) : 0;
    double sum = 0.0;
    // First pass leaves the unscaled masses in w and the second divides them by the total: 6.4 and
    // 26.4 over 32.8 become 0.195 and 0.805.
    for (int i = 0; i < n; ++i) sum += w[i] = x[i] * owner_->CompoundDoubleValue(i, row_);
    for (int i = 0; i < n; ++i) w[i] = sum != 0.0 ? w[i] / sum : 0.0;
    return w;
}
