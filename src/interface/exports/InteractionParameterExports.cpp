// Interaction parameters of a package: methods and C exports.
#include "interface/exports/InteractionParameterExports.h"

#include <climits>
#include <vector>

#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/ExportArguments.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/TovThermoContainer.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/PropertyResultCache.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "regression/PackageMatrixList.h"
#include "tovpkg.h"

namespace {

// Reads, writes and resets the interaction parameters of a package, pair by pair or as whole
// matrices, along with their names, panes and source texts and the UNIFAC group coefficients. The
// C exports replace null pointers by defaults and call the method of the same name, which finds
// the container behind the handle through one of two shared look-ups and leaves the work to the
// package or its estimator. Both single-pair writers go through LetPair, and both whole-matrix
// calls through WholeMatrixPackage. Arguments are checked before a value is written, and exports
// that return text copy it from local strings last.
constexpr char kNoPackage[] = "No property package";
constexpr char kInteractionParameterExportsNoPackageInContainer[] = "No property package in the container";
// The source text TovLetBinaryCoeff stores with a value, as its caller gives none.
constexpr char kUserSpecified[] = "User Specified";
// The limit in the public header and the library's own must be equal; changing only one of them
// stops the build.
static_assert(TOV_MAX_COEFFICIENT == kMaxPairParameter, "one ceiling for pair parameters");

// The container of a handle without the "OK" and initialised steps. A
// refused handle keeps the look-up's code and message; a container without
// a package gives noPackage (logged after errorPrefix when one is given).
TovThermoContainer* ContainerWithPackage(long pkgHandle, const char* noPackage, const char* errorPrefix,
                                         std::string& message, long& result)
{
    TovThermoContainer* container = nullptr;
    result = TheAPIInstance().GetContainer(pkgHandle, container, message);
    // The look-up has already written its message, so nothing is added or logged here.
    if (result != 0) return nullptr;
    if (container != nullptr && container->Package() != nullptr) return container;
    message = noPackage;
    // A null prefix means that nothing is logged; an empty one still logs the message on its own.
    if (errorPrefix != nullptr) tov::LogInterfaceError(std::string(errorPrefix) + message);
    result = TOV_E_FAIL;
    return nullptr;
}

// The same after "OK" and the initialised test.
TovThermoContainer* CheckedContainerWithPackage(long pkgHandle, const char* noPackage, const char* errorPrefix,
                                                std::string& message, long& result)
{
    // Set before the steps that can fail, so message reads OK on success and a failing step
    // replaces it.
    message = "OK";
    if (!TheAPIInstance().CheckInitialized(message)) {
        result = TOV_E_FAIL;
        return nullptr;
    }
    return ContainerWithPackage(pkgHandle, noPackage, errorPrefix, message, result);
}

// Pair positions and panes: any int (one outside the matrix reads 0 and
// writes nothing); past the int range a position is refused, never cut.
bool PairPositions(tov::ExportArguments& args, long i, long j, long pane)
{
    // Stops at the first number outside the int range, which is the one the refusal names. Callers
    // may cast all three to int once this has returned true.
    return args.WithinInt(i, "position i") && args.WithinInt(j, "position j") && args.WithinInt(pane, "pane");
}

// The one path for writing a single pair. Value and positions are checked first, then handle and
// package, then the matrix name; the value is written only after that. clearCacheFlag is true for
// TovLetBinaryCoeff and false for TovLetBinaryCoeff2, and it also decides whether a missing
// package is logged.
long LetPair(const char* name, long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
             const std::string& source, bool clearCacheFlag, std::string& message)
{
    if (tov::InterfaceDebugOn())
        tov::LogInterfaceDebug(std::string(name) + ": Enter " + matrixName + "[" + std::to_string(i) + "," +
                               std::to_string(j) + "," + std::to_string(pane) + "] = " + std::to_string(value));
    tov::ExportArguments args(name, message);
    if (!args.Coefficient(value, "coefficient") || !PairPositions(args, i, j, pane)) return args.Refusal();
    long result = 0;
    TovThermoContainer* container =
        CheckedContainerWithPackage(pkgHandle, kInteractionParameterExportsNoPackageInContainer,
                                    clearCacheFlag ? "TovLetBinaryCoeff " : nullptr, message, result);
    if (container == nullptr) return result;
    TOVPropertyPackage& package = *container->Package();
    // A name no matrix of the package has takes nothing: told, not "OK".
    int panes = 0;
    // The package's text about the panes goes to a separate string, so that the OK set by the
    // look-up stays in message.
    std::string scratch;
    package.GetNumberOfPanes(matrixName, panes, scratch);
    if (panes == TOVPropertyPackage::kNotFound) {
        message = std::string(name) + ": the package has no interaction matrix named '" + matrixName + "'";
        tov::LogInterfaceError(message);
        return TOV_E_FAIL;
    }
    // These casts cannot cut a number, because PairPositions has refused those past the int range.
    const int ii = static_cast<int>(i);
    const int jj = static_cast<int>(j);
    const int kk = static_cast<int>(pane);
    // The stored value is read first so that one the package does not count as a change is not
    // written, which leaves the stored source text alone too. The marker kUndefinedValue is
    // accepted but writes nothing.
    const double old = package.GetBinaryCoeff(matrixName, ii, jj, kk);
    if (value != kUndefinedValue && TOVPropertyPackage::IsBinaryCoeffChange(old, value))
        package.LetBinaryCoeff(matrixName, ii, jj, kk, source, value);
    // Clearing the result-cache mark: the results cached for a state, and
    // those of the properties using the matrix, are computed again at the
    // next evaluation, so a flash after the change takes the new parameter.
    if (clearCacheFlag) {
        // Results are kept at three levels, and a stale one at a single level could still be
        // reused: the package's cache, the properties that read this matrix, and the cache of each
        // object in the container.
        if (PropertyResultCache* cache = package.GetEvaluationHint()) cache->InvalidateAll();
        // Matrix names are compared without regard to case, so a caller's spelling in other
        // letters still invalidates the right properties.
        for (int p = 0; p < package.GetPropertyCount(); ++p)
            if (TOVProperty* property = package.GetPropertyAt(p))
                if (EqualNoCase(TOVPropertyPackage::PropertyMatrixName(property), matrixName)) property->Invalidate();
        // The table can have empty slots, and an object can be without a cache; both are passed
        // over.
        for (int k = 0; k < container->ObjectSlotCount(); ++k)
            if (FlashPhase* object = container->ObjectTable()[k])
                if (PropertyResultCache* cache = object->ResultCache()) cache->InvalidateAll();
    }
    tov::LogExit(name);
    return 0;
}

// The package of a whole-matrix call, and the cells per pane a copy may
// use: nComp squared when both sizes match the matrix, else 0 so the package
// reports the mismatch without anything being allocated.
TOVPropertyPackage* WholeMatrixPackage(long pkgHandle, const std::string& matrixName, long nComp, long nPanes,
                                       std::string& message, long& result, size_t& square)
{
    // The empty prefix asks for a missing package to be logged without a method name, since both
    // whole-matrix calls share this helper.
    TovThermoContainer* container =
        CheckedContainerWithPackage(pkgHandle, kInteractionParameterExportsNoPackageInContainer, "", message, result);
    if (container == nullptr) return nullptr;
    TOVPropertyPackage* package = container->Package();
    int panes = 0;
    std::string ignored;
    package->GetNumberOfPanes(matrixName, panes, ignored);
    // For a matrix of 3 compounds and 2 panes, the sizes 3 and 2 give square = 9 and later 18
    // cells. A count of 4 gives square = 0, so the buffers stay empty and the caller's arrays are
    // not indexed with a wrong size.
    const bool fits = nComp > 0 && nComp == package->GetCompoundCount() && nPanes == panes;
    square = fits ? static_cast<size_t>(nComp) * static_cast<size_t>(nComp) : 0;
    return package;
}

}  // namespace

