#pragma once
// The thermal-conductivity section of a fluid record with its closing
// critical-enhancement block, read and stored; the conductivity models come
// with the transport equations.
#include <string>

#include "models/referencefluids/RecordTokens.h"

class PureFluid;

// The block after an enhancement word: TK1 rows, or for TK3 and TK6 the
// named parameters as the first values of the rows (nu, gamma, R0, two
// unused, xi0, Gamma, 1/qD, Tref).
struct EnhancementBlock {
    static constexpr int kMaxRows = 40;

    int counts[4] = {};
    double Tref1 = 0.0, Dref1 = 0.0, lambdaMult = 0.0;
    double Pref1 = 0.0;  // TK4; no record section fills it
    double Tref2 = 0.0, Dref2 = 0.0;
    double rows[kMaxRows][5] = {};
    int rowIntegers[kMaxRows][2] = {};
};

struct ThermalConductivityRecord {
    static constexpr int kMaxRows = 50;

    PureFluid* fluid = nullptr;
    TransportLimits limits;
    std::string enhancementWord, fluidWord, spareWord;
    double TredDilute = 0.0, lambdaRedDilute = 0.0;
    double TredResidual = 0.0, DredResidual = 0.0, lambdaRedResidual = 0.0;
    int nDiluteNumerator = 0, nDiluteDenominator = 0, nResidualNumerator = 0, nResidualDenominator = 0;
    // TC1 rows in group order (dilute numerator, dilute denominator, residual
    // numerator, residual denominator); TC3 keeps its constants in a and t.
    double a[kMaxRows] = {}, t[kMaxRows] = {}, d[kMaxRows] = {}, l[kMaxRows] = {};
    int rowIntegers[kMaxRows] = {};  // TC0
    EnhancementBlock enhancement;
    std::string collisionWord;  // TC2; no record section fills it
};

// Reads the section after its model word (TC0, TC1 or TC3 layout, then the
// enhancement word and its block; any other word reads nothing). status is
// kRecordOverCapacity (record left as it was) when rows exceed a capacity.
const char* ReadThermalConductivityRecord(const char* cursor, const std::string& modelWord, ThermalConductivityRecord& record, int& status);
// The enhancement blocks; their limits are written over `limits`. false when
// rows exceed the block's capacity.
const char* ReadEnhancementTK1(const char* cursor, EnhancementBlock& block, TransportLimits& limits, bool& fits);
const char* ReadEnhancementTK3(const char* cursor, EnhancementBlock& block, TransportLimits& limits, bool& fits);
