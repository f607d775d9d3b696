#pragma once
// Small routines shared by the older flash generations and the dynamic PH
// flash: pinning a Newton unknown, and putting back trace compounds that the
// initialisation dropped from the working feed.
class FlashFluid;

// Clears row k (columns entries) of the matrix, puts 1 on its diagonal and 0
// into rhs[k]. k outside 0 .. rowCount - 1 or columns changes nothing.
void FixJacobianRow(int columns, int k, double** rows, double* rhs, int rowCount);
// As FixJacobianRow, and also clears column k of every row, so that unknown k
// is pinned at a zero update.
void FixJacobianVariable(int columns, int k, double** rows, double* rhs, int rowCount);
// After a successful flash: every compound whose feed fraction is 0 in fluid
// but positive in saved gets the saved feed value back, and in each vapour
// and liquid slot (2 .. 1 + phaseLimit) present in both fluids the compound
// takes the saved feed value when the phase holds more than 0.99999999 of
// the feed, else the saved slot's value. Returns the number of compounds
// put back (0 without a matching copy).
int RestoreTraceCompounds(FlashFluid& fluid, const FlashFluid* saved, int phaseLimit);

// Writes a bubble solution into the fluid: the feed takes temperature T and
// present flag 1; every slot from 1 on presence state 2; slots 2 .. 1 +
// capacity take their fraction from fractions (phase order), present flag 1
// and T; every other slot fraction 0 and present flag 0.
void StoreBubbleSolutionPhases(FlashFluid& fluid, double T, const double* fractions, int capacity);
