#pragma once
// A regression from the name of its case file to the written reports. The
// case file is a script: the reader calls the actions below when it meets
// Run, Report, CompareReport and CalculateExperiment.
#include <string>

class KYRRegressionCase;
class KYRExperiment;

// Reads the file into the case, performing its actions as they come. Never
// throws: a document error leaves "xml error" in the case's message, any
// other failure (an unreadable file, an action that threw)
// "Error processing  " and the file name; what was read and done stays.
void ParseRegressionFile(KYRRegressionCase& regressionCase, const std::string& fileName);

// Fits every property set: one component by its correlation, otherwise by
// the package regression.
void RunRegressionCase(KYRRegressionCase& regressionCase);
// Appends each property set's report to its report text and rewrites the
// report file with the whole text; nothing when the file cannot be opened.
void WriteRegressionReport(KYRRegressionCase& regressionCase);
// Appends each property set's comparison report and writes the whole
// comparison text at the end of the report file.
void WriteCompareReport(KYRRegressionCase& regressionCase);
// The flash experiment along a composition path (with or without flashes).
void CalculateExperiment(KYRRegressionCase& regressionCase, KYRExperiment* experiment, bool withFlashes);

// A fresh case for the file, parsed and performed, then discarded. Returns
// the case's failures (a run that could not fit), empty when there were
// none; the file's own problems stay in the case's message.
std::string RunRegressionFromFile(const std::string& fileName);
