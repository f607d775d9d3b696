#pragma once
// A boiling range of the cutting: its temperatures, number of cuts, name and
// the estimation method of each of the eleven pseudo-component properties;
// and a named set of ranges (each oil holds several, one active per assay).
#include <memory>
#include <string>
#include <utility>
#include <vector>

class WordTokenizer;

class KYRRange {
public:
    KYRRange();
    KYRRange(std::string rangeName, std::string cuts, std::string lower, std::string upper);

    // Index 0..10 of the property; throws KYRException "Invalid physical
    // property request in KYRRange::FindPropIndex" when there is none.
    int FindPropIndex(const std::string& property) const;
    std::string GetPropValue(const std::string& property) const;
    // (maxt - mint) / ncuts, each read as a number.
    double GetCutWidth() const;
    // The three numbers of a range as the cutting reads them: NuCuts a count
    // of at most TOV_MAX_OIL_CUTS, MinT and MaxT temperatures; throws
    // KYRException naming the range and the word otherwise.
    static void CheckNumbers(const std::string& rangeName, const std::string& cuts, const std::string& lower,
                             const std::string& upper);
    void CheckNumbers() const { CheckNumbers(name, ncuts, mint, maxt); }

    // Without the framing "BeginRange" / "EndRange" of the writer.
    std::string Store() const;
    // Reads up to and including "EndRange".
    void Recall(WordTokenizer& reader);

    std::string mint;
    std::string maxt;
    std::string ncuts;
    std::string name;
    // (property, method) pairs.
    std::vector<std::pair<std::string, std::string>> properties;
};

class KYRRangeSet {
public:
    KYRRangeSet() = default;
    explicit KYRRangeSet(std::string setName) : name(std::move(setName)) {}

    // Index of the range whose limits enclose T (K); when every range lies
    // above T the one with the lowest lower limit, when every range lies
    // below it the one with the highest upper limit; otherwise -12321.
    int FindRangeFromTemperature(double T) const;

    std::string name;
    std::vector<std::unique_ptr<KYRRange>> ranges;
};
