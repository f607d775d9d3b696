/*
 * Builds the report of a regression by appending to the property set's reportText, either as XML
 * elements or as fixed-width plain text. AppendRegressionReport drives the sequence from header to
 * footer and leaves the per-data-set part to ReportErrorSummary. Reporting is not read-only:
 * AttachParameterReferences writes literature sources into the live package, and
 * ReportDataSetOutputs has the data sets calculate their experiments. The sources must be attached
 * before the interaction parameters are listed, because that listing reads from the package. All
 * functions share state through the property set, whose texts grow with every report.
 */
#include "regression/PackageRegressionReport.h"

#include <algorithm>

#include "foundation/StringFunctions.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionReport.h"
#include "regression/RegressionText.h"
#include "tovpkg.h"

using tov::regression::Format;
using tov::regression::RealText;

namespace {

// A set without an owner is reported as plain text, which matches the empty style string that
// AppendRegressionReport passes on in that case.
bool Xml(const KYRPropertySet& set) { return set.owner != nullptr && set.owner->XmlStyle(); }

// Works on its own copy and replaces one character by one, so the length stays the same: "R&D"
// becomes "R_D".
std::string Scrubbed(std::string text)
{
    for (char& c : text)
        if (c == '<' || c == '>' || c == '&' || c == '"') c = '_';
    return text;
}

// The declared count, limited to the range from 0 to the number of data sets held, so callers can
// index dataSets without a further check. A declared 5 with 3 sets present gives 3, and a declared
// -1 gives 0.
int DataSetCount(const KYRPropertySet& set)
{
    return std::min(std::max(set.dataSetCount, 0), static_cast<int32_t>(set.dataSets.size()));
}

// An index outside the component list gives an empty name, so the i and j of a variable can be
// passed in unchecked. Component(set, -1) returns an empty text instead of reading before the
// array.
std::string Component(const KYRPropertySet& set, long i)
{
    return i >= 0 && i < static_cast<long>(set.components.size()) ? set.components[i] : std::string();
}

}  // namespace

// In XML this gives only the inner lines, and the caller writes the enclosing Variable element. In
// plain text it gives one row that begins with its own newline, with m ahead of i, j and k to
// match the column headings in AppendRegressionReport.
std::string FormatVariable(const std::string& style, const KYRRegressionVariable& v)
{
    const char* symmetric = v.symmetric ? "Yes" : "No";
    if (style == "xml") {
        return XmlElementLine(v.name, 3, "Name") + XmlElementLine(Format("%ld", long(v.i)), 3, "i") +
               XmlElementLine(Format("%ld", long(v.j)), 3, "j") + XmlElementLine(Format("%ld", long(v.k)), 3, "k") +
               XmlElementLine(Format("%ld", long(v.m)), 3, "m") +
               XmlElementLine(RealText("%14.7e", v.initialValue), 3, "InitialValue") +
               XmlElementLine(RealText("%14.7e", v.finalValue), 3, "FinalValue") +
               XmlElementLine(RealText("%14.7e", v.normalizationFactor), 3, "NormalizationFactor") +
               XmlElementLine(symmetric, 3, "Symmetric");
    }
    // The indices are cast because %ld reads a long from the argument list, and a narrower integer
    // there would be undefined behaviour. The name is padded to 20 characters but not cut, so a
    // longer one pushes its row to the right.
    return Format("\n%-20s %5ld %5ld %5ld %5ld      %+12.5e %+12.5e %+12.5e   %s", v.name.c_str(), long(v.m), long(v.i),
                  long(v.j), long(v.k), v.initialValue, v.finalValue, v.normalizationFactor, symmetric);
}

std::string FormatReference(const std::string& style, const KYRParameterReference& r)
{
    // Plain text needs nothing here, since ReportInteractionParameters prints the pair information
    // held by the package instead.
    if (style != "xml") return std::string();
    return XmlElement(Format("%ld", long(r.m)), 3, "m") + "\n" + XmlElement(Format("%ld", long(r.i)), 3, "i") + "\n" +
           XmlElement(Format("%ld", long(r.j)), 3, "j") + "\n" + XmlElement(Scrubbed(r.text), 3, "Bibliography") +
           "\n";
}

