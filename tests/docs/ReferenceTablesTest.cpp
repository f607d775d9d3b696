// docs/reference-tables.md is written from the library's own tables (the
// standard properties, the unit tables, the flash-class table, the flash
// codes, the return codes of the C header, the compound field names, the
// assay options) and this test holds the committed
// page to what the library holds now. TOVPKG_WRITE_REFERENCE_TABLES=1 makes
// the test write the page instead of comparing it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "compounds/MappingVocabulary.h"
#include "flash/BasicFlashObject.h"
#include "flash/FlashCatalogue.h"
#include "flash/FlashClassTable.h"
#include "oil/OilTables.h"
#include "properties/framework/AggregatePkg.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/MixedProp.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"
#include "tovpkg.h"
#include "units/TovUnitSystem.h"

namespace reference_tables_test {

// The docs folder is found as a sibling of the source data directory, whose path is fixed at
// compile time. The page is thus read and written in the source tree, whatever the working
// directory of the test.
std::filesystem::path PagePath()
{
    return std::filesystem::path(TOVPKG_SOURCE_DATA_DIR).parent_path() / "docs" / "reference-tables.md";
}

std::string Number(double value)
{
    std::ostringstream out;
    // A new stream takes over the global locale, which could bring a decimal comma or digit
    // grouping and so change the page from one run to the next.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The marker for a rule without a second property is no property id, so it is answered before the
// name lookup.
std::string PropertyName(int id) { return id == MixedProp::kNoSecondary ? "none" : GetStdPropertyName(id); }

// The rule as a formula over the phases (b = phase fraction).
std::string RuleText(const MixedProp& rule)
{
    // The three texts are made for every rule, although a case uses just those its formula needs;
    // a rule without a secondary property has "none" in s.
    const std::string v = PropertyName(rule.PropertyId());
    const std::string s = PropertyName(rule.SecondaryId());
    const std::string p = Number(rule.Parameter());
    switch (rule.Code()) {
    case MixedProp::kMoleMixing: return "mole average of " + v;
    // The secondary property supplies the weight: b times s of a phase is its share in the
    // average.
    case MixedProp::kMassMixing: return "average of " + v + " weighted by b " + s;
    // With p = 2, two equal phases and values 1 and 3, the formula gives ((0.5 * 1 + 0.5 * 9) /
    // 1)^(1/2), about 2.24, against a plain average of 2.
    case MixedProp::kPowerMixing: return "(sum b " + v + "^p / sum b)^(1/p), p = " + p;
    // For the same two phases this gives 1 / (0.5 / 1 + 0.5 / 3) = 1.5, the harmonic mean.
    case MixedProp::kInverseMixing: return "sum b / sum (b / " + v + ")";
    case MixedProp::kDensityMixing: return "sum b " + v + " / sum b " + s;
    case MixedProp::kSurTenMixing: return "mole average of " + v + " over the liquid phases";
    case MixedProp::kSpeedOfSoundMixing: return "liquid-like and vapour-like values blended by the vapour fraction";
    // The text is the same as for kDensityMixing, so the page does not tell the two rule codes
    // apart.
    case MixedProp::kMoleDivisionMixing: return "sum b " + v + " / sum b " + s;
    case MixedProp::kViscosityFlexMixing:
        return "power mean of " + v + ", p = " + p + "; emulsion forms with water and two liquids";
    case MixedProp::kTCondFlexMixing:
        return "mass-weighted power mean of " + v + "; a water-oil form with water and two liquids";
    // A rule code without a case still gives a readable cell with its number, so a new rule shows
    // up on the page before it has a formula here.
    default: return "rule " + std::to_string(rule.Code());
    }
}

// Type 0 means no conversion and is answered without a lookup. A type the unit system does not
// hold keeps its number, as in "12 (missing)", so the gap can be seen on the page.
std::string UnitTypeText(const UCSystem& units, long id)
{
    if (id == 0) return "none";
    const UnitType* type = units.Type(id);
    return std::to_string(id) + " " + (type != nullptr ? type->name : std::string("(missing)"));
}

// The introduction is literal text and changes by hand alone, while the rows are read from the
// property table. A changed name, unit type, mixing rule or domain therefore alters the page by
// itself; a changed behaviour described in the prose needs an edit here.
void PropertyTable(std::ostream& out, const UCSystem& units)
{
    out << "## Standard property ids\n\n"
           "Ids -9 to 80 (60 is unused). *Values*: one per phase or object, or one per compound. *Unit type*: what "
           "a unit set converts (see the unit sets below); none means the value is never converted. *Bulk "
           "value*: how the value of several phases together (a flash result, a mixed object) is formed from "
           "the phase values, b being each phase's mole fraction of the whole. \"Feed's value\": no rule, the "
           "bulk value is the feed's own (the feed, phase type 6, is evaluated as a liquid). \"State\": the "
           "state of the whole, set by the flash from the feed and the phase fractions. *Usable values*: the "
           "domain a value must lie in, in the internal units, for a read to answer it with code 0 (a "
           "per-compound array of fractions also sums to 1 within 1e-9; a phase's Cp never lies below its "
           "Cv)."
           " A per-compound id is read with TovGetObjectDoubleArrayValue2; a scalar read "
           "(TovGetMultipleObjectDoubleValues) of one fails naming that export. PartialPressure (79) is x P of a "
           "vapour; a liquid or a feed has none of its own and the read fails (flash it and read the vapour). The "
           "feed object holds no flash result: its -6 to -8 reads fail, the flash's bulk values "
           "(TovEquilibriumObjectFlashWithProps, TovGetMultipleBulkObjectDoubleValues) give them; after a "
           "flash that split it, its Enthalpy, Entropy and Volume reads fail the same way (a value the host "
           "specified stays) until its state changes, its own values being those of one liquid.\n\n"
           "| Id | Name | Values | Unit type | Bulk value | Usable values |\n|---|---|---|---|---|---|\n";
    // Both ends are included. Every id in the range gets a row, also one without a property, so a
    // gap in the numbering is visible.
    for (int id = kStdPropertyMinId; id <= kStdPropertyMaxId; ++id) {
        const ObjPropVar* var = GetStdPropertyVar(id);
        if (var == nullptr) {
            // Six cells like the other rows, four of them empty, to keep the Markdown columns in
            // step.
            out << "| " << id << " | (unused) | | | | |\n";
            continue;
        }
        // The order of the tests for the bulk value matters. A mixing rule wins, even for a
        // per-compound property; without a rule a per-compound property says "none"; of the
        // remaining single values the negative ids say "state" and the others "feed's value". A
        // scalar id -6 without a rule thus ends as "state".
        out << "| " << id << " | " << var->Name() << " | " << (var->PerCompound() != 0 ? "per compound" : "one")
            << " | " << UnitTypeText(units, var->UnitType()) << " | "
            << (var->MixingRule() != nullptr ? RuleText(*var->MixingRule())
                : var->PerCompound() != 0  ? "none"
                : id < 0                   ? "state"
                                           : "feed's value")
            << " | " << DomainText(StdPropertyDomain(id)) << " |\n";
    }
    // The blank line closes the Markdown table; without it the next heading would stand directly
    // under the last row.
    out << "\n";
}

// The columns are the unit sets that exist, the rows the unit types that some standard property
// carries. The set loop appears twice, for the heading and for the cells, and both must skip the
// same slots or the cells shift under the wrong set.
void UnitSetTable(std::ostream& out, const UCSystem& units)
{
    out << "## Unit sets\n\n"
           "A unit set names one unit per unit type. Set 0, like set 1, means the internal units, in which the "
           "library computes and which need no conversion. The rows are the unit types the standard properties "
           "carry.\n\n| Unit type |";
    // The separator row grows along with the heading in the loop below, one "---|" per set, since
    // Markdown needs as many separators as columns. Three sets give "|---|---|---|---|", the first
    // for the unit type.
    std::string rule = "|---|";
    // Starts at 1 because set 0 means the internal units like set 1 and would repeat its column.
    // Empty slots are passed over, so the numbers in the heading can have gaps.
    for (long s = 1; s < units.SetSlotCount(); ++s)
        if (const UnitSet* set = units.Set(s)) {
            out << " " << set->name << " (" << s << ") |";
            rule += "---|";
        }
    out << "\n" << rule << "\n";
    // Marks the types first and prints afterwards, so that a type shared by several properties
    // gets one row and the rows come in ascending order, independent of the property ids.
    bool used[64] = {};
    for (int id = kStdPropertyMinId; id <= kStdPropertyMaxId; ++id)
        if (const ObjPropVar* var = GetStdPropertyVar(id))
            if (var->UnitType() > 0 && var->UnitType() < 64) used[var->UnitType()] = true;
    for (long t = 1; t < 64; ++t) {
        if (!used[t]) continue;
        out << "| " << UnitTypeText(units, t) << " |";
        for (long s = 1; s < units.SetSlotCount(); ++s)
            if (const UnitSet* set = units.Set(s)) {
                // A set without a unit for this type still gets a cell, "-", so that the cells
                // after it stay under their own sets.
                const UnitItem* item = set->ItemForType(t);
                out << " " << (item != nullptr ? item->name : std::string("-")) << " |";
            }
        out << "\n";
    }
    out << "\n";
}

// The specifications are matched to the kinds by position, entry 4 being kind 4, so a new kind
// needs its text at its own index. The array has kFlashTypeCount entries: too many texts fail to
// compile, but too few do compile and leave null pointers, which must not reach the stream below.
void FlashKindTable(std::ostream& out)
{
    // What each kind takes from the feed object (P, T, H id 8, S id 9, molar
    // volume id 2) and from the vapour's entry of the phase fractions (V).
    static const char* const kSpecs[kFlashTypeCount] = {
        "P, T",
        "P, V",
        "P, V = 0 (bubble temperature)",
        "P, V = 1 (dew temperature)",
        "P, H",
        "T, V",
        "T, V = 0 (bubble pressure)",
        "T, V = 1 (dew pressure)",
        "H, molar volume",
        "P, S",
        "P, T; reacting, two phases",
        "T, V = 0; reacting",
        "P, H; dynamic",
        "P, T; reacting, any number of phases",
        "P, H; frozen composition",
        "P, S; frozen composition",
        "T, H",
        "P; the phase envelope through the feed",
        "P, T; fluid stability",
        "P, T; two phases",
        "P, V = 0; two phases (bubble temperature)",
        "P, T with the caller's phase fractions (dynamics stability)",
    };
    out << "## Flash kinds\n\n"
           "The flashType (kind) of the flash exports. P and T are the feed object's pressure and temperature; H, "
           "S and the molar volume are the feed's Enthalpy (8), Entropy (9) and Volume (2) set with "
           "TovLetMultipleObjectDoubleValues; V is the vapour fraction passed in the vapour's entry of "
           "phaseFracs. The class columns name the flash class of each flash version (version 3 starts as "
           "version 0).\n\n"
           "| Kind | Specifications | Version 0 | Version 1 | Version 2 |\n|---|---|---|---|---|\n";
    // The class table is state shared by the process. It is put back to its defaults first, so the
    // page does not depend on entries that an earlier test has changed.
    ResetFlashTypeTables();
    for (int kind = 0; kind < kFlashTypeCount; ++kind) {
        out << "| " << kind << " | " << kSpecs[kind] << " |";
        // Versions 0 to 2 match the three class columns of the heading. Version 3 has no column,
        // as the text above says that it starts as version 0.
        for (int version = 0; version < 3; ++version) {
            // The name is null when the entry has no class, and such a cell says "none".
            const char* name = FlashClassName(FlashTypeTableEntry(version, kind));
            out << " " << (name != nullptr ? name : "none") << " |";
        }
        out << "\n";
    }
    out << "\n";
}

// The names come from the library, while the notes beside them are literal. The rows stand in the
// order written here and are not sorted, so a changed constant would alter the number in a row but
// not its place.
void PhaseTypeTable(std::ostream& out)
{
    out << "## Phase types\n\n"
           "The phase type of an object (property -3) and of a property evaluation.\n\n"
           "| Type | Meaning |\n|---|---|\n"
        << "| " << FlashPhase::kTypeVapour << " | " << GetPhaseLinkName(FlashPhase::kTypeVapour) << " |\n"
        << "| " << FlashPhase::kTypeLiquid << " | " << GetPhaseLinkName(FlashPhase::kTypeLiquid) << " |\n"
        << "| 2 | " << GetPhaseLinkName(2) << " (only packages that define properties for it evaluate it) |\n"
        << "| 3 | " << GetPhaseLinkName(3) << " (only packages that define properties for it evaluate it) |\n"
        << "| " << FlashPhase::kTypeSolid << " | " << GetPhaseLinkName(FlashPhase::kTypeSolid) << " |\n"
        << "| 5 | " << GetPhaseLinkName(5) << ": the root of lower Gibbs energy, vapour or liquid |\n"
        << "| " << FlashPhase::kTypeOverall
        << " | Overall: a feed or a mix of phases (TovMixTwoObjects of objects whose types differ). Its bulk "
           "values come from the mixing rules; a property without one is evaluated as a liquid |\n"
        << "| " << FlashPhase::kTypeOther << " | Not set: a new object, or a phase slot the flash left empty |\n\n";
}

// Asks a real flash object for the text of each code in a fixed range and sorts out the codes it
// does not know. The return type must stay void for the fatal assertion below, which leaves just
// this function: the rest of the page is still built, and the test counts as failed.
void FlashCodeTable(std::ostream& out)
{
    // The object is needed for its texts alone and no flash is run with it; the unique_ptr takes
    // ownership and deletes it at the end of the function.
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, 0, nullptr));
    ASSERT_NE(flash, nullptr);
    // Some code may be answered with the message stored in the object. A recognisable phrase is
    // stored beforehand, so that such a row explains itself instead of showing an empty or
    // accidental text.
    flash->SetErrorMessage("(the flash's own message)");
    out << "## Flash codes\n\n"
           "The code a flash export returns (negative: failure) with its text, which the message repeats after "
           "naming the feed. A flash answers 0 (or -2, -3) only for a result whose present phases have "
           "fractions and mole fractions within 0 and 1 summing to 1, hold the feed (the sum of fraction times "
           "mole fraction is each compound's feed fraction within 1e-8), are distinct (two phases of one "
           "composition differ in ln phi) and, but for -3, are in equilibrium (each compound's ln f differs "
           "between two phases by at most 1e-3 times its larger mole fraction, its smaller one where its K lies "
           "beyond e^100 (ln phi or the mole fractions that far apart), which the flashes take from a bounded "
           "exponential; for a feed of one compound, whose "
           "phases have no composition to converge, ln phi by at most 1e-6, and a bubble or dew point of one "
           "compound has its incipient phase's root at the state within 1e-6 of the present phase's ln phi; a "
           "bubble or dew point of a mixture has its incipient phase, the slot of the other kind at fraction 0, "
           "at the present phase's ln f: the mole fractions that ln f implies there are the incipient phase's "
           "within 1e-3); a "
           "success of a kind that fixes "
           "an enthalpy, entropy or molar volume (4, 8, 9, 12, 14, 15, 16) also has it: the sum over the present "
           "phases of fraction times the phase's value is the feed's within the flash's convergence test "
           "(enthalpy 5e-3 kJ/kmol or 0.1 sqrt(second tolerance) of it, 1e-3 for the frozen PH; entropy 1e-3 "
           "kJ/(kmol K), 1e-4 for the frozen PS; molar volume 1e-3 m3/kmol); a result that fails answers -17 "
           "naming what it fails (for a target: the quantity, the value asked for and the value reached). -2 and -3 leave that checked result "
           "in the phase objects (for -2 an equilibrium in the phases given that a further phase would "
           "undercut, for -3 no converged equilibrium) and compute the property list from it; every other negative code gives the "
           "host's objects and phase-fraction array back as they were before the call.\n\n| Code | Text |\n|---|---|\n";
    // -999 lies outside the range of the loop below and serves as the sample of the answer to an
    // unknown code. A code with the same text counts as unused, so no separate list of valid codes
    // has to be kept here.
    const std::string unknown = flash->ReturnCodeText(-999);
    std::string unused;
    // Runs from 1 down to -25, 27 codes in all. A flash code beyond these ends needs a wider
    // range, or it appears neither in the table nor in the list of unused codes.
    for (int code = 1; code >= -25; --code) {
        const std::string text = flash->ReturnCodeText(code);
        if (text == unknown) {
            // The comma goes in front of every code but the first: -20 and then -21 give "-20,
            // -21".
            unused += (unused.empty() ? "" : ", ") + std::to_string(code);
            continue;
        }
        out << "| " << code << " | " << text << " |\n";
    }
    out << "\nNo flash gives " << unused << "; their text, like that of any other code, is \"" << unknown
        << "\".\n\n";
}

