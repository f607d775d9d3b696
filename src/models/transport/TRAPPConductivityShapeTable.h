#pragma once
// Shape parameters of the TRAPP conductivity, f(T) = exp(A + B/T) and the
// volume-factor multiplier m, keyed by CAS text. Compounds without a row are
// fitted to their liquid-conductivity correlation when the model is built.
#include <span>
#include <string_view>

struct TRAPPConductivityShapeRow {
    const char* key;
    double A, B, m;
};

class TRAPPConductivityShapeTable {
public:
    static std::span<const TRAPPConductivityShapeRow> Rows();
    // First row whose key equals cas (ASCII case ignored); null when none.
    static const TRAPPConductivityShapeRow* Find(std::string_view cas);
};
