#pragma once
// Mixing cut assays of one oil into a result assay in proportion to their
// flows: the steps a direct blend of an oil's assays and a blend of its
// copies share, the direct blend itself, and the rebuilding of a parent's
// cuts from the blend result.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "oil/KYRAssay.h"
#include "oil/WorkingArrayCurves.h"

class OilManager;

// One slice of the blend's boiling range with what the parents' cuts put in it.
struct BlendSlice {
    double midBoilingPoint = 0.0;
    double molecularWeight = 0.0;
    double density = 0.0;
    double volume = 0.0;
    std::vector<double> distributionValues;  // one per distribution of the result
};

// The blend of the parents into result. Used in this order: AddParents,
// MergeLightEnds, BuildParentCurves, MergeDistributions, SliceByBoilingPoint,
// RecordBoilingGaps, BuildInputCurves, SetBlendSlots; then the result is cut.
class AssayBlender {
public:
    AssayBlender(KYRAssay& result, std::vector<KYRAssay*> parents);

    // Refusal texts of a parent that cannot be blended.
    static constexpr const char* kNotCut = "You are trying to blend an assay that is not yet cut";
    static constexpr const char* kNoFlow = "You are trying to blend an assay that does not have a flow";

    // Checks the parents in order, adding each one's flows to the totals and
    // its name, flow and flow type to the result's parent lists; the first
    // refusal text, empty when every parent can be blended.
    std::string AddParents();
    // The light ends of the parents whose LIGHTENDS is "YES", by volume share,
    // with the LIGHTENDS, LIGHTENDSBASIS slots; sets lightEndsLimit.
    void MergeLightEnds();
    // Each parent's working-array curves and light-ends-free flows, the
    // boiling range and the end values of the "myMW" and "mySG" curves.
    void BuildParentCurves();
    // The parents' distributions added into matching ones of the result or
    // copied as new ones; skip leaves a distribution out, copyType carries
    // the mixing rule over to a new one.
    void MergeDistributions(const std::function<bool(const KYRDistributedProperty&)>& skip, bool copyType);
    // The parents' cut volumes over slices of the result's cut widths from
    // the lowest to the highest boiling point; slices no cut reaches are left
    // out. Throws KYRException for a range that cannot advance.
    std::vector<BlendSlice> SliceByBoilingPoint() const;
    // A pair in the result's boilingGaps for each parent range that ends
    // below the start of the next one.
    void RecordBoilingGaps();
    // The result's distillation, molecular-weight and density input curves
    // and its distributions' points from the slices.
    void BuildInputCurves(std::vector<BlendSlice> slices);
    // TBBASIS, MWEXPERIMENT, LDEXPERIMENT, LD60, MW, FLOWTYPE, FLOWVALUE and
    // BLEND of the result, and its blend flag.
    void SetBlendSlots();

    KYRAssay& result;
    std::vector<KYRAssay*> parents;
    std::vector<std::unique_ptr<WorkingArrayCurves>> parentCurves;
    double volumeTotal = 0.0;      // V
    double moleTotal = 0.0;        // N
    double massTotal = 0.0;        // M
    double lightEndsVolume = 0.0;  // L
    double lightEndsLimit = -1.0;  // cuts and points below it repeat the light ends
    double lowBoilingPoint = 1e38;
    double highBoilingPoint = -1e38;
    double freeVolumeTotal = 0.0;  // sum of the light-ends-free volume flows
    double mwLow = 1e38, mwHigh = -1e38, sgLow = 1e38, sgHigh = -1e38;
    // The blended boiling curve of BuildInputCurves against cumulative volume
    // fraction (the blend of copies places its transport points on it).
    std::unique_ptr<KYRCurve> distillationCurve;
};

// A new assay named resultName in the oil, mixed from its listed assays by
// their flows and cut; with CONSISTENTBLENDBASIS "YES" the listed assays are
// rebuilt from it. False with a refusal in the manager's resultText for an
// uncut assay or one without a flow; false with resultText untouched for a
// later failure. The result stays in the oil either way.
bool BlendAssaysWithFlows(OilManager& manager, int oil, const std::vector<int>& assays, const std::string& resultName);

// Gives the assay the blend result's cuts with volumes from its own
// distillation curve. Throws KYRException when no cut of the blend lies in
// the assay's boiling range.
void RecalculateAssayFromBlend(KYRAssay& assay, const KYRAssay& blend);
