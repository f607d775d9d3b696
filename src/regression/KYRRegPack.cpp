/*
 * Calculates the experimental points of a regression by flashing a feed through the property
 * library and turns the deviations into squared residuals. The constructor sets up the package,
 * compounds and stream objects in that order; Ready() stays false if the package or a compound
 * fails. For a point, the caller fills feed, then CalculatePoint writes the state, flashes, for
 * some codes walks the composition or searches the temperature, and finishes in ReadResults. The
 * array and scalar property calls then work from the feed, pressure and temperature left in the
 * members, while the bulk call uses the phase objects and phaseFractions.
 */
#include "regression/KYRRegPack.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/SafeDivide.h"
#include "foundation/numerics/SafeMath.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/RegressionFlashArguments.h"
#include "tovpkg.h"

namespace {

// The library's exports take their numbers by address, so these constants need storage that can be
// pointed to.
constexpr long kUnitSet = 0;
constexpr long kCacheFlag = 0;

void SendRegPack(const std::string& text, long code)
{
    if (tov::HasHostCallback()) tov::SendHostCallbackMessage(text, &code);
}

}  // namespace

// The comparison is case-sensitive. Several names share an id because the phase object being read,
// not the id, decides the phase: LiquidViscosity and GasViscosity both give 19. VaporPressureVL
// gives the id of pressure itself.
long RegressionPropertyId(const std::string& name)
{
    if (name == "P" || name == "VaporPressureVL") return -1;
    if (name == "T") return -2;
    if (name == "IdealGasHeatCapacity") return 14;
    if (name == "LiquidViscosity" || name == "GasViscosity") return 19;
    if (name == "LiquidDensity") return 3;
    if (name == "EnthalpyOfVaporization") return 8;
    return -12321;
}

KYRRegPack::KYRRegPack(const KYRRegPackSetup& setup)
{
    long code = 0;
    if (!setup.vapourPackageName.empty()) {
        const std::string aggregate = setup.vapourPackageName + " " + setup.packageName;
        TovAddAggregatePkgFromName(aggregate.c_str(), &packageHandle, &code);
    } else {
        SendRegPack("Adding property package " + setup.packageName, 3);
        TovAddPkgFromName(setup.packageName.c_str(), &packageHandle, &code);
    }
    // Returning here or from the compound loop leaves compoundCount at -12321, so Ready() is false
    // and the Calculate methods return 0.
    if (code != 0) return;
    SendRegPack("Setting property pakcage handle", 3);
    SendRegPack(tov::CFormat("%ld", packageHandle), 2);

    compoundNames.resize(setup.compounds.size());
    SendRegPack("Adding compounds", 3);
    for (size_t i = 0; i < setup.compounds.size(); ++i) {
        compoundNames[i] = setup.compounds[i];
        TovAddCompound(&packageHandle, setup.compounds[i].c_str(), &code);
        if (code != 0) return;
    }
    // Set only after the last compound was accepted, since a positive count together with a filled
    // feed is what Ready() tests.
    compoundCount = static_cast<int32_t>(setup.compounds.size());
    const size_t n = setup.compounds.size();
    feed.assign(n, 0.0);
    liquid1.assign(n, 0.0);
    liquid2.assign(n, 0.0);
    vapour.assign(n, 0.0);
    work.assign(n, 0.0);

    SendRegPack("Register stream objects", 3);
    const char* names[4] = {"Overall", "Vapour", "Liquid1", "Liquid2"};
    for (int k = 0; k < 4; ++k) TovRegisterObject(&packageHandle, names[k], &objects[k], &code);
    // phaseObjects holds Vapour, Liquid1, Liquid2 in the same order as phaseFractions and the
    // arrays in ReadResults. Index 1 therefore means the first liquid in all of them, and the
    // orders have to change together.
    for (int k = 0; k < 3; ++k) phaseObjects[k] = objects[k + 1];

    propertyCount = static_cast<int32_t>(setup.properties.size());
    propertyIds.assign(setup.properties.size(), -12321);
    for (size_t i = 0; i < setup.properties.size(); ++i) {
        const std::string& name = setup.properties[i];
        propertyIds[i] = name == "P" ? -1 : RegressionPropertyId(name);
        // These indices tell ReadResults where to pick up the stored temperature and pressure.
        // Without "T" or "P" in the list the index stays negative and the member keeps its old
        // value; VaporPressureVL does not count as "P", although it reads the same id.
        if (name == "T")
            temperatureIndex = static_cast<int32_t>(i);
        else if (name == "P")
            pressureIndex = static_cast<int32_t>(i);
    }
    vapourProperties.assign(setup.properties.size(), -12321.0);
    liquid1Properties.assign(setup.properties.size(), -12321.0);
    liquid2Properties.assign(setup.properties.size(), -12321.0);
}

