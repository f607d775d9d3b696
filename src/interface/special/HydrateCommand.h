#pragma once
// What one hydrate command asks of the hydrate object, read from its words:
// the point or curve family, the flags, phases, root choice, state, units,
// composition and the curve numbers.
#include <string>
#include <vector>

namespace tov::special {

class CommandWords;

struct HydrateRequest {
    enum class Family { kFormation, kFormationBoth, kCurve, kCurveDefault, kEmpirical, kMethanolFit };
    Family family = Family::kFormation;
    // The general forms and the depression and fit commands: messages and
    // results of the hydrate object accumulate.
    bool accumulate = false;
    bool general = false;
    int flags = 0;  // 1 pressure, 2 temperature, 4 formation
    int phases = 2;
    int selectRoot = 1;
    double temperature = -12321.0;
    double pressure = -12321.0;
    std::string temperatureUnit = "K";
    std::string pressureUnit = "kPa";
    std::vector<double> composition;
    double a = -12321.0, b = -12321.0, c = -12321.0, d = -12321.0;
    bool hasC = false;  // false: C is the hydrate object's own
    int pointCount = 10;
    int method = 0;
    int inhibitor = 0;
    double inhibitorMassPercent = -12321.0;

    bool TwoPhase() const { return phases == 2; }
};

// False for a word that names no hydrate command. keyword is the command's
// table word (letter case as listed); compoundCount fractions are read.
bool ReadHydrateRequest(const std::string& keyword, CommandWords& words, long compoundCount, HydrateRequest& request);

// The command's code for a formation routine's return: a negative code
// other than E_FAIL is a warning and is made positive.
long HydrateCommandCode(long formationCode);

}  // namespace tov::special
