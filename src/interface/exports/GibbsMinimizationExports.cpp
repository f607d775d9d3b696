// Gibbs minimisation export: method and C export.
#include "interface/exports/GibbsMinimizationExports.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "interface/exports/CallerValues.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/objects/FluidContainer.h"
#include "interface/objects/TovThermoContainer.h"
#include "reactions/GibbsReactor.h"
#include "tovpkg.h"

namespace {

// Finds how much of a package's compounds is vapour, first liquid, second liquid and solid at T
// and P by handing them as species to a GibbsReactor. TovMinimizeGibbs checks the numbers, the
// package and the arrays, binds the host's phase objects to the fluid, adds one species per
// compound and solves. Species are added in compound order, so index j means the same compound in
// the reactor and in the host's arrays. A compound short of data is made inert in the caller's
// flags and the run goes on, whereas a fractional formula or a clash of names ends it.
constexpr size_t kNameLength = 63;
// One blank-separated request for three values; the check on the answer counts on getting at least
// three back.
constexpr char kCoefficientNames[] =
    "IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB IdealGasGibbsFreeEnergyOfFormationC";
constexpr char kInertNote[] = "Calculation continued with compound treated as inert.";

void Warn(const std::string& message) { tov::LogInterfaceWarning("TovMinimizeGibbs: " + message); }

// The returns that follow the Entry log line pass through here, those of FailGibbs included, so
// entry and exit stay paired in the log.
long Finish(long result)
{
    tov::LogInterfaceDebug("MinimizeGibbs: Exit");
    return result;
}

// The fixed text replaces whatever an earlier look-up left in message. The debug flag only chooses
// where the line is logged; the code is TOV_E_FAIL in both cases.
long FailGibbs(std::string& message, const char* text, bool debug)
{
    message = text;
    if (debug)
        tov::LogInterfaceDebug(message);
    else
        tov::FrameLog(message, kLogInfo);
    return Finish(TOV_E_FAIL);
}

// The first character that is neither an ASCII letter nor a digit is ".".
bool IsFractional(const char* formula)
{
    // The scan ends at the first character that is no letter or digit. C1.5H2 stops at the point
    // and is fractional; CH3(C0.5) stops at the bracket and is not, although a point follows. A
    // null or empty formula is not fractional.
    for (const char* c = formula; c != nullptr && *c != '\0'; ++c) {
        const bool alnum = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
        if (!alnum) return *c == '.';
    }
    return false;
}

}  // namespace

