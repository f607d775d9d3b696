#pragma once
// Bulk values of a feed split into phase objects: the method behind the C
// export of the same name. Phase handles and fractions come in the order
// solid (when withSolid is not 0), vapour, liqCount liquids, othersCount
// further phases.
#include <string>
#include <vector>

class FluidContainer;
class TovThermoContainer;
class TovUnitSystem;

namespace tov {

// Number of phase objects for the counts (negative liquid and further counts
// as 0, a solid slot when withSolid is not 0); -1 when a count is above
// TOV_MAX_PHASE_COUNT (judged before the sum, so no count overflows it).
long PhaseObjectCount(long liqCount, long withSolid, long othersCount);
// The refusal of exportName for a liquid count or a count of further phases
// outside 0 to TOV_MAX_PHASE_COUNT, or 0: what the C export answers, for
// the forms that size a list from the counts before calling it.
long PhaseCountRefusal(const char* exportName, long liqCount, long othersCount, std::string& message);
// True when the feed and all count phase handles name live objects.
bool PhaseObjectsAreValid(const TovThermoContainer& container, long feedObj, const long* phaseObjs, long count);
// Bulk values of the bound phases into values, converted to the unit set
// (markers unconverted). 0, or the code of the first id that cannot be given
// (-1 per-compound, -2 unknown, -3 no mixing rule, -4 the mixing failed or
// the model said it had no value, -12321 then written); the values before
// it stay written.
long ComputeBulkValues(FluidContainer& fluidContainer, const TovUnitSystem* units, long n, const long* ids,
                       double* values, long unitSetId);
// After a failed ComputeBulkValues: a line feed and what the package's model
// said about the value it could not give; empty when it said nothing.
std::string BulkModelFailureText(const FluidContainer& fluidContainer);

// No initialised test, and a success leaves the message as it was. Stops at
// the first id that cannot be given (-1 per-compound, -2 unknown, -3 no
// mixing rule, -4 the mixing failed); the values before it stay written.
long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                          long feedObj, const long* phaseObjs, const double* phaseFractions, long n,
                                          const long* ids, double* values, long unitSetId, std::string& message);
// values is sized to the number of ids; the handle and fraction vectors must
// hold an entry for every phase.
long TovGetMultipleBulkObjectDoubleValues(long pkgHandle, long liqCount, long withSolid, long othersCount,
                                          long feedObj, const std::vector<long>& phaseObjs,
                                          const std::vector<double>& phaseFractions, const std::vector<long>& ids,
                                          std::vector<double>& values, long unitSetId, std::string& message);

}  // namespace tov
