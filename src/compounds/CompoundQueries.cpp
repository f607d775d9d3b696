/*
 * Answers questions about the compounds and critical data that KYRDataManager holds, by linear
 * search through its lists. A compound is found first, by name or CAS text with FindCompound or by
 * identification number with FindCompoundByIdNumber, and the resulting list index leads to its
 * field values. Fields are reached in two ways: PairAt uses the field id as a position in the
 * record, FirstPair compares the ids stored with the pairs. FindCompound and GetNumberOfSynonyms
 * also load an indexed record's details, which the const readers do not, so one of them has to run
 * before details are read.
 */
#include "compounds/CompoundQueries.h"

#include <cctype>
#include <utility>

#include "foundation/CLocale.h"

namespace {

// Marks a missing number in both the integer and the floating-point results.
constexpr std::int32_t kUndefinedNumber = -12321;
constexpr const char* kUndefinedName = "Undefined";

std::int32_t ReadId(const std::string& text) { return static_cast<std::int32_t>(tov::CStrtol(text.c_str())); }

// Changes a to z and no other byte, so the result does not depend on the locale.
std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned and would wrap for a value
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct Pattern {
    std::string text;  // without stars
    bool leadingStar = false;
    bool laterStar = false;

    // Stars choose the test: both kinds mean "contains", a leading one "ends with", a later one
    // "starts with", none "equals". The one-star tests compare against the upper-cased value, so
    // the pattern letters have to be upper case: "*ANE" matches "Methane". The other two tests
    // respect case.
    bool Matches(const std::string& value) const
    {
        if (leadingStar && laterStar) return value.find(text) != std::string::npos;
        if (leadingStar) return EndsWith(UpperAscii(value), text);
        if (laterStar) return UpperAscii(value).compare(0, text.size(), text) == 0;
        return value == text;
    }
};

// The value of the pair at a position; null when the record is shorter.
const std::string* PairAt(const ComponentRecord& record, std::int32_t position)
{
    // The sign is tested before the cast, which would turn a negative position into a huge one.
    if (position < 0 || static_cast<std::size_t>(position) >= record.fields.size()) return nullptr;
    return &record.fields[static_cast<std::size_t>(position)].value;
}

// The value of the first pair with the id; null when none or when the id is
// negative (a keyword without a field id must never reach the position
// pair of an indexed record, whose id is -1).
const std::string* FirstPair(const ComponentRecord& record, std::int32_t id)
{
    if (id < 0) return nullptr;
    for (const FieldPair& pair : record.fields)
        if (ReadId(pair.id) == id) return &pair.value;
    return nullptr;
}

// A missing field equals nothing, not even an empty text.
bool FieldEquals(const ComponentRecord& record, std::int32_t id, const std::string& text)
{
    const std::string* value = FirstPair(record, id);
    return value != nullptr && *value == text;
}

}  // namespace

// Returns the list index of the first compound whose name or CAS number equals the text, case
// included, or -1. Just records with source ordinal 0 take part.
std::int32_t KYRDataManager::FindCompound(const std::string& text)
{
    const std::int32_t nameId = GetFieldId("Name");
    const std::int32_t casnId = GetFieldId("CASN");
    for (std::size_t i = 0; i < compounds_.size(); ++i) {
        const ComponentRecord& record = compounds_[i];
        if (record.sourceOrdinal != 0) continue;
        if (!FieldEquals(record, nameId, text) && !FieldEquals(record, casnId, text)) continue;
        const auto index = static_cast<std::int32_t>(i);
        // The outcome of loading is not passed on: the index is returned even when the details
        // could not be loaded.
        LoadIndexedRecord(index, 0);
        return index;
    }
    return -1;
}