namespace tov {

long TovGetInteractionParameterMatrixNames(long pkgHandle, std::string& description, std::string& message)
{
    LogInterfaceDebug("TovGetInteractionParameterMatrixNames: Entry");
    long result = 0;
    TovThermoContainer* container = ContainerWithPackage(pkgHandle, kNoPackage,
                                                         "TovGetInteractionParameterMatrixNames: ", message, result);
    // Runs only when the look-up gave a container; otherwise result and message keep what the
    // look-up set, and the exit line is still logged.
    if (container != nullptr) result = container->GetInteractionParameterMatrixNames(message, description);
    LogInterfaceDebug("TovGetInteractionParameterMatrixNames: Exit");
    return result;
}

// Takes a package name instead of a handle: a temporary container is set up from the name, asked
// for its matrix and pane names, and destroyed at the end of the block.
long TovPkgKijNamesNames(const std::string& packageName, std::string& matrixNames, std::string& paneNames,
                         std::string& message)
{
    LogInterfaceDebug("TovPkgKijNamesNames: Entry");
    CAPIInstance& api = TheAPIInstance();
    message = "OK";
    // Starts as a failure, so an uninitialised library or an unknown package name needs no code of
    // its own.
    long result = TOV_E_FAIL;
    if (api.CheckInitialized(message)) {
        if (PropPkgDescRegistry::Instance().FindByName(packageName) == nullptr) {
            message = "Invalid package Id (= -1)";
        } else {
            // Built beside the handle table: the names need no handle, and the
            // call must not use up a slot or the live-package limit.
            TovThermoContainer temporary;
            // SetUp runs with the pending handle at -1, and the former value is put back before
            // the names are read, so this call leaves the pending handle as it found it.
            const long pending = GetPendingPackageHandle();
            SetPendingPackageHandle(-1);
            result = temporary.SetUp(packageName, api.globals, TovThermoContainer::kRegisteredNameType, nullptr,
                                     message);
            SetPendingPackageHandle(pending);
            if (result >= 0) result = temporary.GetKijNames(message, matrixNames, paneNames);
            // A comma at the end becomes a blank, so "A,B," turns into "A,B " and the length stays
            // the same. The test for an empty list must come first, because back() needs a
            // character.
            for (std::string* list : {&matrixNames, &paneNames})
                if (!list->empty() && list->back() == ',') list->back() = ' ';
        }
    }
    if (result < 0) LogInterfaceError("TovPkgKijNamesNames: " + message);
    LogInterfaceDebug("TovPkgKijNamesNames: Exit");
    // Positive codes from the set-up or the names are reported as plain 0; only failures keep
    // their number.
    return result < 0 ? result : 0;
}

long TovPkgMatrixForRegression(const std::string& packageName, std::string& matrixList, std::string& /*message*/)
{
    LogInterfaceDebug("TovPkgMatrixForRegression: Entry");
    // The list depends on the package name alone, so no handle or container is looked up and
    // message stays as it was.
    matrixList = PackageMatrixList(packageName);
    LogInterfaceDebug("TovPkgMatrixForRegression: Exit");
    return 0;
}

long TovGetNumberOfPanes(long pkgHandle, const std::string& matrixName, long& panes, std::string& message)
{
    // Built once outside the guarded call, because the entry line and the closing line both begin
    // with it.
    const std::string head = "TovGetNumberOfPanes(pkgHandle = " + std::to_string(pkgHandle) +
                             ", IPNameStr = " + matrixName;
    return RunGuardedCall("TovGetNumberOfPanes", message, [&]() -> long {
        LogInterfaceDebug(head + ")");
        TOVPropertyPackage* package = nullptr;
        const long result = TheAPIInstance().SafeGetPropertyPackagePointer(pkgHandle, package, message);
        // A look-up that succeeds without a package counts as a failure too, since the pointer is
        // used right below.
        if (result < 0 || package == nullptr) return result < 0 ? result : TOV_E_FAIL;
        // The package counts in int while the caller's variable is a long, hence the local. panes
        // is assigned only once a package was found, so a failed look-up leaves it alone.
        int count = 0;
        package->GetNumberOfPanes(matrixName, count, message);
        panes = count;
        LogInterfaceDebug(head + ", nPanes = " + std::to_string(panes) + ")");
        return 0;
    });
}

long TovResetAijChanged(long pkgHandle, std::string& message)
{
    LogInterfaceDebug("TovResetAijChanged");
    long result = 0;
    TovThermoContainer* container = ContainerWithPackage(pkgHandle, kNoPackage, "TovResetAijChanged: ", message,
                                                         result);
    if (container == nullptr) return result;
    container->Package()->InitializeKijChanges();
    // This method uses the look-up that does not set OK beforehand, so the text is written once
    // the work is done.
    message = "OK";
    return 0;
}

long TovResetInteractionParameters(long pkgHandle, std::string& message)
{
    LogInterfaceDebug("TovResetInteractionParameters: Enter");
    long result = 0;
    TovThermoContainer* container = ContainerWithPackage(pkgHandle, kInteractionParameterExportsNoPackageInContainer,
                                                         "TovResetInteractionParameters ", message, result);
    if (container == nullptr) return result;
    // Acts on the whole package, so the call takes neither a matrix name nor a pair.
    container->Package()->ResetInteractionParameters();
    message = "OK";
    LogInterfaceDebug("TovResetInteractionParameters: Exit");
    return 0;
}

long TovGetBinaryPairInformation(long pkgHandle, const std::string& matrixName, long i, long j,
                                 std::string& sourceText, std::string& message)
{
    LogEntry("TovGetBinaryPairInformation", matrixName);
    ExportArguments args("TovGetBinaryPairInformation", message);
    // Source texts belong to a pair, not to a pane, so 0 stands in for the pane in the shared
    // check.
    if (!PairPositions(args, i, j, 0)) return args.Refusal();
    long result = 0;
    TovThermoContainer* container =
        ContainerWithPackage(pkgHandle, kNoPackage, "TovGetBinaryPairInformation: ", message, result);
    if (container != nullptr)
        result = container->GetBinaryPairInformation(sourceText, matrixName, i, j, message);
    else if (result == TOV_E_FAIL && message == kNoPackage)
        sourceText = "Invalid Bibliographic Reference Access";
    LogExit("TovGetBinaryPairInformation");
    return result;
}

long TovGetBinaryPairValue(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double* value,
                           std::string& message)
{
    LogInterfaceDebug("TovGetBinaryPairValue");
    ExportArguments args("TovGetBinaryPairValue", message);
    if (!PairPositions(args, i, j, pane)) return args.Refusal();
    long result = 0;
    TovThermoContainer* container =
        ContainerWithPackage(pkgHandle, kNoPackage, "TovGetBinaryPairValue: ", message, result);
    // Starts as the marker, so a container without a package gives the caller -12321 instead of an
    // old number.
    double read = kUndefinedValue;
    if (container != nullptr) result = container->GetBinaryPairValue(read, pane, matrixName, i, j, message);
    // A refused handle leaves the caller's value untouched; a handle whose container has no
    // package writes the marker. The second case is recognised by its text, which must stay the
    // one passed to the look-up above.
    if ((container != nullptr || message == kNoPackage) && value != nullptr) *value = read;
    return result;
}

long TovLetBinaryCoeff(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                       std::string& message)
{
    // true marks the cached results, so the next evaluation uses the new parameter.
    return LetPair("TovLetBinaryCoeff", pkgHandle, matrixName, i, j, pane, value, kUserSpecified, true, message);
}

long TovLetBinaryCoeff2(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                        const std::string& sourceText, std::string& message)
{
    // Unlike TovLetBinaryCoeff, this stores the caller's own source text and passes false, so the
    // cached results are not marked by this call.
    return LetPair("TovLetBinaryCoeff2", pkgHandle, matrixName, i, j, pane, value, sourceText, false, message);
}

// UNIFAC main groups and the kind: any int (the model answers the marker for
// one it lacks); past the int range refused.
static bool UnifacArguments(ExportArguments& args, long group1, long group2, long kind)
{
    // The three numbers are cast to int when they are handed to the estimator, so the range check
    // has to come before that.
    return args.WithinInt(group1, "group 1") && args.WithinInt(group2, "group 2") && args.WithinInt(kind, "kind");
}

long TovGetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double* value, std::string& message)
{
    LogEntry("TovGetUNIFACCoeff", 0L);
    ExportArguments args("TovGetUNIFACCoeff", message);
    if (!UnifacArguments(args, group1, group2, kind)) return args.Refusal();
    long result = 0;
    TovThermoContainer* container = CheckedContainerWithPackage(pkgHandle, kInteractionParameterExportsNoPackageInContainer, "", message, result);
    if (container == nullptr) return result;
    // A package may have no estimator. The marker then stands for the coefficient, and the message
    // gives that as the reason.
    TOVPureComponentEstimator* estimator = container->Package()->GetEstimator();
    const double coefficient =
        estimator != nullptr
            ? estimator->GetUnifacParameter(static_cast<int>(kind), static_cast<int>(group1),
                                            static_cast<int>(group2))
            : kUndefinedValue;
    // Written before the value is judged, so the caller gets the marker as well: a kind the model
    // lacks gives -12321 here and TOV_S_MISSING_ENTRIES as the code.
    if (value != nullptr) *value = coefficient;
    message = "OK";
    LogExit("TovGetUNIFACCoeff");
    if (IsUsableValue(coefficient)) return 0;
    // The marker is no coefficient: the warning code says so.
    message = "No UNIFAC coefficient (-12321) of kind " + std::to_string(kind) + " between main groups " +
              std::to_string(group1) + " and " + std::to_string(group2) +
              (estimator == nullptr ? " (the package has no estimator)"
                                    : " (the kind is 0, 1 or 2 and the groups those of the model's list)");
    return TOV_S_MISSING_ENTRIES;
}

long TovLetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double value, std::string& message)
{
    if (InterfaceDebugOn())
        LogInterfaceDebug("TovLetUNIFACCoeff: Enter [" + std::to_string(group1) + "," + std::to_string(group2) + "," +
                          std::to_string(kind) + "] = " + std::to_string(value));
    ExportArguments args("TovLetUNIFACCoeff", message);
    // The coefficient is tested first, so with both a bad value and a bad group number the message
    // speaks of the value.
    if (!args.Coefficient(value, "coefficient") || !UnifacArguments(args, group1, group2, kind))
        return args.Refusal();
    long result = 0;
    TovThermoContainer* container = CheckedContainerWithPackage(pkgHandle, kInteractionParameterExportsNoPackageInContainer, "", message, result);
    if (container == nullptr) return result;
    if (TOVPureComponentEstimator* estimator = container->Package()->GetEstimator())
        estimator->SetUnifacParameter(static_cast<int>(kind), static_cast<int>(group1), static_cast<int>(group2),
                                      value);
    message = "OK";
    LogExit("TovLetUNIFACCoeff");
    return 0;
}

long TovGetInteractionMatrixAll(long pkgHandle, const std::string& matrixName, double*** values,
                                std::string** sourceTexts, long nComp, long nPanes, std::string& message)
{
    LogInterfaceDebug("TovGetInteractionMatrixAll: Enter");
    ExportArguments args("TovGetInteractionMatrixAll", message);
    // Both counts are checked before they are turned into vector sizes and loop limits.
    if (!args.Count(nComp, "compound count") || !args.Count(nPanes, "pane count")) return args.Refusal();
    long result = 0;
    size_t square = 0;
    if (TOVPropertyPackage* found = WholeMatrixPackage(pkgHandle, matrixName, nComp, nPanes, message, result, square)) {
        TOVPropertyPackage& package = *found;
        // One flat block for all panes and one text per pair. On a size mismatch square is 0 and
        // both are empty, and the package call below then reports the mismatch.
        std::vector<double> flat(square * static_cast<size_t>(nPanes));
        std::vector<std::string> texts(square);
        const int n = static_cast<int>(nComp);
        // The package fills the local buffers, not the caller's arrays, so a refusal leaves the
        // caller's numbers and texts as they were.
        if (!package.GetInteractionMatrixAll(matrixName, flat, texts, n, static_cast<int>(nPanes), message)) {
            // A name, size or pane count the matrix does not have: refused.
            message = "TovGetInteractionMatrixAll: " + message;
            result = TOV_E_INVALIDARG;
        } else {
            // Panes lie one after another, row by row. With n = 3, pane 1, row 2, column 0 is cell
            // (1 * 3 + 2) * 3 + 0 = 15. A null pane or row pointer skips that part, so a caller
            // can ask for some of the values.
            for (int k = 0; values != nullptr && k < nPanes; ++k)
                for (int i = 0; values[k] != nullptr && i < n; ++i)
                    for (int j = 0; values[k][i] != nullptr && j < n; ++j)
                        values[k][i][j] = flat[(static_cast<size_t>(k) * n + i) * n + j];
            // Texts have no pane index: with n = 3, the pair (2, 1) is text 2 * 3 + 1 = 7. A null
            // row is skipped here too.
            for (int i = 0; sourceTexts != nullptr && i < n; ++i)
                for (int j = 0; sourceTexts[i] != nullptr && j < n; ++j)
                    sourceTexts[i][j] = texts[static_cast<size_t>(i) * n + j];
        }
    }
    LogInterfaceDebug("TovGetInteractionMatrixAll: Exit");
    return result;
}

