#pragma once
// The outside reference-fluid library behind the "KYRRefProp" package. The
// system ships no such library: a host that owns it installs the file
// <DBPath>/RefProp/librefprop.so with its fluid files. The binding loads it
// once, through checks that refuse anything but a file owned by root or the
// current user, not writable by group or others, inside that folder; a
// refusal leaves the library unloaded so the next call tries again.
//
// Process-wide state, one caller at a time (the library holds one
// configuration for the whole process).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tov {

struct RefPropFluid {
    std::string casNumber;
    std::string name;
};

// Set-up codes the callers tell apart.
inline constexpr long kRefPropOk = 0;
inline constexpr long kRefPropNothingToSetUp = -191;
inline constexpr long kRefPropCannotOpenFile = 101;
inline constexpr long kRefPropFluidMissing = 777;
// The library was refused or not found; RefPropRefusal() names the reason.
inline constexpr long kRefPropLibraryUnavailable = 901;
inline constexpr long kRefPropTooManyFluids = 902;
// The fluid-file list or a path would not fit the library's text buffers.
inline constexpr long kRefPropTextTooLong = 903;

inline constexpr int kRefPropMaxFluids = 20;
inline constexpr size_t kRefPropFileListLength = 5100;
inline constexpr size_t kRefPropPathLength = 255;

// The entry points the property classes call; texts are fixed-length
// buffers whose lengths follow the arguments.
struct RefPropEntryPoints {
    void (*SETUPdll)(int*, char*, char*, char*, int*, char*, size_t, size_t, size_t, size_t) = nullptr;
    void (*TPRHOdll)(double*, double*, double*, int*, int*, double*, int*, char*, size_t) = nullptr;
    void (*FGCTYdll)(double*, double*, double*, double*) = nullptr;
    void (*ENTHALdll)(double*, double*, double*, double*) = nullptr;
    void (*ENTROdll)(double*, double*, double*, double*) = nullptr;
    void (*CVCPdll)(double*, double*, double*, double*, double*) = nullptr;
    void (*DPDDdll)(double*, double*, double*, double*) = nullptr;
    void (*DDDTdll)(double*, double*, double*, double*) = nullptr;
    void (*THERMdll)(double*, double*, double*, double*, double*, double*, double*, double*, double*, double*, double*) = nullptr;
    void (*THERM3dll)(double*, double*, double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                      double*) = nullptr;
    void (*TRNPRPdll)(double*, double*, double*, double*, double*, int*, char*, size_t) = nullptr;
    void (*SURFTdll)(double*, double*, double*, double*, int*, char*, size_t) = nullptr;
};

// Loads the library from <dbPath>/RefProp once; true when it is loaded.
// Every refusal is logged once per reason through the sink (when set).
bool LoadRefPropLibrary(const std::string& dbPath);
bool RefPropLibraryLoaded();
// The resolved entry points; null while the library is not loaded.
const RefPropEntryPoints* RefPropEntries();
// The reason of the last refusal, e.g. "REFPROP library not found at <path>".
const std::string& RefPropRefusal();
using RefPropLogSink = void (*)(const std::string& message);
void SetRefPropLogSink(RefPropLogSink sink);

// Index of the fluid-table row for a compound (first row whose name equals
// name or whose CAS equals cas, both exact); -1 when none.
int FindRefPropFluidRow(const std::string& cas, const std::string& name);
const char* RefPropFluidFile(int row);
int RefPropFluidTableSize();
// The "|"-joined list of full fluid-file paths under folder; false (list
// empty) when a fluid has no row (code 777) or the list would not fit.
long BuildRefPropFileList(const std::vector<RefPropFluid>& fluids, const std::string& folder, std::string& list);

// Configures the library for the fluids with its files under <dbPath>/RefProp.
// -191 for no fluids, 902 for more than 20, 777 for a fluid without a
// file, 903 for texts that do not fit, 901 when the library is refused or
// absent, else the library's own code (0 configured).
long SetupRefPropMixture(const std::vector<RefPropFluid>& fluids, const std::string& dbPath);

// The configuration the library holds: the serial of the package last set
// up and its fluid count (0, 0 at start); every set-up changes it, a failed
// one included.
struct RefPropConfiguration {
    uint64_t serial = 0;
    int count = 0;
};
RefPropConfiguration& RefPropLastConfiguration();

// Forgets a loaded library (tests only; the library itself stays mapped).
void ResetRefPropLibraryForTests();

}  // namespace tov
