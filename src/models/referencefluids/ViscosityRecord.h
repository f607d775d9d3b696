#pragma once
// The viscosity section of a fluid record and the collision-integral blocks
// that follow it, read and stored; the viscosity models come with the
// transport equations.
#include <string>

#include "models/referencefluids/RecordTokens.h"

class PureFluid;

// The ratio-of-series model keeps counts and reducing values of its own; no
// record section fills them.
struct Vs3Parameters {
    int kA = 0, kB = 0, kC = 0, kD = 0;
    double TredD = 1.0, etaRedD = 1.0, TredR = 1.0, DredR = 1.0, etaRedR = 1.0;
};

struct ViscosityRecord {
    static constexpr int kMaxRows = 38;

    PureFluid* fluid = nullptr;
    std::string closingWord, fluidWord, collisionWord;
    TransportLimits limits;
    int nDilute = 0, nInitial = 0;
    int nClosePacked = 0;  // its sign selects the form of the close-packed density
    int nSimple = 0, nNumerator = 0, nDenominator = 0, nExpNumerator = 0, nExpDenominator = 0;
    double TredDilute = 0.0, etaRedDilute = 0.0;
    double TredInitial = 0.0, BRed = 0.0;
    double TredResidual = 0.0, DredResidual = 0.0, etaRedResidual = 0.0;
    // Rows numbered across the groups in the order of the counts above.
    double a[kMaxRows] = {}, t[kMaxRows] = {}, d[kMaxRows] = {}, e[kMaxRows] = {};
    int l[kMaxRows] = {};
    double sigma = 0.0, epsilonOverK = 0.0;  // nm, K
    Vs3Parameters vs3;
};

// The two collision-integral forms a viscosity section may carry; stored in
// the fluid itself.
struct CollisionIntegralData {
    static constexpr int kMaxFirst = 15;
    static constexpr int kMaxSecond = 14;

    double firstReals[2] = {};
    int firstCount = 0;
    double firstCoefficient[kMaxFirst] = {};
    int firstExponent[kMaxFirst] = {};
    double secondReals[2] = {};
    int secondCount = 0;
    double secondCoefficient[kMaxSecond] = {};
};

// Reads the section after its model word (the layout follows the fluid's
// viscosity word: VS0, VS1, VS2; any other word reads nothing) and, for VS1
// and VS2, the collision-integral block its collision word names. status is
// kRecordOverCapacity (record and fluid left as they were) when rows exceed a
// capacity.
const char* ReadViscosityRecord(const char* cursor, const std::string& modelWord, ViscosityRecord& record, PureFluid& fluid, int& status);
const char* ReadCollisionIntegralCI1(const char* cursor, PureFluid& fluid, int& status);
const char* ReadCollisionIntegralCI2(const char* cursor, PureFluid& fluid, int& status);
