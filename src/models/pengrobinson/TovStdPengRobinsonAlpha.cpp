#include "models/pengrobinson/TovStdPengRobinsonAlpha.h"

#include <algorithm>
#include <cmath>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicAlphaForms.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

struct SpecialRowData {
    int knownRow;         // row of the built-in light-compound table, -1 for a literal
    const char* literal;  // used when knownRow < 0
    double c1, c2, c3;
};

const SpecialRowData kStdAlphaSpecialRows[TovStdPengRobinsonAlpha::kSpecialCount] = {
    {0, nullptr, 0.8893939, -0.1574192, 0.1101459},
    {1, nullptr, 0.323053, 0.05634043, 0.003559761},
    {2, nullptr, 0.2509708, 0.017996, -0.002208705},
    {3, nullptr, 0.741957, 0.0218228, -0.0906792},
    {6, nullptr, 1.25005, -0.583642, 0.421079},
    {26, nullptr, 2.78284, -7.07346, 9.93756},
    {27, nullptr, 1.23006, 0.0868052, 0.269182},
    {28, nullptr, 2.84579, -4.77845, 3.78355},
    {29, nullptr, 1.0, 0.0, 0.0},
    {35, nullptr, 1.3193861849241808, -2.9473658646890932, 3.330680928226332},
    {-1, "57-55-6", 2.051285829732165, -0.8802555025300735, -1.1375439092850714},
    {-1, "504-63-2", 2.3125861575629405, -2.6670395837826986, 1.0506453569972447},
    {-1, "64-17-5", 1.3526993875540567, -0.644567375858211, 0.377436988119696},
    {-1, "-1311284518[OIL.Therminol_55*]", 1.8449671, -2.2052896, 0.86181123},
    {-1, "-1311287518[OIL.Therminol_59*]", 1.1572074, -1.1723932, 1.3351001},
    {-1, "-1311286539[OIL.Therminol_62*]", 1.5947977, -1.0423109, -0.40243143},
    {-1, "-1311285068[OIL.Therminol_66*]", 1.8373525, -2.9223492, 1.5335054},
    {-1, "-1311287697[OIL.Therminol_72*]", 1.4337694, -3.0788379, -0.41211008},
    {-1, "-1311286554[OIL.Therminol_75*]", 1.3285025, -0.70399594, -1.0351089},
    {-1, "-1311286565[OIL.Therminol_D-12*]", 1.0313457, -0.4801986, 2.0030168},
    {-1, "-1311286306[OIL.Therminol_LT*]", 1.071553, 0.4699928, -1.8959259},
    {-1, "-1311287693[OIL.Therminol_VLT*]", 0.77458968, -0.50071932, 1.0246222},
    {-1, "-1311285874[OIL.Therminol_VP-1*]", 1.0061848, -0.43489158, 1.387632},
    {-1, "-1311286121[OIL.Therminol_VP-3*]", 1.6354303, -1.1012262, -0.22688633},
    {-1, "-1311286862[OIL.Therminol_XP*]", 1.6092579, -1.5223972, 0.97814339},
};

}  // namespace

TovStdPengRobinsonAlpha::TovStdPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
}

void TovStdPengRobinsonAlpha::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "AcentricFactor"});
    owner_ = package_;
    if (owner_ != nullptr) {
        tcRow_ = owner_->FindCompoundDoublePropIndex("CriticalTemperature");
        omegaRow_ = owner_->FindCompoundDoublePropIndex("AcentricFactor");
        fwRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_fw");
        casRow_ = owner_->GetStringConstantIndex("CASN");
    }
    // A repeated bind keeps the one named result.
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    bound_ = 1;
}

double TovStdPengRobinsonAlpha::MCorrelation(double w) const
{
    return kPengRobinsonMRule(w);
}

void TovStdPengRobinsonAlpha::OnCompoundAdded(int index)
{
    if (owner_ != nullptr) {
        const double m = MCorrelation(owner_->CompoundDoubleValue(index, omegaRow_));
        // Only a layout that has the row receives the value.
        if (fwRow_ != kNotFound) owner_->SetCompoundDoubleValue(index, fwRow_, m);
    }
    ResolveSpecialCompounds();
    bound_ = 1;
    Invalidate();
}

void TovStdPengRobinsonAlpha::Notice()
{
    ResolveSpecialCompounds();
    Invalidate();
}

void TovStdPengRobinsonAlpha::OnCompoundDeleted(int) { Notice(); }
void TovStdPengRobinsonAlpha::OnCompoundsExchanged(int, int) { Notice(); }
void TovStdPengRobinsonAlpha::OnCompoundMoved(int, int) { Notice(); }

