#pragma once
// An oil: its assays, blends and range sets, stored as one tagged text.
#include <memory>
#include <string>
#include <vector>

#include "oil/KYRAssay.h"
#include "oil/KYRBlend.h"
#include "oil/KYRRange.h"

class OilManager;

class KYROilNode {
public:
    // Empty texts and lists, then the default range sets.
    explicit KYROilNode(OilManager* owner = nullptr);
    ~KYROilNode();
    KYROilNode(const KYROilNode&) = delete;
    KYROilNode& operator=(const KYROilNode&) = delete;

    // "Default" and "Bitumen" (three ranges each) and "SingleRange".
    void AddDefaultRangeSets();
    // Position of the first assay whose NAME equals the name, -1 when none.
    int FindAssayIndex(const std::string& assayName) const;
    // From "BeginOil" to "EndOil"; the range sets are not written.
    std::string Store() const;
    // A copy through the stored text: same manager, default range sets.
    static std::unique_ptr<KYROilNode> Clone(const KYROilNode& source);
    // Writes " Oil: " + name and each assay's print to the file, emptying it
    // first (append true: after what the file holds). Throws KYRException
    // "Error found printing to file in KYROilNode::PrintAll" when it cannot
    // be opened.
    void PrintAll(const std::string& fileName, bool append = false) const;

    std::string name;
    std::string notes;
    std::vector<std::unique_ptr<KYRAssay>> assays;
    std::vector<std::unique_ptr<KYRBlend>> blends;
    OilManager* manager = nullptr;
    std::vector<std::unique_ptr<KYRRangeSet>> rangeSets;
};
