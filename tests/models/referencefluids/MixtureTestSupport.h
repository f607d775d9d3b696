#pragma once
// A reference-fluid mixture of catalogue fluids with its mixing model, as
// the ammonia-water classes build it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "models/referencefluids/MixHMX.h"
#include "models/referencefluids/Mixture.h"

namespace mixtest {

struct Built {
    std::unique_ptr<Mixture> mixture;
    MixHMX* model = nullptr;
    int status = 0;
};

inline Built Make(std::initializer_list<int> cas, bool initialize = true)
{
    Built b;
    b.mixture = std::make_unique<Mixture>();
    b.model = new MixHMX;
    b.mixture->form = b.model;
    b.model->owner = b.mixture.get();
    for (int c : cas) EXPECT_TRUE(b.mixture->AddComponentFluid(c)) << c;
    if (initialize) b.status = b.mixture->Initialize();
    return b;
}

}  // namespace mixtest