// Works in two passes: it first gathers a source text for the fitted variables from the data sets,
// then writes every gathered reference into the package. Entries already in the set are kept and
// looked up first, so a second call does not add the same m, i and j again. A pair for which no
// data set has a text gets no entry.
void AttachParameterReferences(KYRPropertySet& set)
{
    for (const auto& v : set.variables) {
        if (!set.HasMatrix(*v)) continue;
        bool known = false;
        for (const KYRParameterReference& r : set.parameterReferences)
            if ((r.m == v->m && r.i == v->i && r.j == v->j) || (r.i == v->j && r.j == v->i)) known = true;
        if (known) continue;
        // The texts of all data sets are joined in data set order with nothing put between them,
        // so a pair fitted from several sources carries them all in one reference.
        std::string text;
        for (int k = 0; k < DataSetCount(set); ++k)
            text += set.dataSets[k]->ReferenceText(Component(set, v->i), Component(set, v->j));
        if (!text.empty()) set.parameterReferences.push_back({v->m, v->i, v->j, text});
    }
    // Without a package the gathered references still remain in the set, where the XML report
    // lists them.
    if (set.regPack == nullptr) return;
    long handle = set.regPack->packageHandle;
    for (const KYRParameterReference& r : set.parameterReferences) {
        // m is an index into targetMatrices, so an entry outside that range has no matrix name to
        // write to.
        if (r.m < 0 || r.m >= static_cast<int32_t>(set.targetMatrices.size())) continue;
        const std::string& matrix = set.targetMatrices[r.m];
        // These two names do not stand for interaction matrices, so there is no pair entry that
        // could hold a source.
        if (EqualNoCase(matrix, "Pure") || EqualNoCase(matrix, "Special")) continue;
        // The C functions take their arguments by address, hence the local copies of the const
        // reference's indices. Only pane 0 is used to carry the source text.
        long i = r.i, j = r.j, pane = 0, code = 0;
        double value = 0.0;
        TovGetBinaryPairValue(&handle, matrix.c_str(), &i, &j, &pane, &value, &code);
        // For a value of ordinary size, adding 1 makes the first write differ from what is stored:
        // 0.12 becomes 1.12. The second write has to follow, because it puts 0.12 back and brings
        // the source text with it.
        const double changed = value + 1.0;
        // The detour makes the package record the pair as changed with its new source.
        TovLetBinaryCoeff(&handle, matrix.c_str(), &i, &j, &pane, &changed, &code);
        TovLetBinaryCoeff2(&handle, matrix.c_str(), &i, &j, &pane, &value, r.text.c_str(), &code);
    }
    // The detour's value must not stay in the properties' cached results
    // (the activity models keep them until told), or the recalculated
    // points after it would see it.
    if (!set.parameterReferences.empty()) {
        long code = 0;
        TovResetAijChanged(&handle, &code);
    }
}

// Writes two blocks per target matrix: the values of each compound pair, then the source of each
// pair. Pairs run over j greater than i, so three compounds give (0,1), (0,2) and (1,2). The
// figures come from the live package and not from the variables, so pairs that were not fitted are
// listed as well.
std::string ReportInteractionParameters(KYRPropertySet& set)
{
    std::string text;
    if (set.regPack == nullptr) return text;
    long handle = set.regPack->packageHandle;
    const long n = std::max<long>(set.regPack->compoundCount, 0);
    for (size_t m = 0; m < set.targetMatrices.size(); ++m) {
        const std::string& matrix = set.targetMatrices[m];
        // A matrix without an entry in parametersPerMatrix gets zero panes: its pair rows still
        // appear, with the names but no numbers.
        const long panes = m < set.parametersPerMatrix.size() ? set.parametersPerMatrix[m] : 0;
        text += Format("\n\n%-20s Interaction Parameters", matrix.c_str());
        for (long i = 0; i < n; ++i) {
            for (long j = i + 1; j < n; ++j) {
                text += Format("\n(%ld) %-20s (%ld) %-20s", i, Component(set, i).c_str(), j, Component(set, j).c_str());
                for (long k = 0; k < panes; ++k) {
                    double a = 0.0, b = 0.0;
                    long code = 0;
                    // Each pane is read in both directions, i to j and then j to i, because the
                    // two values of a pair can differ.
                    TovGetBinaryPairValue(&handle, matrix.c_str(), &i, &j, &k, &a, &code);
                    TovGetBinaryPairValue(&handle, matrix.c_str(), &j, &i, &k, &b, &code);
                    text += Format(" %+12.5e %+12.5e ", a, b);
                }
            }
        }
        text += Format("\n\n%-20s Interaction Parameter References", matrix.c_str());
        for (long i = 0; i < n; ++i) {
            for (long j = i + 1; j < n; ++j) {
                // The caller owns the buffer and passes its full size. The zero fill leaves a
                // terminated, empty text should nothing be written into it.
                char buffer[256] = {};
                const long size = sizeof buffer;
                long code = 0;
                TovGetBinaryPairInformation(&handle, matrix.c_str(), &i, &j, &size, buffer, &code);
                text += Format("\n(%ld) %-20s (%ld) %-20s %s", i, Component(set, i).c_str(), j,
                               Component(set, j).c_str(), buffer);
            }
        }
    }
    return text;
}

