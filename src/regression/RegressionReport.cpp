/*
 * Builds the text that surrounds a regression's results, as XML or as plain text, and adds it to
 * the property set's report text. The header opens the XML root element and the footer closes it,
 * so the pieces must be appended in that order with the body between them. Each piece asks the
 * set's owner for the style again, so the style must not change while a report is being built.
 */
#include "regression/RegressionReport.h"

#include <ctime>

#include "regression/FitCorrelation.h"
#include "regression/KYRCorrelationModel.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionText.h"

namespace {

// A set without an owner gets the plain text form.
bool XmlRegressionReport(const KYRPropertySet& set) { return set.owner != nullptr && set.owner->XmlStyle(); }

// The separator goes before each item but the first: "a" and "b" with ", " give "a, b", and an
// empty list gives an empty text.
std::string Join(const std::vector<std::string>& items, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i > 0 ? separator : "") + items[i];
    return text;
}

}  // namespace

std::string XmlOpenTag(int indent, const std::string& name)
{
    // A negative indent counts as 0 before the cast, which would otherwise turn it into a huge
    // number of blanks. Indent 2 gives six blanks.
    return std::string(static_cast<size_t>(indent > 0 ? indent : 0) * 3, ' ') + "<" + name + ">";
}

std::string XmlOpenTagLine(int indent, const std::string& name, bool newline)
{
    return XmlOpenTag(indent, name) + (newline ? "\n" : "");
}

std::string XmlElement(const std::string& value, int indent, const std::string& name)
{
    return XmlOpenTag(indent, name) + value + "</" + name + ">";
}

std::string XmlElementLine(const std::string& value, int indent, const std::string& name)
{
    return XmlElement(value, indent, name) + "\n";
}

std::string XmlRealElement(double value, const std::string& name)
{
    // The width of 14 just fits a non-negative real: 2.5 becomes 2.5000000e+000, which is 14
    // characters, while -2.5 takes 15.
    return XmlElementLine(tov::regression::RealText("%14.7e", value), 2, name);
}

std::string XmlIntegerElement(long value, const std::string& name)
{
    return XmlElementLine(tov::regression::Format("%ld", value), 2, name);
}

std::string TimeStampText()
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    // ctime_r fills the caller's buffer, which must hold at least 26 bytes. When it fails the time
    // stamp is empty and the report goes on without it.
    if (ctime_r(&now, buffer) == nullptr) return {};
    std::string text = buffer;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string ReportHeader(const KYRPropertySet& set)
{
    using tov::regression::Format;
    if (!XmlRegressionReport(set))
        return "\n\nHalvorn Group Data Modeling System Version 2.0 - " + TimeStampText() + std::string(56, '=') +
               "\n\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + XmlOpenTag(0, "KYRRegressionOutput") + "\n" +
           XmlElement(Format("%3.1f", 2.0), 1, "KYRCLVersion") + "\n" +
           XmlElementLine(Format("%ld", 80806L), 1, "KYRCLBuild") + XmlElementLine(TimeStampText(), 1, "TimeStamp");
}

std::string ReportBasis(const KYRPropertySet& set)
{
    using tov::regression::Format;
    // The alias list may be shorter than the component list; components beyond its end get an
    // empty alias.
    const auto alias = [&](size_t i) { return i < set.aliases.size() ? set.aliases[i] : std::string(); };
    std::string text;
    if (XmlRegressionReport(set)) {
        if (!set.Property.empty()) text += XmlElementLine(set.Property, 1, "Property");
        // The package, its targets and its matrices are written only when exactly one package is
        // compared.
        if (set.comparePackages.size() == 1) {
            text += XmlElementLine(set.comparePackages[0], 1, "PropertyPackage");
            for (const std::string& target : set.propertyTargets) text += XmlElementLine(target, 1, "PropertyTarget");
            for (const std::string& matrix : set.targetMatrices) text += XmlElementLine(matrix, 1, "TargetMatrix");
        }
        for (size_t i = 0; i < set.components.size(); ++i)
            text += "   <Component Alias = \"" + alias(i) + "\">" + set.components[i] + "</Component>\n";
        return text;
    }
    text = "Basis\n\n";
    if (!set.Property.empty()) text += "Property - " + set.Property + "\n";
    if (set.comparePackages.size() == 1) {
        text += "\n" + set.comparePackages[0];
        text += "\nTarget = " + Join(set.propertyTargets, ", ");
        text += "\nMatrix = " + Join(set.targetMatrices, ", ");
    }
    text += "\nComponent" + std::string(35, ' ') + "Alias\n";
    for (size_t i = 0; i < set.components.size(); ++i)
        text += Format("%-20s                         %-20s\n", set.components[i].c_str(), alias(i).c_str());
    return text;
}

std::string ReportFooter(const KYRPropertySet& set) { return XmlRegressionReport(set) ? XmlOpenTag(0, "/KYRRegressionOutput") : ""; }

void AppendFunctionFitReport(KYRPropertySet& set)
{
    set.reportText += ReportHeader(set);
    set.reportText += ReportBasis(set);
    // A model without a function adds no fit, but the header, basis and footer are still written.
    if (set.correlationModel != nullptr && set.correlationModel->function != nullptr)
        set.reportText += CorrelationReport(*set.correlationModel);
    set.reportText += ReportFooter(set);
}
