#pragma once
// The corresponding-states transport section of a fluid record, read and
// stored, with the transport reference fluid it names; the transport model
// comes with the transport equations.
#include <string>

#include "models/referencefluids/ThermalConductivityRecord.h"

class PureFluid;

struct EcsTransportRecord {
    static constexpr int kMaxRows = 20;

    EcsTransportRecord() = default;
    ~EcsTransportRecord();
    EcsTransportRecord(const EcsTransportRecord&) = delete;
    EcsTransportRecord& operator=(const EcsTransportRecord&) = delete;

    PureFluid* target = nullptr;
    PureFluid* reference = nullptr;  // owned; attached after loading
    int refCas = 0;
    TransportLimits limits;
    int ljMode = 0;
    double sigma = 0.0, epsilonOverK = 0.0;
    int nFint = 0;
    double fint[kMaxRows][4] = {};
    int nPsi[3] = {};
    double psi[kMaxRows][4] = {};
    int nChi[3] = {};
    double chi[kMaxRows][4] = {};
    double R = 0.0;  // the target's gas constant when the section was read
    double f = 0.0, h = 0.0;
    std::string enhancementWord;
    EnhancementBlock enhancement;  // TK6 only
};

// Reads the section after its keyword into a fresh record and returns the
// cursor after it; status is kRecordOverCapacity when rows exceed the
// capacity (what was read is then not to be used).
const char* ReadEcsTransportRecord(const char* cursor, EcsTransportRecord& record, int& status);
