#pragma once
// Base of the urea and sulfuric-acid classes that hold compound roles or
// per-compound arrays: every compound-list notice invalidates the results
// (the base hooks) and then lets the class re-resolve what it keeps.
#include "properties/framework/TOVProperty.h"

class UreaFamilyProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    // Roles, parameter arrays and work arrays for the package's new list.
    virtual void Refresh() {}
};
