/*
 * Reads a viscosity section into a record and the collision-integral block behind it into the
 * fluid. ReadViscosityRecord chooses the layout by the model word; the layout readers take counts
 * first, then reducing values, then rows, packing the groups one behind another in shared arrays.
 * Each reader works on a local copy that is stored after its counts pass, so a refusal leaves the
 * earlier data in place. The collision block is read before the record is stored, because a
 * failure there must hold back both.
 */
#include "models/referencefluids/ViscosityRecord.h"

#include <cstdlib>

#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

// In VS0 and VS1 this is read only when there are dilute rows. Otherwise the collision word stays
// empty, and no collision block is looked for afterwards.
void ReadDiluteHead(TextCursor& cursor, ViscosityRecord& r)
{
    r.collisionWord = RecordWord(cursor);
    r.sigma = RecordReal(cursor);
    r.epsilonOverK = RecordReal(cursor);
}

// Reads n rows of the given width from row `first` on; false (nothing read)
// when they pass the capacity.
bool ReadViscosityRows(TextCursor& cursor, ViscosityRecord& r, int first, long n, int width)
{
    // Tested before any token is taken: row 30 with n = 9 would end at 39, past the 38 rows, while
    // n = 0 succeeds and reads nothing.
    if (n < 0 || first + n > ViscosityRecord::kMaxRows) return false;
    for (long k = first; k < first + n; ++k) {
        r.a[k] = RecordReal(cursor);
        r.t[k] = RecordReal(cursor);
        // Width 4 has no e column. Its e stays 0, so the close-packed factor raised to e is 1 in
        // those terms.
        if (width == 4) {
            r.d[k] = RecordReal(cursor);
            r.l[k] = RecordInt(cursor);
        } else if (width == 5) {
            r.d[k] = RecordReal(cursor);
            r.e[k] = RecordReal(cursor);
            r.l[k] = RecordInt(cursor);
        }
    }
    return true;
}

bool ReadVS0(TextCursor& cursor, ViscosityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    r.fluidWord = RecordWord(cursor);
    // The pointers stand in the order of the tokens; index 0 is the dilute count, which the loop
    // further down leaves out.
    int* counts[] = {&r.nDilute, &r.nInitial, &r.nClosePacked, &r.nSimple, &r.nNumerator, &r.nDenominator, &r.nExpNumerator, &r.nExpDenominator};
    for (int* n : counts) *n = RecordInt(cursor);
    int row = 0;
    if (r.nDilute > 0) {
        ReadDiluteHead(cursor, r);
        r.TredDilute = RecordReal(cursor);
        r.etaRedDilute = RecordReal(cursor);
        if (!ReadViscosityRows(cursor, r, 0, r.nDilute, 2)) return false;
        row = r.nDilute;
    }
    long rest = 0;
    for (int i = 1; i < 8; ++i) {
        // A negative count is refused here for the close-packed group too; the sign that VS1 gives
        // a meaning is not accepted in this layout.
        if (*counts[i] < 0) return false;
        rest += *counts[i];
    }
    if (rest > 0) {
        r.TredResidual = RecordReal(cursor);
        r.DredResidual = RecordReal(cursor);
        r.etaRedResidual = RecordReal(cursor);
        // The seven remaining groups share one set of reducing values and one width, so they are
        // read in a single run behind the dilute rows.
        if (!ReadViscosityRows(cursor, r, row, rest, 5)) return false;
    }
    r.closingWord = RecordWord(cursor);
    return true;
}

bool ReadVS1(TextCursor& cursor, ViscosityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    int row = 0;
    r.nDilute = RecordInt(cursor);
    if (r.nDilute > 0) {
        ReadDiluteHead(cursor, r);
        r.TredDilute = RecordReal(cursor);
        r.etaRedDilute = RecordReal(cursor);
        if (!ReadViscosityRows(cursor, r, row, r.nDilute, 2)) return false;
        row += r.nDilute;
    }
    r.nInitial = RecordInt(cursor);
    if (r.nInitial > 0) {
        r.TredInitial = RecordReal(cursor);
        r.BRed = RecordReal(cursor);
        if (!ReadViscosityRows(cursor, r, row, r.nInitial, 2)) return false;
        row += r.nInitial;
    }
    // The six counts come together before any residual row, so they must all be consumed before
    // the rows can be placed.
    int* counts[] = {&r.nClosePacked, &r.nSimple, &r.nNumerator, &r.nDenominator, &r.nExpNumerator, &r.nExpDenominator};
    bool any = false;
    for (int* n : counts) {
        *n = RecordInt(cursor);
        // Nonzero rather than positive, because a close-packed count of -3 also has rows. A
        // negative value in another group gets past this and is refused by RecordRowTotal.
        any = any || *n != 0;
    }
    if (any) {
        r.TredResidual = RecordReal(cursor);
        r.DredResidual = RecordReal(cursor);
        r.etaRedResidual = RecordReal(cursor);
        // The sign chooses the formula, not the amount of text: 3 and -3 both have three rows.
        const long closePacked = std::labs(r.nClosePacked);
        if (!ReadViscosityRows(cursor, r, row, closePacked, 2)) return false;
        row += static_cast<int>(closePacked);
        const int plain[3] = {r.nSimple, r.nNumerator, r.nDenominator};
        // This checks the three groups by themselves; ReadViscosityRows checks them again with the
        // rows already placed. With row = 10 and 30 rows here, the first test passes and the
        // second refuses 40.
        const int rows5 = RecordRowTotal(plain, 3, ViscosityRecord::kMaxRows);
        if (rows5 < 0 || !ReadViscosityRows(cursor, r, row, rows5, 5)) return false;
        row += rows5;
        const int exponential[2] = {r.nExpNumerator, r.nExpDenominator};
        const int rows4 = RecordRowTotal(exponential, 2, ViscosityRecord::kMaxRows);
        if (rows4 < 0 || !ReadViscosityRows(cursor, r, row, rows4, 4)) return false;
    }
    // Read even when the residual part is empty, since a collision-integral block starts at the
    // token behind it.
    r.closingWord = RecordWord(cursor);
    return true;
}

