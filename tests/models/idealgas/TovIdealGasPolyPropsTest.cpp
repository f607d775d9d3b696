/*
 * Checks the ideal-gas properties computed from a fifth-order set of Cp coefficients per compound.
 * One calculator integrates Cp into enthalpy and entropy and keeps mixture totals and per-compound
 * arrays; thin reader classes find it during Bind and pass its results on. The package's enthalpy
 * basis decides where the integrals start: 0 starts enthalpy at zero kelvin, 1 makes it match the
 * formation data at 298.15 K. The tests compare results with closed formulas, numerical
 * derivatives and each other while temperature, pressure, basis or compound list change. The final
 * test creates the family's classes by name through the object factory.
 */
#include "models/idealgas/TovIdealGasPolyProps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "foundation/Constants.h"
#include "models/idealgas/TovStdMolWeight.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Basis 0 is in force until a test calls SetBasis, and several tests rely on that.
class IdealGasPolyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = pkg.Append<TovIdealGasPolyProps>("TovIdealGasPolyProps");
        h = pkg.Append<TOVPolyEnthalpy>("TOVPolyEnthalpy", kStdIdealGasEnthalpy);
        s = pkg.Append<TOVPolyEntropy>("TOVPolyEntropy", kStdIdealGasEntropy);
        cp = pkg.Append<TOVPolyCp>("TOVPolyCp", kStdIdealGasCp);
        cv = pkg.Append<TOVPolyCv>("TOVPolyCv");
        offset = pkg.Append<TovIdealGasPolyRxnOffset>("TovIdealGasPolyRxnOffset", kStdRxnBasisOffset);
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.Add(igtest::Ethane());
    }

    void SetBasis(int basis)
    {
        // As the export does: the basis, then every property invalidated.
        pkg.package.SetEnthalpyBasis(basis);
        pkg.package.InvalidateAllProperties();
    }

    // Reads a compound constant through its property name, so that expected values come from the
    // package's own data and not from copied numbers.
    double Param(int c, const char* name) const
    {
        return pkg.package.CompoundDoubleValue(c, pkg.package.FindCompoundDoublePropIndex(name));
    }

    igtest::Package pkg;
    TovIdealGasPolyProps* calc = nullptr;
    TOVPolyEnthalpy* h = nullptr;
    TOVPolyEntropy* s = nullptr;
    TOVPolyCp* cp = nullptr;
    TOVPolyCv* cv = nullptr;
    TovIdealGasPolyRxnOffset* offset = nullptr;
};

TEST_F(IdealGasPolyTest, FormationBasisReproducesFormationValuesAtReferenceState)
{
    SetBasis(1);
    for (int c = 0; c < 2; ++c) {
        std::vector<double> x(2, 0.0);
        // One compound at a time, at mole fraction one, so the mixture result is that compound's
        // own value without a mixing term.
        x[static_cast<size_t>(c)] = 1.0;
        pkg.SetState(298.15, 101.325, x);
        EXPECT_NEAR(h->CalculateScalar(), Param(c, "IdealGasEnthalpyOfFormation@298"), 1e-6) << c;
        // On this basis the entropy is chosen so that H - T S gives the Gibbs energy of formation
        // at 298.15 K. It is therefore an entropy of formation and not an absolute one.
        EXPECT_NEAR(h->CalculateScalar() - 298.15 * s->CalculateScalar(),
                    Param(c, "IdealGasGibbsFreeEnergyOfFormation@298"), 1e-6)
            << c;
    }
}

TEST_F(IdealGasPolyTest, ZeroKelvinBasisStartsEnthalpyAtZeroAndEntropyAtOneKelvin)
{
    // At 1 K ln T vanishes, at 101.325 the pressure term does, and a pure compound has no mixing
    // term, so the entropy is left with its starting value of zero.
    pkg.SetState(1.0, 101.325, {1.0, 0.0});
    double c[5];
    // Builds the names ending in A to E for the five coefficients.
    for (int k = 0; k < 5; ++k) c[k] = Param(0, (std::string("Poly5IdealGasCp") + static_cast<char>('A' + k)).c_str());
    EXPECT_NEAR(s->CalculateScalar(), 0.0, 1e-12);
    // H(1 K) is the integral of Cp from 0 K: about A for a slowly varying Cp.
    EXPECT_NEAR(h->CalculateScalar(), c[0] + c[1] / 2 + c[2] / 3 + c[3] / 4 + c[4] / 5, 1e-12);
    EXPECT_EQ(tov::PolyIdealGasEnthalpy(c, 0.0), 0.0);
}

