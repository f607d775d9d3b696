/*
 * Binds the REFPROP shared library at run time and sets it up for a mixture. A set-up maps each
 * compound to a fluid file through a fixed table, checks that the texts fit, loads the library if
 * needed and then calls its SETUPdll entry. Loading checks path, owner and permissions before the
 * library is opened, and publishes the entry points only when they have all been found. All state
 * sits in one process-wide object without a lock, so callers must take turns.
 */
#include "platform/RefPropLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "platform/DynamicLibrary.h"

namespace tov {

namespace {

namespace fs = std::filesystem;

struct FluidRow {
    const char* cas;
    const char* name;
    const char* file;
};

// Search order matters: the first row whose name or CAS matches is taken.
constexpr FluidRow kFluidTable[] = {
    {"67-64-1", "ACETONE", "acetone.fld"},
    {"7664-41-7", "AMMONIA", "ammonia.fld"},
    {"7440-37-1", "ARGON", "argon.fld"},
    {"71-43-2", "BENZENE", "benzene.fld"},
    {"106-97-8", "n-BUTANE", "butane.fld"},
    {"106-98-9", "1-BUTENE", "1butene.fld"},
    {"124-38-9", "CARBON DIOXIDE", "co2.fld"},
    {"630-08-0", "CARBON MONOXIDE", "co.fld"},
    {"463-58-1", "CARBONYL SULFIDE", "cos.fld"},
    {"590-18-1", "cis-2-BUTENE", "c2butene.fld"},
    {"110-82-7", "CYCLOHEXANE", "cyclohex.fld"},
    {"75-19-4", "CYCLOPROPANE", "cyclopro.fld"},
    {"124-18-5", "n-DECANE", "decane.fld"},
    {"7782-39-0", "DEUTERIUM", "d2.fld"},
    {"115-10-6", "DIMETHYL ETHER", "dme.fld"},
    {"112-40-3", "n-DODECANE", "c12.fld"},
    {"74-84-0", "ETHANE", "ethane.fld"},
    {"64-17-5", "ETHANOL", "ethanol.fld"},
    {"74-85-1", "ETHYLENE", "ethylene.fld"},
    {"7789-20-0", "HEAVY WATER", "d2o.fld"},
    {"7440-59-7", "HELIUM-4", "helium.fld"},
    {"142-82-5", "n-HEPTANE", "heptane.fld"},
    {"110-54-3", "n-HEXANE", "hexane.fld"},
    {"1333-74-0", "HYDROGEN", "hydrogen.fld"},
    {"7783-06-4", "HYDROGEN SULFIDE", "h2s.fld"},
    {"75-28-5", "ISOBUTANE", "isobutan.fld"},
    {"115-11-7", "ISOBUTENE", "ibutene.fld"},
    {"107-83-5", "2-METHYLPENTANE", "ihexane.fld"},
    {"78-78-4", "ISOPENTANE", "ipentane.fld"},
    {"7439-90-9", "KRYPTON", "krypton.fld"},
    {"74-82-8", "METHANE", "methane.fld"},
    {"67-56-1", "METHANOL", "methanol.fld"},
    {"7440-01-9", "NEON", "neon.fld"},
    {"463-82-1", "NEOPENTANE", "neopentn.fld"},
    {"7727-37-9", "NITROGEN", "nitrogen.fld"},
    {"7783-54-2", "NITROGEN TRIFLUORIDE", "nf3.fld"},
    {"10024-97-2", "NITROUS OXIDE", "n2o.fld"},
    {"111-84-2", "n-NONANE", "nonane.fld"},
    {"111-65-9", "n-OCTANE", "octane.fld"},
    {"7782-44-7", "OXYGEN", "oxygen.fld"},
    {"1333-74-0p", "PARAHYDROGEN", "parahyd.fld"},
    {"109-66-0", "n-PENTANE", "pentane.fld"},
    {"355-25-9", "DECAFLUOROBUTANE", "c4f10.fld"},
    {"678-26-2", "perfluoroisopentane", "c5f12.fld"},
    {"74-98-6", "PROPANE", "propane.fld"},
    {"115-07-1", "PROPYLENE", "propylen.fld"},
    {"74-99-7", "METHYLACETYLENE", "propyne.fld"},
    {"75-69-4", "TRICHLOROFLUOROMETHANE", "R11.fld"},
    {"76-13-1", "1,1,2-TRICHLOROTRIFLUOROETHANE", "R113.fld"},
    {"76-14-2", "1,2-DICHLOROTETRAFLUOROETHANE", "R114.fld"},
    {"76-15-3", "CHLOROPENTAFLUOROETHANE", "R115.fld"},
    {"76-16-4", "HEXAFLUOROETHANE", "R116.fld"},
    {"75-71-8", "DICHLORODIFLUOROMETHANE", "R12.fld"},
    {"306-83-2", "2,2-DICHLORO-1,1,1-TRIFLUOROETHANE", "R123.fld"},
    {"2837-89-0", "2-CHLORO-1,1,1,2-TETRAFLUOROETHANE", "R124.fld"},
    {"354-33-6", "PENTAFLUOROETHANE", "R125.fld"},
    {"75-72-9", "CHLOROTRIFLUOROMETHANE", "R13.fld"},
    {"811-97-2", "1,1,1,2-TETRAFLUOROETHANE", "R134a.fld"},
    {"75-73-0", "CARBON TETRAFLUORIDE", "R14.fld"},
    {"1717-00-6", "1,1-DICHLORO-1-FLUOROETHANE", "R141b.fld"},
    {"75-68-3", "1-CHLORO-1,1-DIFLUOROETHANE", "R142b.fld"},
    {"420-46-2", "1,1,1-TRIFLUOROETHANE", "R143a.fld"},
    {"75-37-6", "1,1-DIFLUOROETHANE", "R152a.fld"},
    {"75-43-4", "DICHLOROFLUOROMETHANE", "R21.fld"},
    {"76-19-7", "OCTAFLUOROPROPANE", "R218.fld"},
    {"75-45-6", "CHLORODIFLUOROMETHANE", "R22.fld"},
    {"431-89-0", "1,1,1,2,3,3,3-HEPTAFLUOROPROPANE", "R227ea.fld"},
    {"75-46-7", "TRIFLUOROMETHANE", "R23.fld"},
    {"431-63-0", "1,1,1,2,3,3-HEXAFLUOROPROPANE", "R236ea.fld"},
    {"690-39-1", "1,1,1,3,3,3-HEXAFLUOROPROPANE", "R236fa.fld"},
    {"679-86-7", "1,1,2,2,3-PENTAFLUOROPROPANE", "R245ca.fld"},
    {"460-73-1", "1,1,1,3,3-PENTAFLUOROPROPANE", "R245fa.fld"},
    {"75-10-5", "DIFLUOROMETHANE", "R32.fld"},
    {"406-58-6", "1,1,1,3,3-pentafluorobutane", "R365mfc.fld"},
    {"593-53-3", "METHYL FLUORIDE", "R41.fld"},
    {"115-25-3", "OCTAFLUOROCYCLOBUTANE", "RC318.fld"},
    {"7446-09-5", "SULFUR DIOXIDE", "so2.fld"},
    {"2551-62-4", "SULFUR HEXAFLUORIDE", "sf6.fld"},
    {"108-88-3", "TOLUENE", "toluene.fld"},
    {"624-64-6", "trans-2-BUTENE", "t2butene.fld"},
    {"2314-97-8", "trifluoroiodomethane", "trifluoroiodomethane.fld"},
    {"7732-18-5", "WATER", "water.fld"},
    {"7440-63-3", "XENON", "xenon.fld"},
};

// The loaded flag decides whether entries may be used: it is set after library and entries are
// filled, and the accessors go by it.
struct Binding {
    std::unique_ptr<platform::DynamicLibrary> library;  // never unloaded
    RefPropEntryPoints entries;
    bool loaded = false;
    std::string refusal;
    std::set<std::string> logged;
    RefPropLogSink sink = nullptr;
    RefPropConfiguration last;
};

Binding& State()
{
    // Built on first use, so it is ready even when another static initializer calls in.
    static Binding binding;
    return binding;
}

// Keeps the latest reason for RefPropRefusal but passes each distinct text to the sink only once,
// so a caller that retries in a loop does not flood the log. The constant false lets callers
// refuse and return in one statement.
bool Refuse(const std::string& reason)
{
    Binding& b = State();
    b.refusal = reason;
    if (b.logged.insert(reason).second && b.sink != nullptr) b.sink(reason);
    return false;
}

bool WritableByOthers(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }
// The effective user counts, not the real one; files installed by root are accepted too.
bool OwnedByUs(const struct stat& st) { return st.st_uid == 0 || st.st_uid == geteuid(); }

// Looks up one entry point and stores it in slot, which stays unchanged on failure. The cast
// cannot check the signature, so the pointer types in RefPropEntryPoints must match the library.
// missing keeps the first name that failed, for the refusal text.
template <typename F>
bool Resolve(const platform::DynamicLibrary& library, const char* name, F& slot, std::string& missing)
{
    void* address = library.Symbol(name);
    if (address == nullptr) {
        if (missing.empty()) missing = name;
        return false;
    }
    slot = reinterpret_cast<F>(address);
    return true;
}

// Copies text into a blank-padded buffer of the library's fixed length.
void FillBuffer(std::vector<char>& buffer, const std::string& text, size_t length)
{
    // One extra byte holds the terminator. The copy below has no bound of its own, so the caller
    // must make sure that text is no longer than length: "DEF" with length 3 just fits.
    buffer.assign(length + 1, ' ');
    std::memcpy(buffer.data(), text.data(), text.size());
    buffer[length] = '\0';
}

}  // namespace

bool LoadRefPropLibrary(const std::string& dbPath)
{
    Binding& b = State();
    // Once a library is loaded, dbPath is no longer looked at; a call with another folder still
    // answers true for the first library.
    if (b.loaded) return true;
    if (dbPath.empty()) return Refuse("REFPROP library not loaded: DBPath is empty");
    const fs::path base(dbPath);
    if (!base.is_absolute()) return Refuse("REFPROP library not loaded: DBPath is not absolute: " + dbPath);
    const fs::path folder = base / "RefProp";
    const fs::path file = folder / "librefprop.so";
    std::error_code ec;
    if (!fs::exists(file, ec)) return Refuse("REFPROP library not found at " + file.string());
    // Both paths are resolved through symbolic links before they are compared. A link to another
    // file in the same folder passes, a link that leads elsewhere or into a subfolder does not,
    // and the folder may itself be reached through a link.
    const fs::path realFolder = fs::canonical(folder, ec);
    if (ec) return Refuse("REFPROP library not found at " + file.string());
    const fs::path realFile = fs::canonical(file, ec);
    if (ec) return Refuse("REFPROP library not found at " + file.string());
    if (realFile.parent_path() != realFolder)
        return Refuse("REFPROP library refused: " + file.string() + " leads outside " + folder.string());
    struct stat fileStat {};
    struct stat folderStat {};
    if (stat(realFile.c_str(), &fileStat) != 0 || !S_ISREG(fileStat.st_mode))
        return Refuse("REFPROP library refused: " + file.string() + " is not a regular file");
    if (!OwnedByUs(fileStat)) return Refuse("REFPROP library refused: " + file.string() + " is owned by another user");
    if (WritableByOthers(fileStat)) return Refuse("REFPROP library refused: " + file.string() + " is group- or world-writable");
    // Whoever can write to the folder can replace the file in it, even when the file itself is
    // read-only.
    if (stat(realFolder.c_str(), &folderStat) != 0 || WritableByOthers(folderStat))
        return Refuse("REFPROP library refused: folder " + folder.string() + " is group- or world-writable");
    std::string error;
    // Opens the resolved path, the one the checks above looked at, and not the link.
    std::unique_ptr<platform::DynamicLibrary> library = platform::DynamicLibrary::Open(realFile.string(), error);
    if (library == nullptr) return Refuse("REFPROP library cannot be loaded from " + file.string() + ": " + error);
    // Entry points are gathered in a local copy. If one is missing, the shared state keeps its old
    // entries and the local library object closes the handle on return.
    RefPropEntryPoints e;
    std::string missing;
    bool all = Resolve(*library, "SETUPdll", e.SETUPdll, missing);
    // Resolve stands left of && so that it runs even after an earlier failure; the other way round
    // the remaining lookups would be skipped.
    all = Resolve(*library, "TPRHOdll", e.TPRHOdll, missing) && all;
    all = Resolve(*library, "FGCTYdll", e.FGCTYdll, missing) && all;
    all = Resolve(*library, "ENTHALdll", e.ENTHALdll, missing) && all;
    all = Resolve(*library, "ENTROdll", e.ENTROdll, missing) && all;
    all = Resolve(*library, "CVCPdll", e.CVCPdll, missing) && all;
    all = Resolve(*library, "DPDDdll", e.DPDDdll, missing) && all;
    all = Resolve(*library, "DDDTdll", e.DDDTdll, missing) && all;
    all = Resolve(*library, "THERMdll", e.THERMdll, missing) && all;
    all = Resolve(*library, "THERM3dll", e.THERM3dll, missing) && all;
    all = Resolve(*library, "TRNPRPdll", e.TRNPRPdll, missing) && all;
    all = Resolve(*library, "SURFTdll", e.SURFTdll, missing) && all;
    if (!all) return Refuse("REFPROP library at " + file.string() + " lacks the entry point " + missing);
    // The commit: nothing below can refuse any more, and the reason of an earlier refusal is
    // dropped.
    b.library = std::move(library);
    b.entries = e;
    b.loaded = true;
    b.refusal.clear();
    return true;
}

bool RefPropLibraryLoaded() { return State().loaded; }
// Points into the process-wide object, so a reset clears the entries behind a pointer that a
// caller has kept.
const RefPropEntryPoints* RefPropEntries() { return State().loaded ? &State().entries : nullptr; }
const std::string& RefPropRefusal() { return State().refusal; }
void SetRefPropLogSink(RefPropLogSink sink) { State().sink = sink; }
// A writable reference: callers record here which package the library was set up for.
RefPropConfiguration& RefPropLastConfiguration() { return State().last; }

// Clearing the logged reasons lets the same refusal reach the sink again. The sink itself stays
// set.
void ResetRefPropLibraryForTests()
{
    Binding& b = State();
    b.loaded = false;
    b.entries = RefPropEntryPoints();
    b.refusal.clear();
    b.logged.clear();
    b.last = RefPropConfiguration();
    // The library object is kept mapped: a later load of the same file maps it again.
    static std::vector<std::unique_ptr<platform::DynamicLibrary>> kept;
    // Without this move, the next successful load would assign over the old object and close its
    // handle.
    if (b.library != nullptr) kept.push_back(std::move(b.library));
}

// Name and CAS are tested together row by row, so an earlier row that matches by CAS beats a later
// one that matches by name: CAS "1333-74-0" with the name "PARAHYDROGEN" gives the HYDROGEN row.
// The comparison is exact, case included.
int FindRefPropFluidRow(const std::string& cas, const std::string& name)
{
    for (int i = 0; i < RefPropFluidTableSize(); ++i)
        if (name == kFluidTable[i].name || cas == kFluidTable[i].cas) return i;
    return -1;
}

// The -1 of a failed search is accepted here and gives "".
const char* RefPropFluidFile(int row) { return row >= 0 && row < RefPropFluidTableSize() ? kFluidTable[row].file : ""; }
int RefPropFluidTableSize() { return static_cast<int>(sizeof(kFluidTable) / sizeof(kFluidTable[0])); }

// The list is built aside and handed over only on success, so after an error the caller holds an
// empty list and never a partial one.
long BuildRefPropFileList(const std::vector<RefPropFluid>& fluids, const std::string& folder, std::string& list)
{
    list.clear();
    std::string built;
    for (const RefPropFluid& fluid : fluids) {
        const int row = FindRefPropFluidRow(fluid.casNumber, fluid.name);
        if (row < 0) return kRefPropFluidMissing;
        // The bar goes between entries only, as in
        // "/db/RefProp/methane.fld|/db/RefProp/ethane.fld".
        if (!built.empty()) built += "|";
        built += (fs::path(folder) / RefPropFluidFile(row)).string();
    }
    // The limit covers the bars too: 20 paths of 254 characters and 19 bars make 5099 and fit,
    // while 20 paths of 255 make 5119 and do not.
    if (built.size() > kRefPropFileListLength) return kRefPropTextTooLong;
    list = built;
    return kRefPropOk;
}

// The fluid and length checks come before the load, so an unknown fluid gives 777 even where no
// library is installed.
long SetupRefPropMixture(const std::vector<RefPropFluid>& fluids, const std::string& dbPath)
{
    // Whatever happens below, the library no longer holds a package's configuration.
    State().last = RefPropConfiguration();
    if (fluids.empty()) return kRefPropNothingToSetUp;
    if (fluids.size() > static_cast<size_t>(kRefPropMaxFluids)) return kRefPropTooManyFluids;
    // An empty dbPath is not refused here: the list is built from bare file names, and
    // LoadRefPropLibrary then refuses the empty path, which gives 901.
    const std::string folder = dbPath.empty() ? std::string() : (fs::path(dbPath) / "RefProp").string();
    std::string list;
    const long listCode = BuildRefPropFileList(fluids, folder, list);
    if (listCode != kRefPropOk) return listCode;
    const std::string mixFile = (fs::path(folder) / "hmx.bnc").string();
    // Together with the length check on the list, this keeps the copies in FillBuffer within their
    // buffers.
    if (mixFile.size() > kRefPropPathLength) return kRefPropTextTooLong;
    if (!LoadRefPropLibrary(dbPath)) return kRefPropLibraryUnavailable;
    std::vector<char> files, mix, reference, message;
    FillBuffer(files, list, kRefPropFileListLength);
    FillBuffer(mix, mixFile, kRefPropPathLength);
    FillBuffer(reference, "DEF", 3);
    FillBuffer(message, "", kRefPropPathLength);
    int n = static_cast<int>(fluids.size());
    // Starts as an error code, so a call that leaves ierr untouched is not taken for success.
    int ierr = static_cast<int>(kRefPropNothingToSetUp);
    // The lengths follow in the order of the four text arguments and leave out the terminator that
    // FillBuffer adds.
    State().entries.SETUPdll(&n, files.data(), mix.data(), reference.data(), &ierr, message.data(), kRefPropFileListLength,
                             kRefPropPathLength, 3, kRefPropPathLength);
    // The configuration record is still 0, 0 here, even after success; the caller has to fill it
    // in through RefPropLastConfiguration.
    return ierr;
}

}  // namespace tov
