/*
 * Holds the collection of oils and does the work behind the commands: finding things by name,
 * editing assays, answering list queries, and turning the collection into text and back. Command
 * runs one line and copies out resultText and statusText, the two texts through which replies
 * travel. The Find methods turn names into indexes and throw on an unknown one, and the edit
 * methods mostly use those indexes unchecked, so the lookup has to come first. Edits to an assay
 * end in MarkAssayChanged, which tells the oil's assays about it. Store leaves the collection in
 * resultText, and Recall reads it from there, adding to the oils already held.
 */
#include "oil/OilManager.h"

#include <cstdio>
#include <exception>
#include <sstream>
#include <strings.h>
#include <utility>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/AssayNumberText.h"
#include "oil/OilPackageAccess.h"

namespace {

// Fixed liquid densities of the light ends, matched by CAS number (the
// compound database writes names in mixed case).
struct FixedDensity {
    const char* cas;
    const char* density;
};
// The densities are texts copied as they stand, so the notation written here is the one a
// candidate shows. An entry replaces the package's own density for that compound in
// GetLightEndsNames.
constexpr FixedDensity kFixedDensities[] = {
    {"74-82-8", "299.7533139"},    // methane
    {"74-84-0", "355.8397656"},    // ethane
    {"74-98-6", "504.4557612"},    // propane
    {"75-28-5", "583.4508816"},    // isobutane
    {"106-97-8", "562.3707858"},   // n-butane
    {"1333-74-0", "3.12500E+01"},  // hydrogen
    {"7727-37-9", "3.12050E+02"},  // nitrogen
    {"7782-44-7", "4.35330E+02"},  // oxygen
    {"124-38-9", "4.63820E+02"},   // carbon dioxide
    {"630-08-0", "2.98180E+02"},   // carbon monoxide
    {"7783-06-4", "3.48320E+02"},  // hydrogen sulfide
    {"7664-41-7", "236.89"},       // ammonia
};
// Air is matched by name in any letter case instead of by CAS number, and is applied after the
// table.
constexpr const char* kAirDensity = "3.138751005E+02";

}  // namespace

// The option table is copied into pairs that FindGuiList searches, and the light-ends library is
// filled before AddChromatographPoint can look in it.
OilManager::OilManager()
{
    listOptions.reserve(kOilListOptionCount);
    for (const OilListOption& row : OilListBuilderTable) listOptions.emplace_back(row.option, row.values);
    BuildLightEndsTable(lightEndsLibrary);
}

// Oils are made with a pointer to this manager. Clearing them in the body destroys them while the
// manager's other members still exist.
OilManager::~OilManager()
{
    oils.clear();
    lightEndCandidates.clear();
    listOptions.clear();
    DestroyLightCompoundTable(lightEndsLibrary);
}

// Both texts are copied out whether or not the command succeeded, since on failure they carry the
// explanation.
bool OilManager::Command(const std::string& command, std::string& status, std::string& result)
{
    const bool ok = InterpretCommand(command);
    result = resultText;
    status = statusText;
    return ok;
}

// An empty text throws before the old words are cleared. The loop tests for the end before
// reading, so a trailing blank adds an empty last word: "AddOil A " gives "AddOil", "A" and "",
// and Token(2) then returns an empty text instead of throwing.
void OilManager::Tokenize(const std::string& text)
{
    if (text.empty()) throw KYRException("Invalid length");
    commandWords.clear();
    std::istringstream stream(text);
    while (!stream.eof()) {
        std::string word;
        stream >> word;
        commandWords.push_back(word);
    }
}

// Word 0 is the command itself, so arguments start at 1.
std::string OilManager::Token(int i) const
{
    if (i < 0 || i >= static_cast<int>(commandWords.size())) throw KYRException("Invalid index for token vector");
    return commandWords[static_cast<size_t>(i)];
}

// For optional words: a missing one comes back as "-12321" instead of an exception.
std::string OilManager::TokenOr(int i) const
{
    if (i < 0 || i >= static_cast<int>(commandWords.size())) return "-12321";
    return commandWords[static_cast<size_t>(i)];
}