// Called for the page and also on its own by EveryHeaderCodeHasItsRow, which looks for the codes
// in its output. A new return code in the header therefore has to be added to the array here.
void ExportCodeTable(std::ostream& out)
{
    struct Code {
        const char* name;
        long value;
        const char* meaning;
    };
    // The name is written as a string beside the macro because the macro itself expands to its
    // number. The last three entries are markers found among values, not return codes; they share
    // the table because callers meet both.
    const Code codes[] = {
        {"TOV_S_OK", TOV_S_OK, "success"},
        {"TOV_S_OIL_REPORTED_FAILURE", TOV_S_OIL_REPORTED_FAILURE,
         "TovOil: the command ran to its end but reports a failure (status \"Error\")"},
        {"TOV_S_TEXT_CUT", TOV_S_TEXT_CUT,
         "a reply text or an entry of a list was cut to the caller's buffer (in place of 0 or a warning)"},
        {"TOV_S_MISSING_ENTRIES", TOV_S_MISSING_ENTRIES,
         "a read wrote the marker -12321 in some entries (a compound without what the property needs, a name "
         "without a value); the other entries are usable, the message names the marked ones. TovAddGeneralCompound: "
         "the compound was added without a constant the package's fugacities read, so every flash holding it "
         "refuses; the message names it"},
        {"TOV_S_OUT_OF_RANGE", TOV_S_OUT_OF_RANGE,
         "a flash result lies outside the temperature range of every compound's ideal-gas heat capacity"},
        {"TOV_S_OIL_SKIPPED_WORDS", TOV_S_OIL_SKIPPED_WORDS,
         "TovOil \"Recall\": the text was read, but words this version does not know were skipped; the status "
         "names them"},
        {"TOV_S_UNKNOWN_NAMES", TOV_S_UNKNOWN_NAMES,
         "a name the call does not know was passed over (a TovCompoundDoublePropertyCAPEOPEN identifier: no value, "
         "the later values move up; a unit, unit type or unit set of a by-name conversion: not converted by it); "
         "the message names it"},
        {"TOV_S_LOCAL_EQUILIBRIUM", TOV_S_LOCAL_EQUILIBRIUM,
         "a flash converged to a local equilibrium, not the stable one: a phase of one compound at 0.99 of it, as a "
         "vapour or a liquid, lies below the tangent plane of the result; the message names the compound and the "
         "phase kind"},
        {"TOV_S_STABILITY_UNTESTED", TOV_S_STABILITY_UNTESTED,
         "a flash result holds no liquid where the package's model has no liquid root for a phase of one compound "
         "at 0.99 of it, or a result of a mixture where the model has neither root for such a phase of a compound no "
         "present phase is richest in: its stability against that phase is untested; the values are the model's, the "
         "message names the compound"},
        {"TOV_E_FAIL", TOV_E_FAIL, "failure (E_FAIL): a refused handle, a failed call; the message says why"},
        {"TOV_E_INVALIDARG", TOV_E_INVALIDARG,
         "refused argument (E_INVALIDARG): a count, number or pointer outside the argument rules"},
        {"TOV_UNDEFINED_VALUE", TOV_UNDEFINED_VALUE, "value marker: not given, not available"},
        {"TOV_RECOMPUTE_VALUE", TOV_RECOMPUTE_VALUE, "value marker: to be computed again"},
        {"TOV_MISSING_VALUE", TOV_MISSING_VALUE, "value marker: could not be computed"},
    };
    out << "## Export codes\n\n"
           "Every export writes its code to its last argument: 0 for success, negative for failure, positive "
           "for warnings and counts where the export documents them (include/tovpkg.h). The contract of every "
           "read: code 0 means every value the call wrote is usable (a finite number, neither marker, inside "
           "its property's domain, the last column of the property table; a value outside it fails the read "
           "with a message naming the package, the property, the phase type and the value, and per-compound "
           "entries outside it are marked -12321 and named); a "
           "positive code names what is not (TOV_S_MISSING_ENTRIES: the entries that hold -12321); a negative "
           "code means the values are not to be used. A value made from a missing constant is never written as "
           "a number. Flash exports return "
           "the flash codes above. Other positive codes: TovSpinodalCurve gives 1 when the curve was cut to "
           "the capacity; the hydrate commands of TovSpecialProperties give a warning of a formation point as "
           "a positive code, EMPIRICALHYDRATEDEPRESSION 4 when the gas has no formation temperature. The value markers come back in place of numbers.\n\n"
           "| Name | Value | Meaning |\n|---|---|---|\n";
    // The other test searches for "| ", the name and " |", so the name must stay a cell of its own
    // with exactly one blank on either side.
    for (const Code& c : codes) out << "| " << c.name << " | " << c.value << " | " << c.meaning << " |\n";
    out << "\n";
}

