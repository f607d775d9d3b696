#pragma once
// ln fugacity coefficients of a cubic family from its Z factor's named
// results, smoothly limited by the process-wide clamp (or the family's fixed
// pair); analytic T, P and composition derivatives through the generic cubic
// routine (unlimited).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnPhiMemory.h"
#include "models/cubic/CubicZFactor.h"
#include "properties/framework/LnPhiOfBothTypes.h"
#include "properties/framework/TOVProperty.h"

class CubicZFactor;
class TovStdPSRKa;

namespace tov {

// Outputs of CubicLnFugCoefDerivatives as the property slot takes them (each
// null when not wanted; dN one row pointer per compound).
struct CubicFugacityOutputs {
    double* dP = nullptr;
    double* dT = nullptr;
    double** dN = nullptr;
    double* lnPhi = nullptr;
    int* phase = nullptr;
    double* dZdT = nullptr;
    double* dZdP = nullptr;
    double* dZdN = nullptr;
};

// The slot's output pointers, in the slot's order.
CubicFugacityOutputs MakeCubicFugacityOutputs(double* dP, double* dT, double** dN, double* lnPhi, int* phase,
                                              double* dZdT, double* dZdP, double* dZdN);

// Puts the package at the state of a derivative evaluation: the composition
// (when another array is given), T, P, the phase type and the configuration
// flag when it is 0 or 2.
void SetFugacityDerivativeState(TOVPropertyPackage& package, const double* composition, double T, double P,
                                int phaseType, int mode);

// Work arrays of n (dN n x n) doubles; dadT holds d(a_i)/dT on entry.
struct CubicFugacityScratch {
    std::vector<double>& a;
    std::vector<double>& b;
    std::vector<double>& psi;
    std::vector<double>& dadT;
    std::vector<double>& dN;
};

// Pair terms at the state of a family whose k_ij are no function of T
// alone, as CubicLnFugCoefInput takes them; each empty where not given.
struct CubicStatePairTerms {
    std::span<const double> oneMinusK, dkdT, dATdN, dRowdN;
};

// a_i = (sqrtac_i s_i)^2 and psi_i = 2 sqrtac_i s_i smix_i / amix from the Z
// factor's results, then the generic cubic derivative routine at (T, P, Z)
// over the panes of kij or the state's pair terms. False, writing nothing,
// when the routine refuses.
bool RunCubicLnFugCoefDerivatives(int n, const double* x, const double* sqrtAc, const double* bRow,
                                  const double* sqrtAlpha, const double* smix, const TOVInteractionMatrix* kij,
                                  double T, double P, double Z, double amix, double bmix, double daTdT,
                                  CubicFugacityScratch scratch, CubicEOSWorkspace& workspace,
                                  const CubicFugacityOutputs& outputs, const CubicStatePairTerms& pairs = {});

// The property's CalculateFugacityDerivatives at the package's own state
// (pressure, temperature, composition, phase type, active configuration),
// asking only for dP or dT; the cached ln phi vector is left alone.
void LnPhiDerivativesAtPackageState(TOVProperty& property, TOVPropertyPackage& package, double* dP, double* dT);

}  // namespace tov

// A ln phi class that gives compound i alone at the package temperature and
// pressure and the root of phaseType, as its CalculateVector does at the unit
// composition, without moving the package state; false where it cannot.
class CubicPureLnPhiSource {
public:
    virtual bool PureLnPhi(int i, int phaseType, double& lnPhi) = 0;

protected:
    ~CubicPureLnPhiSource() = default;
};

// A ln phi class whose dT and dP vectors are its own
// CalculateFugacityDerivatives at the package's state.
class CubicStateDerivativeLnPhi : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double* CalculateVectorDT() override;
    double* CalculateVectorDP() override;
};

// A ln phi class whose derivatives run the shared cubic kernels: the
// kernels' workspace, and the work arrays sized with it, kept per compound
// count and freed with the object.
class CubicKernelLnPhi : public CubicStateDerivativeLnPhi {
public:
    using CubicStateDerivativeLnPhi::CubicStateDerivativeLnPhi;
    ~CubicKernelLnPhi() override;

protected:
    // The workspace of model code modelCode for n compounds, each vector
    // sized n and each matrix n x n (zeroed) when the count changes.
    bool EnsureWorkspace(int n, int modelCode, std::initializer_list<std::vector<double>*> vectors,
                         std::initializer_list<std::vector<double>*> matrices);

    // Compound i alone at the package's T and P on the Z factor's pure
    // entry; false where i is out of range or the rule has no pure entry.
    bool PureCompoundState(TOVPropertyPackage* owner, CubicZFactor* zFactor, int i, int phaseType,
                           CubicZFactor::PureCompound& p);

    CubicEOSWorkspace* workspace_ = nullptr;
    int workspaceCount_ = -1;
};

class CubicLnFugCoef : public CubicKernelLnPhi, public CubicPureLnPhiSource, public LnPhiOfBothTypesSource {
public:
    // The temperature derivatives take sqrt(alpha) and its slope from
    // derivativeAlpha when given (ln phi stays that of the Z factor's own
    // alpha), else from the family's alpha.
    CubicLnFugCoef(TOVPropertyPackage* package, const std::string& name, const CubicFamilySpec& family,
                   std::string derivativeAlpha = {});

