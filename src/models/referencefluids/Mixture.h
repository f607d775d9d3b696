#pragma once
// The components of a reference-fluid mixture with their ownership flags.
// The mixing model and the mixture's own operations come with the mixture
// equations; until then it only holds its component list.
#include <vector>

#include "models/referencefluids/Fluid.h"

class Mixture : public Fluid {
public:
    Mixture();
    ~Mixture() override;

    // Adds the catalogue fluid of that CAS number as the next component; true
    // when it is present afterwards, false when the catalogue has none.
    bool AddComponentFluid(int cas);
    Fluid* Component(int i) const { return i >= 1 && i <= componentCount ? components_[i - 1] : nullptr; }

    bool setUp = false;

private:
    std::vector<Fluid*> components_;
    std::vector<int> owned_;
};