// Names are compared exactly, case included, and the first of several equal names wins. The index
// holds until an oil before it is deleted.
int OilManager::FindOil(const std::string& name) const
{
    for (size_t i = 0; i < oils.size(); ++i)
        if (oils[i]->name == name) return static_cast<int>(i);
    throw KYRException("Could not find oil named ", name);
}

// An oil index out of range counts as an unknown assay and gives the same exception.
int OilManager::FindAssay(int oil, const std::string& name) const
{
    const bool known = oil >= 0 && oil < static_cast<int>(oils.size());
    const int index = known ? oils[static_cast<size_t>(oil)]->FindAssayIndex(name) : -1;
    if (index < 0) throw KYRException("Could not find assay named ", name);
    return index;
}

// The negative answer covers both an unknown blend and an oil index out of range; callers test for
// below zero.
int OilManager::FindBlendOrNone(int oil, const std::string& name) const
{
    if (oil >= 0 && oil < static_cast<int>(oils.size())) {
        const auto& blends = oils[static_cast<size_t>(oil)]->blends;
        for (size_t i = 0; i < blends.size(); ++i)
            if (blends[i]->name == name) return static_cast<int>(i);
    }
    return -12321;
}

// Turns the negative answer into an exception, so what is returned can be used as an index.
int OilManager::FindBlend(int oil, const std::string& name) const
{
    const int index = FindBlendOrNone(oil, name);
    if (index < 0) throw KYRException("Could not find assay named ", name);
    return index;
}

int OilManager::FindRangeSet(int oil, const std::string& name) const
{
    if (oil >= 0 && oil < static_cast<int>(oils.size())) {
        const auto& sets = oils[static_cast<size_t>(oil)]->rangeSets;
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i]->name == name) return static_cast<int>(i);
    }
    throw KYRException("Could not find range set named ", name);
}

// A bad oil or range set index falls through to the same exception as an unknown range name.
int OilManager::FindRange(int oil, int rangeSet, const std::string& name) const
{
    if (oil >= 0 && oil < static_cast<int>(oils.size())) {
        const auto& sets = oils[static_cast<size_t>(oil)]->rangeSets;
        if (rangeSet >= 0 && rangeSet < static_cast<int>(sets.size())) {
            const auto& ranges = sets[static_cast<size_t>(rangeSet)]->ranges;
            for (size_t i = 0; i < ranges.size(); ++i)
                if (ranges[i]->name == name) return static_cast<int>(i);
        }
    }
    throw KYRException("Could not find range named ", name);
}

int OilManager::FindGuiList(const std::string& option) const
{
    for (size_t i = 0; i < listOptions.size(); ++i)
        if (listOptions[i].first == option) return static_cast<int>(i);
    throw KYRException("Could not find property named in GUI list builder", option);
}

// Finds an assay from the words of the current line; placement tells where they stand. Oil, assay
// and blend are words 2, 3, 4 for placement 0, words 1, 2, 4 for placement 1, and words 1, 2, 3
// otherwise. With placement 1 and "Cmd A L1 x B1", word 3 is passed over and B1 is the blend.
KYRAssay& OilManager::GetAssayRecordAt(int placement)
{
    const int oilWord = placement == 0 ? 2 : 1;
    const int assayWord = placement == 0 ? 3 : 2;
    const int blendWord = placement == 0 || placement == 1 ? 4 : 3;
    const int oil = FindOil(Token(oilWord));
    const std::string assayName = Token(assayWord);
    // The assay has to exist in the oil itself, even when the blend's copy is the one returned.
    const int assay = FindAssay(oil, assayName);
    KYROilNode& node = *oils[static_cast<size_t>(oil)];
    const int blend = FindBlendOrNone(oil, TokenOr(blendWord));
    // A blend word that is missing or matches no blend selects the oil's own assay, without an
    // error.
    if (blend < 0) return *node.assays[static_cast<size_t>(assay)];
    KYRBlend& b = *node.blends[static_cast<size_t>(blend)];
    // A blend keeps its own copies of its assays, so an edit through the returned reference
    // changes that copy and not the oil's assay.
    const int copy = b.FindMember(assayName);
    if (copy < 0) throw KYRException("Could not find assay named ", assayName);
    return *b.assays[static_cast<size_t>(copy)];
}