// Tells two failures apart: "Undefined" for an unknown keyword, a bad index, no component database
// or a record of another source, and an empty text when the record merely lacks the field.
std::string KYRDataManager::GetCompoundString(const std::string& keyword, std::int32_t compoundIndex) const
{
    const std::int32_t id = GetFieldId(keyword);
    if (id < 0 || compoundIndex < 0 || static_cast<std::size_t>(compoundIndex) >= compounds_.size() ||
        componentDatabaseCount_ == 0)
        return kUndefinedName;
    const ComponentRecord& record = compounds_[static_cast<std::size_t>(compoundIndex)];
    if (record.sourceOrdinal != 0) return kUndefinedName;
    const std::string* value = FirstPair(record, id);
    return value != nullptr ? *value : std::string();
}

// Both failure texts of GetCompoundString become -12321, so the caller cannot tell an absent field
// from an unknown keyword.
std::int32_t KYRDataManager::GetCompoundLong(const std::string& keyword, std::int32_t compoundIndex) const
{
    const std::string text = GetCompoundString(keyword, compoundIndex);
    if (text.empty() || text == kUndefinedName) return kUndefinedNumber;
    return ReadId(text);
}

double KYRDataManager::GetCompoundDouble(const std::string& keyword, std::int32_t compoundIndex) const
{
    const std::string text = GetCompoundString(keyword, compoundIndex);
    if (text.empty() || text == kUndefinedName) return kUndefinedNumber;
    return tov::CStrtod(text.c_str());
}

// Here the field id serves as the position of the pair, so it works on records whose leading pairs
// stand in field order. Records too short for that position are passed over, and the source
// ordinal is not looked at.
std::int32_t KYRDataManager::FindCompoundByIdNumber(std::int32_t idNumber) const
{
    const std::int32_t position = GetFieldId("IdentificationNumber");
    if (position < 0) return -1;
    for (std::size_t i = 0; i < compounds_.size(); ++i) {
        const std::string* value = PairAt(compounds_[i], position);
        if (value != nullptr && ReadId(*value) == idNumber) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The number search accepts records of any source but GetCompoundString does not, so a number that
// is found can still give "Undefined".
std::string KYRDataManager::GetCompoundStringByIdNumber(const std::string& keyword, std::int32_t idNumber) const
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    return index < 0 ? std::string(kUndefinedName) : GetCompoundString(keyword, index);
}

// Reads the name by position, like the number search, and gives an empty text instead of
// "Undefined" on failure.
std::string KYRDataManager::GetCompoundName(std::int32_t idNumber) const
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    if (index < 0) return {};
    const std::string* value = PairAt(compounds_[static_cast<std::size_t>(index)], GetFieldId("Name"));
    return value != nullptr ? *value : std::string();
}

std::string KYRDataManager::GetCompoundFormula(std::int32_t idNumber) const
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    if (index < 0) return {};
    const std::string* value = PairAt(compounds_[static_cast<std::size_t>(index)], GetFieldId("Formula"));
    return value != nullptr ? *value : std::string();
}

// Unlike the name and the formula, the CAS number is sought by stored field id, so it is empty for
// a record whose pairs do not carry that id.
std::string KYRDataManager::GetCompoundCasn(std::int32_t idNumber) const
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    if (index < 0 || componentDatabaseCount_ == 0) return {};
    const ComponentRecord& record = compounds_[static_cast<std::size_t>(index)];
    if (record.sourceOrdinal != 0) return {};
    const std::string* value = FirstPair(record, GetFieldId("CASN"));
    return value != nullptr ? *value : std::string();
}

std::int32_t KYRDataManager::GetNumberOfSynonyms(std::int32_t idNumber, std::string* refusal)
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    if (index < 0) return 0;
    // Synonyms are among the details, so the record is loaded before counting. Only a failure that
    // comes with a reason stops the count and fills refusal; otherwise refusal is left untouched
    // and the pairs at hand are counted.
    if (std::string why; !LoadIndexedRecord(index, 0, &why) && !why.empty()) {
        if (refusal != nullptr) *refusal = std::move(why);
        return 0;
    }
    const std::int32_t synonymId = GetFieldId("Synonym");
    const ComponentRecord& record = compounds_[static_cast<std::size_t>(index)];
    if (synonymId < 0 || record.sourceOrdinal != 0) return 0;
    std::int32_t count = 0;
    for (const FieldPair& pair : record.fields)
        if (ReadId(pair.id) == synonymId) ++count;
    return count;
}

