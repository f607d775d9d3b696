/*
 * Passes each of the four compound-list notices to the TOVProperty hook first and calls Refresh
 * only afterwards, so an override works on what that hook has updated.
 */
#include "models/urea/UreaFamilyProperty.h"

void UreaFamilyProperty::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    Refresh();
}

void UreaFamilyProperty::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    Refresh();
}

void UreaFamilyProperty::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    Refresh();
}

void UreaFamilyProperty::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    Refresh();
}