KYRRegPack::~KYRRegPack() = default;

// Swapping with an empty vector gives the memory back, which clear() need not do. compoundCount
// stays as it was, so it is the empty feed that makes Ready() false afterwards.
void KYRRegPack::Release()
{
    for (std::vector<double>* v : {&feed, &liquid1, &liquid2, &vapour, &work, &vapourProperties, &liquid1Properties,
                                   &liquid2Properties})
        std::vector<double>().swap(*v);
    std::vector<long>().swap(propertyIds);
}

// A phase counts only with a fraction above 0: {0.4, 0.6, 0} gives 2. The result can be 0, which
// the callers handle apart from 1.
int KYRRegPack::PhaseCount() const
{
    int count = 0;
    for (double f : phaseFractions) count += f > 0.0 ? 1 : 0;
    return count;
}

int KYRRegPack::LiquidPhaseCount() const { return (phaseFractions[1] > 0.0 ? 1 : 0) + (phaseFractions[2] > 0.0 ? 1 : 0); }

// Ids -1 and -2 are pressure and temperature, as in RegressionPropertyId. With withState false, p
// and t are ignored and only the feed composition is written.
void KYRRegPack::SetState(double p, double t, bool withState)
{
    long code = 0;
    if (withState) {
        const long count = 2;
        const long ids[2] = {-1, -2};
        const double values[2] = {p, t};
        TovLetMultipleObjectDoubleValuesWithUnit(&packageHandle, &objects[0], &count, ids, values, &kUnitSet, &code);
    }
    const long n = compoundCount;
    TovLetObjectDoubleArrayValue2(&packageHandle, &objects[0], &kCompositionId, feed.data(), &n, &code);
}

// Flashes "Overall" as SetState left it, so the state has to be written first. The zero property
// count makes the two dummies mere placeholders. Callers treat a negative return as failure.
long KYRRegPack::Flash(long kind)
{
    long code = 0;
    const long noProps = 0;
    long dummyId = 0;
    double dummyValue = 0.0;
    TovEquilibriumObjectFlashWithProps(&packageHandle, &kFlashCount, &kind, &kLiquidCount, &kSolidFlag, &kOthersCount,
                                       &objects[0], phaseObjects, phaseFractions, &noProps, &dummyId, &dummyValue,
                                       &kUnitSet, &code);
    return code;
}

