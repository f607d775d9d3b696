#pragma once
// Extended corresponding states: the residual Helmholtz energy of a fluid
// without an equation of its own is that of a reference fluid at the
// conformal state T0 = T/f, rho0 = rho h. f and h are ratios of critical
// constants corrected by shape functions of reduced T and rho. The form owns
// its reference fluid, which the catalogue builds after the section is read.
#include <string>

#include "models/referencefluids/BasicEOS.h"

class PureECS : public PureEOS {
public:
    static constexpr int kMaxThetaT = 4, kMaxThetaD = 4, kMaxPhiT = 4, kMaxPhiD = 2;

    // A shape factor with its derivatives (d2/dT drho is 0 for these forms).
    struct Shape {
        double value = 0.0, dT = 0.0, dT2 = 0.0, dRho = 0.0, dRho2 = 0.0;
    };
    struct Term {
        double c = 0.0, e = 0.0;
    };

    ~PureECS() override;

    // -1 without the section; 0 otherwise.
    int ReadFile(const char* path) override;
    double ResidualPhi(int itau, int idelta, double tau, double delta, const double* extra) override;
    // (Tc, rhoc): the owning fluid reduces its states with them.
    int GetReducingValues(const double* x, double& Tr, double& rhor) override;
    std::string WriteRecord() const override;
    const char* ReadRecord(const char* cursor) override;
    int GetCriticalPoint(double& Tc, double& Pc, double& rhoc) override;

    // f = (Tc/Tc0) theta and h = (rhoc0/rhoc) phi at (T, rho); zeros for T <= 0.
    Shape TemperatureShapeFactor(double T, double rho) const;
    Shape DensityShapeFactor(double T, double rho) const;

    // Takes ownership; the previous reference is deleted.
    void SetReferenceFluid(Fluid* fluid);
    Fluid* ReferenceFluid() const { return reference_; }

    double omega = 0.0, omega0 = 0.0, Zc0 = 0.0;
    double Tc = 0.0, Pc = 0.0, rhoc = 0.0, Zc = 0.0, molarMass = 0.0;
    int nf = 0, nfd = 0, nh = 0, nhd = 0;
    Term thetaT[kMaxThetaT], thetaD[kMaxThetaD], phiT[kMaxPhiT], phiD[kMaxPhiD];
    int referenceCas = 0;
    std::string referenceWord, referenceFile;

private:
    struct Reference;
    bool ReferenceEquation(Reference& r) const;
    // Stores a section whose counts were checked against the capacities.
    void Store(const double* limits, const std::string& igWord, const std::string& file, const std::string& word,
               const double* constants, const int* counts, const Term (*lists)[kMaxThetaT]);
    void Finish(const std::string& igWord);

    Fluid* reference_ = nullptr;
};
