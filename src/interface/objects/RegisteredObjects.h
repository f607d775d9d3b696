#pragma once
// Free operations on the registered material objects of a thermo container:
// the composition test every composition writer applies, and the scalar
// value read of several property ids at once.
#include <string>

class TovThermoContainer;

// Copies n fractions from source to target, negative ones as 0, and
// normalises them to sum 1. Returns 0, 200001 (only traces in [-1e-14, 0)
// were cut), or -200001 (a fraction below -1e-14: target is left untouched).
// A sum below exp(-150) leaves target all zeros; that is reported in the
// message but still returns 0.
long TestNegativeAndNormalizeComposition(double* target, int n, TovThermoContainer& container,
                                         const double* source, std::string& message);

// One value per id (ids -9 .. -1 state items, 0 .. 80 properties) in the
// unit set (0: internal). Every id is processed; a failing one gives
// -32767 and the result E_FAIL.
long GetMultipleObjectDoubleValues(TovThermoContainer& container, long handle, long n, const long* ids,
                                   double* values, long set, std::string& message);
