#pragma once
// A built-in amine solvent package ("DIPA" by default) with compounds of the
// generated database, and its state set in one call.
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"

namespace aminetest {

class AmineSystem {
public:
    AmineSystem(const std::vector<std::string>& names, const std::string& packageName = "DIPA")
        : system(TOVDB_LIBRARY_FOLDER, names, packageName), package(system.package), ok(system.ok)
    {
    }

    void State(double T, double P, const std::vector<double>& x, int phase = 1)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }

    TOVProperty* Get(const char* name) { return package.GetPropertyByName(name); }

    flashtest::PrSystem system;
    TOVPropertyPackage& package;
    bool ok;
};

}  // namespace aminetest