KYRAssay& OilManager::GetAssayRecord() { return GetAssayRecordAt(2); }

// Checks its indexes with at(), and replaces whatever goes wrong with one general exception. A
// failure after SetBulk does not take the new value back.
void OilManager::SetBulkValue(int oil, int assay, const std::string& keyword, const std::string& value)
{
    try {
        const int k = FindAssayBulkIndex(keyword);
        KYRAssay& a = *oils.at(static_cast<size_t>(oil))->assays.at(static_cast<size_t>(assay));
        a.SetBulk(k, value);
        // A cut's flows depend on its flow value, so they are refreshed before the oil's assays
        // are told of the change.
        if (a.IamCut && keyword == "FLOWVALUE") a.RefreshFlows();
        MarkAssayChanged(oil, a.Name());
    } catch (...) {
        throw KYRException("Could not set bulk value in assay");
    }
}

namespace {

// No range check: both indexes must come from a successful lookup. Assays are held by pointer, so
// the reference stays good when the list grows.
KYRAssay& AssayOf(std::vector<std::unique_ptr<KYROilNode>>& oils, int oil, int assay)
{
    return *oils[static_cast<size_t>(oil)]->assays[static_cast<size_t>(assay)];
}

}  // namespace

// Only the name and amount are filled in, and the name is not checked here. GetLightEndsNames
// later removes light ends whose name is not among its candidates.
void OilManager::AddLightEnd(const std::string& name, int oil, int assay, const std::string& amount)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    auto record = std::make_unique<OilComponentRecord>();
    record->name = name;
    record->amount = amount;
    a.lights.push_back(std::move(record));
    MarkAssayChanged(oil, a.Name());
}

void OilManager::DeleteLightEnds(int oil, int assay)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    a.lights.clear();
    MarkAssayChanged(oil, a.Name());
}

// Points are kept as text in the order they arrive. A kind other than "T", "MW" or "LD" adds no
// point, yet the assay is still marked as changed.
void OilManager::AddCurvePoint(const std::string& kind, int oil, int assay, const std::string& x, const std::string& y)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    if (kind == "T") a.tcurve.push_back({x, y});
    if (kind == "MW") a.mcurve.push_back({x, y});
    if (kind == "LD") a.dcurve.push_back({x, y});
    MarkAssayChanged(oil, a.Name());
}

// Unlike AddLightEnd, this needs a component the library knows, and copies its properties into the
// record. An unknown one throws before the assay is touched.
void OilManager::AddChromatographPoint(int oil, int assay, const std::string& name, const std::string& amount)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    const int row = FindLightEndsRecord(lightEndsLibrary, name);
    if (row < 0) throw KYRException("Invalid component in chromatograph component list");
    const LightEndsLibraryRecord& lib = lightEndsLibrary[static_cast<size_t>(row)];
    auto record = std::make_unique<OilComponentRecord>();
    // The library's spelling is kept, not the caller's.
    record->name = lib.name;
    record->normalBoilingPoint = lib.normalBoilingPoint;
    record->molecularWeight = lib.molecularWeight;
    record->liquidDensity = lib.liquidDensity;
    record->family = lib.family;
    record->amount = amount;
    a.chromo.push_back(std::move(record));
    MarkAssayChanged(oil, a.Name());
}

void OilManager::DeleteInputCurve(int oil, int assay, const std::string& kind)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    a.ClearInputCurve(kind);
    MarkAssayChanged(oil, a.Name());
}

// The marking comes after the calculation, so the others are told once the new cuts are in place.
void OilManager::CutAssay(int oil, int assay)
{
    KYRAssay& a = AssayOf(oils, oil, assay);
    a.CalculateCuts();
    MarkAssayChanged(oil, a.Name());
}