// CalculateExperiments comes first so that the two texts read after it belong to this calculation.
// Exactly one entry per data set goes into pointOutputTexts, which the indexing in
// ReportErrorSummary relies on.
void ReportDataSetOutputs(KYRPropertySet& set)
{
    for (int k = 0; k < DataSetCount(set); ++k) {
        KYRDataSet& d = *set.dataSets[k];
        d.CalculateExperiments();
        set.errorSummaryText += XmlOpenTag(2, Format("Dataset dsNumber = \"%d\"", k)) + "\n" + d.summaryText + "\n" +
                                XmlOpenTagLine(2, "/Dataset", true);
        set.pointOutputTexts.push_back(d.pointOutputText);
    }
}

// Prints the error summary of all data sets first, then the source and point table of each one.
// Both branches call ReportDataSetOutputs exactly once, after the old size of pointOutputTexts has
// been stored; another call would calculate and append everything again.
void ReportErrorSummary(KYRPropertySet& set)
{
    std::string& out = set.reportText;
    // A second report appends its outputs after the first ones; data set k
    // then prints the latest of its entries.
    const size_t before = set.pointOutputTexts.size();
    if (Xml(set)) {
        ReportDataSetOutputs(set);
        out += XmlOpenTagLine(1, "ErrorSummary", true) + set.errorSummaryText + XmlOpenTagLine(1, "/ErrorSummary", true);
        out += XmlOpenTagLine(1, "DatasetErrorSummary", true);
        for (int k = 0; k < DataSetCount(set); ++k) {
            const KYRDataSet& d = *set.dataSets[k];
            out += XmlOpenTag(2, Format("Dataset dsNumber = \"%d\"", k)) + "\n";
            out += XmlElementLine(d.Name, 2, "Name") + XmlElementLine(d.Author, 2, "Author") +
                   XmlElementLine(d.Title, 2, "Title") + XmlElementLine(d.Journal, 2, "Journal");
            // With 3 data sets a second report starts at before = 3, so data set 0 reads entry 3
            // and data set 2 reads entry 5.
            out += set.pointOutputTexts[before + k] + "\n";
            out += XmlOpenTag(2, "/Dataset") + "\n\n";
        }
        out += XmlOpenTagLine(1, "/DatasetErrorSummary", true);
        return;
    }
    out += "\n\nError Summary";
    ReportDataSetOutputs(set);
    out += "\nDataset P            P            T            T";
    // Every component after the first takes 26 characters in both heading rows, 6 + 20 here and 1
    // + 25 in the row below, which keeps the names above their X and Y columns. A name longer than
    // 20 characters breaks this.
    for (size_t i = 0; i < set.components.size(); ++i)
        out += Format(i == 0 ? "            %-20s" : "      %-20s", set.components[i].c_str());
    out += "\n        Percent      [kPa]        Percent      [K]";
    for (size_t i = 0; i < set.components.size(); ++i)
        out += i == 0 ? "          X (mol frac) Y (mol frac)" : " X (mol frac) Y (mol frac)";
    out += set.errorSummaryText;
    out += "\n\nDataset Error Summary";
    for (int k = 0; k < DataSetCount(set); ++k) {
        const KYRDataSet& d = *set.dataSets[k];
        out += Format("\n%-s (%d)", d.Name.c_str(), k);
        out += Format("\nAuthor  : %-s", d.Author.c_str());
        out += Format("\nTitle   : %-s", d.Title.c_str());
        out += Format("\nJournal : %-s", d.Journal.c_str());
        out += set.pointOutputTexts[before + k];
        out += "\n";
    }
}