// The new matrix is first gathered in local buffers, with stored values in the gaps, then checked
// as a whole and handed to the package in one call.
long TovLetInteractionMatrixAll(long pkgHandle, long controlFlag, const std::string& matrixName, double*** values,
                                std::string** sourceTexts, long nComp, long nPanes, std::string& message)
{
    LogInterfaceDebug("TovLetInteractionMatrixAll: Enter");
    ExportArguments args("TovLetInteractionMatrixAll", message);
    if (!args.Count(nComp, "compound count") || !args.Count(nPanes, "pane count") ||
        !args.WithinInt(controlFlag, "control flag"))
        return args.Refusal();
    long result = 0;
    size_t square = 0;
    if (TOVPropertyPackage* found = WholeMatrixPackage(pkgHandle, matrixName, nComp, nPanes, message, result, square)) {
        TOVPropertyPackage& package = *found;
        const int n = static_cast<int>(nComp);
        std::vector<double> flat(square * static_cast<size_t>(nPanes));
        // Without source texts the vector stays empty, and the loop that fills it further down is
        // skipped.
        std::vector<std::string> texts(sourceTexts != nullptr ? square : 0);
        // A missing row reads as the stored values, so nothing is taken from
        // past the caller's arrays.
        for (int k = 0; k < nPanes && square > 0; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // The pointers are tested from the outside in, because values[k] may only be
                    // read when values is not null, and values[k][i] only when values[k] is not
                    // null.
                    const bool given = values != nullptr && values[k] != nullptr && values[k][i] != nullptr;
                    flat[(static_cast<size_t>(k) * n + i) * n + j] =
                        given ? values[k][i][j] : package.GetBinaryCoeff(matrixName, i, j, k);
                }
        // Every value obeys the pair-parameter rule before any is written,
        // so a refused call leaves the matrix as it was.
        for (int k = 0; k < nPanes && square > 0; ++k)
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // Names the cell as pane, row, column, so a refusal for pane 1, row 2, column
                    // 0 speaks of coefficient [1][2][0].
                    const std::string what = "coefficient [" + std::to_string(k) + "][" + std::to_string(i) + "][" +
                                             std::to_string(j) + "]";
                    if (!args.Coefficient(flat[(static_cast<size_t>(k) * n + i) * n + j], what.c_str()))
                        return args.Refusal();
                }
        // A row without texts takes the stored ones, as missing rows of values do, so passing the
        // block on does not blank them.
        for (int i = 0; !texts.empty() && i < n; ++i)
            for (int j = 0; j < n; ++j)
                texts[static_cast<size_t>(i) * n + j] =
                    sourceTexts[i] != nullptr ? sourceTexts[i][j] : package.GetBinaryPairInformation(matrixName, i, j);
        // Called even when the sizes did not match; the buffers are empty then, and the package
        // supplies the message that goes out with TOV_E_INVALIDARG.
        if (!package.LetInteractionMatrixAll(flat, texts, static_cast<int>(controlFlag), matrixName, n,
                                             static_cast<int>(nPanes), message)) {
            message = "TovLetInteractionMatrixAll: " + message;
            result = TOV_E_INVALIDARG;
        }
    }
    LogInterfaceDebug("TovLetInteractionMatrixAll: Exit");
    return result;
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovGetInteractionParameterMatrixNames(const long* pkgHandle, const long* size, char* buffer,
                                                      long* code)
{
    tov::GuardExport("TovGetInteractionParameterMatrixNames", code, {tov::SizeArg(size, buffer, "size")}, [&] {
        std::string text;
        const long result = tov::TovGetInteractionParameterMatrixNames(ValueOr(pkgHandle, -1), text, LastMessage);
        // The text is copied whatever the method's code was, and CodeAfterCopy then combines that
        // code with whether the copy was complete.
        bool whole = CopyStringToBuffer(ValueOr(size, 0), buffer, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovPkgKijNamesNames(const char* packageName, char* matrixNames, char* paneNames,
                                    const long* matrixNamesSize, const long* paneNamesSize, long* code)
{
    tov::GuardExport("TovPkgKijNamesNames", code,
                     {tov::SizeArg(matrixNamesSize, matrixNames, "matrix names size"),
                      tov::SizeArg(paneNamesSize, paneNames, "pane names size")},
                     [&] {
        std::string names;
        std::string panes;
        const long result = tov::TovPkgKijNamesNames(packageName != nullptr ? packageName : "", names, panes,
                                                     LastMessage);
        bool whole = CopyStringToBuffer(ValueOr(matrixNamesSize, 0), matrixNames, names);
        // The copy stands left of the && so that the pane names are written even when the matrix
        // names did not fit.
        whole = CopyStringToBuffer(ValueOr(paneNamesSize, 0), paneNames, panes) && whole;
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovPkgMatrixForRegression(const char* packageName, char* buffer, const long* size, long* code)
{
    tov::GuardExport("TovPkgMatrixForRegression", code, {tov::SizeArg(size, buffer, "size")}, [&] {
        std::string list;
        // A null package name is passed on as an empty string, because a std::string must not be
        // built from a null pointer.
        const long result =
            tov::TovPkgMatrixForRegression(packageName != nullptr ? packageName : "", list, LastMessage);
        bool whole = CopyStringToBuffer(ValueOr(size, 0), buffer, list);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetNumberOfPanes(const long* pkgHandle, const char* matrixName, long* panes, long* code)
{
    tov::GuardExport("TovGetNumberOfPanes", code, [&] {
        // Starts from the caller's own number and is written back after the call, so a look-up
        // that fails leaves *panes with the value it had.
        long count = panes != nullptr ? *panes : 0;
        const long result = tov::TovGetNumberOfPanes(ValueOr(pkgHandle, -1), CallerText(matrixName), count,
                                                     LastMessage);
        if (panes != nullptr) *panes = count;
        return result;
    });
}

TOVPKG_API void TovResetAijChanged(const long* pkgHandle, long* code)
{
    tov::GuardExport("TovResetAijChanged", code,
                     [&] { return tov::TovResetAijChanged(ValueOr(pkgHandle, -1), LastMessage); });
}

TOVPKG_API void TovResetInteractionParameters(const long* pkgHandle, long* code)
{
    tov::GuardExport("TovResetInteractionParameters", code,
                     [&] { return tov::TovResetInteractionParameters(ValueOr(pkgHandle, -1), LastMessage); });
}

TOVPKG_API void TovGetBinaryPairInformation(const long* pkgHandle, const char* matrixName, const long* i,
                                            const long* j, const long* size, char* buffer, long* code)
{
    tov::GuardExport("TovGetBinaryPairInformation", code, {tov::SizeArg(size, buffer, "size")}, [&] {
        std::string text;
        // A null position becomes -1. That is within the int range, so it passes the position
        // check and the container decides what to answer.
        const long result = tov::TovGetBinaryPairInformation(ValueOr(pkgHandle, -1), CallerText(matrixName),
                                                             ValueOr(i, -1), ValueOr(j, -1), text, LastMessage);
        bool whole = CopyStringToBuffer(ValueOr(size, 0), buffer, text);
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovGetBinaryPairValue(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                      const long* pane, double* value, long* code)
{
    tov::GuardExport("TovGetBinaryPairValue", code, [&] {
        // value is passed on as a pointer, null included, because the method tests it before
        // writing and decides itself when to leave it alone.
        return tov::TovGetBinaryPairValue(ValueOr(pkgHandle, -1), CallerText(matrixName), ValueOr(i, -1),
                                          ValueOr(j, -1), ValueOr(pane, -1), value, LastMessage);
    });
}

TOVPKG_API void TovLetBinaryCoeff(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                  const long* pane, const double* value, long* code)
{
    // The coefficient is required, since a missing one would otherwise become the marker, which
    // LetPair accepts without writing anything.
    tov::GuardExport("TovLetBinaryCoeff", code, {tov::PresentArg(value, "coefficient")}, [&] {
        return tov::TovLetBinaryCoeff(ValueOr(pkgHandle, -1), CallerText(matrixName), ValueOr(i, -1), ValueOr(j, -1),
                                      ValueOr(pane, -1), ValueOr(value, kUndefinedValue), LastMessage);
    });
}

TOVPKG_API void TovLetBinaryCoeff2(const long* pkgHandle, const char* matrixName, const long* i, const long* j,
                                   const long* pane, const double* value, const char* sourceText, long* code)
{
    // Required here for the same reason as in TovLetBinaryCoeff; the other pointers may be null
    // and fall back to their defaults.
    tov::GuardExport("TovLetBinaryCoeff2", code, {tov::PresentArg(value, "coefficient")}, [&] {
        return tov::TovLetBinaryCoeff2(ValueOr(pkgHandle, -1), CallerText(matrixName), ValueOr(i, -1),
                                       ValueOr(j, -1), ValueOr(pane, -1), ValueOr(value, kUndefinedValue),
                                       CallerText(sourceText), LastMessage);
    });
}

TOVPKG_API void TovGetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  double* value, long* code)
{
    tov::GuardExport("TovGetUNIFACCoeff", code, [&] {
        // Null group numbers and a null kind become -1, which passes the int check and goes to the
        // estimator like another number.
        return tov::TovGetUNIFACCoeff(ValueOr(pkgHandle, -1), ValueOr(group1, -1), ValueOr(group2, -1),
                                      ValueOr(kind, -1), value, LastMessage);
    });
}

TOVPKG_API void TovLetUNIFACCoeff(const long* pkgHandle, const long* group1, const long* group2, const long* kind,
                                  const double* value, long* code)
{
    // A null coefficient is refused before the method runs, so the default given to ValueOr below
    // does not come into use.
    tov::GuardExport("TovLetUNIFACCoeff", code, {tov::PresentArg(value, "coefficient")}, [&] {
        return tov::TovLetUNIFACCoeff(ValueOr(pkgHandle, -1), ValueOr(group1, -1), ValueOr(group2, -1),
                                      ValueOr(kind, -1), ValueOr(value, kUndefinedValue), LastMessage);
    });
}

TOVPKG_API void TovGetInteractionMatrixAll(const long* pkgHandle, const char* matrixName, double*** values,
                                           char*** sourceTexts, const long* nComp, const long* nPanes,
                                           const long* sourceSize, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(nComp, "compound count"),
                                                            tov::PresentArg(nPanes, "pane count"),
                                                            // The size only bounds the texts: it may be absent
                                                            // with them, never beside them.
                                                            tov::OptionalListSizeArg(sourceSize, sourceTexts,
                                                                                     "source text size")};
    tov::GuardExport("TovGetInteractionMatrixAll", code, rules, [&] {
        // Read directly, as the rules above have refused a null count; the same holds for *nPanes.
        const long n = *nComp;
        // Texts only for a count the package has: any other is the method's mismatch.
        const size_t rows = n == tov::PackageCompoundCount(pkgHandle) ? static_cast<size_t>(n) : 0;
        // These strings own the texts, while the method takes an array of row pointers into them.
        // The table must keep its size until the copy below is done, or the pointers would dangle.
        // For a count the package does not have there are no rows, and the method gets a null
        // pointer.
        std::vector<std::vector<std::string>> texts(rows, std::vector<std::string>(rows));
        std::vector<std::string*> rowPointers;
        for (auto& row : texts) rowPointers.push_back(row.data());
        const long result = tov::TovGetInteractionMatrixAll(ValueOr(pkgHandle, -1), CallerText(matrixName), values,
                                                            rowPointers.empty() ? nullptr : rowPointers.data(), n,
                                                            *nPanes, LastMessage);
        // A refused copy leaves the caller's buffers as they were.
        const bool copied = LastMessage.ends_with(" was retrieved successfully.");
        bool whole = true;
        // The texts go out only if the message has the package's success wording, so a change to
        // that wording would stop the copy without an error. A null row is skipped, and one text
        // cut short makes whole false for the entire call.
        if (sourceTexts != nullptr && copied)
            for (size_t i = 0; i < rows; ++i)
                for (size_t j = 0; sourceTexts[i] != nullptr && j < rows; ++j)
                    whole = CopyStringToBuffer(ValueOr(sourceSize, 0), sourceTexts[i][j], texts[i][j]) && whole;
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API void TovLetInteractionMatrixAll(const long* pkgHandle, const long* controlFlag, const char* matrixName,
                                           double*** values, char*** sourceTexts, const long* nComp,
                                           const long* nPanes, const long* /*unused*/, long* code)
{
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(nComp, "compound count"),
                                                            tov::PresentArg(nPanes, "pane count")};
    tov::GuardExport("TovLetInteractionMatrixAll", code, rules, [&] {
        const long n = *nComp;
        std::vector<std::vector<std::string>> texts;
        std::vector<std::string*> rowPointers;
        // The caller's strings are read only when the count matches the package, since a count
        // that is too large would lead past the end of the arrays. On a mismatch the method gets
        // no texts and reports the sizes itself.
        if (sourceTexts != nullptr && n > 0 && n == tov::PackageCompoundCount(pkgHandle)) {
            // The full size is set before the row pointers are taken, because a later change of
            // size could move the strings they point to.
            texts.assign(static_cast<size_t>(n), std::vector<std::string>(static_cast<size_t>(n)));
            for (long i = 0; i < n; ++i) {
                for (long j = 0; sourceTexts[i] != nullptr && j < n; ++j)
                    texts[static_cast<size_t>(i)][static_cast<size_t>(j)] = CallerText(sourceTexts[i][j]);
                rowPointers.push_back(texts[static_cast<size_t>(i)].data());
            }
        }
        // A null control flag becomes 0. The values go on as the caller's own pointers, and the
        // method tests them for missing panes and rows.
        return tov::TovLetInteractionMatrixAll(ValueOr(pkgHandle, -1), ValueOr(controlFlag, 0),
                                               CallerText(matrixName), values,
                                               rowPointers.empty() ? nullptr : rowPointers.data(), n,
                                               *nPanes, LastMessage);
    });
}

}  // extern "C"
