#include "models/pengrobinson/TovWaterPengRobinsonThermal.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/SafeMath.h"
#include "models/CubicResultNames.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using WaterZWaterPengRobinsonThermal = TovWaterPengRobinsonZFactor;

// NRTL parameters of water (w) with a glycol (g): A(w,g), A(g,w), B(w,g), B(g,w) (K), alpha.
struct GlycolNrtl {
    double Awg, Agw, Bwg, Bgw, alpha;
};
constexpr GlycolNrtl kGlycolNrtl[TovWaterPengRobinsonThermal::kGlycolCount] = {
    {-19.595868, -20.0, 7265.23, 5470.07, -0.114074},
    {-20.0, -20.0, 9072.165, 9361.995, -0.1296152},
    {-16.9063, -20.0, 7080.16, 5706.98, -0.190933},
};

// The shared result names are indexed by this class's result enum.
static_assert(TovWaterPengRobinsonThermal::kNamedResultCount == kCubicThermalResultCount);

}  // namespace

TovWaterPengRobinsonThermal::TovWaterPengRobinsonThermal(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovWaterPengRobinsonThermal::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ == nullptr) return;
    zFactor_ = dynamic_cast<WaterZWaterPengRobinsonThermal*>(owner_->GetPropertyByName("TovWaterPengRobinsonZFactor"));
    alpha_ = owner_->GetPropertyByName("TovWaterPengRobinsonAlpha");
    if (zFactor_ == nullptr || alpha_ == nullptr)
        throw KYRException("TovWaterPengRobinsonThermal needs the properties TovWaterPengRobinsonZFactor and "
                           "TovWaterPengRobinsonAlpha, which the package does not have");
    for (const char* name : kCubicThermalResultNames)
        if (FindExtraResult(name) == kNotFound) AddExtraResult(name);
    bound_ = 1;
}

void TovWaterPengRobinsonThermal::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    infoReady_ = false;
}
void TovWaterPengRobinsonThermal::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    infoReady_ = false;
}
void TovWaterPengRobinsonThermal::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    infoReady_ = false;
}
void TovWaterPengRobinsonThermal::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    infoReady_ = false;
}

void TovWaterPengRobinsonThermal::UpdateCompoundInfo()
{
    // The Z factor keeps the special compounds in step with the list.
    zFactor_->UpdateCompoundInfo();
    water_ = zFactor_->SpecialIndex(WaterZWaterPengRobinsonThermal::kWater);
    glycols_[kEG] = zFactor_->SpecialIndex(WaterZWaterPengRobinsonThermal::kEG);
    glycols_[kDEG] = zFactor_->SpecialIndex(WaterZWaterPengRobinsonThermal::kDEG);
    glycols_[kTEG] = zFactor_->SpecialIndex(WaterZWaterPengRobinsonThermal::kTEG);
    infoReady_ = true;
}

void TovWaterPengRobinsonThermal::ComputeAMixTDerivatives(double& dadT, double& d2adT2)
{
    dadT = d2adT2 = 0.0;
    if (owner_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return;
    const double* s = alpha_->CalculateVector();
    const double* ds = alpha_->CalculateVectorDT();
    const double* d2s = static_cast<const double*>(alpha_->GetExtraResultData(0));
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    if (n <= 0) return;
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
    for (auto* v : {&oneMinusK_, &dk_, &d2k_})
        if (v->size() < nn) v->resize(nn);
    zFactor_->FillPairSlopes(n, oneMinusK_.data(), dk_.data(), d2k_.data());
    tov::CubicAMixTDerivatives(n, owner_->GetComposition(), zFactor_->SqrtAcValues(), s, ds, d2s,
                               tov::CubicPairSlopes{oneMinusK_.data(), dk_.data(), d2k_.data()}, dadT, d2adT2);
}

int TovWaterPengRobinsonThermal::FindWaterGlycolPair()
{
    if (!infoReady_) UpdateCompoundInfo();
    const double* x = owner_->GetComposition();
    const int n = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    if (x == nullptr || water_ < 0 || water_ >= n) return -1;
    for (int g : {kTEG, kDEG, kEG}) {
        const int i = glycols_[g];
        if (i >= 0 && i < n && x[water_] + x[i] >= 0.99) return g;
    }
    return -1;
}

double TovWaterPengRobinsonThermal::GlycolExcessEnthalpy(int glycol, double xGlycol, double T) const
{
    if (glycol < 0 || glycol >= kGlycolCount) return 0.0;
    const GlycolNrtl& c = kGlycolNrtl[glycol];
    const double tau1 = c.Awg + c.Bwg / T;
    const double tau2 = c.Agw + c.Bgw / T;
    const double G1 = BoundedExp(-c.alpha * tau1);
    const double G2 = BoundedExp(-c.alpha * tau2);
    const double xw = 1.0 - xGlycol;
    return xw * xGlycol * T * (tau2 * G2 / (xw * G2 + xGlycol) + tau1 * G1 / (xw + xGlycol * G1));
}

double TovWaterPengRobinsonThermal::GlycolExcessCp(int glycol, double xGlycol, double T) const
{
    return GlycolExcessEnthalpy(glycol, xGlycol, T + 1.0) - GlycolExcessEnthalpy(glycol, xGlycol, T);
}

double TovWaterPengRobinsonThermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr) return -12321.0;
    if (!RefreshStateStamps()) return -12321.0;
    const double Zv = zFactor_->CalculateScalar();
    if (Zv == -12321.0) {
        // No root for this phase type: no departure values either.
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, -12321.0);
        return -12321.0;
    }
    const double a = zFactor_->NamedValue(WaterZWaterPengRobinsonThermal::kAMix);
    const double b = zFactor_->NamedValue(WaterZWaterPengRobinsonThermal::kBMix);
    const double B = zFactor_->NamedValue(WaterZWaterPengRobinsonThermal::kBStar);
    double da = 0.0, d2a = 0.0;
    ComputeAMixTDerivatives(da, d2a);
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    const double r2 = std::sqrt(2.0);
    const double r8b = std::sqrt(8.0) * b;
    const double L = std::log((Zv + (1.0 - r2) * B) / (Zv + (1.0 + r2) * B));
    const double V = Zv * kGasConstant * T / P;
    const double D = V * V + 2.0 * b * V - b * b;
    double H = kGasConstant * T * (Zv - 1.0) + (a - T * da) * L / r8b;
    const double S = kGasConstant * SafeLog(Zv - B) - da * L / r8b;
    const double cvRes = -T * d2a * std::log((V + (1.0 - r2) * b) / (V + (1.0 + r2) * b)) / r8b;
    const double dPdT = kGasConstant / (V - b) - da / D;
    const double dPdV = 2.0 * a * (V + b) / (D * D) - kGasConstant * T / ((V - b) * (V - b));
    double Cp = cvRes - T * dPdT * dPdT / dPdV - kGasConstant;
    if (!infoReady_) UpdateCompoundInfo();
    if (owner_->GetPhaseType() == 1) {
        const int g = FindWaterGlycolPair();
        if (g >= 0) {
            const double xg = owner_->GetComposition()[glycols_[g]];
            H += GlycolExcessEnthalpy(g, xg, T);
            Cp += GlycolExcessCp(g, xg, T);
        }
    }
    SetExtraResultValue(kEnthalpy, H);
    SetExtraResultValue(kEntropy, S);
    SetExtraResultValue(kCp, Cp);
    SetExtraResultValue(kCv, cvRes - kGasConstant);
    SetExtraResultValue(kDaDT, da);
    return -12321.0;
}
