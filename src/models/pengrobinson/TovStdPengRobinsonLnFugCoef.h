#pragma once
// ln fugacity coefficients of the Peng-Robinson equation of state, from the
// Z factor's named mixture results; analytic T, P and composition derivatives
// through the generic cubic derivative routine.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "properties/framework/TOVProperty.h"

class TovStdPengRobinsonZFactor;

class TovStdPengRobinsonLnFugCoef : public TOVProperty {
public:
    TovStdPengRobinsonLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~TovStdPengRobinsonLnFugCoef() override;

    void Bind() override;
    // Also forgets the remembered vapour and liquid results.
    int Invalidate() override;
    double* CalculateVector() override;
    double* CalculateVectorDT() override;
    double* CalculateVectorDP() override;
    void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                      double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                      double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                      double* dZdPOut, double* pressureTermOut) override;

    // d amix/dT at temperature T and composition x; fills d(a_i)/dT into dadT.
    double ComputeDAMixDT(double T, const double* x, double* dadT);

private:
    // The latest two results of each phase type: the flashes go back and
    // forth between vapours and liquids of the same compositions (phase
    // identification of both phases of a split, the stability test's
    // reference), and each return would otherwise solve the cubic again.
    // Like the temperature terms it rests on, a result holds while the
    // temperature counter stays.
    struct Remembered {
        bool valid = false;
        double T = 0.0, P = 0.0, clampStart = 0.0, clampLimit = 0.0;
        int mode = 0;
        int phaseIndex = 0;
        // The Z factor reported a result of every phase type (one real root,
        // no pseudo roots): the entry also answers the other type.
        bool typeFree = false;
        int32_t temperatureCounter = 0;
        std::vector<double> x, lnPhi;
    };
    bool EnsureWorkspace(int n);
    static constexpr int kRememberedPerType = 2;
    // Sizes the entries for n compounds; false when phaseType is not 0 or 1.
    bool SizeRemembered(int phaseType, int n);

    TOVPropertyPackage* owner_ = nullptr;
    TovStdPengRobinsonZFactor* zFactor_ = nullptr;
    CubicEOSWorkspace* workspace_ = nullptr;
    std::vector<double> a_, b_, t_, dadT_, dN_, dZdN_;
    TOVInteractionMatrix* kij_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int bRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    int workspaceCount_ = -1;
    Remembered remembered_[2][kRememberedPerType];
    int nextRemembered_[2] = {0, 0};
};