// Cp = dH/dT and Cp/T = dS/dT by central differences, on both bases and for
// a mixture: catches a wrong divisor or power in any polynomial term.
TEST_F(IdealGasPolyTest, HeatCapacityIsTheTemperatureDerivativeOfEnthalpyAndEntropy)
{
    struct Case {
        int basis;
        double T;
        std::vector<double> x;
    };
    // The cases cover both bases, pure compounds and mixtures, from 250 to 1200 K.
    const Case cases[] = {{0, 250.0, {1.0, 0.0}}, {0, 600.0, {0.3, 0.7}}, {1, 1200.0, {0.5, 0.5}},
                          {1, 298.15, {0.0, 1.0}}};
    for (const Case& k : cases) {
        SetBasis(k.basis);
        // The step is small enough to keep the error of the central difference, which grows with
        // its square, far below the relative tolerance of 1e-5.
        const double dT = 1e-3;
        pkg.SetState(k.T + dT, 500.0, k.x);
        const double hUp = h->CalculateScalar();
        const double sUp = s->CalculateScalar();
        pkg.SetState(k.T - dT, 500.0, k.x);
        const double hDown = h->CalculateScalar();
        const double sDown = s->CalculateScalar();
        // Cp is read at the middle temperature, so the state has to be set back from the lower
        // point first.
        pkg.SetState(k.T, 500.0, k.x);
        const double cpValue = cp->CalculateScalar();
        EXPECT_NEAR((hUp - hDown) / (2 * dT), cpValue, 1e-5 * std::fabs(cpValue)) << k.T;
        // The pressure and composition are the same at both points, so their entropy terms cancel
        // and Cp/T is left.
        EXPECT_NEAR((sUp - sDown) / (2 * dT), cpValue / k.T, 1e-5 * cpValue / k.T) << k.T;
    }
}

TEST_F(IdealGasPolyTest, BasisSwitchMovesEnthalpyAndEntropyOnly)
{
    pkg.SetState(450.0, 300.0, {0.4, 0.6});
    const double h0 = h->CalculateScalar();
    const double s0 = s->CalculateScalar();
    const double cp0 = cp->CalculateScalar();
    // Taken while basis 0 is active, since the offset is what must be added to reach the formation
    // basis. Once basis 1 is set it is zero.
    const double offset0 = offset->CalculateScalar();
    SetBasis(1);
    pkg.SetState(450.0, 300.0, {0.4, 0.6});
    EXPECT_NEAR(h->CalculateScalar() - h0, offset0, 1e-6);
    EXPECT_NE(s->CalculateScalar(), s0);
    EXPECT_DOUBLE_EQ(cp->CalculateScalar(), cp0);
    EXPECT_EQ(offset->CalculateScalar(), 0.0);
    SetBasis(0);
    pkg.SetState(450.0, 300.0, {0.4, 0.6});
    // Switching back must bring back the first values, so nothing from basis 1 may stay in the
    // stored constants.
    EXPECT_DOUBLE_EQ(h->CalculateScalar(), h0);
    EXPECT_DOUBLE_EQ(s->CalculateScalar(), s0);
}

// The calculator is read through the named results directly, as the
// equation-of-state classes do: a pressure-only change seen first by the
// enthalpy must still reach the entropy.
TEST_F(IdealGasPolyTest, PressureOnlyChangeKeepsEnthalpyAndRefreshesEntropy)
{
    pkg.SetState(400.0, 100.0, {0.5, 0.5});
    const double s1 = calc->GetExtraResult(TovIdealGasPolyProps::kEntropyResult);
    const double h1 = calc->GetExtraResult(TovIdealGasPolyProps::kEnthalpyResult);
    pkg.package.SetPressure(1000.0);
    EXPECT_DOUBLE_EQ(calc->GetExtraResult(TovIdealGasPolyProps::kEnthalpyResult), h1);
    // Cp is read here through both the calculator and its reader, between the enthalpy and the
    // entropy, so the entropy is still out of date when its turn comes.
    EXPECT_DOUBLE_EQ(calc->GetExtraResult(TovIdealGasPolyProps::kCpResult),
                     cp->CalculateScalar());
    EXPECT_NEAR(calc->GetExtraResult(TovIdealGasPolyProps::kEntropyResult), s1 - kGasConstant * std::log(10.0), 1e-9);
    EXPECT_NEAR(s->CalculateScalar(), s1 - kGasConstant * std::log(10.0), 1e-9);
}

