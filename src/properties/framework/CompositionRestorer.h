#pragma once
// Puts a saved composition back into the package when a scope ends, however
// it ends: for the models that evaluate partners at other compositions.
#include "properties/framework/TOVPropertyPackage.h"

namespace tov {

class CompositionRestorer {
public:
    // saved must hold one value per compound and outlive the restorer.
    CompositionRestorer(TOVPropertyPackage& package, const double* saved) : package_(package), saved_(saved) {}
    ~CompositionRestorer() { package_.SetComposition(saved_); }
    CompositionRestorer(const CompositionRestorer&) = delete;
    CompositionRestorer& operator=(const CompositionRestorer&) = delete;

private:
    TOVPropertyPackage& package_;
    const double* saved_;
};

}  // namespace tov
