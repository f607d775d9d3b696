// Compounds the host describes itself, and bulk changes of the compounds'
// owner text.
#include <cstddef>
#include <string>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "properties/framework/TOVPropertyPackage.h"

bool TOVPropertyPackage::AddGeneralCompound(std::span<const std::string> texts, std::span<const int32_t> integers,
                                            std::span<const double> doubles)
{
    TOVPureComponent* compound = NewCompound();
    const int index = GetCompoundCount() - 1;
    try {
        // The setters ignore positions beyond the layout, so longer lists
        // cannot write outside the tables.
        for (size_t k = 0; k < texts.size() && k < static_cast<size_t>(compound->StringCount()); ++k)
            compound->SetStringValue(static_cast<int>(k), texts[k]);
        for (size_t k = 0; k < integers.size() && k < static_cast<size_t>(compound->LongCount()); ++k)
            compound->SetLongValue(static_cast<int>(k), integers[k]);
        for (size_t k = 0; k < doubles.size() && k < static_cast<size_t>(compound->DoubleCount()); ++k)
            compound->SetDoubleValue(static_cast<int>(k), doubles[k]);

        if (TOVPureComponentEstimator* estimator = GetEstimator()) {
            // A failed estimate still adds the compound: the report says what
            // stayed missing.
            estimator->EstimateMissingProperties(*compound, GetPropertyPackageName());
            compound->estimationReport = estimator->GetMessage();
        }
    } catch (...) {
        // Nothing but the list knows the compound yet; leaving it there would
        // give the package a compound its arrays and properties never saw.
        RemoveCompoundObject(index);
        throw;
    }
    AddCompound(index);
    TOVPureComponent::RegisterCompoundAsTokenObj(compound, this);
    return true;
}

void TOVPropertyPackage::ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner)
{
    const int owner = GetStringConstantIndex("Owner");
    if (owner == kNotFound) return;
    for (int i = 0; i < GetCompoundCount(); ++i) {
        TOVPureComponent* compound = GetCompoundAt(i);
        if (compound == nullptr) continue;
        // The compound's own position of "Owner": every compound copies the
        // mapping's layout, but look it up rather than trust that.
        const int k = compound->GetStringIndex("Owner");
        if (k == kCompoundNotFound) continue;
        if (compound->StringPropertyAt(k).value == oldOwner) compound->SetStringValue(k, newOwner);
    }
}
