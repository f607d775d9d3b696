/*
 * Turns the text of a thermal-conductivity section into a filled record, one token after another.
 * ReadThermalConductivityRecord picks a layout reader by the model word, then an enhancement
 * reader by the word that follows, and hands the text position from one to the next. The order of
 * the reads is the format itself: a read added, dropped or moved shifts the tokens behind it.
 * Reading goes into a local record that replaces the caller's after the row counts have passed
 * their checks.
 */
#include "models/referencefluids/ThermalConductivityRecord.h"

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

// Four counts are taken although TK1 sums three of them and TK3 two; the remaining tokens must
// still be consumed so that the next read starts at the right place.
void ReadEnhancementHead(TextCursor& cursor, EnhancementBlock& block, TransportLimits& limits)
{
    ReadTransportLimits(cursor, limits);
    for (int& n : block.counts) n = RecordRealCount(cursor);
}

// Rows of (a, t), of (a, t, d, l) when wide, and with a closing integer
// when counted, from row `first` on.
bool ReadConductivityRows(TextCursor& cursor, ThermalConductivityRecord& r, int first, int n, bool wide,
                          bool counted = false)
{
    // Checked before the first row is read, so a refused group consumes no row tokens. With first
    // = 30 and n = 21 the end would be 51, past the 50 rows; n = 0 passes and reads nothing.
    if (n < 0 || first + n > ThermalConductivityRecord::kMaxRows) return false;
    for (int k = first; k < first + n; ++k) {
        r.a[k] = RecordReal(cursor);
        r.t[k] = RecordReal(cursor);
        if (wide) {
            r.d[k] = RecordReal(cursor);
            r.l[k] = RecordReal(cursor);
        }
        if (counted) r.rowIntegers[k] = RecordInt(cursor);
    }
    return true;
}

bool ReadTC0(TextCursor& cursor, ThermalConductivityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    r.fluidWord = RecordWord(cursor);
    int counts[4];
    for (int& n : counts) n = RecordInt(cursor);
    r.nDiluteNumerator = counts[0];
    r.nDiluteDenominator = counts[1];
    r.nResidualNumerator = counts[2];
    r.nResidualDenominator = counts[3];
    // One total covers the four groups because TC0 rows share one layout and lie back to back:
    // counts 2, 1, 10 and 4 give rows 0 to 16.
    const int rows = RecordRowTotal(counts, 4, ThermalConductivityRecord::kMaxRows);
    if (rows < 0) return false;
    // Without rows the three reducing values are not read either, and the next token is taken as
    // the enhancement word.
    if (rows > 0) {
        r.TredResidual = RecordReal(cursor);
        r.DredResidual = RecordReal(cursor);
        r.lambdaRedResidual = RecordReal(cursor);
        return ReadConductivityRows(cursor, r, 0, rows, true, true);
    }
    return true;
}

bool ReadTC1(TextCursor& cursor, ThermalConductivityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    r.nDiluteNumerator = RecordInt(cursor);
    r.nDiluteDenominator = RecordInt(cursor);
    int row = 0;
    if (r.nDiluteNumerator > 0) {
        r.TredDilute = RecordReal(cursor);
        r.lambdaRedDilute = RecordReal(cursor);
        if (!ReadConductivityRows(cursor, r, row, r.nDiluteNumerator, false)) return false;
        row += r.nDiluteNumerator;
    }
    // The denominator rows follow directly on the numerator rows and have no reducing values of
    // their own, so they are read even when the numerator is empty.
    if (!ReadConductivityRows(cursor, r, row, r.nDiluteDenominator, false)) return false;
    row += r.nDiluteDenominator;
    r.nResidualNumerator = RecordInt(cursor);
    r.nResidualDenominator = RecordInt(cursor);
    const int residual[2] = {r.nResidualNumerator, r.nResidualDenominator};
    // This total tests the residual groups alone; ReadConductivityRows then adds the dilute rows
    // before them. Ten dilute and 45 residual rows pass here and are refused there, since 55
    // exceeds 50.
    const int rows = RecordRowTotal(residual, 2, ThermalConductivityRecord::kMaxRows);
    if (rows < 0) return false;
    if (rows > 0) {
        r.TredResidual = RecordReal(cursor);
        r.DredResidual = RecordReal(cursor);
        r.lambdaRedResidual = RecordReal(cursor);
        if (!ReadConductivityRows(cursor, r, row, rows, true)) return false;
    }
    return true;
}

