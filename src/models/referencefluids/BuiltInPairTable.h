#pragma once
// The built-in texts of the mixing model: pair lines and departure
// definitions, in lookup order.

// Pair lines: CAS, CAS, departure code, p1..p6, TC code and six values, VC
// code and six values.
extern const char* const BuiltInPairTable[];
extern const int BuiltInPairCount;
// Departure definitions: code, six defaults, term count, values per term,
// exponential flag, then the terms.
extern const char* const BuiltInDepartureTable[];
extern const int BuiltInDepartureCount;
