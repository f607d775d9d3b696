/*
 * Edits a user distribution's points and component values and converts the whole record to tagged
 * text and back. Store writes each field between a Begin and an End tag and puts the bare words of
 * a list right after its size field. Recall picks the field by its tag, so the order of fields is
 * free, but the words of a list must directly follow their size. Recall appends to the lists
 * without clearing them, so they must be empty beforehand if the result is to equal the stored
 * record.
 */
#include "oil/UserDistribution.h"

#include "foundation/CLocale.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"
#include "oil/OilText.h"

UserDistribution::UserDistribution(KYRAssay* owner) : assay(owner)
{
    // The number is the count at the moment of construction: an assay that holds two distributions
    // gives "UserDistribution2", and a null owner gives "UserDistribution0".
    name = "UserDistribution" + tov::CFormat("%d", owner != nullptr ? static_cast<int>(owner->distributions.size()) : 0);
    if (owner != nullptr)
        for (const auto& light : owner->lights) components.emplace_back(light->name, "0.00000e+00");
}

UserDistribution::~UserDistribution() = default;

void UserDistribution::DeletePoint(int index)
{
    // An index outside the list is ignored silently. After a deletion the later points move down
    // by one, so indices kept by a caller no longer match.
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    points.erase(points.begin() + index);
}

void UserDistribution::EditPoint(double x, double y, int index)
{
    if (index < 0 || index >= static_cast<int>(points.size())) return;
    points[static_cast<size_t>(index)] = {x, y};
}

void UserDistribution::EditComponentValue(double value, int index)
{
    if (index < 0 || index >= static_cast<int>(components.size())) return;
    // The value is kept as text, in the format that Store uses for single reals, and StoreTable
    // later writes that text without formatting it again.
    components[static_cast<size_t>(index)].second = tov::CFormatExponent3(value, 12, 5);
}

namespace {

std::string StoreTable(const char* sizeTag, const UserDistribution::NamedTexts& table)
{
    std::string text = tov::StoreKeyedText(sizeTag, tov::CFormat("%d", static_cast<int>(table.size())));
    // The name stands between tags because RecallTable reads it up to its end tag, which lets it
    // hold blanks; the value is read back as one word.
    for (const auto& [key, value] : table) text += tov::StoreKeyedText("cmpName", key) + tov::StoreWord(value);
    return text;
}

void RecallTable(WordTokenizer& reader, const std::string& endTag, UserDistribution::NamedTexts& table)
{
    // Recall has already consumed the opening tag of the size field, so the reader stands at the
    // count itself.
    const long count = ReadCount(reader, endTag);
    for (long i = 0; i < count && reader.HasWords(); ++i) {
        // The opening tag is skipped without a comparison, so each entry must have exactly the
        // layout that StoreTable writes, or the following entries are read out of step.
        reader.NextWord();  // "BegincmpName"
        std::string key = reader.ReadUntil("EndcmpName");
        std::string value = reader.NextWord();
        table.emplace_back(std::move(key), std::move(value));
    }
}

}  // namespace

std::string UserDistribution::Store() const
{
    using tov::StoreKeyedText;
    // A recalled number has only the digits printed here, so a round trip can round it. The
    // numbers in lists use a longer format than the single reals.
    auto real = [](double v) { return tov::CFormatExponent3(v, 12, 5); };
    auto word14 = [](double v) { return tov::StoreWord(tov::CFormatExponent3(v, 14, 7)); };
    std::string text = StoreKeyedText("name", name) + StoreKeyedText("oil", oil) + StoreKeyedText("assay", assayName) +
                       StoreKeyedText("basis", basis) + StoreKeyedText("basismr", basisMixRule) +
                       StoreKeyedText("ContType", contentType) + StoreKeyedText("type", type) +
                       StoreKeyedText("dimension", dimension) + StoreKeyedText("report", report) +
                       StoreKeyedText("specialType", specialInstruction) +
                       StoreKeyedText("bulkValue", real(bulkValue)) + StoreKeyedText("bulkSpec", YesNo(bulkSpecified)) +
                       StoreKeyedText("processMe", YesNo(process)) + StoreKeyedText("t", real(temperature)) +
                       StoreKeyedText("e1", real(e1)) + StoreKeyedText("e2", real(e2));
    text += StoreKeyedText("dataSize", tov::CFormat("%d", static_cast<int>(points.size())));
    // The points carry no tags of their own; the size written before them tells Recall how many
    // words belong to them.
    for (const Point& p : points) text += word14(p.x) + word14(p.y);
    text += StoreTable("cmpSize", components) + StoreTable("pseudoSize", pseudoComponents);
    text += StoreKeyedText("myTableSize", tov::CFormat("%d", static_cast<int>(cutRecords.size())));
    for (const CutRecord& r : cutRecords) text += word14(r.width) + word14(r.average) + word14(r.value) + word14(r.fraction);
    return text;
}

