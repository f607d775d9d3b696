#include "models/sour/KYRPhysicalSolventAlpha.h"

#include <algorithm>
#include <cmath>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicAlphaForms.h"
#include "models/cubic/SpecialCompoundScan.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRPhysicalSolventAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using A = KYRPhysicalSolventAlpha;

struct SpecialRowData {
    int knownRow;         // row of the built-in well-known compound table, -1 for a literal
    const char* literal;  // used when knownRow < 0
    double c1, c2, c3;
};

// Hydrogen and N-methyl-2-pyrrolidone use their fitted sets too, hydrogen on
// the polynomial above Tc beside helium.
const SpecialRowData kSpecialRows[A::kSpecialCount] = {
    {0, nullptr, 0.8893939, -0.1574192, 0.1101459},
    {3, nullptr, 0.741957, 0.0218228, -0.0906792},
    {6, nullptr, 1.25005, -0.583642, 0.421079},
    {26, nullptr, 2.78284, -7.07346, 9.93756},
    {27, nullptr, 1.23006, 0.0868052, 0.269182},
    {28, nullptr, 2.84579, -4.77845, 3.78355},
    {29, nullptr, 1.0, 0.0, 0.0},
    {2, nullptr, 0.2509708, 0.017996, -0.002208705},
    {-1, "7664-39-3", 1.3193861849241808, -2.9473658646890932, 3.330680928226332},
    {-1, "4394-85-8", 0.07601249651517764, 5.068279036403326, -8.19885889075665},
    {-1, "108-32-7", 1.1583316548862073, -1.0965246239920972, 1.469505674879909},
    {-1, "-1000172", -5.54218857690653, 29.581309812302052, -34.016787560302134},
    {-1, "-1000173", -5.54218857690653, 29.581309812302052, -34.016787560302134},
    {-1, "-1000174", -5.001422439002242, 29.64959179227074, -36.39068544452394},
    {1, nullptr, 0.323053, 0.05634043, 0.003559761},
    {-1, "872-50-4", 0.8667158756495075, 0.10152525650571956, 0.02327930929238181},
};

bool IsLightGas(int row) { return row == A::kHelium || row == A::kHydrogen; }

}  // namespace

KYRPhysicalSolventAlpha::KYRPhysicalSolventAlpha(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
}

void KYRPhysicalSolventAlpha::Bind()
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
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    bound_ = 1;
}

double KYRPhysicalSolventAlpha::MCorrelation(double w) const
{
    return kPengRobinsonMRule(w);
}

void KYRPhysicalSolventAlpha::OnCompoundAdded(int index)
{
    if (owner_ != nullptr && fwRow_ != kNotFound)
        owner_->SetCompoundDoubleValue(index, fwRow_, MCorrelation(owner_->CompoundDoubleValue(index, omegaRow_)));
    Notice();
}

void KYRPhysicalSolventAlpha::Notice()
{
    FindSpecialCompounds();
    Invalidate();
}

void KYRPhysicalSolventAlpha::OnCompoundDeleted(int) { Notice(); }
void KYRPhysicalSolventAlpha::OnCompoundsExchanged(int, int) { Notice(); }
void KYRPhysicalSolventAlpha::OnCompoundMoved(int, int) { Notice(); }

void KYRPhysicalSolventAlpha::FindSpecialCompounds()
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    if (owner_ == nullptr || casRow_ == kNotFound) return;
    // The last compound carrying a CAS number is the one recorded.
    tov::ScanSpecialCompounds(*owner_, casRow_, kSpecialRows, special_, kNotFound);
}

int KYRPhysicalSolventAlpha::SpecialRow(int i) const { return tov::SpecialRowOf(special_, i); }

double KYRPhysicalSolventAlpha::MValue(int i) const
{
    if (fwRow_ != kNotFound) return owner_->CompoundDoubleValue(i, fwRow_);
    return MCorrelation(owner_->CompoundDoubleValue(i, omegaRow_));
}

double* KYRPhysicalSolventAlpha::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || out == nullptr) return out;
    if (!RefreshTemperatureStamp()) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tr = T / owner_->CompoundDoubleValue(i, tcRow_);
        const int r = SpecialRow(i);
        if (r < 0) {
            out[i] = 1.0 + MValue(i) * (1.0 - std::sqrt(Tr));
            continue;
        }
        const SpecialRowData& c = kSpecialRows[r];
        out[i] = Tr > 1.0 && !IsLightGas(r) ? tov::ExtrapolatedSqrtAlpha(c.c1, Tr)
                                            : tov::PolynomialSqrtAlpha(c.c1, c.c2, c.c3, Tr);
    }
    return out;
}

double* KYRPhysicalSolventAlpha::CalculateVectorDT()
{
    const int n = owner_ != nullptr ? owner_->GetCompoundCount() : 0;
    if (static_cast<int>(dT_.size()) != n) {
        // dT_'s size marks both rows sized: it goes last.
        dT2_.assign(static_cast<size_t>(n), -12321.0);
        dT_.assign(static_cast<size_t>(n), -12321.0);
    }
    const double T = n > 0 ? owner_->GetTemperature() : 0.0;
    for (int i = 0; i < n; ++i) {
        const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
        const double Tr = T / Tc;
        const int r = SpecialRow(i);
        double d1, d2;
        if (r < 0) {
            d1 = -MValue(i) / (2.0 * std::sqrt(T * Tc));
            d2 = -d1 / (2.0 * T);
        } else if (Tr <= 1.0 || IsLightGas(r)) {
            const SpecialRowData& c = kSpecialRows[r];
            tov::PolynomialSqrtAlphaDerivatives(c.c1, c.c2, c.c3, T, Tc, d1, d2);
        } else {
            tov::ExtrapolatedSqrtAlphaDerivatives(kSpecialRows[r].c1, T, Tr, d1, d2);
        }
        dT_[static_cast<size_t>(i)] = d1;
        dT2_[static_cast<size_t>(i)] = d2;
    }
    if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = dT2_.empty() ? nullptr : dT2_.data();
    return dT_.empty() ? nullptr : dT_.data();
}

double* KYRPhysicalSolventAlpha::CalculateVectorDT2()
{
    CalculateVectorDT();
    return dT2_.empty() ? nullptr : dT2_.data();
}
