// Hydrate commands: formation points and curves, the empirical inhibitor
// depression and the methanol fit, each through one hydrate object that
// lives for the command.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/instance/CAPIHydrateFluidAccess.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/HydrateCommand.h"
#include "interface/special/SpecialCommands.h"
#include "models/gaswater/hydrates/KYRHydrate.h"
#include "regression/RegressionObjectives.h"
#include "tovpkg.h"

namespace tov::special {

namespace {

bool IsYes(const std::string& word) { return !word.empty() && std::toupper(static_cast<unsigned char>(word[0])) == 'Y'; }

// The integer words of the hydrate commands (choices, counts); a count
// below 1 picks the default later, one above the object's limit is refused
// by the curve itself.
constexpr long kMostHydrateInteger = 1000000000;

bool ReadInt(CommandWords& words, int& out, const char* name)
{
    long v = 0;
    if (!words.Whole(v, name, -kMostHydrateInteger, kMostHydrateInteger)) return false;
    out = static_cast<int>(v);
    return true;
}

// One mole fraction per compound, in the package's order: a missing one
// was read as free water and a fraction above 1 as a weight, so both are
// refused, as is a composition of nothing at all.
void ReadComposition(CommandWords& words, long n, std::vector<double>& z)
{
    z.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    double sum = 0.0;
    for (size_t i = 0; i < z.size(); ++i) {
        if (!words.Number(z[i], "mole fraction"))
            words.Refuse("mole fractions:", std::to_string(i),
                         "given where the package has " + std::to_string(n) +
                             " compounds (one fraction per compound, in the package's order)");
        if (z[i] < 0.0 || z[i] > 1.0)
            words.Refuse("mole fraction", FormatDefaultDouble(z[i]), "must lie within 0 and 1");
        sum += z[i];
    }
    if (!z.empty() && sum <= 0.0) words.Refuse("mole fractions sum", FormatDefaultDouble(sum), "must be above 0");
}

// Nothing may follow a command's last input: a word too many means the
// host wrote another command's form (a temperature where only a pressure
// belongs, a fraction for a compound the package has not).
void RefuseFurtherWords(CommandWords& words, long n)
{
    std::string w;
    if (n > 0 && words.Word(w)) words.Refuse("word", w, "follows the last input of the command");
}

void ReadPointCount(CommandWords& words, HydrateRequest& r)
{
    ReadInt(words, r.pointCount, "number of points");
    if (r.pointCount < 1) r.pointCount = 10;
}

void ReadYesNoFlags(CommandWords& words, HydrateRequest& r)
{
    const int bits[3] = {1, 2, 4};
    for (int bit : bits) {
        std::string w;
        if (words.Word(w) && IsYes(w)) r.flags |= bit;
    }
}

// The single-flag forms: "<prefix><pressure|temperature|formation>".
bool SpecificForm(const std::string& k, const std::string& prefix, HydrateRequest& r)
{
    if (k.rfind(prefix, 0) != 0) return false;
    const std::string rest = k.substr(prefix.size());
    if (rest == "pressure") r.flags = 1;
    else if (rest == "temperature") r.flags = 2;
    else if (rest == "formation") r.flags = 4;
    else return false;
    return true;
}

}  // namespace

long HydrateCommandCode(long formationCode)
{
    return formationCode < 0 && formationCode != TOV_E_FAIL ? -formationCode : formationCode;
}

bool ReadHydrateRequest(const std::string& keyword, CommandWords& words, long n, HydrateRequest& r)
{
    using F = HydrateRequest::Family;
    std::string k = keyword;
    for (char& ch : k) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    r = HydrateRequest{};

    if (k == "hydrate" || k == "autohydrate") {
        r.family = k == "hydrate" ? F::kFormation : F::kFormationBoth;
        r.accumulate = r.general = true;
        if (k == "hydrate") ReadInt(words, r.phases, "number of phases");
        else {
            int unused = 0;
            ReadInt(words, unused, "unused integer");
        }
        ReadInt(words, r.selectRoot, "root choice");
        ReadYesNoFlags(words, r);
        words.Number(r.temperature, "temperature");
        words.Number(r.pressure, "pressure");
        words.Word(r.temperatureUnit);
        words.Word(r.pressureUnit);
        ReadComposition(words, n, r.composition);
        RefuseFurtherWords(words, n);
        return true;
    }
    if (SpecificForm(k, "hydrate3phase", r) || SpecificForm(k, "hydrate2phase", r) ||
        SpecificForm(k, "autohydrate", r)) {
        r.family = k.rfind("auto", 0) == 0 ? F::kFormationBoth : F::kFormation;
        r.phases = k.rfind("hydrate3phase", 0) == 0 ? 3 : 2;
        if (r.flags != 2) words.Number(r.temperature, "temperature");
        if (r.flags != 1) words.Number(r.pressure, "pressure");
        ReadComposition(words, n, r.composition);
        RefuseFurtherWords(words, n);
        return true;
    }
    if (k == "hydratecurveall" || k == "autohydratecurveall") {
        r.family = k == "hydratecurveall" ? F::kCurve : F::kCurveDefault;
        r.accumulate = r.general = true;
        if (r.family == F::kCurve) ReadInt(words, r.phases, "number of phases");
        else {
            int unused = 0;
            ReadInt(words, unused, "unused integer");
        }
        ReadInt(words, r.selectRoot, "root choice");
        for (double* v : {&r.a, &r.b, &r.c, &r.d}) words.Number(*v, "curve bound");
        r.hasC = true;
        ReadComposition(words, n, r.composition);
        ReadPointCount(words, r);
        RefuseFurtherWords(words, n);
        return true;
    }
    if (k == "hydratecurve" || k == "hydrate3curve" || k == "hydrate2curve" || k == "autohydratecurve") {
        r.family = k == "autohydratecurve" ? F::kCurveDefault : F::kCurve;
        r.phases = k == "hydrate2curve" ? 2 : (k == "autohydratecurve" ? 2 : 3);
        for (double* v : {&r.a, &r.b, &r.d}) words.Number(*v, "curve bound");
        ReadComposition(words, n, r.composition);
        ReadPointCount(words, r);
        RefuseFurtherWords(words, n);
        return true;
    }
    if (k == "empiricalhydratedepression") {
        r.family = F::kEmpirical;
        r.accumulate = true;
        words.Number(r.pressure, "pressure");
        ReadInt(words, r.method, "method");
        // Any other inhibitor gave the uninhibited temperature as the
        // inhibited one; the method is the correlation's to refuse.
        if (ReadInt(words, r.inhibitor, "inhibitor") && r.inhibitor != 0 && r.inhibitor != 1)
            words.Refuse("inhibitor", std::to_string(r.inhibitor), "must be 0 (methanol) or 1 (ethylene glycol)");
        if (words.Number(r.inhibitorMassPercent, "inhibitor mass percent") &&
            (r.inhibitorMassPercent < 0.0 || r.inhibitorMassPercent >= 100.0))
            words.Refuse("inhibitor mass percent", FormatDefaultDouble(r.inhibitorMassPercent),
                         "must lie within 0 and 100 (100 excluded)");
        ReadComposition(words, n, r.composition);
        RefuseFurtherWords(words, n);
        return true;
    }
    if (k == "hydratemeoh") {
        r.family = F::kMethanolFit;
        r.accumulate = true;
        return true;
    }
    return false;
}

namespace {

// The general forms name the units of their temperature and pressure; the
// hydrate object works in K and kPa (its messages already name the host's
// units), so the inputs go in converted and the answer's numbers come back.
struct HydrateUnit {
    const char* type;
    const char* internal;
    const char* noun;
};
constexpr HydrateUnit kHydrateTemperatureUnit{"Temperature", "K", "temperature"};
constexpr HydrateUnit kHydratePressureUnit{"Pressure", "kPa", "pressure"};

double ConvertHydrateValue(CAPIInstance& api, const HydrateUnit& u, const std::string& from, const std::string& to,
                           double value)
{
    std::string scratch;
    double out = value;
    if (value == kUndefinedValue || api.TovConvertItemToItem(value, u.type, from, to, &out, scratch) < 0) return value;
    return out;
}

void HydrateUnitsToInternal(CAPIInstance& api, CommandWords& words, const HydrateUnit& u, const std::string& unit,
                         double& value)
{
    // The conversion itself takes any name (an unknown one converts
    // nothing), so the unit is looked up with its type.
    std::string scratch, note;
    long item = 0, itemType = -1, wanted = -2, base = 0, operation = 0;
    double scale = 0.0, offset = 0.0;
    if (api.TovGetUnitItemFromName(&item, &itemType, unit, &scale, &offset, &operation, note, scratch) != 0 ||
        api.TovGetUnitTypeFromName(&wanted, u.type, &base, scratch) != 0 || itemType != wanted)
        words.Refuse(std::string(u.noun) + " unit", unit, std::string("is not a unit of ") + u.noun);
    if (value == kUndefinedValue) return;
    const double converted = ConvertHydrateValue(api, u, unit, u.internal, value);
    if (!std::isfinite(converted))
        words.Refuse(u.noun, FormatDefaultDouble(value) + " " + unit, "gives no finite value in " + std::string(u.internal));
    value = converted;
}

// The answer of a general form starts "T;P" in K and kPa.
void HydrateAnswerInHostUnits(CAPIInstance& api, const HydrateRequest& r, std::string& result)
{
    const size_t first = result.find(';');
    if (first == std::string::npos) return;
    const size_t pressureAt = result.find_first_not_of(' ', first + 1);  // past the padding
    size_t second = pressureAt == std::string::npos ? std::string::npos : result.find_first_of("; ", pressureAt);
    if (second == std::string::npos) second = result.size();
    const double T = CStrtod(result.substr(0, first).c_str());
    const double P = CStrtod(result.substr(first + 1, second - first - 1).c_str());
    const double t = ConvertHydrateValue(api, kHydrateTemperatureUnit, "K", r.temperatureUnit, T);
    const double p = ConvertHydrateValue(api, kHydratePressureUnit, "kPa", r.pressureUnit, P);
    result = CFormat("%21.14e;%21.14e", t, p) + result.substr(second);
}

void RunFormation(KYRHydrate& hydrate, HydrateRequest& r, SpecialCall& call)
{
    int stable = 0;
    std::string structure;
    long got;
    if (r.family == HydrateRequest::Family::kFormation)
        got = hydrate.CalculateHydrateFormation(r.flags, r.TwoPhase(), r.selectRoot, r.temperature, r.pressure,
                                                r.composition.data(), stable, structure, *call.result, *call.status,
                                                *call.message);
    else
        got = hydrate.CalculateHydrateFormationBoth(r.flags, r.selectRoot, r.temperature, r.pressure,
                                                    r.composition.data(), stable, structure, *call.result,
                                                    *call.status, *call.message);
    call.code = HydrateCommandCode(got);
}

// The steps a curve of n points walks, over the bounds as the tracer brings
// them into the object's range: temperature A to B in n - 1 steps and, for
// the grid search, pressure C to D in nine equal steps of ln P. A step of 0
// or a denormal one repeats one search at every step.
void CheckCurveSteps(CommandWords& words, const HydrateRequest& r, const KYRHydrate& hydrate)
{
    if (r.pointCount < 2) return;
    const bool grid = (hydrate.engine == 0 ? hydrate.defaultEngine : hydrate.engine) == 2;
    if (r.a != kUndefinedValue && r.b != kUndefinedValue) {
        const double low = hydrate.temperatureMin, high = hydrate.temperatureMax;
        const double t1 = grid ? std::clamp(r.a, low, high) : std::max(r.a, low);
        const double t2 = grid ? std::clamp(r.b, low, high) : std::min(r.b, high);
        const double step = (t2 - t1) / static_cast<double>(r.pointCount - 1);
        if (const std::string fault = input_rules::StepFault(step, t2 - t1); !fault.empty())
            words.Refuse("hydrate curve temperature step", FormatDefaultDouble(step), fault);
    }
    if (!grid || r.c == kUndefinedValue || r.d == kUndefinedValue) return;
    const double pLow = std::clamp(r.c, hydrate.pressureMin, hydrate.pressureMax);
    const double pHigh = std::clamp(r.d, hydrate.pressureMin, hydrate.pressureMax);
    const double span = std::log(pHigh) - std::log(pLow);
    const double step = span / 9.0;
    if (const std::string fault = input_rules::StepFault(step, span); !fault.empty())
        words.Refuse("hydrate curve ln-pressure step", FormatDefaultDouble(step), fault);
}

void RunCurve(KYRHydrate& hydrate, HydrateRequest& r, SpecialCall& call)
{
    // The object clears every asked point before it refuses too many; a count
    // past its limit is refused here, before any buffer of that size exists.
    if (r.pointCount > hydrate.maxCurvePoints) {
        *call.message = hydrate.StatusMessage(-14);
        *call.status = "Error";
        call.code = -14;
        return;
    }
    if (!r.hasC) r.c = hydrate.pressureMin;
    CheckCurveSteps(*call.words, r, hydrate);
    const size_t n = static_cast<size_t>(r.pointCount);
    std::vector<double> temperatures(n, kUndefinedValue), pressures(n, kUndefinedValue);
    int count = r.pointCount;
    if (r.family == HydrateRequest::Family::kCurve)
        call.code = hydrate.CalculateHydrateCurve(r.pointCount, r.TwoPhase(), r.selectRoot, r.composition.data(),
                                                  count, pressures.data(), temperatures.data(), *call.result,
                                                  *call.status, *call.message, r.a, r.b, r.c, r.d);
    else
        call.code = hydrate.CalculateHydrateCurveDefault(r.selectRoot, r.composition.data(), r.a, r.b, r.c, r.d,
                                                         r.pointCount, count, pressures.data(), temperatures.data(),
                                                         *call.result, *call.status, *call.message);
}

void RunEmpirical(KYRHydrate& hydrate, HydrateRequest& r, SpecialCall& call, long n)
{
    // The correlations work on the gas without water and inhibitors.
    double sum = 0.0;
    for (long i = 0; i < n; ++i) {
        std::string cas, scratch;
        TovSelectedCompoundStringProperty(call.pkg, i, "CASN", cas, scratch);
        if (cas == "7732-18-5" || cas == "67-56-1" || cas == "107-21-1") r.composition[static_cast<size_t>(i)] = 0.0;
        sum += r.composition[static_cast<size_t>(i)];
    }
    if (sum != 0.0)
        for (double& x : r.composition) x /= sum;
    std::string structure;
    double temperature = kUndefinedValue;
    // A correlation that cannot apply, or a gas without a formation point,
    // answers no inhibited temperature: the host gets the calculation's code.
    call.code = hydrate.EmpiricalDepression(r.pressure, r.inhibitor, r.method, r.inhibitorMassPercent, structure,
                                            *call.message, *call.result, r.composition.data(), temperature);
    *call.status = call.code == 0 ? std::string("OK") : *call.message;
}

void RunMethanolFit(KYRHydrate& hydrate, SpecialCall& call)
{
    hydrate.FitMethanolInteraction(*call.status);
}

}  // namespace

void HydrateCommand(CAPIInstance& api, SpecialCall& call, const char* keyword)
{
    using F = HydrateRequest::Family;
    HydrateRequest r;
    const long n = call.CompoundCount();
    try {
        ReadHydrateRequest(keyword, *call.words, n, r);
        if (r.general && (r.family == F::kFormation || r.family == F::kFormationBoth)) {
            HydrateUnitsToInternal(api, *call.words, kHydrateTemperatureUnit, r.temperatureUnit, r.temperature);
            HydrateUnitsToInternal(api, *call.words, kHydratePressureUnit, r.pressureUnit, r.pressure);
        }
    } catch (...) {
        *call.status = "Cannot interpret input data";
        call.code = TOV_E_FAIL;
        return;
    }
    const bool point = r.family == F::kFormation || r.family == F::kFormationBoth;
    const bool curve = r.family == F::kCurve || r.family == F::kCurveDefault;
    if (point || curve) {
        *call.status = "OK";
        call.code = 0;
        if (curve) *call.result = "-12321";
        else if (r.general) *call.result = "-12321 -12321 UNDEFINED";
        else if (r.flags == 4) *call.result = "UNDEFINED";
        else *call.result = "-12321";
        if (n < 1) return;
    }
    const std::string prepared = *call.result;
    CAPIHydrateFluidAccess access(api);
    try {
        KYRHydrate hydrate(&access, call.pkg, r.accumulate ? 1 : 0);
        // The fit's report and any trace go to the regression's trace sink.
        std::ostringstream trace;
        hydrate.SetOutput(trace);
        switch (r.family) {
        case F::kFormation:
        case F::kFormationBoth:
            hydrate.SetDefaultNumberFormat();
            hydrate.SetUnits(r.temperatureUnit, r.pressureUnit);
            RunFormation(hydrate, r, call);
            if (r.general) HydrateAnswerInHostUnits(api, r, *call.result);
            break;
        case F::kCurve:
        case F::kCurveDefault: RunCurve(hydrate, r, call); break;
        case F::kEmpirical:
            if (n < 0) {
                call.code = n;
                break;
            }
            RunEmpirical(hydrate, r, call, n);
            break;
        case F::kMethanolFit: RunMethanolFit(hydrate, call); break;
        }
        if (!trace.str().empty()) WriteRegressionTrace(trace.str());
    } catch (...) {
        if (!(point || curve)) throw;
        *call.result = curve ? "-12321" : prepared;
        *call.status = kFatalErrorMessage;
        call.code = TOV_E_FAIL;
    }
}

}  // namespace tov::special
