// A gas saturated with one of its components, and the water dew point.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "interface/exports/CompoundPropertyExports.h"
#include "interface/exports/ExportFrame.h"
#include "interface/special/SpecialCommands.h"
#include "tovpkg.h"

namespace tov::special {

namespace {

// Index of name among the package's compounds (exact), or -1.
long CompoundIndex(SpecialCall& call, const std::string& name)
{
    std::vector<std::string> names;
    std::string scratch;
    TovSelectedCompoundNames(call.pkg, names, scratch);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<long>(i);
    return -1;
}

// Finds water by name or by CAS number, going through the compounds in package order; the first
// one that matches either way is returned, so a renamed water is still found.
long WaterIndex(SpecialCall& call)
{
    std::vector<std::string> names;
    std::string scratch;
    TovSelectedCompoundNames(call.pkg, names, scratch);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameWordIgnoringCase(names[i], "WATER")) return static_cast<long>(i);
        std::string cas;
        if (TovSelectedCompoundStringProperty(call.pkg, static_cast<long>(i), "CASN", cas, scratch) == 0 &&
            cas == "7732-18-5")
            return static_cast<long>(i);
    }
    return -1;
}

}  // namespace

// Adds enough of the named component to the feed to force a second phase, flashes, and answers
// with the gas composition. The feed's composition is overwritten for that flash and written back
// at the end.
void SaturationCommand(SpecialCall& call, bool relative)
{
    if (call.CompoundCount() < 2) {
        call.Answer("I cannot calculate phase saturation composition for a pure component", "Error", TOV_E_FAIL);
        return;
    }
    std::string name;
    call.words->Word(name);
    const long k = CompoundIndex(call, name);
    if (k < 0) {
        call.Answer("Desired component for saturation [" + name + "] is not present in mixture", "Error", TOV_E_FAIL);
        return;
    }
    double s = 1.0;
    if (relative) {
        double percent = 100.0;
        call.words->Number(percent, "saturation percent");
        // Percent to fraction: 50 gives 0.5. Without a number in the command the default of 100
        // leaves the gas fully saturated.
        s = percent * 0.01;
    }
    double p = kUndefinedValue, t = kUndefinedValue;
    call.words->Pressure(p);
    call.words->Temperature(t);
    std::vector<double> values{p, t};
    call.ObjectFlash(0, {-1, -2}, values);
    std::vector<double> z;
    // z is both the base of the enriched mixture and the copy the feed is restored from, so it has
    // to be read before the write below.
    if (call.ReadComposition(call.feed, z) < 0 || z.size() <= static_cast<std::size_t>(k)) {
        call.Answer("Error calculating " + call.word + " (Try/Catch)", "Error", TOV_E_FAIL);
        return;
    }
    std::vector<double> x(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) x[i] = 0.5 * z[i];
    // Equal moles of feed and pure component k: a feed of {0.9, 0.1} with k = 1 becomes {0.45,
    // 0.55}, which still sums to 1.
    x[static_cast<std::size_t>(k)] = 0.5 * (1.0 + z[static_cast<std::size_t>(k)]);
    call.WriteComposition(call.feed, x);
    // The previous flash wrote its results into values, so the inputs are set again.
    values = {p, t};
    call.ObjectFlash(0, {-1, -2}, values);
    std::vector<double> y;
    call.ReadComposition(call.objects[0], y);
    const double beta = call.fractions[0];
    // A gas fraction strictly between 0 and 1 means the gas coexists with another phase; otherwise
    // its composition says nothing about saturation.
    if (beta <= 0.0 || beta >= 1.0 || y.size() != z.size()) {
        *call.result = "I could not find a saturated gas phase solution";
        *call.status = "Error";
    } else {
        // Scales the component and renormalises: {0.8, 0.2} with k = 1 and s = 0.5 becomes {0.8,
        // 0.1}, which divided by 0.9 gives about {0.889, 0.111}.
        y[static_cast<std::size_t>(k)] *= s;
        double sum = 0.0;
        for (double v : y) sum += v;
        std::string text;
        for (double v : y) text += call.Number(v / sum) + " ";
        *call.result = text;
        *call.status = "OK";
    }
    // Runs after either outcome above, and its return value becomes the call's code.
    call.code = call.WriteComposition(call.feed, z);
}

