#pragma once
// A blend of an oil: its name, notes and results text and its own copies of
// the assays it blends, stored and recalled inside the oil's text.
// Calculating it makes a result assay in the oil named like the blend.
#include <memory>
#include <string>
#include <vector>

class KYRAssay;
class KYROilNode;
class WordTokenizer;

class KYRBlend {
public:
    explicit KYRBlend(KYROilNode* owner);
    // Takes the result assay (the oil's first assay named like the blend)
    // out of the oil, then the member copies.
    ~KYRBlend();
    KYRBlend(const KYRBlend&) = delete;
    KYRBlend& operator=(const KYRBlend&) = delete;

    // --- members
    // 0: a copy of the oil's first assay of that name, marked as belonging
    // to a blend, is appended; -1 when the oil has no such assay.
    int AddMember(const std::string& assayName);
    // 0: the first member of that name is cleared and destroyed; -1 when none.
    int RemoveMember(const std::string& memberName);
    // 0: FLOWVALUE and FLOWTYPE of the first member of that name get the
    // texts, then its flows are recomputed (the KYRException of a negative
    // value or an unknown type passes, the texts already set); -1 when none.
    int SetMemberFlow(const std::string& memberName, const std::string& flowValue, const std::string& flowType);
    // Position of the first member whose NAME equals the name, -1 when none.
    int FindMember(const std::string& memberName) const;
    // The same look-up under the name the commands used first.
    int FindAssay(const std::string& memberName) const { return FindMember(memberName); }

    // --- calculation
    // Recalculates the members and builds the result assay from them, then
    // cuts it. mode "USERANGESET" cuts by the ranges (rangeSet: index of the
    // oil's range set or -12321); option i of optionIndexes takes the text
    // at the same position of optionValues. 0 when done, -1 when a member is
    // not cut or has no flow (the reason in results).
    int Calculate(const std::string& mode, int rangeSet, const std::vector<int>& optionIndexes,
                  const std::vector<std::string>& optionValues);
    // Destroys every assay of the oil named like the blend.
    void RemoveResultAssays();

    // From "BeginBlendStructure" to "EndBlendStructure".
    std::string Store() const;
    // Reads up to "EndBlendStructure" or the end of the text; true when
    // the end word closed it and every member assay was closed by its own.
    bool Recall(WordTokenizer& reader);

    std::string name;
    std::string notes;
    std::string results;
    std::vector<std::unique_ptr<KYRAssay>> assays;  // the members, owned copies
    KYROilNode* oil = nullptr;
};
