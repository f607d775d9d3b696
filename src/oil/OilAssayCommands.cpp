// Assay input, cutting and assay result commands of the oil interpreter.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/OilCommandFamilies.h"
#include "oil/OilManager.h"
#include "oil/OilPackageAccess.h"

namespace oilcommands {
namespace {

// Turns the words of an assay command line into calls on the manager and its assay records, and
// leaves the answer in resultText and statusText. Handlers built on Assay() take the oil from word
// 1 and the assay from word 2. Numeric words are checked before they are stored. Handlers that
// change input points directly in the record call MarkAssayChanged themselves, while others leave
// the edit to a manager method. A reported failure still returns true and is told by MarkFailure;
// a failed look-up leaves as an exception unless the handler catches it. AddAssayCommands binds
// the handlers to their command words.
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


// The option and value words may be missing: TokenOr then gives "-12321", and that text goes on to
// the check and the store as if it had been typed, except for HYPOBASENAME.
bool AssayBulkValue(OilManager& m)
{
    const AssayAt a = Assay(m);
    const std::string option = m.TokenOr(3);
    std::string value = m.TokenOr(4);
    // A base name not given is empty, never the text "-12321".
    if (option == "HYPOBASENAME" && value == "-12321") value.clear();
    // The result of the check is not looked at, so a refusal has to come as an exception; it must
    // stay ahead of SetBulkValue to keep the old value in that case.
    CheckBulkNumber(option, value);
    m.SetBulkValue(a.oil, a.assay, option, value);
    return Ok(m, "Set Bulk Property " + option + " to " + value + " in " + Where(m));
}

bool AssayBulkProperty(OilManager& m)
{
    // A third word names a blend; one the oil does not have would read the
    // oil's own assay as if it were the blend's.
    const std::string blend = m.TokenOr(3);
    if (blend != "-12321" && m.FindBlendOrNone(m.FindOil(m.Token(1)), blend) < 0)
        return UnknownWord(m, "blend", blend);
    const KYRAssay& a = m.GetAssayRecord();
    std::string text;
    // The separator goes before every entry but the first, so the list reads "key:value;
    // key:value" with nothing trailing.
    for (int i = 0; i < kAssayBulkCount; ++i)
        text += std::string(i > 0 ? "; " : "") + AssayBulkKeywords[i] + ":" + a.bulkValue[i];
    return Ok(m, text);
}

// The assay record of form A, or none when the look-ups fail.
KYRAssay* AssayRecordOrNone(OilManager& m)
{
    // Every exception type becomes a null here, so the calling handler can answer with its own
    // fixed text instead of the message of the look-up.
    try {
        return &m.GetAssayRecord();
    } catch (...) {
        return nullptr;
    }
}

// Returned directly by the handlers that read a single assay value: the true means only that the
// command was handled, the failure itself is carried by MarkFailure.
bool ValueFromAssayError(OilManager& m)
{
    m.resultText = "Error in GetValueFromAssay";
    m.MarkFailure();
    return true;
}

bool ValueFromAssay(OilManager& m)
{
    const KYRAssay* a = AssayRecordOrNone(m);
    if (a == nullptr) return ValueFromAssayError(m);
    const std::string item = m.Token(4);
    if (item == "Status") return Ok(m, a->Status);
    // An unknown word gives a negative index and must not reach bulkValue, so it falls through to
    // UnknownWord. Status is tested earlier because it is a field of its own and not read from the
    // bulk array.
    const int k = FindAssayBulkIndexOrNone(item);
    if (k >= 0) return Ok(m, a->bulkValue[k]);
    return UnknownWord(m, "item", item);
}

// Answers the specified mark of a bulk property. bulkSpecified and bulkValue are indexed by the
// same keyword position, so they must be kept in the same order.
bool VarStatusFromAssay(OilManager& m)
{
    const KYRAssay* a = AssayRecordOrNone(m);
    if (a == nullptr) return ValueFromAssayError(m);
    return Ok(m, a->bulkSpecified[FindAssayBulkIndex(m.Token(4))]);
}

// The kind is the short curve word the manager expects, while what serves only the wording of the
// answer. The point is passed on as the words typed, not as the numbers parsed by the checks.
bool AddCurvePoint(OilManager& m, const char* kind, const char* what)
{
    const AssayAt a = Assay(m);
    // Stored as given, but only when both are finite numbers and x is a
    // share distilled.
    PercentWord("x", m.Token(3));
    FiniteWord("y", m.Token(4));
    m.AddCurvePoint(kind, a.oil, a.assay, m.Token(3), m.Token(4));
    m.resultText = std::string("Added ") + what + " Curve Point to " + Where(m);
    return true;
}

bool AddDistillationPoint(OilManager& m) { return AddCurvePoint(m, "T", "Distillation"); }
bool AddMolecularWeightPoint(OilManager& m) { return AddCurvePoint(m, "MW", "Molecular Weight"); }
bool AddLiquidDensityPoint(OilManager& m) { return AddCurvePoint(m, "LD", "Liquid Density"); }

// The kind must be the same word that AddCurvePoint uses for the curve: "T", "MW" or "LD".
bool DeleteCurve(OilManager& m, const char* kind, const char* what)
{
    const AssayAt a = Assay(m);
    m.DeleteInputCurve(a.oil, a.assay, kind);
    return Ok(m, std::string("Deleted ") + what + " Curve From " + Where(m));
}

bool DeleteDistillationPoints(OilManager& m) { return DeleteCurve(m, "T", "Distillation"); }
bool DeleteMolecularWeightPoints(OilManager& m) { return DeleteCurve(m, "MW", "Molecular Weight"); }
bool DeleteLiquidDensityPoints(OilManager& m) { return DeleteCurve(m, "LD", "Liquid Density"); }

// Writes x and y as the text they were stored as, each followed by a blank: points 10/350 and
// 50/420 give "10 350 50 420 ". No points give an empty string.
std::string PointTexts(const std::vector<CurvePointText>& points)
{
    std::string text;
    for (const auto& p : points) text += p.x + " " + p.y + " ";
    return text;
}

// Names are written as they are. As AddLightEnds accepts names with blanks, the pairs of this list
// cannot be told apart by counting words alone.
std::string RecordTexts(const std::vector<std::unique_ptr<OilComponentRecord>>& records)
{
    std::string text;
    for (const auto& r : records) text += r->name + " " + r->amount + " ";
    return text;
}

bool InputCurve(OilManager& m)
{
    const std::string kind = m.Token(1);
    // Word 1 is the curve kind in this command, so the record is found through placement 0;
    // Assay() would take the kind for the name of an oil.
    const KYRAssay& a = m.GetAssayRecordAt(0);
    if (kind == "DistillationCurve") return Ok(m, PointTexts(a.tcurve));
    if (kind == "DensityCurve") return Ok(m, PointTexts(a.dcurve));
    if (kind == "MWCurve") return Ok(m, PointTexts(a.mcurve));
    if (kind == "Chromatograph") return Ok(m, RecordTexts(a.chromo));
    if (kind == "LightEnds") return Ok(m, RecordTexts(a.lights));
    // This curve is held as numbers and has to be formatted here; the other kinds are held as text
    // and go out as they were given.
    if (kind == "DensityTCurve") {
        std::string text;
        for (const auto& p : a.densityVsT)
            text += tov::CFormatExponent3(p.temperature, 14, 7) + " " + tov::CFormatExponent3(p.density, 14, 7) + " ";
        return Ok(m, text);
    }
    // The text is emptied so that an unknown kind does not leave the answer of the command before
    // it in place.
    m.resultText.clear();
    m.MarkFailure();
    return true;
}

// Pairs from word 3 on up to the word "q"; a line without it stores the
// pairs before its end, then fails at the missing word. A "q" where a
// density belongs ends the list too: the temperature without a density is
// not stored (as a density of 0 it would corrupt the curve). A word that is
// no temperature or density fails the command before the points change.
bool SetDensityTCurve(OilManager& m)
{
    const AssayAt a = Assay(m);
    const int words = static_cast<int>(m.commandWords.size());
    // This pass only checks and stores nothing. It is bounded by the number of words, so a line
    // without "q" gets through it and is dealt with by the second loop.
    for (int i = 3; i < words && m.Token(i) != "q"; i += 2) {
        TemperatureWord("temperature", m.Token(i));
        if (i + 1 < words && m.Token(i + 1) != "q") FiniteWord("density", m.Token(i + 1));
    }
    // The new pairs replace the whole curve. A line with "q" as word 3 therefore just empties it.
    a.record.densityVsT.clear();
    // Marked before the pairs are read, because a line without "q" leaves the loop below by an
    // exception, with the curve already altered.
    m.MarkAssayChanged(a.oil, a.record.Name());
    // The loop has no bound of its own: it ends at "q" or when Token throws past the last word.
    // From "300 0.8 350 q" it stores 300/0.8, then finds "q" where the density of 350 belongs and
    // stops.
    for (int i = 3;; i += 2) {
        const std::string t = m.Token(i);
        if (t == "q") break;
        const std::string d = m.Token(i + 1);
        if (d == "q") break;
        a.record.densityVsT.push_back({tov::CAtof(t.c_str()), tov::CAtof(d.c_str())});
    }
    return true;
}

bool DeleteDensityTCurve(OilManager& m)
{
    const AssayAt a = Assay(m);
    a.record.densityVsT.clear();
    m.MarkAssayChanged(a.oil, a.record.Name());
    return true;
}

bool SetInputCurve(OilManager& m)
{
    const AssayAt a = Assay(m);
    const std::string kind = m.Token(3);
    // Separates the kinds made of number pairs from those made of a name and an amount. The words
    // for the latter differ from those InputCurve reads: "ChromatographCurve" and "LightEndsCurve"
    // here, "Chromatograph" and "LightEnds" there.
    const bool points = kind == "DistillationCurve" || kind == "MWCurve" || kind == "DensityCurve";
    if (!points && kind != "ChromatographCurve" && kind != "LightEndsCurve") return UnknownWord(m, "kind", kind);
    // A point is two numbers, a record a name and its amount. Two negative
    // numbers remove the point at -x and two -12321 do nothing; any other x
    // is a share distilled.
    const double x = points ? FiniteWord("x", m.Token(4)) : 0.0;
    const double y = FiniteWord(points ? "y" : "amount", m.Token(5));
    // Both numbers must be negative to pass without the share check: -10 with -1 asks to remove
    // the point at 10, while -10 with 5 is checked as a share distilled.
    if (points && !(x < 0.0 && y < 0.0)) PercentWord("x", m.Token(4));
    a.record.SetInputCurvePoint(kind, m.Token(4), m.Token(5));
    m.MarkAssayChanged(a.oil, a.record.Name());
    return true;
}

bool DeleteChromoData(OilManager& m)
{
    // The look-up is inside the try as well, so an unknown oil or assay is answered with this
    // command's own text.
    try {
        const AssayAt a = Assay(m);
        a.record.ClearChromatographData();
        m.MarkAssayChanged(a.oil, a.record.Name());
        m.statusText = "OK";
    } catch (...) {
        m.resultText = "Error processing DeleteChromoData command";
        m.MarkFailure();
    }
    return true;
}

// The name runs from word 3 to the word before the amount, the last word,
// so names with blanks can be given. The empty last word of a trailing
// blank is no amount: it is dropped first.
bool AddLightEnds(OilManager& m)
{
    const AssayAt a = Assay(m);
    // This shortens the manager's own word list, so it must come before the words are counted. The
    // list cannot be empty here, as Assay has already read words 1 and 2.
    if (m.commandWords.back().empty()) m.commandWords.pop_back();
    const int n = static_cast<int>(m.commandWords.size());
    std::string name = m.Token(3);
    std::string amount;
    if (n == 5) {
        amount = m.Token(4);
    } else {
        // For "AddLightEnds Oil1 A1 n butane 2.5" there are 6 words: the loop runs for word 4
        // only, making the name "n butane", and word 5 is the amount.
        for (int i = 4; i <= n - 2; ++i) (name += ' ') += m.Token(i);
        amount = m.Token(n - 1);
    }
    FiniteWord("amount", amount);
    m.AddLightEnd(name, a.oil, a.assay, amount);
    return Ok(m, "Added Light Ends Point to " + Where(m));
}

bool DeleteLightEnds(OilManager& m)
{
    const AssayAt a = Assay(m);
    m.DeleteLightEnds(a.oil, a.assay);
    return Ok(m, "Deleted Light Ends From " + Where(m));
}

bool LightEndsNames(OilManager& m) { return Ok(m, m.GetLightEndsNames()); }

// The light ends table is built for this one call. The names are taken into a string of their own
// before the table is destroyed, so the order of these steps matters.
bool ChromatographNames(OilManager& m)
{
    std::vector<LightEndsLibraryRecord> table;
    BuildLightEndsTable(table);
    const std::string names = LightCompoundNames(table, m.Token(1));
    DestroyLightCompoundTable(table);
    return Ok(m, names);
}

bool AddChromoPoint(OilManager& m)
{
    const AssayAt a = Assay(m);
    FiniteWord("amount", m.Token(4));
    // The name is the single word 3 here and follows the oil and assay arguments, whereas
    // AddLightEnd takes the name first.
    m.AddChromatographPoint(a.oil, a.assay, m.Token(3), m.Token(4));
    m.resultText = "Added Chromatograph Point to " + Where(m);
    return true;
}

bool Cut(OilManager& m)
{
    try {
        const AssayAt a = Assay(m);
        // The option is written into the record itself and not put back here, so it stays in force
        // after this cut, and also when the cut fails.
        if (m.TokenOr(3) == "USERANGESET") a.record.bulkValue[kBulkHypoPhysProps] = "RANGEBASED";
        m.CutAssay(a.oil, a.assay);
        return Ok(m, "Cut assay " + m.Token(2) + " from oil " + m.Token(1));
    } catch (const std::exception& e) {
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1) + " - " + e.what();
    } catch (const std::string& text) {
        // The stages refuse a few inputs with a bare text.
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1) + " - " + text;
    } catch (...) {
        m.resultText = "Failed cutting assay " + m.Token(2) + " from oil " + m.Token(1);
    }
    // Reached only from one of the catch blocks, since a successful cut returns inside the try.
    // The blocks differ just in the reason they can add to the text.
    m.MarkFailure();
    return true;
}