namespace tov {

long TovMinimizeGibbs(long pkgHandle, long feedObj, const long* phaseObjs, char** formulas, long* flags,
                      const double* amounts, const double* solidG, const double* liquidG, const double* gasG,
                      double T, double P, long equilibMethod, double* totals, double** phaseAmounts,
                      std::string& message)
{
    {
        // Temperatures and pressures of 0 or below meet the method's own messages.
        ExportArguments args("TovMinimizeGibbs", message);
        // A handle without a live container is not refused here: the feed check is skipped, n is
        // 0, and the container look-up further down gives the message.
        TovThermoContainer* container = LiveContainer(&pkgHandle);
        if (!args.FiniteUpTo(&T, "temperature", TOV_MAX_TEMPERATURE) ||
            !args.FiniteUpTo(&P, "pressure", TOV_MAX_PRESSURE) ||
            (container != nullptr && !args.LiveObject(container, &feedObj, "feed handle")))
            return args.Refusal();
        // One amount and three free energies per compound, all finite (-12321
        // marks a missing energy); missing arrays meet the method's own message.
        const long n = container != nullptr ? container->CompoundCount() : 0;
        for (const auto& [values, what] : {std::pair<const double*, const char*>{amounts, "amounts"},
                                           {solidG, "solid free energies"}, {liquidG, "liquid free energies"},
                                           {gasG, "gas free energies"}})
            if (values != nullptr && !args.FiniteArray(values, n, what)) return args.Refusal();
    }
    LogInterfaceDebug("MinimizeGibbs: Entry");
    {
        // The logger is looked up once and kept for later calls. The line is built only at debug
        // level, and it tests phaseObjs itself because the check for missing arrays comes later.
        static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.GibbsReactor");
        if (logger != nullptr && logger->Enabled(kLogDebug)) {
            std::ostringstream line;
            line << "TovMinimizeGibbs(pkgHandle = " << pkgHandle << ", equilibMethod = " << equilibMethod
                 << ", T = " << T << ", P = " << P << ", nPhases = 4, feedObj = " << feedObj << ", phaseObjs = { ";
            for (int k = 0; k < 4 && phaseObjs != nullptr; ++k) line << (k == 0 ? " " : ". ") << phaseObjs[k];
            line << "}";
            Logger::Write(line.str(), logger, kLogDebug);
        }
    }
    CAPIInstance& api = TheAPIInstance();
    FluidContainer* container = nullptr;
    if (api.GetFluidContainer(pkgHandle, container, message) != 0 || container == nullptr)
        return FailGibbs(message, "No property package is associated with the handle", true);
    BasicFlashObject* flash = container->FlashObject(0);
    if (flash == nullptr) return FailGibbs(message, "\n*** Flash type is not supported ***\n", false);

    long n = 0;
    long result = TovGetSelectedCompoundCount(pkgHandle, &n, message);
    if (result == 0 && n == 0) return FailGibbs(message, "No components selected", true);
    if (result != 0) return Finish(result);
    if (T <= 0.0) {
        message = "Temperature cannot be 0.0 or lower";
        LogInterfaceDebug(message);
        result = TOV_E_FAIL;
    }
    // Both limits are tested before the return, so T = 0 with P = 0 logs two lines and leaves the
    // pressure text in message.
    if (P <= 0.0) {
        message = "Pressure cannot be 0.0 or lower";
        LogInterfaceDebug(message);
        result = TOV_E_FAIL;
    }
    if (result != 0) return Finish(result);
    // The four inner pointers are tested last, since any_of may only read phaseAmounts once it is
    // known not to be null.
    if (phaseObjs == nullptr || formulas == nullptr || flags == nullptr || amounts == nullptr ||
        solidG == nullptr || liquidG == nullptr || gasG == nullptr || totals == nullptr || phaseAmounts == nullptr ||
        std::any_of(phaseAmounts, phaseAmounts + 4, [](const double* a) { return a == nullptr; }))
        return FailGibbs(message, "TovMinimizeGibbs: a species or result array is missing", true);

    // The phase handles arrive as solid, vapour, liquid, liquid: bound in
    // the container's order (solid first).
    container->BindPhaseObjects(2, 1, 0, feedObj, phaseObjs, 4, 1);
    // The fluid must not keep pointing at objects the host may unregister.
    struct Release {
        FluidContainer* container;
        // Runs on each way out from here on, early returns and exceptions included. As release is
        // declared before the reactor, the reactor is destroyed first, while the objects are still
        // bound.
        ~Release() { container->ReleaseObjects(); }
    } release{container};
    FlashOptionList& list = api.flashOptionList;
    FlashSettingOverrides overrides{static_cast<int>(list.count), list.ids, list.values};
    // The reactor gets its three phase fractions from entries 1 to 3, scaled to a sum of one;
    // entry 0 is left out. Arranged values 0.2, 0.4, 0.4, 0 have the sum 0.8 and give 0.5, 0.5, 0.
    // With a sum of zero the fractions keep what the reactor passed in.
    GibbsReactor reactor(container->Package(), flash, container->Fluid(), &overrides, [container](double* fractions) {
        double arranged[4] = {0.0, 0.0, 0.0, 0.0};
        container->ArrangeResultPhases(1, arranged, 4);
        const double sum = arranged[1] + arranged[2] + arranged[3];
        if (sum > 0.0)
            for (int p = 0; p < 3; ++p) fractions[p] = arranged[p + 1] / sum;
    });
    reactor.T = T;
    reactor.P = P;

    std::vector<std::string> names;
    // A failure here skips the species loop and is returned after it, before the reactor is
    // solved.
    result = TovSelectedCompoundNames(pkgHandle, names, message);
    bool fractional = false;
    if (result == 0) {
        std::map<std::string, size_t> keys;
        for (long i = 0; i < n; ++i) {
            // The cut name is both the key for finding clashes and the name the reactor gets, so
            // the two must be cut alike. The clash message shows the full names, because the cut
            // ones would read the same.
            const std::string name = names[static_cast<size_t>(i)].substr(0, kNameLength);
            if (const auto [at, added] = keys.emplace(name, static_cast<size_t>(i)); !added) {
                // The reactor keys species by name: two such compounds would become one.
                message = "Compounds '" + names[at->second] + "' and '" + names[static_cast<size_t>(i)] +
                          "' agree in their first 63 characters and cannot be told apart";
                Warn(message);
                return Finish(TOV_E_FAIL);
            }
            const char* formula = formulas[i] != nullptr ? formulas[i] : "Unknown";
            // A reference into the caller's array: when kInert is set below, the host can see
            // after the call which compounds were taken as inert.
            long& f = flags[i];
            if (std::string(formula) == "Unknown" && (f & GibbsReactor::kInert) == 0) {
                f |= GibbsReactor::kInert;
                message = name + " had no formula and not set to inert.  " + kInertNote;
                Warn(message);
            }
            if ((f & GibbsReactor::kInert) == 0) {
                // Which data are needed depends on the flags. A pure solid needs solidG. With
                // method 1 or kCallerGas, the liquid and gas flags need the caller's liquidG and
                // gasG; otherwise either flag needs the package's three coefficients. So under
                // method 1 a compound flagged kGas whose gasG is -12321 becomes inert.
                bool shortOfData = (f & GibbsReactor::kPure) != 0 && solidG[i] == kUndefinedValue;
                if (equilibMethod == 1 || (f & GibbsReactor::kCallerGas) != 0) {
                    shortOfData = shortOfData || ((f & GibbsReactor::kLiquid) != 0 && liquidG[i] == kUndefinedValue) ||
                                  ((f & GibbsReactor::kGas) != 0 && gasG[i] == kUndefinedValue);
                } else if ((f & (GibbsReactor::kGas | GibbsReactor::kLiquid)) != 0) {
                    std::vector<double> coefficients;
                    result = TovSelectedCompoundDoubleProperty(pkgHandle, i, kCoefficientNames, coefficients,
                                                               message);
                    shortOfData = shortOfData || coefficients.size() < 3 ||
                                  std::any_of(coefficients.begin(), coefficients.end(),
                                              [](double v) { return v == kUndefinedValue; });
                }
                if (shortOfData) {
                    f |= GibbsReactor::kInert;
                    message = "Gibbs free energy of formation for one of the states of " + name + " was unknown.  " +
                              kInertNote;
                    Warn(message);
                }
            }
            // A compound that is already inert may keep a fractional formula. The loop goes on
            // after a hit, so that the log names each such compound before the call fails.
            if ((f & GibbsReactor::kInert) == 0 && IsFractional(formula)) {
                f |= GibbsReactor::kInert;
                message = name + " had a fractional formula and not set to inert." +
                          "Calculation will stop because this method does not accept fractional formulas.";
                Warn(message);
                fractional = true;
            }
            // Inert compounds are added too; leaving one out would shift the species after it
            // against the output arrays.
            reactor.AddSpecies(formula, name, static_cast<int>(f), amounts[i], solidG[i], liquidG[i], gasG[i]);
        }
    }
    if (fractional) {
        message = "Failed to converge because MinimizeGibbs cannot solve with fractional formulas";
        Warn(message);
        return Finish(TOV_E_FAIL);
    }
    if (result != 0) return Finish(result);

    bool converged = false;
    // Another method number, including the 0 that stands for a null pointer, solves nothing and is
    // reported as a failure to converge.
    switch (equilibMethod) {
    case 1: converged = reactor.SolveEquilibMethod1(); break;
    case 2: converged = reactor.SolveEquilibMethod2(); break;
    case 3: converged = reactor.SolveEquilibMethod3(); break;
    default: break;
    }
    if (!converged) {
        message = "Failed to converge equilibrium calculation";
        Warn(message);
        return Finish(TOV_E_FAIL);
    }
    message = "Converged equilibrium calculation";
    std::fill(totals, totals + 4, 0.0);
    const int L = reactor.PhaseCount();
    const bool gasFirst = L > 0 && (reactor.PhaseType(0) & GibbsReactor::kGas) != 0;
    // Answers 0 for a phase or species the reactor does not have, so the mapping below need not
    // test its indices.
    auto amount = [&](int k, int j) { return k < L && j < reactor.SpeciesCount() ? reactor.Amount(k, j) : 0.0; };
    for (int j = 0; j < static_cast<int>(n); ++j) {
        double v = 0.0, l1 = 0.0, l2 = 0.0;
        // One phase is vapour or first liquid by its type. Two phases are vapour and first liquid
        // when the gas comes first, else both liquids. Otherwise they are read in the order
        // vapour, liquid, liquid; with no phase at all the three amounts are 0.
        if (L == 1) {
            (gasFirst ? v : l1) = amount(0, j);
        } else if (L == 2) {
            if (gasFirst) {
                v = amount(0, j);
                l1 = amount(1, j);
            } else {
                l1 = amount(0, j);
                l2 = amount(1, j);
            }
        } else {
            v = amount(0, j);
            l1 = amount(1, j);
            l2 = amount(2, j);
        }
        // Method 2 takes no pure amounts from the reactor, so its solid column is 0.
        const double s = equilibMethod != 2 && j < reactor.SpeciesCount() ? reactor.PureAmount(j) : 0.0;
        const double values[4] = {v, l1, l2, s};
        for (int k = 0; k < 4; ++k) {
            phaseAmounts[k][j] = values[k];
            totals[k] += values[k];
        }
    }
    return Finish(0);
}

}  // namespace tov

extern "C" {

TOVPKG_API void TovMinimizeGibbs(const long* pkgHandle, const long* feedObj, const long* phaseObjs, char** formulas,
                                 long* flags, const double* amounts, const double* solidG, const double* liquidG,
                                 const double* gasG, const double* T, const double* P, const long* equilibMethod,
                                 double* totals, double** phaseAmounts, long* code)
{
    // T and P are required here, as a null would otherwise reach the method as 0.0 and be reported
    // as a value that is too low.
    const std::initializer_list<tov::ArgumentRule> rules = {tov::PresentArg(T, "temperature"),
                                                            tov::PresentArg(P, "pressure")};
    tov::GuardExport("TovMinimizeGibbs", code, rules, [&]() -> long {
        return tov::TovMinimizeGibbs(ValueOr(pkgHandle, -1), ValueOr(feedObj, 0), phaseObjs, formulas, flags, amounts,
                                     solidG, liquidG, gasG, ValueOr(T, 0.0), ValueOr(P, 0.0),
                                     ValueOr(equilibMethod, 0), totals, phaseAmounts, LastMessage);
    });
}

}  // extern "C"
