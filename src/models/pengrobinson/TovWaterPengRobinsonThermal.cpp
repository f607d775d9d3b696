/*
 * Registers the family's thermal property and its four readers, and corrects a liquid's shared
 * departure results for water-glycol mixing. Binding stores the Z factor, which then supplies the
 * compounds' positions. AddFamilyTerms asks FindWaterGlycolPair for a glycol and, when there is
 * one, adds an NRTL excess enthalpy and its temperature slope to the enthalpy and Cp results. With
 * no such pair, or outside phase type 1, the results stay as they were.
 */
#include "models/pengrobinson/TovWaterPengRobinsonThermal.h"

#include <algorithm>

#include "foundation/BoundedExp.h"
#include "models/pengrobinson/TovWaterPengRobinsonZFactor.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovWaterPengRobinsonCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using WaterZThermal = TovWaterPengRobinsonZFactor;

// NRTL parameters of water (w) with a glycol (g): A(w,g), A(g,w), B(w,g), B(g,w) (K), alpha.
struct GlycolNrtl {
    double Awg, Agw, Bwg, Bgw, alpha;
};
// Rows follow the Glycol enum (EG, DEG, TEG), as kGlycolSpecial does; one index picks from both,
// so they must be reordered together.
constexpr GlycolNrtl kGlycolNrtl[TovWaterPengRobinsonThermal::kGlycolCount] = {
    {-19.595868, -20.0, 7265.23, 5470.07, -0.114074},
    {-20.0, -20.0, 9072.165, 9361.995, -0.1296152},
    {-16.9063, -20.0, 7080.16, 5706.98, -0.190933},
};
constexpr int kGlycolSpecial[TovWaterPengRobinsonThermal::kGlycolCount] = {WaterZThermal::kEG, WaterZThermal::kDEG,
                                                                           WaterZThermal::kTEG};

}  // namespace

void TovWaterPengRobinsonThermal::Bind()
{
    WaterPengRobinsonBound::Bind();
    if (package_ != nullptr)
        zFactor_ = dynamic_cast<WaterZThermal*>(package_->GetPropertyByName("TovWaterPengRobinsonZFactor"));
}

int TovWaterPengRobinsonThermal::FindWaterGlycolPair()
{
    if (zFactor_ == nullptr) return -1;
    // The Z factor keeps the special compounds in step with the list.
    zFactor_->EnsureCompoundInfo();
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const int water = zFactor_->SpecialIndex(WaterZThermal::kWater);
    if (x == nullptr || water < 0 || water >= n) return -1;
    // The first match wins. Water 0.60 with TEG 0.395 sums to 0.995 and qualifies; with TEG 0.38
    // it does not.
    for (int g : {kTEG, kDEG, kEG}) {
        const int i = zFactor_->SpecialIndex(kGlycolSpecial[g]);
        if (i >= 0 && i < n && x[water] + x[i] >= 0.99) return g;
    }
    return -1;
}

double TovWaterPengRobinsonThermal::GlycolExcessEnthalpy(int glycol, double xGlycol, double T) const
{
    if (glycol < 0 || glycol >= kGlycolCount) return 0.0;
    const GlycolNrtl& c = kGlycolNrtl[glycol];
    // For TEG at 300 K: -16.9063 + 7080.16 / 300 = 6.694.
    const double tau1 = c.Awg + c.Bwg / T;
    const double tau2 = c.Agw + c.Bgw / T;
    const double G1 = BoundedExp(-c.alpha * tau1);
    const double G2 = BoundedExp(-c.alpha * tau2);
    const double xw = 1.0 - xGlycol;
    return xw * xGlycol * T * (tau2 * G2 / (xw * G2 + xGlycol) + tau1 * G1 / (xw + xGlycol * G1));
}

double TovWaterPengRobinsonThermal::GlycolExcessCp(int glycol, double xGlycol, double T) const
{
    // Forward difference over a step of 1 K, so the division by the step drops out.
    return GlycolExcessEnthalpy(glycol, xGlycol, T + 1.0) - GlycolExcessEnthalpy(glycol, xGlycol, T);
}

void TovWaterPengRobinsonThermal::AddFamilyTerms(double values[kNamedResultCount])
{
    if (package_->GetPhaseType() != 1) return;
    const int g = FindWaterGlycolPair();
    if (g < 0) return;
    // A pair found means the Z factor, the composition and this index have already been checked.
    const double xg = package_->GetComposition()[zFactor_->SpecialIndex(kGlycolSpecial[g])];
    const double T = package_->GetTemperature();
    values[kEnthalpy] += GlycolExcessEnthalpy(g, xg, T);
    values[kCp] += GlycolExcessCp(g, xg, T);
}