// The default temperatures and pressures are read from the defaults structure; the accepted ranges
// and the enthalpy row are literal text and have to be kept in step by hand.
void BasisTable(std::ostream& out)
{
    // A default-constructed object holds the initial values of its members, so the page shows
    // those and not what an earlier test may have set in the running library.
    const TovPackageProcessDefaults defaults;
    out << "## Reference bases\n\n"
           "| Basis | Values |\n|---|---|\n"
           "| Enthalpy (TovLetEnthalpyBasis) | 0, the default: ideal-gas enthalpy and entropy on the zero-kelvin "
           "basis; 1: on the formation basis (elements at 298.15 K); any other value acts as 0. Some packages "
           "set 1 themselves |\n"
        << "| Exergy (TovLetExergyBasis) | reference temperature and pressure, default "
        << Number(defaults.exergyBasisTemperature) << " K and " << Number(defaults.exergyBasisPressure)
        << " kPa; accepted from 20 to 5000 K and 1e-6 to 1e7 kPa; -12321 keeps a value; a negative handle sets "
           "the process-wide default |\n"
        << "| Liquid volume (TovLetLiquidVolumeBasis) | the state of the standard liquid volume, default "
        << Number(defaults.liquidVolumeBasisTemperature) << " K and " << Number(defaults.liquidVolumeBasisPressure)
        << " kPa; same limits and rules as the exergy basis |\n\n";
}

