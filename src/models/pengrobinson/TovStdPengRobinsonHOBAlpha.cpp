#include "models/pengrobinson/TovStdPengRobinsonHOBAlpha.h"

#include <algorithm>
#include <cmath>

#include "models/cubic/CubicAlphaForms.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonHOBAlpha, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBChooseStablePhase, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonHOBThermal, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

struct SpecialCompound {
    const char* cas;
    double c1, c2, c3;
};

// Rows 1 and 2 (hydrogen, helium) stay on the polynomial above Tc.
const SpecialCompound kSpecial[TovStdPengRobinsonHOBAlpha::kSpecialCount] = {
    {"7732-18-5", 0.8893939, -0.1574192, 0.1101459},
    {"1333-74-0", 0.323053, 0.05634043, 0.003559761},
    {"7440-59-7", 0.2509708, 0.017996, -0.002208705},
    {"7664-41-7", 0.741957, 0.0218228, -0.0906792},
    {"67-56-1", 1.25005, -0.583642, 0.421079},
    {"107-21-1", 2.78284, -7.07346, 9.93756},
    {"111-46-6", 1.23006, 0.0868052, 0.269182},
    {"112-27-6", 2.84579, -4.77845, 3.78355},
    {"57-13-6", 1.0, 0.0, 0.0},
    {"7664-39-3", 1.3193861849241808, -2.9473658646890932, 3.330680928226332},
};

bool PolynomialAtEveryT(int row) { return row == 1 || row == 2; }

}  // namespace

// --- alpha ------------------------------------------------------------------

TovStdPengRobinsonHOBAlpha::TovStdPengRobinsonHOBAlpha(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill_n(special_, kSpecialCount, kNotFound);
}

double TovStdPengRobinsonHOBAlpha::M(double omega)
{
    return 0.388187 + omega * (1.56132 + omega * (-0.29014 + omega * 0.0617513));
}

void TovStdPengRobinsonHOBAlpha::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "AcentricFactor"});
    if (package_ != nullptr) {
        tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
        omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
        fwRow_ = package_->FindCompoundDoublePropIndex("PengRobinson_fw");
        casRow_ = package_->GetStringConstantIndex("CASN");
    }
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    ResolveSpecialCompounds();
}

void TovStdPengRobinsonHOBAlpha::ResolveSpecialCompounds()
{
    std::fill_n(special_, kSpecialCount, kNotFound);
    if (package_ == nullptr || casRow_ == kNotFound) return;
    const int n = package_->GetCompoundCount();
    for (int c = 0; c < n; ++c) {
        const std::string& cas = package_->CompoundStringValue(casRow_, c);
        for (int r = 0; r < kSpecialCount; ++r)
            if (cas == kSpecial[r].cas) special_[r] = c;
    }
}

int TovStdPengRobinsonHOBAlpha::SpecialRow(int i) const
{
    for (int r = 0; r < kSpecialCount; ++r)
        if (special_[r] == i) return r;
    return -1;
}

void TovStdPengRobinsonHOBAlpha::OnCompoundAdded(int index)
{
    // The shared "PengRobinson_fw" takes this object's m: standing after the
    // standard alpha, it is the value both read.
    if (package_ != nullptr && fwRow_ != kNotFound)
        package_->SetCompoundDoubleValue(index, fwRow_, M(package_->CompoundDoubleValue(index, omegaRow_)));
    ResolveSpecialCompounds();
    bound_ = 1;
    Invalidate();
}

void TovStdPengRobinsonHOBAlpha::OnCompoundDeleted(int)
{
    ResolveSpecialCompounds();
    Invalidate();
}

void TovStdPengRobinsonHOBAlpha::OnCompoundsExchanged(int, int)
{
    ResolveSpecialCompounds();
    Invalidate();
}

void TovStdPengRobinsonHOBAlpha::OnCompoundMoved(int, int)
{
    ResolveSpecialCompounds();
    Invalidate();
}

