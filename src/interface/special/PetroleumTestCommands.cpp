// Petroleum test commands: cetane index, flash point, pour point, PNA split,
// Reid vapour pressure, the H2S K-value chart and the Whitson gamma split.
// Each flashes the feed at its test conditions and applies its correlation.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/PetroleumCorrelations.h"
#include "interface/special/SpecialCommands.h"
#include "tovpkg.h"

namespace tov::special {

// Turns the words and the feed of a call into one answer each: a flash or a property read supplies
// the numbers, a correlation from PetroleumCorrelations.h converts them, and call.Answer writes
// text, status and code. The commands keep nothing between calls; feed, phase objects, fractions
// and message all belong to the SpecialCall. A flash takes its inputs from the same value array in
// which it leaves its results, so the order of the ids fixes the meaning of the slots. The H2S and
// Whitson commands work from words alone and run no flash.
void CetaneNumberCommand(CAPIInstance& api, SpecialCall& call)
{
    std::string text, state;
    double pb = kUndefinedValue;
    api.KYRBubblePressure(call.pkg, call.feed, text, state, call.objects, call.fractions, kSixtyFahrenheit, &pb,
                          *call.message);
    const long ids[3] = {-1, -2, 3};
    // The slots follow ids: pressure, temperature, then the density that the flash fills in. One
    // kPa above the bubble pressure keeps the feed on the liquid side at 60 F, so the density is a
    // liquid's.
    double values[3] = {pb + 1.0, kSixtyFahrenheit, kUndefinedValue};
    // The flash reads text as well as writing it, as the "VOLUME" of ReidVapourPressureCommand
    // shows, so what the bubble point call left there must go first.
    text.clear();
    // The correlation is applied whatever the flashes answered.
    api.KYRFlash3(call.pkg, call.feed, text, state, call.objects, call.fractions, 3, 0, ids, values, nullptr,
                  nullptr, nullptr, nullptr, *call.message);
    call.Answer(call.Number(CetaneIndexFromDensity(values[2])), "OK", 0);
}

void FlashPointCommand(CAPIInstance& api, SpecialCall& call)
{
    CommandWords cut("D86 10");
    std::string text, state;
    double t10 = kUndefinedValue;
    // Only a return of 0 counts as a D86 10 % temperature; any other sends the command to the
    // bubble temperature at standard pressure, and only if that fails too is there an error.
    if (api.KYRDistillationCurves("CUTTEMPERATURE", cut, call.pkg, *call.message, state, text, call.feed, kAnswerWidth,
                                  kAnswerPrecision) == 0) {
        t10 = CAtof(text.c_str());
    } else {
        text.clear();
        if (api.KYRBubbleTemperature(call.pkg, call.feed, text, state, call.objects, call.fractions, kStandardPressure,
                                     &t10, *call.message) < 0) {
            call.Answer("Could not find bubble point temperature.", "Error", TOV_E_FAIL);
            return;
        }
    }
    call.Answer(call.Number(FlashPointFromT10(t10)), "OK", 0);
}

void PourPointCommand(SpecialCall& call)
{
    const std::vector<long> ids = {-1, -2, 0, 3, 52};
    std::vector<double> values = {kStandardPressure, 0.0, 0.0, 0.0, 0.0};
    // Kind 2 is the bubble point at a given pressure: it keeps values[0] and solves for the
    // temperature in values[1].
    if (call.ObjectFlash(2, ids, values) < 0) {
        call.Answer("Could not find bubble point temperature in Pour Point calculation.", "Error", TOV_E_FAIL);
        return;
    }
    // Saved here because the next statement refills values for the second flash, at 100 F, while
    // the boiling point is still needed for the warning below.
    const double tb = values[1];
    values = {kStandardPressure, kHundredFahrenheit, 0.0, 0.0, 0.0};
    if (call.ObjectFlash(0, ids, values) < 0) {
        call.Answer("Could not find physical properties in Pour Point calculation.", "Error", TOV_E_FAIL);
        return;
    }
    // Density over that of water at 60 F gives the specific gravity: 850 kg/m3 becomes 850 /
    // 999.022 = 0.851.
    const double pour = PourPointCorrelation(values[3] / kWaterDensity60F, values[2], 1e8 * values[4]);
    // A low boiling point only lowers the status to Warning; the number is still answered and the
    // code stays 0, whereas the warnings of PnaCommand and H2SKValueCommand carry code 1.
    if (tb <= kHundredFahrenheit) {
        *call.message = "Boiling point is less then 100 F. The predicted pour point is unreliable";
        call.Answer(call.Number(pour), "Warning", 0);
    } else {
        call.Answer(call.Number(pour), "OK", 0);
    }
}

void PnaCommand(CAPIInstance& api, SpecialCall& call)
{
    std::string text, state;
    double n = kUndefinedValue;
    const long got = api.KYRRefractiveIndex(call.pkg, call.feed, text, state, call.objects, call.fractions, &n, kAnswerWidth,
                                            kAnswerPrecision, *call.message);
    if (got < 0 || n <= 0.0) {
        call.Answer("Error calculating refractive index in PNA calculation", "Error", TOV_E_FAIL);
        return;
    }
    const std::vector<long> ids = {-1, -2, 0, 3, 52};
    // Kind 6 is the bubble point at a given temperature, so here the second slot is the input and
    // the pressure in the first is solved for.
    std::vector<double> values = {0.0, kHundredFahrenheit, 0.0, 0.0, 0.0};
    if (call.ObjectFlash(6, ids, values) < 0) {
        call.Answer("Error calculating bubble pressure in PNA calculation", "Error", TOV_E_FAIL);
        return;
    }
    const double mw = values[2];
    const PnaFractions f = PnaSplit(n, values[3], mw, 1e8 * values[4]);
    // Formatted in a statement of its own because call.Number treats the first number of an answer
    // differently, and C++ does not fix the order in which the operands of a + are evaluated.
    const std::string first = call.Number(f.paraffins);
    const std::string answer = first + " " + call.Number(f.naphthenes) + " " + call.Number(f.aromatics);
    // Both limits belong to the valid range: 70 and 600 themselves answer OK.
    if (mw < 70.0) {
        *call.message = "Molecular weight is too low, values extrapolated. API 2B4.1 is defined for MW >= 70";
        call.Answer(answer, "Warning", 1);
    } else if (mw > 600.0) {
        *call.message = "Molecular weight is too high, values extrapolated. API 2B4.1 is defined for MW <= 600";
        call.Answer(answer, "Warning", 1);
    } else {
        call.Answer(answer, "OK", 0);
    }
}

void ReidVapourPressureCommand(CAPIInstance& api, SpecialCall& call, bool d323)
{
    // The vapour share of the test vessel by volume: 0.8 against 0.2 is four parts vapour to one
    // of liquid for D-323, and 2/3 against 1/3 is two to one for D-1267. The text "VOLUME" goes
    // with these fractions into the flash, which solves for the pressure at 100 F in values[0].
    const double f = d323 ? 0.8 : 0.6666666666666666;
    call.fractions[0] = f;
    call.fractions[1] = 1.0 - f;
    call.fractions[2] = 0.0;
    const long ids[2] = {-1, -2};
    double values[2] = {0.0, kHundredFahrenheit};
    std::string text = "VOLUME", state;
    if (api.KYRFlash3(call.pkg, call.feed, text, state, call.objects, call.fractions, 2, 5, ids, values, nullptr,
                      nullptr, nullptr, nullptr, *call.message) < 0) {
        call.Answer(d323 ? "Error calculating RVP procedure D-323" : "Error calculating RVP procedure D-1267", "Error",
                    TOV_E_FAIL);
        return;
    }
    call.Answer(call.Number(values[0]), "OK", 0);
}

void H2SKValueCommand(SpecialCall& call)
{
    double t = kUndefinedValue, p = kUndefinedValue;
    call.words->Temperature(t);
    call.words->Pressure(p);
    const std::string k = call.Number(GpsaH2SKValue(t, p));
    if (GpsaH2SKValueExtrapolated(t, p)) {
        *call.message = "H2S k-value extrapolated from GPSA figure 25-24";
        call.Answer(k, "Warning", 1);
    } else {
        call.Answer(k, "OK", 0);
    }
}

void WhitsonGammaCommand(SpecialCall& call)
{
    long count = 0;
    double mw = kUndefinedValue, interval = kUndefinedValue, sg = kUndefinedValue, kw = kUndefinedValue, alpha = kUndefinedValue,
           eta = kUndefinedValue;
    call.words->Count(count, "number of cuts");
    // The order of this list is the order of the words in the command, so moving an entry changes
    // what the caller must write.
    for (double* v : {&mw, &interval, &sg, &kw, &alpha, &eta}) call.words->Number(*v);
    std::vector<GammaCut> cuts;
    // Counts beyond the split's buffer reach its own refusal.
    const std::string refusal = WhitsonGammaSplit(count, mw, interval, sg, kw, alpha, eta, cuts);
    if (!refusal.empty()) {
        call.Answer(refusal, "Error", TOV_E_FAIL);
        return;
    }
    // Four numbers a cut, each closed by a semicolon, the last one included: three cuts give
    // twelve numbers and twelve semicolons.
    std::string answer;
    for (const GammaCut& cut : cuts)
        for (double v : {cut.molecularWeight, cut.boilingPoint, cut.density, cut.moleFraction})
            answer += call.Number(v) + ";";
    call.Answer(answer, "OK", 0);
}

}  // namespace tov::special
