/*
 * Follows a straight path of mixtures between two fluids and writes one tab-separated line of
 * results per position to a text file. Calculate opens the file, SetUp registers the feed and
 * three phase objects and reads the end points, and RunPath computes each position and hands it to
 * the line writers. These steps share the current state, phase fractions and composition through
 * members, so a line must be written before the next position is computed. TearDown releases the
 * objects and buffers, also after a failed run.
 */
#include "regression/KYRExperiment.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/RegressionFlashArguments.h"
#include "regression/RegressionText.h"
#include "regression/RegressionVariableTable.h"
#include "tovpkg.h"

namespace {

constexpr int32_t kPhaseFractionId = -5;
constexpr int32_t kPressureId = -1;
constexpr int32_t kTemperatureId = -2;
// Cannot clash with a real flash kind, as those returned by ExperimentFlashKind are zero or
// positive.
constexpr int32_t kNoKind = -12321;
constexpr long kInternalUnits = 0;
constexpr long kScalarUnitSet = 3;
constexpr long kKeepArray = 0;

constexpr char kInvalidCombination[] = "\nInvalid combination of intensive variables for flash calculations";
constexpr char kIncompleteFluids[] =
    "\nIncomplete experiment: two fluids with two specifications and a composition for every compound are needed";

// The object names in the form the exports read them in the host's string
// mode, so the objects are registered under these names in either mode.
std::string ExportText(const std::string& text)
{
    // In mode 1 a string starts with a byte holding its length, which is why the text is cut at
    // 255 characters. "FlashFeed" becomes the byte 9 followed by its nine characters.
    if (StringMode != 1) return text;
    const size_t n = std::min<size_t>(text.size(), 255);
    std::string out(1, static_cast<char>(static_cast<unsigned char>(n)));
    out.append(text, 0, n);
    return out;
}

std::string RealExperiment(double value) { return tov::regression::RealText("%16.9e", value) + "\t"; }

}  // namespace

// Sorting the two ids makes their order irrelevant: (-1, -2) and (-2, -1) both give kind 0. A pair
// not listed gives kNoKind, which Calculate reports instead of running the path.
int32_t ExperimentFlashKind(int32_t first, int32_t second)
{
    const int32_t a = std::min(first, second), b = std::max(first, second);
    if (a == -2 && b == -1) return 0;
    if (a == -5 && b == -1) return 1;
    if (a == -1 && b == 8) return 4;
    if (a == -5 && b == -2) return 5;
    if (a == -1 && b == 9) return 9;
    if (a == -2 && b == 8) return 16;
    return kNoKind;
}

void KYRExperiment::Write(const std::string& text)
{
    // Does nothing without an open file, so the writers need no test of their own.
    if (file_ != nullptr) std::fputs(text.c_str(), file_);
}

void KYRExperiment::Calculate(bool flash)
{
    flashRequested = flash;
    // The location comes from the case file: whoever may run a case file may
    // overwrite any file this process may write.
    file_ = reportLocation.empty() ? nullptr : std::fopen(reportLocation.c_str(), "w");
    // Leaves before SetUp, so no object is registered when there is nowhere to write.
    if (file_ == nullptr) return;
    // Exceptions end here so that the objects are still released and the file is still closed. The
    // lines already written remain in the file.
    try {
        SetUp();
        // RunPath indexes these vectors without checks, so their sizes are tested here. SetUp has
        // already fixed compoundCount, clamped at zero, which keeps the casts valid.
        const bool complete = fluids.size() >= 2 && fluids[0].specificationIds.size() >= 2 &&
                              fluids[0].specificationValues.size() >= 2 &&
                              fluids[1].specificationValues.size() >= 2 &&
                              fluids[0].composition.size() >= static_cast<size_t>(compoundCount) &&
                              fluids[1].composition.size() >= static_cast<size_t>(compoundCount);
        // Tested first, because with no compounds any composition would be long enough and the
        // real cause would go unreported.
        if (compoundCount <= 0)
            Write(tov::regression::Format("\nNo package with compounds has the handle %ld", long(packageHandle)));
        else if (!complete)
            Write(kIncompleteFluids);
        else if (flashKind == kNoKind)
            Write(kInvalidCombination);
        else
            RunPath();
    } catch (...) {
    }
    // Has its own handler so that an exception while releasing cannot skip the fclose below.
    try {
        TearDown();
    } catch (...) {
    }
    std::fclose(file_);
    file_ = nullptr;
}

