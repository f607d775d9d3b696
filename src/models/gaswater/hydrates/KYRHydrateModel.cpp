// Phase-equilibrium model of the hydrate: the fluid from a package flash, van
// der Waals-Platteeuw occupancies with Munck Langmuir constants, and the
// chemical-potential difference of water against the empty lattice.
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/SafeMath.h"
#include "models/gaswater/hydrates/HydrateTables.h"
#include "models/gaswater/hydrates/KYRHydrate.h"

namespace {
// Freezing point of water in kelvin, the reference temperature of the lattice constants.
constexpr double kT0 = 273.15;
}  // namespace

// Hands composition, pressure and temperature to the package, flashes, and leaves phase fractions,
// aqueous flags, label and fugacities in members that ChemicalPotential and StatisticalMechanics
// read. Returns -8 when the input is refused and -9 when a result cannot be read or no phase has a
// positive fraction.
long KYRHydrate::FlashFluid(std::string& message, double T, double P, const double* composition)
{
    std::string callMessage;
    if (api_->LetObjectDoubleArrayValue2(packageHandle, overallObject, -4, composition, compoundCount,
                                         callMessage) < 0) {
        message = StatusMessage(-8);
        return -8;
    }
    const long ids[2] = {stateIds_[0], stateIds_[1]};
    const double state[2] = {P, T};
    if (api_->LetMultipleObjectDoubleValuesWithUnit(packageHandle, overallObject, 2, ids, state, 3, callMessage) <
        0) {
        message = StatusMessage(-8);
        return -8;
    }
    if (debugLog) {
        Log(Format("eCount(%4ld), fCount(%4ld)", static_cast<long>(evaluationCount), static_cast<long>(flashCount)));
        Log(Format("PT Flash(p = %g, t = %g)", P, T));
    }
    // GridSearch resets evaluationCount and stops on it, so each flash counts against its limit. A
    // call whose input is refused returns earlier and is not counted.
    ++evaluationCount;
    ++flashCount;
    // Cleared first, so that fractions and flags of the previous flash cannot pass for results of
    // this one.
    phaseFractions[0] = phaseFractions[1] = phaseFractions[2] = 0.0;
    phaseIsAqueous[0] = phaseIsAqueous[1] = phaseIsAqueous[2] = 0;
    const long code = api_->EquilibriumObjectFlashWithProps(packageHandle, 0, 0, 2, 0, 0, overallObject, phaseObjects,
                                                            phaseFractions, 0, nullptr, nullptr, 0, callMessage);
    if (debugLog) Log(Format("  PT Flash Status \"%s\" (%ld)", callMessage.c_str(), code));

    aqueousPhasePresent = false;
    phaseLabel.assign(1, 'H');
    phaseCount = 0;
    int reference = -1;
    for (int i = 0; i < 3; ++i) {
        if (api_->GetObjectDoubleArrayValue2(packageHandle, phaseObjects[i], -4, phaseCompositions[i].data(),
                                             compoundCount, 0, callMessage) < 0) {
            message = StatusMessage(-9);
            return -9;
        }
        if (!(phaseFractions[i] > 0.0)) continue;
        // The first phase present supplies the fugacities. At equilibrium a component has the same
        // fugacity in each phase, so one phase is enough.
        if (reference < 0) reference = i;
        phaseIsAqueous[i] = 0;
        double others = 0.0;
        for (long k = 0; k < compoundCount; ++k) {
            if (k == indexWater || k == indexEthyleneGlycol || k == indexDiethyleneGlycol ||
                k == indexTriethyleneGlycol || k == index12PropyleneGlycol || k == index13PropyleneGlycol ||
                k == indexMethanol || k == indexEthanol || k == indexNaClBrine || k == indexCaCl2)
                continue;
            others += phaseCompositions[i][k];
        }
        // A phase is aqueous when everything but water, glycols, alcohols and salts stays below
        // 0.05. With 0.97 water and 0.03 methane it counts, with 0.10 methane it does not; a phase
        // of methanol alone counts too.
        if (compoundCount == 0 || others < 0.05) {
            phaseIsAqueous[i] = 1;
            aqueousPhasePresent = true;
        }
        if (labelPhases) {
            ++phaseCount;
            // The first slot is labelled vapour whatever its composition; three phases may give
            // H-V-LHC-Lw.
            phaseLabel += i == 0 ? "-V" : (phaseIsAqueous[i] ? "-Lw" : "-LHC");
        }
    }
    if (labelPhases && !waterPresent) phaseLabel += "-Lw(assumed)";
    if (reference < 0) {
        message = StatusMessage(-9);
        return -9;
    }
    if (debugLog) {
        std::string header = Format("%7s %12s", "phase", "PhFr");
        for (long k = 0; k < compoundCount; ++k) header += Format("%s %12s", "", Format("x[%ld]", k).c_str());
        Log(header);
        for (int i = 0; i < 3; ++i) {
            std::string row = Format("%7ld %12.7f", static_cast<long>(i), phaseFractions[i]);
            for (long k = 0; k < compoundCount; ++k) row += Format(" %12.5e", phaseCompositions[i][k]);
            Log(row);
        }
    }
    if (api_->GetObjectDoubleArrayValue2(packageHandle, phaseObjects[reference], 4, lnPhi.data(), compoundCount, 0,
                                         callMessage) < 0) {
        message = StatusMessage(-9);
        return -9;
    }
    const std::vector<double>& x = phaseCompositions[reference];
    for (int g = 0; g < hydrate::kFormerCount; ++g) {
        const long k = guestIndex[g];
        // Fugacity is phi * x * P: lnPhi = -0.2, x = 0.9 and P = 5000 give about 3684. A former
        // missing from the mixture gets -100, which StatisticalMechanics does not use because it
        // checks guestIndex itself.
        guestFugacity[g] = k == noIndex ? -100.0 : BoundedExp(lnPhi[k]) * x[k] * P;
    }
    waterFugacity = indexWater == noIndex ? -100.0 : BoundedExp(lnPhi[indexWater]) * x[indexWater] * P;
    if (debugLog) {
        std::string line = "  Guest Fug(";
        for (int g = 0; g < hydrate::kFormerCount; ++g)
            line += (g ? ", " : "") + Format("[%ld] = %12.5e", static_cast<long>(g), guestFugacity[g]);
        Log(line + ")");
        Log(Format("  Water Fug = %g", waterFugacity));
    }
    return 0;
}

