#pragma once
// The speciation objects an electrolyte or amine property owns through the
// property base class. Here they carry only their release hooks; the
// speciation models fill them with their chemistry.

// Solves the true composition of a speciating liquid.
class SpeciationSolver {
public:
    SpeciationSolver() = default;
    virtual ~SpeciationSolver();

    // Frees the reaction set, the species and pair tables and the work
    // arrays. The owner deletes the object afterwards; calling it again does
    // nothing more.
    virtual void Destroy();

    SpeciationSolver(const SpeciationSolver&) = delete;
    SpeciationSolver& operator=(const SpeciationSolver&) = delete;
};

// The species and reactions of one speciating liquid.
class SpeciationReactionList {
public:
    SpeciationReactionList() = default;
    // Destroy, then the member arrays and the name list.
    virtual ~SpeciationReactionList();

    // Frees the reactions, their names and the coefficient tables; the list
    // can be filled again afterwards.
    virtual void Destroy();
    // Releases the auxiliary table the list refers to (supplied by the
    // owner). The owning property calls it before the list itself goes.
    virtual void ReleaseAuxiliary();

    SpeciationReactionList(const SpeciationReactionList&) = delete;
    SpeciationReactionList& operator=(const SpeciationReactionList&) = delete;
};
