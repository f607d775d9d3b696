/*
 * Evaluates the formation curves of every compound at the reference temperature and compares them
 * with the tabulated figures. The rows of compounds.tsv are walked once per entry of
 * kFormationCurves, whose stem gives the column names, and cells are parsed by FormationNumber. A
 * failed read or a lacking Name column ends the check at once, while breaches in rows are gathered
 * so that one run reports them together.
 */
#include "FormationCheck.h"
#include "TsvTable.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "foundation/CLocale.h"
#include "platform/PathUtils.h"

namespace tov {
namespace {

// The whole cell must be one finite number: an empty cell, trailing text, infinity and NaN are
// refused.
bool FormationNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    const char* end = nullptr;
    value = CStrtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

std::string FormationFigure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The stem is completed with A, B, C and @298 to find columns; the other text only words the
// messages.
struct FormationCurve {
    const char* stem;
    const char* what;
};

const FormationCurve kFormationCurves[] = {
    {"IdealGasEnthalpyOfFormation", "enthalpy of formation"},
    {"IdealGasGibbsFreeEnergyOfFormation", "Gibbs energy of formation"},
};

}  // namespace

bool CheckFormationCurves(const std::string& sourceFolder, std::string& error)
{
    TsvTable compounds;
    if (!ReadTsvTable(platform::JoinPath(sourceFolder, "compounds.tsv"), compounds, error)) return false;
    const int name = compounds.Column("Name");
    if (name < 0) {
        error = "compounds.tsv lacks the column Name";
        return false;
    }
    std::vector<std::string> breaches;
    for (const FormationCurve& curve : kFormationCurves) {
        const std::string stem = curve.stem;
        const int columns[3] = {compounds.Column((stem + "A").c_str()), compounds.Column((stem + "B").c_str()),
                                compounds.Column((stem + "C").c_str())};
        const int at298 = compounds.Column((stem + "@298").c_str());
        // A curve without its three coefficient columns is skipped. A lacking @298 column is not:
        // each row with coefficients then becomes a breach.
        if (columns[0] < 0 || columns[1] < 0 || columns[2] < 0) continue;
        for (const auto& row : compounds.rows) {
            const std::string& who = row[static_cast<size_t>(name)];
            // Three blank cells mean the compound has no such curve, which is allowed; one or two
            // filled cells are a breach.
            int given = 0;
            for (const int c : columns) given += row[static_cast<size_t>(c)].empty() ? 0 : 1;
            if (given == 0) continue;
            double k[3] = {0.0, 0.0, 0.0};
            bool numbers = given == 3;
            for (int i = 0; i < 3 && numbers; ++i) numbers = FormationNumber(row[static_cast<size_t>(columns[i])], k[i]);
            if (!numbers) {
                breaches.push_back(who + ": " + stem + "A, B, C are not three numbers");
                continue;
            }
            double reference = 0.0;
            if (at298 < 0 || !FormationNumber(row[static_cast<size_t>(at298)], reference)) {
                breaches.push_back(who + ": " + curve.what + " coefficients without " + stem + "@298");
                continue;
            }
            const double T = kFormationReferenceT;
            // With A = -75000, B = -20 and C = 0.01 this gives -75000 - 5963 + 888.93 = -80074.07.
            // A reference of -80074.5 passes and -80076 does not; a difference of exactly the
            // tolerance passes.
            const double value = k[0] + k[1] * T + k[2] * T * T;
            if (std::fabs(value - reference) > kFormationTolerance)
                breaches.push_back(who + ": " + curve.what + " " + FormationFigure(value) + " kJ/kmol at 298.15 K from " +
                                   stem + "A, B, C against its " + stem + "@298 " + row[static_cast<size_t>(at298)]);
        }
    }
    if (breaches.empty()) return true;
    error = "formation curves break the shipped-data rule:";
    for (const std::string& b : breaches) error += "\n  " + b;
    return false;
}

}  // namespace tov