TEST_F(IdealGasPolyTest, MixingEntropyCountsOnlyPresentCompounds)
{
    pkg.SetState(350.0, 101.325, {1.0, 0.0});
    // The array belongs to the calculator and holds one entropy per compound, without mixing or
    // pressure terms.
    const double* si = static_cast<const double*>(calc->GetExtraResultData(TovIdealGasPolyProps::kEntropyResult));
    ASSERT_NE(si, nullptr);
    // Copied now, because the array may be rewritten when the state changes below.
    const double pure0 = si[0];
    const double pure1 = si[1];
    // The second compound has a mole fraction of zero. Its x ln x must be left out, as 0 times
    // minus infinity would turn the sum into NaN.
    EXPECT_NEAR(s->CalculateScalar(), pure0, 1e-9);
    pkg.SetState(350.0, 101.325, {0.5, 0.5});
    // Two equal halves give a mixing term of -R (0.5 ln 0.5 + 0.5 ln 0.5) = R ln 2, about 5.76.
    EXPECT_NEAR(s->CalculateScalar(), 0.5 * (pure0 + pure1) + kGasConstant * std::log(2.0), 1e-9);
    pkg.SetState(350.0, 2000.0, {0.5, 0.5});
    // 4.6183331725144 is ln 101.325, the reference pressure. At 2000 the pressure term is -R
    // (7.6009 - 4.6183), about -24.8.
    EXPECT_NEAR(s->CalculateScalar(),
                0.5 * (pure0 + pure1) + kGasConstant * std::log(2.0) - kGasConstant * (std::log(2000.0) - 4.6183331725144), 1e-9);
}

TEST_F(IdealGasPolyTest, ThinVectorsCopyTheCalculatorAndCvSubtractsR)
{
    pkg.SetState(500.0, 200.0, {0.2, 0.8});
    // The three pointers are held at the same time, which works because each reader fills an array
    // of its own.
    const double* cpi = cp->CalculateVector();
    const double* cvi = cv->CalculateVector();
    const double* hi = h->CalculateVector();
    // Result 0 is the enthalpy.
    const auto* calcH = static_cast<const double*>(calc->GetExtraResultData(0));
    for (int i = 0; i < 2; ++i) {
        // Compared exactly, so the gas constant used by the Cv class must be this very number; a
        // more precise R would fail.
        EXPECT_EQ(cvi[i], cpi[i] - 8.31439);
        EXPECT_EQ(hi[i], calcH[i]);
    }
    EXPECT_EQ(cv->CalculateScalar(), cp->CalculateScalar() - 8.31439);
    EXPECT_NE(hi, calcH);  // own storage
}

TEST_F(IdealGasPolyTest, OffsetIsFormationMinusZeroKelvinEnthalpyPerCompound)
{
    pkg.SetState(298.15, 101.325, {0.25, 0.75});
    const double* h0 = calc->EnthalpyOffsets();
    ASSERT_NE(h0, nullptr);
    // The reader must give the calculator's own offsets, one per compound, and its scalar is their
    // sum weighted by mole fraction: 0.25 of the first plus 0.75 of the second.
    for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(offset->Offsets()[i], h0[i]);
    EXPECT_NEAR(offset->CalculateScalar(), 0.25 * h0[0] + 0.75 * h0[1], 1e-9);
}

TEST_F(IdealGasPolyTest, CompoundListChangesRebuildConstantsForTheWholeList)
{
    pkg.SetState(320.0, 101.325, {0.5, 0.5});
    // A per-compound enthalpy does not depend on composition, so ethane's value in this mixture
    // can be compared later with that of pure ethane.
    const double ethaneH = static_cast<const double*>(calc->GetExtraResultData(0))[1];
    const double ethaneA = Param(1, "Poly5IdealGasCpA");
    // Ethane moves from position 1 to 0. Constants still stored by the old position would give
    // methane's values here.
    pkg.package.DeleteCompound(0);
    pkg.SetState(320.0, 101.325, {1.0});
    EXPECT_EQ(calc->CompoundCount(), 1);
    EXPECT_DOUBLE_EQ(h->CalculateScalar(), ethaneH);
    EXPECT_DOUBLE_EQ(Param(0, "Poly5IdealGasCpA"), ethaneA);
    // Methane comes back behind ethane, so position 1 now means a different compound than at the
    // start. The result for pure methane must be clearly away from ethane's.
    pkg.Add(igtest::Methane());
    pkg.SetState(320.0, 101.325, {0.0, 1.0});
    EXPECT_EQ(calc->CompoundCount(), 2);
    EXPECT_GT(std::fabs(h->CalculateScalar() - ethaneH), 1.0);
}

