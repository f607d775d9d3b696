// User-distribution commands of the oil interpreter.
#include <exception>
#include <memory>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilCommandFamilies.h"
#include "oil/OilTables.h"

namespace oilcommands {
namespace {

// Creates, edits, deletes and reads the user distributions held by an assay record. The handlers
// find the record from the oil and assay words and the distribution by its name or index, then
// touch its fields directly or let the record build the text. Numbers pass through RealWord or
// IndexWord before they reach a distribution. Editing or reading the fields of a distribution that
// is not there throws, while other failures are written into the answer and still return true.
// AddDistributionCommands binds the handlers to their command words.
constexpr const char* kNoneWord = "-12321";

// The first distribution of the name in the assay; editing or reading one
// that is not there is refused through the interpreter's handler.
KYRDistributedProperty& DistributionOf(KYRAssay& assay, const std::string& name)
{
    KYRDistributedProperty* d = assay.FindDistribution(name);
    if (d == nullptr) throw KYRException("Could not find distribution named ", name);
    return *d;
}

// Checks and converts in one step. A bad word throws before the assignment it feeds, so the field
// keeps its old value.
double RealWord(const std::string& word) { return FiniteWord("value", word); }

bool CreateDistribution(OilManager& m)
{
    KYRAssay& assay = Assay(m).record;
    const std::string name = m.Token(3);
    auto d = std::make_unique<KYRDistributedProperty>(&assay);
    d->oil = m.Token(1);
    d->assayName = m.Token(2);
    d->name = name;
    // All fields are filled in first, because the move hands the distribution to the assay and
    // leaves d empty.
    assay.distributions.push_back(std::move(d));
    return Ok(m, "Created Distribution " + name);
}

bool EditDistribution(OilManager& m)
{
    KYRDistributedProperty& d = DistributionOf(Assay(m).record, m.Token(3));
    const std::string attribute = m.Token(4);
    // Pairs an attribute word with the text field it sets, so a further plain text attribute needs
    // only a new table row.
    struct TextAttribute {
        const char* word;
        std::string KYRDistributedProperty::*field;
    };
    static const TextAttribute kTexts[] = {
        {"Name", &KYRDistributedProperty::name},
        {"Basis", &KYRDistributedProperty::basis},
        {"BasisMixRule", &KYRDistributedProperty::basisMixRule},
        {"ContType", &KYRDistributedProperty::contentType},
        {"Type", &KYRDistributedProperty::type},
        {"Dimension", &KYRDistributedProperty::dimension},
        {"SpecialInstruction", &KYRDistributedProperty::specialInstruction},
    };
    struct RealAttribute {
        const char* word;
        double KYRDistributedProperty::*field;
    };
    static const RealAttribute kReals[] = {
        {"T", &KYRDistributedProperty::temperature},
        {"e1", &KYRDistributedProperty::e1},
        {"e2", &KYRDistributedProperty::e2},
    };
    // Word 5 is read only when an attribute matches, so the point edits below are free to use the
    // words from 5 on in their own way.
    for (const TextAttribute& a : kTexts)
        if (attribute == a.word) d.*a.field = m.Token(5);
    for (const RealAttribute& a : kReals)
        if (attribute == a.word) d.*a.field = RealWord(m.Token(5));
    if (attribute == "BulkValue") {
        d.bulkValue = RealWord(m.Token(5));
        // The mark is set only after the number has been accepted; a bad word throws first and
        // leaves both the value and the mark alone.
        d.bulkSpecified = true;
    } else if (attribute == "Process") {
        // Any word other than the exact "No" switches it on, so "no" in small letters does so too.
        d.process = m.Token(5) != "No";
    } else if (attribute == "AddPoint") {
        // Both numbers are checked before the point is stored, so a bad y does not leave half a
        // point behind.
        const double x = RealWord(m.Token(5));
        d.points.push_back({x, RealWord(m.Token(6))});
    } else if (attribute == "DeletePoint") {
        d.DeletePoint(IndexWord("index", m.Token(5)));
    } else if (attribute == "EditPoint") {
        const long index = IndexWord("index", m.Token(5));
        // Function arguments have no fixed order of evaluation. Reading the index and x in
        // statements of their own makes sure that they are checked before y.
        const double x = RealWord(m.Token(6));
        d.EditPoint(index, x, RealWord(m.Token(7)));
    } else if (attribute == "EditPureComponentData") {
        const long index = IndexWord("index", m.Token(5));
        d.EditComponentValue(index, RealWord(m.Token(6)));
    }
    // The name is read after the edit, so renaming a distribution answers with its new name.
    return Ok(m, "Edited Distribution " + d.name);
}

bool DeleteDistribution(OilManager& m)
{
    KYRAssay& assay = Assay(m).record;
    const std::string name = m.Token(3);
    // Deleting what is not there is told, not answered as done.
    if (assay.FindDistributionIndex(name) < 0) return UnknownWord(m, "distribution", name);
    assay.DeleteDistribution(name);
    return Ok(m, "Deleted Distribution " + name);
}

bool BasisOptions(OilManager& m) { return Ok(m, DistributionBasisOptions); }
bool MixRuleBasisOptions(OilManager& m) { return Ok(m, DistributionMixRuleBasisOptions); }
bool MixRuleOptions(OilManager& m) { return Ok(m, DistributionMixRuleOptions); }

bool ScalarParameters(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    const std::string assayName = m.Token(2);
    // The assay must exist in the oil even when a blend is named, as this look-up comes first. The
    // record is held by pointer so that it can be switched to the blend's own entry for the assay
    // below.
    KYRAssay* record = m.oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(m.FindAssay(oil, assayName))].get();
    const std::string name = m.Token(3);
    const std::string blendWord = m.TokenOr(4);
    if (blendWord != kNoneWord) {
        const int blend = m.FindBlendOrNone(oil, blendWord);
        // An unknown blend is answered as a text with status "OK", whereas an assay that the blend
        // does not hold throws.
        if (blend < 0) return Ok(m, "Invalid blend name in GetDistributionScalarParameters");
        const KYRBlend& b = *m.oils[static_cast<size_t>(oil)]->blends[static_cast<size_t>(blend)];
        const int copy = b.FindMember(assayName);
        if (copy < 0) throw KYRException("Could not find assay named ", assayName);
        record = b.assays[static_cast<size_t>(copy)].get();
    }
    return Ok(m, record->DistributionText("Scalar", name));
}

// The table commands differ only in the kind word they hand to DistributionText, which
// ScalarParameters calls with "Scalar".
bool TableOf(OilManager& m, const char* kind)
{
    KYRAssay& assay = Assay(m).record;
    return Ok(m, assay.DistributionText(kind, m.Token(3)));
}

bool DataTable(OilManager& m) { return TableOf(m, "Data"); }
bool ComponentTable(OilManager& m) { return TableOf(m, "Pure"); }
bool PseudoTable(OilManager& m) { return TableOf(m, "Pseudo"); }

// The assay record of the words, or the command's own failure answer.
KYRAssay* RecordOr(OilManager& m, int placement, const char* failure)
{
    // A null result means that the failure answer has already been written, so the caller must
    // return without touching it. Only exceptions derived from std::exception are turned into that
    // answer; others pass through.
    try {
        return &m.GetAssayRecordAt(placement);
    } catch (const std::exception&) {
        m.resultText = failure;
        m.MarkFailure();
        return nullptr;
    }
}

bool DistributionCurve(OilManager& m)
{
    // Read outside RecordOr, so a missing name is not answered with the text meant for a failed
    // record look-up.
    const std::string name = m.Token(3);
    KYRAssay* record = RecordOr(m, 1, "Error in GetDistributionCurve");
    // A null record ends the expression at true and keeps the answer set by RecordOr; otherwise Ok
    // writes the curve text.
    return record == nullptr || Ok(m, record->DistributionCurveText(name));
}

bool ValueFromDistribution(OilManager& m)
{
    // Emptied at the start, so an attribute that matches nothing ends at the MarkFailure below
    // with no text from an earlier command.
    m.resultText.clear();
    m.statusText = "OK";
    const KYRDistributedProperty& d = DistributionOf(Assay(m).record, m.Token(3));
    const std::string attribute = m.Token(4);
    auto real = [](double v) { return tov::CFormatExponent3(v, 14, 7); };
    struct Attribute {
        const char* word;
        // A plain function pointer, which only lambdas without captures convert to. A row
        // therefore cannot use the local helper real, and the numeric attributes are tested one by
        // one after the table.
        std::string (*value)(const KYRDistributedProperty&);
    };
    static const Attribute kAttributes[] = {
        {"Name", [](const KYRDistributedProperty& x) { return x.name; }},
        {"Basis", [](const KYRDistributedProperty& x) { return x.basis; }},
        {"BasisMixRule", [](const KYRDistributedProperty& x) { return x.basisMixRule; }},
        {"ContType", [](const KYRDistributedProperty& x) { return x.contentType; }},
        {"Type", [](const KYRDistributedProperty& x) { return x.type; }},
        {"Dimension", [](const KYRDistributedProperty& x) { return x.dimension; }},
        {"SpecialInstruction", [](const KYRDistributedProperty& x) { return x.specialInstruction; }},
        {"BulkSpec", [](const KYRDistributedProperty& x) { return std::string(x.bulkSpecified ? "1" : "0"); }},
        {"Process", [](const KYRDistributedProperty& x) { return std::string(x.process ? "Yes" : "No"); }},
    };
    for (const Attribute& a : kAttributes)
        if (attribute == a.word) return Ok(m, a.value(d));
    if (attribute == "BulkValue") return Ok(m, real(d.bulkValue));
    if (attribute == "T") return Ok(m, real(d.temperature));
    if (attribute == "e1") return Ok(m, real(d.e1));
    if (attribute == "e2") return Ok(m, real(d.e2));
    m.MarkFailure();
    return true;
}

bool NamesFromAssayCollection(OilManager& m)
{
    // Both words are read before the record is looked up, so a missing one is not reported as a
    // failed look-up.
    const std::string collection = m.Token(4);
    const std::string filter = m.Token(5);
    KYRAssay* record = RecordOr(m, 2, "Error in GetNamesFromAssayColl");
    if (record == nullptr) return true;
    if (collection != "Distributions") return UnknownWord(m, "collection", collection);
    return Ok(m, record->DistributionNames(filter));
}

bool IndexFromAssayCollection(OilManager& m)
{
    const KYRAssay& record = m.GetAssayRecordAt(2);
    const std::string collection = m.Token(4);
    const std::string name = m.Token(5);
    if (collection != "Distributions") {
        m.resultText.clear();
        m.MarkFailure();
        return true;
    }
    // A name that is not found is answered with status "OK" and a negative index, so the caller
    // has to test the number.
    return Ok(m, tov::CFormat("%d", record.FindDistributionIndex(name)));
}

bool NameFromAssayCollection(OilManager& m)
{
    const KYRAssay& record = m.GetAssayRecordAt(2);
    const std::string collection = m.Token(4);
    const long index = IndexWord("index", m.Token(5));
    if (collection != "Distributions") return UnknownWord(m, "collection", collection);
    // Indices count from 0: with 3 distributions 0 to 2 are accepted. The negative case is ruled
    // out before the cast to size_t, which would make it a very large index.
    if (index < 0 || index >= static_cast<long>(record.distributions.size())) {
        m.resultText.clear();
        m.MarkFailure();
        return true;
    }
    return Ok(m, record.distributions[static_cast<size_t>(index)]->name);
}

}  // namespace

void AddDistributionCommands(CommandTable& t)
{
    const CommandTable own = {
        {"CreateDistribution", CreateDistribution},
        {"EditDistribution", EditDistribution},
        {"DeleteDistribution", DeleteDistribution},
        {"GetDistributionBasisOptions", BasisOptions},
        {"GetDistributionMixRuleBasisOptions", MixRuleBasisOptions},
        {"GetDistributionMixRuleOptions", MixRuleOptions},
        {"GetDistributionScalarParameters", ScalarParameters},
        {"GetDistributionData", DataTable},
        {"GetDistributionCmpTable", ComponentTable},
        {"GetDistributionPseudoTable", PseudoTable},
        {"GetDistributionCurve", DistributionCurve},
        {"GetValueFromDistribution", ValueFromDistribution},
        {"GetNamesFromAssayColl", NamesFromAssayCollection},
        {"GetIndexFromAssayColl", IndexFromAssayCollection},
        {"GetNameFromAssayColl", NameFromAssayCollection},
    };
    // Inserting keeps a word that is already in the table, so of two families using the same word
    // the first one added wins.
    t.insert(own.begin(), own.end());
}

}  // namespace oilcommands