// Passes the name to all assays of this oil, the changed one included, and leaves each to decide
// whether it concerns them. Other oils and the copies inside blends are not visited.
void OilManager::MarkAssayChanged(int oil, const std::string& assayName)
{
    for (auto& a : oils[static_cast<size_t>(oil)]->assays) a->MarkParentChanged(assayName);
}

void OilManager::RemoveParentEverywhere(int oil, const std::string& assayName)
{
    for (auto& a : oils[static_cast<size_t>(oil)]->assays) a->RemoveParent(assayName);
}

// The order matters. The name is read and the other assays drop it as a parent while the assay is
// still in the list; it is then moved out, the list closed up, and Clear runs on an object no list
// holds. It is destroyed on return.
void OilManager::DeleteAssay(int oil, int assay)
{
    auto& assays = oils[static_cast<size_t>(oil)]->assays;
    RemoveParentEverywhere(oil, assays[static_cast<size_t>(assay)]->Name());
    std::unique_ptr<KYRAssay> removed = std::move(assays[static_cast<size_t>(assay)]);
    assays.erase(assays.begin() + assay);
    removed->Clear();
}

// Later oils move down one place, so indexes found before the call must be looked up again.
void OilManager::DeleteOil(int oil) { oils.erase(oils.begin() + oil); }

// With no oils the file is not touched at all.
void OilManager::PrintAll(const std::string& fileName) const
{
    // The file is emptied once, then each oil is appended, so every oil
    // survives in it.
    for (size_t i = 0; i < oils.size(); ++i) oils[i]->PrintAll(fileName, i > 0);
}

// Writes keyword:default pairs with "; " between them and none after the last. The status text is
// left alone.
void OilManager::GetAssayDefaults()
{
    resultText.clear();
    for (int i = 0; i < kAssayBulkCount; ++i)
        resultText += std::string(i > 0 ? "; " : "") + AssayBulkKeywords[i] + ":" + AssayBulkDefaults[i];
}

void OilManager::GetAssayDisplayDefaults()
{
    resultText.clear();
    for (int i = 0; i < kAssayBulkCount; ++i)
        resultText += std::string(i > 0 ? "; " : "") + AssayBulkDisplayNames[i] + ":" + AssayBulkDisplayDefaults[i];
}

void OilManager::GetAssayBulkTabs()
{
    resultText.clear();
    for (int i = 0; i < kAssayBulkTabCount; ++i) resultText += std::string(i > 0 ? " " : "") + AssayBulkTabs[i];
}

// An unknown tab gives an empty text, not an exception.
std::string OilManager::GetAssayBulkTabContents(const std::string& tab) const
{
    for (int i = 0; i < kAssayBulkTabCount; ++i)
        if (tab == AssayBulkTabs[i]) return AssayBulkTabContents[i];
    return std::string();
}

// The lookup's own message is replaced by a general one, so callers see the same text for any
// unknown option.
std::string OilManager::GetList(const std::string& option) const
{
    try {
        return listOptions[static_cast<size_t>(FindGuiList(option))].second;
    } catch (const std::exception&) {
        throw KYRException("Could not get list values");
    }
}

// "D86" gets the list as it stands. For other experiments CRACKCORRECTION becomes "-12321", and
// TBBASIS is narrowed to "MASS;MASSPCT" for "D2887". An unknown option throws first, whatever the
// experiment.
std::string OilManager::GetListForExperiment(const std::string& option, const std::string& experiment) const
{
    std::string list = GetList(option);
    if (experiment != "D86") {
        if (option == "CRACKCORRECTION") list = "-12321";
        if (option == "TBBASIS" && experiment == "D2887") list = "MASS;MASSPCT";
    }
    return list;
}

