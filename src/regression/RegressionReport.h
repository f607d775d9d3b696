#pragma once
// The report envelope every regression report is built in, and the report
// of a correlation fit. A report is text appended to its property set's
// report text: XML when the case's ReportStyle is "xml", plain text
// otherwise. XML indents by three blanks per level and writes content
// unescaped (the reader has already replaced < > & " ' in what it read).
#include <string>

class KYRPropertySet;

// n times three blanks, "<", name, ">"; a closing tag when name starts "/".
std::string XmlOpenTag(int indent, const std::string& name);
std::string XmlOpenTagLine(int indent, const std::string& name, bool newline);
std::string XmlElement(const std::string& value, int indent, const std::string& name);
std::string XmlElementLine(const std::string& value, int indent, const std::string& name);
// At indent 2, the real as "%14.7e", the integer as "%d".
std::string XmlRealElement(double value, const std::string& name);
std::string XmlIntegerElement(long value, const std::string& name);
// The local time in ctime form without its newline.
std::string TimeStampText();

std::string ReportHeader(const KYRPropertySet& set);
std::string ReportBasis(const KYRPropertySet& set);
std::string ReportFooter(const KYRPropertySet& set);
// Header, basis, the correlation fit (when there is one) and footer.
void AppendFunctionFitReport(KYRPropertySet& set);
