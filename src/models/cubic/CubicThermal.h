#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a cubic phase: one evaluator computes H, S, Cp, Cv - Cp_ig
// and d(amix)/dT in one pass and publishes them as named results; the
// readers serve them as standard properties.
#include <string>
#include <utility>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class CubicZFactor;

class CubicThermal : public TOVProperty {
public:
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };
    // Id of the five results in the package's evaluation hint of a family
    // whose Z factor keeps its results there.
    static constexpr int kResultCacheId = 2;

    CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);

    void Bind() override;
    // Fills the five named results (-12321 where the state has no valid
    // root, Z <= B); always returns -12321.
    double CalculateScalar() override;

    // H, S, Cp and Cv - Cp_ig per kmol of a phase of constant co-volumes
    // from Z, a, b, B* and the slopes of a, rounded as a family with
    // ownDepartureRounding has them; returns the curvature's log term
    // ln((V + eLow b)/(V + eHigh b)).
    static double OwnRoundingDepartures(const CubicFamilySpec& family, double Z, double a, double b, double B,
                                        double T, double P, double da, double d2a, double out[4]);

    // d amix/dT and d2 amix/dT2 of the composition as stored, of the a(T)
    // whose slopes H and S take; false (both 0) without a bound Z factor.
    bool MixtureADerivatives(double& da, double& d2a);

protected:
    // A family's own terms on the five results of a new state, before they
    // are published (kept in the evaluation hint with them).
    virtual void AddFamilyTerms(double /*values*/[kNamedResultCount]) {}

    // A variant whose H and S take the a(T) slopes of the named alpha class
    // while Z solves with the family's: Cv is then the slope of that U at
    // fixed V and Cp that of U + PV at fixed P. It keeps out of the
    // evaluation hint, and the family's co-volumes are constant.
    CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                 std::string derivativeAlpha);

private:
    // d amix/dT (returned) and d2 amix/dT2 of the given alpha; false when
    // an input is missing.
    bool MixtureSlopes(TOVProperty* alpha, double& da, double* d2a);
    // The same of the Huron-Vidal a = b (sum x_i a_i/b_i - g_E/Lambda).
    bool HuronVidalSlopes(TOVProperty* alpha, double& da, double* d2a);

    const CubicFamilySpec& family_;
    std::string derivativeAlphaClass_;
    // 1 - k_ij and its slopes of a family with state pair rules.
    std::vector<double> oneMinusK_, dk_, d2k_;
    TOVPropertyPackage* owner_ = nullptr;
    CubicZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* derivativeAlpha_ = nullptr;
    // The excess Gibbs class of a Huron-Vidal family.
    TOVProperty* excess_ = nullptr;
};

// Serves named result K of the family's Thermal.
template <int K>
class CubicThermalReader : public TOVProperty {
public:
    CubicThermalReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
        : TOVProperty(package, name), thermalClass_(family.ClassName("Thermal"))
    {
    }
    // A reader of the named thermal class.
    CubicThermalReader(TOVPropertyPackage* package, const std::string& name, std::string thermalClass)
        : TOVProperty(package, name), thermalClass_(std::move(thermalClass))
    {
    }

    void Bind() override
    {
        if (bound_ != 0) return;
        thermal_ = package_ != nullptr ? package_->GetPropertyByName(thermalClass_) : nullptr;
        bound_ = 1;
    }

    double CalculateScalar() override
    {
        if (thermal_ == nullptr) return scalarResult_ = -12321.0;
        if (!RefreshStateStamps()) return scalarResult_;
        thermal_->CalculateScalar();
        return scalarResult_ = thermal_->GetExtraResult(K);
    }

private:
    std::string thermalClass_;
    TOVProperty* thermal_ = nullptr;
};