std::string OilManager::GetDefaultForExperiment(const std::string& option, const std::string& experiment) const
{
    std::string value;
    try {
        value = AssayBulkDefaults[FindAssayBulkIndex(option)];
    } catch (const std::exception&) {
        throw KYRException("Could not get list values");
    }
    // MASSPCT is one of the two values GetListForExperiment offers for D2887; the two methods have
    // to be changed together.
    if (option == "TBBASIS" && experiment == "D2887") value = "MASSPCT";
    if (option == "TBBASIS" && experiment == "CHROMATOGRAPH") value = "MOLE";
    return value;
}

// Rebuilds the candidate list from the package's compounds and returns their names, but also
// changes the oils: light ends that are no longer candidates are erased from their assays. With no
// package there are no candidates, so the call empties the light ends of every assay.
std::string OilManager::GetLightEndsNames()
{
    lightEndCandidates.clear();
    const int count = package != nullptr ? package->OilCompoundCount() : 0;
    const int water = package != nullptr ? package->OilWaterIndex() : -12321;
    for (int c = 0; c < count; ++c) {
        const std::string name = package->OilCompoundText(c, "Name");
        // Water is left out by its index and also by name, which covers a compound called WATER at
        // another index.
        if (c == water || name == "WATER") continue;
        const std::string family = package->OilCompoundText(c, "ChemicalFamily");
        if (family == "OIL") continue;
        bool known = false;
        // The first compound of a name is kept and later ones are passed over, so names in the
        // list are unique.
        for (const auto& candidate : lightEndCandidates) known = known || candidate->name == name;
        if (known) continue;
        auto candidate = std::make_unique<LightEndCandidate>();
        candidate->name = name;
        candidate->normalBoilingPoint = Real14(package->OilCompoundReal(c, "NormalBoilingPoint"));
        candidate->molecularWeight = Real14(package->OilCompoundReal(c, "MolecularWeight"));
        candidate->liquidDensity = Real14(package->OilCompoundReal(c, "LiquidDensity@298"));
        const std::string cas = package->OilCompoundText(c, "CASN");
        // Runs after the package's density was taken, so the fixed one wins: CAS 74-82-8 gets
        // "299.7533139" whatever the package holds.
        for (const FixedDensity& fixed : kFixedDensities)
            if (cas == fixed.cas) candidate->liquidDensity = fixed.density;
        if (strcasecmp(name.c_str(), "AIR") == 0) candidate->liquidDensity = kAirDensity;
        candidate->family = family;
        lightEndCandidates.push_back(std::move(candidate));
    }
    std::string names;
    for (size_t i = 0; i < lightEndCandidates.size(); ++i) names += (i > 0 ? ";" : "") + lightEndCandidates[i]->name;
    for (auto& oil : oils)
        for (auto& assay : oil->assays) {
            auto& lights = assay->lights;
            // The index moves on only past a light end that stays. After an erase the next one has
            // slid into the same place and must be tested there.
            for (size_t k = 0; k < lights.size();) {
                bool kept = false;
                for (const auto& candidate : lightEndCandidates) kept = kept || candidate->name == lights[k]->name;
                if (kept)
                    ++k;
                else
                    lights.erase(lights.begin() + static_cast<long>(k));
            }
        }
    return names;
}

// Writes the version, the last reply and status, and then the oils, as marked words that Recall
// reads back. The text replaces resultText; statusText is not changed.
void OilManager::Store()
{
    // The results section keeps the reply of the command before the store:
    // a store right after a store (or after a size query of one) would
    // otherwise put the previous collection text inside the new one, and the
    // text would grow with every store.
    // A reply or status that a refused command left (and no command since
    // replaced) is no part of the collection: the store keeps the last
    // accepted command's.
    const std::string& reply = refusedResults_ ? acceptedResults_ : resultText;
    const std::string& status = refusedStatus_ ? acceptedStatus_ : statusText;
    // If the reply "A;B;" is followed by two stores, the second finds its reply equal to
    // storedText_ and writes "A;B;" again. This is a copy because reply may refer to resultText,
    // which is overwritten below.
    const std::string previous = !storedText_.empty() && reply == storedText_ ? storedResults_ : reply;
    std::string text = tov::StoreWord("BeginOilVersion") + tov::StoreWord("1") + tov::StoreWord("EndOilVersion") +
                       tov::StoreWord("BeginOilCollection");
    // An empty collection is stored without reply or status, just the version and the collection's
    // opening and closing words.
    if (!oils.empty()) {
        text += tov::StoreKeyedText("OilCollectionResults", previous) +
                tov::StoreKeyedText("OilCollectionStatus", status);
        for (const auto& oil : oils) text += oil->Store();
    }
    resultText = text + tov::StoreWord("EndOilCollection");
    // Remembered together: the text to recognise at the next store, and the reply to write in its
    // place.
    storedText_ = resultText;
    storedResults_ = previous;
}

