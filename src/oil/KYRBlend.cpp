#include "oil/KYRBlend.h"

#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"

KYRBlend::KYRBlend(KYROilNode* owner) : oil(owner) {}

KYRBlend::~KYRBlend() = default;

int KYRBlend::FindAssay(const std::string& assayName) const
{
    for (size_t i = 0; i < assays.size(); ++i)
        if (assays[i]->Name() == assayName) return static_cast<int>(i);
    return -1;
}

std::string KYRBlend::Store() const
{
    std::string text = tov::StoreWord("BeginBlendStructure") + tov::StoreKeyedText("BlendName", name) +
                       tov::StoreKeyedText("BlendResults", results) + tov::StoreKeyedText("BlendNotes", notes);
    for (const auto& a : assays) text += a->Store();
    return text + tov::StoreWord("EndBlendStructure");
}

void KYRBlend::Recall(WordTokenizer& reader)
{
    for (std::string word = reader.NextWord(); !word.empty() && word != "EndBlendStructure"; word = reader.NextWord()) {
        if (word == "BeginBlendName") {
            name = reader.NextWord();
        } else if (word == "BeginBlendNotes") {
            notes = reader.ReadUntil("EndBlendNotes");
        } else if (word == "BeginBlendResults") {
            results = reader.ReadUntil("EndBlendResults");
        } else if (word == "BeginAssay") {
            auto assay = std::make_unique<KYRAssay>(oil, true);
            assay->Recall(reader);
            assays.push_back(std::move(assay));
        }
    }
}
