#pragma once
// Checks shared by the tests of packages built from their definition texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../flash/FlashPTTestSupport.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashPT2.h"
#include "flash/FlashSettings.h"
#include "properties/framework/PropPkgDescRegistry.h"

namespace prtest {

inline bool FiniteOrMissing(double v) { return v == -12321.0 || std::isfinite(v); }

// Every standard property the text maps, read in the phase at T and P (a
// liquid at 300 K and 1000 kPa unless told otherwise).
inline void ExpectMappedPropertiesReadable(flashtest::PrSystem& s, const std::vector<double>& x, double T = 300.0,
                                           double P = 1000.0, int phase = 1)
{
    TOVPropertyPackage& p = s.package;
    p.SetTemperature(T);
    p.SetPressure(P);
    p.SetComposition(x.data());
    p.SetPhaseType(phase);
    int mapped = 0;
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        TOVProperty* property = p.GetStdProperty(id);
        if (property == nullptr) continue;
        ++mapped;
        EXPECT_TRUE(FiniteOrMissing(property->CalculateScalar())) << property->Name();
        if (const double* v = property->CalculateVector()) {
            for (int i = 0; i < property->GetCompoundArrayLength() && i < p.GetCompoundCount(); ++i)
                EXPECT_TRUE(FiniteOrMissing(v[i])) << property->Name() << " " << i;
        }
    }
    EXPECT_GT(mapped, 40);
}

// A PT flash of z at (P, T) that splits into vapour and one liquid with
// equal ln f of every compound and the mass balance closed; the liquid
// composition is returned (empty when the flash did not split).
inline std::vector<double> ExpectTwoPhaseFlash(flashtest::PrSystem& s, const std::vector<double>& z, double P,
                                               double T)
{
    ResetFlashOptionsForTesting();
    std::unique_ptr<BasicFlashObject> flash(CreateFlashObject(0, FlashPT2::kClassId, nullptr));
    EXPECT_NE(flash, nullptr);
    if (flash == nullptr) return {};
    flash->Prepare(&s.access);
    auto fluid = s.Fluid(1, P, T, z);
    EXPECT_EQ(flash->Flash(*fluid, 0), 0);
    const FlashPhase& y = *fluid->Phase(FlashFluid::kVapour);
    const FlashPhase& x = *fluid->Phase(FlashFluid::kFirstLiquid);
    const double beta = y.Fraction();
    EXPECT_GT(beta, 0.0);
    EXPECT_LT(beta, 1.0);
    if (!(beta > 0.0 && beta < 1.0)) return {};
    const int n = static_cast<int>(z.size());
    std::vector<double> fy(n);
    const double* lnPhiY = s.access.CalcLnFugCoef(0, nullptr, P, T, 0, y.CompositionData());
    for (int i = 0; i < n; ++i) fy[i] = lnPhiY[i] + std::log(y.Composition()[i]);
    const double* lnPhiX = s.access.CalcLnFugCoef(1, nullptr, P, T, 0, x.CompositionData());
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(fy[i], lnPhiX[i] + std::log(x.Composition()[i]), 1e-6) << i;
        EXPECT_NEAR(beta * y.Composition()[i] + (1.0 - beta) * x.Composition()[i], z[i], 1e-10) << i;
    }
    ResetFlashOptionsForTesting();
    return x.Composition();
}

// The text with the mapping line of `missing` taken out cannot be created,
// and the set-up names the class.
inline void ExpectMissingClassFailsThePackage(std::string text, const std::string& missing,
                                              const std::string& testName)
{
    const std::string line = "  " + missing + "\n";
    text.erase(text.find(line), line.size());
    if (PropPkgDescRegistry::Instance().FindByName(testName) == nullptr) RegisterExtensionPackage(testName, text);
    flashtest::PrSystem s(TOVDB_LIBRARY_FOLDER, {"Methane"}, testName);
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.setupError.find(missing), std::string::npos) << s.setupError;
}

}  // namespace prtest
