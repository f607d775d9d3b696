#pragma once
// Fugacity classes of a cubic family built on its ln phi: ln fugacities
// (with the volume-explicit derivative entry), ln activity coefficients and
// standard-state ln fugacities against the pure compounds.
#include <string>
#include <vector>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/TOVProperty.h"

struct CubicEOSWorkspace;
struct CubicCriticalityOutput;

// ln f_i = ln P + ln x_i + ln phi_i (kPa); x_i <= 1e-38 counts as ln 1e-38.
class CubicPureLnPhiSource;

// A ln f class that gives compound i alone at the package T, P and phase
// type, as its CalculateVector does at the unit composition, without moving
// the package state; false where it cannot.
class CubicPureLnFugSource {
public:
    virtual bool PureLnFug(int i, double& lnF) = 0;

protected:
    ~CubicPureLnFugSource() = default;
};

// What a ln f class summed over a named ln phi class shares: the binding,
// the read of ln phi and the composition at the package state, and the pure
// entry ln P + ln 1 + ln phi_i through the ln phi's own.
class CubicLnPhiSum : public TOVProperty, public CubicPureLnFugSource {
public:
    using TOVProperty::TOVProperty;
    // False where the ln phi class has no pure entry.
    bool PureLnFug(int i, double& lnF) override;

protected:
    void BindLnPhi(TOVProperty* lnPhi);
    // ln phi and x at the package state and the count of compounds every
    // array holds; false, leaving the values as they were, where the state
    // or either array is missing.
    bool ReadLnPhi(const double*& lnphi, const double*& x, int& n);
    // The ln phi class's pure value of compound i at the package phase type.
    bool PureLnPhi(int i, double& v) const;
    // ln f_i = ln P + ln x_i + ln phi_i (kPa); x_i <= 1e-38 counts as ln 1e-38,
    // which keeps -inf out of the flashes; a missing ln phi stays missing.
    static void LnFugacities(int n, double lnP, const double* x, const double* lnPhi, double* out);

    TOVProperty* lnPhi_ = nullptr;

private:
    // lnPhi_ when it has the pure entry.
    CubicPureLnPhiSource* pureSource_ = nullptr;
};

class CubicLnFug : public CubicLnPhiSum {
public:
    CubicLnFug(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    // A variant reading its ln phi from, and taking d sqrt(alpha)/dT of, the
    // named classes instead of the family's own.
    CubicLnFug(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
               std::string lnPhiClass, std::string alphaClass);
    ~CubicLnFug() override;

    void Bind() override;
    double* CalculateVector() override;
    // False where the ln phi class has no pure entry, or a subclass's
    // values are not this sum's.
    bool PureLnFug(int i, double& lnF) override;
    // At composition x, molar volume V and temperature T; the package is
    // left at that composition, T, phase type and a pressure of 1 kPa.
    void CalculateLnFugDerivatives(const double* composition, double molarVolume, double T, double* covolumeOut,
                                   int phaseTypeHint, int* phaseTypeOut, int configuration, double* zOut,
                                   double* dZdTOut, double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                   double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut) override;

    // The third-order terms of the criticality conditions along the amount
    // direction (CubicCriticalityTerms) at the state of the last
    // CalculateLnFugDerivatives that gave the amount derivatives and a
    // temperature derivative; false when (composition, V, T) is not that
    // state, or for a family whose co-volumes depend on T or whose mixing is
    // not the quadratic rule.
    bool CriticalityTerms(const double* composition, double molarVolume, double T, const double* direction,
                          CubicCriticalityOutput& out) const;

protected:
    // Sizes the workspace and the work arrays below for n compounds.
    bool EnsureWorkspace(int n);
    // Puts the package at the composition (when another array is given), T,
    // the phase type and the configuration flag when it is 0 or 2.
    void SetDerivativeState(const double* composition, double T, int phaseTypeHint, int configuration);
    // The outputs of CalculateLnFugDerivatives the kernel writes (each null
    // when not wanted).
    struct KernelOutputs {
        double* z;
        double* dZdT;
        double* dZdV;
        double* dZdn;
        double* lnFug;
        double* dLnFugdT;
        double* dLnFugdV;
    };
    // The ln f kernel at (x, V, T) over b_, psi e_, d psi/dn m_ (read, and
    // dN_ filled, when wantN) and d2 aT/(dT dn) s_ (read for T); false,
    // writing nothing, where it refuses. *phase takes its phase on success.
    bool RunKernel(int n, const double* x, double V, double T, double N, double a, double b, double daTdT, bool wantN,
                   const KernelOutputs& outputs, int* phase);

    // Read through the named results at their fixed positions, so that any
    // family's Z factor serves.
    TOVProperty* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    int sqrtAcRow_ = kNotFound;
    int bRow_ = kNotFound;
    std::vector<double> sqrtA_, a_, b_, e_, t_, s_, m_, dN_;

private:
    // The state CriticalityTerms works on.
    struct CriticalState {
        bool valid = false;
        double V = 0.0, T = 0.0;
        std::vector<double> x, b, aij, daij;
    };

    const CubicFamilySpec& family_;
    std::string lnPhiClass_, alphaClass_;
    TOVInteractionMatrix* kij_ = nullptr;
    CubicEOSWorkspace* workspace_ = nullptr;
    int workspaceCount_ = -1;
    CriticalState critical_;
    std::vector<double> pairK_, pairDk_;
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i) at the same T, P and
// phase type. The pure values come from the ln phi class's pure entry; a
// class without one is evaluated with the package composition moved through
// the pure compounds and back.
class CubicLnActCoef : public TOVProperty {
public:
    CubicLnActCoef(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    // A variant built on the named ln phi class.
    CubicLnActCoef(TOVPropertyPackage* package, const std::string& name, std::string lnPhiClass);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();

    std::string lnPhiClass_;
    TOVProperty* lnPhi_ = nullptr;
    // lnPhi_ when it has the pure entry.
    CubicPureLnPhiSource* pureLnPhi_ = nullptr;
    std::vector<double> saved_, mixture_, unit_;
};

// ln f of each pure compound at the package T, P and phase type: the ln f
// class's pure entry, or where it has none its value with the package
// composition moved through the pure compounds and back.
class CubicLnStdStateFug : public TOVProperty {
public:
    CubicLnStdStateFug(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family);
    // A variant built on the named ln f class.
    CubicLnStdStateFug(TOVPropertyPackage* package, const std::string& name, std::string lnFugClass);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();

    std::string lnFugClass_;
    TOVProperty* lnFug_ = nullptr;
    CubicPureLnFugSource* pureLnFug_ = nullptr;
    int lnFugIndex_ = kNotFound;
    std::vector<double> saved_, unit_;
};
