// Database administration: methods and C exports.
#include "interface/exports/DatabaseAdminExports.h"

#include <exception>
#include <fstream>
#include <vector>

#include "foundation/numerics/CompositionMapping.h"
#include "interface/exports/CallerArrays.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/ThermoCGlobals.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"

namespace {

// Lets a host administer the compound databases and map one composition onto another component
// list. Each C export turns its pointers into plain values and texts inside GuardExport, then
// calls the tov method of the same name or, for the database selection, the API instance. Methods
// that work on a package look up its container from the handle, while those that work on the
// shared database holder go through RunHolderCall. Texts for the caller travel in message, which
// the exports bind to LastMessage.
constexpr char kNoDatabase[] = "Could not access a valid KYR Pure component database";

// The database-holder calls: no "OK" and no initialised test; a missing
// holder, a standard exception and any other each give their message.
template <class Work>
long RunHolderCall(const char* name, std::string& message, Work work)
{
    // Prefixes the log lines only; the caller's message stays without the export's name.
    const std::string exceptionLine = std::string(name) + " char exception";
    try {
        ThermoCGlobals* globals = TheAPIInstance().globals;
        if (globals == nullptr) {
            message = kNoDatabase;
            tov::LogInterfaceError(exceptionLine + message);
            return TOV_E_FAIL;
        }
        return work(*globals);
    } catch (const std::exception& e) {
        message = e.what();
        tov::LogInterfaceError(exceptionLine + message);
    } catch (...) {
        message = std::string("Unknown error in ") + name;
        tov::LogInterfaceError(std::string(name) + ": Unknown exception");
    }
    return TOV_E_FAIL;
}

// Only tells that the file can be opened for reading: an empty file passes, and its content is
// judged later by the package.
bool Readable(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

namespace tov {

// Checks run from cheap to costly: the mode's range, the container and its package, then the file.
// The matrix is touched only after all of them pass, so an early failure leaves it as it was.
long TovModifyInteractionMatrix(long pkgHandle, const std::string& matrixName, const std::string& path, long mode,
                                std::string& message)
{
    LogEntry("TovModifyInteractionMatrix", mode);
    // Any int mode other than 0 to 2 changes nothing; past the int range
    // it is refused rather than cut.
    ExportArguments modeArgs("TovModifyInteractionMatrix", message);
    if (!modeArgs.WithinInt(mode, "mode")) return modeArgs.Refusal();
    TovThermoContainer* container = nullptr;
    long result = BeginContainerCall(pkgHandle, container, message);
    // A zero result alone does not prove there is a package to work on, and both pointers are
    // followed below.
    if (result == 0 && (container == nullptr || container->Package() == nullptr)) {
        message = "No property package in the container";
        FrameLog(message, kLogInfo);
        result = TOV_E_FAIL;
    }
    if (result == 0) {
        constexpr long kLastMode = 2;
        // The file is tested only for modes that use it. Mode 3, or the -1 that the C export
        // passes for a missing mode, skips the test and reaches the package call even with an
        // unreadable path.
        if (mode >= 0 && mode <= kLastMode && !Readable(path)) {
            // Told to the host rather than passed over as a success.
            message = "Cannot read the interaction parameter file '" + path + "'";
            LogInterfaceError("TovModifyInteractionMatrix: " + message);
            result = TOV_E_FAIL;
        } else {
            std::string why;
            // The cast keeps the value because WithinInt has passed it; with a 64-bit long,
            // 4294967296 would otherwise be cut to 0 and replace the matrix's pairs. A return of
            // -2 means the file was refused, with the reason in why. It gives TOV_E_INVALIDARG, so
            // a host can tell it from an unreadable file, which gives TOV_E_FAIL.
            if (container->Package()->ModifyInteractionMatrix(matrixName, path, static_cast<int>(mode), &why) == -2) {
                message = "TovModifyInteractionMatrix: the file '" + path + "' was not loaded: " + why;
                LogInterfaceError(message);
                result = TOV_E_INVALIDARG;
            } else {
                message = "OK";
            }
        }
    }
    LogInterfaceDebug("TovModifyInteractionMatrix: Exit");
    return result;
}

// Looks up the container directly, without BeginContainerCall. Each failure ends in TOV_E_FAIL
// with a fixed text, which replaces whatever the lookup wrote to message.
long TovDatabaseDefaultStructure(long pkgHandle, std::string& structure, std::string& message)
{
    LogInterfaceDebug("TovDatabaseDefaultStructure");
    try {
        TovThermoContainer* container = nullptr;
        if (TheAPIInstance().GetContainer(pkgHandle, container, message) != 0 || container == nullptr) {
            message = "Error accessing ThermoContainer in TovDatabaseDefaultStructure";
            return TOV_E_FAIL;
        }
        structure = container->GetDatabaseDefaultStructure();
        return 0;
    } catch (...) {
        message = "Error accessing default database structure in TovDatabaseDefaultStructure";
        return TOV_E_FAIL;
    }
}

long TovMakeCustomMenu(const std::string& fieldNames, char** rows, long maxRows, long rowSize, std::string& message)
{
    LogInterfaceDebug("TovMakeCustomMenu: Enter");
    ExportArguments args("TovMakeCustomMenu", message);
    // A positive row size needs the rows array, while a row size of 0 passes this test without
    // one. Both refusals come before the database holder is looked up.
    if (!args.Count(maxRows, "maximum rows") || !args.Size(rowSize, rows, "row size")) return args.Refusal();
    return RunHolderCall("TovMakeCustomMenu", message, [&](ThermoCGlobals& globals) {
        globals.MakeCustomMenu(rows, rowSize, fieldNames, maxRows);
        return 0L;
    });
}

long TovWritePureComponentDB(const std::string& path, const std::string& fieldNames, std::string& message)
{
    LogInterfaceDebug("TovWritePureComponentDB: Enter");
    return RunHolderCall("TovWritePureComponentDB", message, [&](ThermoCGlobals& globals) {
        // The holder takes the field names first and the path second, the reverse of this method.
        // Both are strings, so the compiler would not notice a swap.
        if (globals.WritePureComponentDB(fieldNames, path) == 0) return 0L;
        message = "Error opening file at: " + path;
        LogInterfaceError("TovWritePureComponentDB char exception" + message);
        // The cast gives both returns of the lambda the type long; its return type could not be
        // deduced from two different types.
        return static_cast<long>(TOV_E_FAIL);
    });
}

long TovMakeUserPureComponentDatabase(const std::string& /*first*/, const std::string& /*second*/,
                                      std::string& message)
{
    LogInterfaceDebug("TovMakeUserPureComponentDatabase: Enter");
    return RunHolderCall("TovMakeUserPureComponentDatabase", message, [](ThermoCGlobals&) { return 0L; });
}

// Checks the arguments before looking up the container, so a bad array is reported even when the
// handle is bad too. The mapping writes its answer straight into the caller's targetAmounts.
long TovCompositionMapper(long pkgHandle, long sourceCount, const char* const* sourceNames,
                          const char* const* sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                          long targetCount, const char* const* targetNames, const char* const* targetTypes,
                          double* targetAmounts, const double* targetKeys, long sortFlag, std::string& message)
{
    LogInterfaceDebug("TovCompositionMapper: Enter");
    ExportArguments args("TovCompositionMapper", message);
    if (!args.Count(sourceCount, "source count") || !args.Count(targetCount, "target count")) return args.Refusal();
    // One table for the eight arrays, each with the count that governs it. Its order decides which
    // missing array is named when several are absent.
    const struct {
        const void* array;
        long count;
        const char* what;
    } arrays[] = {{sourceNames, sourceCount, "source name list"},   {sourceTypes, sourceCount, "source type list"},
                  {sourceAmounts, sourceCount, "source amount array"}, {sourceKeys, sourceCount, "source key array"},
                  {targetNames, targetCount, "target name list"},   {targetTypes, targetCount, "target type list"},
                  {targetAmounts, targetCount, "target amount array"}, {targetKeys, targetCount, "target key array"}};
    // A null array is accepted when its count is 0. With 0 sources and 3 targets the four source
    // arrays may be null, but the four target arrays must be there; a null targetNames gives
    // "TovCompositionMapper: the target name list is missing".
    for (const auto& given : arrays)
        if (given.count > 0 && !args.Present(given.array, given.what)) return args.Refusal();
    if (!args.WithinInt(sortFlag, "sort flag")) return args.Refusal();
    TovThermoContainer* container = nullptr;
    const long result = TheAPIInstance().GetContainer(pkgHandle, container, message);
    if (result != 0) return result;
    // A lookup that succeeds without a container still maps, with a null package. The sort flag's
    // cast is exact because WithinInt has passed it.
    MapComposition(sourceNames, sourceTypes, container != nullptr ? container->Package() : nullptr,
                   static_cast<int>(sourceCount), sourceAmounts, sourceKeys, static_cast<int>(targetCount),
                   targetNames, targetTypes, targetAmounts, targetKeys, static_cast<int>(sortFlag));
    LogInterfaceDebug("TovCompositionMapper: Exit");
    return result;
}

}  // namespace tov

namespace {

// The caller's name lists as plain texts, and pointers to them.
struct NameList {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;

    // A missing list stays missing: the method names it.
    bool Read(const char* name, long count, char** array, long& result)
    {
        given = array != nullptr;
        if (!given) return true;
        if (!tov::ReadCallerStrings(name, count, array, texts, result)) return false;
        // Taken only once texts is complete. Growing the vector moves its strings, and a short
        // string may keep its characters inside the object, so a pointer taken earlier could
        // dangle.
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        return true;
    }
    // Null stands for a list the caller did not pass. For a count of 0 an empty vector may give
    // null as well, which does no harm because the method asks for arrays only when their count is
    // above 0.
    const char* const* Pointers() const { return given ? pointers.data() : nullptr; }

    bool given = false;
};

}  // namespace

extern "C" {

TOVPKG_API void TovSelectCompDB(const long* index, long* code)
{
    // A missing index is handed on as -1, leaving the answer to the instance.
    tov::GuardExport("TovSelectCompDB", code,
                     [&] { return TheAPIInstance().TovSelectCompDB(ValueOr(index, -1), LastMessage); });
}

TOVPKG_API void TovModifyInteractionMatrix(const long* pkgHandle, const char* matrixName, const char* path,
                                           const long* mode, long* code)
{
    tov::GuardExport("TovModifyInteractionMatrix", code, [&] {
        // Missing numbers become -1; for the mode that is outside 0 to 2, so a forgotten mode
        // cannot start a replacement.
        return tov::TovModifyInteractionMatrix(ValueOr(pkgHandle, -1), CallerText(matrixName), CallerText(path),
                                               ValueOr(mode, -1), LastMessage);
    });
}

TOVPKG_API void TovDatabaseDefaultStructure(const long* pkgHandle, char* buffer, const long* size, long* fullLength,
                                            long* code)
{
    tov::GuardExport("TovDatabaseDefaultStructure", code, {tov::SizeArg(size, buffer, "size")}, [&] {
        std::string structure;
        const long result = tov::TovDatabaseDefaultStructure(ValueOr(pkgHandle, -1), structure, LastMessage);
        // The copy also runs after a failed call, when structure is normally still empty, so the
        // buffer does not keep the caller's old text as if it were an answer.
        CopyStringToBuffer(ValueOr(size, 0), buffer, structure);
        // The length of the whole text, not of what was copied. A host that gets 35 back for a
        // size of 20 knows the text was cut and can call again with a larger buffer.
        if (fullLength != nullptr) *fullLength = static_cast<long>(structure.size());
        return result;
    });
}

TOVPKG_API long TovMakeCustomMenu(const char* fieldNames, char** rows, const long* maxRows, const long* rowSize)
{
    // Naming the list keeps its array alive until the export returns. These rules ask only for the
    // pointers; the values behind them are checked by the method.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(maxRows, "maximum rows"),
                                                            tov::PresentArg(rowSize, "row size")};
    return tov::GuardExport("TovMakeCustomMenu", nullptr, rules, [&] {
        // Read without a null test: this relies on the two rules above having passed before the
        // work runs.
        const long limit = *maxRows;
        const long size = *rowSize;
        return tov::TovMakeCustomMenu(CallerText(fieldNames), rows, limit, size, LastMessage);
    });
}

TOVPKG_API long TovWritePureComponentDB(const char* path, const char* fieldNames)
{
    return tov::GuardExport("TovWritePureComponentDB", nullptr, [&] {
        // This export has no code argument, so the outcome reaches the host only as the return
        // value and through LastMessage.
        return tov::TovWritePureComponentDB(CallerText(path), CallerText(fieldNames), LastMessage);
    });
}

TOVPKG_API void TovMakeUserPureComponentDatabase(const char* first, const char* second, long* code)
{
    tov::GuardExport("TovMakeUserPureComponentDatabase", code, [&] {
        StringMode = 0;
        return tov::TovMakeUserPureComponentDatabase(first != nullptr ? first : "", second != nullptr ? second : "",
                                                     LastMessage);
    });
}

TOVPKG_API long TovCompositionMapper(const long* pkgHandle, const long* sourceCount, char** sourceNames,
                                     char** sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                                     const long* targetCount, char** targetNames, char** targetTypes,
                                     double* targetAmounts, const double* targetKeys, const long* sortFlag)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::CountArg(sourceCount, "source count"),
                                                            tov::CountArg(targetCount, "target count")};
    return tov::GuardExport("TovCompositionMapper", nullptr, rules, [&] {
        constexpr char kName[] = "TovCompositionMapper";
        const long nSource = ValueOr(sourceCount, 0);
        const long nTarget = ValueOr(targetCount, 0);
        // Declared here, outside the condition, so the texts live until the mapping below has
        // returned.
        NameList sourceNameList, sourceTypeList, targetNameList, targetTypeList;
        long result = 0;
        // Stops at the first list that cannot be read and returns the result that
        // ReadCallerStrings set for it. The amounts and keys need no such step, as plain numbers
        // are passed through as pointers.
        if (!sourceNameList.Read(kName, nSource, sourceNames, result) ||
            !sourceTypeList.Read(kName, nSource, sourceTypes, result) ||
            !targetNameList.Read(kName, nTarget, targetNames, result) ||
            !targetTypeList.Read(kName, nTarget, targetTypes, result))
            return result;
        // A missing sort flag counts as 0, and a missing handle as -1.
        return tov::TovCompositionMapper(ValueOr(pkgHandle, -1), nSource, sourceNameList.Pointers(),
                                         sourceTypeList.Pointers(), sourceAmounts, sourceKeys, nTarget,
                                         targetNameList.Pointers(), targetTypeList.Pointers(), targetAmounts,
                                         targetKeys, ValueOr(sortFlag, 0), LastMessage);
    });
}

}  // extern "C"
