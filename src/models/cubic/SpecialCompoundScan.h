#pragma once
// Finds the compounds of a package that a table of special compounds names,
// by CAS number: each table row gives a row of the built-in well-known
// compound table (knownRow >= 0) or a literal CAS text. The alpha classes
// with fitted sets for named compounds share it.
#include <cstddef>
#include <string>

#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

// special[r] := the last compound whose CAS is row r's, else notFound.
template <class Row, std::size_t N>
void ScanSpecialCompounds(const TOVPropertyPackage& owner, int casRow, const Row (&rows)[N], int (&special)[N],
                          int notFound)
{
    for (int& s : special) s = notFound;
    std::string identities[N];
    for (std::size_t r = 0; r < N; ++r)
        identities[r] = rows[r].knownRow >= 0 ? GetKnownCompoundCAS(rows[r].knownRow) : std::string(rows[r].literal);
    const int n = owner.GetCompoundCount();
    for (int i = 0; i < n; ++i) {
        const std::string& cas = owner.CompoundStringValue(casRow, i);
        for (std::size_t r = 0; r < N; ++r)
            if (!identities[r].empty() && cas == identities[r]) {
                special[r] = i;
                break;
            }
    }
}

// The table row of compound i, or -1.
template <std::size_t N>
int SpecialRowOf(const int (&special)[N], int i)
{
    if (i < 0) return -1;
    for (std::size_t r = 0; r < N; ++r)
        if (special[r] == i) return static_cast<int>(r);
    return -1;
}

}  // namespace tov
