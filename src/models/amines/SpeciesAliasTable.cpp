/*
 * Finds either text of a pair from the other by an exact scan in which the earliest pair wins; a
 * returned reference may not outlive Add or Clear.
 */
#include "models/amines/SpeciesAliasTable.h"

#include "foundation/Constants.h"

namespace {
const std::string kNoAlias = kUndefinedText;
}

const std::string& SpeciesAliasTable::NameOf(const std::string& t) const
{
    for (const auto& pair : pairs_)
        if (pair.second == t) return pair.first;
    return kNoAlias;
}

const std::string& SpeciesAliasTable::AliasOf(const std::string& t) const
{
    for (const auto& pair : pairs_)
        if (pair.first == t) return pair.second;
    return kNoAlias;
}
