/*
 * Compiles the pair and departure texts into two arrays and takes each count from its array's
 * size, so they stay in step.
 */
#include "models/referencefluids/BuiltInPairTable.h"

const char* const BuiltInPairTable[] = {
#include "MixingTable_pairs.inc"
};
const int BuiltInPairCount = static_cast<int>(sizeof(BuiltInPairTable) / sizeof(BuiltInPairTable[0]));

const char* const BuiltInDepartureTable[] = {
#include "MixingTable_departures.inc"
};
const int BuiltInDepartureCount = static_cast<int>(sizeof(BuiltInDepartureTable) / sizeof(BuiltInDepartureTable[0]));
