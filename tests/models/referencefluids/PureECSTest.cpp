/*
 * Tests the corresponding-states form, which obtains a fluid's residual energy from a reference
 * fluid evaluated at a scaled temperature and density. Records are assembled as text from a
 * header, an equation section and an ideal-gas tail, and CreateRecordFluid turns them into a fluid
 * with its form and reference. The tests reach the form through Ecs and compare it with its
 * reference, with finite differences or with its own written record. Others check file reading,
 * refused sections and the class chosen for the reference.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "models/referencefluids/BWRFluid.h"
#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureECS.h"
#include "models/referencefluids/PureFEQ.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr int kR113 = 76131;
constexpr int kR134a = 811972;
constexpr int kR123 = 306832;
using catalogtest::kPure;

// The corresponding-states section of R115 against R113 as the catalogue writes it.
const char* const kR115Section =
    "EOS ECS  173.76 500. 60000. 11.4275 CPP 76131 R113.fld FEQ 0.25253 0.280191 0.252 353.1 3120. 3.96914 3 -107.396327 0. "
    "-82.9417859 1. -6.04614424e-002 1. 0 2 -21.1568129 0. -15.6056597 1. 0";
// The trailing space here and the leading one in kIdealGas keep the fields apart when the pieces
// are concatenated. The letter E selects the corresponding-states form.
const char* const kR115Header = "999002 E 154.466 173.75 234. 353.1 3120. 3.96914 0.252 0. IIR ";
const char* const kIdealGas = " CPP CPP 100. 1000. 0. 0. 1. 8.314472 1 0 0 0 0 0 0 4. 0.";

// The caller owns the result. A null from the catalogue passes through the cast as null, which the
// unknown-letter case at the end relies on.
std::unique_ptr<PureFluid> MakePureECS(const std::string& record)
{
    return std::unique_ptr<PureFluid>(static_cast<PureFluid*>(CreateRecordFluid(record.c_str())));
}

// Needs a fluid whose section was accepted: a refused one has a null form, which must not be
// dereferenced here.
PureECS& Ecs(PureFluid& fluid) { return *dynamic_cast<PureECS*>(fluid.form); }

// A section whose shape functions are the leading 1 alone: omega = omega0 and
// Zc0 equal to the fluid's own Pc/(rhoc R Tc).
std::string SimpleSection(int refCas, const char* refWord)
{
    const double Tc = 400.0, Pc = 4000.0, rhoc = 4.2;
    char zc[64];
    // Seventeen digits carry the double through the text unchanged; a rounded Zc0 would spoil the
    // 1e-12 comparisons. Here it is 4000 / (4.2 * 8.314472 * 400), about 0.2864.
    std::snprintf(zc, sizeof zc, "%.17g", Pc / (rhoc * 8.314472 * Tc));
    // The 0.3 on either side of Zc0 are omega0 and omega. Each shape function gets two temperature
    // terms with zero coefficients and no density terms.
    return "EOS ECS 150. 500. 50000. 12. CPP " + std::to_string(refCas) + " ref.fld " + refWord + " 0.3 " + zc +
           " 0.3 400. 4000. 4.2 2 0. 0. 0. 0. 0 2 0. 0. 0. 0. 0";
}

std::string SimpleRecord(int refCas, const char* refWord)
{
    return std::string("999003 E 120. 150. 300. 400. 4000. 4.2 0.3 0. IIR ") + SimpleSection(refCas, refWord) + kIdealGas;
}

}  // namespace

// Shape functions of the leading 1 alone scale the reference by its critical
// constants: same compressibility factor at the conformal state.
TEST(PureECS, SimpleCorrespondingStates)
{
    auto fluid = MakePureECS(SimpleRecord(kR113, "FEQ"));
    ASSERT_NE(fluid, nullptr);
    PureECS& e = Ecs(*fluid);
    auto* reference = dynamic_cast<PureFluid*>(e.ReferenceFluid());
    ASSERT_NE(reference, nullptr);
    double Tc0, Pc0, rhoc0;
    int ierr = 0;
    reference->GetCriticalPoint(kPure, Tc0, Pc0, rhoc0, ierr, nullptr);
    for (const auto& [T, rho] : {std::pair{300.0, 0.2}, std::pair{380.0, 8.0}, std::pair{450.0, 3.0}}) {
        const PureECS::Shape f = e.TemperatureShapeFactor(T, rho), h = e.DensityShapeFactor(T, rho);
        EXPECT_NEAR(f.value, 400.0 / Tc0, 1e-12);
        EXPECT_NEAR(h.value, rhoc0 / 4.2, 1e-12);
        EXPECT_EQ(f.dT, 0.0);
        EXPECT_EQ(h.dRho, 0.0);
        double P = 0.0, P0 = 0.0;
        fluid->Pressure(T, rho, kPure, P);
        // T / f and rho * h give the conformal state, where both fluids must share Z; each Z uses
        // its own fluid's gas constant.
        reference->Pressure(T / f.value, rho * h.value, kPure, P0);
        const double Z = P / (rho * 8.314472 * T);
        const double Z0 = P0 / (rho * h.value * reference->GetGasConstant(kPure) * T / f.value);
        EXPECT_NEAR(Z, Z0, 1e-12) << T << " " << rho;
    }
}

// The fluid routines run on the form: the scaled fluid's vapour pressure is
// the reference's at the conformal temperature, scaled by (f/h) R/R0.
TEST(PureECS, SaturationOfTheScaledFluid)
{
    auto fluid = MakePureECS(SimpleRecord(kR113, "FEQ"));
    auto* reference = dynamic_cast<PureFluid*>(Ecs(*fluid).ReferenceFluid());
    // The factors are constant for this record, so one evaluation at an arbitrary state serves
    // both temperatures below.
    const PureECS::Shape f = Ecs(*fluid).TemperatureShapeFactor(300.0, 1.0), h = Ecs(*fluid).DensityShapeFactor(300.0, 1.0);
    for (double T : {300.0, 350.0}) {
        double P = 0.0, rl = 0.0, rv = 0.0, P0 = 0.0, rl0 = 0.0, rv0 = 0.0, xl[2], xv[2];
        int ierr = -1, ierr0 = -1;
        fluid->SaturationAtT(T, kPure, 1, P, rl, rv, xl, xv, ierr);
        reference->SaturationAtT(T / f.value, kPure, 1, P0, rl0, rv0, xl, xv, ierr0);
        ASSERT_EQ(ierr, 0) << T;
        ASSERT_EQ(ierr0, 0) << T;
        // Follows from equal Z: P / (rho R T) = P0 / (rho h R0 T / f), hence P = P0 (f / h) (R /
        // R0).
        EXPECT_NEAR(P, P0 * f.value / h.value * 8.314472 / reference->GetGasConstant(kPure), 1e-6 * P) << T;
        EXPECT_NEAR(rl * h.value, rl0, 1e-6 * rl0) << T;
    }
}

// Every supported derivative against central differences of the next lower
// order, with power-law and density terms in both shape functions.
TEST(PureECS, ResidualDerivativesMatchDifferences)
{
    std::string section = kR115Section;
    // The 0 counts the theta density terms and the 2 opens the phi block. The new text raises that
    // count to 1, adds coefficient 0.01 with exponent 1, and puts the 2 back.
    section.replace(section.rfind(" 0 2 "), 5, " 1 0.01 1. 2 ");  // a theta density term
    section.replace(section.size() - 2, 2, " 1 0.02 2.");         // a phi density term
    auto fluid = MakePureECS(kR115Header + section + kIdealGas);
    PureECS& e = Ecs(*fluid);
    ASSERT_EQ(e.nfd, 1);
    ASSERT_EQ(e.nhd, 1);
    // ResidualPhi returns each derivative multiplied by tau^it delta^id, so the differences below
    // are multiplied by the same powers, and a first derivative is divided by its variable before
    // it is differenced again in that variable.
    auto a = [&](int it, int id, double t, double d) { return e.ResidualPhi(it, id, t, d, nullptr); };
    const double h = 1e-5;
    for (const auto& [tau, delta] : {std::pair{353.1 / 300.0, 2.4}, std::pair{353.1 / 400.0, 0.3}}) {
        EXPECT_NEAR(a(1, 0, tau, delta), (a(0, 0, tau + h, delta) - a(0, 0, tau - h, delta)) / (2 * h) * tau, 1e-7);
        EXPECT_NEAR(a(0, 1, tau, delta), (a(0, 0, tau, delta + h) - a(0, 0, tau, delta - h)) / (2 * h) * delta, 1e-7);
        EXPECT_NEAR(a(0, 2, tau, delta),
                    (a(0, 1, tau, delta + h) / (delta + h) - a(0, 1, tau, delta - h) / (delta - h)) / (2 * h) * delta * delta, 1e-7);
        EXPECT_NEAR(a(1, 1, tau, delta), (a(1, 0, tau, delta + h) - a(1, 0, tau, delta - h)) / (2 * h) * delta, 1e-7);
        EXPECT_NEAR(a(2, 0, tau, delta),
                    (a(1, 0, tau + h, delta) / (tau + h) - a(1, 0, tau - h, delta) / (tau - h)) / (2 * h) * tau * tau, 1e-7);
        EXPECT_EQ(a(0, 3, tau, delta), 0.0);
        EXPECT_EQ(a(2, 1, tau, delta), 0.0);
    }
    EXPECT_EQ(a(0, 0, 1.2, 1e-10), 0.0);
    const PureECS::Shape cold = e.TemperatureShapeFactor(0.0, 2.0), coldH = e.DensityShapeFactor(-1.0, 2.0);
    EXPECT_EQ(cold.value, 0.0);
    EXPECT_EQ(coldH.value, 0.0);
}

// The exponents of the first two temperature terms are kept but not used.
TEST(PureECS, LeadingExponentsHaveNoEffect)
{
    std::string changed = kR115Section;
    changed.replace(changed.find("-107.396327 0."), 14, "-107.396327 7.");
    auto a = MakePureECS(kR115Header + std::string(kR115Section) + kIdealGas);
    auto b = MakePureECS(kR115Header + changed + kIdealGas);
    // Shows the 7 was read, so the equality below is not due to the edit being lost.
    EXPECT_EQ(Ecs(*b).thetaT[0].e, 7.0);
    EXPECT_EQ(Ecs(*a).ResidualPhi(0, 1, 1.1, 1.5, nullptr), Ecs(*b).ResidualPhi(0, 1, 1.1, 1.5, nullptr));
}

TEST(PureECS, RecordReadsAndWritesBack)
{
    auto fluid = MakePureECS(kR115Header + std::string(kR115Section) + kIdealGas);
    PureECS& e = Ecs(*fluid);
    EXPECT_EQ(e.nf, 3);
    EXPECT_EQ(e.nfd, 0);
    EXPECT_EQ(e.nh, 2);
    EXPECT_EQ(e.nhd, 0);
    EXPECT_EQ(e.referenceFile, "R113.fld");
    EXPECT_EQ(e.referenceWord, "FEQ");
    EXPECT_EQ(e.molarMass, 154.466);
    EXPECT_EQ(e.R, 8.314472);
    // Zc comes from the section's critical constants, about 0.2677, and is not the Zc0 of 0.280191
    // given in the record.
    EXPECT_NEAR(e.Zc, 3120.0 / (3.96914 * 8.314472 * 353.1), 1e-15);
    const std::string text = e.WriteRecord();
    // The text starts after the form word, and numbers are normalised: -6.04614424e-002 comes out
    // as -0.0604614424. Reading it back must reproduce the same text.
    EXPECT_EQ(text, " 173.76 500. 60000. 11.4275 CPP 76131 R113.fld FEQ 0.25253 0.280191 0.252 353.1 3120. 3.96914 3 -107.396327 0. "
                    "-82.9417859 1. -0.0604614424 1. 0 2 -21.1568129 0. -15.6056597 1. 0");
    PureECS copy;
    copy.ReadRecord(text.c_str());
    EXPECT_EQ(copy.WriteRecord(), text);
    EXPECT_EQ(copy.referenceCas, kR113);
}

TEST(PureECS, SectionsBeyondCapacityAreRefused)
{
    // Only the count is raised; three pairs still follow. A refused section leaves a fluid object
    // with a non-zero recordStatus and a null form.
    std::string five = kR115Section;
    five.replace(five.find(" 3 -107"), 3, " 5 ");
    auto fluid = MakePureECS(kR115Header + five + kIdealGas);
    EXPECT_NE(fluid->recordStatus, 0);
    EXPECT_EQ(fluid->form, nullptr);
    std::string threePhiD = kR115Section;
    threePhiD.replace(threePhiD.size() - 2, 2, " 3 1. 1. 1. 2. 1. 3.");
    EXPECT_EQ(MakePureECS(kR115Header + threePhiD + kIdealGas)->form, nullptr);
}

// A reference of a form other than Helmholtz or BWR: the energy is -9.99e99.
TEST(PureECS, UnknownReferenceForm)
{
    auto fluid = MakePureECS(kR115Header + std::string(kR115Section) + kIdealGas);
    PureECS& e = Ecs(*fluid);
    e.SetReferenceFluid(MakePureECS(SimpleRecord(kR113, "FEQ")).release());  // itself an ECS fluid
    EXPECT_EQ(e.ResidualPhi(0, 0, 1.1, 1.5, nullptr), -9.99e99);
    EXPECT_EQ(e.ResidualPhi(0, 1, 1.1, 1.5, nullptr), 0.0);
}

TEST(PureECS, FluidFile)
{
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_pureecs_fluid.fld";
    {
        // The inner scope closes the stream, so the text is complete before ReadFile opens it. It
        // mixes in comment lines, trailing remarks and a d exponent, -6.04614424d-2, which must
        // read as -0.0604614424 to match the record.
        std::ofstream out(path);
        out << "R115 test file\n#EOS   !equation of state\n! none\nECS    !corresponding states\n? comment\n!```\n173.76 !Tmin\n500. !Tmax\n"
               "60000. !Pmax\n11.4275 !Dmax\nCPP !Cp0\nR113.fld !reference\nFEQ !its form\n0.25253 !w0\n0.280191 !Zc0\n0.252 !w\n"
               "353.1 !Tc\n3120. !Pc\n3.96914 !Dc\n3 !f terms\n-107.396327 0.\n-82.9417859 1.\n-6.04614424d-2 1.\n0\n2 !h terms\n"
               "-21.1568129 0.\n-15.6056597 1.\n0\n";
    }
    auto fluid = MakePureECS(kR115Header + std::string(kR115Section) + kIdealGas);
    PureECS& fromRecord = Ecs(*fluid);
    PureECS e;
    // The file names its reference only as R113.fld, so the number that WriteRecord prints has to
    // be set by hand.
    e.referenceCas = kR113;
    EXPECT_EQ(e.ReadFile(path.c_str()), 0);
    EXPECT_EQ(e.WriteRecord(), fromRecord.WriteRecord());
    // An #EOS section of another form must be reported as -1. The temporary stream closes at the
    // end of this statement, before the read.
    std::ofstream(path) << "#EOS\nFEQ\n";
    EXPECT_EQ(e.ReadFile(path.c_str()), -1);
    std::remove(path.c_str());
}

// Hand-made records through the catalogue's construction: the class follows
// the form letter, and a corresponding-states record owns its loaded reference.
TEST(FluidCatalogue, RecordsOfEveryForm)
{
    auto ecs = MakePureECS(SimpleRecord(kR113, "FEQ"));
    ASSERT_NE(ecs, nullptr);
    EXPECT_EQ(dynamic_cast<BWRFluid*>(ecs.get()), nullptr);
    auto* reference = dynamic_cast<PureFluid*>(Ecs(*ecs).ReferenceFluid());
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->casNumber, kR113);
    EXPECT_NE(dynamic_cast<PureFEQ*>(reference->form), nullptr);

    // "BWR" named for a Helmholtz reference: a pure fluid, which evaluates it.
    auto named = MakePureECS(SimpleRecord(kR134a, "BWR"));
    Fluid* r134a = Ecs(*named).ReferenceFluid();
    ASSERT_NE(r134a, nullptr);
    EXPECT_EQ(dynamic_cast<BWRFluid*>(r134a), nullptr);
    EXPECT_EQ(r134a->casNumber, kR134a);
    double P = 0.0;
    named->Pressure(350.0, 2.0, kPure, P);
    EXPECT_GT(P, 0.0);
    EXPECT_TRUE(std::isfinite(P));

    // A reference the catalogue does not have stays empty; its energy is 0.
    auto missing = MakePureECS(SimpleRecord(1234567, "FEQ"));
    ASSERT_NE(Ecs(*missing).ReferenceFluid(), nullptr);
    EXPECT_EQ(Ecs(*missing).ResidualPhi(0, 0, 1.1, 1.5, nullptr), 0.0);

    // A BWR reference named "BWR" is a BWR fluid; the catalogue's B records are too.
    auto bwrNamed = MakePureECS(SimpleRecord(kR123, "BWR"));
    EXPECT_NE(dynamic_cast<BWRFluid*>(Ecs(*bwrNamed).ReferenceFluid()), nullptr);
    std::unique_ptr<Fluid> r123(CreateCatalogueFluid(kR123));
    EXPECT_NE(dynamic_cast<BWRFluid*>(r123.get()), nullptr);
    auto helmholtzNamed = MakePureECS(SimpleRecord(kR123, "FEQ"));
    // In the cases tried here, a BWRFluid results when the section says BWR and the reference is
    // itself a BWR record; either one alone is not enough.
    EXPECT_EQ(dynamic_cast<BWRFluid*>(Ecs(*helmholtzNamed).ReferenceFluid()), nullptr);

    // An unknown form letter gives no fluid at all, unlike a refused section, which still gives
    // one with a null form.
    EXPECT_EQ(MakePureECS("999004 X 1. 1. 1. 1. 1. 1. 0. 0. IIR"), nullptr);
}
