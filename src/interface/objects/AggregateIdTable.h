#pragma once
// The member table of an aggregate package as the exports build it: 7 phase
// groups of 10 registered package ids, -1 for an empty slot.
#include <array>
#include <string>

namespace tov {

inline constexpr int kAggregateGroups = 7;
inline constexpr int kAggregateGroupSize = 10;
using AggregateIdTable = std::array<long, kAggregateGroups * kAggregateGroupSize>;

// Most ids a caller may pass: one per slot of the table.
inline constexpr long kMaxAggregateIdCount = kAggregateGroups * kAggregateGroupSize;

// Items of the text (blank-separated, a double-quoted group is one item) fill
// the groups in order, up to the first empty item; within an item "&" and a
// single "+" separate up to 10 names, each giving its registered id (-1 when
// not registered). The package type is the id of the first name of group 1,
// whose slot is then cleared; returned.
long BuildAggregateIdTableFromNames(const std::string& text, AggregateIdTable& table);

// A value from 1 to 1000 is the single package of the current group; every
// value moves to the next group. Returns the type as above. count must lie
// within 0 .. kMaxAggregateIdCount (the caller checks it).
long BuildAggregateIdTableFromIds(const long* ids, long count, AggregateIdTable& table);

}  // namespace tov
