#pragma once
// Residual (departure from the ideal gas at the same T and P) thermal
// properties of a cubic phase: one evaluator computes H, S, Cp, Cv - Cp_ig
// and d(amix)/dT in one pass and publishes them as named results; the
// readers serve them as standard properties.
#include <string>
#include <utility>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class CubicZFactor;

class CubicThermal : public TOVProperty {
public:
    enum NamedResult : int { kEnthalpy, kEntropy, kCp, kCv, kDaDT, kNamedResultCount };

    CubicThermal(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);

    void Bind() override;
    // Fills the five named results (-12321 where the state has no valid
    // root, Z <= B); always returns -12321.
    double CalculateScalar() override;

private:
    const CubicFamilySpec& family_;
    TOVPropertyPackage* owner_ = nullptr;
    CubicZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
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
