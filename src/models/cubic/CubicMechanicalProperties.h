#pragma once
// Mechanical critical point of a cubic mixture treated as one fluid with the
// mixture a(T) and b: the temperature at which (dP/dV)_T vanishes at the
// critical volume ratio Vc/b of the family, found by a bracketed Newton
// iteration with a bisection fallback; the pressure, volume and ln phi
// there. The evaluation moves the package temperature through trial values
// and restores it (and its stamp) before returning.
#include <string>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"

class CubicMechanicalProperties : public TOVProperty {
public:
    enum NamedResult : int { kMecPc, kMecVc, kMecTc, kNamedResultCount };

    CubicMechanicalProperties(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Solves into "MecPc", "MecVc", "MecTc"; returns -12321.
    double CalculateScalar() override;
    // ln phi at the critical point; -12321 for each compound without one.
    double* CalculateVector() override;

    // Vc / b of the family's one-fluid critical point (1/(2^(1/3) - 1) for SRK).
    static double VolumeRatio(const CubicFamilySpec& family);
    // a(T) and da/dT of the package composition as stored; sets the package
    // temperature to T and leaves s_i and the row sums in the work arrays.
    double AMixWithTDerivative(double T, double& dadT);
    long SolveCount() const { return solveCount_; }

private:
    void ResizeWork();
    double* Work(int k) { return work_.data() + static_cast<size_t>(k) * workCount_; }

    const CubicFamilySpec& family_;
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int bRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    std::vector<double> work_;
    int workCount_ = 0;
    double tc_ = -12321.0, pc_ = -12321.0, vc_ = -12321.0, a_ = 0.0, b_ = 0.0;
    int results_[kNamedResultCount] = {kNotFound, kNotFound, kNotFound};
    long solveCount_ = 0;
};

// Pc, Vc or Tc (named result K) of the family's computing object.
template <int K>
class CubicMechanicalReader : public TOVProperty {
public:
    CubicMechanicalReader(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family)
        : TOVProperty(package, name), family_(family)
    {
    }
    void Bind() override;
    double CalculateScalar() override;

private:
    const CubicFamilySpec& family_;
    TOVProperty* mechanical_ = nullptr;
};

class CubicMechanicalLnFugCoefc : public TOVProperty {
public:
    CubicMechanicalLnFugCoefc(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    void Bind() override;
    double* CalculateVector() override;

private:
    const CubicFamilySpec& family_;
    TOVProperty* mechanical_ = nullptr;
};
