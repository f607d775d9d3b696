#pragma once
// The process-wide table of gasification species, built from the species
// text when the library loads. A pseudo-properties request writes its amounts
// into it and clears them again; requests must not overlap.
#include <string>
#include <vector>

#include "models/gaswater/gasification/ElementOxideTable.h"

// Fills the table from the built-in text (run once at load).
void LoadGasificationSpecies();
// Underscores of the names become blanks; each element takes the atomic
// weight of its symbol (a symbol outside the table keeps its weight).
void ResolveSpeciesElementWeights(std::vector<GasificationSpecies>& species);
// Sum of atomic weight times count; 0 without elements.
double SpeciesMolecularWeight(const GasificationSpecies& species);
// Symbols, each followed by its truncated count when that exceeds 1 ("CaCO3").
std::string SpeciesFormulaText(const GasificationSpecies& species);

std::vector<GasificationSpecies>& GasificationSpeciesTable();
int GasificationSpeciesCount();
GasificationSpecies& GasificationSpeciesAt(int i);
// Every name followed by ";", in table order.
std::string SpeciesNameList();