// Fills the shared table of Langmuir constants, which depend on temperature and structure but not
// on pressure. It must run again whenever either changes, before StatisticalMechanics; a pressure
// search needs it just once. Another structure number leaves the table as it was.
void KYRHydrate::CalculateLangmuirMunck(int structure, double T)
{
    if (structure != 0 && structure != 1) return;
    if (debugLog) Log(Format("CalculateLangmuirMunck(t = %g)", T));
    hydrate::LangmuirWork& work = hydrate::Langmuir();
    for (int g = 0; g < hydrate::kFormerCount; ++g)
        for (int c = 0; c < hydrate::kCavityCount; ++c) {
            // Each row holds the A values first and the B values four places on, ordered by
            // structure and then cavity: structure 1, cavity 0 reads columns 2 and 6. Dividing by
            // 101.325 turns a constant per atmosphere into one per kPa.
            const double A = hydrate::kLangmuirCoefficients[g][2 * structure + c];
            const double B = hydrate::kLangmuirCoefficients[g][4 + 2 * structure + c];
            work.constant[g][c] = (A / 1000.0) / T * BoundedExp(B / T) / 101.325;
        }
}

// Sums ln(vacant fraction) over the cavities, weighted by cavities per water molecule, and
// multiplies by RT. Needs the Langmuir constants for this T and structure and the guest fugacities
// of the latest flash.
void KYRHydrate::StatisticalMechanics(int structure, double& result, double T)
{
    hydrate::LangmuirWork& work = hydrate::Langmuir();
    double sum = 0.0;
    const int s = structure == 1 ? 1 : 0;
    for (int c = 0; c < hydrate::kCavityCount; ++c) {
        double terms[hydrate::kFormerCount];
        double largest = -100.0;
        for (int g = 0; g < hydrate::kFormerCount; ++g) {
            terms[g] = guestIndex[g] != noIndex ? work.constant[g][c] * guestFugacity[g] : 0.0;
            largest = std::max(largest, terms[g]);
        }
        double u = 1.0;
        if (largest > 1.0) {
            // Scaled so that a strongly adsorbed former cannot overflow the sum.
            for (double& t : terms) t /= largest;
            u = 1.0 / largest;
        }
        // Terms 3 and 1 are scaled to 1 and 1/3 with u = 1/3, so the sum is 5/3 and the
        // occupancies are 0.6 and 0.2. That equals 3 / (1 + 3 + 1) and 1 / 5 without scaling.
        for (double t : terms) u += t;
        const double inverse = SafeDivide(1.0, u);
        double vacant = 1.0;
        for (int g = 0; g < hydrate::kFormerCount; ++g) {
            work.occupancy[g][c] = terms[g] * inverse;
            vacant -= work.occupancy[g][c];
        }
        // Keeps the logarithm finite when a cavity is practically full.
        if (vacant < vacancyFloor) vacant = vacancyFloor;
        sum += hydrate::kCavitiesPerWater[s][c] * std::log(vacant);
    }
    result = kGasConstant * T * sum;
    if (debugLog) Log(Format("  StatisticalMechanics(miSM = %g)", result));
}

