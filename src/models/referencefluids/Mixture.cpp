#include "models/referencefluids/Mixture.h"

#include "models/referencefluids/FluidCatalogue.h"

Mixture::Mixture()
{
    mixtureFlag = 1;
    componentCount = 0;
}

Mixture::~Mixture()
{
    for (size_t i = 0; i < components_.size(); ++i)
        if (owned_[i] == 1) delete components_[i];
}

bool Mixture::AddComponentFluid(int cas)
{
    for (Fluid* component : components_)
        if (component->casNumber == cas) return true;
    Fluid* fluid = CreateCatalogueFluid(cas);
    if (fluid == nullptr) return false;
    components_.push_back(fluid);
    owned_.push_back(1);
    ++componentCount;
    saturationCache.x.push_back(0.0);
    saturationCache.xl.push_back(0.0);
    saturationCache.xv.push_back(0.0);
    for (auto& v : spareVectors) v.push_back(0.0);
    setUp = false;
    return true;
}
