// Assay input, cutting and assay result commands of the oil interpreter.
#include <exception>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilCommandFamilies.h"
#include "oil/OilManager.h"
#include "oil/OilPackageAccess.h"

using namespace oilcommands;

namespace {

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

bool BulkTabs(OilManager& m)
{
    m.GetAssayBulkTabs();
    m.statusText = "OK";
    return true;
}

bool BulkTabContents(OilManager& m) { return Ok(m, m.GetAssayBulkTabContents(m.Token(1))); }
bool BulkPropertyUnitTypes(OilManager& m) { return Ok(m, JoinedTable(AssayBulkUnitTypes, kAssayBulkCount, ";")); }
bool ListOf(OilManager& m) { return Ok(m, m.GetList(m.Token(1))); }
bool ListForExperiment(OilManager& m) { return Ok(m, m.GetListForExperiment(m.Token(2), m.Token(1))); }
bool DefaultForExperiment(OilManager& m) { return Ok(m, m.GetDefaultForExperiment(m.Token(2), m.Token(1))); }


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
        for (int i = 3; i <= n - 2; ++i) {
            if (i > 3) name += ' ';
            name += m.Token(i);
        }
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

}  // namespace

void oilcommands::AddAssayCommands(CommandTable& t)
{
    const CommandTable own = {
        {"GetAssayDefaults", AssayDefaults},
        {"GetAssayPrettyDefaults", AssayPrettyDefaults},
        {"GetAssayBulkTabs", BulkTabs},
        {"GetAssayBulkTabContents", BulkTabContents},
        {"GetBulkPropertyUnitTypes", BulkPropertyUnitTypes},
        {"GetList", ListOf},
        {"GetListForExperiment", ListForExperiment},
        {"GetDefaultForExperiment", DefaultForExperiment},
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
    t.insert(own.begin(), own.end());
}
