#pragma once
// What the activity liquids with light-gas Henry terms share: the package
// pieces read at bind (CASN and UNIFACStructure rows, the Henry matrix, the
// standard state, the UNIFAC pair estimator), the non-condensable flags and
// the refresh on every compound-list change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/activity/ActivityModelSupport.h"
#include "properties/framework/TOVProperty.h"

class TovStandardUNIFAC;

class ActivityLiquidLnFugCoef : public TOVProperty {
public:
    ActivityLiquidLnFugCoef(TOVPropertyPackage* package, const std::string& name);
    ~ActivityLiquidLnFugCoef() override;

    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

    bool HasEstimator() const { return estimator_ != nullptr; }

protected:
    // The common bind steps; also switches off the light-gas rule of the
    // package's vapour pressure (the model treats the gases by Henry's law).
    void BindLiquid();
    // Reallocates for the package's compound count and flags the light gases, then Invalidate.
    virtual void Refresh();
    // Copies the Henry panes and forgets the standard state.
    void ResetLiquid();
    // Calls fillOne(i, j, k) for every missing entry of the model's matrix.
    template <class Fill>
    void FillMissing(Fill fillOne)
    {
        if (matrix_ != nullptr && package_ != nullptr) tov::ForEachMissingEntry(*matrix_, CompoundCount(), fillOne);
    }
    // Start of an evaluation against the state counters in mask: the
    // compound count to compute (0 when the cached vector stands or a piece
    // is missing) and ln f0 at the package's T and P.
    int BeginLnPhi(unsigned mask, const double*& lnf0);
    // h_k of every light gas k: its mixed ln H over the condensable total
    // (floored at 1e-38) less ln f0_k when the mix is at least 1e-38, else 0;
    // 0 for condensable compounds.
    void HenryTerms(int n, const double* x, const double* lnf0, double* h) const;
    // out_i = SmoothClamp(out_i + ln f0_i + h_i - ln P) with the process-wide clamp.
    void FinishLnPhi(int n, const double* lnf0, const double* h, double* out) const;
    // The two halves of FinishLnPhi, for models that correct ln phi in between.
    void AddStandardState(int n, const double* lnf0, const double* h, double* out) const;
    static void ClampLnPhi(int n, double* out);
    std::string CompoundText(int index, int compound) const;
    int CompoundCount() const;

    TOVInteractionMatrix* henryMatrix_ = nullptr;
    TOVProperty* standardState_ = nullptr;
    int casIndex_ = kNotFound;
    int structureIndex_ = kNotFound;
    std::unique_ptr<TovStandardUNIFAC> estimator_;
    int n_ = 0;
    std::vector<uint8_t> nonCondensable_;
    tov::HenryMixer henry_;
    tov::StandardStateCache standardState0_;
};