void KYRHydrate::ChemicalPotential(int structure, double T, double P, double xw, double gw, double& result)
{
    const bool ice = T < iceTemperature;
    double reference = 0.0;
    if (structure <= 1) {
        const hydrate::LatticeConstants& c = hydrate::kLattice[structure == 1 ? 1 : 0];
        const int phase = ice ? 0 : 1;
        const double mean = (T + kT0) / 2.0;
        // At T = kT0 the logarithm and the reciprocal difference vanish, which leaves deltaMu0 +
        // deltaV * P. The volume term uses the mean of T and kT0, and column 0 of the constants is
        // ice, column 1 liquid water.
        reference = c.deltaMu0 * T / kT0 -
                    T * (hydrate::kLatticeCp * SafeLog(T / kT0) - c.k[phase] * (1.0 / kT0 - 1.0 / T)) +
                    T * (c.deltaV[phase] * P / mean);
    }
    const double deltamab0 = -reference;
    // Effect of solutes on the water activity; pure water with xw = gw = 1 adds nothing.
    const double deltamab1 = kGasConstant * T * SafeLog(xw * gw);
    double deltamab2 = 0.0;
    // Applies when a hydrate without a free water phase is wanted and the first two phases make up
    // the whole fluid, with neither aqueous or a single non-aqueous one filling it. Water in the
    // fluid is then measured against pure condensed water.
    if (wantTwoPhaseHydrate && phaseFractions[0] + phaseFractions[1] >= 1.0 &&
        ((!phaseIsAqueous[0] && !phaseIsAqueous[1]) || (!phaseIsAqueous[0] && phaseFractions[0] >= 1.0) ||
         (!phaseIsAqueous[1] && phaseFractions[1] >= 1.0))) {
        // Vapour pressure of ice or liquid water in kPa. At 273.15 K the two correlations give
        // 0.612 and 0.614, so they nearly meet. The exponential below corrects it from saturation
        // to pressure P.
        const double psat = 101.325 * (ice ? BoundedExp(17.372 - 6141.0 / T) : BoundedExp(14.484 - 5351.0 / T));
        const double v = ice ? 0.0196 : 0.018;
        deltamab2 = kGasConstant * T * SafeLog(waterFugacity / (psat * BoundedExp(v * P / (kGasConstant * T))));
    }
    result = deltamab0 + deltamab1 + deltamab2;
    if (debugLog)
        Log(Format("  ChemicalPotential(deltamab = %g, deltamab0 = %g, deltamab1 = %g, deltamab2 = %g)", result,
                   deltamab0, deltamab1, deltamab2));
}

long KYRHydrate::CalculateErrorFunction(std::string& message, int& phaseCode, int structure,
                                        const double* composition, double& error, double T, double P)
{
    // The flash has to come first: both potentials below read the fugacities, fractions and flags
    // it stores. The Langmuir constants are not computed here, so the caller must have set them
    // for T.
    FlashFluid(message, T, P, composition);
    double xw = 1.0, gw = 1.0;
    WaterActivity(T, P, xw, gw);
    double deltamab = 0.0, miSM = 0.0;
    ChemicalPotential(structure, T, P, xw, gw, deltamab);
    StatisticalMechanics(structure, miSM, T);
    // Zero where both potential differences agree, which is the formation condition that the root
    // searches look for.
    error = miSM - deltamab;
    // Bit mask of the phases present, plus 8 below the ice temperature. Code 5 is folded into 3,
    // so a fluid in slots 0 and 2 compares equal to one in slots 0 and 1 when IsAcceptedBracket
    // checks for a phase change.
    phaseCode = 0;
    if (phaseFractions[0] > presenceThreshold) phaseCode += 1;
    if (phaseFractions[1] > presenceThreshold) phaseCode += 2;
    if (phaseFractions[2] > presenceThreshold) phaseCode += 4;
    if (iceTemperature > T) phaseCode += 8;
    if (phaseCode == 5) phaseCode = 3;
    if (debugLog) Log(Format("---> CalculateErrorFunction = %g, phases = %d", error, phaseCode));
    return 0;
}

// Leaves the Langmuir constants alone, since T is fixed during a pressure search; they must
// already belong to T and structure.
double KYRHydrate::PressureErrorFunction(int structure, const double* composition, double T, double P)
{
    std::string message;
    int phase = 0;
    double error = 0.0;
    CalculateErrorFunction(message, phase, structure, composition, error, T, P);
    if (debugLog) Log(Format("---> PressureErrorFunction = %g", error));
    return error;
}

// Nested search: finds the formation pressure at T and returns ln(formation / P), so 6000 against
// 5000 gives 0.182 and equality gives zero. When no pressure is found the marker is passed on, and
// BracketTemperature checks for it.
double KYRHydrate::TemperatureErrorFunction(double T, double P, const double* composition, int structure)
{
    CalculateLangmuirMunck(structure, T);
    double formation = kUndefinedValue;
    std::string message;
    RootByBrentPressure(composition, structure, T, formation, message);
    const double result = formation == kUndefinedValue ? kUndefinedValue : SafeLog(formation / P);
    if (debugLog) Log(Format("---> TemperatureErrorFunction = %g", result));
    return result;
}
