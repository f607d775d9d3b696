/*
 * Checks the exergy property against simple enthalpy and entropy formulas whose differences can be
 * worked out by hand, then the pass-through properties and the creation of classes by name. A
 * shared helper package associates the formulas with the standard ids, binds, and adds two
 * compounds; each test then sets a state before it asks for a value. The exergy expected is the
 * enthalpy change from the basis minus the basis temperature times the entropy change. Where a
 * needed property is absent, the marker -12321 is expected instead.
 */
#include "models/activity/KYRExergy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/activity/ActivityTestSupport.h"
#include "properties/framework/CObjectFactory.h"

namespace {

// A package with enthalpy- and entropy-like state functions, the exergy and
// the pass-through classes.
struct ExergyPackage {
    // Properties go in first, then Bind, then the compounds. Bind visits just the properties
    // already in the package, so a later one would stay unbound.
    ExergyPackage()
    {
        enthalpy = pkg.Add<acttest::StateScalar>("FakeEnthalpy", kStdEnthalpy);
        // H = 30 T - 2 ln P + 100 x0 - 50 x1. The entries of d follow the order in which compounds
        // are added below, Water first and Methane second.
        enthalpy->a = 30.0, enthalpy->c = -2.0, enthalpy->d = {100.0, -50.0};
        entropy = pkg.Add<acttest::StateScalar>("FakeEntropy", kStdEntropy);
        entropy->b = 30.0, entropy->c = -8.314, entropy->d = {1.0, 3.0};
        viscosity = pkg.Add<acttest::StateScalar>("FakeViscosity", kStdViscosity);
        viscosity->a = 0.001;
        exergy = pkg.Add<KYRExergy>("KYRExergy", kStdExergy);
        // Added without a standard id, so these three are not the associated properties
        // themselves. Nothing is associated for thermal conductivity, which a later test depends
        // on.
        stdViscosity = pkg.Add<TOVStdViscosity>("TOVStdViscosity");
        stdConductivity = pkg.Add<TOVStdTConductivity>("TOVStdTConductivity");
        surfaceTension = pkg.Add<TOVStdSurTen>("TOVStdSurTen");
        pkg.Bind();
        pkg.AddCompound(acttest::Water());
        pkg.AddCompound(acttest::Methane());
    }