// Literal throughout: nothing is read from the library, so the comparison of the page does not
// notice a change in the string modes. Unlike the other sections it ends without a blank line,
// which Page() adds.
void StringModeTable(std::ostream& out)
{
    out << "## String modes\n\n"
           "Set by TovStringOption; TovInitializePkg returns to mode 0.\n\n"
           "| Option | Mode | Texts in and out |\n|---|---|---|\n"
           "| 0 or any other | 0 | NUL-terminated; a text is cut to its buffer length less one |\n"
           "| 1, 2, 3 | 1 | length-prefixed: a length byte, then at most 255 characters, no terminator; each "
           "option also applies its own set of flash tuning values |\n\n"
           "The fixed-buffer name lists (TovGetPkgNames, TovGetPackageInfo, the compound names) are "
           "NUL-terminated in either mode.\n";
}

// Puts the names in backticks with commas between them: {"A", "B"} gives "`A`, `B`". An empty text
// marks the first name; this works even for an empty name, as its backticks make the text
// non-empty. The span does not own the names, so they must outlive the call.
std::string Names(std::span<const char* const> names)
{
    std::string text;
    for (const char* name : names) text += std::string(text.empty() ? "" : ", ") + "`" + name + "`";
    return text;
}

// The three rows come from the mapping vocabulary, one list for each kind of value, so a field
// name added there changes the page without an edit here.
void CompoundFieldTable(std::ostream& out)
{
    out << "## Compound fields\n\n"
           "The field names TovCompoundDoubleProperty, TovCompoundDoubleProperty1 and TovCompoundStringProperty "
           "read from a compound's database record, blank-separated and matched exactly (letter case counts): the "
           "names the package texts map, below. The shipped database has an entry for each and fills those that "
           "are columns of data/compounds/compounds.tsv (units in its README); a user database may fill any. "
           "TovSelectedCompoundDoubleProperty and TovSelectedCompoundStringProperty read the same names from a "
           "package compound, those its package maps. A name outside the list, one the package does not map, or a "
           "field the record leaves empty gives the marker -12321.\n\n"
           "| Kind | Names |\n|---|---|\n"
        << "| text | " << Names(MappingStringNames()) << " |\n"
        << "| whole number | " << Names(MappingLongNames()) << " |\n"
        << "| number | " << Names(MappingDoubleNames()) << " |\n\n";
}