    void Bind() override;
    // Also forgets the remembered results.
    int Invalidate() override;
    // A subclass with a CalculateVector of its own answers LnPhiOfBothTypes
    // false unless it gives the same.
    double* CalculateVector() override;
    double* CalculateVectorDT() override;
    double* CalculateVectorDP() override;
    void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                      double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                      double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                      double* dZdPOut, double* pressureTermOut) override;
    // False where the Z factor has no pure entry for its rule, or a
    // subclass's values are not this formula's.
    bool PureLnPhi(int i, int phaseType, double& lnPhi) override;
    // The quadratic rule's vapour and liquid from one solve; false for the
    // other rules.
    bool LnPhiOfBothTypes(double* vapour, double* liquid) override;
    bool LnPhiOfType(int phaseType, double* out) override;
    bool LnPhiOfBothTypesOf(int count, int n, const double* x, double* vapour, double* liquid) override;

    // What binding found: the family's Z factor, the alpha the temperature
    // derivatives take and the sqrt(ac) row.
    CubicZFactor* BoundZFactor() const { return zFactor_; }
    TOVProperty* BoundAlpha() const { return alpha_; }
    int BoundSqrtAcRow() const { return sqrtAcRow_; }

private:
    bool EnsureWorkspace(int n);
    void Evaluate(double* out, int n);
    // Evaluate's quadratic-rule values at root Zv of the mixture (amix, bmix,
    // A, B) with the rows s and sqrt(alpha) of its sums.
    void QuadraticRuleLnPhi(double* out, int n, double Zv, double amix, double bmix, double A, double B,
                            const double* s, const double* al, const double* bRow, const double* cRow,
                            const CubicZWork& r, double compositionSum) const;
    // The one cubic solve at the package state that both trial entries read:
    // false where the family's rule is not the quadratic one or the state
    // has no usable rows; n is the compound count solved.
    bool SolveForTrial(int& n, double* s, double* al, CubicZFactor::TrialSolve& solve);
    // SolveForTrial's conditions on the family and the compound count n.
    bool TrialsApply(int n) const;
    // Both types' values of one solved trial into vapour and liquid.
    void TrialLnPhiOfBothTypes(int n, const CubicZFactor::TrialSolve& solve, const double* s, const double* al,
                               double* vapour, double* liquid) const;
    // Phase type phaseType's root from the solved roots, as CalculateScalar
    // picks it (the pick may move a root of its copy), and its ln phi.
    void TrialLnPhi(int phaseType, int n, const CubicZFactor::TrialSolve& solve, const double* s, const double* al,
                    double* out) const;
    // daTdT and the pair terms of state pair rules for the derivative entry.
    void StatePairDerivativeTerms(int n, const double* x, const double* sqrtAc, const double* sqrtAlpha, bool wantT,
                                  bool wantPairs, bool wantComposition, double& daTdT,
                                  tov::CubicStatePairTerms& pairs);
    // Evaluate's values of the other rules at the Z factor's root Zv.
    void EvaluateExponentRule(double* out, int n, double Zv);
    void EvaluatePredictiveRule(double* out, int n, double Zv);
    void EvaluateHuronVidalRule(double* out, int n, double Zv);
    // The derivatives of a rule whose composition terms the (T, P) kernel
    // does not take: the family ln f's (T, V) entry at the Z factor's
    // volume, converted to (T, P).
    void VolumeEntryDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                double* dPOut, double* dTOut, double** compositionDerivativesOut, double* valueOut,
                                int* phaseTypeOut, double* zOut, double* dZdTOut, double* dZdPOut,
                                double* pressureTermOut);

    const CubicFamilySpec& family_;
    // family_.predictiveMixing, read on every call without the indirection.
    const bool predictive_;
    // family_.lnPhiMemory.
    const bool remember_;
    std::string derivativeAlpha_;
    TOVPropertyPackage* owner_ = nullptr;
    CubicZFactor* zFactor_ = nullptr;
    TOVProperty* alpha_ = nullptr;
    TOVProperty* coVolume_ = nullptr;
    TovStdPSRKa* predictiveA_ = nullptr;
    TOVInteractionMatrix* kij_ = nullptr;
    int bRow_ = kNotFound;
    int sqrtAcRow_ = kNotFound;
    std::vector<double> a_, b_, t_, dadT_, dN_;
    // The k_ij terms of a family with state pair rules (sized for it alone).
    std::vector<double> oneMinusK_, dk_, sqrtA_, dATdN_, dRowdN_, pairWork_;
    CubicLnPhiMemory memory_;
    // The family's ln f and the results of its (T, V) entry, for
    // VolumeEntryDerivatives.
    TOVProperty* lnFug_ = nullptr;
    std::vector<double> lnf_, dlnfdT_, dlnfdV_, dZdn_, rows_;
    std::vector<double*> rowPointers_;
};
