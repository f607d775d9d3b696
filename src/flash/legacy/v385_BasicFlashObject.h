#pragma once
// Common base of the flash-version-1 generation: shares its settings record
// with its helpers instead of copying it, keeps a stability tester with its
// own defaults, and carries the routines every flash of the generation uses:
// helpers by class id, Wilson K-values with the water and CO2 corrections,
// the stability check that places a new phase, the composition distance and
// the choice of the vapour slot.
#include <memory>
#include <string>

#include "flash/BasicFlashObject.h"

class v385_BasicFlashObject : public BasicFlashObject {
public:
    static constexpr int kFlashVersion = 1;

    v385_BasicFlashObject(const FlashCreationContext* context, const std::string& name);

    // Binds the package and re-creates the trial phase (with its own result
    // cache); prepares the backup, not the other helpers. Returns 1.
    int Prepare(FlashPkgAccess* access) override;
    // Makes a tester with its own defaults when there is none; the argument
    // is not used and an existing tester is kept.
    void SetStabilitySettings(StabTestSettings* settings) override;
    // Shares source (which stays the caller's) with this flash and its backup.
    void CopySettingsTo(const FlashSettings& source) override;

    // Replaces a tester of another generation by one with its own defaults;
    // one of this generation is kept. Flashes of the generation that derive
    // from the current classes share it.
    static void KeepOwnTester(std::unique_ptr<PhaseStability>& tester);

    // The newest factory of classId, made with version 1 and parent; null
    // when none is registered. The caller owns the result.
    static BasicFlashObject* CreateFlashById(int classId, BasicFlashObject* parent);
    // Initial K-values into target (and, with setLnK 1, ln K into target and
    // 0 into other's ln K). z may be null.
    void InitKFromWilson(FlashPhase& target, FlashPhase& other, int setLnK, const double* z, double P, double T);
    // Tests the fluid; when unstable, code -2 and the trial phase placed.
    // Returns the slot (or liquid index) that received it, or -32767.
    int IsStableFluid(FlashFluid& fluid, int* replace);
    int IsStableFluid(FlashFluid& fluid, int& replace) override { return IsStableFluid(fluid, &replace); }
    // The same test and placement for any flash of the generation, also one
    // running a current class's steps; the caller records the result slot.
    static int PlaceByStability(BasicFlashObject& flash, FlashFluid& fluid, int* replace);
    // Puts the vapour-like phase among slots 2 .. n + 1 into the vapour slot.
    void SelectVapourPhase(FlashFluid& fluid, int n);
    int LastStabilitySlot() const { return newPhaseSlot_; }
};

// sqrt(sum (b_i - a_i)^2 / n) over the compounds whose reference fraction is
// at least x (all without a reference), n the full compound count; count
// (when given) receives how many counted compounds have b_i > 1e-10.
double RmsCompositionDifference(const double* reference, const double* a, const double* b, int n, int* count,
                                double x);

// Divides the n values by their sum (nothing when the sum is 0).
void NormaliseSum(double* v, int n);

// The trivial-solution test of the generation's saturation flashes: with a
// primary ln phi chain, liquid x and vapour y within 1e-4 (root mean square
// over the compounds whose reference fraction is at least threshold, all of
// them without a reference) while more than one counted compound is in y.
bool IsLegacyTrivialResult(FlashPkgAccess* access, const double* reference, const double* x, const double* y, int n,
                           double threshold);
