#pragma once
// Mechanical critical point of a Peng-Robinson mixture treated as one fluid
// with the mixture a(T) and b: the temperature at which (dP/dV)_T and
// (d2P/dV2)_T vanish together, found by a bracketed Newton iteration on T.
// The evaluation moves the package temperature through trial values and
// restores it before returning.
#include <string>
#include <vector>

#include "models/cubic/CubicMechanicalProperties.h"
#include "properties/framework/TOVProperty.h"

class TovStdPengRobinsonZFactor;

class TovStdPengRobinsonMechanicalProperties : public TOVProperty {
public:
    enum NamedResult : int { kMecPc, kMecVc, kMecTc, kNamedResultCount };

    TovStdPengRobinsonMechanicalProperties(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Solves the critical point into "MecPc", "MecVc", "MecTc"; returns -12321.
    double CalculateScalar() override;
    // ln phi of each compound at the critical point (-12321 without one).
    double* CalculateVector() override;

    // Vc / b of the Peng-Robinson critical point (a little below 4).
    static double Beta();

    // a(T) of the package composition as stored, with da/dT: sets the package
    // temperature to T and fills the work arrays (g_i, x_i sqrt(ac_i),
    // x_i sqrt(a_i), s_i).
    double AMixWithTDerivative(double T, double& dadT);

    // Number of critical-point solves so far.
    long SolveCount() const { return solveCount_; }

private:
    void ResizeWork();
    double* Work(int k) { return work_.data() + static_cast<size_t>(k) * workCount_; }

    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVInteractionMatrix* kij_ = nullptr;
    int bRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    std::vector<double> work_;
    int workCount_ = 0;
    double tc_ = -12321.0, pc_ = -12321.0, vc_ = -12321.0, b_ = 0.0, a_ = 0.0, dadT_ = 0.0;
    int results_[kNamedResultCount] = {kNotFound, kNotFound, kNotFound};
    long solveCount_ = 0;
};

// Readers of the mechanical critical point: Pc, Tc and ln phi are the
// shared cubic readers on the Peng-Robinson family.
class TovStdPengRobinsonMechanicalPc : public CubicMechanicalReader<CubicMechanicalProperties::kMecPc> {
public:
    TovStdPengRobinsonMechanicalPc(TOVPropertyPackage* package, const std::string& name)
        : CubicMechanicalReader(package, name, kPengRobinsonFamily)
    {
    }
};

class TovStdPengRobinsonMechanicalTc : public CubicMechanicalReader<CubicMechanicalProperties::kMecTc> {
public:
    TovStdPengRobinsonMechanicalTc(TOVPropertyPackage* package, const std::string& name)
        : CubicMechanicalReader(package, name, kPengRobinsonFamily)
    {
    }
};

// beta * sum x_i b_i over the composition as stored (not divided by its total).
class TovStdPengRobinsonMechanicalVc : public TOVProperty {
public:
    TovStdPengRobinsonMechanicalVc(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double CalculateScalar() override;

private:
    int bRow_ = kNotFound;
};

class TovStdPengRobinsonMechanicalLnFugCoefc : public CubicMechanicalLnFugCoefc {
public:
    TovStdPengRobinsonMechanicalLnFugCoefc(TOVPropertyPackage* package, const std::string& name)
        : CubicMechanicalLnFugCoefc(package, name, kPengRobinsonFamily)
    {
    }
};
