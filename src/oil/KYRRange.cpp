#include "oil/KYRRange.h"

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/OilTables.h"
#include "oil/OilText.h"

KYRRange::KYRRange()
{
    properties.reserve(kRangePropertyCount);
    for (int i = 0; i < kRangePropertyCount; ++i) properties.emplace_back(RangePropertyNames[i], RangeDefaultMethods[i]);
}

KYRRange::KYRRange(std::string rangeName, std::string cuts, std::string lower, std::string upper) : KYRRange()
{
    name = std::move(rangeName);
    ncuts = std::move(cuts);
    mint = std::move(lower);
    maxt = std::move(upper);
}

int KYRRange::FindPropIndex(const std::string& property) const
{
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].first == property) return static_cast<int>(i);
    throw KYRException("Invalid physical property request in KYRRange::FindPropIndex");
}

std::string KYRRange::GetPropValue(const std::string& property) const
{
    return properties[static_cast<size_t>(FindPropIndex(property))].second;
}

double KYRRange::GetCutWidth() const
{
    return (tov::CAtof(maxt.c_str()) - tov::CAtof(mint.c_str())) / tov::CAtof(ncuts.c_str());
}

std::string KYRRange::Store() const
{
    std::string text = tov::StoreKeyedText("mint", mint) + tov::StoreKeyedText("maxt", maxt) +
                       tov::StoreKeyedText("ncuts", ncuts) + tov::StoreKeyedText("name", name) +
                       tov::StoreKeyedText("LastOilProperty", tov::CFormat("%d", static_cast<int>(properties.size())));
    for (const auto& [property, method] : properties) text += tov::StoreWord(property) + tov::StoreWord(method);
    return text;
}

void KYRRange::Recall(WordTokenizer& reader)
{
    for (std::string word = reader.NextWord(); !word.empty() && word != "EndRange"; word = reader.NextWord()) {
        if (word == "Beginmint") {
            mint = reader.ReadUntil("Endmint");
        } else if (word == "Beginmaxt") {
            maxt = reader.ReadUntil("Endmaxt");
        } else if (word == "Beginncuts") {
            ncuts = reader.ReadUntil("Endncuts");
        } else if (word == "Beginname") {
            name = reader.ReadUntil("Endname");
        } else if (word == "BeginLastOilProperty") {
            // A range holds exactly its eleven pairs: a larger count reads
            // eleven and leaves the rest to be skipped.
            const long count = ReadCount(reader, "EndLastOilProperty");
            for (long j = 0; j < count && j < static_cast<long>(properties.size()) && reader.HasWords(); ++j) {
                properties[static_cast<size_t>(j)].first = reader.NextWord();
                properties[static_cast<size_t>(j)].second = reader.NextWord();
            }
        }
    }
}