bool IsAssayCut(OilManager& m) { return Ok(m, Assay(m).record.IamCut ? "YES" : "NO"); }

// Only the exact word "YES" sets the flag.
bool SetIsAssayCut(OilManager& m)
{
    // Changes the flag alone: no cut is made and the existing cuts are not removed.
    KYRAssay& a = Assay(m).record;
    a.IamCut = m.Token(3) == "YES";
    m.statusText = "OK";
    return true;
}

bool PseudoCompNames(OilManager& m)
{
    try {
        std::string names;
        // Each name is followed by ";", the last one too, so cuts A and B give "A;B;".
        for (const auto& cut : m.GetAssayRecord().cuts) names += cut->name + ";";
        return Ok(m, names);
    } catch (...) {
        m.resultText = "Error in GetPseudoCompNames";
        m.MarkFailure();
        return true;
    }
}

bool PseudoFraction(OilManager& m)
{
    m.resultText = Assay(m).record.GetPseudoComposition(m.Token(3));
    return true;
}

bool PseudoCompProperties(OilManager& m)
{
    const KYRAssay* a = AssayRecordOrNone(m);
    if (a == nullptr) {
        m.resultText = "Error processing GetPseudoCompProperties command";
        m.MarkFailure();
        return true;
    }
    std::string text;
    // Each cut gives 19 fields: its name, its family and 17 numbers. Counted from 0, the second
    // cut begins at field 19. The fields carry no labels, so their order is the format that
    // readers depend on.
    for (const auto& c : a->cuts) {
        text += c->name + ";" + c->family + ";";
        for (const double v : {c->ld60, c->mw, c->nbp, c->pc, c->tc, c->vc, c->w, c->cpa, c->cpb, c->cpc, c->cpd,
                               c->cpe, c->cptmin, c->cptmax, c->xmol, c->xvolume, c->xweight})
            text += tov::CFormatExponent3(v, 12, 5) + ";";
    }
    return Ok(m, text);
}