// A fixed layout of 31 tokens including the limits, with no counts and hence no way to be refused.
// The exponent n sits in t[2], beside its coefficient in a[2].
void ReadTC3(TextCursor& cursor, ThermalConductivityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    r.a[0] = RecordReal(cursor);  // sigma
    r.a[1] = RecordReal(cursor);  // epsilon/k
    r.a[2] = RecordReal(cursor);  // C
    r.t[2] = RecordReal(cursor);  // n
    for (int k = 3; k < 26; ++k) r.a[k] = RecordReal(cursor);
}

}  // namespace

const char* ReadEnhancementTK1(const char* text, EnhancementBlock& block, TransportLimits& limits, bool& fits)
{
    TextCursor cursor(text);
    ReadEnhancementHead(cursor, block, limits);
    const int rows = RecordRowTotal(block.counts, 3, EnhancementBlock::kMaxRows);
    fits = rows >= 0;
    if (!fits) return cursor.position;
    // The first two groups share one row layout and fill rows 0 to plain - 1; the third starts at
    // row plain. Counts 2, 1 and 3 give plain = 3 and rows 3 to 5 for the third group.
    const int plain = block.counts[0] + block.counts[1];
    if (plain > 0) {
        block.Tref1 = RecordReal(cursor);
        block.Dref1 = RecordReal(cursor);
        block.lambdaMult = RecordReal(cursor);
        for (int k = 0; k < plain; ++k) {
            for (double& v : block.rows[k]) v = RecordReal(cursor);
            block.rowIntegers[k][0] = RecordInt(cursor);
        }
    }
    if (block.counts[2] > 0) {
        block.Tref2 = RecordReal(cursor);
        block.Dref2 = RecordReal(cursor);
        for (int k = plain; k < rows; ++k) {
            block.rows[k][0] = RecordReal(cursor);
            block.rows[k][1] = RecordReal(cursor);
            // The first integer stands between the second and third real in the text, so these six
            // reads cannot be gathered into loops by type.
            block.rowIntegers[k][0] = RecordInt(cursor);
            block.rows[k][2] = RecordReal(cursor);
            block.rows[k][3] = RecordReal(cursor);
            block.rowIntegers[k][1] = RecordInt(cursor);
        }
    }
    return cursor.position;
}

const char* ReadEnhancementTK3(const char* text, EnhancementBlock& block, TransportLimits& limits, bool& fits)
{
    TextCursor cursor(text);
    ReadEnhancementHead(cursor, block, limits);
    fits = RecordRowTotal(block.counts, 2, EnhancementBlock::kMaxRows) >= 0;
    if (!fits) return cursor.position;
    if (block.counts[0] + block.counts[1] > 0) {
        block.Tref1 = RecordReal(cursor);
        block.Dref1 = RecordReal(cursor);
        block.lambdaMult = RecordReal(cursor);
        // The parameters are stored one to a row, in column 0, which keeps the named values in
        // reading order down the rows.
        for (int k = 0; k < block.counts[0]; ++k) block.rows[k][0] = RecordReal(cursor);
    }
    return cursor.position;
}

const char* ReadThermalConductivityRecord(const char* text, const std::string& modelWord, ThermalConductivityRecord& record, int& status)
{
    TextCursor cursor(text);
    status = 0;
    // Starting from a default record keeps values of an earlier section out of fields this layout
    // does not fill; the fluid pointer alone is carried over.
    ThermalConductivityRecord read;
    read.fluid = record.fluid;
    bool fits = true;
    // An unknown word returns at once with status 0, the text position unmoved and the caller's
    // record untouched.
    if (modelWord == "TC0") fits = ReadTC0(cursor, read);
    else if (modelWord == "TC1") fits = ReadTC1(cursor, read);
    else if (modelWord == "TC3") ReadTC3(cursor, read);
    else return cursor.position;
    // The enhancement word is consumed whatever it is; one that is not tested here leaves the
    // block at its defaults. TK3 and TK6 share a layout.
    if (fits) {
        read.enhancementWord = RecordWord(cursor);
        if (read.enhancementWord == "TK1")
            cursor.position = ReadEnhancementTK1(cursor.position, read.enhancement, read.limits, fits);
        else if (read.enhancementWord == "TK3" || read.enhancementWord == "TK6")
            cursor.position = ReadEnhancementTK3(cursor.position, read.enhancement, read.limits, fits);
    }
    if (!fits) {
        status = kRecordOverCapacity;
        return cursor.position;
    }
    record = read;
    return cursor.position;
}
