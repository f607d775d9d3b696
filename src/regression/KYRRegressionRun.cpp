/*
 * Carries a regression from the case file to its reports, with the parse itself as the main loop.
 * The data handler fills the case while the reader walks the document, and the run, report,
 * compare and experiment functions work on what the case holds when they are called. Problems do
 * not stop the property set loops: they collect as text in the case, and the outermost call hands
 * back only the failure text.
 */
#include "regression/KYRRegressionRun.h"

#include <cstdio>
#include <memory>

#include "foundation/xml/SaxReader.h"
#include "properties/framework/InterfaceSettings.h"
#include "regression/FitCorrelation.h"
#include "regression/KYRDataHandler.h"
#include "regression/KYRExperiment.h"
#include "regression/KYRRegressionCase.h"
#include "regression/PackageRegressionReport.h"
#include "regression/RegressionCompareReport.h"
#include "regression/RegressionReport.h"

namespace {

constexpr std::size_t kBlockSize = 1 << 16;

// With no host callback registered the text is dropped, so the same code runs with or without a
// host.
void Progress(const char* text)
{
    if (!tov::HasHostCallback()) return;
    long code = 3;
    tov::SendHostCallbackMessage(text, &code);
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// An empty path gives a null handle without trying fopen. The handle closes the file when it
// leaves scope, also when a report function throws.
File Open(const std::string& path, const char* mode)
{
    return File(path.empty() ? nullptr : std::fopen(path.c_str(), mode), &std::fclose);
}

}  // namespace

void ParseRegressionFile(KYRRegressionCase& regressionCase, const std::string& fileName)
{
    try {
        Progress("Initializing regression package");
        KYRDataHandler handler(regressionCase);
        Progress("Parsing data file");
        // No document type: no entity of the document's own is ever expanded.
        std::string errorText;
        int errorLine = 0;
        // The handler works during this call, so its exceptions surface here and are sorted by the
        // catch clauses below.
        const tov::xml::SaxResult result = tov::xml::ParseFile(fileName, handler, kBlockSize, {}, &errorText,
                                                               &errorLine, tov::xml::kRefuseDoctype);
        if (result == tov::xml::SaxResult::kParseError) {
            // What was read and done before the error stays; the host is told.
            regressionCase.Note("xml error");
            // Written to the failure text directly, not through Fail, so that the message gets the
            // short "xml error" and only the failure carries the position. The line break keeps
            // earlier failures on lines of their own.
            if (!regressionCase.failure.empty()) regressionCase.failure += "\n";
            regressionCase.failure += "xml error: " + errorText + " at line " + std::to_string(errorLine) + " of " +
                                      fileName;
        }
        if (result == tov::xml::SaxResult::kOpenFailed) regressionCase.message = "Error processing  " + fileName;
    } catch (const CaseFileFault& refusal) {
        // This clause must stay ahead of the catch-all, which would replace the specific text of
        // the refusal with the general one.
        regressionCase.Fail(refusal.what());
    } catch (...) {
        regressionCase.message = "Error processing  " + fileName;
    }
}

// The sets are fitted in order, and a set whose Function names no correlation is recorded as a
// failure while the loop goes on to the next set.
void RunRegressionCase(KYRRegressionCase& regressionCase)
{
    for (const auto& set : regressionCase.propertySets) {
        if (!set->IsFunctionFit()) {
            set->RunOptimizerRegression();
            continue;
        }
        if (FitCorrelation(*set) == nullptr) regressionCase.Fail("No correlation is named \"" + set->Function + "\"");
    }
}

namespace {

// The report is not written, the script goes on, and the call fails.
void ReportNotOpened(KYRRegressionCase& regressionCase)
{
    regressionCase.Fail(regressionCase.ReportLocation.empty()
                            ? std::string("No ReportLocation is given for the report")
                            : "The report file " + regressionCase.ReportLocation + " cannot be opened");
}

}  // namespace

// The file is opened before any report is built, so a failed open leaves the report texts as they
// were. Mode "w" empties the file, which is why each set's whole accumulated text is written and
// not just the newest part.
void WriteRegressionReport(KYRRegressionCase& regressionCase)
{
    File file = Open(regressionCase.ReportLocation, "w");
    if (file == nullptr) return ReportNotOpened(regressionCase);
    for (const auto& set : regressionCase.propertySets) {
        if (set->IsFunctionFit())
            AppendFunctionFitReport(*set);
        else
            AppendRegressionReport(*set);
        std::fputs(set->reportText.c_str(), file.get());
    }
}

// Mode "a" keeps what the file already holds. The order of calls matters: a later
// WriteRegressionReport to the same location empties the file, comparisons included.
void WriteCompareReport(KYRRegressionCase& regressionCase)
{
    File file = Open(regressionCase.ReportLocation, "a");
    if (file == nullptr) return ReportNotOpened(regressionCase);
    for (const auto& set : regressionCase.propertySets) {
        AppendCompareReport(*set);
        std::fputs(set->compareReportText.c_str(), file.get());
    }
}

// A null experiment becomes a failure of the case and is not dereferenced.
void CalculateExperiment(KYRRegressionCase& regressionCase, KYRExperiment* experiment, bool withFlashes)
{
    if (experiment == nullptr) {
        regressionCase.Fail("No experiment to calculate (the Experiment element is missing)");
        return;
    }
    experiment->Calculate(withFlashes);
}

std::string RunRegressionFromFile(const std::string& fileName)
{
    try {
        KYRRegressionCase regressionCase;
        ParseRegressionFile(regressionCase, fileName);
        return regressionCase.failure;
    } catch (...) {
    }
    return {};
}