void UserDistribution::Recall(WordTokenizer& reader)
{
    // The member pointers let one loop fill every plain text field. A new text field needs a row
    // in this table and the same tag in Store.
    struct TextField {
        const char* tag;
        std::string UserDistribution::*field;
    };
    static const TextField kTexts[] = {
        {"name", &UserDistribution::name},          {"oil", &UserDistribution::oil},
        {"assay", &UserDistribution::assayName},    {"basis", &UserDistribution::basis},
        {"basismr", &UserDistribution::basisMixRule}, {"ContType", &UserDistribution::contentType},
        {"type", &UserDistribution::type},          {"dimension", &UserDistribution::dimension},
        {"report", &UserDistribution::report},      {"specialType", &UserDistribution::specialInstruction},
    };
    struct RealField {
        const char* tag;
        double UserDistribution::*field;
    };
    static const RealField kReals[] = {
        {"bulkValue", &UserDistribution::bulkValue},
        {"t", &UserDistribution::temperature},
        {"e1", &UserDistribution::e1},
        {"e2", &UserDistribution::e2},
    };
    // Only the end word stops the reading; the end of the text does too.
    for (std::string word = reader.NextWord(); !reader.AtEnd() || !word.empty(); word = reader.NextWord()) {
        if (word == "EndDistribution") break;
        // Words that open no field are passed over. An unknown field is therefore skipped word by
        // word, its content and end tag included, until the next word starting with "Begin".
        if (word.compare(0, 5, "Begin") != 0) continue;
        // "BegindataSize" gives the key "dataSize" and the end tag "EnddataSize".
        const std::string key = word.substr(5);
        const std::string end = "End" + key;
        bool handled = false;
        for (const TextField& f : kTexts)
            if (key == f.tag) {
                this->*f.field = reader.ReadUntil(end);
                handled = true;
            }
        for (const RealField& f : kReals)
            if (key == f.tag) {
                this->*f.field = tov::CAtof(reader.ReadUntil(end).c_str());
                handled = true;
            }
        if (handled) continue;
        if (key == "bulkSpec") {
            // Any text other than exactly "YES" reads as false.
            bulkSpecified = reader.ReadUntil(end) == "YES";
        } else if (key == "processMe") {
            process = reader.ReadUntil(end) == "YES";
        } else if (key == "oilIdx" || key == "assayIdx") {
            // These two fields are accepted but their content is dropped; Store does not write
            // them.
            reader.ReadUntil(end);
        } else if (key == "dataSize") {
            const long count = ReadCount(reader, end);
            // A size of 3 takes the next six words as x, y pairs. The test for remaining words
            // ends the loop when the size promises more than the text holds.
            for (long i = 0; i < count && reader.HasWords(); ++i) {
                const double x = tov::CAtof(reader.NextWord().c_str());
                const double y = tov::CAtof(reader.NextWord().c_str());
                points.push_back({x, y});
            }
        } else if (key == "cmpSize") {
            RecallTable(reader, end, components);
        } else if (key == "pseudoSize") {
            RecallTable(reader, end, pseudoComponents);
        } else if (key == "myTableSize") {
            const long count = ReadCount(reader, end);
            for (long i = 0; i < count && reader.HasWords(); ++i) {
                // The four words must be read in the order in which Store writes them, since
                // nothing in the text tells them apart.
                CutRecord r{};
                r.width = tov::CAtof(reader.NextWord().c_str());
                r.average = tov::CAtof(reader.NextWord().c_str());
                r.value = tov::CAtof(reader.NextWord().c_str());
                r.fraction = tov::CAtof(reader.NextWord().c_str());
                cutRecords.push_back(r);
            }
        }
    }
}

void SetDistributionsOwner(KYRAssay& assay, const std::string& owner)
{
    // front() below needs at least one distribution.
    if (assay.distributions.empty()) return;
    const auto& first = assay.distributions.front()->components;
    bool named = false;
    for (const auto& entry : first) named = named || entry.first == "Owner";
    // The first distribution decides for all: without the entry there, the others stay unchanged
    // even if they have one.
    if (!named) return;
    for (auto& d : assay.distributions)
        for (auto& entry : d->components)
            if (entry.first == "Owner") {
                entry.second = owner;
                // Only the first matching entry of each distribution is set.
                break;
            }
}
