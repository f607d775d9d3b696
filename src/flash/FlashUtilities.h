#pragma once
// Small utilities the flashes, reactors and models share: phase access of a
// fluid, the reset of a phase's cached property values with the phase state
// setters that use it, the classification of flash return codes, the saving
// of a flash's input fluid, and row-pointer matrices used as vector pools.
// (The bounded exponential lives in foundation/BoundedExp.h, the checked
// byte count in foundation/numerics/SafeMath.h.)
#include <cstddef>
#include <memory>

class CachedPropValue;
class FlashFluid;
class FlashPhase;

// The fluid's phase at index; null when index is outside its phase list.
FlashPhase* GetFlashFluidPhase(int index, const FlashFluid& fluid);

// Reset kinds of ResetPhaseCachedValues.
enum FlashCacheResetKind : int {
    kResetSpecifiedValues = 0,
    kResetCalculatedValues = 1,
    kResetAllValues = 2,
};

// Every record of the phase that holds a value (state not 2) is reset when
// its state equals kind or kind is 2: kind 1 drops calculated values and keeps
// the specified ones, 0 the reverse, 2 all. One pass, no allocation.
void ResetPhaseCachedValues(FlashPhase& phase, int kind);
// Store a changed pressure (kPa) or temperature (K) and drop the calculated
// records; the same value keeps every record.
void SetPhasePressure(FlashPhase& phase, double P);
void SetPhaseTemperature(FlashPhase& phase, double T);

// 1 for a code >= 0 (success or another outcome), 2 for -2 and -3 (unstable
// or incomplete, the result usable), 0 for every other failure.
int ClassifyFlashReturnCode(int code);

// The part of a flash object that keeps its input fluid for restoring after a
// failure: the keep-input flag of the current run and the copy, made on
// first need and reused afterwards.
struct FlashInputKeeper {
    int keepInput = 0;
    std::unique_ptr<FlashFluid> inputCopy;

    FlashInputKeeper();
    ~FlashInputKeeper();
};
// Nothing unless keepInput is 1; then copies the fluid into the (reused) copy.
void SaveInputFluidCopy(FlashInputKeeper& flash, const FlashFluid& fluid);

// Rows of equal length, each allocated on its own; a pool of vectors hands
// out row (cursor - 1) after incrementing the cursor.
template <class T>
struct RowPointerMatrixOf {
    T** rows = nullptr;
    int ncols = 0;
    int nrows = 0;
    int cursor = 0;
};
using RowPointerMatrix = RowPointerMatrixOf<double>;
using IntRowPointerMatrix = RowPointerMatrixOf<int>;

// nrows <= 0: an empty record; ncols <= 0: nrows null rows. Rows are not
// initialised. A total size that does not fit the address space throws
// std::bad_alloc before anything is allocated. An old content is not freed:
// free it first.
RowPointerMatrix& AllocDoubleMatrix(RowPointerMatrix& m, int nrows, int ncols);
IntRowPointerMatrix& AllocIntMatrix(IntRowPointerMatrix& m, int nrows, int ncols);
// Frees every row and the row array and zeroes the record; nothing for an empty one.
void FreeDoubleMatrix(RowPointerMatrix& m);
void FreeDoubleMatrix(IntRowPointerMatrix& m);