    acttest::Package pkg;
    acttest::StateScalar* enthalpy = nullptr;
    acttest::StateScalar* entropy = nullptr;
    acttest::StateScalar* viscosity = nullptr;
    KYRExergy* exergy = nullptr;
    TOVStdViscosity* stdViscosity = nullptr;
    TOVStdTConductivity* stdConductivity = nullptr;
    TOVStdSurTen* surfaceTension = nullptr;
};

// The composition terms of H and S don't vanish, but they are equal at the state and at the basis
// and so cancel. For 0.3 and 0.7 the enthalpy term is 30 - 35 = -5 on both sides.
TEST(Exergy, ZeroAtTheBasisForAnyComposition)
{
    ExergyPackage e;
    for (const auto& x : {std::vector<double>{1.0, 0.0}, std::vector<double>{0.3, 0.7}}) {
        e.pkg.SetState(298.15, 101.325, x);
        EXPECT_NEAR(e.exergy->CalculateScalar(), 0.0, 1e-9);
    }
}

TEST(Exergy, DifferenceOfEnthalpyAndBasisEntropyTerm)
{
    ExergyPackage e;
    e.pkg.SetState(400.0, 500.0, {0.5, 0.5}, 1);
    const double T0 = 298.15, P0 = 101.325;
    // Here dH is about 3052.3 and dS about -4.455, so the exergy is about 3052.3 + 1328.4 =
    // 4380.7. The composition is left out because it cancels.
    const double dH = 30.0 * (400.0 - T0) - 2.0 * std::log(500.0 / P0);
    const double dS = 30.0 * std::log(400.0 / T0) - 8.314 * std::log(500.0 / P0);
    EXPECT_NEAR(e.exergy->CalculateScalar(), dH - T0 * dS, 1e-9);
    // The state it found is the state it leaves.
    EXPECT_EQ(e.pkg.package.GetTemperature(), 400.0);
    // Compared exactly, so the pressure must come back as the stored number; a round trip through
    // its logarithm could change the last digits.
    EXPECT_EQ(e.pkg.package.GetPressure(), 500.0);
    EXPECT_EQ(e.pkg.package.GetPhaseType(), 1);
}

// Package b is the control: its value is taken before the basis of a moves, and must be unchanged
// afterwards.
TEST(Exergy, BasisIsPerPackage)
{
    ExergyPackage a, b;
    for (ExergyPackage* e : {&a, &b}) e->pkg.SetState(350.0, 200.0, {0.5, 0.5});
    const double before = b.exergy->CalculateScalar();
    a.pkg.package.SetExergyBasis(350.0, 200.0);
    a.pkg.package.SetTemperature(351.0);  // move a counter so the basis is read again
    a.pkg.package.SetTemperature(350.0);
    EXPECT_NEAR(a.exergy->CalculateScalar(), 0.0, 1e-9);
    // The same nudge as for a, so that b is evaluated afresh and would show a basis shared between
    // packages.
    b.pkg.package.SetTemperature(351.0);
    b.pkg.package.SetTemperature(350.0);
    EXPECT_EQ(b.exergy->CalculateScalar(), before);
}

// Neither enthalpy nor entropy is associated in this package, so there is nothing to take a
// difference of.
TEST(Exergy, MissingEnthalpyGivesTheMarker)
{
    acttest::Package pkg;
    auto* exergy = pkg.Add<KYRExergy>("KYRExergy", kStdExergy);
    pkg.Bind();
    pkg.AddCompound(acttest::Water());
    pkg.SetState(350.0, 200.0, {1.0});
    EXPECT_EQ(exergy->CalculateScalar(), -12321.0);
}

TEST(PassThrough, ViscosityIsTheAssociatedValueAndTheOthersAreEmpty)
{
    ExergyPackage e;
    e.pkg.SetState(320.0, 100.0, {0.5, 0.5});
    // Both sides give 0.001 * 320 = 0.32.
    EXPECT_EQ(e.stdViscosity->CalculateScalar(), e.viscosity->CalculateScalar());
    EXPECT_EQ(e.stdConductivity->CalculateScalar(), -12321.0);  // nothing associated
    // Surface tension is a plain zero at each temperature, not the marker that the unassociated
    // conductivity gives.
    for (double T : {250.0, 320.0, 600.0}) {
        e.pkg.SetState(T, 100.0, {0.5, 0.5});
        EXPECT_EQ(e.surfaceTension->CalculateScalar(), 0.0);
    }
}

// The property is associated as its own source, so forwarding blindly would call itself until the
// stack ran out. The marker is expected, as if nothing were associated.
TEST(PassThrough, SelfAssociationDoesNotRecurse)
{
    acttest::Package pkg;
    auto* looped = pkg.Add<TOVStdTConductivity>("TOVStdTConductivity", kStdThermalConductivity);
    pkg.Bind();
    pkg.AddCompound(acttest::Water());
    pkg.SetState(320.0, 100.0, {1.0});
    EXPECT_EQ(looped->CalculateScalar(), -12321.0);
}

TEST(ActivityRegistrations, EveryClassIsCreatedByItsName)
{
    acttest::Package pkg;
    for (const char* name :
         {"TovStandardStateLnFugacity", "TovStandardStateLnSatFugacity", "TovActivityLnFugacityCoefficient",
          "TovIdealIncompressibleLiquidLnFugacity", "TovLnAntoine5VapourPressure",
          "TovLnIncompressibleIdealHenryConstant", "TovStartPhaseSplit", "TovIdealGammaLnFugCoef",
          "TovIdealGammaLnFug", "KYRExergy", "TOVStdViscosity", "TOVStdTConductivity", "TOVStdSurTen"}) {
        const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ(factory->Name(), name);
        EXPECT_EQ(factory->TypeId(), 0);
        // The new property is not appended to the package, so the unique_ptr owns it and destroys
        // it at the end of each pass, while the package is still alive.
        std::unique_ptr<TOVProperty> property(static_cast<TOVProperty*>(factory->CreateInstance(&pkg.package)));
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->GetPropertyName(), name);
        EXPECT_EQ(property->GetPackage(), &pkg.package);
    }
}

}  // namespace
