#pragma once
// The release hooks of the speciation objects an electrolyte or amine
// property owns through the property base class. The speciation models derive
// their solver and their definition from these (models/amines).

// Solves the true composition of a speciating liquid.
class SpeciationSolverBase {
public:
    SpeciationSolverBase() = default;
    virtual ~SpeciationSolverBase();

    // Frees the reaction set, the species and pair tables and the work
    // arrays. The owner deletes the object afterwards; calling it again does
    // nothing more.
    virtual void Destroy();

    SpeciationSolverBase(const SpeciationSolverBase&) = delete;
    SpeciationSolverBase& operator=(const SpeciationSolverBase&) = delete;
};

// The species and reactions of one speciating liquid.
class SpeciationReactionListBase {
public:
    SpeciationReactionListBase() = default;
    // Destroy, then the member arrays and the name list.
    virtual ~SpeciationReactionListBase();

    // Frees the reactions, their names and the coefficient tables; the list
    // can be filled again afterwards.
    virtual void Destroy();
    // Releases the auxiliary table the list refers to (supplied by the
    // owner). The owning property calls it before the list itself goes.
    virtual void ReleaseAuxiliary();

    SpeciationReactionListBase(const SpeciationReactionListBase&) = delete;
    SpeciationReactionListBase& operator=(const SpeciationReactionListBase&) = delete;
};
