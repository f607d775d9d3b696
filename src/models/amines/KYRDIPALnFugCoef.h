#pragma once
// ln phi of the DIPA package: Peng-Robinson for the vapour and out of range;
// in an aqueous DIPA liquid (optionally with sulfolane) CO2 and H2S take
// ln phi from measured solubility curves, y = ln(p/x) against loading,
// interpolated in 1/T between 313.15 K and 373.15 K and in the
// sulfolane/DIPA ratio between the solvent without and with sulfolane.
#include <string>

#include "foundation/numerics/KYRCurve.h"
#include "models/amines/AcidGasSolubilityLnFugCoef.h"

class KYRDIPALnFugCoef : public AcidGasSolubilityLnFugCoef {
public:
    // A, B: CO2 with sulfolane at 313.15 and 373.15 K; C, D: CO2 without;
    // E, F: H2S with sulfolane; G, H: H2S without.
    enum Curve { kA, kB, kC, kD, kE, kF, kG, kH, kCurveCount };
    static constexpr double kSulfolaneRatio = 1.108336691;

    KYRDIPALnFugCoef(TOVPropertyPackage* package, const std::string& name);

    KYRCurve& GetCurve(int c) { return curves_[c]; }

protected:
    // Fills and builds the eight curves from the built-in points.
    void FillData() override;
    bool HoldsDataAmine(const AcidGasLiquid& liquid) const override { return liquid.xDIPA > 0.001; }
    void EvaluateGases(const AcidGasLiquid& liquid, double* out, int n) override;

private:
    double Solubility(int first, double loading, double u, double ratio, bool sulfolane);

    KYRCurve curves_[kCurveCount];
};
