// Tray efficiencies of CO2 and H2S for amine columns: the command words,
// the fixed initial guess, the feed-weighted estimate from the amines
// present, and the list of named methods.
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/operations/AmineTrayEfficiency.h"

namespace {

// Sets the CO2 and H2S efficiencies of each active tray from a command of three words (package,
// unit operation, method) and tells callers which short commands exist. TovTrayTowerEfficiency
// expands a short command, checks the words, lets MissingArray test the caller's arrays, then
// builds the compound lists and hands over to InitialGuess, SimpleEstimate or tov::AmineTrayLoop.
// The first two write straight into the caller's efficiency rows. The type code that BuildLists
// gives an amine is also its row in the factor table. Exceptions are caught and turned into result
// codes.
struct Method {
    const char* name;
    const char* description;
};
// Both names are short commands that TovTrayTowerEfficiency expands to a full Regenerator command,
// so a name changed here must change there too. SimpleEstimate and the Absorber operation are
// reached only by a full command.
constexpr std::array<Method, 2> kMethods{{
    {"KYRAmine", "KYR proprietary tray efficiency model for CO2 and H2S in amine solutions based on mass tranfer"},
    {"KYRAmine-InitialGuess", "KYR Amine efficient model - initial guess for CO2 and H2S"},
}};

// Told to callers by TovTrayTowerEfficiencyStringSizes; the copy itself goes by the sizes the
// caller passes in.
constexpr long kNameSize = 256;
constexpr long kDescriptionSize = 1024;

// The amines of the estimate by CAS number, with their type codes.
constexpr std::array<const char*, 10> kAmineCas{"141-43-5", "111-42-2", "102-71-6", "105-59-9", "110-97-4",
                                                "929-06-6", "124-68-5", "584-08-7", "126-33-0", "110-85-0"};

// Estimate factors by type code: absorber CO2, absorber H2S, regenerator CO2, regenerator H2S.
constexpr double kEstimateFactors[10][4] = {
    {0.2, 0.6, 0.05, 0.4},  {0.2, 0.6, 0.05, 0.4},   {0.05, 0.6, 0.05, 0.4}, {0.05, 0.6, 0.05, 0.4},
    {0.15, 0.6, 0.05, 0.4}, {0.2, 0.6, 0.05, 0.4},   {0.2, 0.6, 0.05, 0.4},  {0.2, 0.2, 0.15, 0.15},
    {0.02, 0.15, 0.05, 0.1}, {1.5, 0.6, 0.05, 0.4},
};

enum class AcidGas { kCO2, kH2S };

// Positions are compound indexes, used as columns of the efficiency and feed fraction rows.
struct CompoundLists {
    std::vector<std::pair<long, AcidGas>> acidGases;  // position, kind
    std::vector<std::pair<long, int>> amines;         // position, type code
};

// Matches identifiers by exact text; null ones are skipped and a CAS number given twice is listed
// twice. For example, the compounds 7732-18-5, 124-38-9, 105-59-9 give one acid gas (1, kCO2) and
// one amine (2, 3).
CompoundLists BuildLists(const tov::TrayTowerArguments& a)
{
    CompoundLists lists;
    for (long c = 0; c < a.compoundCount; ++c) {
        const char* id = a.compoundIds[c];
        if (id == nullptr) continue;
        if (std::strcmp(id, "124-38-9") == 0) lists.acidGases.emplace_back(c, AcidGas::kCO2);
        if (std::strcmp(id, "7783-06-4") == 0) lists.acidGases.emplace_back(c, AcidGas::kH2S);
        // The index k becomes the row of kEstimateFactors, so both tables must keep the same order
        // and length.
        for (size_t k = 0; k < kAmineCas.size(); ++k)
            if (std::strcmp(id, kAmineCas[k]) == 0) lists.amines.emplace_back(c, static_cast<int>(k));
    }
    return lists;
}

void InitialGuess(const tov::TrayTowerArguments& a, const CompoundLists& lists)
{
    for (long t = 0; t < a.trayCount; ++t) {
        if (!(a.trayActive[t] > 0)) continue;
        double* row = a.efficiencies[t];
        for (long c = 0; c < a.compoundCount; ++c) row[c] = 1.0;
        // Must follow the fill with 1.0, which would otherwise overwrite both guesses.
        for (const auto& [position, kind] : lists.acidGases) row[position] = kind == AcidGas::kCO2 ? 0.05 : 0.5;
    }
}

// Averages the factors of the amines, weighted by their feed over the whole column. In an absorber
// with 30 of type 3 and 10 of type 9 in the feed, S is 40 and co2 is 0.05*30 + 1.5*10 = 16.5, so
// the CO2 efficiency is 0.4125 when co2Factor is 1. Compounds other than the acid gases keep the
// values they came with.
void SimpleEstimate(const tov::TrayTowerArguments& a, const CompoundLists& lists, bool absorber, std::string& message)
{
    // Unity goes in first, so that both early returns below leave valid efficiencies behind.
    for (long t = 0; t < a.trayCount; ++t) {
        if (!(a.trayActive[t] > 0)) continue;
        for (const auto& gas : lists.acidGases) a.efficiencies[t][gas.first] = 1.0;
    }
    double S = 0.0, total = 0.0, co2 = 0.0, h2s = 0.0;
    // Feed is summed over all trays, inactive ones included.
    for (long t = 0; t < a.trayCount; ++t) total += a.feedFlow[t];
    const int column = absorber ? 0 : 2;
    for (const auto& [position, type] : lists.amines) {
        double F = 0.0;
        for (long t = 0; t < a.trayCount; ++t) F += a.feedFractions[t][position] * a.feedFlow[t];
        S += F;
        co2 += kEstimateFactors[type][column] * F;
        h2s += kEstimateFactors[type][column + 1] * F;
    }
    // Tested before S / total, which would otherwise divide by zero. The call still counts as a
    // success, and only the message tells of it.
    if (std::fabs(total) < 1e-38) {
        message = "Efficiencies set to unity as there is not significant amount of feed";
        return;
    }
    // Also taken when none of the listed amines is present, as S is then 0; it keeps the divisions
    // by S below from dividing by zero.
    if (std::fabs(S / total) <= 1e-38) {
        message = "Efficiencies set to unity as there is not significant amount of amine";
        return;
    }
    // An exact zero and anything above 1 become 1; other values below 1e-4, negative ones
    // included, become 1e-4. So 1.5 gives 1 and 0.00002 gives 0.0001.
    const auto bounded = [](double e) { return e == 0.0 || e > 1.0 ? 1.0 : e < 1e-4 ? 1e-4 : e; };
    const double eCO2 = bounded(a.co2Factor * co2 / S), eH2S = bounded(a.h2sFactor * h2s / S);
    for (long t = 0; t < a.trayCount; ++t) {
        if (!(a.trayActive[t] > 0)) continue;
        for (const auto& [position, kind] : lists.acidGases)
            a.efficiencies[t][position] = kind == AcidGas::kCO2 ? eCO2 : eH2S;
    }
}

// The arrays the method reads, each with a row or buffer per tray (and the
// rows one entry per compound): the name of the first missing one, or null.
const char* MissingArray(const tov::TrayTowerArguments& a, const std::string& method)
{
    const bool rows = a.compoundCount > 0;
    if (a.trayCount <= 0) return nullptr;
    if (rows && a.compoundIds == nullptr) return "compound identifier";
    if (a.trayActive == nullptr) return "tray activity";
    // Tests the table and then each tray's row pointer; with no compounds it reports nothing
    // missing.
    const auto missingRows = [&](const double* const* r) {
        if (!rows) return false;
        if (r == nullptr) return true;
        for (long t = 0; t < a.trayCount; ++t)
            if (r[t] == nullptr) return true;
        return false;
    };
    if (missingRows(a.efficiencies)) return "efficiency";
    if (method == "SimpleEstimate") {
        // Needed even with no compounds, because SimpleEstimate sums the feed flow before it looks
        // at the amines.
        if (a.feedFlow == nullptr) return "feed flow";
        if (missingRows(a.feedFractions)) return "feed fraction";
    }
    if (method != "AutoCalc") return nullptr;
    const std::pair<const double*, const char*> perTray[] = {
        {a.trayDiameter, "tray diameter"},       {a.weirLength, "weir length"},
        {a.weirHeight, "weir height"},           {a.temperature, "temperature"},
        {a.pressure, "pressure"},                {a.liquidFlow, "liquid flow"},
        {a.vapourFlow, "vapour flow"},           {a.feedFlow, "feed flow"},
        {a.liquidDensity, "liquid density"},     {a.vapourDensity, "vapour density"},
        {a.liquidMolarMass, "liquid molar mass"}, {a.vapourMolarMass, "vapour molar mass"},
        {a.liquidViscosity, "liquid viscosity"}};
    for (const auto& [values, what] : perTray)
        if (values == nullptr) return what;
    if (missingRows(a.liquidFractions)) return "liquid fraction";
    if (missingRows(a.vapourFractions)) return "vapour fraction";
    if (missingRows(a.kValues)) return "K-value";
    if (missingRows(a.feedFractions)) return "feed fraction";
    return nullptr;
}

}  // namespace

