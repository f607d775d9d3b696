// A registration that no other source refers to: the registry listing it shows
// that the library keeps the static registrars of all its sources. The name
// holds blanks, so no definition text (blank-separated words) can ask for it,
// and its creator makes nothing.
#include "properties/framework/CObjectFactory.h"

namespace {

void* CreateNothing(void*, const std::string&) { return nullptr; }

CObjectFactory probeFactory("tov registry probe", &CreateNothing, -1, -1, 1);

}  // namespace
