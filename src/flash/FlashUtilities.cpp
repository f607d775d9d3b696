/*
 * Keeps a phase's cached property values in step with its pressure and temperature, sorts flash
 * return codes, saves input fluids and manages row-pointer matrices. The phase setters store a
 * changed value first and then drop the calculated records. Both matrix types share the templates
 * Allocate and Free, and a record receives its row array only once all its rows exist.
 */
#include "flash/FlashUtilities.h"

#include <cstdint>
#include <limits>
#include <new>

#include "flash/FlashFluid.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/CachedPropValue.h"
#include "properties/framework/FlashPhase.h"

FlashPhase* GetFlashFluidPhase(int index, const FlashFluid& fluid) { return fluid.Phase(index); }

void ResetPhaseCachedValues(FlashPhase& phase, int kind)
{
    for (int id = 0; id < FlashPhase::kRecordCount; ++id) {
        CachedPropValue& record = *phase.Record(id);
        const int state = record.State();
        // Records without a value are skipped before the kind test, because kResetAllValues would
        // otherwise reset them too.
        if (state == CachedPropValue::kNotComputed) continue;
        if (kind == kResetAllValues || state == kind) ResetCachedPropValue(record);
    }
}

void SetPhasePressure(FlashPhase& phase, double P)
{
    // The comparison is exact, so even a tiny change drops the calculated records. A NaN equals
    // nothing and therefore always stores and resets.
    if (P == phase.Pressure()) return;
    phase.SetPressure(P);
    ResetPhaseCachedValues(phase, kResetCalculatedValues);
}

void SetPhaseTemperature(FlashPhase& phase, double T)
{
    if (T == phase.Temperature()) return;
    phase.SetTemperature(T);
    ResetPhaseCachedValues(phase, kResetCalculatedValues);
}

int ClassifyFlashReturnCode(int code)
{
    if (code >= 0) return 1;
    if (code == -2 || code == -3) return 2;
    return 0;
}

// Constructor and destructor are defined here, where FlashFluid is a complete type, as the
// unique_ptr needs to delete the copy.
FlashInputKeeper::FlashInputKeeper() = default;
FlashInputKeeper::~FlashInputKeeper() = default;

void SaveInputFluidCopy(FlashInputKeeper& flash, const FlashFluid& fluid)
{
    if (flash.keepInput != 1) return;
    KeepFluidCopy(flash.inputCopy, fluid);
}

namespace {

template <class T>
RowPointerMatrixOf<T>& Allocate(RowPointerMatrixOf<T>& m, int nrows, int ncols)
{
    // The record is emptied before anything can throw, so a failed allocation leaves an empty
    // record that Free accepts.
    m.rows = nullptr;
    m.ncols = 0;
    m.nrows = 0;
    m.cursor = 0;
    if (nrows <= 0) return m;
    // Refuse the whole block before allocating any part of it.
    const std::size_t rowBytes = tov::CheckedByteCount(nrows, 1, sizeof(T*));
    const std::size_t dataBytes = tov::CheckedByteCount(nrows, ncols > 0 ? ncols : 0, sizeof(T));
    if (dataBytes > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) - rowBytes)
        throw std::bad_alloc();
    // The trailing parentheses null every row pointer, so the catch block can delete all rows,
    // reached or not, and ncols <= 0 yields valid null rows.
    T** rows = new T*[static_cast<std::size_t>(nrows)]();
    if (ncols > 0) {
        try {
            for (int r = 0; r < nrows; ++r) rows[r] = new T[static_cast<std::size_t>(ncols)];
        } catch (...) {
            for (int r = 0; r < nrows; ++r) delete[] rows[r];
            delete[] rows;
            throw;
        }
        m.ncols = ncols;
    }
    m.rows = rows;
    m.nrows = nrows;
    return m;
}

template <class T>
void Free(RowPointerMatrixOf<T>& m)
{
    if (m.rows == nullptr) return;
    for (int r = 0; r < m.nrows; ++r) {
        delete[] m.rows[r];
        m.rows[r] = nullptr;
    }
    delete[] m.rows;
    m.rows = nullptr;
    m.ncols = 0;
    m.nrows = 0;
    m.cursor = 0;
}

}  // namespace

RowPointerMatrix& AllocDoubleMatrix(RowPointerMatrix& m, int nrows, int ncols) { return Allocate(m, nrows, ncols); }

IntRowPointerMatrix& AllocIntMatrix(IntRowPointerMatrix& m, int nrows, int ncols) { return Allocate(m, nrows, ncols); }

void FreeDoubleMatrix(RowPointerMatrix& m) { Free(m); }

void FreeDoubleMatrix(IntRowPointerMatrix& m) { Free(m); }
