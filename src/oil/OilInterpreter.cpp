// The oil command interpreter: one command line at a time, dispatched by its
// first word (exact, case-sensitive), the answer left in resultText and
// statusText with a success flag.
#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilManager.h"
#include "oil/OilPackageAccess.h"

namespace {

using Handler = bool (*)(OilManager&);

bool Ok(OilManager& m, std::string result)
{
    m.resultText = std::move(result);
    m.statusText = "OK";
    return true;
}

KYROilNode& OilAt(OilManager& m, int word) { return *m.oils[static_cast<size_t>(m.FindOil(m.Token(word)))]; }

bool AddOil(OilManager& m)
{
    const std::string name = m.Token(1);
    auto oil = std::make_unique<KYROilNode>(&m);
    oil->name = name;
    m.oils.push_back(std::move(oil));
    return Ok(m, "Added Oil " + name);
}

bool CloneOil(OilManager& m)
{
    const std::string source = m.Token(1);
    const std::string newName = m.Token(2);
    std::unique_ptr<KYROilNode> copy = KYROilNode::Clone(OilAt(m, 1));
    copy->name = newName;
    m.oils.push_back(std::move(copy));
    return Ok(m, "Cloned Oil " + source + " as Oil " + newName);
}

bool RenameOilAs(OilManager& m, const char* prefix, const char* middle)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string oldName = m.Token(1);
    const std::string newName = m.Token(2);
    oil.name = newName;
    return Ok(m, prefix + oldName + middle + newName);
}

bool OilName(OilManager& m) { return RenameOilAs(m, "Changed name of ", " to "); }
bool RenameOil(OilManager& m) { return RenameOilAs(m, "Renamed Oil ", " to "); }

bool DeleteOil(OilManager& m)
{
    const std::string name = m.Token(1);
    m.DeleteOil(m.FindOil(name));
    return Ok(m, "Deleted Oil " + name);
}

bool AddAssay(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string name = m.Token(2);
    auto assay = std::make_unique<KYRAssay>(&oil, false);
    assay->bulkValue[kBulkName] = name;
    assay->bulkSpecified[kBulkName] = "YES";
    oil.assays.push_back(std::move(assay));
    return Ok(m, "Added Assay " + name + " to Oil " + m.Token(1));
}

bool CloneAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    KYROilNode& oil = *m.oils[static_cast<size_t>(oilIndex)];
    const std::string source = m.Token(2);
    const std::string newName = m.Token(3);
    std::unique_ptr<KYRAssay> copy = CopyAssay(*oil.assays[static_cast<size_t>(m.FindAssay(oilIndex, source))]);
    copy->bulkValue[kBulkName] = newName;
    copy->bulkSpecified[kBulkName] = "YES";
    copy->IamABlend = false;
    oil.assays.push_back(std::move(copy));
    return Ok(m, "Cloned Assay " + source + " to Oil " + m.Token(1) + " as Assay " + newName);
}

bool RenameAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    KYROilNode& oil = *m.oils[static_cast<size_t>(oilIndex)];
    const std::string oldName = m.Token(2);
    KYRAssay& assay = *oil.assays[static_cast<size_t>(m.FindAssay(oilIndex, oldName))];
    const std::string newName = m.Token(3);
    const std::string oldOwner = oil.name + "." + oldName;
    const std::string newOwner = oil.name + "." + newName;
    m.resultText = "Renamed Assay " + assay.Name() + " from oil " + oil.name + " to ";
    assay.bulkValue[kBulkName] = newName;
    m.resultText += newName;
    SetDistributionsOwner(assay, newOwner);
    for (auto& blend : oil.blends) {
        for (auto& copy : blend->assays)
            if (copy->Name() == oldName) {
                copy->bulkValue[kBulkName] = newName;
                SetDistributionsOwner(*copy, newOwner);
                break;
            }
        if (blend->name == oldName) blend->name = newName;
    }
    if (m.package != nullptr) m.package->ReplaceCompoundOwner(newOwner, oldOwner);
    m.statusText = "OK";
    return true;
}

bool DeleteAssay(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    const std::string name = m.Token(2);
    m.DeleteAssay(oilIndex, m.FindAssay(oilIndex, name));
    return Ok(m, "Deleted Assay Curve From (" + m.Token(1) + "," + name + ")");
}