// Returns synonym number k, counted from zero, or an empty text. It does not load the record, so
// call GetNumberOfSynonyms first.
std::string KYRDataManager::GetCompoundSynonym(std::int32_t idNumber, std::int32_t k) const
{
    const std::int32_t index = FindCompoundByIdNumber(idNumber);
    const std::int32_t synonymId = GetFieldId("Synonym");
    if (index < 0 || synonymId < 0 || k < 0) return {};
    std::int32_t seen = 0;
    // The counter moves just on synonym pairs, since && skips it for others. With synonyms in
    // pairs 4 and 7 and k = 1, pair 4 raises seen to 1 and pair 7 is returned.
    for (const FieldPair& pair : compounds_[static_cast<std::size_t>(index)].fields)
        if (ReadId(pair.id) == synonymId && seen++ == k) return pair.value;
    return {};
}

// The first word is the pattern, the others are field keywords, as in "*ANE Name Synonym". Names
// are added to what the vector already holds, and a compound that matches in two of the fields is
// added twice.
void KYRDataManager::GetCompoundNamesFromCriteria(const std::string& criteria, std::vector<std::string>& names) const
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < criteria.size();) {
        while (i < criteria.size() && std::isspace(static_cast<unsigned char>(criteria[i]))) ++i;
        const std::size_t start = i;
        while (i < criteria.size() && !std::isspace(static_cast<unsigned char>(criteria[i]))) ++i;
        if (i > start) words.push_back(criteria.substr(start, i - start));
    }
    if (words.empty()) return;

    Pattern pattern;
    const std::string& first = words[0];
    pattern.leadingStar = first[0] == '*';
    // The search starts at the second character, so a lone "*" is a leading star with empty text
    // and matches every non-empty value.
    pattern.laterStar = first.find('*', 1) != std::string::npos;
    for (char c : first)
        if (c != '*') pattern.text.push_back(c);

    const std::int32_t nameId = GetFieldId("Name");
    if (nameId < 0) return;
    for (std::size_t w = 1; w < words.size(); ++w) {
        const std::int32_t id = GetFieldId(words[w]);
        // Unknown field keywords are skipped without a message.
        if (id < 0) continue;
        for (const ComponentRecord& record : compounds_) {
            // Any pair of the field (a synonym may repeat) matching counts once.
            bool matched = false;
            for (const FieldPair& pair : record.fields)
                if (!pair.value.empty() && ReadId(pair.id) == id && pattern.Matches(pair.value)) {
                    matched = true;
                    break;
                }
            if (!matched) continue;
            const std::string* name = FirstPair(record, nameId);
            // A matching record without a name still adds an entry, an empty one.
            names.push_back(name != nullptr ? *name : std::string());
        }
    }
}

// The index returned is meant for GetCriticalDataValue, which answers -12321 for the -1 of a
// failed search.
std::int32_t KYRDataManager::FindRecordByCasn(const std::string& casn) const
{
    for (std::size_t i = 0; i < criticalData_.size(); ++i)
        if (criticalData_[i].CASN == casn) return static_cast<std::int32_t>(i);
    return -1;
}

double KYRDataManager::GetCriticalDataValue(std::int32_t recordIndex, std::int32_t valueType) const
{
    if (recordIndex < 0 || static_cast<std::size_t>(recordIndex) >= criticalData_.size()) return kUndefinedNumber;
    const CriticalDataRecord& record = criticalData_[static_cast<std::size_t>(recordIndex)];
    const std::string* text = nullptr;
    switch (valueType) {
        case 0: text = &record.CriticalTemperature; break;
        case 1: text = &record.CriticalPressure; break;
        case 2: text = &record.CriticalVolume; break;
        case 3: text = &record.AcentricFactor; break;
        default: return kUndefinedNumber;
    }
    // An empty text is a missing value and must not reach the number conversion.
    if (text->empty()) return kUndefinedNumber;
    return tov::CStrtod(text->c_str());
}
