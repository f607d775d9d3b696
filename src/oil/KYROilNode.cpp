/*
 * Builds an oil with its default range sets, writes it as one nested tagged text, and copies it by
 * reading that text back. Store and Clone must agree on the tags, since whatever Store leaves out
 * reaches a copy only if Clone sets it separately. Assays and blends store and recall their own
 * contents; the node only recognises their opening words and keeps the objects in the order read.
 */
#include "oil/KYROilNode.h"

#include <cstdio>

#include "foundation/KYRException.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"

KYROilNode::KYROilNode(OilManager* owner) : manager(owner) { AddDefaultRangeSets(); }

KYROilNode::~KYROilNode() = default;

// Appends without clearing, so a second call would duplicate the sets. The first two sets split
// 310.93 to 1144.26 into 28 + 8 + 4 = 40 cuts that widen from 13.9 to 27.75 to about 55.5, while
// the single range spreads 40 cuts evenly, about 20.8 each.
void KYROilNode::AddDefaultRangeSets()
{
    for (const char* setName : {"Default", "Bitumen"}) {
        auto set = std::make_unique<KYRRangeSet>(setName);
        set->ranges.push_back(std::make_unique<KYRRange>("Range-1", "28", "310.93", "700.15"));
        set->ranges.push_back(std::make_unique<KYRRange>("Range-2", "8", "700.15", "922.15"));
        set->ranges.push_back(std::make_unique<KYRRange>("Range-3", "4", "922.15", "1144.26"));
        rangeSets.push_back(std::move(set));
    }
    auto single = std::make_unique<KYRRangeSet>("SingleRange");
    single->ranges.push_back(std::make_unique<KYRRange>("Range", "40", "310.93", "1144.26"));
    rangeSets.push_back(std::move(single));
}

int KYROilNode::FindAssayIndex(const std::string& assayName) const
{
    for (size_t i = 0; i < assays.size(); ++i)
        if (assays[i]->Name() == assayName) return static_cast<int>(i);
    return -1;
}

std::string KYROilNode::Store() const
{
    // The name and notes are written as they are, without "NULL".
    std::string text = tov::StoreWord("BeginOil") + tov::StoreWord("BeginOilName") + name + tov::StoreWord("EndOilName") +
                       tov::StoreWord("BeginOilNotes") + notes + tov::StoreWord("EndOilNotes");
    for (const auto& a : assays) text += a->Store();
    for (const auto& b : blends) text += b->Store();
    return text + tov::StoreWord("EndOil");
}

// The constructor has already given the copy its default range sets, so sets changed or added in
// the source do not carry over.
std::unique_ptr<KYROilNode> KYROilNode::Clone(const KYROilNode& source)
{
    auto copy = std::make_unique<KYROilNode>();
    WordTokenizer reader(source.Store());
    for (std::string word = reader.NextWord(); !word.empty() && word != "EndOil"; word = reader.NextWord()) {
        if (word == "BeginOilName") {
            // The extra argument 1, not passed for the texts of cuts and ranges, goes with a name
            // that Store writes raw rather than through StoreKeyedText.
            copy->name = tov::ReadStoredValue(reader, "EndOilName", 1);
            // The manager is a pointer and not part of the text. Store writes the name first, so
            // it is in place before an assay or blend is recalled.
            copy->manager = source.manager;
        } else if (word == "BeginOilNotes") {
            copy->notes = tov::ReadStoredValue(reader, "EndOilNotes", 1);
        } else if (word == "BeginAssay") {
            // Constructed with the copy's address, not the source's, so the new assay does not
            // refer back to the node it was cloned from; the blends are treated alike.
            auto assay = std::make_unique<KYRAssay>(copy.get(), true);
            assay->Recall(reader);
            copy->assays.push_back(std::move(assay));
        } else if (word == "BeginBlendStructure") {
            auto blend = std::make_unique<KYRBlend>(copy.get());
            blend->Recall(reader);
            copy->blends.push_back(std::move(blend));
        }
    }
    return copy;
}

void KYROilNode::PrintAll(const std::string& fileName, bool append) const
{
    std::FILE* file = std::fopen(fileName.c_str(), append ? "a" : "w");
    // Thrown before anything is written; an assay's print starts only once the file is open.
    if (file == nullptr) throw KYRException("Error found printing to file in KYROilNode::PrintAll");
    std::fputs(("\n Oil: " + name).c_str(), file);
    for (const auto& a : assays) {
        std::fputs("\n", file);
        a->Print(file);
    }
    std::fclose(file);
}
