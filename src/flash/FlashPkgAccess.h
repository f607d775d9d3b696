#pragma once
// What the mixing rules need of the flash package of a fluid container: the
// package's property evaluation, the position of water among its compounds,
// compound names and the package's phase blend overrides. The flash
// framework's package access implements it.
#include <string>

class MixedProp;
class PropertyResultCache;
class TOVPropertyPackage;

class FlashPkgAccess {
public:
    virtual ~FlashPkgAccess() = default;

    // The package of the container; null while none is bound.
    virtual TOVPropertyPackage* GetPackage() const { return nullptr; }
    // Position of water among the package's compounds; negative when none.
    virtual int FindWaterIndex() const = 0;
    // The "Name" text of compound i of the package; "Unknown" when the record
    // has none.
    virtual std::string GetCompoundName(int compoundIndex) const = 0;
    // Index of the package's property serving a standard id; negative when the
    // package has none.
    virtual int FindStdPropertyIndex(int stdId) const = 0;
    // Value of the package property at propertyIndex for the given phase
    // state. When composition is given the package state is set first (phase
    // type, pressure and temperature; configuration 0 or 2 made active); the
    // cache, when given, is the package's evaluation hint for the duration.
    // May throw.
    virtual double CalculatePhaseProperty(int propertyIndex, int phaseType, int configuration,
                                          PropertyResultCache* cache, double pressure,
                                          double temperature, const double* composition) = 0;
    // The package's phase blend override of a standard id 0..89; null when none.
    virtual const MixedProp* GetPhaseBlendOverride(int stdId) const { return nullptr; }
};

// The package's value of a standard property for one phase state. The slot
// caches the package's property index for the id: pass a variable holding -1
// and reuse it for repeated calls. -32767 (slot left negative) when the
// package does not serve the id. Exceptions of the evaluation pass through.
double EvaluatePhaseProperty(int phaseType, int configuration, PropertyResultCache* cache,
                             double pressure, double temperature, int stdId,
                             const double* composition, int& packageIndexSlot, FlashPkgAccess& access);
