#pragma once
// The oil-characterisation manager a property package embeds: its oils with
// their assays, blends and range sets, the reply texts of the last oil
// command, the allowed values of the option lists, the light-end candidates
// drawn from the package's compounds and the standard light-ends library.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "oil/KYROilNode.h"
#include "oil/OilTables.h"

class OilPackageAccess;

// Number of command words the interpreter recognises.
int OilCommandWordCount();

// A package compound offered as a light end; values as texts.
struct LightEndCandidate {
    std::string name;
    std::string normalBoilingPoint;
    std::string molecularWeight;
    std::string liquidDensity;
    std::string family;
};

class OilManager {
public:
    OilManager();
    ~OilManager();
    OilManager(const OilManager&) = delete;
    OilManager& operator=(const OilManager&) = delete;

    // Runs the interpreter on the command, then hands back the status and
    // result texts; the interpreter's success flag.
    bool Command(const std::string& command, std::string& status, std::string& result);
    bool InterpretCommand(const std::string& command);
    // A reported failure of the command now running: statusText becomes
    // "Error" while the interpreter still returns true. Hosts read the mark
    // as a code, never from the status text, which some commands leave as an
    // earlier command (or a recalled text) set it.
    void MarkFailure()
    {
        statusText = "Error";
        reportedFailure_ = true;
    }
    bool ReportedFailure() const { return reportedFailure_; }
    // A command that ran and did its work but could not use all of its
    // input: the status names what was left out. Hosts get a warning code
    // of its own, with the status as the message.
    void MarkWarning(const std::string& status)
    {
        statusText = status;
        reportedWarning_ = true;
    }
    bool ReportedWarning() const { return reportedWarning_; }

    // Command words: white space of any kind separates; a trailing blank
    // gives a last, empty word. Throws KYRException "Invalid length" for an
    // empty text (the previous words then stay).
    void Tokenize(const std::string& text);
    // Word i; throws KYRException "Invalid index for token vector".
    std::string Token(int i) const;
    // Word i, or "-12321" when there is none.
    std::string TokenOr(int i) const;

    // Look-ups by exact name, first match; each throws KYRException with
    // its message followed by the name when there is none.
    int FindOil(const std::string& name) const;
    int FindAssay(int oil, const std::string& name) const;
    int FindBlend(int oil, const std::string& name) const;
    int FindBlendOrNone(int oil, const std::string& name) const;
    int FindRangeSet(int oil, const std::string& name) const;
    int FindRange(int oil, int rangeSet, const std::string& name) const;
    int FindGuiList(const std::string& option) const;

    // The assay named by words 1 (oil), 2 (assay) and 3 (blend, optional).
    KYRAssay& GetAssayRecord();
    // placement 0: words 2, 3, 4; 1: words 1, 2, 4; otherwise words 1, 2, 3.
    KYRAssay& GetAssayRecordAt(int placement);

    // Sets the slot and its flag, refreshes the flows of a cut assay for
    // FLOWVALUE and marks the change; any failure is KYRException "Could
    // not set bulk value in assay".
    void SetBulkValue(int oil, int assay, const std::string& keyword, const std::string& value);
    void MarkAssayChanged(int oil, const std::string& assayName);
    // Assay input edits; each marks the blend results made from the assay.
    void AddLightEnd(const std::string& name, int oil, int assay, const std::string& amount);
    void DeleteLightEnds(int oil, int assay);
    // kind "T", "MW" or "LD"; another kind adds nothing.
    void AddCurvePoint(const std::string& kind, int oil, int assay, const std::string& x, const std::string& y);
    // Throws KYRException "Invalid component in chromatograph component
    // list" for a name the light-ends library lacks, before any change.
    void AddChromatographPoint(int oil, int assay, const std::string& name, const std::string& amount);
    void DeleteInputCurve(int oil, int assay, const std::string& kind);
    // The cut calculation; its refusals pass through.
    void CutAssay(int oil, int assay);
    void RemoveParentEverywhere(int oil, const std::string& assayName);
    void DeleteAssay(int oil, int assay);
    void DeleteOil(int oil);
    // Every oil into one file, in order.
    void PrintAll(const std::string& fileName) const;

    // Option lists; the first three replace resultText.
    void GetAssayDefaults();
    void GetAssayDisplayDefaults();
    void GetAssayBulkTabs();
    std::string GetAssayBulkTabContents(const std::string& tab) const;
    // Throw KYRException "Could not get list values" for an unknown option.
    std::string GetList(const std::string& option) const;
    std::string GetListForExperiment(const std::string& option, const std::string& experiment) const;
    std::string GetDefaultForExperiment(const std::string& option, const std::string& experiment) const;

    // Rebuilds the candidates from the package's compounds, drops the
    // assays' light ends that are no longer candidates, returns the names.
    std::string GetLightEndsNames();

    // The whole collection as one text into resultText; and back. A recall
    // of a text that ends before its closing words fails and recalls
    // nothing; one that holds words the reader does not know recalls what
    // it knows and names the skipped words (MarkWarning).
    void Store();
    void Recall();
    // One oil's text, the reader just after its "BeginOil".
    void RecallOil(WordTokenizer& reader);

    // Used by the package's user distributions.
    const std::vector<std::unique_ptr<KYROilNode>>& Oils() const { return oils; }
    const std::string& GetResultText() const { return resultText; }
    const std::string& GetStatusText() const { return statusText; }

    std::vector<std::unique_ptr<KYROilNode>> oils;
    std::string resultText;
    std::string statusText;
    OilPackageAccess* package = nullptr;
    std::vector<std::unique_ptr<LightEndCandidate>> lightEndCandidates;
    std::vector<std::string> commandWords;
    std::vector<std::pair<std::string, std::string>> listOptions;
    std::vector<LightEndsLibraryRecord> lightEndsLibrary;
    std::string savedResultText;

private:
    bool RunCommandWord(const std::string& line);
    // The command with its exceptions turned into a reply and status.
    bool RunCommandGuarded(const std::string& command);
    bool reportedFailure_ = false;
    bool reportedWarning_ = false;
    // A word the running recall steps over: counted, the first few kept.
    void SkipWord(const std::string& word);
    // After a recall that read its text: the warning that names the words
    // it stepped over, when there were any.
    void WarnOfSkippedWords();
    std::vector<std::string> skippedWords_;
    size_t skippedCount_ = 0;
    // The last text Store wrote, and the results it kept in it.
    std::string storedText_;
    std::string storedResults_;
    // The reply and status as the last accepted command left them, and
    // whether the texts now held are a refused (or failed) command's.
    std::string acceptedResults_;
    std::string acceptedStatus_;
    bool refusedResults_ = false;
    bool refusedStatus_ = false;
};
