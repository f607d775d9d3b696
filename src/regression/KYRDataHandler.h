#pragma once
// Reads a regression case file into a KYRRegressionCase while the document
// streams past. The file is also a script: Run, Report, CompareReport and
// CalculateExperiment act on what has been read before them.
//
// The character data of an element is gathered until the next start or end
// tag and acted on whole (expat splits text at buffer ends, line ends and
// entity references); text after a child element is not the parent's.
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/xml/SaxReader.h"
#include "regression/KYRRegressionCase.h"

// A number of the case file that breaks the rule of its meaning (a
// temperature of nan, a count above its ceiling). Thrown before the value
// reaches any work; the parse ends there and the call fails with the text.
class CaseFileFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KYRDataHandler : public tov::xml::SaxHandler {
public:
    explicit KYRDataHandler(KYRRegressionCase& regressionCase);
    ~KYRDataHandler() override;

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void Characters(const char* text, int length) override;

    // The last Experiment element's record (none before one).
    KYRExperiment* Experiment() const { return experiment_.get(); }

private:
    void startElement(const std::string& name, const char** attributes);
    void characters(const std::string& text);
    // Acts on the gathered text of the current element, once.
    void Flush();
    KYRRegressionVariable* LastVariable() const;
    KYRExperimentFluid* CurrentFluid() const;

    KYRRegressionCase& case_;
    std::string element_;
    bool textWanted_ = false;
    bool gotText_ = false;
    std::string text_;
    KYRPropertySet* propertySet_ = nullptr;
    KYRDataSet* dataSet_ = nullptr;
    KYRPoint* point_ = nullptr;
    std::unique_ptr<KYRExperiment> experiment_;
};

// One MixturePoint (default 0.0) or MixturePointUncertainty (default 1.0)
// row of a data set, laid out by its fields: nc is the property set's
// component count, the listed compounds those of the data set's prepared
// component indices. Tabs and line ends separate words like blanks.
KYRMixturePointRecord ParseMixturePointRow(const KYRDataSet& dataSet, const std::string& row, double defaultValue);
