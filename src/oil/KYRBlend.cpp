/*
 * Manages a blend's own list of assays, copied by name from the oil node it belongs to, and writes
 * or reads the blend as keyed text. Members are looked up by name for removal and flow changes,
 * with 0 returned for success and -1 for failure. The node pointer is not owned but is used again
 * on destruction, so a node that is not null must outlive the blend.
 */
#include "oil/KYRBlend.h"

#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"
#include "oil/KYROilNode.h"

KYRBlend::KYRBlend(KYROilNode* owner) : oil(owner) {}

// Also removes from the node the assay that bears the blend's name, if there is one.
KYRBlend::~KYRBlend()
{
    if (oil != nullptr) {
        const int result = oil->FindAssayIndex(name);
        if (result >= 0) {
            // Taken out of the node's list before Clear, so the list never holds a half-cleared
            // assay.
            std::unique_ptr<KYRAssay> removed = std::move(oil->assays[static_cast<size_t>(result)]);
            oil->assays.erase(oil->assays.begin() + result);
            removed->Clear();
        }
    }
    for (auto& member : assays) member->Clear();
}

// Fails without a node or when the node has no assay of that name. Existing members are not
// checked, so a repeated call appends another copy.
int KYRBlend::AddMember(const std::string& assayName)
{
    if (oil == nullptr) return -1;
    const int source = oil->FindAssayIndex(assayName);
    if (source < 0) return -1;
    std::unique_ptr<KYRAssay> copy = CopyAssay(*oil->assays[static_cast<size_t>(source)]);
    copy->DoIBelongToABlend = true;
    assays.push_back(std::move(copy));
    return 0;
}

int KYRBlend::RemoveMember(const std::string& memberName)
{
    const int k = FindMember(memberName);
    if (k < 0) return -1;
    std::unique_ptr<KYRAssay> removed = std::move(assays[static_cast<size_t>(k)]);
    assays.erase(assays.begin() + k);
    removed->Clear();
    return 0;
}

int KYRBlend::SetMemberFlow(const std::string& memberName, const std::string& flowValue, const std::string& flowType)
{
    const int k = FindMember(memberName);
    if (k < 0) return -1;
    KYRAssay& member = *assays[static_cast<size_t>(k)];
    member.SetBulk(kBulkFlowValue, flowValue);
    member.SetBulk(kBulkFlowType, flowType);
    // Must follow both SetBulk calls, so that the flows are worked out from the new value and type
    // together.
    member.FixUpFlows();
    return 0;
}

// Returns the first match, or -1; an index goes stale once a member is removed.
int KYRBlend::FindMember(const std::string& memberName) const
{
    for (size_t i = 0; i < assays.size(); ++i)
        if (assays[i]->Name() == memberName) return static_cast<int>(i);
    return -1;
}

std::string KYRBlend::Store() const
{
    std::string text = tov::StoreWord("BeginBlendStructure") + tov::StoreKeyedText("BlendName", name) +
                       tov::StoreKeyedText("BlendResults", results) + tov::StoreKeyedText("BlendNotes", notes);
    for (const auto& a : assays) text += a->Store();
    return text + tov::StoreWord("EndBlendStructure");
}

// Members are appended in stored order. Returns true only if each member read was closed and the
// blend's own end word was reached.
bool KYRBlend::Recall(WordTokenizer& reader)
{
    bool membersClosed = true;
    std::string word;
    for (word = reader.NextWord(); !word.empty() && word != "EndBlendStructure"; word = reader.NextWord()) {
        if (word == "BeginBlendName") {
            // One word: a further word and the End word are read as ordinary words.
            name = reader.NextWord();
        } else if (word == "BeginBlendNotes") {
            notes = tov::ReadStoredValue(reader, "EndBlendNotes");
        } else if (word == "BeginBlendResults") {
            results = tov::ReadStoredValue(reader, "EndBlendResults");
        } else if (word == "BeginAssay") {
            auto assay = std::make_unique<KYRAssay>(oil, true);
            // Recall stands left of the && so that a member is still read after an earlier one was
            // found unclosed.
            membersClosed = assay->Recall(reader) && membersClosed;
            assays.push_back(std::move(assay));
        }
    }
    return membersClosed && word == "EndBlendStructure";
}
