/*
 * Describes one temperature range of the cutting and picks a range out of a set by temperature.
 * Limits and cut count are kept as text and converted where they are used, so a range can hold
 * words that are not valid numbers until CheckNumbers is called. The property pairs are filled
 * from the default tables at construction and later only overwritten in place, which keeps their
 * number fixed.
 */
#include "oil/KYRRange.h"

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/OilTables.h"
#include "oil/OilText.h"
#include "tovpkg.h"

// The two tables are read with the same index, so a name and its default method must stand at the
// same position in both.
KYRRange::KYRRange()
{
    properties.reserve(kRangePropertyCount);
    for (int i = 0; i < kRangePropertyCount; ++i) properties.emplace_back(RangePropertyNames[i], RangeDefaultMethods[i]);
}

// Delegates first so that the default property pairs exist; the four texts are stored without a
// check.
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

// Needs no test of the index, because FindPropIndex throws rather than returning a marker for an
// unknown property.
std::string KYRRange::GetPropValue(const std::string& property) const
{
    return properties[static_cast<size_t>(FindPropIndex(property))].second;
}

void KYRRange::CheckNumbers(const std::string& rangeName, const std::string& cuts, const std::string& lower,
                            const std::string& upper)
{
    // The converted values are not used; the three calls are made for their checks, the cut count
    // first.
    CountWord("NuCuts of range " + rangeName, cuts, TOV_MAX_OIL_CUTS);
    TemperatureWord("MinT of range " + rangeName, lower);
    TemperatureWord("MaxT of range " + rangeName, upper);
}

// For limits 310.93 and 700.15 with 28 cuts the width is 389.22 / 28, about 13.9. Nothing is
// validated here, so ncuts must already be a nonzero number.
double KYRRange::GetCutWidth() const
{
    return (tov::CAtof(maxt.c_str()) - tov::CAtof(mint.c_str())) / tov::CAtof(ncuts.c_str());
}

std::string KYRRange::Store() const
{
    std::string text = tov::StoreKeyedText("mint", mint) + tov::StoreKeyedText("maxt", maxt) +
                       tov::StoreKeyedText("ncuts", ncuts) + tov::StoreKeyedText("name", name) +
                       tov::StoreKeyedText("LastOilProperty", tov::CFormat("%d", static_cast<int>(properties.size())));
    // The pairs carry no tags of their own; Recall relies on the count written just before them.
    for (const auto& [property, method] : properties) text += tov::StoreWord(property) + tov::StoreWord(method);
    return text;
}

void KYRRange::Recall(WordTokenizer& reader)
{
    for (std::string word = reader.NextWord(); !word.empty() && word != "EndRange"; word = reader.NextWord()) {
        if (word == "Beginmint") {
            mint = tov::ReadStoredValue(reader, "Endmint");
        } else if (word == "Beginmaxt") {
            maxt = tov::ReadStoredValue(reader, "Endmaxt");
        } else if (word == "Beginncuts") {
            ncuts = tov::ReadStoredValue(reader, "Endncuts");
        } else if (word == "Beginname") {
            name = tov::ReadStoredValue(reader, "Endname");
        } else if (word == "BeginLastOilProperty") {
            // A range holds exactly its eleven pairs: a larger count reads
            // eleven and leaves the rest to be skipped.
            const long count = ReadCount(reader, "EndLastOilProperty");
            // Pairs are replaced by position, names included, so the stored order becomes the
            // order of the range. A smaller count leaves the remaining defaults, and HasWords ends
            // the loop when the text runs out.
            for (long j = 0; j < count && j < static_cast<long>(properties.size()) && reader.HasWords(); ++j) {
                properties[static_cast<size_t>(j)].first = reader.NextWord();
                properties[static_cast<size_t>(j)].second = reader.NextWord();
            }
        }
    }
}

// One pass looks for an enclosing range and gathers what the fallbacks need. Both limits are
// inclusive and the first match wins: with ranges 310.93 to 700.15 and 700.15 to 922.15, T =
// 700.15 gives index 0.
int KYRRangeSet::FindRangeFromTemperature(double T) const
{
    int lowest = -12321, highest = -12321;
    double loMin = 0.0, hiMax = 0.0;
    size_t above = 0, below = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const double lo = tov::CAtof(ranges[i]->mint.c_str()), hi = tov::CAtof(ranges[i]->maxt.c_str());
        if (lo <= T && T <= hi) return static_cast<int>(i);
        // A negative index means no range has been seen yet, so the starting zeros of loMin and
        // hiMax are never compared. Ties keep the earlier range.
        if (lowest < 0 || lo < loMin) loMin = lo, lowest = static_cast<int>(i);
        if (highest < 0 || hi > hiMax) hiMax = hi, highest = static_cast<int>(i);
        if (lo > T) ++above;
        if (hi < T) ++below;
    }
    if (ranges.empty()) return -12321;
    if (above == ranges.size()) return lowest;
    if (below == ranges.size()) return highest;
    // T lies in a gap: for ranges 300 to 400 and 500 to 600, T = 450 counts one above and one
    // below, and neither equals 2.
    return -12321;
}