// Appends without clearing, so a second call adds another whole report behind the first. An empty
// list of fitted or fixed variables drops its section together with the headings or tags.
void AppendRegressionReport(KYRPropertySet& set)
{
    std::string& out = set.reportText;
    const std::string style = set.owner != nullptr ? set.owner->ReportStyle : std::string();
    out += ReportHeader(set);
    out += ReportBasis(set);
    if (Xml(set)) {
        if (!set.variables.empty()) {
            out += XmlOpenTagLine(1, "OptimizedVariables", true);
            for (const auto& v : set.variables)
                out += XmlOpenTagLine(2, "Variable", true) + FormatVariable(style, *v) +
                       XmlOpenTagLine(2, "/Variable", true);
            out += XmlOpenTagLine(1, "/OptimizedVariables", true);
        }
        if (!set.fixedValues.empty()) {
            out += XmlOpenTagLine(1, "FixedVariables", true);
            for (const auto& v : set.fixedValues)
                out += XmlOpenTagLine(2, "Variable", true) + FormatVariable(style, *v) +
                       XmlOpenTagLine(2, "/Variable", true);
            out += XmlOpenTagLine(1, "/FixedVariables", true);
        }
        // Has to run before the test below, since it may add the first references to an empty
        // list.
        AttachParameterReferences(set);
        if (!set.parameterReferences.empty()) {
            out += XmlOpenTagLine(1, "References", true);
            for (const KYRParameterReference& r : set.parameterReferences) out += FormatParameterReference(style, r);
            out += XmlOpenTagLine(1, "/References", true);
        }
        out += XmlOpenTagLine(1, "Optimization", true);
        out += XmlRealElement(set.FunctionMininum, "FunctionMininum");
        out += XmlIntegerElement(set.Iterations, "Iterations");
        out += XmlIntegerElement(set.FunctionEvaluations, "FunctionEvaluations");
        out += XmlElementLine(set.OptimizationMethod, 2, "OptimizationMethod");
        out += XmlRealElement(set.OptimizationVariableTolerance, "OptimizationVariableTolerance");
        out += XmlRealElement(set.OptimizationFunctionTolerance, "OptimizationFunctionTolerance");
        out += XmlRealElement(set.PerturbationStepSize, "PerturbationStepSize");
        out += XmlIntegerElement(set.MaximumNumberOfIterations, "MaximumNumberOfIterations");
        // Notes are free text and could contain markup characters, so they are scrubbed here; the
        // plain report takes them unchanged.
        if (!set.regressionNotes.empty()) out += XmlElementLine(Scrubbed(set.regressionNotes), 2, "Notes");
        out += XmlOpenTagLine(1, "/Optimization", true);
    } else {
        if (!set.variables.empty()) {
            out += "\n\nManipulated Variables\n";
            out += "Variable                 m     i     j     k      Initial       Final         Scaling         Symmetric";
            for (const auto& v : set.variables) out += FormatVariable(style, *v);
        }
        if (!set.fixedValues.empty()) {
            out += "\n\nFixed Model Parameters\n";
            out += "Parameter                m     i     j     k      Initial       Final         Scaling         Symmetric";
            for (const auto& v : set.fixedValues) out += FormatVariable(style, *v);
        }
        AttachParameterReferences(set);
        // Called after the sources have been attached, so the pair information it reads is that of
        // the updated package.
        out += ReportInteractionParameters(set);
        out += "\n\nOptimization Summary";
        out += Format("\nFunction Minimum        = %12.5e", set.FunctionMininum);
        out += Format("\nNumber of Iterations    = %d", int(set.Iterations));
        out += Format("\nFunction Evaluations    = %d", int(set.FunctionEvaluations));
        out += "\n\nOptimizer Specitications";
        out += "\nOptimization Method     = " + set.OptimizationMethod;
        out += Format("\nVariable Tolerance      = %12.5e", set.OptimizationVariableTolerance);
        out += Format("\nFunction Tolerance      = %12.5e", set.OptimizationFunctionTolerance);
        out += Format("\nStep                    = %12.5e", set.PerturbationStepSize);
        out += Format("\nMaximum Iterations      = %d", int(set.MaximumNumberOfIterations));
        out += set.regressionNotes;
    }
    // Appends to set.reportText itself, the same string that out refers to, so its place between
    // the optimiser's figures and the footer fixes where its text lands.
    ReportErrorSummary(set);
    out += ReportFooter(set);
}