TEST(IdealGasPolyReaderTest, WithoutCalculatorGivesMissingMarker)
{
    igtest::Package pkg;
    auto* h = pkg.Append<TOVPolyEnthalpy>("TOVPolyEnthalpy");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.SetState(300.0, 100.0, {1.0});
    // A reader without a calculator does not make Bind fail; it keeps a null pointer and answers
    // with the marker, in the scalar and in the vector.
    EXPECT_EQ(h->Calculator(), nullptr);
    EXPECT_EQ(h->CalculateScalar(), -12321.0);
    EXPECT_EQ(h->CalculateVector()[0], -12321.0);
}

TEST(IdealGasPolyReaderTest, CalculatorListedAfterTheReaderStillBinds)
{
    igtest::Package pkg;
    // The reader comes before its calculator in the list, so the search must cover the whole list
    // and not just the earlier entries.
    auto* cp = pkg.Append<TOVPolyCp>("TOVPolyCp");
    pkg.Append<TovIdealGasPolyProps>("TovIdealGasPolyProps");
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.SetState(300.0, 100.0, {1.0});
    EXPECT_EQ(cp->ResultPosition(), TovIdealGasPolyProps::kCpResult);
    // The lower limit also rules out the marker -12321, which an unbound reader would return.
    EXPECT_GT(cp->CalculateScalar(), 30.0);
}

TEST(IdealGasRegistrationTest, EveryClassOfTheFamilyIsCreatableByName)
{
    const char* const names[] = {"TOVPolyEnthalpy", "TOVPolyEntropy", "TOVPolyCp", "TOVPolyCv",
                                 "TovIdealGasPolyProps", "TovIdealGasPolyRxnOffset", "TOVPolyIghf", "TOVPolyIggf",
                                 "TovStdMolWeight", "TovStdMolWeightVector", "TovStdMassDensity", "TovStdEnthalpy",
                                 "TovStdEntropy", "TovStdCp", "TovStdCv", "TovStdCpCv", "TovStdMassFraction",
                                 "TovGibbsFreeEnergy", "TovHelmholtzEnergy", "TovInternalEnergy",
                                 "TovWilsonIdealKFactor", "TovUnknownpH", "TovStdMassEnthalpy", "TovStdMassEntropy",
                                 "TovStdMassCp", "TovStdMassCv", "TovStdMechanicalPhaseIdentity",
                                 "TovStdMechanicalUnknown", "TovStdPartialPressure", "KYRStdExcessEnthalpy",
                                 "KYRStdExcessEntropy", "KYRStdExcessCp", "KYRStdExcessCv", "KYRStdExcessGibbs",
                                 "KYRStdExcessHelmholtz", "KYRStdExcessInternalEnergy", "KYRStdExcessVolume",
                                 "KYRStdLiqVolumePerCmp", "TovStdIdealVolumeFraction", "KYRStdLiqVolFraction",
                                 "KYRPseudoTc", "KYRPseudoPc", "KYRPseudoVc", "KYREnvelopeComponent",
                                 "KYRLowHeatingValue", "KYRHighHeatingValue", "KYRLowWobbeIndex",
                                 "KYRHighWobbeIndex", "KYRRONClear", "KYRMONClear", "KYRJT"};
    TOVPropertyPackage package;
    for (const char* name : names) {
        CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
        ASSERT_NE(factory, nullptr) << name;
        EXPECT_EQ(factory->Name(), name);
        // The new object belongs to the caller, and it is deleted at the end of the pass.
        TOVProperty* property = static_cast<TOVProperty*>(factory->CreateInstance(&package));
        ASSERT_NE(property, nullptr) << name;
        // The object must carry the name it was asked for, because partners look each other up by
        // name.
        EXPECT_EQ(property->Name(), name);
        delete property;
    }
    // The vector name makes the molecular-weight class itself.
    auto* vector = static_cast<TOVProperty*>(
        CObjectFactoryRegistry::Instance().FindByName("TovStdMolWeightVector")->CreateInstance(&package));
    EXPECT_NE(dynamic_cast<class TovStdMolWeight*>(vector), nullptr);
    delete vector;
}

}  // namespace
