#pragma once
// The fourth urea generation: a reacting system whose flash reactor forms the
// carbamate and bicarbonate ions. The liquid uses the Sander activity
// coefficients with the model's own reference fugacities of water, ammonia,
// CO2, nitrogen and oxygen; non-volatile species are held in the liquid by a
// fixed ln phi; the vapour is Peng-Robinson. The liquid enthalpy sums the
// reactor's true species with reaction heats for the ions and urea. The
// ln f, ln f0, ln gamma, entropy and Cp bodies are the sour-water ones.
#include <string>
#include <vector>

#include "models/PhaseCvOfOwnCp.h"
#include "models/sour/TovSourEnthalpy.h"
#include "models/sour/TovSourLnFugCoef.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/ReactiveProperty.h"

// The roles of the generation (package indices, -12321 when absent).
struct Urea4Roles {
    int water = TOVProperty::kNotFound, ammonia = TOVProperty::kNotFound, carbonDioxide = TOVProperty::kNotFound;
    int urea = TOVProperty::kNotFound, biuret = TOVProperty::kNotFound, nitrogen = TOVProperty::kNotFound;
    int oxygen = TOVProperty::kNotFound, carbamateIon = TOVProperty::kNotFound, ammoniumIon = TOVProperty::kNotFound;
    int bicarbonateIon = TOVProperty::kNotFound, fourthIon = TOVProperty::kNotFound,
        melamine = TOVProperty::kNotFound;
    void Resolve(const TOVPropertyPackage& package);
    // Urea, biuret, the four ionic pseudo-compounds and melamine.
    bool NonVolatile(int i) const;
    // A compound whose liquid ln phi is the Peng-Robinson mixture's own (no
    // reference correlation, gas term or fixed value).
    bool KeepsPengRobinsonLnPhi(int i) const;
};

// v beyond +-L1 bent towards +-L2 with the process-wide damping limits.
double UreaSoftLimit(double v);

class TovUreaLnFugCoef4 : public ReactiveProperty {
public:
    // 1 - 0.9999999 as the blend divides by it.
    static constexpr double kNearPureSpan = 9.999999994736442e-08;

    TovUreaLnFugCoef4(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateReactiveVector() override;
    double CalculateReactiveScalar() override { return -12321.0; }

    const Urea4Roles& GetRoles() const { return roles_; }
    // ln(100) + the water reference correlation, ln kPa.
    static double WaterReference(double T);
    // CO2's liquid volume term (P - Pw) SC / RT and its enthalpy, -RT^2 times
    // its T-derivative at fixed P, kJ/kmol (SC in m3/kmol).
    static double CarbonDioxideVolumeTerm(double T, double P);
    static double CarbonDioxideVolumeEnthalpy(double T, double P);

private:
    TOVProperty* sander_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    Urea4Roles roles_;
    WaterSatLiquidDensityCoeffs water_{};
};

class TovUreaLnFug4 : public TovSourLnFug {
public:
    using TovSourLnFug::TovSourLnFug;
    void Bind() override;
};

class TovUreaLnStdStateFug4 : public TovSourLnStdStateFug {
public:
    using TovSourLnStdStateFug::TovSourLnStdStateFug;
    void Bind() override;
};

// Sander in the liquid, Peng-Robinson in any other phase.
class TovUreaLnActCoef4 : public TovSourLnActCoef {
public:
    using TovSourLnActCoef::TovSourLnActCoef;
};

class TovUreaEnthalpy4 : public ReactiveProperty {
public:
    TovUreaEnthalpy4(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

    // Liquid urea enthalpy, kJ/kmol; the two branches meet with a jump at 405.75 K.
    static double UreaLiquidEnthalpy(double T);

private:
    void Refresh();
    double LiquidEnthalpy();

    TOVProperty* idealGas_ = nullptr;
    TOVProperty* residual_ = nullptr;
    TOVProperty* lnPhi_ = nullptr;
    Urea4Roles roles_;
    std::vector<double> saved_, pure_, trueFractions_, unit_, lnPhiSlope_;
};

// Ideal-gas entropy plus the Peng-Robinson departure, in every phase.
class TovUreaEntropy4 : public TovSourEntropy {
public:
    using TovSourEntropy::TovSourEntropy;
};

// Ideal-gas plus Peng-Robinson residual Cp in the vapour; dH/dT of the
// generation's enthalpy otherwise.
class TovUreaCp4 : public TovSourCp {
public:
    using TovSourCp::TovSourCp;

protected:
    const char* EnthalpyClass() const override { return "TovUreaEnthalpy4"; }
};

// Cv that belongs to the generation's Cp (TovUreaCp4) and volume (TovUreaVolume).
class TovUreaCv4 : public TovPhaseCvOfOwnCp {
public:
    TovUreaCv4(TOVPropertyPackage* package, const std::string& name)
        : TovPhaseCvOfOwnCp(package, name, "TovUreaCp4", "TovUreaVolume")
    {
    }
};

// Liquid: the translated Peng-Robinson volume of the neutral species scaled
// by their mass share and by the neutral mole share (at least 0.01).
class TovUreaVolume : public ReactiveProperty {
public:
    TovUreaVolume(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }

private:
    TOVProperty* translated_ = nullptr;
    int mwRow_ = kNotFound, chargeRow_ = kNotFound;
    std::vector<double> saved_, neutral_;
};

// Liquid excess volume of an NRTL form over up to four panes (a, b, c, alpha).
class TovReactiveExcessVolume : public ReactiveProperty {
public:
    using ReactiveProperty::ReactiveProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    double CalculateReactiveScalar() override;
    double* CalculateReactiveVector() override { return nullptr; }
};
