#pragma once
// Small services model classes use of the package and property framework
// while binding: special-compound CAS numbers, compound-constant rows by name
// and the named outputs of a property object.
#include <string>

class TOVProperty;
class TOVPropertyPackage;

// CAS number of row 0 .. 35 of the special-compound table (row 0 water
// "7732-18-5", row 4 carbon dioxide "124-38-9"); "" outside the table.
std::string GetKnownCompoundCAS(int row);

// Row of a double-valued compound constant ("CriticalTemperature", "MinT"
// ...) in the package's compound mapping; -12321 when absent.
int FindCompoundDoublePropIndex(const TOVPropertyPackage& package, const std::string& name);

// Stores value as the i-th named output of the property; refused (false)
// for an index outside the property's output list.
bool SetPropertyOutputValue(double value, TOVProperty& property, int i);
// The value of the property's i-th named output; -12321 (refused) for an
// index outside its output list.
double GetPropertyOutputValue(TOVProperty& property, int i);

// Stores data (a per-compound array the property owns, typically) as the
// data pointer of the property's i-th named output; refused (false) outside
// its output list.
bool SetPropertyOutputArray(TOVProperty& property, int i, void* data);

// Row of an integer-valued compound variable in the package's compound
// mapping (exact name); -12321 when absent.
int FindCompoundLongPropIndex(const TOVPropertyPackage& package, const std::string& name);
