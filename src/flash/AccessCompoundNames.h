#pragma once
// The compound names of a package access, for the composition traces.
#include <string>

#include "foundation/FluidView.h"
#include "properties/framework/FlashPkgAccess.h"

class AccessCompoundNames : public FluidView {
public:
    AccessCompoundNames(FlashPkgAccess* access, int n) : access_(access), n_(n) {}
    int CompoundCount() const override { return n_; }
    std::string CompoundName(int i) const override
    {
        return access_ != nullptr ? access_->GetCompoundName(i) : std::string("Unknown");
    }

private:
    FlashPkgAccess* access_;
    int n_;
};
