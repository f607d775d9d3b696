#pragma once
// Henry's-law constants of the light gases in the liquid, and the layout of
// the Henry matrix ("KYRHenry") that the liquid models read the same way.
// For a non-condensable solute g and a condensable solvent s:
//   ln H_gs = A + B/T + C ln T + D T   (H in kPa, T in K)
// with B at pane 0 (g, s), C at pane 0 (s, g), D at pane 1 (g, s) and A at
// pane 1 (s, g). Missing pairs are filled when a compound is added; pairs
// whose four cells are all present (database or user values) are kept.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TOVInteractionMatrix;

class TovLnIncompressibleIdealHenryConstant : public TOVProperty {
public:
    // Description texts of the pair defaults.
    static constexpr const char* kSelfText = "No Self-Interaction";
    static constexpr const char* kGasGasText = "No Interaction Between Non-Condensables";
    static constexpr const char* kSolventSolventText = "No Interaction Required Between Condensables";
    static constexpr const char* kGasificationText = "Special default for gasification components";
    static constexpr const char* kEstimateText = "Prausnitz-Shair";

    TovLnIncompressibleIdealHenryConstant(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // ln H_g = sum over solvents s of (x_s / D) ln H_gs(T), D = max(1 - sum of
    // the gas fractions, 1e-38); 0 for every condensable compound.
    double* CalculateVector() override;

    // ln H_gs(T) from the matrix cells of the pair.
    static double PairLnH(const TOVInteractionMatrix& matrix, int g, int s, double T, double lnT);
    // Regular-solution estimate of the pair (ln H = A + B/T) of gas g in
    // solvent s from their constants; false when the fit fails.
    bool EstimatePair(int g, int s, double& A, double& B) const;

private:
    void RefreshFlags();
    void WritePairDefaults();

    enum Row { kTc, kPc, kMw, kDensity, kDelta, kRowCount };
    int rows_[kRowCount];
    int casIndex_ = kNotFound;
    int familyIndex_ = kNotFound;
    std::vector<uint8_t> nonCondensable_;
};
