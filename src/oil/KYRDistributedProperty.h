#pragma once
// A user distribution of an assay: a property given as points against the
// distilled amount, spread over the assay's cuts and mixed back into one bulk
// value by one of five rules; stored and recalled with its assay.
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class KYRAssay;
class WordTokenizer;

class KYRDistributedProperty {
public:
    struct Point {
        double x;
        double y;
    };
    struct CutRecord {
        double width;
        double average;
        double value;
        double fraction;
    };
    using NamedTexts = std::vector<std::pair<std::string, std::string>>;

    // Named "UserDistribution" + the number of distributions the assay holds,
    // with one "0.00000e+00" entry per light end of the assay.
    explicit KYRDistributedProperty(KYRAssay* owner);
    ~KYRDistributedProperty();

    // Edits by position; an index outside the list changes nothing.
    void DeletePoint(long index);
    void EditPoint(long index, double x, double y);
    // The component-table entry's value text becomes "%12.5e" of value.
    void EditComponentValue(long index, double value);

    // The query texts of the oil commands, by kind: "Scalar", "Data",
    // "Pure", "Pseudo"; empty for another kind.
    std::string Text(const std::string& kind) const;
    // (running mid-point of the record widths, average) per cut record.
    std::string CurveText() const;
    // Same name, mixing rule, mixing basis and exponents: distributions of
    // two assays that blend into one.
    bool Matches(const KYRDistributedProperty& other) const;

    // Spreads the data curve over the owner's cuts: cut records, pseudo table,
    // component table and bulkValue. Throws KYRException with the failure
    // text (also kept in report); what was built before a failure stays.
    void CalculateParameters();
    // The rule's mixture of the cut records' values, record i weighted by
    // fractions[i] (one per record).
    double Mix(const double* fractions) const;
    // The property whose MIX3 index 10^(e2 P) + e1 P equals the index value.
    double CalculateIndexProperty(double index) const;
    // MIX3: scales the cut averages so that their mixture is bulkValue; false
    // (with -12321 pseudo entries) when the search fails.
    bool FitIndexScale();
    // One entry per light end of the owner, in its order, values kept by name.
    void RefreshComponentTable();

    // Without the framing "BeginDistribution" / "EndDistribution".
    std::string Store() const;
    // Reads up to "EndDistribution" (consumed) or the end of the text.
    void Recall(WordTokenizer& reader);

    std::string name;
    std::string oil;
    std::string assayName;
    std::string basis = "VOLUMEPCT";
    std::string basisMixRule = "VOLUME";
    std::string contentType;
    std::string type = "MIX1";  // the mixing rule
    std::string dimension;
    std::string report;
    std::string specialInstruction;
    double bulkValue = -12321.0;
    bool bulkSpecified = false;
    bool process = true;
    double temperature = 298.15;
    double e1 = 1.0;
    double e2 = 1.0;
    std::vector<Point> points;
    NamedTexts components;  // (component name, value text); holds the "Owner" entry
    NamedTexts pseudoComponents;
    std::vector<CutRecord> cutRecords;
    KYRAssay* assay = nullptr;
};

// Texts of the index search failures, which name the class that searches.
struct IndexSearchTexts {
    const char* failure;    // what the caller receives
    const char* stepLimit;  // raised inside after 100 steps
};

// Secant search on 10^(e2 P) + e1 P = target from P = 0 and 0.1; throws
// KYRException(texts.failure) when it does not settle.
double SolveIndexProperty(double e1, double e2, double target, const IndexSearchTexts& texts);

// The five mixing rules over n values (value(i)) with weights w; 0 for an
// unknown rule. MIX3 may throw the index search failure.
template <class Value>
double MixByRule(const std::string& rule, double e1, double e2, size_t n, Value value, const double* w,
                 const IndexSearchTexts& texts)
{
    double sum = 0.0;
    if (rule == "MIX1") {
        for (size_t k = 0; k < n; ++k) sum += std::pow(value(k), e1) * w[k];
        return std::pow(e2 * sum, 1.0 / e1);
    }
    if (rule == "MIX2") {
        for (size_t k = 0; k < n; ++k) sum += std::pow(std::log(value(k)), e1) * w[k];
        return std::exp(std::pow(e2 * sum, 1.0 / e1));
    }
    if (rule == "MIX3") {
        for (size_t k = 0; k < n; ++k) sum += (std::pow(10.0, e2 * value(k)) + e1 * value(k)) * w[k];
        return SolveIndexProperty(e1, e2, sum, texts);
    }
    if (rule == "MIX4" || rule == "MIX5") {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) sum += std::sqrt(value(i) * value(j)) * w[i] * w[j];
        return sum;
    }
    return 0.0;
}

// Sets the "Owner" entry of every distribution of the assay to owner, when
// the first distribution has such an entry.
void SetDistributionsOwner(KYRAssay& assay, const std::string& owner);