void TovStdPengRobinsonAlpha::ResolveSpecialCompounds()
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    if (owner_ == nullptr || casRow_ == kNotFound) return;
    std::string identities[kSpecialCount];
    for (int r = 0; r < kSpecialCount; ++r)
        identities[r] = kStdAlphaSpecialRows[r].knownRow >= 0 ? GetKnownCompoundCAS(kStdAlphaSpecialRows[r].knownRow)
                                                      : std::string(kStdAlphaSpecialRows[r].literal);
    const int n = owner_->GetCompoundCount();
    for (int i = 0; i < n; ++i) {
        const std::string& cas = owner_->CompoundStringValue(casRow_, i);
        for (int r = 0; r < kSpecialCount; ++r) {
            if (!identities[r].empty() && cas == identities[r]) {
                special_[r] = i;
                break;
            }
        }
    }
}

int TovStdPengRobinsonAlpha::SpecialRow(int i) const
{
    if (i < 0) return -1;
    for (int r = 0; r < kSpecialCount; ++r)
        if (special_[r] == i) return r;
    return -1;
}

void TovStdPengRobinsonAlpha::SpecialCoefficients(int i, double& c1, double& c2, double& c3) const
{
    const int r = SpecialRow(i);
    c1 = r >= 0 ? kStdAlphaSpecialRows[r].c1 : 0.0;
    c2 = r >= 0 ? kStdAlphaSpecialRows[r].c2 : 0.0;
    c3 = r >= 0 ? kStdAlphaSpecialRows[r].c3 : 0.0;
}

double TovStdPengRobinsonAlpha::MValue(int i) const
{
    // Without an fw row the correlation is evaluated on the spot.
    if (fwRow_ != kNotFound) return owner_->CompoundDoubleValue(i, fwRow_);
    return MCorrelation(owner_->CompoundDoubleValue(i, omegaRow_));
}

double* TovStdPengRobinsonAlpha::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || out == nullptr) return out;
    if (!RefreshTemperatureStamp()) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tr = T / owner_->CompoundDoubleValue(i, tcRow_);
        const int r = SpecialRow(i);
        if (r >= 0) {
            const SpecialRowData& c = kStdAlphaSpecialRows[r];
            out[i] = Tr <= 1.0 || IsLightGas(r) ? tov::PolynomialSqrtAlpha(c.c1, c.c2, c.c3, Tr)
                                                : tov::ExtrapolatedSqrtAlpha(c.c1, Tr);
        } else {
            out[i] = 1.0 + MValue(i) * (1.0 - std::sqrt(Tr));
        }
    }
    return out;
}

int TovStdPengRobinsonAlpha::Invalidate()
{
    derivativesValid_ = false;
    return TOVProperty::Invalidate();
}

double* TovStdPengRobinsonAlpha::CalculateVectorDT()
{
    const int n = owner_ != nullptr ? owner_->GetCompoundCount() : 0;
    if (static_cast<int>(dT_.size()) != n) {
        // dT_'s size marks both rows sized: it goes last.
        derivativesValid_ = false;
        dT2_.assign(static_cast<size_t>(n), -12321.0);
        dT_.assign(static_cast<size_t>(n), -12321.0);
    }
    const double T = n > 0 ? owner_->GetTemperature() : 0.0;
    const int32_t counter = owner_ != nullptr ? owner_->GetTemperatureCounter() : 0;
    if (derivativesValid_ && derivativesT_ == T && derivativesCounter_ == counter) {
        if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = dT2_.data();
        return dT_.data();
    }
    for (int i = 0; i < n; ++i) {
        const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
        const double Tr = T / Tc;
        const int r = SpecialRow(i);
        double d1, d2;
        if (r >= 0 && (Tr <= 1.0 || IsLightGas(r))) {
            const SpecialRowData& c = kStdAlphaSpecialRows[r];
            tov::PolynomialSqrtAlphaDerivatives(c.c1, c.c2, c.c3, T, Tc, d1, d2);
        } else if (r >= 0) {
            tov::ExtrapolatedSqrtAlphaDerivatives(kStdAlphaSpecialRows[r].c1, T, Tr, d1, d2);
        } else {
            d1 = -MValue(i) / (2.0 * std::sqrt(T * Tc));
            d2 = -d1 / (2.0 * T);
        }
        dT_[static_cast<size_t>(i)] = d1;
        dT2_[static_cast<size_t>(i)] = d2;
    }
    derivativesT_ = T;
    derivativesCounter_ = counter;
    derivativesValid_ = n > 0;
    if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = dT2_.data();
    return dT_.data();
}

double* TovStdPengRobinsonAlpha::CalculateVectorDT2()
{
    CalculateVectorDT();
    return dT2_.data();
}