bool AssayValues(OilManager& m)
{
    const KYRAssay& a = m.GetAssayRecord();
    const std::string basis = m.Token(4);
    // Light ends and cuts keep their fractions in differently named fields. The basis word is
    // resolved once into a pair of member pointers, which the loops below use for every record.
    double OilComponentRecord::*light;
    double KYROilCut::*cut;
    if (basis == "VolFrac") {
        light = &OilComponentRecord::volumeFraction, cut = &KYROilCut::xvolume;
    } else if (basis == "MassFrac") {
        light = &OilComponentRecord::massFraction, cut = &KYROilCut::xweight;
    } else if (basis == "MoleFrac") {
        light = &OilComponentRecord::moleFraction, cut = &KYROilCut::xmol;
    } else {
        m.resultText.clear();
        m.MarkFailure();
        return true;
    }
    std::string text;
    // Light ends come first, then the cuts, with no names between them: with 3 light ends the
    // fourth value belongs to the first cut.
    for (const auto& r : a.lights) text += tov::CFormatExponent3((*r).*light, 14, 7) + ";";
    for (const auto& c : a.cuts) text += tov::CFormatExponent3((*c).*cut, 14, 7) + ";";
    return Ok(m, text);
}

bool AssayReport(OilManager& m) { return Ok(m, Assay(m).record.Report); }

