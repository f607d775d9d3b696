/*
 * Parses a dielectric section into a local record and copies it to the caller's only after the
 * last row, so a refused section leaves that record alone. The reads share one cursor, so their
 * order is the order of the text.
 */
#include "models/referencefluids/DielectricRecord.h"

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/RecordTokens.h"

const char* ReadDielectricRecord(const char* text, DielectricRecord& record, int& status)
{
    TextCursor cursor(text);
    status = 0;
    DielectricRecord read;
    // The text holds no fluid pointer; without this line the final assignment would clear it.
    read.fluid = record.fluid;
    read.word = RecordWord(cursor);
    for (double& v : read.stored) v = RecordReal(cursor);
    read.Tred = RecordReal(cursor);
    read.Dred = RecordReal(cursor);
    read.Pred = RecordReal(cursor);
    for (int& n : read.counts) n = RecordInt(cursor);
    const int rows = RecordRowTotal(read.counts, 2, DielectricRecord::kMaxRows);
    if (rows < 0) {
        status = kRecordOverCapacity;
        return cursor.position;
    }
    for (int k = 0; k < rows; ++k) {
        read.a[k] = RecordReal(cursor);
        read.t[k] = RecordReal(cursor);
        read.d[k] = RecordReal(cursor);
        read.p[k] = RecordReal(cursor);
    }
    record = read;
    return cursor.position;
}