bool GetOilNames(OilManager& m)
{
    std::string names;
    for (const auto& oil : m.oils) names += oil->name + ";";
    return Ok(m, names);
}

bool GetNumberOfOils(OilManager& m) { return Ok(m, tov::CFormat("%d", static_cast<int>(m.oils.size()))); }

bool GetAssayNames(OilManager& m)
{
    std::string names;
    for (const auto& assay : OilAt(m, 1).assays) names += assay->Name() + ";";
    return Ok(m, names);
}

bool GetNumberOfAssays(OilManager& m)
{
    return Ok(m, tov::CFormat("%d", static_cast<int>(OilAt(m, 1).assays.size())));
}

bool GetNamesFromOilColl(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string collection = m.Token(2);
    m.Token(3);  // required, not read
    if (collection == "Assays") {
        std::string names;
        for (const auto& assay : oil.assays)
            if (!assay->IamABlend) names += assay->Name() + ";";
        m.resultText = names;
    } else if (collection == "Blends") {
        std::string names;
        for (const auto& blend : oil.blends) names += blend->name + ";";
        m.resultText = names;
    }
    m.statusText = "OK";
    return true;
}

bool GetOilNamesAndComposition(OilManager& m)
{
    const int oilIndex = m.FindOil(m.Token(1));
    const KYRAssay& assay = *m.oils[static_cast<size_t>(oilIndex)]->assays[static_cast<size_t>(m.FindAssay(oilIndex, m.Token(2)))];
    return Ok(m, assay.GetComponentComposition());
}

bool PrintAll(OilManager& m)
{
    m.PrintAll(m.Token(1));
    return true;
}

bool Store(OilManager& m)
{
    m.Store();
    return true;
}

bool Recall(OilManager& m)
{
    m.Recall();
    return true;
}

bool SizeOfResults(OilManager& m)
{
    m.savedResultText = m.resultText;
    m.resultText = tov::CFormat("%d", static_cast<int>(m.savedResultText.size() + 1));
    return true;
}

bool RestoreResultsAfterGettingSize(OilManager& m)
{
    m.resultText = m.savedResultText;
    return true;
}

bool NotAvailableYet(OilManager& m)
{
    m.resultText = "Not available yet";
    m.statusText = "Error";
    return false;
}

// ------------------------------------------------ option tables and assays

bool AssayDefaults(OilManager& m)
{
    m.GetAssayDefaults();
    m.statusText = "OK";
    return true;
}

bool AssayPrettyDefaults(OilManager& m)
{
    m.GetAssayDisplayDefaults();
    m.statusText = "OK";
    return true;
}

bool AssayBulkTabs(OilManager& m)
{
    m.GetAssayBulkTabs();
    m.statusText = "OK";
    return true;
}

bool AssayBulkTabContents(OilManager& m) { return Ok(m, m.GetAssayBulkTabContents(m.Token(1))); }
bool BulkPropertyUnitTypes(OilManager& m) { return Ok(m, JoinedTable(AssayBulkUnitTypes, kAssayBulkCount, ";")); }
bool ListOf(OilManager& m) { return Ok(m, m.GetList(m.Token(1))); }
bool ListForExperiment(OilManager& m) { return Ok(m, m.GetListForExperiment(m.Token(2), m.Token(1))); }
bool DefaultForExperiment(OilManager& m) { return Ok(m, m.GetDefaultForExperiment(m.Token(2), m.Token(1))); }
bool EstimationProperties(OilManager& m) { return Ok(m, JoinedTable(RangePropertyNames, kRangePropertyCount, ";")); }
bool EstimationMethods(OilManager& m) { return Ok(m, RangeMethodsOf(m.Token(1))); }
bool DistributionBasis(OilManager& m) { return Ok(m, DistributionBasisOptions); }
bool DistributionMixRuleBasis(OilManager& m) { return Ok(m, DistributionMixRuleBasisOptions); }
bool DistributionMixRule(OilManager& m) { return Ok(m, DistributionMixRuleOptions); }

struct AssayAt {
    int oil;
    int assay;
    KYRAssay& record;
};

AssayAt Assay(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    const int assay = m.FindAssay(oil, m.Token(2));
    return {oil, assay, *m.oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(assay)]};
}