// Takes nothing from the library; names such as `KYRPR` and the sample list entries are examples
// typed into the text. After a change in how the exports print matrix names this section has to be
// edited by hand.
void MatrixNameText(std::ostream& out)
{
    out << "## Interaction-parameter matrix names\n\n"
           "The matrixName of TovGetNumberOfPanes, TovGetBinaryPairInformation, TovGetBinaryPairValue, "
           "TovLetBinaryCoeff, TovLetBinaryCoeff2, TovGetInteractionMatrixAll and TovLetInteractionMatrixAll is the "
           "name of a matrix the package holds, letter case ignored: its data set, e.g. `KYRPR` in "
           "\"Peng-Robinson\" (docs/packages.md lists each package's sets). TovGetInteractionParameterMatrixNames "
           "lists them as `<property class> <matrix name> <number of panes> <pane names>  ; ` per matrix, e.g. "
           "`TovStdPengRobinsonZFactor KYRPR 3 Aij Bij Cij  ; `; TovPkgKijNamesNames gives the matrix names "
           "separated by commas and, for each, `<number of panes> <pane name> <symmetry flag> ...` followed by a "
           "comma. Panes count from 0, compounds by their 0-based positions in the package. A property class's "
           "name (`TovStdPengRobinsonZFactor`) is no matrix name.\n\n";
}

