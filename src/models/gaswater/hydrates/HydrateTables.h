#pragma once
// Process-wide tables of the hydrate model: the Langmuir coefficients of the
// eight formers, the aqueous UNIQUAC slots with their interaction tables, the
// inhibitor freezing curves and the Henry's constants of the formers. The
// Langmuir work table and the interaction tables are shared by every hydrate
// object; only the methanol fit writes the interaction tables.
namespace hydrate {

constexpr int kFormerCount = 8;
constexpr int kCavityCount = 2;
constexpr int kAqueousSlots = 10;
constexpr int kFreezingCurves = 5;
constexpr int kFreezingPoints = 11;

// "METHANE", "ETHANE", ..., "CARBON DIOXIDE".
extern const char* const kFormerNames[kFormerCount];
// Per former: A of sI small, sI large, sII small, sII large, then the four B.
extern const double kLangmuirCoefficients[kFormerCount][8];
// Cavities per water molecule, [structure][cavity].
extern const double kCavitiesPerWater[2][kCavityCount];

// Constants of the empty lattice per structure; index 0 below the ice
// temperature, 1 at or above it.
struct LatticeConstants {
    double deltaMu0;
    double k[2];
    double deltaV[2];
};
extern const LatticeConstants kLattice[2];
constexpr double kLatticeCp = 39.16;

// Langmuir constants and occupancies of the structure last evaluated.
struct LangmuirWork {
    double constant[kFormerCount][kCavityCount];
    double occupancy[kFormerCount][kCavityCount];
};
LangmuirWork& Langmuir();

// UNIQUAC r and q of the ten aqueous slots.
extern const double kSlotR[kAqueousSlots];
extern const double kSlotQ[kAqueousSlots];
// Interaction tables a (cal/mol) and b (cal/(mol K)), [row][column].
double (&AqueousA())[kAqueousSlots][kAqueousSlots];
double (&AqueousB())[kAqueousSlots][kAqueousSlots];
// Back to the built-in values.
void ResetAqueousTables();

// Ethylene, diethylene, triethylene, propylene glycol, NaCl brine.
extern const double kFreezingX[kFreezingCurves][kFreezingPoints];
extern const double kFreezingT[kFreezingCurves][kFreezingPoints];
// Aqueous slot of each freezing curve.
extern const int kFreezingSlot[kFreezingCurves];

// Henry's constant of each former: exp(-(A + B/T + C ln T + D T) / 1.9867) atm.
extern const double kHenry[kFormerCount][4];

}  // namespace hydrate