std::string Where(OilManager& m) { return "(" + m.Token(1) + "," + m.Token(2) + ")"; }

bool AssayBulkValue(OilManager& m)
{
    const AssayAt a = Assay(m);
    const std::string option = m.TokenOr(3);
    std::string value = m.TokenOr(4);
    if (option == "HYPOBASENAME" && static_cast<int>(m.commandWords.size()) <= 4) value.clear();
    m.SetBulkValue(a.oil, a.assay, option, value);
    return Ok(m, "Set Bulk Property " + option + " to " + value + " in " + Where(m));
}

bool AddCurvePoint(OilManager& m, std::vector<CurvePointText> KYRAssay::*list, const char* what)
{
    const AssayAt a = Assay(m);
    (a.record.*list).push_back({m.Token(3), m.Token(4)});
    m.MarkAssayChanged(a.oil, a.record.Name());
    m.resultText = std::string("Added ") + what + " Curve Point to " + Where(m);
    return true;
}

bool AddDistillationPoint(OilManager& m) { return AddCurvePoint(m, &KYRAssay::tcurve, "Distillation"); }
bool AddMolecularWeightPoint(OilManager& m) { return AddCurvePoint(m, &KYRAssay::mcurve, "Molecular Weight"); }
bool AddLiquidDensityPoint(OilManager& m) { return AddCurvePoint(m, &KYRAssay::dcurve, "Liquid Density"); }

bool DeleteCurve(OilManager& m, const char* kind, const char* what)
{
    const AssayAt a = Assay(m);
    a.record.ClearInputCurve(kind);
    m.MarkAssayChanged(a.oil, a.record.Name());
    return Ok(m, std::string("Deleted ") + what + " Curve From " + Where(m));
}

bool DeleteDistillationPoints(OilManager& m) { return DeleteCurve(m, "T", "Distillation"); }
bool DeleteMolecularWeightPoints(OilManager& m) { return DeleteCurve(m, "MW", "Molecular Weight"); }
bool DeleteLiquidDensityPoints(OilManager& m) { return DeleteCurve(m, "LD", "Liquid Density"); }

bool SetInputCurve(OilManager& m)
{
    const AssayAt a = Assay(m);
    a.record.SetInputCurvePoint(m.Token(3), m.Token(4), m.Token(5));
    m.MarkAssayChanged(a.oil, a.record.Name());
    return true;
}

bool DeleteChromoData(OilManager& m)
{
    try {
        const AssayAt a = Assay(m);
        a.record.ClearChromatographData();
        m.MarkAssayChanged(a.oil, a.record.Name());
        m.statusText = "OK";
    } catch (...) {
        m.resultText = "Error processing DeleteChromoData command";
        m.statusText = "Error";
    }
    return true;
}

bool AddLightEnds(OilManager& m)
{
    const AssayAt a = Assay(m);
    const int n = static_cast<int>(m.commandWords.size());
    std::string name = m.Token(3);
    std::string amount = m.Token(4);
    if (n != 5) {
        name.clear();
        for (int i = 3; i <= n - 2; ++i) name += (i > 3 ? " " : "") + m.Token(i);
        amount = m.Token(n - 1);
    }
    auto record = std::make_unique<OilComponentRecord>();
    record->name = name;
    record->amount = amount;
    a.record.lights.push_back(std::move(record));
    m.MarkAssayChanged(a.oil, a.record.Name());
    return Ok(m, "Added Light Ends Point to " + Where(m));
}

bool ChromatographNames(OilManager& m)
{
    std::vector<LightEndsLibraryRecord> table;
    BuildLightEndsTable(table);
    return Ok(m, LightEndsTableNames(table, m.Token(1)));
}

bool AddChromoPoint(OilManager& m)
{
    const AssayAt a = Assay(m);
    const int row = FindLightEndsRecord(m.lightEndsLibrary, m.Token(3));
    if (row < 0) throw KYRException("Invalid component in chromatograph component list");
    const LightEndsLibraryRecord& lib = m.lightEndsLibrary[static_cast<size_t>(row)];
    auto record = std::make_unique<OilComponentRecord>();
    record->name = lib.name;
    record->normalBoilingPoint = lib.normalBoilingPoint;
    record->molecularWeight = lib.molecularWeight;
    record->liquidDensity = lib.liquidDensity;
    record->family = lib.family;
    record->amount = m.Token(4);
    a.record.chromo.push_back(std::move(record));
    m.MarkAssayChanged(a.oil, a.record.Name());
    m.resultText = "Added Chromatograph Point to " + Where(m);
    return true;
}

