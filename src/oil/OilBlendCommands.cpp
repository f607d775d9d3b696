// Blend-structure and direct blend commands of the oil interpreter.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/AssayBlender.h"
#include "oil/OilCommandFamilies.h"

namespace oilcommands {
namespace {

// A count word: whole, 0 to TOV_MAX_COUNT.
int CountAt(OilManager& m, int word) { return static_cast<int>(CountWord("count", m.Token(word), TOV_MAX_COUNT)); }

// Puts ";" between the texts only: A and B give "A;B", one text gives no separator and none gives
// an empty string.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i) joined += (i > 0 ? ";" : "") + texts[i];
    return joined;
}

// ------------------------------------------------------------ direct blends

// "Blend" result oil count assay1 ... assayN; with flows also flow1 ... flowN
// and type1 ... typeN, written into the listed assays first.
bool DirectBlend(OilManager& m, bool withFlows)
{
    const std::string resultName = m.Token(1);
    const int oil = m.FindOil(m.Token(2));
    const int count = CountAt(m, 3);
    // With a count of 2 the assays are words 4 and 5, the flows 6 and 7 and the types 8 and 9. All
    // assays are looked up before anything is written, so an unknown name changes nothing.
    std::vector<int> assays;
    for (int i = 0; i < count; ++i) assays.push_back(m.FindAssay(oil, m.Token(4 + i)));
    std::vector<std::string> flows, types;
    if (withFlows)
        for (int i = 0; i < count; ++i) {
            flows.push_back(m.Token(4 + count + i));
            types.push_back(m.Token(4 + 2 * count + i));
            FiniteWord("flow", flows.back());  // before any flow is written
        }
    try {
        // From here on the listed assays are changed in place. Nothing is undone on failure, so
        // flows written before an error stay in their assays.
        KYROilNode& node = *m.oils[static_cast<size_t>(oil)];
        // Without flows the list is empty and the loop does nothing: a plain "Blend" works with
        // the flows the assays already hold.
        for (size_t i = 0; i < flows.size(); ++i) {
            KYRAssay& a = *node.assays[static_cast<size_t>(assays[i])];
            a.bulkValue[kBulkFlowValue] = flows[i];
            a.bulkValue[kBulkFlowType] = types[i];
            // Called once both the value and the type are in the record, as it takes no arguments
            // and has to work from what is stored there.
            a.FixUpFlows();
        }
        // A refused blend returns false, unlike the reported failures of the structure commands
        // below, which return true. No text is added here.
        if (!BlendAssaysWithFlows(m, oil, assays, resultName)) {
            m.MarkFailure();
            return false;
        }
    } catch (...) {
        // The fixed text replaces whatever the exception said. Look-ups and number checks stand
        // before the try, so their own messages still get out.
        m.resultText = withFlows ? "Error BlendWithFlows (try/catch)" : "Error Blend (try/catch)";
        m.MarkFailure();
        return false;
    }
    m.statusText = "OK";
    return true;
}

bool Blend(OilManager& m) { return DirectBlend(m, false); }
bool BlendWithFlows(OilManager& m) { return DirectBlend(m, true); }

// ------------------------------------------------- bookkeeping of results

bool GetAssayNamesUsedInBlend(OilManager& m) { return Ok(m, Joined(Assay(m).record.parentAssays)); }

bool GetAssayFlowsUsedInBlend(OilManager& m)
{
    std::vector<std::string> flows;
    // The flows are kept as numbers and need formatting, while the names and the basis words of
    // the parents are joined as they are.
    for (double f : Assay(m).record.parentFlows) flows.push_back(tov::CFormatExponent3(f, 14, 7));
    return Ok(m, Joined(flows));
}

bool GetFlowBasisUsedInBlend(OilManager& m) { return Ok(m, Joined(Assay(m).record.parentBasis)); }

bool AssaysInBlendHaveChanged(OilManager& m) { return Ok(m, Assay(m).record.parentChanged ? "YES" : "NO"); }

// ------------------------------------------------------ blend structures

struct BlendAt {
    // Both are borrowed from the manager: they hold only as long as the oil stays in its list and
    // the blend is not erased.
    KYROilNode& oil;
    KYRBlend& blend;
};

// The blend named by word 2 of the oil named by word 1.
BlendAt BlendOf(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    // The index is used unchecked below, so this relies on FindBlend throwing for an unknown name;
    // FindBlendOrNone would give a negative number instead.
    const int blend = m.FindBlend(oil, m.Token(2));
    KYROilNode& node = *m.oils[static_cast<size_t>(oil)];
    return {node, *node.blends[static_cast<size_t>(blend)]};
}

bool AddBlend(OilManager& m)
{
    KYROilNode& oil = OilAt(m, 1);
    const std::string name = m.Token(2);
    // A count beyond the words present reads the words present.
    const int count = std::min(CountAt(m, 3), static_cast<int>(m.commandWords.size()) - 4);
    auto blend = std::make_unique<KYRBlend>(&oil);
    blend->name = name;
    // Set before the members are added, so that a MarkFailure in the loop is the last word on the
    // status.
    m.statusText = "OK";
    std::string added;
    // Word 3 has been read, so there are at least four words and the count cannot be negative. A
    // refused member does not stop the loop: the blend is kept with the accepted ones, and only
    // these are listed in the answer.
    for (int i = 0; i < count; ++i) {
        const std::string assay = m.Token(4 + i);
        if (blend->AddMember(assay) == 0)
            added += assay + " ";
        else
            m.MarkFailure();
    }
    // The oil takes over the blend here; the local pointer is empty afterwards, so the answer
    // below uses the name read from the command.
    oil.blends.push_back(std::move(blend));
    m.resultText = "Added Blend " + name + " to Oil " + m.Token(1) + " using assays: " + added;
    return true;
}

// Answers "OK" with the success text or "Error" with the failure text.
bool Answer(OilManager& m, bool success, const std::string& done, const std::string& failed)
{
    m.resultText = success ? done : failed;
    if (success)
        m.statusText = "OK";
    else
        m.MarkFailure();
    return true;
}

bool AddAssayToBlend(OilManager& m)
{
    // The blend is a reference inside the returned BlendAt, so it stays good after that temporary
    // is gone.
    KYRBlend& blend = BlendOf(m).blend;
    const std::string assay = m.Token(3);
    const std::string tail = assay + " to Blend " + m.Token(2) + " from Oil " + m.Token(1);
    return Answer(m, blend.AddMember(assay) == 0, "Added Assay " + tail, "Failed addind Assay " + tail);
}

bool RemoveAssayFromBlend(OilManager& m)
{
    KYRBlend& blend = BlendOf(m).blend;
    const std::string assay = m.Token(3);
    const std::string tail = assay + " to Blend " + m.Token(2) + " from Oil " + m.Token(1);
    return Answer(m, blend.RemoveMember(assay) == 0, "Deleted Assay " + tail, "Failed deleting Assay " + tail);
}

bool SetFlowInBlend(OilManager& m)
{
    KYRBlend& blend = BlendOf(m).blend;
    const std::string assay = m.Token(3);
    const std::string flow = m.Token(4);
    const std::string type = m.Token(5);
    // The flow must be a finite number but is passed on as text. The type word is not checked
    // here; a nonzero result of SetMemberFlow gives the failure answer.
    FiniteWord("flow", flow);
    const std::string tail = assay + " to " + flow + " in " + type;
    return Answer(m, blend.SetMemberFlow(assay, flow, type) == 0, "Set Flow in Assay " + tail,
                  "Failed setting flow in Assay " + tail);
}

// "CalculateBlend" oil blend [option] [rangeSet] [count] [keyword value] ...
bool CalculateBlend(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    const std::string name = m.Token(2);
    // Looked up here and not through BlendOf because the oil's index is needed again to find the
    // range set.
    KYRBlend& blend = *m.oils[static_cast<size_t>(oil)]->blends[static_cast<size_t>(m.FindBlend(oil, name))];
    m.statusText = "OK";
    const std::string option = m.TokenOr(3);
    const std::string setName = m.TokenOr(4);
    // A range set not named is passed on as the number -12321, while a name that is given must be
    // found in the oil.
    const int rangeSet = setName == "-12321" ? -12321 : m.FindRangeSet(oil, setName);
    const std::string countWord = m.TokenOr(5);
    const int count = countWord == "-12321" ? 0 : static_cast<int>(CountWord("count", countWord, TOV_MAX_COUNT));
    std::vector<int> slots;
    std::vector<std::string> values;
    // Entries of one or two words; a count beyond the words reads those there are.
    int at = 6;
    for (int e = 0; e < count && at < static_cast<int>(m.commandWords.size()); ++e) {
        const std::string keyword = m.TokenOr(at);
        // A placeholder keyword takes up one word, any other keyword two. With a count of 2 and
        // "-12321 KEY 32" from word 6, the first entry moves on to word 7 and the second reads KEY
        // at 7 and 32 at 8. Skipped entries use up the count too.
        if (keyword == "-12321") {
            ++at;
            continue;
        }
        const std::string value = m.TokenOr(at + 1);
        // A keyword without a value is left out but still moves on by two words. Slots and values
        // are filled together, so equal positions belong to the same entry.
        if (value != "-12321") {
            slots.push_back(FindAssayBulkIndexOrNone(keyword));
            values.push_back(value);
        }
        at += 2;
    }
    if (blend.Calculate(option, rangeSet, slots, values) == 0)
        return Ok(m, "Blend operation for " + name + " successful " + blend.results);
    m.resultText = "Failed blend operation for " + name + " " + blend.results;
    m.MarkFailure();
    return true;
}

bool RemoveBlend(OilManager& m)
{
    const int oil = m.FindOil(m.Token(1));
    const std::string name = m.Token(2);
    auto& blends = m.oils[static_cast<size_t>(oil)]->blends;
    // An unknown name throws in FindBlend before anything is erased. Erasing frees the blend and
    // moves the later ones down by one index.
    blends.erase(blends.begin() + m.FindBlend(oil, name));
    return Ok(m, "Deleted blend " + name + " from oil " + m.Token(1));
}

bool GetNamesFromBlendColl(OilManager& m)
{
    KYRBlend& blend = BlendOf(m).blend;
    const std::string collection = m.Token(3);
    m.Token(4);  // required, not read
    if (collection != "Assays") return UnknownWord(m, "collection", collection);
    std::string names;
    // Every name is followed by ";", the last one too, unlike the lists made by Joined.
    for (const auto& copy : blend.assays) names += copy->Name() + ";";
    return Ok(m, names);
}

bool GetBlendActiveRangeSet(OilManager& m)
{
    // The range sets belong to the oil and not to the blend, so both halves of the look-up are
    // needed.
    const BlendAt at = BlendOf(m);
    const std::string assay = m.Token(3);
    const int copy = at.blend.FindMember(assay);
    if (copy < 0) throw KYRException("Could not find assay named ", assay);
    const int set = at.blend.assays[static_cast<size_t>(copy)]->rangeOption;
    // rangeOption is an index into the oil's range sets: with 2 sets only 0 and 1 pass. The
    // negative case is tested before the cast to size_t, which would turn it into a huge index.
    if (set < 0 || set >= static_cast<int>(at.oil.rangeSets.size()))
        throw KYRException("Invalid index for rangeset in GetBlendActiveRangeSet");
    return Ok(m, at.oil.rangeSets[static_cast<size_t>(set)]->name);
}

}  // namespace

void AddBlendCommands(CommandTable& table)
{
    static const std::pair<const char*, Handler> kWords[] = {
        {"Blend", Blend},
        {"BlendWithFlows", BlendWithFlows},
        {"GetAssayNamesUsedInBlend", GetAssayNamesUsedInBlend},
        {"GetAssayFlowsUsedInBlend", GetAssayFlowsUsedInBlend},
        {"GetFlowBasisUsedInBlend", GetFlowBasisUsedInBlend},
        {"AssaysInBlendHaveChanged", AssaysInBlendHaveChanged},
        {"AddBlend", AddBlend},
        {"AddAssayToBlend", AddAssayToBlend},
        {"RemoveAssayFromBlend", RemoveAssayFromBlend},
        {"SetFlowInBlend", SetFlowInBlend},
        {"CalculateBlend", CalculateBlend},
        {"RemoveBlend", RemoveBlend},
        {"GetNamesFromBlendColl", GetNamesFromBlendColl},
        {"GetBlendActiveRangeSet", GetBlendActiveRangeSet},
    };
    // emplace leaves a word that is already in the table with its earlier handler.
    for (const auto& word : kWords) table.emplace(word.first, word.second);
}

}  // namespace oilcommands