// Joins two sources: the keyword and default arrays, which share an index, and the option list,
// which is searched by name for the permitted values.
void AssayOptionTable(std::ostream& out)
{
    out << "## Assay options\n\n"
           "The bulk options of an oil assay, set by the TovOil command `AssayBulkValue <oil> <assay> <option> "
           "<value>`. The number of cuts is `NUMBEROFCUTS`; it applies when `SLICESTYLE` is `FIXEDCUTS` (equal "
           "volume fractions), while `REFINING` cuts by the active range set. -12321 as a default: no value until "
           "one is given or estimated.\n\n"
           "| Option | Default | Values |\n|---|---|---|\n";
    // AssayBulkKeywords and AssayBulkDefaults must keep the same order and hold kAssayBulkCount
    // entries each, as position k is what ties a default to its option.
    for (int k = 0; k < kAssayBulkCount; ++k) {
        std::string values;
        // The search does not stop at a hit, so with two entries of one name the later one gives
        // the values. An option without an entry keeps an empty cell.
        for (const OilListOption& option : OilListBuilderTable)
            if (std::string(option.option) == AssayBulkKeywords[k]) values = option.values;
        // The values are separated by semicolons in the table and by blanks on the page. "A;B;"
        // first becomes "A B " and then loses the blank at its end, giving "A B".
        for (char& c : values)
            if (c == ';') c = ' ';
        while (!values.empty() && values.back() == ' ') values.pop_back();
        out << "| " << AssayBulkKeywords[k] << " | " << AssayBulkDefaults[k] << " | " << values << " |\n";
    }
    out << "\n";
}

