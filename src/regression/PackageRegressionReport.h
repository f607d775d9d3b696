#pragma once
// The report of a package regression: basis, the fitted and fixed
// parameters, their literature references written into the package, the
// optimiser's summary and the error summary of every data set.
#include <string>

class KYRPropertySet;
struct KYRParameterReference;
struct KYRRegressionVariable;

void AppendRegressionReport(KYRPropertySet& set);
std::string FormatVariable(const std::string& reportStyle, const KYRRegressionVariable& variable);
// The m, i, j and Bibliography lines of a reference, each an element at
// indent 3 ending in a newline, with every < > & and " of the bibliography
// written as "_"; the empty text for any style but "xml".
std::string FormatReference(const std::string& reportStyle, const KYRParameterReference& reference);
inline std::string FormatParameterReference(const std::string& reportStyle, const KYRParameterReference& reference)
{
    return FormatReference(reportStyle, reference);
}
void AttachParameterReferences(KYRPropertySet& set);
std::string ReportInteractionParameters(KYRPropertySet& set);
void ReportErrorSummary(KYRPropertySet& set);
void ReportDataSetOutputs(KYRPropertySet& set);
