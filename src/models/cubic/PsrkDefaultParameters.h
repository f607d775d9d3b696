#pragma once
// Built-in critical constants and Mathias-Copeman coefficients of 32 common
// compounds that the predictive SRK writes over a compound's own values.
#include <string>

struct PsrkDefaultRow {
    const char* cas;
    double Tc;  // K
    double Pc;  // kPa
    double c1, c2, c3;
};

// The row whose CAS text equals cas exactly (no trimming), or null.
const PsrkDefaultRow* FindPsrkDefaults(const std::string& cas);
