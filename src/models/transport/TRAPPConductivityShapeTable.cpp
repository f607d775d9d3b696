/*
 * Holds the fixed conductivity shape parameters and finds a compound's row by a linear scan over
 * its key text. The rows are compile-time constants, so the span and row pointers handed out stay
 * valid for the whole run and need no release.
 */
#include "models/transport/TRAPPConductivityShapeTable.h"

#include "foundation/StringFunctions.h"

namespace {
// Only rows with published values are shipped (data/transport/README.md).
constexpr TRAPPConductivityShapeRow kConductivityShapeRows[] = {
    {"74-82-8", -0.290257183559958, 60.6133859294761, 0.716459156989264},
    {"74-98-6", -0.639491128951535, 25.0130857405267, 1.10328252311611},
    {"71-43-2", -0.536946823933294, -389.392687432149, 1.33860302244412},
    {"7727-37-9", -0.734233609162266, -65.7165396258904, 1.12115103199132},
    {"124-38-9", 0.680869049069603, -102.457581047573, 0.810218034235109},
    {"7440-59-7", -279.209559262728, 255.204014408931, 11.2005383543582},
    {"7732-18-5", 3.24702670723142, -423.308405811735, 0.350225644618553},
    {"107-21-1", 7.72517370674185, -100.776580190792, 0.000263090830718968},
    {"23550450", 3.26699843555089, -36.1617009747309, 1.77186913215866},
};
}  // namespace

std::span<const TRAPPConductivityShapeRow> TRAPPConductivityShapeTable::Rows()
{
    return kConductivityShapeRows;
}

const TRAPPConductivityShapeRow* TRAPPConductivityShapeTable::Find(std::string_view cas)
{
    // Keys are compared as text, not as numbers, so the key without hyphens matches only when the
    // package stores it the same way.
    for (const TRAPPConductivityShapeRow& row : kConductivityShapeRows)
        if (EqualNoCase(row.key, cas)) return &row;
    return nullptr;
}
