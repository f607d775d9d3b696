// Critical points, enthalpy of vaporisation, gas-oil ratio, heating values,
// Wobbe indices, octane numbers, pseudocritical values, Joule-Thomson
// coefficient, liquid viscosity and pH of the feed.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/InputRules.h"
#include "interface/exports/ExportFrame.h"
#include "interface/exports/FlashExports.h"
#include "interface/exports/StabilityLimitExports.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/SpecialCommands.h"
#include "tovpkg.h"

namespace tov::special {

namespace {

// The answer of a critical command: both numbers for the point (pressure
// first), one for the temperature or the pressure.
std::string CriticalAnswer(SpecialCall& call, int which, double p, double t)
{
    if (which == 0) {
        const std::string first = call.Number(p);
        return first + " " + call.Number(t);
    }
    return call.Number(which == 1 ? t : p);
}

// A start estimate of the critical point: 0 or the undefined number (no
// estimate; a missing word is none either) or a value within lowest and
// highest.
void EstimateWord(SpecialCall& call, double& out, const char* name, double lowest, double highest, const char* unit)
{
    std::string word;
    if (!call.words->Word(word)) return;
    const char* end = nullptr;
    const double v = CStrtod(word.c_str(), &end);
    if (end == word.c_str()) call.words->Refuse(name, word, "is not a number");
    if (const std::string fault = input_rules::FiniteFault(v); !fault.empty()) call.words->Refuse(name, word, fault);
    if (v != 0.0 && v != kUndefinedValue && !(v >= lowest && v <= highest))
        call.words->Refuse(name, word,
                           "must be 0 (no estimate) or lie within " + FormatDefaultDouble(lowest) + " and " +
                               FormatDefaultDouble(highest) + " " + unit);
    out = v == 0.0 ? kUndefinedValue : v;
}

}  // namespace

void CriticalPointCommand(SpecialCall& call, int which)
{
    call.result->clear();
    *call.status = "OK";
    double p = kUndefinedValue, t = kUndefinedValue;
    // An estimate of 0 means "none"; any other must lie in the range the
    // calculation starts from, never be dropped as if it had not been given.
    EstimateWord(call, p, "pressure estimate", 1e-6, 1e7, "kPa");
    EstimateWord(call, t, "temperature estimate", 20.0, 5000.0, "K");
    long flag = 3;
    if (p == kUndefinedValue || t == kUndefinedValue) {
        p = t = kUndefinedValue;
        flag = 2;
    }
    const long n = call.CompoundCount();
    std::vector<double> x;
    if (n >= 1) call.code = call.ReadComposition(call.feed, x);
    const std::string undefined = which == 0 ? call.Undefined() + " " + call.Undefined() : call.Undefined();
    *call.result = undefined;
    if (call.code != 0 || n < 1) return;
    call.code = TovCriticalPoint(call.pkg, flag, n, x.data(), &p, &t, 3, *call.message);
    if (call.code < 0) {
        *call.status = "Error";
        return;
    }
    // The undefined answer took the padded first place; the numbers start afresh.
    call.numberWritten = false;
    *call.result = CriticalAnswer(call, which, p, t);
    *call.status = "OK";
}

void MechanicalCriticalCommand(SpecialCall& call, int which)
{
    call.result->clear();
    *call.status = "OK";
    std::vector<double> v;
    call.code = call.ReadFeedValues({74, 76}, v, 3);
    if (call.code < 0) {
        *call.result = which == 0 ? call.Undefined() + " " + call.Undefined() : call.Undefined();
        *call.status = "Error";
        return;
    }
    *call.result = CriticalAnswer(call, which, v[0], v[1]);
}

void EnthalpyOfVaporisationCommand(SpecialCall& call, bool constantPressure)
{
    double x = kUndefinedValue;
    if (constantPressure) call.words->Pressure(x);
    else call.words->Temperature(x);
    const std::vector<long> ids{-1, -2, 8};
    const std::vector<double> start{constantPressure ? x : kUndefinedValue, constantPressure ? kUndefinedValue : x, kUndefinedValue};
    const std::string tail = std::string("Vapourization at constant ") + (constantPressure ? "pressure" : "temperature");
    std::vector<double> values = start;
    if (call.ObjectFlash(constantPressure ? 3 : 7, ids, values) < 0) {
        call.Answer("Error calculating dew point for Enthalpy of " + tail, "Error", TOV_E_FAIL);
        return;
    }
    const double hDew = values[2];
    values = start;
    if (call.ObjectFlash(constantPressure ? 2 : 6, ids, values) < 0) {
        call.Answer("Error calculating bubble point for Enthalpy of " + tail, "Error", TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(hDew - values[2]), "OK", 0);
}

void GasOilRatioCommand(CAPIInstance& api, SpecialCall& call)
{
    if (call.code < 0) {
        call.Answer("Error calculating GOR ", "Error", TOV_E_FAIL);
        return;
    }
    // Six numbers: the third or fourth below 0 asks for the package's
    // liquid-volume basis instead of 101.325 kPa and 60 F; the others only
    // hold their places (the last two are always the standard conditions).
    double words[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (double& v : words) call.words->Number(v);
    double t = kTemperature60F, p = kStandardPressure;
    if (words[2] < 0.0 || words[3] < 0.0) api.TovGetLiquidVolumeBasis(call.pkg, t, p, *call.message);
    std::vector<double> values{p, t};
    call.ObjectFlash(0, {-1, -2}, values);
    const long ids[4] = {-1, -2, 0, 2};
    double v[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        double read[4] = {0.0, 0.0, 0.0, 0.0};
        std::string scratch;
        TovGetMultipleObjectDoubleValuesWithUnit(call.pkg, call.objects[i], 4, ids, read, 0, scratch);
        v[i] = read[3];
    }
    const double* f = call.fractions;
    // A ratio over no liquid is no number: the feed has none to give.
    const double liquid = v[1] * f[1] + v[2] * f[2];
    const double gor = v[0] * f[0] / liquid;
    if (!(liquid > 0.0) || !std::isfinite(gor) || gor < 0.0) {
        call.Answer("Error calculating GOR: the feed has no liquid at the standard conditions", "Error", TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(gor), "OK", 0);
}

void FeedValueCommand(SpecialCall& call, long id, bool perMass, bool undefinedIsError)
{
    std::vector<double> v;
    const long read = call.ReadFeedValues({id, 0}, v, 0);
    if (read < 0 || (undefinedIsError && v[0] == kUndefinedValue)) {
        call.Answer("Error calculating " + call.word, "Error", TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(perMass ? v[0] / v[1] : v[0]), "OK", 0);
}

void PseudocriticalCommand(SpecialCall& call, long id)
{
    std::vector<double> v;
    call.code = call.ReadFeedValues({id}, v, 0);
    *call.result = call.Number(v[0]);
    *call.status = "OK";
}

void JouleThomsonCommand(SpecialCall& call)
{
    double t = kUndefinedValue, p = kUndefinedValue;
    call.words->Temperature(t);
    call.words->Pressure(p);
    std::vector<double> values{p, t, kUndefinedValue};
    // The coefficient is read back, never set: only P and T go on the feed.
    call.SetFeedValues({-1, -2}, {p, t}, 3);
    values.resize(3);
    const std::vector<long> ids{-1, -2, 59};
    if (TovEquilibriumObjectFlashWithProps(call.pkg, 0, 0, 2, 0, 0, call.feed, call.objects, call.fractions, 3,
                                           ids.data(), values.data(), 3, *call.message) < 0) {
        call.Answer("Error calculating PT Flash for Joule-Thomson coefficient calculation", "Error", TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(values[2]), "OK", 0);
}

void LiquidViscosityCommand(CAPIInstance& api, SpecialCall& call)
{
    double t = kUndefinedValue;
    call.words->Temperature(t);
    double p = kStandardPressure;
    std::string text, state;
    api.KYRBubblePressure(call.pkg, call.feed, text, state, call.objects, nullptr, t, &p, *call.message);
    if (p < kStandardPressure) {
        p = kStandardPressure;
        LogInterfaceDebug("Calculated at 101.325 kPa");
    } else {
        LogInterfaceDebug("Calculated at " + CFormat("%g", p) + " kPa (saturation pressure)");
    }
    const long ids[4] = {-1, -2, 19, 52};
    double values[4] = {p, t, 0.0, 0.0};
    double phases[4][4] = {};
    text.clear();
    if (api.KYRFlash3(call.pkg, call.feed, text, state, call.objects, call.fractions, 4, 0, ids, values, phases[0],
                      phases[1], phases[2], nullptr, *call.message) < 0) {
        call.Answer("Error in PT flash when calculating Liquid Viscosity", "Error", TOV_E_FAIL);
        return;
    }
    // The first liquid's slot of a feed that forms none holds no liquid's
    // value (a vapour-like root at best).
    if (!(call.fractions[1] > 0.0) || !IsUsableValue(phases[1][2]) || !IsUsableValue(phases[1][3])) {
        call.Answer("Error calculating Liquid Viscosity: the feed forms no liquid at " + CFormat("%g", t) + " K and " +
                        CFormat("%g", p) + " kPa",
                    "Error", TOV_E_FAIL);
        return;
    }
    const std::string first = call.Number(phases[1][2]);
    call.Answer(first + " " + call.Number(phases[1][3]), "OK", 0);
}

void PhCommand(SpecialCall& call, bool readInputs)
{
    double t = kUndefinedValue, p = kUndefinedValue;
    if (readInputs) {
        // Checked against the command's own ranges below.
        call.words->Number(t, "temperature");
        call.words->Number(p, "pressure");
    } else {
        // The bare word: at the feed's own state.
        std::vector<double> state;
        call.ReadFeedValues({-2, -1}, state, 0);
        t = state[0];
        p = state[1];
    }
    if (!(t >= 20.0 && t <= 1e4) || !(p >= 1e-9 && p <= 1e12)) {
        call.Answer("Invalid input data", "Error", TOV_E_FAIL);
        return;
    }
    call.SetFeedValues({-1, -2}, {p, t}, 0);
    std::vector<double> v;
    if (call.ReadFeedValues({39}, v, 0) != 0) {
        call.Answer("Error calculating PH", "Error", TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(v[0]), "OK", 0);
}

}  // namespace tov::special