// The assay's calculated curve of each type word.
struct CurveType {
    const char* type;
    const char* curve;
};
// The curve names cannot be derived from the type words: "D2887" goes with myD2887Volume but
// "D2887MASS" with the bare myD2887, and myD1160Vac becomes myD1160vacMass with a small v.
constexpr CurveType kCurveTypes[] = {
    {"TBP", "myCompleteTBP"},         {"D86", "myD86"},
    {"D1160", "myD1160"},             {"D1160Vac", "myD1160Vac"},
    {"EFV", "myEFV"},                 {"D2887", "myD2887Volume"},
    {"MW", "myMW"},                   {"LD60", "mySG"},
    {"TBPMASS", "myTBPMass"},         {"D86MASS", "myD86Mass"},
    {"D1160MASS", "myD1160Mass"},     {"D1160VacMASS", "myD1160vacMass"},
    {"EFVMASS", "myEFVMass"},         {"D2887MASS", "myD2887"},
    {"MWMASS", "myMWMass"},           {"LD60MASS", "mySGMass"},
    {"TBPMOLE", "myTBPMole"},         {"D86MOLE", "myD86Mole"},
    {"D1160MOLE", "myD1160Mole"},     {"D1160VacMOLE", "myD1160vacMole"},
    {"EFVMOLE", "myEFVMole"},         {"D2887MOLE", "myD2887Mole"},
    {"MWMOLE", "myMWMole"},           {"LD60MOLE", "mySGMole"},
};