double* TovStdPengRobinsonHOBAlpha::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    if (!RefreshTemperatureStamp()) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = package_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tr = T / package_->CompoundDoubleValue(i, tcRow_);
        const int r = SpecialRow(i);
        if (r < 0) {
            out[i] = 1.0 + package_->CompoundDoubleValue(i, fwRow_) * (1.0 - std::sqrt(Tr));
        } else {
            const SpecialCompound& s = kSpecial[r];
            out[i] = Tr <= 1.0 || PolynomialAtEveryT(r) ? tov::PolynomialSqrtAlpha(s.c1, s.c2, s.c3, Tr)
                                                        : tov::ExtrapolatedSqrtAlpha(s.c1, Tr);
        }
    }
    return out;
}

double* TovStdPengRobinsonHOBAlpha::CalculateVectorDT()
{
    double* d1 = valuesDT_.get();
    if (package_ == nullptr || d1 == nullptr) return d1;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (static_cast<int>(dT2_.size()) < n) dT2_.assign(static_cast<size_t>(n), 0.0);
    const double T = package_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tc = package_->CompoundDoubleValue(i, tcRow_);
        const double Tr = T / Tc;
        const int r = SpecialRow(i);
        if (r < 0) {
            const double m = package_->CompoundDoubleValue(i, fwRow_);
            const double q = std::sqrt(T * Tc);
            d1[i] = -m / (2.0 * q);
            dT2_[i] = m / (4.0 * T * q);
        } else if (Tr <= 1.0 || PolynomialAtEveryT(r)) {
            tov::PolynomialSqrtAlphaDerivatives(kSpecial[r].c1, kSpecial[r].c2, kSpecial[r].c3, T, Tc, d1[i], dT2_[i]);
        } else {
            tov::ExtrapolatedSqrtAlphaDerivatives(kSpecial[r].c1, T, Tr, d1[i], dT2_[i]);
        }
    }
    if (GetExtraResultCount() > 0) extraResults_[0]->data = dT2_.data();
    return d1;
}

double* TovStdPengRobinsonHOBAlpha::CalculateVectorDT2()
{
    CalculateVectorDT();
    return dT2_.data();
}

// --- stable phase (decides nothing) ------------------------------------------

void TovStdPengRobinsonHOBChooseStablePhase::Bind()
{
    if (bound_ != 0) return;
    casRow_ = package_ != nullptr ? package_->GetStringConstantIndex("CASN") : kNotFound;
    Notice();
    bound_ = 1;
}

void TovStdPengRobinsonHOBChooseStablePhase::Notice()
{
    co2Index_ = tov::FindCO2Index(package_, casRow_);
    Invalidate();
}

void TovStdPengRobinsonHOBChooseStablePhase::OnCompoundAdded(int) { Notice(); }
void TovStdPengRobinsonHOBChooseStablePhase::OnCompoundDeleted(int) { Notice(); }
void TovStdPengRobinsonHOBChooseStablePhase::OnCompoundsExchanged(int, int) { Notice(); }
void TovStdPengRobinsonHOBChooseStablePhase::OnCompoundMoved(int, int) { Notice(); }
double TovStdPengRobinsonHOBChooseStablePhase::CalculateScalar() { return scalarResult_ = -12321.0; }

// --- ln phi and thermal properties --------------------------------------------

TovStdPengRobinsonHOBLnFugCoef::TovStdPengRobinsonHOBLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TovStdPengRobinsonLnFugCoef(package, name, "TovStdPengRobinsonHOBAlpha")
{
}

void TovStdPengRobinsonHOBLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    tov::RequirePropertyByName(package_, Name(), "TovStdPengRobinsonHOBAlpha");
    TovStdPengRobinsonLnFugCoef::Bind();
}

TovStdPengRobinsonHOBThermal::TovStdPengRobinsonHOBThermal(TOVPropertyPackage* package, const std::string& name)
    : TovStdPengRobinsonThermal(package, name, "TovStdPengRobinsonHOBAlpha")
{
}

void TovStdPengRobinsonHOBThermal::Bind()
{
    if (bound_ != 0) return;
    tov::RequirePropertyByName(package_, Name(), "TovStdPengRobinsonHOBAlpha");
    TovStdPengRobinsonThermal::Bind();
}