// The operation word must be valid for each method, but it changes the numbers only in
// SimpleEstimate, where it picks the absorber or regenerator factors.
long CAPIInstance::TovTrayTowerEfficiency(const std::string& commandText, const tov::TrayTowerArguments& a,
                                          std::string& message)
{
    const char* name = "TovTrayTowerEfficiency";
    tov::FrameLog(std::string(name) + ": Enter", kLogDebug);
    long result = 0;
    try {
        std::string command = commandText;
        if (command == "KYRAmine-InitialGuess") command = "KYRAmine Regenerator InitialGuess";
        if (command == "KYRAmine") command = "KYRAmine Regenerator AutoCalc";
        std::istringstream words(command);
        std::string package, operation, method;
        // Words that are absent stay empty and words after the third are ignored. "KYRAmine
        // Absorber" thus leaves the method empty and ends as an unknown command.
        words >> package >> operation >> method;
        if (package != "KYRAmine") {
            tov::FrameLog(std::string(name) + ": Unknown package " + package, kLogError);
            result = TOV_E_FAIL;
        } else if (operation != "Regenerator" && operation != "Absorber") {
            tov::FrameLog(std::string(name) + ": Unknown unit operation " + operation, kLogError);
            result = TOV_E_FAIL;
        } else if (const char* missing = MissingArray(a, method);
                   missing != nullptr &&
                   (method == "AutoCalc" || method == "InitialGuess" || method == "SimpleEstimate")) {
            // Reached only with a known method; an unknown one falls through to the last branch
            // and is reported as such, whatever arrays are missing.
            message = std::string(name) + ": the " + missing + " array is missing";
            tov::FrameLog(message, kLogError);
            result = TOV_E_INVALIDARG;
        } else {
            const CompoundLists lists = BuildLists(a);
            if (method == "AutoCalc") {
                tov::AmineTrayLoop(a);
            } else if (method == "InitialGuess") {
                InitialGuess(a, lists);
            } else if (method == "SimpleEstimate") {
                SimpleEstimate(a, lists, operation == "Absorber", message);
            } else {
                tov::FrameLog(std::string(name) + ": Unknown command " + method, kLogError);
                result = TOV_E_FAIL;
            }
        }
    } catch (const std::exception& e) {
        // The handlers set a code and fall through rather than return, so the Exit line is logged
        // after a failure too.
        message = e.what();
        tov::FrameLog(std::string(name) + " char exception" + message, kLogError);
        result = TOV_E_FAIL;
    } catch (...) {
        message = std::string("Unknown error in ") + name;
        tov::FrameLog(std::string(name) + ": Unknown exception", kLogError);
        result = TOV_E_FAIL;
    }
    tov::FrameLog(std::string(name) + ": Exit", kLogDebug);
    return result;
}

