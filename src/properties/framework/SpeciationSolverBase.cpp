#include "properties/framework/SpeciationSolverBase.h"

SpeciationSolverBase::~SpeciationSolverBase() = default;

void SpeciationSolverBase::Destroy() {}

SpeciationReactionListBase::~SpeciationReactionListBase()
{
    // Qualified: a derived list has already been torn down at this point.
    SpeciationReactionListBase::Destroy();
}

void SpeciationReactionListBase::Destroy() {}

void SpeciationReactionListBase::ReleaseAuxiliary() {}