// Builds the whole page in memory, so the same text can be written or compared. The order of the
// calls is the order of the sections. Both the unit system and the stream are local, and the
// section functions append to the stream in turn.
std::string Page()
{
    TovUnitSystem units;
    // A non-fatal check, since the fatal ones need a function returning void. If the unit files
    // cannot be read the page is still built from what is there, and the failed check marks the
    // test as failed.
    EXPECT_EQ(units.Initialize(std::string(TOVPKG_SOURCE_DATA_DIR) + "/units"), 0) << units.Message();
    std::ostringstream out;
    // The sections write integers and ids straight to this stream, so the locale set in Number()
    // would not cover them; a grouping locale would turn 12321 into "12,321".
    out.imbue(std::locale::classic());  // whatever locale an earlier test left
    out << "# Reference tables\n\n"
           "Written from the library's own tables by the test ReferenceTables.PageMatchesTheLibrary, which "
           "fails when this page and the library differ. To write it again after a change:\n"
           "`TOVPKG_WRITE_REFERENCE_TABLES=1 ./build/tests/tovpkg_unit_tests "
           "--gtest_filter=ReferenceTables.*`\n\n";
    PropertyTable(out, units);
    UnitSetTable(out, units);
    FlashKindTable(out);
    PhaseTypeTable(out);
    FlashCodeTable(out);
    ExportCodeTable(out);
    BasisTable(out);
    StringModeTable(out);
    // Supplies the blank line that StringModeTable() does not write, so the next heading is set
    // apart from its last paragraph.
    out << "\n";
    CompoundFieldTable(out);
    MatrixNameText(out);
    AssayOptionTable(out);
    return out.str();
}