bool Cut(OilManager& m)
{
    try {
        const AssayAt a = Assay(m);
        if (m.TokenOr(3) == "USERANGESET") a.record.bulkValue[kBulkHypoPhysProps] = "RANGEBASED";
        a.record.CalculateCuts();
        m.MarkAssayChanged(a.oil, a.record.Name());
        return Ok(m, "Cut assay " + m.Token(2) + " from oil " + m.Token(1));
    } catch (const std::exception& e) {
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1) + " - " + e.what();
    } catch (const std::string& text) {
        // The stages refuse a few inputs with a bare text.
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1) + " - " + text;
    } catch (...) {
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1);
    }
    m.statusText = "Error";
    return true;
}

bool IsAssayCut(OilManager& m) { return Ok(m, Assay(m).record.IamCut ? "YES" : "NO"); }

bool PseudoCompNames(OilManager& m)
{
    try {
        std::string names;
        for (const auto& cut : Assay(m).record.cuts) names += cut->name + ";";
        return Ok(m, names);
    } catch (...) {
        m.resultText = "Error in GetPseudoCompNames";
        m.statusText = "Error";
        return true;
    }
}

bool PseudoFraction(OilManager& m)
{
    m.resultText = Assay(m).record.GetPseudoComposition(m.Token(3));
    return true;
}

bool AssayReport(OilManager& m) { return Ok(m, Assay(m).record.Report); }

// The command words whose bodies come with the assay calculation.
constexpr const char* kPendingWords[] = {
    "AssayBulkValue", "GetAssayBulkProperty", "GetBulkPropertyUnitTypes", "GetValueFromAssay",
    "GetVarStatusFromAssay", "GetAssayDefaults", "GetAssayPrettyDefaults", "GetAssayBulkTabs",
    "GetAssayBulkTabContents", "GetList", "GetListForExperiment", "GetDefaultForExperiment", "AddLightEnds",
    "DeleteLightEnds", "GetLightEndsNames", "GetChromatographNames", "AddChromoPoint", "DeleteChromoData",
    "AddDistillationCurve", "AddMolecularWeightCurve", "AddLiquidDensityCurve", "DeleteDistillationCurve",
    "DeleteMolecularWeightCurve", "DeleteLiquidDensityCurve", "GetInputCurve", "SetInputCurve", "SetDensityTCurve",
    "DeleteDensityTCurve",
    "Cut", "IsAssayCut", "SetIsAssayCut", "GetPseudoCompNames", "GetPseudoCompProperties", "GetPseudoFraction",
    "GetAssayValues", "GetAssayReport", "GetCurve", "GetPhysicalPropertyCurve",
    "AddBlend", "RemoveBlend", "AddAssayToBlend", "RemoveAssayFromBlend", "SetFlowInBlend", "CalculateBlend",
    "Blend", "BlendWithFlows", "GetAssayNamesUsedInBlend", "GetAssayFlowsUsedInBlend", "GetFlowBasisUsedInBlend",
    "AssaysInBlendHaveChanged", "GetNamesFromBlendColl", "GetBlendActiveRangeSet",
    "SetRange", "GetPureComponentPropertiesForEstimation", "GetEstimationMethodsForProperty", "GetRangeSets",
    "GetIndexFromOilColl", "GetNameFromOilColl", "CreateRangeSet", "DeleteRangeSet", "SetValueToRangeSet",
    "SetActiveRangeSet", "GetActiveRangeSet", "AddRangeToRangeSet", "DeleteRangeFromRangeSet", "GetRangeSetData",
    "GetIndexFromRangeSetColl", "GetNameFromRangeSetColl", "SetValueToRange", "GetValueFromRange",
    "CreateDistribution", "EditDistribution", "DeleteDistribution", "GetDistributionBasisOptions",
    "GetDistributionMixRuleBasisOptions", "GetDistributionMixRuleOptions", "GetDistributionScalarParameters",
    "GetDistributionData", "GetDistributionCmpTable", "GetDistributionPseudoTable", "GetDistributionCurve",
    "GetValueFromDistribution", "GetNamesFromAssayColl", "GetIndexFromAssayColl", "GetNameFromAssayColl",
};

