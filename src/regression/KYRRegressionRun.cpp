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

void Progress(const char* text)
{
    if (!tov::HasHostCallback()) return;
    long code = 3;
    tov::SendHostCallbackMessage(text, &code);
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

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
        const tov::xml::SaxResult result =
            tov::xml::ParseFile(fileName, handler, kBlockSize, {}, nullptr, nullptr, tov::xml::kRefuseDoctype);
        if (result == tov::xml::SaxResult::kParseError) regressionCase.message = "xml error";
        if (result == tov::xml::SaxResult::kOpenFailed) regressionCase.message = "Error processing  " + fileName;
    } catch (...) {
        regressionCase.message = "Error processing  " + fileName;
    }
}

void RunRegressionCase(KYRRegressionCase& regressionCase)
{
    for (const auto& set : regressionCase.propertySets) {
        if (!set->IsFunctionFit()) {
            set->RunOptimizerRegression();
            continue;
        }
        if (FitCorrelation(*set) == nullptr) regressionCase.Note("No correlation is named \"" + set->Function + "\"");
    }
}

void WriteRegressionReport(KYRRegressionCase& regressionCase)
{
    File file = Open(regressionCase.ReportLocation, "w");
    if (file == nullptr) return;
    for (const auto& set : regressionCase.propertySets) {
        if (set->IsFunctionFit())
            AppendFunctionFitReport(*set);
        else
            AppendRegressionReport(*set);
        std::fputs(set->reportText.c_str(), file.get());
    }
}

void WriteCompareReport(KYRRegressionCase& regressionCase)
{
    File file = Open(regressionCase.ReportLocation, "a");
    if (file == nullptr) return;
    for (const auto& set : regressionCase.propertySets) {
        AppendCompareReport(*set);
        std::fputs(set->compareReportText.c_str(), file.get());
    }
}

void CalculateExperiment(KYRRegressionCase& regressionCase, KYRExperiment* experiment, bool withFlashes)
{
    if (experiment == nullptr) {
        regressionCase.Note("No experiment to calculate (the Experiment element is missing)");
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