bool Curve(OilManager& m)
{
    const KYRAssay& a = m.GetAssayRecordAt(1);
    const std::string type = m.Token(3);
    m.resultText.clear();
    // This word asks for a ready text in the record and not for a curve, so it is answered before
    // the table is searched.
    if (type == "PRODUCTDISTRIBUTION") {
        m.resultText = a.ProductDistribution;
        return true;
    }
    const char* name = nullptr;
    for (const CurveType& t : kCurveTypes)
        if (type == t.type) name = t.curve;
    if (name == nullptr) return UnknownWord(m, "curve type", type);
    int index;
    // The look-up throws KYRException when the record has no such curve, so index is set either
    // here or by the fallback before it is used.
    try {
        index = a.GetCurveFromOwnerAndType("INTERNAL", name);
    } catch (const KYRException&) {
        // Without a complete TBP the user's own points stand in.
        if (type != "TBP") throw;
        // If the user's curve is missing too, this second exception leaves the handler.
        index = a.GetCurveFromOwnerAndType("ME", "TBP");
    }
    m.resultText = CurveSamplesText(*a.curves[static_cast<size_t>(index)], 1.0);
    return true;
}

bool PhysicalPropertyCurve(OilManager& m)
{
    const KYRAssay& a = Assay(m).record;
    const std::string mode = m.Token(3);
    // The two modes lay out their words differently. "Distillation" takes basis, property and
    // temperature from words 4 to 6; "Temperature" takes the property from word 4, the two
    // temperatures from 5 and 6 and the number of points from 7.
    if (mode == "Distillation") {
        const std::string basis = m.Token(4);
        const std::string property = m.Token(5);
        // The property goes before the basis in this call, the reverse of their order in the
        // command.
        return Ok(m, a.GetPropertyAlongDistillation(property, basis, TemperatureWord("temperature", m.Token(6))));
    }
    if (mode == "Temperature") {
        const std::string property = m.Token(4);
        const double tFrom = TemperatureWord("temperature", m.Token(5));
        const double tTo = TemperatureWord("temperature", m.Token(6));
        // The ceiling bounds the answer's length before any point is made.
        const long points = CountWord("points", m.Token(7), TOV_MAX_CURVE_POINTS);
        return Ok(m, a.GetPropertyAgainstTemperature(property, static_cast<int>(points), tFrom, tTo));
    }
    return UnknownWord(m, "mode", mode);
}

}  // namespace

void AddAssayCommands(CommandTable& t)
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
        {"GetAssayBulkProperty", AssayBulkProperty},
        {"GetValueFromAssay", ValueFromAssay},
        {"GetVarStatusFromAssay", VarStatusFromAssay},
        {"GetInputCurve", InputCurve},
        {"SetDensityTCurve", SetDensityTCurve},
        {"DeleteDensityTCurve", DeleteDensityTCurve},
        {"DeleteLightEnds", DeleteLightEnds},
        {"GetLightEndsNames", LightEndsNames},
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
        {"SetIsAssayCut", SetIsAssayCut},
        {"GetPseudoCompProperties", PseudoCompProperties},
        {"GetAssayValues", AssayValues},
        {"GetCurve", Curve},
        {"GetPhysicalPropertyCurve", PhysicalPropertyCurve},
        {"GetPseudoCompNames", PseudoCompNames},
        {"GetPseudoFraction", PseudoFraction},
        {"GetAssayReport", AssayReport},
    };
    // Inserting does not overwrite: a word already in the table keeps its earlier handler.
    t.insert(own.begin(), own.end());
}

}  // namespace oilcommands
