#pragma once
// The main flash entry: runs the package's flash object of a flash kind on a
// feed object and distributes the result over the host's phase objects,
// given in the order solid (when withSolid > 0), vapour, liqCount liquids,
// othersCount further objects.
#include <string>
#include <vector>

namespace tov {

// No initialised test, and a success leaves the message as it was.
// phaseFracs holds one entry per phase object (in: the vapour fraction of
// the vapour-fraction kinds, or every fraction for kind 21; out: the result).
// Properties are computed after a success, after codes -2 and -3 and when
// the flash restored its input; values are in the unit set. After a failure
// every object passed holds the state it had before the call again (the
// fractions written back aside). A result beyond the ideal-gas heat-capacity
// range of every compound present answers TOV_S_OUT_OF_RANGE; a success
// below which a near-pure trial phase lies (FlashResultCheck.h) answers
// TOV_S_LOCAL_EQUILIBRIUM in its place, and one without a liquid where the
// model has no root for a near-pure liquid trial TOV_S_STABILITY_UNTESTED.
long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                        long withSolid, long othersCount, long feedObj, const long* phaseObjs,
                                        double* phaseFracs, long nProps, const long* propIds, double* propValues,
                                        long unitSetId, std::string& message);
// phaseFracs is sized to the phase objects (zeros) with the vapour fraction
// in the vapour's slot; propValues to the property ids.
long TovEquilibriumObjectFlashWithProps(long pkgHandle, long initFromInput, long flashType, long liqCount,
                                        long withSolid, long othersCount, long feedObj,
                                        const std::vector<long>& phaseObjs, double vapourFraction,
                                        std::vector<double>& phaseFracs, const std::vector<long>& propIds,
                                        std::vector<double>& propValues, long unitSetId, std::string& message);

// What a vector form passes on as phase fractions: one zero per phase
// object and the vapour fraction in the slot the entry reads it from (the
// vapour's: after the solid when one is given).
void SeedPhaseFractions(std::vector<double>& phaseFracs, size_t objects, long withSolid, double vapourFraction);

}  // namespace tov