const std::unordered_map<std::string, Handler>& Commands()
{
    static const std::unordered_map<std::string, Handler> table = [] {
        std::unordered_map<std::string, Handler> t = {
            {"AddOil", AddOil},
            {"CloneOil", CloneOil},
            {"OilName", OilName},
            {"RenameOil", RenameOil},
            {"DeleteOil", DeleteOil},
            {"AddAssay", AddAssay},
            {"CloneAssay", CloneAssay},
            {"RenameAssay", RenameAssay},
            {"DeleteAssay", DeleteAssay},
            {"GetOilNames", GetOilNames},
            {"GetNumberOfOils", GetNumberOfOils},
            {"GetAssayNames", GetAssayNames},
            {"GetNumberOfAssays", GetNumberOfAssays},
            {"GetNamesFromOilColl", GetNamesFromOilColl},
            {"GetOilNamesAndComposition", GetOilNamesAndComposition},
            {"PrintAll", PrintAll},
            {"Store", Store},
            {"Recall", Recall},
            {"SizeOfResults", SizeOfResults},
            {"RestoreResultsAfterGettingSize", RestoreResultsAfterGettingSize},
            {"GetAssayDefaults", AssayDefaults},
            {"GetAssayPrettyDefaults", AssayPrettyDefaults},
            {"GetAssayBulkTabs", AssayBulkTabs},
            {"GetAssayBulkTabContents", AssayBulkTabContents},
            {"GetBulkPropertyUnitTypes", BulkPropertyUnitTypes},
            {"GetList", ListOf},
            {"GetListForExperiment", ListForExperiment},
            {"GetDefaultForExperiment", DefaultForExperiment},
            {"GetPureComponentPropertiesForEstimation", EstimationProperties},
            {"GetEstimationMethodsForProperty", EstimationMethods},
            {"GetDistributionBasisOptions", DistributionBasis},
            {"GetDistributionMixRuleBasisOptions", DistributionMixRuleBasis},
            {"GetDistributionMixRuleOptions", DistributionMixRule},
            {"AssayBulkValue", AssayBulkValue},
            {"AddDistillationCurve", AddDistillationPoint},
            {"AddMolecularWeightCurve", AddMolecularWeightPoint},
            {"AddLiquidDensityCurve", AddLiquidDensityPoint},
            {"DeleteDistillationCurve", DeleteDistillationPoints},
            {"DeleteMolecularWeightCurve", DeleteMolecularWeightPoints},
            {"DeleteLiquidDensityCurve", DeleteLiquidDensityPoints},
            {"SetInputCurve", SetInputCurve},
            {"DeleteChromoData", DeleteChromoData},
            {"AddLightEnds", AddLightEnds},
            {"GetChromatographNames", ChromatographNames},
            {"AddChromoPoint", AddChromoPoint},
            {"Cut", Cut},
            {"IsAssayCut", IsAssayCut},
            {"GetPseudoCompNames", PseudoCompNames},
            {"GetPseudoFraction", PseudoFraction},
            {"GetAssayReport", AssayReport},
        };
        for (const char* word : kPendingWords) t.emplace(word, NotAvailableYet);
        return t;
    }();
    return table;
}

}  // namespace

int OilCommandWordCount() { return static_cast<int>(Commands().size()); }

bool OilManager::RunCommandWord(const std::string& line)
{
    Tokenize(line);
    const auto& table = Commands();
    const auto found = table.find(commandWords.front());
    if (found == table.end()) {
        resultText = "Invalid command";
        statusText = "Error";
        return false;
    }
    return found->second(*this);
}

bool OilManager::InterpretCommand(const std::string& command)
{
    try {
        return RunCommandWord(command);
    } catch (const std::exception& e) {
        resultText = e.what();
        statusText = "Exception found executing command " + command;
        return false;
    } catch (...) {
        static const std::string kSpecial = "GetPseudoCompProperties";
        const size_t n = std::min(command.size(), kSpecial.size());
        if (command.compare(0, n, kSpecial, 0, n) == 0) {
            resultText.clear();
            statusText.clear();
            return true;
        }
        resultText = "Not Available";
        statusText = "Exception found executing command " + command;
        return false;
    }
}