bool KYRRegPack::ReadResults(int code, int key, double z0)
{
    long rc = 0;
    const long m = propertyCount;
    std::vector<double>* props[3] = {&vapourProperties, &liquid1Properties, &liquid2Properties};
    std::vector<double>* comps[3] = {&vapour, &liquid1, &liquid2};
    for (int k = 0; k < 3; ++k)
        if (m > 0)
            TovGetMultipleObjectDoubleValuesWithUnit(&packageHandle, &phaseObjects[k], &m, propertyIds.data(),
                                                     props[k]->data(), &kUnitSet, &rc);
    const long n = compoundCount;
    for (int k = 0; k < 3; ++k)
        TovGetObjectDoubleArrayValue2(&packageHandle, &phaseObjects[k], &kCompositionId, comps[k]->data(), &n,
                                      &kCacheFlag, &rc);
    if ((code == 50 || code == 51) && key >= 0 && key < compoundCount) {
        // The phase nearest the feed takes the liquid-1 slot.
        int chosen = -1;
        // Larger than any distance between two mole fractions, so the first phase that qualifies
        // is taken.
        double best = std::exp(150.0);
        for (int k = 0; k < 3; ++k) {
            if (phaseFractions[k] <= 0.0) continue;
            const double d = std::fabs((*comps[k])[key] - z0);
            // A phase whose key fraction equals z0 exactly is passed over. With z0 = 0.2 and key
            // fractions 0.6, 0.75 and 0.21 the distances are 0.4, 0.55 and 0.01, so Liquid2 is
            // chosen and changes places with slot 1.
            if (d > 0.0 && d < best) {
                best = d;
                chosen = k;
            }
        }
        if (chosen == 0 || chosen == 2) {
            // Fraction, composition and properties must move together, or slot 1 would mix the
            // values of two phases.
            std::swap(phaseFractions[chosen], phaseFractions[1]);
            comps[chosen]->swap(*comps[1]);
            props[chosen]->swap(*props[1]);
        }
    }
    if (temperatureIndex >= 0) temperature = vapourProperties[temperatureIndex];
    if (pressureIndex >= 0) pressure = vapourProperties[pressureIndex];
    return true;
}

// Prepares the walk along the key compound. z0 keeps its original fraction, work the other
// compounds scaled to sum 1 without it, and feed becomes the start composition. A feed of {0.2,
// 0.3, 0.5} with key 0 gives work {0, 0.375, 0.625}, and a start of 0.1 gives {0.1, 0.3375,
// 0.5625}.
bool KYRRegPack::Stepping(const double* bounds, const int* integers, double& z0)
{
    const int n = compoundCount;
    // Keeps the fraction above 0 for the logarithms in CalculatePoint and below 1 so that the
    // other compounds do not vanish.
    const double a = std::min(std::max(bounds[0], 1e-38), 0.9999999999999);
    const int k = integers[0];
    if (k < 0 || k >= n) return false;
    z0 = feed[k];
    work = feed;
    work[k] = 0.0;
    NormalizeFractions(n, work.data());
    const auto mix = [&](double c) {
        for (int i = 0; i < n; ++i) feed[i] = work[i] * (1.0 - c);
        feed[k] = c;
        NormalizeFractions(n, feed.data());
    };
    mix(a);
    return true;
}

// Searches at fixed pressure for the temperature where the mixture becomes one phase. ts is the
// one-phase end of the bracket and t2 the end with several phases. Steps of 10 K find the bracket,
// then halving narrows it to 1e-4 K. From 350 K with one phase at 350 and 340 and two at 330, the
// search turns upward, finds one phase at 340 and tries 335 next.
bool KYRRegPack::BoundarySearch(double p, double t)
{
    // Must differ from kUndefinedValue; otherwise the width test below would report convergence
    // before either end is known.
    constexpr double kUnsetTwo = -24642.0;
    double ts = kUndefinedValue, t2 = kUnsetTwo, step = 10.0, g = kUndefinedValue;
    double tc = t;
    int i = 0;
    bool anySuccess = false, lastOk = false, converged = false, lastOnePhase = false;
    for (int iteration = 0; iteration < 5000; ++iteration) {
        SetState(p, tc, true);
        const long rc = Flash(0);
        lastOk = rc >= 0;
        if (!lastOk) {
            g = ts;
        } else {
            const int phases = PhaseCount();
            lastOnePhase = phases == 1;
            if (phases == 1) {
                if (t2 == kUnsetTwo) {
                    g = ts;
                } else {
                    ts = tc;
                    g = tc;
                }
            } else if (phases == 0) {
                ts = tc;
                g = tc;
            } else {
                t2 = tc;
                g = ts;
                if (ts == kUndefinedValue) step = 10.0;
            }
            // If the first successful flash gives one phase, the region with several phases is
            // looked for below it.
            if (!anySuccess && phases == 1) step = -10.0;
            anySuccess = true;
        }
        if (std::fabs(g - t2) < 1e-4) {
            converged = true;
            break;
        }
        if (g == kUndefinedValue) {
            tc += step;
            // The limits stop the walk when no bracket exists.
            if (tc > 2000.0 || tc < 20.0) return false;
        } else if (lastOk) {
            tc = 0.5 * (g + t2);
            i = 0;
        } else {
            // A failed flash inside the bracket would stall the halving, so the bracket is scanned
            // upward from t2 in hundredths: for 330 to 340 K that is 330.1, 330.2 and so on. The
            // first flash that succeeds resumes the halving.
            step = (ts - t2) / 100.0;
            tc = i == 0 ? t2 + step : tc + step;
            if (tc > ts) return false;
            ++i;
        }
    }
    if (g != kUndefinedValue) {
        // The last trial may have been on the side with several phases, so the one-phase end is
        // flashed again before the caller reads results.
        SetState(p, g, true);
        const long rc = Flash(0);
        lastOk = rc >= 0;
        lastOnePhase = lastOk && PhaseCount() == 1;
    }
    return converged || (lastOk && lastOnePhase);
}

