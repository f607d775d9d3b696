#pragma once
// YS viscosity of hydrocarbon mixtures: Wilke's dilute-gas mixture plus a
// dense term that grows as the density nears a compressed-state density
// rhoS. Each compound's rhoS and c2 come from YSViscosityCASTable or from a
// fit to its liquid-viscosity correlation along its vapour-pressure curve,
// made at the first calculation after a compound change.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

struct YSViscosityRow {
    const char* cas;
    double rhoS, c2;
};

class KYRYSViscosity : public TOVProperty {
public:
    KYRYSViscosity(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    void DetermineParameters();
    bool IsPrepared() const { return prepared_; }
    double RhoS(int i) const { return rhoS_[static_cast<std::size_t>(i)]; }
    double C2(int i) const { return c2_[static_cast<std::size_t>(i)]; }
    double LastC3() const { return c3_; }

    static constexpr double kViscosityScale = 0.0004213797129;
    static constexpr double kDensityExponent = 0.487198183;
    static constexpr double kBetaLimit = 87.49823353;  // ln 1e38
    // Pressure coefficient c3 for a mixture molecular weight.
    static double C3(double MW);
    // Compressed-state density at pressure P (kPa).
    static double CompressedDensity(double rhoS, double MW, double P, double c3);
    // beta of the dense term at density rho.
    static double Beta(double rsStar, double rho, double c);

    static const std::vector<YSViscosityRow>& Table();

private:
    enum Row : int {
        kGasA,
        kGasB,
        kGasC,
        kMw,
        kLiqA,
        kLiqB,
        kLiqC,
        kLiqD,
        kLiqTmin,
        kLiqTmax,
        kAntA,
        kAntB,
        kAntC,
        kAntD,
        kAntE,
        kTc,
        kTb,
        kRowCount
    };
    double Value(int i, int row) const;
    void FitCompound(int i, std::vector<double>& unit);

    int casIndex_ = -12321;
    int massDensityIndex_ = -12321;
    int volumeFractionIndex_ = -12321;
    bool prepared_ = false;
    int n_ = 0;
    std::vector<double> rhoS_, c2_;
    int rows_[kRowCount];
    double c3_ = 0.035;
    std::vector<double> mu_, saved_;
};
