#pragma once
// A user distribution of an assay: a property the host gives per
// pseudo-component (or as points against the distilled amount), with its
// basis and mixing rule, stored and recalled with its assay.
#include <string>
#include <utility>
#include <vector>

class KYRAssay;
class WordTokenizer;

class UserDistribution {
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
    explicit UserDistribution(KYRAssay* owner);
    ~UserDistribution();

    void DeletePoint(int index);
    void EditPoint(double x, double y, int index);
    void EditComponentValue(double value, int index);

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

// Sets the "Owner" entry of every distribution of the assay to owner, when
// the first distribution has such an entry.
void SetDistributionsOwner(KYRAssay& assay, const std::string& owner);