int KYRRegPack::CalculatePoint(int code, int boundCount, const double* bounds, int integerCount, double p, double t,
                               double vapourFraction, int rejectSecondLiquid, const int* integers)
{
    if (!Ready()) return 0;
    long kind;
    // Codes 50 to 52 and 63 start from a kind 0 flash; 60, 61 and 62 run kinds 7, 3 and 6. Code 4
    // is refused like any unknown code.
    switch (code) {
        case 0: case 1: case 2: case 3: case 5: case 6: case 7: kind = code; break;
        case 50: case 51: case 52: case 63: kind = 0; break;
        case 60: kind = 7; break;
        case 61: kind = 3; break;
        case 62: kind = 6; break;
        default: return 0;
    }
    double z0 = 0.0;
    int key = -1;
    if (code >= 50 && code <= 52) {
        if (boundCount != 2 || integerCount != 2 || bounds == nullptr || integers == nullptr) return 0;
        if (!Stepping(bounds, integers, z0)) return 0;
        key = integers[0];
    }
    // Seeds the split handed to Flash, e.g. 0.3 gives {0.3, 0.7, 0}. PhaseCount reads the same
    // array after the flash.
    phaseFractions[0] = vapourFraction;
    phaseFractions[1] = 1.0 - vapourFraction;
    phaseFractions[2] = 0.0;
    SetState(p, t, true);
    const long rc = Flash(kind);

    if (code >= 50 && code <= 52) {
        // The walk looks for the onset of a second phase, so its start has to be a single phase.
        if (rc < 0 || PhaseCount() != 1) return 0;
        const int n = compoundCount;
        // The same clamp as in Stepping, so that the walk begins at the composition just flashed.
        const double a = std::min(std::max(bounds[0], 1e-38), 0.9999999999999);
        const double b = std::min(std::max(bounds[1], 1e-38), 0.9999999999999);
        const int s = integers[1];
        // Equal steps in the logarithm, so that the fraction changes by a constant factor. From
        // 1e-4 to 1e-2 with s = 3 the step is about 2.303 and the trials are 1e-3 and 1e-2.
        const double step = SafeDivide(SafeLog(b) - SafeLog(a), s - 1);
        double c = a;
        bool split = false;
        for (int i = 1; i <= s - 1 && !split; ++i) {
            c = BoundedExp(SafeLog(c) + step);
            for (int j = 0; j < n; ++j) feed[j] = work[j] * (1.0 - c);
            feed[key] = c;
            NormalizeFractions(n, feed.data());
            SetState(p, t, false);
            // A failed flash does not end the walk; the next fraction is tried. Code 50 wants two
            // phases of any sort, 51 and 52 two liquids. The feed stays at the composition that
            // split.
            if (Flash(0) >= 0) split = code == 50 ? PhaseCount() == 2 : LiquidPhaseCount() == 2;
        }
        if (!split) return 0;
        return ReadResults(code, key, z0) ? 1 : 0;
    }
    if (code == 60 || code == 61) {
        // One phase already answers the point. A failed flash or several phases lead to the
        // temperature search instead.
        if (rc >= 0 && PhaseCount() == 1) return ReadResults(code, key, z0) ? 1 : 0;
        if (rc >= 0 && PhaseCount() == 0) return 0;
        if (!BoundarySearch(p, t)) return 0;
        return ReadResults(code, key, z0) ? 1 : 0;
    }
    // Stricter than the branches above: a positive return code fails the point here too.
    if (rc != 0) return 0;
    if (rejectSecondLiquid != 0 && phaseFractions[2] > 0.0) return 0;
    return ReadResults(code, key, z0) ? 1 : 0;
}

