#pragma once
// The MEA definition text read against the package compounds H2O, CO2, MEA.
#include <string>

#include "models/amines/AmineDefinitionTexts.h"
#include "models/amines/SpeciationReactionList.h"

namespace aminetest {

inline bool FillMeaDefinition(SpeciationReactionList& list)
{
    const std::string names[3] = {"H2O", "CO2", "MEA"};
    const int types[3] = {kSpeciesSolvent, kSpeciesSolute, kSpeciesSolvent};
    list.AddSpecies(3, names, types);
    return list.Parse(AmineDefinitionTextOf("MEA")) && list.Prepare(true);
}

}  // namespace aminetest
