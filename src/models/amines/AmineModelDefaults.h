#pragma once
// Built-in parameters of the amine model: electrolyte pair defaults between
// molecules and ions, Peng-Robinson kij and Henry defaults written into the
// package's matrices, and the volume and dielectric correlations of the
// known compounds.
#include <string>

class SpeciationReactionList;
class TOVInteractionMatrix;
class TOVPropertyPackage;

// Package indexes of the known compounds (-12321 when absent), in the order
// H2O CO2 H2S MEA DEA TEA MDEA DIPA DGA SUL AMP K2CO3 PIP.
enum AmineKnownCompound : int {
    kAmineH2O, kAmineCO2, kAmineH2S, kAmineMEA, kAmineDEA, kAmineTEA, kAmineMDEA, kAmineDIPA, kAmineDGA,
    kAmineSUL, kAmineAMP, kAmineK2CO3, kAminePIP, kAmineKnownCount
};

struct AmineKnownCompoundInfo {
    const char* shortName;
    const char* cas;
    int roles;  // 1 known, 2 acid gas, 4 amine, 8 solvent
    int volumeType;
    double volume[5];  // A, B, n, M, Tc
    int dielectricType;
    double dielectric[5];  // c1, c2, c3, Tmax, c5; type 2: c1, Tref
};

extern const AmineKnownCompoundInfo kAmineKnownCompounds[kAmineKnownCount];

// Electrolyte NRTL and pair-term defaults into the definition's pair
// matrices; known holds the package index of each known compound.
void ApplyAmineElectrolyteDefaults(SpeciationReactionList& list, const int* known);

// Default kij (three panes, both orders) and Henry parameters.
void ApplyAmineBinaryDefaults(TOVPropertyPackage& package, TOVInteractionMatrix* kij, TOVInteractionMatrix* henry,
                              const int* known, int casIndex, int familyIndex);