// Uses the pressure and temperature members, which ReadResults or the caller must have set. They
// are written here with the phase type, so SetState only needs to add the composition.
void KYRRegPack::SetPropertyState(int phaseType)
{
    long code = 0;
    const long count = 3;
    const long ids[3] = {-3, -1, -2};
    const double state[3] = {static_cast<double>(phaseType), pressure, temperature};
    TovLetMultipleObjectDoubleValuesWithUnit(&packageHandle, &objects[0], &count, ids, state, &kUnitSet, &code);
    SetState(pressure, temperature, false);
}

// values must have room for compoundCount numbers.
int KYRRegPack::CalculateArrayProperty(long id, int phaseType, double* values)
{
    if (!Ready() || values == nullptr) return 0;
    long code = 0;
    SetPropertyState(phaseType);
    const long n = compoundCount;
    TovGetObjectDoubleArrayValue2(&packageHandle, &objects[0], &id, values, &n, &kCacheFlag, &code);
    return code == 0 ? 1 : 0;
}

int KYRRegPack::CalculateScalarProperty(long id, int phaseType)
{
    if (!Ready()) return 0;
    long code = 0;
    SetPropertyState(phaseType);
    const long one = 1;
    // A failed read keeps the value of the last successful one.
    double read = value;
    TovGetMultipleObjectDoubleValuesWithUnit(&packageHandle, &objects[0], &one, &id, &read, &kUnitSet, &code);
    if (code != 0) return 0;
    value = read;
    return 1;
}

// Writes no state of its own, so it depends on an earlier flash.
int KYRRegPack::CalculateBulkProperty(long id, long unitSet, double& result)
{
    if (!Ready()) return 0;
    long code = 0;
    const long one = 1;
    TovGetMultipleBulkObjectDoubleValues(&packageHandle, &kLiquidCount, &kSolidFlag, &kOthersCount, &objects[0],
                                         phaseObjects, phaseFractions, &one, &id, &result, &unitSet, &code);
    return code == 0 ? 1 : 0;
}

void NormalizeFractions(int count, double* values)
{
    if (values == nullptr || count <= 0) return;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += values[i];
    // Leaves an all-zero array alone instead of dividing by 0. Stepping meets this when the feed
    // is the pure key compound.
    if (sum == 0.0) return;
    for (int i = 0; i < count; ++i) values[i] /= sum;
}

// For 110 calculated against 100 measured, type 0 with uncertainty 5 and type 1 with 0.05 both
// give r = 2, hence 4 times the weight. Type 2 with 0.05 gives ln(1.1) / 0.05, about 1.91.
double WeightedSquaredResidual(int type, double calculated, double experimental, double uncertainty, double weight)
{
    double r;
    switch (type) {
        case 0: r = (calculated - experimental) / uncertainty; break;
        case 1:
            if (std::fabs(experimental) <= 1e-38) return 0.0;
            r = (calculated - experimental) / (experimental * uncertainty);
            break;
        case 2:
            // Two negative values pass, since their ratio is positive. The negated test also turns
            // away NaN.
            if (!(calculated * experimental > 0.0)) return 0.0;
            r = std::log(calculated / experimental) / uncertainty;
            break;
        default: return 0.0;
    }
    return weight * r * r;
}

double SquaredResidual(int type, double calculated, double experimental, double uncertainty)
{
    return WeightedSquaredResidual(type, calculated, experimental, uncertainty, 1.0);
}
