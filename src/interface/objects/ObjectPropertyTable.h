#pragma once
// Display names and descriptions of the standard object properties, ids -9
// to 80 in id order, for hosts that list or look properties up by name.
#include <string>

namespace tov {

inline constexpr int kObjectPropertyFirstId = -9;
inline constexpr int kObjectPropertyLastId = 80;
inline constexpr int kObjectPropertyCount = kObjectPropertyLastId - kObjectPropertyFirstId + 1;  // 90

// Row r (0 .. 89) of the tables; rows are in id order.
struct ObjectPropertyRow {
    long id;
    const char* displayName;
    const char* description;
};
// Null outside 0 .. kObjectPropertyCount - 1.
const ObjectPropertyRow* GetObjectPropertyRow(int row);

}  // namespace tov

// Id of the first display name equal to name ignoring ASCII case; -12321
// when none matches.
long GetObjectPropertyEnumValue(const std::string& name);
// "Enumeration value not found!" for an id outside -9 .. 80.
std::string GetObjectPropertyDisplayName(long id);
