// Range-set and estimation-method commands of the oil interpreter.
#include <memory>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilCommandFamilies.h"
#include "oil/OilTables.h"

namespace oilcommands {
namespace {

// The attribute word of each property's method, in the property order of a
// range.
constexpr const char* kMethodWords[kRangePropertyCount] = {
    "MWMethod",      "NBPMethod",     "LDMethod",        "TcMethod",        "PcMethod",         "VcMethod",
    "AcentricMethod", "LiqViscMethod", "LiqThCondMethod", "LiqSurfTenMethod", "IGCpMethod",
};

// The text of a range that an attribute word addresses; none for another
// word.
std::string* RangeAttribute(KYRRange& range, const std::string& word)
{
    // The pointer returned leads into the range itself, so SetValueToRange can write through it
    // and tell the fields apart by address. It holds only while the range lives.
    if (word == "Name") return &range.name;
    if (word == "NuCuts") return &range.ncuts;
    if (word == "MinT") return &range.mint;
    if (word == "MaxT") return &range.maxt;
    // kMethodWords and RangePropertyNames run in parallel: "TcMethod" is entry 3 in the first,
    // entry 3 of the second is "CriticalTemperature", and FindPropIndex finds the slot of that
    // name in the range.
    for (int i = 0; i < kRangePropertyCount; ++i)
        if (word == kMethodWords[i])
            return &range.properties[static_cast<size_t>(range.FindPropIndex(RangePropertyNames[i]))].second;
    return nullptr;
}

// A range set together with its place: the handlers that erase or search need the two indexes, the
// others only the reference. The oil owns the set through a unique_ptr, so the reference survives
// growth of the vector but not the erasing of the set.
struct RangeSetAt {
    int oil;
    int index;
    KYRRangeSet& set;
};

// The range set named by word 2 of the oil named by word 1.
RangeSetAt RangeSetOf(OilManager& m)
{
    // Both look-ups throw for an unknown name, so a handler that starts here fails before it has
    // changed anything.
    const int oil = m.FindOil(m.Token(1));
    const int index = m.FindRangeSet(oil, m.Token(2));
    return {oil, index, *m.oils[static_cast<size_t>(oil)]->rangeSets[static_cast<size_t>(index)]};
}

// The range named by word 3 of that set.
KYRRange& RangeOf(OilManager& m)
{
    const RangeSetAt s = RangeSetOf(m);
    // The search covers only the set just found, so ranges in different sets may share a name.
    return *s.set.ranges[static_cast<size_t>(m.FindRange(s.oil, s.index, m.Token(3)))];
}

// A reported failure: the answer with "Error".
bool RangeFailure(OilManager& m, std::string result)
{
    // The handler still returns true: the command was recognised and answered, and the failure
    // travels through the mark alone.
    m.resultText = std::move(result);
    m.MarkFailure();
    return true;
}

bool EstimationProperties(OilManager& m) { return Ok(m, JoinedTable(RangePropertyNames, kRangePropertyCount, ";")); }
// An unknown property is no failure here; the reply is just empty.
bool EstimationMethods(OilManager& m) { return Ok(m, RangeMethodsOf(m.Token(1))); }

bool RangeSets(OilManager& m)
{
    std::string names;
    for (const auto& set : OilAt(m, 1).rangeSets) names += (names.empty() ? "" : ";") + set->name;
    return Ok(m, names);
}

bool IndexFromOilCollection(OilManager& m)
{
    // All three words are read before the collection is judged, so a short line throws even when
    // its collection word is wrong. An unknown set name throws as well, while
    // GetIndexFromRangeSetColl answers an unknown range name with an empty text.
    const int oil = m.FindOil(m.Token(1));
    const std::string collection = m.Token(2);
    const std::string name = m.Token(3);
    if (collection != "RangeSets") return UnknownWord(m, "collection", collection);
    return Ok(m, tov::CFormat("%d", m.FindRangeSet(oil, name)));
}

bool NameFromOilCollection(OilManager& m)
{
    const KYROilNode& oil = OilAt(m, 1);
    const std::string collection = m.Token(2);
    const long index = IndexWord("index", m.Token(3));
    if (collection != "RangeSets") return UnknownWord(m, "collection", collection);
    // Indexes count from 0: with two sets, 0 and 1 are answered and 2 is a reported failure.
    if (index < 0 || index >= static_cast<long>(oil.rangeSets.size()))
        return RangeFailure(m, "Invalid index for rangeset in GetNameFromOilColl");
    return Ok(m, oil.rangeSets[static_cast<size_t>(index)]->name);
}

bool CreateRangeSet(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    // The name is not compared with those present. Look-ups take the first match, so of two sets
    // with one name the earlier one answers.
    oil.rangeSets.push_back(std::make_unique<KYRRangeSet>(m.Token(2)));
    return Ok(m, "");
}

bool DeleteRangeSet(OilManager& m)
{
    const RangeSetAt s = RangeSetOf(m);
    auto& sets = m.oils[static_cast<size_t>(s.oil)]->rangeSets;
    // This destroys the set, so s.set must not be used from here on, and every later set moves
    // down one position.
    sets.erase(sets.begin() + s.index);
    return Ok(m, "");
}

bool SetValueToRangeSet(OilManager& m)
{
    KYRRangeSet& set = RangeSetOf(m).set;
    // Only the name can be set; with another attribute word nothing changes, word 4 is not read
    // and the reply is still empty.
    if (m.Token(3) == "Name") set.name = m.Token(4);
    return Ok(m, "");
}

bool SetActiveRangeSet(OilManager& m)
{
    const AssayAt a = Assay(m);
    // The assay keeps the position of the set, not its name; ActiveRangeSet turns it back into a
    // name. An unknown name throws before the assignment, so the earlier choice stays.
    a.record.rangeOption = m.FindRangeSet(a.oil, m.Token(3));
    return Ok(m, "");
}

bool ActiveRangeSet(OilManager& m)
{
    const KYRAssay& record = m.GetAssayRecordAt(2);
    const auto& sets = OilAt(m, 1).rangeSets;
    // A range set deleted after the assay chose it leaves the index dangling.
    if (record.rangeOption < 0 || record.rangeOption >= static_cast<int>(sets.size()))
        throw KYRException("Invalid index for rangeset in GetActiveRangeSet");
    return Ok(m, sets[static_cast<size_t>(record.rangeOption)]->name);
}

bool AddRangeToRangeSet(OilManager& m)
{
    KYRRangeSet& set = RangeSetOf(m).set;
    // Every word is read before the range is added, so a short line adds none.
    auto range = std::make_unique<KYRRange>(m.Token(3), m.Token(4), m.Token(5), m.Token(6));
    // The methods follow in property order, from word 7 for MolecularWeight to word 17 for
    // IdealGasHeatCapacity.
    for (int i = 0; i < kRangePropertyCount; ++i) range->properties[static_cast<size_t>(i)].second = m.Token(7 + i);
    // The check runs while the range is still held only here, so an exception from it leaves the
    // set as it was.
    range->CheckNumbers();
    set.ranges.push_back(std::move(range));
    return Ok(m, "");
}

bool DeleteRangeFromRangeSet(OilManager& m)
{
    const RangeSetAt s = RangeSetOf(m);
    const int k = m.FindRange(s.oil, s.index, m.Token(3));
    s.set.ranges.erase(s.set.ranges.begin() + k);
    return Ok(m, "");
}

bool RangeSetData(OilManager& m)
{
    const KYRRangeSet& set = RangeSetOf(m).set;
    // The set's name runs straight into the first range's name.
    std::string text = set.name;
    // A set "S" whose first range is "R" with 10 cuts from 300 to 400 begins "SR;10;300;400",
    // followed by the methods of that range; the next range follows after another ";".
    for (size_t r = 0; r < set.ranges.size(); ++r) {
        const KYRRange& range = *set.ranges[r];
        if (r > 0) text += ";";
        text += range.name + ";" + range.ncuts + ";" + range.mint + ";" + range.maxt;
        for (const auto& pair : range.properties) text += ";" + pair.second;
    }
    return Ok(m, text);
}

bool IndexFromRangeSetCollection(OilManager& m)
{
    const KYRRangeSet& set = RangeSetOf(m).set;
    const std::string collection = m.Token(3);
    const std::string name = m.Token(4);
    // A wrong collection is a reported failure with an empty reply. A range name that is not found
    // gives the same empty reply without the mark, so only the mark tells the two apart.
    if (collection != "Ranges") return RangeFailure(m, "");
    for (size_t i = 0; i < set.ranges.size(); ++i)
        if (set.ranges[i]->name == name) return Ok(m, tov::CFormat("%d", static_cast<int>(i)));
    return Ok(m, "");
}

bool NameFromRangeSetCollection(OilManager& m)
{
    const KYRRangeSet& set = RangeSetOf(m).set;
    const std::string collection = m.Token(3);
    const long index = IndexWord("index", m.Token(4));
    if (collection != "Ranges") return UnknownWord(m, "collection", collection);
    if (index < 0 || index >= static_cast<long>(set.ranges.size())) return RangeFailure(m, "");
    return Ok(m, set.ranges[static_cast<size_t>(index)]->name);
}

bool SetValueToRange(OilManager& m)
{
    KYRRange& range = RangeOf(m);
    std::string* field = RangeAttribute(range, m.Token(4));
    const std::string value = m.Token(5);
    if (field == nullptr) return RangeFailure(m, "");
    // The numbers are checked as they would stand after the edit: a new MinT is checked with the
    // stored cuts and MaxT. For a name or a method the stored numbers go in unchanged. The
    // assignment comes last, so an exception leaves the range untouched.
    KYRRange::CheckNumbers(range.name, field == &range.ncuts ? value : range.ncuts,
                           field == &range.mint ? value : range.mint, field == &range.maxt ? value : range.maxt);
    *field = value;
    return Ok(m, "");
}

bool ValueFromRange(OilManager& m)
{
    KYRRange& range = RangeOf(m);
    const std::string* field = RangeAttribute(range, m.Token(4));
    if (field == nullptr) return RangeFailure(m, "");
    return Ok(m, *field);
}

bool SetRange(OilManager& m)
{
    KYRAssay& assay = Assay(m).record;
    // Numbers are checked before the old ranges go; a missing word still
    // fails after the groups before it, as it always did.
    const int words = static_cast<int>(m.commandWords.size());
    // Groups of four words start at word 3 and "q" ends them. With one group the line has 8 words:
    // w = 3 passes since 6 < 8, then w = 7 stops the loop. An incomplete last group is not checked
    // here.
    for (int w = 3; w + 3 < words && m.Token(w) != "q"; w += 4)
        KYRRange::CheckNumbers(m.Token(w), m.Token(w + 1), m.Token(w + 2), m.Token(w + 3));
    // The new list replaces the old one whole, so a "q" at word 3 leaves the assay without ranges
    // of its own.
    assay.ranges.clear();
    // The end of the line does not stop this loop; without a "q" Token throws once the words run
    // out.
    for (int w = 3; m.Token(w) != "q"; w += 4) {
        const std::string name = m.Token(w);
        auto range = std::make_unique<KYRRange>(name, m.Token(w + 1), m.Token(w + 2), m.Token(w + 3));
        assay.ranges.push_back(std::move(range));
    }
    return Ok(m, "Reset Ranges");
}

}  // namespace

void AddRangeSetCommands(CommandTable& t)
{
    const CommandTable own = {
        {"GetPureComponentPropertiesForEstimation", EstimationProperties},
        {"GetEstimationMethodsForProperty", EstimationMethods},
        {"GetRangeSets", RangeSets},
        {"GetIndexFromOilColl", IndexFromOilCollection},
        {"GetNameFromOilColl", NameFromOilCollection},
        {"CreateRangeSet", CreateRangeSet},
        {"DeleteRangeSet", DeleteRangeSet},
        {"SetValueToRangeSet", SetValueToRangeSet},
        {"SetActiveRangeSet", SetActiveRangeSet},
        {"GetActiveRangeSet", ActiveRangeSet},
        {"AddRangeToRangeSet", AddRangeToRangeSet},
        {"DeleteRangeFromRangeSet", DeleteRangeFromRangeSet},
        {"GetRangeSetData", RangeSetData},
        {"GetIndexFromRangeSetColl", IndexFromRangeSetCollection},
        {"GetNameFromRangeSetColl", NameFromRangeSetCollection},
        {"SetValueToRange", SetValueToRange},
        {"GetValueFromRange", ValueFromRange},
        {"SetRange", SetRange},
    };
    // Insert does not replace an entry, so a command word already in the table keeps its handler.
    t.insert(own.begin(), own.end());
}

}  // namespace oilcommands