// One test both checks and writes the page, so the two cannot use different text. The page is
// built before the variable is looked at, which means that failed checks inside Page() show up in
// write mode as well.
TEST(ReferenceTables, PageMatchesTheLibrary)
{
    const std::string page = Page();
    const char* write = std::getenv("TOVPKG_WRITE_REFERENCE_TABLES");
    // The null test comes first because a std::string must not be made from a null pointer. Just
    // the exact text "1" switches to writing; "0", "true" or an empty value leaves the comparison
    // in force.
    if (write != nullptr && std::string(write) == "1") {
        // The temporary stream replaces the old page and is closed at the end of the statement.
        // Binary mode keeps "\n" as one byte on every platform, as the reading below also does, so
        // the comparison does not depend on line-end translation.
        std::ofstream(PagePath(), std::ios::binary) << page;
        return;
    }
    std::ifstream in(PagePath(), std::ios::binary);
    // Fatal, because without the file the comparison would report the whole page as a difference
    // and hide the real cause.
    ASSERT_TRUE(in) << PagePath() << " is missing";
    std::ostringstream committed;
    // Copies the file in one step, line ends included. An empty file leaves committed empty, so
    // the comparison then fails as it should.
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), page) << PagePath()
                                     << " differs from the library's tables; write it again with "
                                        "TOVPKG_WRITE_REFERENCE_TABLES=1 (see its first lines)";
}

// Every return code the header defines has its row, so a new one cannot
// be left out of the page.
TEST(ReferenceTables, EveryHeaderCodeHasItsRow)
{
    const std::filesystem::path header =
        std::filesystem::path(TOVPKG_SOURCE_DATA_DIR).parent_path() / "include" / "tovpkg.h";
    // The header is read as text instead of through its macros, because the preprocessor offers no
    // way to list the names that are defined.
    std::ifstream in(header);
    ASSERT_TRUE(in) << header;
    std::ostringstream table;
    // Builds just this one section. Its stream keeps the global locale, which does no harm here,
    // as the names are searched and not the numbers.
    ExportCodeTable(table);
    std::string line;
    int codes = 0;
    while (std::getline(in, line)) {
        const std::string prefix = "#define TOV_";
        // The line must begin with exactly these 12 characters, so an indented define, or one with
        // two blanks after the word, is passed over.
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        // 8 is the length of "#define ", where the name starts. In "#define TOV_S_OK 0" the next
        // blank is at 16, so 16 - 8 = 8 characters are taken, "TOV_S_OK". A define without a value
        // has no further blank, and the very large length that results takes the rest of the line.
        const std::string name = line.substr(8, line.find_first_of(" \t", 8) - 8);
        // Both prefixes have six characters. Other TOV_ macros, the value markers among them, are
        // no return codes and need no row for this test.
        if (name.compare(0, 6, "TOV_S_") != 0 && name.compare(0, 6, "TOV_E_") != 0) continue;
        ++codes;
        // The bars on both sides demand the whole cell, so a row for a longer name that begins
        // with this one does not count. The check is not fatal, and one run names every code
        // without a row.
        EXPECT_NE(table.str().find("| " + name + " |"), std::string::npos) << name << " has no row";
    }
    // Guards against a test that passes because it found nothing: if the header changed its way of
    // defining the codes, the loop would match no line and make no check at all.
    EXPECT_GE(codes, 5);
}

}  // namespace reference_tables_test
