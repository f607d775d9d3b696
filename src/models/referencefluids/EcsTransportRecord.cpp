/*
 * Reads the transport section of a fluid record field by field in a fixed order and flags one
 * whose rows do not fit. ReadEcsTransportRecord drives it, while ReadRows and ReadShapeFactor
 * check counts before filling the tables. One cursor runs through all of them, so the order of
 * reads must match the text.
 */
#include "models/referencefluids/EcsTransportRecord.h"

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

bool ReadRows(TextCursor& cursor, double (*rows)[4], int n)
{
    if (n < 0 || n > EcsTransportRecord::kMaxRows) return false;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < 4; ++j) rows[k][j] = RecordReal(cursor);
    return true;
}

// Three counts, then rows for the first two.
bool ReadShapeFactor(TextCursor& cursor, int* counts, double (*rows)[4])
{
    for (int i = 0; i < 3; ++i) counts[i] = RecordInt(cursor);
    const int n = RecordRowTotal(counts, 2, EcsTransportRecord::kMaxRows);
    return n >= 0 && ReadRows(cursor, rows, n);
}

}  // namespace

// Frees the reference only, as target is not owned. It is defined here because delete needs the
// full PureFluid type.
EcsTransportRecord::~EcsTransportRecord() { delete reference; }

const char* ReadEcsTransportRecord(const char* text, EcsTransportRecord& r, int& status)
{
    TextCursor cursor(text);
    status = 0;
    r.limits.Tmin = RecordReal(cursor);
    r.limits.Tmax = RecordReal(cursor);
    r.limits.Pmax = RecordReal(cursor);
    r.limits.Dmax = RecordReal(cursor);
    r.refCas = RecordInt(cursor);
    r.ljMode = RecordInt(cursor);
    r.sigma = RecordReal(cursor);
    r.epsilonOverK = RecordReal(cursor);
    r.nFint = RecordInt(cursor);
    // The chain stops at the first table that does not fit, since its rows stay unread and the
    // cursor no longer matches the fields.
    bool fits = ReadRows(cursor, r.fint, r.nFint) && ReadShapeFactor(cursor, r.nPsi, r.psi) && ReadShapeFactor(cursor, r.nChi, r.chi);
    if (fits) {
        r.R = r.target != nullptr ? r.target->GetGasConstant(nullptr) : 0.0;
        r.enhancementWord = RecordWord(cursor);
        if (r.enhancementWord == "TK6") cursor.position = ReadEnhancementTK3(cursor.position, r.enhancement, r.limits, fits);
    }
    if (!fits) status = kRecordOverCapacity;
    return cursor.position;
}
