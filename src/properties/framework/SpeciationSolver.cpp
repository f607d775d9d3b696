#include "properties/framework/SpeciationSolver.h"

SpeciationSolver::~SpeciationSolver() = default;

void SpeciationSolver::Destroy() {}

SpeciationReactionList::~SpeciationReactionList()
{
    // Qualified: a derived list has already been torn down at this point.
    SpeciationReactionList::Destroy();
}

void SpeciationReactionList::Destroy() {}

void SpeciationReactionList::ReleaseAuxiliary() {}