void KYRExperiment::SetUp()
{
    long pkg = packageHandle, code = 0;
    // The order fixes the meaning of phaseObjects for the rest of the class: 0 is the vapour, 1
    // the first liquid and 2 the aqueous liquid, which WriteProperty selects as "Liquid2".
    long* const handles[4] = {&feed, &phaseObjects[0], &phaseObjects[1], &phaseObjects[2]};
    const char* const names[4] = {"FlashFeed", "VapourStream", "LiquidStream", "AqueousStream"};
    for (int k = 0; k < 4; ++k) TovRegisterObject(&pkg, ExportText(names[k]).c_str(), handles[k], &code);

    // A Properties list clears the names but not their phases: the current
    // names are the last ones set, and so are their phases.
    propertyRecords.clear();
    // Takes the phases from the tail of the list. With five phases and two properties the offset
    // is 3, so the properties use phases 3 and 4. With fewer phases than properties the offset is
    // 0 and the missing ones become empty.
    const size_t offset = propertyPhases.size() > properties.size() ? propertyPhases.size() - properties.size() : 0;
    for (size_t k = 0; k < properties.size(); ++k) {
        const RegressionVariableRow* row = FindRegressionVariable(properties[k]);
        // An unknown name gets no column. The phase position follows k, so the properties after it
        // keep their own phases.
        if (row == nullptr) continue;
        const size_t p = offset + k;
        propertyRecords.push_back({row->id, row->perCompound, p < propertyPhases.size() ? propertyPhases[p] : ""});
    }

    long count = 0;
    TovGetSelectedCompoundCount(&pkg, &count, &code);
    compoundCount = static_cast<int32_t>(std::max(count, 0L));
    work.assign(static_cast<size_t>(compoundCount), 0.0);
    values.assign(static_cast<size_t>(compoundCount), kUndefinedValue);

    // Set before the early returns, so that incomplete fluids never leave the kind of an earlier
    // run.
    flashKind = kNoKind;
    if (fluids.size() < 2) return;
    const KYRExperimentFluid& start = fluids[0];
    const KYRExperimentFluid& end = fluids[1];
    if (start.specificationIds.size() < 2 || start.specificationValues.size() < 2 ||
        end.specificationValues.size() < 2)
        return;
    // The ids come from the first fluid alone; the values of the second are taken to be in the
    // same order.
    firstId = start.specificationIds[0];
    secondId = start.specificationIds[1];
    firstStart = start.specificationValues[0];
    secondStart = start.specificationValues[1];
    firstEnd = end.specificationValues[0];
    secondEnd = end.specificationValues[1];
    flashKind = ExperimentFlashKind(firstId, secondId);
}

void KYRExperiment::RunPath()
{
    long pkg = packageHandle, code = 0;
    const long nc = compoundCount;
    const std::vector<double>& start = fluids[0].composition;
    const std::vector<double>& end = fluids[1].composition;
    // Positions are handled from last to first, so the lines appear in reverse order of the list.
    for (size_t k = positions.size(); k-- > 0;) {
        const double f = positions[k];
        // f is the share of the first fluid: 1 gives the start and 0 the end. With f = 0.25, start
        // 0.8 and end 0.4, the fraction is 0.75 * 0.4 + 0.25 * 0.8 = 0.5.
        for (long i = 0; i < nc; ++i) work[i] = (1.0 - f) * end[i] + f * start[i];
        TovLetObjectDoubleArrayValue2(&pkg, &feed, &kCompositionId, work.data(), &nc, &code);
        firstValue = (1.0 - f) * firstEnd + f * firstStart;
        secondValue = (1.0 - f) * secondEnd + f * secondStart;

        if (flashKind == 1 || flashKind == 5) {
            // One state variable on the feed; the vapour fraction goes in
            // with the phase fractions.
            double& fraction = firstId == kPhaseFractionId ? firstValue : secondValue;
            // The reference makes the clamp act on the member itself, so the line written later
            // shows the fraction actually used.
            fraction = std::max(fraction, 0.0);
            const long id = firstId == kPhaseFractionId ? secondId : firstId;
            const double state = firstId == kPhaseFractionId ? secondValue : firstValue;
            const long one = 1;
            TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &one, &id, &state, &kInternalUnits, &code);
            phaseFractions[0] = fraction;
        } else {
            const long two = 2;
            const long ids[2] = {firstId, secondId};
            const double state[2] = {firstValue, secondValue};
            TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &feed, &two, ids, state, &kInternalUnits, &code);
        }

        // Only kind 0, where pressure and temperature are both given, can go without a flash. The
        // other kinds leave one of them to be found, so they flash even when none was requested.
        if (flashRequested || flashKind != 0) {
            const long kind = flashKind, noProps = 0;
            long noId = 0;
            double noValue = 0.0;
            TovEquilibriumObjectFlashWithProps(&pkg, &kFlashCount, &kind, &kLiquidCount, &kSolidFlag, &kOthersCount,
                                               &feed, phaseObjects, phaseFractions, &noProps, &noId, &noValue,
                                               &kInternalUnits, &code);
            // One failed position does not end the path; it gets a line of its own and the loop
            // goes on.
            if (code != 0) {
                WriteFailureLine();
                continue;
            }
        } else {
            // Without a flash the mixture is reported as one liquid.
            const double p = firstId == kPressureId ? firstValue : secondValue;
            const double t = firstId == kTemperatureId ? firstValue : secondValue;
            const long phaseTypes[3] = {0, 1, 1};
            // All three objects receive the same state and composition, so the result line can
            // read each of them; the fractions 0, 1, 0 assign the whole mixture to the first
            // liquid.
            for (int j = 0; j < 3; ++j)
                TovDefineObject(&pkg, &phaseObjects[j], &phaseTypes[j], &p, &t, work.data(), &kScalarUnitSet, &code);
            phaseFractions[0] = 0.0;
            phaseFractions[1] = 1.0;
            phaseFractions[2] = 0.0;
        }
        WriteResultLine();
    }
}

