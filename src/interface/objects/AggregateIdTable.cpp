/*
 * Turns a text of package names or an array of ids into the fixed member table of an aggregate
 * package. Both builders clear the table to -1, fill it group by group, and finally take the
 * package type out of the first slot of the second group.
 */
#include "interface/objects/AggregateIdTable.h"

#include <vector>

#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/PropPkgDescRegistry.h"

namespace tov {

namespace {

constexpr int kTypeSlot = kAggregateGroupSize;  // the first name of group 1

long RegisteredId(const std::string& name)
{
    const PropPkgDesc* entry = PropPkgDescRegistry::Instance().FindByName(name);
    return entry != nullptr ? entry->Id() : -1;
}

long TakeType(AggregateIdTable& table)
{
    const long type = table[kTypeSlot];
    table[kTypeSlot] = -1;
    return type;
}

// "&" and a "+" without a "+" beside it become blanks; only the characters
// between the first and the last are looked at, so a doubled plus sign
// inside a name survives.
std::string SeparateNames(std::string item)
{
    // "A+B&C" becomes "A B C", while "A++B" stays whole because each plus has another beside it.
    for (size_t i = 1; i + 1 < item.size(); ++i) {
        if (item[i] == '&') {
            item[i] = ' ';
        } else if (item[i] == '+' && item[i - 1] != '+' && item[i + 1] != '+') {
            item[i] = ' ';
        }
    }
    return item;
}

}  // namespace

long BuildAggregateIdTableFromNames(const std::string& text, AggregateIdTable& table)
{
    table.fill(-1);
    const std::vector<std::string> items = SplitQuotedWordList(text);
    for (int k = 0; k < kAggregateGroups; ++k) {
        const std::string item = GetListItem(k, items);
        if (item.empty()) break;
        const std::vector<std::string> names = SplitQuotedWordList(SeparateNames(item));
        // Group k starts at slot k * 10, so the third item fills slots 20 to 29; names past the
        // tenth are dropped.
        for (int i = 0; i < kAggregateGroupSize && i < static_cast<int>(names.size()); ++i)
            table[static_cast<size_t>(k * kAggregateGroupSize + i)] = RegisteredId(names[static_cast<size_t>(i)]);
    }
    return TakeType(table);
}

long BuildAggregateIdTableFromIds(const long* ids, long count, AggregateIdTable& table)
{
    table.fill(-1);
    int group = 0;
    for (long i = 0; ids != nullptr && i < count && group < kAggregateGroups; ++i, ++group) {
        const long id = ids[i];
        // A value outside the range still uses up its group. The ids 5, 12, 0, 7 put 5 in slot 0
        // and 7 in slot 30; 12 lands in slot 10 and is returned as the type.
        if (id >= 1 && id <= 1000) table[static_cast<size_t>(group * kAggregateGroupSize)] = id;
    }
    return TakeType(table);
}

}  // namespace tov