namespace {

// A recall that ran out of text before a closing word: the text was cut.
class OilTextCutShort : public std::exception {
public:
    explicit OilTextCutShort(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// Whether the text's last word is the collection's closing word.
bool EndsWithCollectionEnd(const std::string& text)
{
    static const std::string kEnd = "EndOilCollection";
    const size_t last = text.find_last_not_of(' ');
    // Keeps the unsigned subtraction below from wrapping round on a text shorter than the word.
    if (last == std::string::npos || last + 1 < kEnd.size()) return false;
    const size_t start = last + 1 - kEnd.size();
    return text.compare(start, kEnd.size(), kEnd) == 0 && (start == 0 || text[start - 1] == ' ');
}

// The light-end candidates and the light ends of the first oils, as they
// were before a recall refreshed them.
class LightEndsSnapshot {
public:
    // Records are copied by value, because the refresh destroys the ones the manager holds.
    LightEndsSnapshot(const OilManager& m, size_t oilCount)
    {
        for (const auto& candidate : m.lightEndCandidates) candidates_.push_back(*candidate);
        for (size_t i = 0; i < oilCount; ++i)
            for (const auto& assay : m.oils[i]->assays) {
                lights_.emplace_back();
                for (const auto& light : assay->lights) lights_.back().push_back(*light);
            }
    }

    // Onto the same first oils.
    void Restore(OilManager& m) const
    {
        m.lightEndCandidates.clear();
        for (const LightEndCandidate& candidate : candidates_)
            m.lightEndCandidates.push_back(std::make_unique<LightEndCandidate>(candidate));
        size_t k = 0;
        for (size_t i = 0; i < m.oils.size(); ++i)
            for (auto& assay : m.oils[i]->assays) {
                assay->lights.clear();
                for (const OilComponentRecord& light : lights_[k])
                    assay->lights.push_back(std::make_unique<OilComponentRecord>(light));
                ++k;
            }
    }

private:
    std::vector<LightEndCandidate> candidates_;
    std::vector<std::vector<OilComponentRecord>> lights_;
};

}  // namespace

// Reads one oil, from after its opening word to EndOil. The name has to come first, as the notes,
// assays and blends are attached by looking that name up; when an oil of the same name is already
// held, they go to it and the new one stays bare. What is added before a failure is left for
// Recall to take back.
void OilManager::RecallOil(WordTokenizer& reader)
{
    std::string current;
    std::string word;
    for (word = reader.NextWord(); !word.empty() && word != "EndOil"; word = reader.NextWord()) {
        if (word == "BeginOilName") {
            current = tov::ReadStoredValue(reader, "EndOilName", 1);
            auto oil = std::make_unique<KYROilNode>(this);
            oil->name = current;
            oils.push_back(std::move(oil));
        } else if (word == "BeginOilNotes") {
            const std::string notes = tov::ReadStoredValue(reader, "EndOilNotes", 1);
            oils[static_cast<size_t>(FindOil(current))]->notes = notes;
        } else if (word == "BeginAssay") {
            KYROilNode& oil = *oils[static_cast<size_t>(FindOil(current))];
            // Added to the oil before it is read, so a half-read assay is already in the list when
            // the exception leaves; undo in Recall drops it.
            oil.assays.push_back(std::make_unique<KYRAssay>(&oil, true));
            if (!oil.assays.back()->Recall(reader))
                throw OilTextCutShort("an assay of oil " + current + " has no EndAssay");
        } else if (word == "BeginBlendStructure") {
            KYROilNode& oil = *oils[static_cast<size_t>(FindOil(current))];
            auto blend = std::make_unique<KYRBlend>(&oil);
            const bool closed = blend->Recall(reader);
            // An unclosed blend is added as well before the exception, and is dropped the same
            // way.
            oil.blends.push_back(std::move(blend));
            if (!closed) throw OilTextCutShort("a blend of oil " + current + " has no EndBlendStructure");
        } else {
            SkipWord(word);
        }
    }
    // The loop also stops at an empty word; that counts as a cut text when the reader has reached
    // the end.
    if (word != "EndOil" && reader.AtEnd()) throw OilTextCutShort("oil " + current + " has no EndOil");
}

// Takes its input from resultText, so the text has to be there before the call. It checks the
// version, reads the oils, and then refreshes the light ends and installs the pseudo components if
// there is a package. Most bad texts are reported through MarkFailure with the reason in
// resultText, while a complete text that fails to read lets its exception pass.
void OilManager::Recall()
{
    WordTokenizer reader(resultText);
    if (reader.NextWord() != "BeginOilVersion") {
        // A failed command's reply handed back for recall. Only a text that
        // is no collection is judged by the phrase: a collection keeps the
        // status of the command before its store, and its notes and reports
        // are free texts, so the phrase may stand anywhere in a good one.
        const bool failedReply = resultText.find("Exception found executing command") != std::string::npos;
        resultText = failedReply ? "Error in recall string - I can not read this oil." : "Invalid Oil String";
        MarkFailure();
        return;
    }
    // "1" is the version Store writes, and no other is accepted.
    if (reader.NextWord() != "1") {
        resultText = "Invalid Oil Version";
        MarkFailure();
        return;
    }
    std::string results;
    // A text that fails to read, or is cut short, recalls nothing: the
    // collection stays as it was, no status of the text is kept and no
    // compound is added.
    const size_t oilsBefore = oils.size();
    const std::string statusBefore = statusText;
    // A recalled oil named as one the package holds gives its notes,
    // assays and blends to the first of that name; a refused recall takes
    // them back, so the package's oils are as they were.
    struct OilParts {
        std::string notes;
        size_t assays;
        size_t blends;
    };
    std::vector<OilParts> partsBefore;
    partsBefore.reserve(oilsBefore);
    // Counts are enough for assays and blends, which are only appended, but notes are overwritten
    // and so need a copy.
    for (const auto& oil : oils) partsBefore.push_back({oil->notes, oil->assays.size(), oil->blends.size()});
    const auto undo = [&] {
        oils.resize(oilsBefore);
        for (size_t i = 0; i < oilsBefore; ++i) {
            oils[i]->notes = partsBefore[i].notes;
            oils[i]->assays.resize(partsBefore[i].assays);
            oils[i]->blends.resize(partsBefore[i].blends);
        }
    };
    std::string cutShort;
    // A recall that failed may have left skipped words behind, and they must not show up in this
    // one's warning.
    skippedWords_.clear();
    skippedCount_ = 0;
    try {
        bool closed = false;
        // closed is tested before the next word is read, so no word after the collection is used
        // up here and the loop below can count them all.
        for (std::string word; !closed && !(word = reader.NextWord()).empty();) {
            if (word != "BeginOilCollection") {
                // EndOilVersion is expected at this point and passes without being counted as
                // skipped.
                if (word != "EndOilVersion") SkipWord(word);
                continue;
            }
            for (word = reader.NextWord(); !word.empty() && word != "EndOilCollection"; word = reader.NextWord()) {
                // The reply and status of the command before the store are
                // free texts: a refused command may have named a closing word.
                if (word == "BeginOilCollectionResults")
                    results =
                        tov::ReadStoredValueBefore(reader, "EndOilCollectionResults", {"BeginOilCollectionStatus"});
                else if (word == "BeginOilCollectionStatus")
                    statusText =
                        tov::ReadStoredValueBefore(reader, "EndOilCollectionStatus", {"BeginOil", "EndOilCollection"});
                else if (word == "BeginOil")
                    RecallOil(reader);
                else
                    SkipWord(word);
            }
            closed = word == "EndOilCollection";
            // Text that ran out inside the collection leaves closed false, which is reported below
            // as a cut.
            if (word.empty()) break;
        }
        if (!closed) cutShort = "the collection has no EndOilCollection";
        // Words after the closing word do not spoil the recall; they are counted as skipped, an
        // empty one shown as "NULL".
        while (closed && reader.HasWords()) {
            const std::string after = reader.NextWord();
            SkipWord(after.empty() ? "NULL" : after);
        }
    } catch (const OilTextCutShort& e) {
        cutShort = e.what();
    } catch (...) {
        // A reader may fail on the half word a cut leaves; a whole text's
        // failure passes on.
        if (EndsWithCollectionEnd(reader.Text())) {
            undo();
            statusText = statusBefore;
            throw;
        }
        cutShort = "the collection has no EndOilCollection";
    }
    if (!cutShort.empty()) {
        undo();
        statusText = statusBefore;
        resultText = "Oil text cut short: " + cutShort + "; nothing was recalled";
        MarkFailure();
        return;
    }
    // Reached only if the manager held no oils before either; an empty text recalled on top of
    // existing oils goes on to the steps below.
    if (oils.empty()) {
        resultText = "Empty Oil";
        statusText = "OK";
        WarnOfSkippedWords();
        return;
    }
    // The reply that was stored with the collection becomes the current one again, as its status
    // already has.
    resultText = results;
    // An install that fails undoes the recall: the package takes out what it
    // installed, the recalled oils go, and the light-end lists that the
    // refresh pruned come back.
    const LightEndsSnapshot lightsBefore(*this, oilsBefore);
    // Called for its effects, not for the names it returns: the candidates are rebuilt and the
    // light ends pruned before any assay is installed.
    GetLightEndsNames();
    if (package == nullptr) {
        WarnOfSkippedWords();
        return;
    }
    std::string why;
    // Runs over the whole collection, the oils held before the recall included, and stops at the
    // first assay the package refuses.
    for (size_t i = 0; i < oils.size(); ++i)
        for (size_t j = 0; j < oils[i]->assays.size(); ++j)
            if (!package->AddOilPseudoComponents(static_cast<int>(i), static_cast<int>(j), why)) {
                undo();
                lightsBefore.Restore(*this);
                resultText = why;
                MarkFailure();
                return;
            }
    WarnOfSkippedWords();
}

namespace {

// The skipped words a recall names, each cut to a readable length.
constexpr size_t kNamedSkippedWords = 5;
constexpr size_t kShownWordLength = 40;

}  // namespace

// All skipped words are counted, but just the first five are kept for the message. One of 50
// characters is shown as its first 40 followed by "...".
void OilManager::SkipWord(const std::string& word)
{
    if (skippedCount_++ >= kNamedSkippedWords) return;
    skippedWords_.push_back(word.size() > kShownWordLength ? word.substr(0, kShownWordLength) + "..." : word);
}

// Seven skipped words a to g give "Recalled, skipping 7 words it does not know: a b c d e and 2
// more". With none skipped it does nothing, so the recalled status stays. The list and count are
// emptied afterwards for the next recall.
void OilManager::WarnOfSkippedWords()
{
    if (skippedCount_ == 0) return;
    std::string status = "Recalled, skipping " + std::to_string(skippedCount_) +
                         (skippedCount_ == 1 ? " word" : " words") + " it does not know:";
    for (const std::string& word : skippedWords_) status += " " + word;
    if (skippedCount_ > skippedWords_.size())
        status += " and " + std::to_string(skippedCount_ - skippedWords_.size()) + " more";
    skippedWords_.clear();
    skippedCount_ = 0;
    MarkWarning(status);
}