// Keeps the column count of a result line so that the table stays aligned: five leading values,
// the feed composition and three phase compositions. With two compounds that is 5 + 2 + 6 = 13
// columns before the properties.
void KYRExperiment::WriteFailureLine()
{
    std::string line = "\n";
    for (const double v : {firstValue, secondValue, phaseFractions[0], phaseFractions[1], phaseFractions[2]})
        line += RealExperiment(v);
    for (int32_t i = 0; i < compoundCount; ++i) line += RealExperiment(work[i]);
    for (int32_t i = 0; i < 3 * compoundCount; ++i) line += RealExperiment(kUndefinedValue);
    // The columns of a result line, each filled with the marker.
    for (const KYRExperimentProperty& r : propertyRecords) {
        const int32_t n = r.perCompound != 0 ? compoundCount : 1;
        for (int32_t i = 0; i < n; ++i) line += RealExperiment(kUndefinedValue);
    }
    Write(line);
}

void KYRExperiment::WriteResultLine()
{
    long pkg = packageHandle, code = 0;
    const long nc = compoundCount;
    std::string line = "\n";
    for (const double v : {firstValue, secondValue, phaseFractions[0], phaseFractions[1], phaseFractions[2]})
        line += RealExperiment(v);
    for (int32_t i = 0; i < compoundCount; ++i) line += RealExperiment(work[i]);
    std::vector<double> composition(static_cast<size_t>(compoundCount), kUndefinedValue);
    for (long& object : phaseObjects) {
        TovGetObjectDoubleArrayValue2(&pkg, &object, &kCompositionId, composition.data(), &nc, &kKeepArray, &code);
        for (const double v : composition) line += RealExperiment(v);
    }
    // Must be written before the loop, because WriteProperty sends its columns straight to the
    // file. The line break stands at the start of each line, so these columns extend the same
    // line.
    Write(line);
    for (size_t r = 0; r < propertyRecords.size(); ++r) WriteProperty(r);
}

void KYRExperiment::WriteProperty(size_t record)
{
    long pkg = packageHandle, code = 0;
    const KYRExperimentProperty& r = propertyRecords[record];
    const std::string& p = r.phase;
    const int object = p == "Vapour" ? 0 : p == "Liquid1" ? 1 : p == "Liquid2" ? 2 : -1;
    long id = r.id;
    if (r.perCompound != 0) {
        const long nc = compoundCount;
        // A per-compound property has no bulk value here, so its columns are filled with the
        // marker to keep their number.
        if (p == "Bulk")
            std::fill(values.begin(), values.end(), kUndefinedValue);
        else if (object >= 0)
            TovGetObjectDoubleArrayValue2(&pkg, &phaseObjects[object], &id, values.data(), &nc, &kKeepArray, &code);
        std::string text;
        for (const double v : values) text += RealExperiment(v);
        Write(text);
        return;
    }
    // Phase fractions are taken from the member array, not from an object. For "Bulk" the column
    // shows the vapour fraction.
    if (r.id == kPhaseFractionId) {
        if (p == "Bulk") lastValue_ = phaseFractions[0];
        if (object >= 0) lastValue_ = phaseFractions[object];
    } else {
        const long one = 1;
        if (p == "Bulk")
            TovGetMultipleBulkObjectDoubleValues(&pkg, &kLiquidCount, &kSolidFlag, &kOthersCount, &feed, phaseObjects,
                                                 phaseFractions, &one, &id, &lastValue_, &kScalarUnitSet, &code);
        else if (object >= 0)
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phaseObjects[object], &one, &id, &lastValue_,
                                                     &kScalarUnitSet, &code);
    }
    Write(RealExperiment(lastValue_));
}

void KYRExperiment::TearDown()
{
    long pkg = packageHandle, code = 0;
    for (long* object : {&feed, &phaseObjects[0], &phaseObjects[1], &phaseObjects[2]}) {
        TovUnregisterObject(&pkg, object, &code);
        *object = -12321;
    }
    propertyRecords.clear();
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<double>().swap(work);
    std::vector<double>().swap(values);
}