bool ReadVS2(TextCursor& cursor, ViscosityRecord& r)
{
    ReadTransportLimits(cursor, r.limits);
    ReadDiluteHead(cursor, r);
    r.a[0] = RecordReal(cursor);
    r.t[0] = RecordReal(cursor);
    // Twelve coefficients without exponents, placed from index 1 because a[0] holds the dilute
    // coefficient. The layout has a fixed size, so it is not refused.
    for (int k = 1; k <= 12; ++k) r.a[k] = RecordReal(cursor);
    r.closingWord = RecordWord(cursor);
    return true;
}

}  // namespace

const char* ReadViscosityRecord(const char* text, const std::string& modelWord, ViscosityRecord& record, PureFluid& fluid, int& status)
{
    TextCursor cursor(text);
    status = 0;
    ViscosityRecord read;
    read.fluid = record.fluid;
    bool fits = true, blocks = false;
    // Another word takes no tokens, and the record is then replaced by a default one that keeps
    // its fluid pointer.
    if (modelWord == "VS0") {
        fits = ReadVS0(cursor, read);
    } else if (modelWord == "VS1") {
        fits = ReadVS1(cursor, read);
        blocks = true;
    } else if (modelWord == "VS2") {
        fits = ReadVS2(cursor, read);
        blocks = true;
    }
    if (!fits) {
        status = kRecordOverCapacity;
        return cursor.position;
    }
    if (blocks && (read.collisionWord == "CI1" || read.collisionWord == "CI2")) {
        // The block readers store into the fluid only on success, so after a failure neither the
        // fluid nor the record has changed.
        const char* after = read.collisionWord == "CI1" ? ReadCollisionIntegralCI1(cursor.position, fluid, status)
                                                         : ReadCollisionIntegralCI2(cursor.position, fluid, status);
        cursor.position = after;
        if (status != 0) return cursor.position;
    }
    record = read;
    return cursor.position;
}

namespace {

// The two reals and the term count that open a collision-integral block; -1
// when the count is outside 0..capacity.
int ReadCollisionHead(TextCursor& cursor, double* reals, int capacity)
{
    reals[0] = RecordReal(cursor);
    reals[1] = RecordReal(cursor);
    // A count equal to the capacity is accepted, and so is 0, which leaves a form without terms.
    const int n = RecordInt(cursor);
    return n >= 0 && n <= capacity ? n : -1;
}

}  // namespace

const char* ReadCollisionIntegralCI1(const char* text, PureFluid& fluid, int& status)
{
    TextCursor cursor(text);
    // Starting from the fluid's present data preserves the CI2 form while CI1 is replaced.
    // Coefficients beyond the new count also remain, but the sum stops at the count.
    CollisionIntegralData read = fluid.collision;
    const int n = ReadCollisionHead(cursor, read.firstReals, CollisionIntegralData::kMaxFirst);
    status = n < 0 ? kRecordOverCapacity : 0;
    if (n < 0) return cursor.position;
    read.firstCount = n;
    for (int k = 0; k < n; ++k) {
        read.firstCoefficient[k] = RecordReal(cursor);
        read.firstExponent[k] = RecordInt(cursor);
    }
    fluid.collision = read;
    return cursor.position;
}

const char* ReadCollisionIntegralCI2(const char* text, PureFluid& fluid, int& status)
{
    TextCursor cursor(text);
    CollisionIntegralData read = fluid.collision;
    const int n = ReadCollisionHead(cursor, read.secondReals, CollisionIntegralData::kMaxSecond);
    status = n < 0 ? kRecordOverCapacity : 0;
    if (n < 0) return cursor.position;
    read.secondCount = n;
    // Coefficients alone are stored, since CollisionIntegral derives each exponent from the
    // position; their order therefore matters.
    for (int k = 0; k < n; ++k) read.secondCoefficient[k] = RecordReal(cursor);
    fluid.collision = read;
    return cursor.position;
}
