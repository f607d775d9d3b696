#pragma once
// Compounds the host describes itself: added from named values, edited in
// place, or cloned from a database or package compound. One method per C
// export, same name.
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"

namespace tov {

// Parallel lists: name i goes with value i.
struct GeneralCompoundLists {
    std::vector<std::string> textNames;
    std::vector<std::string> textValues;
    std::vector<std::string> integerNames;
    std::vector<long> integerValues;
    std::vector<std::string> realNames;
    std::vector<double> realValues;
};

// The compound takes the last position; the flash fluid grows with it.
long TovAddGeneralCompound(long pkgHandle, const CompoundCreationSpec& pairs, std::string& message);
// A name without a value gets an empty text, 0 or 0.0.
long TovAddGeneralCompound(long pkgHandle, const GeneralCompoundLists& lists, std::string& message);
// The new compound replaces the one at the index, the others keep their
// positions. An index outside the list changes nothing (0); any failure
// leaves the compound list as it was.
long TovEditGeneralCompound(long pkgHandle, long compoundIndex, const GeneralCompoundLists& lists,
                            std::string& message);
// The caller's pairs override the source's values; the clone is named
// "<source>*" unless the caller gives a "Name".
long TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName, const CompoundCreationSpec& pairs,
                             std::string& message);
// Each name list must be as long as its value list.
long TovCloneGeneralCompound(long pkgHandle, const std::string& sourceName, const GeneralCompoundLists& lists,
                             std::string& message);

}  // namespace tov
