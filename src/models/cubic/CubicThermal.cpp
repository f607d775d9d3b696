#include "models/cubic/CubicThermal.h"

#include <algorithm>
#include <cmath>

#include "models/CubicResultNames.h"
#include "models/cubic/CubicZFactor.h"

// The shared result names are indexed by this class's result enum.
static_assert(CubicThermal::kNamedResultCount == kCubicThermalResultCount);

CubicThermal::CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
    : TOVProperty(package, name), family_(family)
{
}

void CubicThermal::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        zFactor_ = dynamic_cast<CubicZFactor*>(owner_->GetPropertyByName(family_.ClassName("ZFactor")));
        alpha_ = owner_->GetPropertyByName(family_.ClassName(family_.alphaSuffix));
    }
    for (int k = 0; k < kNamedResultCount; ++k)
        if (FindExtraResult(kCubicThermalResultNames[k]) == kNotFound) AddExtraResult(kCubicThermalResultNames[k]);
    bound_ = 1;
}

double CubicThermal::CalculateScalar()
{
    if (owner_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr) return -12321.0;
    if (!RefreshStateStamps()) return -12321.0;
    const auto fail = [this] {
        for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, -12321.0);
        return -12321.0;
    };
    const double Zv = zFactor_->CalculateScalar();
    const double T = owner_->GetTemperature();
    const double P = owner_->GetPressure();
    // Per kmol of mixture: a and b of a composition that does not sum to 1
    // are brought back to unit amount, as A and B are.
    const double E = owner_->GetCompositionSum() > 0.0 ? owner_->GetCompositionSum() : 1.0;
    const double a = zFactor_->NamedValue(CubicZFactor::kAMix) / (E * E);
    const double b = zFactor_->NamedValue(CubicZFactor::kBMix) / E;
    const double B = zFactor_->NamedValue(CubicZFactor::kBStar);
    // A state without a root above the covolume has no departure functions.
    if (!(b > 0.0) || !(P > 0.0) || !(Zv > B)) return fail();

    double daRaw = 0.0, d2aRaw = 0.0;
    if (family_.predictiveMixing) {
        // The UNIFAC-mixed a has no closed-form slope: central differences.
        daRaw = alpha_->CalculateScalarDT();
        d2aRaw = alpha_->CalculateScalarDT2();
    } else {
        const double* x = owner_->GetComposition();
        const int n = std::min({owner_->GetCompoundCount(), owner_->GetStateArrayLength(),
                                alpha_->GetCompoundArrayLength()});
        const double* s = alpha_->CalculateVector();
        const double* s1 = alpha_->CalculateVectorDT();
        const auto* s2 = static_cast<const double*>(alpha_->GetExtraResultData(0));
        const double* c = zFactor_->ConstantRow(CubicZFactor::kSqrtAcRow, n);
        if (x == nullptr || s == nullptr || s1 == nullptr || s2 == nullptr || c == nullptr || n <= 0) return fail();
        daRaw = tov::CubicMixtureADerivatives(n, x, c, s, s1, s2, zFactor_->GetMatrix(),
                                              owner_->GetInverseTemperature(), owner_->GetLnTemperature(), &d2aRaw,
                                              nullptr, zFactor_->PairWeights());
    }
    const double da = daRaw / (E * E);
    const double d2a = d2aRaw / (E * E);
    // The fitted co-volumes of the light compounds vary with T: b' enters
    // every temperature derivative of the departure functions.
    const int nb = std::min(owner_->GetCompoundCount(), owner_->GetStateArrayLength());
    double d2b = 0.0;
    const double db = zFactor_->CoVolumeSlope(nb, &d2b) / E;
    d2b /= E;

    const CubicZWork& r = zFactor_->RootRecord();
    const double u = family_.u, w = family_.w;
    // ln((Z + eLow B)/(Z + eHigh B)), over delta b.
    const double L = std::log((2.0 * Zv + r.uMinusDelta * B) / (2.0 * Zv + r.uPlusDelta * B)) / (r.delta * b);
    const double V = tov::kCubicR * T * Zv / P;
    const double D = V * V + u * b * V + w * b * b;
    const double RT = tov::kCubicR * T;
    // With A^R = -RT ln(1 - b/V) + a L: dL/db and d2L/db2, and the part of
    // dA^R/dT at constant V that b' brings.
    const double Lb = -L / b - V / (b * D);
    const double Lbb = 2.0 * L / (b * b) + 2.0 * V / (b * b * D) + V * (u * V + 2.0 * w * b) / (b * D * D);
    const double K = db * (RT / (V - b) + a * Lb);
    const double HR = RT * (Zv - 1.0) + (a - T * da) * L - T * K;
    const double SR = tov::kCubicR * std::log(Zv - B) - da * L - K;
    const double dPdT = tov::kCubicR / (V - b) - da / D +
                        db * (RT / ((V - b) * (V - b)) + a * (u * V + 2.0 * w * b) / (D * D));
    const double dPdV = tov::CubicdPdV(a, b, V, T, u, w);
    const double Y = -d2a * L -
                     db * (2.0 * tov::kCubicR / (V - b) + RT * db / ((V - b) * (V - b)) + 2.0 * da * Lb + a * Lbb * db) -
                     d2b * (RT / (V - b) + a * Lb);
    const double values[kNamedResultCount] = {HR, SR, T * (Y - dPdT * dPdT / dPdV) - tov::kCubicR, T * Y - tov::kCubicR,
                                              daRaw};
    for (int k = 0; k < kNamedResultCount; ++k) SetExtraResultValue(k, values[k]);
    return -12321.0;
}
