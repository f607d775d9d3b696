// The propertytable command: flashes the feed over a grid of two
// independent variables and writes chosen properties of one phase, with
// progress messages to the host callback and the host's stop request.
#include <string>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/InputRules.h"
#include "foundation/KYRException.h"
#include "interface/instance/CAPIInstance.h"
#include "interface/special/PropertyTableSpec.h"
#include "interface/special/SpecialCommands.h"
#include "tovpkg.h"

namespace tov::special {

namespace {

// Reads a table request word by word, checks its size and steps, then flashes the feed once for
// each pair of the two independent variables and appends the chosen phase's numbers to text. The
// order of the reads is the grammar of the command: names up to END, phase, GRID or lists, number
// format, layout, liquid count and one spare word. Size checks come before the loops so that an
// oversized table costs no flash. Inside the loops call.fractions and the value array carry inputs
// into each flash and results out of it, so both are set again for each state. The host can end
// the run through the callback's reply.
constexpr char kStopped[] = "User stopped calculations in Property Table.";
// These codes tell the host which kind of message it gets. They are copied into a variable before
// sending, since the callback takes the code by address.
constexpr long kStartCode = 10;
constexpr long kProgressCode = 11;
constexpr long kFinishedCode = 12;

// The first four stand for the phase arrays that the flash fills, in the same order; kFeed stands
// for the overall values instead.
enum class Phase { kVapour, kLiquid1, kLiquid2, kLiquid3, kFeed };

// Matches the exact upper-case words only; any other word, an empty one included, ends the command
// with an exception before a flash is run.
Phase PhaseOfWord(const std::string& word)
{
    if (word == "VAPOR") return Phase::kVapour;
    if (word == "LIQUID") return Phase::kLiquid1;
    if (word == "LIQUID2") return Phase::kLiquid2;
    if (word == "LIQUID3") return Phase::kLiquid3;
    if (word == "FEED") return Phase::kFeed;
    throw KYRException("Invalid phase specification");
}

// The rule of a value of an independent variable by its word: a
// temperature or pressure in K and kPa, any other (VF, enthalpy, entropy)
// finite.
std::string VariableFault(const std::string& name, double value)
{
    if (name == "TEMPERATURE") return input_rules::TemperatureFault(value);
    if (name == "PRESSURE") return input_rules::PressureFault(value);
    return input_rules::FiniteFault(value);
}

// Reads one value of the variable name and refuses it by its rule.
void ReadVariable(CommandWords& words, const std::string& name, double& out)
{
    const bool temperature = name == "TEMPERATURE", pressure = name == "PRESSURE";
    const std::string label = "value of " + name;
    if (temperature) words.Temperature(out, label.c_str());
    else if (pressure) words.Pressure(out, label.c_str());
    else words.Number(out, label.c_str());
}

// Words up to "END" or the end of the text, each read as a number (a word
// that is no number reads as 0); at most TOV_MAX_TABLE_POINTS of them.
std::vector<double> ReadList(CommandWords& words, const std::string& name)
{
    std::vector<double> list;
    std::string word;
    // A list also ends where the words run out, so the END after the last list may be missing; the
    // END after the first is what separates the two.
    while (words.Word(word) && word != "END") {
        const double value = CAtof(word.c_str());
        if (const std::string fault = VariableFault(name, value); !fault.empty())
            words.Refuse("value of " + name, word, fault);
        // Tested before the value is added, so a list of exactly TOV_MAX_TABLE_POINTS values
        // passes and the next one is refused.
        if (static_cast<long>(list.size()) == TOV_MAX_TABLE_POINTS)
            words.Refuse("LIST of " + name, "with more than " + CFormat("%ld", TOV_MAX_TABLE_POINTS) + " values",
                         "is above the ceiling " + CFormat("%ld", TOV_MAX_TABLE_POINTS));
        list.push_back(value);
    }
    return list;
}

// Refuses a table of more states than TOV_MAX_TABLE_POINTS before any flash.
void CheckTableSize(CommandWords& words, const char* form, long double states)
{
    if (states <= static_cast<long double>(TOV_MAX_TABLE_POINTS)) return;
    words.Refuse(std::string("property table ") + form + " of", CFormat("%.0Lf", states) + " states",
                 "is above the ceiling " + CFormat("%ld", TOV_MAX_TABLE_POINTS));
}

// A GRID of n values walks from `from` to `to` in n - 1 steps; a step of 0
// or a denormal one repeats one state.
void CheckGridStep(CommandWords& words, const std::string& name, double from, double to, long n)
{
    // Fewer than two values have no step to check, and this also keeps the division below from
    // dividing by zero.
    if (n < 2) return;
    const double step = (to - from) / static_cast<double>(n - 1);
    if (const std::string fault = input_rules::StepFault(step, to - from); !fault.empty())
        words.Refuse("GRID step of " + name, FormatDefaultDouble(step), fault);
}

// A table answers its states; one without any is no table.
void CheckTableHasStates(CommandWords& words, const char* form, std::size_t n1, std::size_t n2)
{
    if (n1 == 0 || n2 == 0)
        words.Refuse("property table", form, "has no states (" + CFormat("%zu", n1) + " by " + CFormat("%zu", n2) + ")");
}

// Adds the step repeatedly: 300 to 400 in 5 values gives a step of 25 and the list 300, 325, 350,
// 375, 400. The 1e-38 vanishes beside a count of two or more and matters only for a count of 1,
// where it replaces a division by zero; the huge step that results is never used, because the
// start value is stored before the step is added.
std::vector<double> Grid(double from, double to, long count)
{
    std::vector<double> list;
    if (count < 1) return list;
    const double step = (to - from) / (static_cast<double>(count - 1) + 1e-38);
    double value = from;
    for (long i = 0; i < count; ++i) {
        list.push_back(value);
        value += step;
    }
    return list;
}

}  // namespace

void PropertyTableCommand(CAPIInstance& api, SpecialCall& call)
{
    CommandWords& words = *call.words;
    PropertyTableSpec spec;
    std::string word;
    while (words.Word(word) && word != "END") spec.AddName(word);
    spec.Validate();
    // One flash kind serves the whole table, since it follows from the names and not from the
    // values.
    const long kind = spec.FlashKind();

    words.Word(spec.mode);
    const Phase phase = PhaseOfWord(spec.mode);
    words.Word(word);
    // Any word other than GRID, not just LIST, leads to the two lists below.
    if (word == "GRID") {
        double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
        long n1 = 0, n2 = 0;
        ReadVariable(words, spec.names[0], a);
        ReadVariable(words, spec.names[0], b);
        words.Count(n1, "GRID N1", TOV_MAX_TABLE_POINTS);
        ReadVariable(words, spec.names[1], c);
        ReadVariable(words, spec.names[1], d);
        words.Count(n2, "GRID N2", TOV_MAX_TABLE_POINTS);
        // The factors are widened before they are multiplied, so two large counts cannot overflow
        // a long and slip under the ceiling. The checks stand before Grid so that a refused table
        // allocates no lists.
        CheckTableSize(words, "GRID", static_cast<long double>(n1) * static_cast<long double>(n2));
        CheckTableHasStates(words, "GRID", static_cast<std::size_t>(n1), static_cast<std::size_t>(n2));
        CheckGridStep(words, spec.names[0], a, b, n1);
        CheckGridStep(words, spec.names[1], c, d, n2);
        spec.firstValues = Grid(a, b, n1);
        spec.secondValues = Grid(c, d, n2);
    } else {
        spec.firstValues = ReadList(words, spec.names[0]);
        spec.secondValues = ReadList(words, spec.names[1]);
        CheckTableSize(words, "LIST", static_cast<long double>(spec.firstValues.size()) *
                                          static_cast<long double>(spec.secondValues.size()));
        CheckTableHasStates(words, "LIST", spec.firstValues.size(), spec.secondValues.size());
    }
    words.Word(spec.format);
    PropertyValueFormat format;
    // DEFAULT stands for a fixed exponent format; an unusable format is answered as an error
    // before the host hears of a start.
    if (!format.Parse(spec.format == "DEFAULT" ? std::string(" %12.5e ") : spec.format)) {
        call.Answer("Invalid number format", "Error", TOV_E_FAIL);
        return;
    }
    words.Word(spec.layout);
    const bool xyz = spec.layout == "XYZ";
    std::string liquidWord;
    words.Word(liquidWord);
    // Only the exact word 3 asks for a third liquid; anything else gives the vapour and two
    // liquids.
    const bool threeLiquids = liquidWord == "3";
    words.Word(word);  // read and not used

    const long m = static_cast<long>(spec.ids.size());
    const bool firstVF = spec.names[0] == "VF", secondVF = spec.names[1] == "VF";
    const std::size_t n1 = spec.firstValues.size(), n2 = spec.secondValues.size();
    const long total = static_cast<long>(n1 * n2);

    // Output words after the two independent variables; each with the index
    // of its id (-1 for VF).
    std::vector<long> outputIndex;
    // VF travels in call.fractions and has no id, so with VF as an independent variable only one
    // id precedes the outputs. For PRESSURE, TEMPERATURE, VF and one more property the indices are
    // -1 and 2: the VF output uses up no id.
    long idIndex = (firstVF || secondVF) ? 1 : 2;
    for (std::size_t j = 2; j < spec.names.size(); ++j)
        outputIndex.push_back(spec.names[j] == "VF" ? -1 : idIndex++);

    // XYZ keeps one block of text for each output, the other layout a single text with one row for
    // each state. An XYZ block opens with the undefined number as its corner and then the second
    // variable's values; with 3 first and 4 second values it holds 5 + 3 * 5 = 20 numbers.
    std::vector<std::string> texts(xyz ? outputIndex.size() : 1);
    if (xyz)
        for (std::string& text : texts) {
            text = format.Format(kUndefinedValue);
            for (double x2 : spec.secondValues) text += format.Format(x2);
        }

    long code = kStartCode;
    // A reply of 1 or more is the host's request to stop. At this point there are no results, so
    // the answer is the stop text with a failure code.
    if (api.SendCallbackMessage("Starting calculations", &code) >= 1) {
        api.SendCallbackMessage("User aborted Property Table", &code);
        call.Answer(kStopped, kStopped, TOV_E_FAIL);
        return;
    }
    std::vector<double> values(static_cast<std::size_t>(m), kUndefinedValue);
    // The last array reaches the flash only when three liquids are asked for; otherwise LIQUID3
    // answers the undefined number throughout.
    std::vector<std::vector<double>> arrays(4, std::vector<double>(static_cast<std::size_t>(m), kUndefinedValue));
    bool stop = false;
    long k = 0;
    for (std::size_t i = 0; i < n1 && !stop; ++i) {
        const double x1 = spec.firstValues[i];
        for (std::size_t j = 0; j < n2 && !stop; ++j) {
            const double x2 = spec.secondValues[j];
            // The flash writes into values, so it is cleared to keep one state's results from
            // entering the next as inputs.
            std::fill(values.begin(), values.end(), kUndefinedValue);
            if (m > 0) values[0] = x1;
            // With VF first, x1 becomes the phase split and x2 moves into slot 0, the only slot an
            // independent variable has then. An x1 of 0.25 sets the fractions to 0.25, 0.75 and 0.
            if (firstVF) {
                call.fractions[0] = x1;
                call.fractions[1] = 1.0 - x1;
                call.fractions[2] = 0.0;
                if (m > 0) values[0] = x2;
            } else if (m > 1) {
                values[1] = x2;
            }
            // The same split with VF as the second variable; x1 already sits in slot 0.
            if (secondVF) {
                call.fractions[0] = x2;
                call.fractions[1] = 1.0 - x2;
                call.fractions[2] = 0.0;
            }
            call.fractions[3] = 0.0;
            // The row label of each XYZ block, written once when a new first value starts and
            // ahead of that row's numbers.
            if (xyz && j == 0)
                for (std::string& text : texts) text += format.Format(x1);
            std::string flashResult, flashStatus;
            api.KYRFlash3(call.pkg, call.feed, flashResult, flashStatus, call.objects, call.fractions, m, kind,
                          spec.ids.data(), values.data(), arrays[0].data(), arrays[1].data(), arrays[2].data(),
                          threeLiquids ? arrays[3].data() : nullptr, *call.message);
            if (!xyz) texts[0] += format.Format(x1) + format.Format(x2);
            const std::vector<double>& chosen = phase == Phase::kVapour    ? arrays[0]
                                                : phase == Phase::kLiquid1 ? arrays[1]
                                                : phase == Phase::kLiquid2 ? arrays[2]
                                                : phase == Phase::kLiquid3 ? arrays[3]
                                                                           : values;
            for (std::size_t p = 0; p < outputIndex.size(); ++p) {
                const long index = outputIndex[p];
                // Read after the flash, so a VF output is the vapour fraction it left, whichever
                // phase was chosen.
                const double v = index < 0 ? call.fractions[0]
                                 : static_cast<std::size_t>(index) < chosen.size()
                                     ? chosen[static_cast<std::size_t>(index)]
                                     : kUndefinedValue;
                texts[xyz ? p : 0] += format.Format(v);
            }
            // Rows of the plain layout end with the phase fractions, four with a third liquid and
            // three without; XYZ blocks leave them out.
            if (!xyz)
                for (int f = 0; f < (threeLiquids ? 4 : 3); ++f) texts[0] += format.Format(call.fractions[f]);
            ++k;
            const double percent = 100.0 * static_cast<double>(k) / static_cast<double>(total);
            // The host is asked only at each hundredth state, so a stop takes effect there and a
            // table of fewer than 100 states cannot be stopped once begun. With 250 states,
            // messages go out at 100 (40.00%) and 200, then the finishing one at 250.
            if (k % 100 == 0) {
                code = kProgressCode;
                const std::string progress = CFormat("Performing flash calculation %li %s %li %s%1.2f%s \n", k, "of",
                                                     total, "(", percent, "%)");
                if (api.SendCallbackMessage(progress, &code) >= 1) {
                    // Ends both loops through their conditions once this state is done; its
                    // numbers are already in the text.
                    stop = true;
                    api.SendCallbackMessage(CFormat("User stopped flash calculations at %li %s %li %s%1.2f%s \n", k,
                                                    "of", total, "(", percent, "%)"),
                                            &code);
                }
            }
            if (k == total) {
                code = kFinishedCode;
                api.SendCallbackMessage(CFormat("Finished calculations %li %s %li %s \n", k, "of", total, "(100%)"),
                                        &code);
            }
        }
    }
    std::string joined;
    for (const std::string& text : texts) joined += text;
    // A stopped run still answers the rows written so far with code 0, and only the status tells
    // that the table is partial.
    call.Answer(joined, stop ? kStopped : "OK", 0);
}

}  // namespace tov::special
