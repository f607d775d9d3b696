#pragma once
// NRTL liquid: ln phi_i = ln gamma_i + ln f0_i - ln P for condensable
// compounds and Henry's law mixed over the condensable solvents for the light
// gases. Matrix panes: 0 a_ij, 1 b_ij (K), 2 c_ij, 3 alpha_ij with
// tau_ij = a_ij + b_ij/T + c_ij ln T; entry (j, i) weighs x_j in the
// equations of compound i. Missing pairs are filled when a compound is
// added: HF with a hydrocarbon by a correlation, others by a fit to UNIFAC
// (when the package maps "StandardUNIFAC"), the rest with 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/activity/ActivityLiquidLnFugCoef.h"

class TovNRTLLnFugCoef : public ActivityLiquidLnFugCoef {
public:
    TovNRTLLnFugCoef(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    // Re-copies the panes (edited parameters take effect).
    int Invalidate() override;
    double* CalculateVector() override;

protected:
    void BindModel();
    void CopyPanes();
    // Fills each missing entry by the HF rule, a UNIFAC fit or 0.
    void FillPairDefaults();
    void FillPairDefault(int i, int j, int k);
    void ComputeLnPhi(double* out);

    int familyIndex_ = kNotFound;
    int tcIndex_ = kNotFound;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(4);
    std::vector<double> tau_, G_;
};

// The package "KYRNRTLExtraction": NRTL with built-in estimates for
// acetonitrile with hydrocarbons and a fixed table of acetate, acetic acid,
// p-xylene and water pairs applied before the NRTL pair defaults. Its work
// storage is refreshed at the first evaluation after a compound-list change.
class KYRNRTLExtraction : public TovNRTLLnFugCoef {
public:
    KYRNRTLExtraction(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    double* CalculateVector() override;

private:
    void MarkStale();
    void AcetonitrileEstimates();
    void BuiltInPairs();

    bool refreshed_ = false;
};

// True for the alkene family codes AE, BE, CE, DE, EE and ME; false for an
// empty text and every other code.
bool IsAlkeneFamily(const std::string& family);
