#pragma once
// Small look-ups the empirical liquid and transport classes share: compound
// constants by row with the not-found marker kept out of every array index,
// water recognition by CAS number and the package's water-method option.
#include <cstdint>
#include <string>

#include "foundation/Constants.h"
#include "properties/framework/TOVPropertyPackage.h"

class TOVProperty;
class TovObjectiveFunction;

namespace tov {

inline constexpr double kTransportR = kGasConstant;
inline constexpr int kMissingIndex = -12321;

// Row of a double compound constant; -12321 when absent or without a package.
int DoubleRow(const TOVPropertyPackage* package, const char* name);
// Position of a text compound constant ("CASN"); -12321 when absent.
int StringRow(const TOVPropertyPackage* package, const char* name);
// Position of an integer compound constant in the package's compound layout;
// -12321 when absent.
int LongRow(const TOVPropertyPackage* package, const char* name);
// Integer constant k of compound i; the compound's default long value when k
// lies outside its records, -12321 for a compound outside the list.
int32_t CompoundLong(const TOVPropertyPackage* package, int k, int i);
// Constant row r of compound c; -12321 for an unknown row, compound or package.
// Inline: the transport classes read it per compound and evaluation.
inline double CompoundValue(const TOVPropertyPackage* package, int c, int r)
{
    return package != nullptr ? package->CompoundDoubleValue(c, r) : kUndefinedValue;
}

// True when the text constant casRow of compound i equals cas. An unknown row
// never matches, so a package without "CASN" holds no water.
bool CompoundHasCas(const TOVPropertyPackage* package, int casRow, int i, const char* cas);
// The last compound whose CAS equals cas; -12321 when none.
int LastCompoundWithCas(const TOVPropertyPackage* package, int casRow, const char* cas);
// "7732-18-5", the water entry of the known-compound table.
const std::string& WaterCas();

// Mole fraction i of the package's composition; 0 outside the array.
double MoleFraction(const TOVPropertyPackage* package, int i);
// Number of compounds the state arrays can serve (composition included).
int StateCompoundCount(const TOVPropertyPackage* package);

// Which water routines a transport class uses: in a package named exactly
// "Steam97" the Asme97 setting selects the IF97-based equations, elsewhere
// the Asme95 setting selects the IAPWS-95 evaluator. At most one is set.
struct WaterMethod {
    bool iapws95 = false;
    bool steam97 = false;
};
// The name test copies the name, so classes make it when they bind and on
// compound-list notices, never while they evaluate.
bool IsSteam97Package(const TOVPropertyPackage* package);
WaterMethod SelectWaterMethod(const TOVPropertyPackage* package, bool steam97Package);

// Scalar of property i of the package; -12321 for an index outside the list.
double PropertyScalar(const TOVPropertyPackage* package, int i);
// Scalar of the property serving standard id; -12321 without one.
double StdPropertyScalar(const TOVPropertyPackage* package, int id);

// Powell minimisation of a two-parameter objective from start: true with the
// result in out when the minimiser converged to a point without a missing
// value; out is untouched otherwise.
bool MinimizeTwoParameters(TovObjectiveFunction* objective, double tolerance, int iterationLimit,
                           const double start[2], double out[2]);

// Standard property ids the classes bind to.
enum StdPropertyId : int {
    kStdMolecularWeight = 0,
    kStdZFactor = 1,
    kStdVolume = 2,
    kStdMassDensity = 3,
    kStdCp = 10,
    kStdCv = 11,
    kStdIdealGasCp = 14,
    kStdViscosity = 19,
    kStddPdVt = 24,
    kStdLnVaporPressure = 32,
};

// A second set of cache stamps for a result cached apart from the scalar
// (a per-compound vector), so that evaluating one never hides a stale other.
struct StateStamps {
    int32_t stamps[4] = {-12322, -12322, -12322, -12322};
    // Copies every counter of the mask (TOVProperty dependency bits) that
    // moved; true when one moved or there is no package.
    bool Refresh(const TOVPropertyPackage* package, unsigned mask);
    void Invalidate();
};

}  // namespace tov
