#pragma once
// The catalogue fluids the reference-fluid suites use, by the CAS number the
// catalogue keys them on, the mole fractions of a one-component fluid and
// the loading of one fluid.
#include <memory>

#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFluid.h"

namespace catalogtest {

inline constexpr int kAmmonia = 7664417;
inline constexpr int kWater = 7732185;
inline constexpr int kNitrogen = 7727379;
inline constexpr int kArgon = 7440371;
inline constexpr int kMethane = 74828;
inline constexpr int kEthane = 74840;

inline const double kPure[2] = {0.0, 1.0};

inline std::unique_ptr<PureFluid> Load(int cas)
{
    return std::unique_ptr<PureFluid>(static_cast<PureFluid*>(CreateCatalogueFluid(cas)));
}

}  // namespace catalogtest