// Either array may be null to skip that text; otherwise it needs a buffer for each entry copied. A
// count of zero or less copies nothing.
long CAPIInstance::TovTrayTowerEfficiencyMethods(char** names, char** descriptions, long count, long nameSize,
                                                 long descriptionSize, std::string& /*message*/)
{
    tov::FrameLog("TovTrayTowerEfficiencyMethods: Enter", kLogDebug);
    // The list has two entries: a larger count copies those two. Each text
    // is cut and NUL-terminated, never padded to the size (a size beyond the
    // caller's buffer must not become a write past it).
    const long n = std::min<long>(count, static_cast<long>(kMethods.size()));
    bool whole = true;
    for (long i = 0; i < n; ++i) {
        // The copy stands before "&& whole" so that it still runs after an earlier text was cut;
        // the other way round, the remaining texts would be skipped.
        if (names != nullptr)
            whole = CopyPlainStringToBuffer(nameSize, names[i], kMethods[static_cast<size_t>(i)].name) && whole;
        if (descriptions != nullptr)
            whole = CopyPlainStringToBuffer(descriptionSize, descriptions[i],
                                            kMethods[static_cast<size_t>(i)].description) &&
                    whole;
    }
    tov::FrameLog("TovTrayTowerEfficiencyMethods: Exit", kLogDebug);
    return CodeAfterCopy(0, whole);
}

// Gives a caller the sizes and the count to allocate for before it calls
// TovTrayTowerEfficiencyMethods.
long CAPIInstance::TovTrayTowerEfficiencyStringSizes(long& nameSize, long& descriptionSize, long& methodCount,
                                                     std::string& /*message*/)
{
    tov::FrameLog("TovTrayTowerEfficiencyStringSizes: Enter", kLogDebug);
    nameSize = kNameSize;
    descriptionSize = kDescriptionSize;
    methodCount = static_cast<long>(kMethods.size());
    tov::FrameLog("TovTrayTowerEfficiencyStringSizes: Exit", kLogDebug);
    return 0;
}
