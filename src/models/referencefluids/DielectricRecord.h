#pragma once
// The dielectric-constant section of a fluid record, read and stored; the
// evaluation comes with the transport and auxiliary properties.
#include <string>

class PureFluid;

struct DielectricRecord {
    static constexpr int kMaxRows = 14;

    PureFluid* fluid = nullptr;
    std::string word;
    double stored[2] = {};
    double Tred = 0.0, Dred = 0.0, Pred = 0.0;  // K, mol/L, MPa
    int counts[6] = {};
    // Row k: coefficient and its temperature, density and pressure exponents.
    double a[kMaxRows] = {}, t[kMaxRows] = {}, d[kMaxRows] = {}, p[kMaxRows] = {};
};

// Reads the section after its keyword and returns the cursor after it;
// status is kRecordOverCapacity (and the record is left as it was) when the
// rows exceed the capacity.
const char* ReadDielectricRecord(const char* cursor, DielectricRecord& record, int& status);
