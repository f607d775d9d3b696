#include "models/activity/TovNonCondesableIdentifier.h"

#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Methane, ethane, ethylene, acetylene, hydrogen, helium, argon, nitrogen,
// oxygen, nitric oxide, carbon monoxide, carbon dioxide, hydrogen sulfide,
// nitrous oxide, neon, krypton, xenon, sulfur dioxide, chlorine, bromine,
// iodine, ammonia.
const char* const kNonCondensableCas[] = {
    "74-82-8",   "74-84-0",   "74-85-1",    "74-86-2",   "1333-74-0", "7440-59-7", "7440-37-1", "7727-37-9",
    "7782-44-7", "10102-43-9", "630-08-0",  "124-38-9",  "7783-06-4", "10024-97-2", "7440-01-9", "7439-90-9",
    "7440-63-3", "7446-09-5", "7782-50-5",  "7726-95-6", "7553-56-2", "7664-41-7",
};

}  // namespace

namespace tov {

bool IsNonCondensableCasNumber(const std::string& cas)
{
    for (const char* entry : kNonCondensableCas)
        if (cas == entry) return true;
    return false;
}

void FillNonCondensableFlags(const TOVPropertyPackage& package, int casIndex, std::vector<uint8_t>& flags)
{
    const int n = package.GetCompoundCount();
    flags.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    for (int i = 0; i < n; ++i)
        flags[static_cast<size_t>(i)] = IsNonCondensableCasNumber(package.CompoundStringValue(casIndex, i)) ? 1 : 0;
}

}  // namespace tov

int TovNonCondesableIdentifier::IsNonCondensableCAS(const std::string& cas) const
{
    return tov::IsNonCondensableCasNumber(cas) ? 1 : 0;
}
