#pragma once
// Per-compound rows of the TRAPP viscosity's temperature shape factor,
// ln f(T) = A + B/T + C ln T + D T over [Tl, Th], and the multiplier m of the
// volume shape factor, keyed by CAS text. m = 1 marks a compound that the
// corresponding-states part leaves to the empirical correlation.
#include <span>
#include <string_view>

struct TRAPPViscosityShapeRow {
    const char* key;
    double A, B, C, D, m, Th, Tl;
};

// Tangent of ln f in 1/T at one end of a row's range: ln f = intercept + slope/T.
struct TRAPPShapeLine {
    double slope = 0.0;
    double intercept = 0.0;
};

class TRAPPViscosityShapeTable {
public:
    static std::span<const TRAPPViscosityShapeRow> Rows();
    // First row whose key equals cas (ASCII case ignored); null when none.
    static const TRAPPViscosityShapeRow* Find(std::string_view cas);
    static TRAPPShapeLine LineAt(const TRAPPViscosityShapeRow& row, double T);
};