// Bisects on temperature at fixed pressure for the point where the water-rich liquid vanishes. Two
// flashes supply the starting interval, and each later flash shows on which side of that point the
// trial temperature lies.
void WaterDewPointCommand(SpecialCall& call)
{
    if (call.CompoundCount() < 2) {
        call.Answer("Pure component - water dew point is not defined", "Error", TOV_E_FAIL);
        return;
    }
    const long w = WaterIndex(call);
    if (w < 0) {
        call.Answer("Water is not present in mixture", "Error", TOV_E_FAIL);
        return;
    }
    double p = kUndefinedValue;
    call.words->Pressure(p);
    std::vector<double> values{p, kUndefinedValue};
    if (call.ObjectFlash(3, {-1, -2}, values, 0) < 0) {
        call.Answer("Could not find dew point temperature.", "Error", TOV_E_FAIL);
        return;
    }
    const double tDew = values[1];
    values = {p, kUndefinedValue};
    // If this flash fails, the lower end falls back to three quarters of the upper one: 400 gives
    // 300.
    const double tLow = call.ObjectFlash(2, {-1, -2}, values, 0) < 0 ? 0.75 * tDew : values[1];
    const std::size_t wi = static_cast<std::size_t>(w);
    // Which liquid (1 or 2) is rich in water beyond limit; previous when neither.
    auto waterRich = [&](double limit, int previous) {
        std::vector<double> x1, x2;
        call.ReadComposition(call.objects[1], x1);
        call.ReadComposition(call.objects[2], x2);
        int rich = previous;
        // The second test overrides the first, so liquid 2 wins when both exceed the limit.
        if (wi < x1.size() && x1[wi] > limit) rich = 1;
        if (wi < x2.size() && x2[wi] > limit) rich = 2;
        const std::vector<double>& x = rich == 2 ? x2 : x1;
        return std::pair<int, double>(rich, rich > 0 && wi < x.size() ? x[wi] : 0.0);
    };
    // Examines the liquids left in the working objects by the last flash. With 0 as previous, a
    // result of 0 means neither qualified; past this point rich is 1 or 2 and can index fractions.
    int rich = waterRich(0.5, 0).first;
    if (rich == 0) {
        call.Answer("Error bracketing solution - I could not find a water rich phase", "Error", TOV_E_FAIL);
        return;
    }
    // base is the last trial and range a signed distance from it. From 300 and 400 the first trial
    // is 350, the next 375 if water-rich liquid was found or 325 if not.
    double base = tLow, range = tDew - tLow;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double half = range * 0.5;
        const double t = base + half;
        values = {p, t};
        if (call.ObjectFlash(0, {-1, -2}, values) < 0) {
            call.Answer("Error calculating three phase flash.", "Error", TOV_E_FAIL);
            return;
        }
        const auto [now, water] = waterRich(0.9, rich);
        rich = now;
        // Moles of water in the water-rich liquid per mole of feed; practically none means the
        // trial is too hot, so the step turns downward.
        const double a = water * call.fractions[rich];
        const double step = a < 1e-10 ? -std::fabs(half) : std::fabs(half);
        // The step halves on each pass, so an interval of 100 gets below 1e-6 at the 27th flash,
        // well inside the limit of 100.
        if (std::fabs(step) < 1e-6 || a == 0.001) {
            call.Answer(FormatNumber(t, kAnswerWidth, kAnswerPrecision), "OK", 0);
            return;
        }
        base = t;
        range = step;
    }
    call.Answer("Too many bisections trying to locate water dew point", "Error", TOV_E_FAIL);
}

}  // namespace tov::special
