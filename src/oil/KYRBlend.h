#pragma once
// A blend of an oil: its name, notes and results text and its own copies of
// the assays it blends, stored and recalled inside the oil's text.
#include <memory>
#include <string>
#include <vector>

class KYRAssay;
class KYROilNode;
class WordTokenizer;

class KYRBlend {
public:
    explicit KYRBlend(KYROilNode* owner);
    ~KYRBlend();
    KYRBlend(const KYRBlend&) = delete;
    KYRBlend& operator=(const KYRBlend&) = delete;

    // Index of the first copy whose NAME slot equals the name, -1 when none.
    int FindAssay(const std::string& assayName) const;

    // From "BeginBlendStructure" to "EndBlendStructure".
    std::string Store() const;
    // Reads up to "EndBlendStructure" or the end of the text.
    void Recall(WordTokenizer& reader);

    std::string name;
    std::string notes;
    std::string results;
    std::vector<std::unique_ptr<KYRAssay>> assays;
    KYROilNode* oil = nullptr;
};
