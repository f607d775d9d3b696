/*
 * Finds the interaction matrix that data of a given kind can fit by trying candidates in a fixed
 * order until the package confirms one. ChooseRegressionMatrix starts from the package-model table
 * and accepts a name once the live package reports at least one pane for it. Failing that, it goes
 * by property: the kind gives property ids, each id a class name, and the package's listing the
 * matrix beside that class. If no candidate holds, the result carries a refusal text instead of a
 * matrix.
 */
#include "regression/RegressionMatrixChoice.h"

#include <sstream>
#include <utility>
#include <vector>

#include "foundation/StringFunctions.h"
#include "regression/PackageMatrixList.h"
#include "tovpkg.h"

namespace {

constexpr long kLiquid = 1;
constexpr long kZFactorId = 1;

// Doubles as the test of whether the package has the matrix: an empty name or an error code gives
// -12321, which is below the minimum of 1 that the caller requires.
long PaneCount(long handle, const std::string& matrix)
{
    if (matrix.empty()) return -12321;
    long panes = -12321, code = 0;
    TovGetNumberOfPanes(&handle, matrix.c_str(), &panes, &code);
    return code == 0 ? panes : -12321;
}

// Standard property ids whose liquid model data of the kind fits.
std::vector<long> RegressedPropertyIds(const std::string& kind)
{
    // Volume data reach a volume-translation matrix through the volume.
    static const std::pair<const char*, std::vector<long>> kKinds[] = {
        {"VLE", {4, 5}}, {"LLE", {4, 5}}, {"HE", {42}}, {"SE", {43}},          {"CpE", {44}},
        {"CvE", {45}},   {"GE", {46}},    {"AE", {47}}, {"UE", {48}},          {"VE", {49, 2}},
        {"SoundSpeed", {22}}, {"MassDensity", {3, 2}}, {"Density", {3, 2}}};
    // The order of the ids matters, because the caller takes the first that leads to a matrix:
    // density tries 3 before 2. An unknown kind gives an empty list, which skips the Z-factor
    // fallback as well.
    for (const auto& [name, ids] : kKinds)
        if (kind == name) return ids;
    return {};
}

std::string LiquidClass(long handle, long id)
{
    char buffer[256] = {};
    long phase = kLiquid, size = sizeof buffer, code = 0;
    TovGetPhysicalPropertyName(&handle, &phase, &id, &size, buffer, &code);
    return code == 0 ? std::string(buffer) : std::string();
}

// The matrix the package attaches to the class; empty when none.
std::string AttachedMatrix(const std::string& listing, const std::string& className)
{
    // Entries are separated by " ; " and begin with a class and its matrix. For "A M1 ; B M2" and
    // class B, the first pass reads A, steps over the three separator characters, and the second
    // returns M2.
    if (className.empty()) return {};
    size_t from = 0;
    while (from < listing.size()) {
        const size_t end = listing.find(" ; ", from);
        std::istringstream entry(listing.substr(from, end == std::string::npos ? std::string::npos : end - from));
        std::string owner, matrix;
        if (entry >> owner >> matrix && owner == className) return matrix;
        if (end == std::string::npos) break;
        from = end + 3;
    }
    return {};
}

std::string MatrixListing(long handle)
{
    // The size passed is one less than the buffer, so the final zero byte stays and the text is
    // terminated even when the list fills the space.
    std::vector<char> buffer(1 << 16, '\0');
    long size = static_cast<long>(buffer.size()) - 1, code = 0;
    TovGetInteractionParameterMatrixNames(&handle, &size, buffer.data(), &code);
    return code == 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

RegressionMatrixChoice ChooseRegressionMatrix(long pkgHandle, const std::string& packageName, const std::string& kind)
{
    RegressionMatrixChoice choice;
    const bool listed = FindPackageMatrix(packageName, kind, choice.tableModel);
    if (listed && (EqualNoCase(choice.tableModel, "Pure") || EqualNoCase(choice.tableModel, "Special"))) {
        choice.matrix = choice.tableModel;
        return choice;
    }
    if (pkgHandle < 0) {
        choice.matrix = choice.tableModel;
        if (!listed) choice.refusal = "No matrix of package " + packageName + " is listed for data of kind " + kind;
        return choice;
    }
    // Writes to choice only on success, so a rejected candidate leaves nothing behind for the next
    // attempt.
    const auto take = [&](const std::string& matrix) {
        const long panes = PaneCount(pkgHandle, matrix);
        if (panes < 1) return false;
        choice.matrix = matrix;
        choice.panes = panes;
        return true;
    };
    if (listed && take(choice.tableModel)) return choice;
    if (take(kind)) return choice;
    const std::vector<long> ids = RegressedPropertyIds(kind);
    if (!ids.empty()) {
        const std::string listing = MatrixListing(pkgHandle);
        for (long id : ids)
            if (take(AttachedMatrix(listing, LiquidClass(pkgHandle, id)))) return choice;
        // The equation of state's own matrix only where the table means it:
        // phase equilibria, or a kind the table gives the same model as them
        // (data of a separate volume model fit nothing of the mixing rule).
        std::string vleModel;
        const bool eosMatrix = kind == "VLE" || kind == "LLE" ||
                               (listed && FindPackageMatrix(packageName, "VLE", vleModel) &&
                                vleModel == choice.tableModel);
        if (eosMatrix && take(AttachedMatrix(listing, LiquidClass(pkgHandle, kZFactorId)))) return choice;
    }
    choice.refusal = listed ? "Matrix " + choice.tableModel + " of " + kind +
                                  " is not an interaction matrix of package " + packageName +
                                  ", and no matrix is attached to the property that " + kind + " data regresses"
                            : "No matrix of package " + packageName + " is listed for data of kind " + kind;
    return choice;
}
