/*
 * Checks viscosity, thermal conductivity, surface tension and dielectric constant of pure fluids
 * against formulas written out again in the tests. A typical test loads a catalogue fluid, puts a
 * hand-made or parsed section in place of its own, sets the word that selects the model, and calls
 * the model functions directly or through the fluid. Section and word belong together: the word
 * picks the formula and the section supplies its numbers. Status and result variables often start
 * at odd values, so that a call which leaves them untouched fails. Corresponding-states tests also
 * need a second fluid as reference, which EcsPair sets up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/Constants.h"
#include "models/referencefluids/BasicEOS.h"
#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/ConductivityModels.h"
#include "models/referencefluids/DielectricRecord.h"
#include "models/referencefluids/EcsTransport.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/FluidSpecificTransport.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/referencefluids/ViscosityModels.h"
#include "models/water/WaterTransport.h"

namespace {

using catalogtest::kWater;
using catalogtest::kAmmonia;
// The CAS number 74-98-6 written without hyphens, as the catalogue takes it.
constexpr int kTransportPropane = 74986;
using catalogtest::kPure;

using catalogtest::Load;

// Puts a hand-made section in place of the fluid's own.
template <typename Record>
void Put(Record*& slot, Record* record)
{
    // The old record is deleted, so references to it taken before the call are dead afterwards,
    // and the new one must come from new. An empty slot is fine, since deleting null does nothing.
    delete slot;
    slot = record;
}

// The collision integral CI0 in the reduced temperature Ts = T / (epsilon/k), written out here so
// that the expected values do not come from the code under test. At Ts = 1 it is 1.59252.
double Ci0(double Ts)
{
    return 1.16145 * std::pow(Ts, -0.14874) + 0.52487 * std::exp(-0.7732 * Ts) + 2.16178 * std::exp(-2.43787 * Ts);
}

// A VS1 section with one Chapman-Enskog row, an initial-density row and no
// residual rows.
ViscosityRecord* DiluteOnly(PureFluid& fluid)
{
    // Rows of all groups share the arrays a and t in the order of the groups: index 0 is the
    // dilute row, index 1 the initial-density row, and residual rows that a test adds start at
    // index 2.
    auto* r = new ViscosityRecord();
    r->fluid = &fluid;
    r->limits = {200.0, 600.0, 50000.0, 40.0};
    r->collisionWord = "CI0";
    r->sigma = 0.3;
    r->epsilonOverK = 300.0;
    r->nDilute = 1;
    r->TredDilute = 2.0;
    r->etaRedDilute = 0.5;
    r->a[0] = 0.021;
    r->t[0] = 7.0;  // not used
    r->nInitial = 1;
    r->TredInitial = 300.0;
    // The coefficient is B = BRed a (T/TredInitial)^t. At 400 K that is 0.01 * -2 * (400/300)^-1 =
    // -0.015, so a density of 5 scales the dilute value by 0.925.
    r->BRed = 0.01;
    r->a[1] = -2.0;
    r->t[1] = -1.0;
    return r;
}

// A TC1 section: one dilute row a (T/Tred)^t and one residual row.
ThermalConductivityRecord* SimpleConductivity(PureFluid& fluid, const char* enhancement)
{
    // The parts are 0.001 * 5 * T/100 and 0.01 * 2 * rho/10. At 300 K and 4 mol/L they give 0.015
    // + 0.008 = 0.023. The residual row's t is not set, and the tests expect no temperature factor
    // from it.
    auto* r = new ThermalConductivityRecord();
    r->fluid = &fluid;
    r->limits = {200.0, 600.0, 50000.0, 40.0};
    r->nDiluteNumerator = 1;
    r->TredDilute = 100.0;
    r->lambdaRedDilute = 0.001;
    r->a[0] = 5.0;
    r->t[0] = 1.0;
    r->nResidualNumerator = 1;
    r->TredResidual = 1.0;
    r->DredResidual = 10.0;
    r->lambdaRedResidual = 0.01;
    r->a[1] = 2.0;
    r->d[1] = 1.0;
    r->enhancementWord = enhancement;
    return r;
}

// TK3 parameters lie one to a row in column 0, with the reference temperature as the ninth and
// last; counts[0] gives their number.
void SetTk3Block(EnhancementBlock& b, double Tref)
{
    const double values[9] = {0.63, 1.239, 1.03, 0.063, 1.0, 1.94e-10, 0.0496, 5e-10, Tref};
    for (int k = 0; k < 9; ++k) b.rows[k][0] = values[k];
    b.counts[0] = 9;
    b.lambdaMult = 1.0;
}

}  // namespace

TEST(CollisionIntegral, ByWord)
{
    // Equal temperature and epsilon/k make Ts = 1, so the power term of CI0 reduces to its
    // coefficient 1.16145.
    auto fluid = Load(kAmmonia);
    const double expected = 1.16145 + 0.52487 * std::exp(-0.7732) + 2.16178 * std::exp(-2.43787);
    // Checks the expected value itself against a rounded figure, which would catch a mistyped
    // constant in the line above.
    EXPECT_NEAR(expected, 1.59252, 5e-6);
    EXPECT_DOUBLE_EQ(CollisionIntegral(386.0, 386.0, *fluid, "CI0"), expected);
    EXPECT_EQ(CollisionIntegral(386.0, 386.0, *fluid, "NUL"), 1.0);
    // CI1: exp(sum b_i (ln T*)^k_i); CI2: 1 / sum b_i x^(4-i).
    fluid->collision.firstCount = 2;
    fluid->collision.firstCoefficient[0] = 0.5;
    fluid->collision.firstExponent[0] = 0;
    fluid->collision.firstCoefficient[1] = -0.2;
    fluid->collision.firstExponent[1] = 2;
    // The reduced temperature is 200/100 = 2. With the two CI1 rows, exponents 0 and 2, the result
    // is exp(0.5 - 0.2 * 0.4805), about 1.498.
    const double c = std::log(2.0);
    EXPECT_DOUBLE_EQ(CollisionIntegral(200.0, 100.0, *fluid, "CI1"), std::exp(0.5 - 0.2 * c * c));
    fluid->collision.secondCount = 2;
    fluid->collision.secondCoefficient[0] = 2.0;
    fluid->collision.secondCoefficient[1] = 3.0;
    // x is the cube root of 1/T*, so x^3 = 0.5 and x^2 is about 0.63. The two coefficients take
    // the powers 3 and 2 in that order, which gives 1 / (1 + 1.89), about 0.346.
    const double x = std::cbrt(0.5);
    EXPECT_DOUBLE_EQ(CollisionIntegral(200.0, 100.0, *fluid, "CI2"), 1.0 / (2.0 * x * x * x + 3.0 * x * x));
}

TEST(ViscosityModels, Vs1DiluteInitialAndResidual)
{
    auto fluid = Load(kAmmonia);
    Put(fluid->viscosity, DiluteOnly(*fluid));
    fluid->viscosityWord = "VS1";
    const double T = 400.0;
    const double eta0 = 0.5 * 0.021 * std::sqrt(T / 2.0) / (0.3 * 0.3 * Ci0(T / 300.0));
    // Starts at neither 0 nor a status expected here, so the check for 0 shows that the call sets
    // it.
    int status = -5;
    double value = 0.0;
    DiluteGasViscosity(status, T, *fluid, value);
    EXPECT_DOUBLE_EQ(value, eta0);
    EXPECT_EQ(status, 0);
    const double B = 0.01 * -2.0 * std::pow(T / 300.0, -1.0);
    double eta = 0.0;
    ViscosityAtTD(eta, status, T, 5.0, *fluid);
    EXPECT_DOUBLE_EQ(eta, eta0 * (1.0 + B * 5.0));
    // At zero density the initial-density factor is 1 and the dilute value must come back
    // unchanged.
    ViscosityAtTD(eta, status, T, 0.0, *fluid);
    EXPECT_DOUBLE_EQ(eta, eta0);
    ViscosityExcessOverDiluteGas(value, status, T, 5.0, *fluid);
    EXPECT_DOUBLE_EQ(value, eta0 * B * 5.0);

    // A negative close-packed count makes delta0 = a1 / (1 + a2 tau^t2 + a3 tau^t3); one simple row
    // carries delta0 to the first power and exp(-delta^2).
    ViscosityRecord& r = *fluid->viscosity;
    r.nClosePacked = -3;
    r.TredResidual = 100.0;
    r.DredResidual = 10.0;
    r.etaRedResidual = 2.0;
    const double cp[3][2] = {{1.5, 0.0}, {0.2, 1.0}, {0.1, 2.0}};
    for (int k = 0; k < 3; ++k) {
        // The close-packed rows follow the dilute and the initial-density row, hence the offset 2,
        // and the simple row comes after them at index 5. Changing a group's count moves the rows
        // of the groups behind it.
        r.a[2 + k] = cp[k][0];
        r.t[2 + k] = cp[k][1];
    }
    r.nSimple = 1;
    r.a[5] = 3.0;
    r.t[5] = 0.5;
    r.d[5] = 2.0;
    r.e[5] = 1.0;
    r.l[5] = 2;
    // The residual part uses tau = T/Tred and not its inverse, here 4. Then delta0 = 1.5 / (1 +
    // 0.8 + 1.6), about 0.441.
    const double tau = T / 100.0, delta = 0.5;
    const double delta0 = 1.5 / (1.0 + 0.2 * tau + 0.1 * tau * tau);
    ResidualViscosity(value, status, T, 5.0, *fluid);
    EXPECT_DOUBLE_EQ(value, 2.0 * 3.0 * std::sqrt(tau) * delta * delta * delta0 * std::exp(-delta * delta));
}

TEST(ViscosityModels, WordsWithoutAModel)
{
    auto fluid = Load(kAmmonia);
    // A bare nullptr would not compile here, because the record type is deduced from both
    // arguments. A fluid without a section gives status -1 and overwrites the old value with 0.
    Put(fluid->viscosity, static_cast<ViscosityRecord*>(nullptr));
    int status = 0;
    double eta = 7.0;
    ViscosityAtTD(eta, status, 300.0, 1.0, *fluid);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(eta, 0.0);
    Put(fluid->viscosity, DiluteOnly(*fluid));
    // The section is present now but the word has no viscosity model. That is a different outcome
    // from a missing section: status 49, again with the value set to 0.
    fluid->viscosityWord = "VS6";
    double value = 1.0;
    DiluteGasViscosity(status, 300.0, *fluid, value);
    EXPECT_EQ(status, 49);
    EXPECT_EQ(value, 0.0);
    ResidualViscosity(value, status, 300.0, 1.0, *fluid);
    EXPECT_EQ(status, 49);
}

TEST(SurfaceTension, St1Terms)
{
    PureFluid::SurfaceTensionRecord one;
    one.count = 1;
    one.sigma[0] = 5.106e-2;
    one.exponent[0] = 1.21;
    double sigma = 0.0;
    // The first argument is the reduced distance from the critical temperature, 1 - T/Tc, and not
    // a temperature. At 300 K ammonia has about 0.26.
    SurfaceTensionST1(0.5, one, sigma);
    EXPECT_DOUBLE_EQ(sigma, 5.106e-2 * std::pow(0.5, 1.21));

    auto fluid = Load(kAmmonia);  // 0.1219 th^1.26 + 0.04015 th^2.26 against Tc 405.4 K
    EXPECT_EQ(fluid->SurfaceTension(300.0, kPure, sigma), 0);
    const double th = 1.0 - 300.0 / 405.4;
    EXPECT_NEAR(sigma, 0.1219 * std::pow(th, 1.26) + 0.04015 * std::pow(th, 2.26), 1e-15);
    // From here the fluid's record is altered step by step. No terms give a tension of 0, an
    // unhandled word gives the marker value -999, and a missing record shows in the return value
    // -1.
    fluid->surfaceTension->count = 0;
    fluid->SurfaceTension(300.0, kPure, sigma);
    EXPECT_EQ(sigma, 0.0);
    fluid->surfaceTension->word = "ST2";
    fluid->SurfaceTension(300.0, kPure, sigma);
    EXPECT_EQ(sigma, -999.0);
    delete fluid->surfaceTension;
    // Must follow the delete, since the next call looks at this pointer to find that there is no
    // record.
    fluid->surfaceTension = nullptr;
    EXPECT_EQ(fluid->SurfaceTension(300.0, kPure, sigma), -1);
}

TEST(SurfaceTension, MoreThanThreeTermsRefused)
{
    PureFluid::SurfaceTensionRecord r;
    int status = 0;
    // The text holds all eight numbers that four terms need, so the refusal comes from the count
    // and not from a text that ends early. The refused record keeps a count of 0.
    ReadSurfaceTensionRecord("ST1 100. 300. 4 1. 1. 1. 1. 1. 1. 1. 1.", r, status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(r.count, 0);
}

TEST(ThermalConductivity, Tc1PartsAndCriticalPoint)
{
    auto fluid = Load(kAmmonia);
    Put(fluid->conductivity, SimpleConductivity(*fluid, "NUL"));
    fluid->conductivityWord = "TC1";
    // TC1 itself does not need a viscosity for its plain rows, but the -96 row below and the call
    // at the critical point do.
    Put(fluid->viscosity, DiluteOnly(*fluid));
    fluid->viscosityWord = "VS1";
    int status = -3;
    double lambda = 0.0;
    ThermalConductivityAtTD(*fluid, status, lambda, 300.0, 4.0);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(lambda, 0.001 * 5.0 * 3.0 + 0.01 * 2.0 * 0.4);

    // The -96 row: (S (cp0/R - 2.5) + 3.75) R eta0 / M after a row (a, 0).
    ThermalConductivityRecord& r = *fluid->conductivity;
    // A second dilute row pushes the residual row from index 1 to index 2, so its a and d are
    // written again there. The exponent of row 0 becomes 0, which makes the sum S the constant 5.
    r.nDiluteNumerator = 2;
    r.t[0] = 0.0;
    r.a[1] = 0.0;
    r.t[1] = -96.0;
    r.a[2] = 2.0;
    r.d[2] = 1.0;
    double lambda0 = 0.0, eta0 = 0.0;
    DiluteGasThermalConductivity(lambda0, status, 300.0, *fluid);
    DiluteGasViscosity(status, 300.0, *fluid, eta0);
    const double R = fluid->gasConstant, cp0 = fluid->IdealCp(300.0, nullptr);
    EXPECT_NEAR(lambda0, 0.001 * (5.0 * (cp0 / R - 2.5) + 3.75) * R * eta0 / fluid->molarMass, 1e-15);

    double eta = 0.0;
    // At the critical point the conductivity is given up with status 51 and value 0, while the
    // viscosity is still delivered.
    fluid->TransportProperties(fluid->Tc, fluid->rhoc, kPure, eta, lambda, status, nullptr);
    EXPECT_EQ(status, 51);
    EXPECT_EQ(lambda, 0.0);
    EXPECT_GT(eta, 0.0);
}

TEST(ThermalConductivity, Enhancement)
{
    auto fluid = Load(kAmmonia);
    Put(fluid->viscosity, DiluteOnly(*fluid));
    fluid->viscosityWord = "VS1";
    Put(fluid->conductivity, SimpleConductivity(*fluid, "TK3"));
    fluid->conductivityWord = "TC1";
    // The reference temperature is set to 1.5 Tc, and the enhancement must vanish there. The
    // states tested for a positive value stay well below it.
    SetTk3Block(fluid->conductivity->enhancement, 1.5 * fluid->Tc);
    int ierr = 0;
    // Near-zero densities and the reference temperature itself give exactly 0, not just a small
    // number, so the comparisons have no tolerance.
    EXPECT_EQ(fluid->ThermalConductivityEnhancement(kPure, 410.0, 5e-7, ierr, 0), 0.0);
    EXPECT_EQ(EnhancementTK3(410.0, 1e-7, *fluid->conductivity), 0.0);
    EXPECT_EQ(EnhancementTK3(1.5 * fluid->Tc, 12.0, *fluid->conductivity), 0.0);

    // The block's values are the defaults, so "NUL" and "NH3" give the same enhancement.
    const double T = 410.0, rho = 12.0;
    const double withBlock = fluid->ThermalConductivityEnhancement(kPure, T, rho, ierr, 0);
    EXPECT_GT(withBlock, 0.0);
    // The direct call and the call through the fluid must agree, which shows that the word TK3
    // leads to this function and that the block arrives unchanged.
    EXPECT_DOUBLE_EQ(EnhancementTK3(T, rho, *fluid->conductivity), withBlock);
    for (const char* word : {"NUL", "NH3"}) {
        fluid->conductivity->enhancementWord = word;
        EXPECT_DOUBLE_EQ(fluid->ThermalConductivityEnhancement(kPure, T, rho, ierr, 0), withBlock) << word;
    }
}

TEST(DielectricConstant, Models)
{
    auto water = Load(kWater);
    ASSERT_NE(water->dielectric, nullptr);
    double value = 0.0;
    // So small a density counts as vacuum, and the constant is exactly 1.
    water->DielectricConstant(300.0, 1e-13, kPure, value);
    EXPECT_EQ(value, 1.0);
    // IAPWS 1997 release check: 300 K, 55.31735 mol/L gives 77.74735.
    water->DielectricConstant(300.0, 55.31735, kPure, value);
    EXPECT_NEAR(value, 77.74735, 5e-5);
    // The second routine takes a mass density: 55.31735 mol/L times 18.015268 g/mol is about
    // 996.56 kg/m3. The two must agree far more closely than the rounded check value above can
    // show.
    EXPECT_NEAR(value, WaterDielectricConstantIAPWS97(300.0, 55.31735 * 18.015268), 1e-9 * value);
    DielectricRecord other;
    // A word without a model returns a marker value instead of a status. The record has no fluid
    // attached.
    other.word = "DE3";
    DielectricConstantAt(other, value, 300.0, 1.0);
    EXPECT_EQ(value, -9999990.0);
}

TEST(EcsTransport, ShapeAndInternalFactors)
{
    EcsTransportRecord r;
    r.nPsi[0] = 3;
    // Column 0 is the coefficient and column 2 the power of the reduced density; column 1 is 0
    // throughout, so the temperature argument has no effect. At a reduced density of 1.7 the sum
    // is about 1.0392.
    const double rows[3][3] = {{1.33962, 0.0, 0.0}, {-0.256307, 0.0, 1.0}, {4.68211e-002, 0.0, 2.0}};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) r.psi[k][j] = rows[k][j];
    const double rhor = 1.7;
    EXPECT_NEAR(EcsShapeFactor(r, 0, 0.8, rhor), 1.33962 - 0.256307 * rhor + 4.68211e-002 * rhor * rhor, 1e-15);
    // Index 1 has no rows and gives a factor of 1. In the same way the internal factor falls back
    // to 0.00132 as long as nFint is 0.
    EXPECT_EQ(EcsShapeFactor(r, 1, 0.8, rhor), 1.0);
    EXPECT_EQ(EcsInternalFactor(r, 300.0), 0.00132);
    r.nFint = 2;
    r.fint[0][0] = 1e-3;
    r.fint[1][0] = 2e-6;
    r.fint[1][1] = 1.0;
    // The second row carries the power 1 of temperature, so the sum at 300 K is 1e-3 + 6e-4 =
    // 1.6e-3.
    EXPECT_DOUBLE_EQ(EcsInternalFactor(r, 300.0), 1e-3 + 2e-6 * 300.0);
}

namespace {

// Ammonia as the target of a corresponding-states section with propane (a
// VS1 and TC1 fluid here) as its reference.
struct EcsPair {
    // Created before the constructor body runs, which relies on it: the section stores a pointer
    // to this fluid and its gas constant.
    std::unique_ptr<PureFluid> target = Load(kAmmonia);
    EcsPair()
    {
        PureFluid* ref = static_cast<PureFluid*>(CreateCatalogueFluid(kTransportPropane));
        Put(ref->viscosity, DiluteOnly(*ref));
        ref->viscosity->limits = {100.0, 500.0, 50000.0, 20.0};
        ref->viscosityWord = "VS1";
        Put(ref->conductivity, SimpleConductivity(*ref, "NUL"));
        ref->conductivity->limits = {100.0, 500.0, 50000.0, 20.0};
        ref->conductivityWord = "TC1";
        auto* e = new EcsTransportRecord();
        // The section points back at the fluid that holds it, so it must not be used after that
        // fluid is gone.
        e->target = target.get();
        e->reference = ref;
        e->refCas = kTransportPropane;
        e->limits = {150.0, 600.0, 1e5, 50.0};
        e->ljMode = 1;
        e->sigma = 0.3;
        e->epsilonOverK = 250.0;
        e->R = target->gasConstant;
        e->enhancementWord = "NUL";
        Put(target->ecsTransport, e);
        // Both words must name the section, otherwise the fluid would go on using its own
        // viscosity and conductivity models.
        target->viscosityWord = target->conductivityWord = "ECS";
    }
};

}  // namespace

TEST(EcsTransport, GasStateAndOnePass)
{
    EcsPair pair;
    PureFluid& t = *pair.target;
    EcsTransportRecord& e = *t.ecsTransport;
    double eta = 0.0, lambda = 0.0;
    int status = 0;
    EcsTransport(e, nullptr, eta, lambda, status, 0, 400.0, 0.05);
    double Tc0, Pc0, rhoc0, Tc, Pc, rhoc;
    int ierr = 0;
    e.reference->GetCriticalPoint(nullptr, Tc0, Pc0, rhoc0, ierr, nullptr);
    t.GetCriticalPoint(nullptr, Tc, Pc, rhoc, ierr, nullptr);
    // At this low density the scale factors are the plain ratios of the critical points: f for
    // temperature and h, with the reference on top, for density. They stay in the record after the
    // call, where the test reads them.
    EXPECT_DOUBLE_EQ(e.f, Tc / Tc0);
    EXPECT_DOUBLE_EQ(e.h, rhoc0 / rhoc);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(t.ecsViscosity, eta);

    // A second call at the same state must not be disturbed by what the first one left in the
    // record.
    double etaAgain = 0.0, lambdaAgain = 0.0;
    EcsTransport(e, nullptr, etaAgain, lambdaAgain, status, 0, 400.0, 0.05);
    EXPECT_DOUBLE_EQ(lambdaAgain, lambda);
    // A TECS-only fluid gets both values from one pass.
    double eta2 = 0.0, lambda2 = 0.0;
    t.TransportProperties(400.0, 0.05, kPure, eta2, lambda2, status, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(eta2, eta);
    EXPECT_DOUBLE_EQ(lambda2, lambda);
    // Outside the section's limits: -1.
    EcsTransport(e, nullptr, eta, lambda, status, 0, 1000.0, 0.05);
    EXPECT_EQ(status, -1);
}

TEST(EcsTransport, LiquidStateSolvesTheConformalState)
{
    EcsPair pair;
    EcsTransportRecord& e = *pair.target->ecsTransport;
    double eta = 0.0, lambda = 0.0;
    int status = 0;
    EcsTransport(e, nullptr, eta, lambda, status, 0, 300.0, 35.0);
    EXPECT_EQ(status, 0);
    // At the conformal state the reference's alpha_r matches the target's.
    PureFluid& ref = *e.reference;
    // The solver leaves f and h in the record, and the reference is evaluated at T0 = T/f and rho0
    // = rho h. At 35 mol/L these come from a solution and not just from the critical points, so
    // the residual energies are compared directly.
    const double T0 = 300.0 / e.f, rho0 = 35.0 * e.h;
    const double target = pair.target->ResidualPhi(0, 0, pair.target->form->Tred / 300.0, 35.0 / pair.target->form->rhored, nullptr);
    EXPECT_NEAR(ref.ResidualPhi(0, 0, ref.form->Tred / T0, rho0 / ref.form->rhored, nullptr), target, 1e-6);
}

TEST(EcsTransport, ViscosityModelOutOfRangeFallsBack)
{
    EcsPair pair;
    PureFluid& t = *pair.target;
    Put(t.viscosity, DiluteOnly(t));
    t.viscosityWord = "VS1";
    // DiluteOnly allows 600 K, so this is 960 K. The limits of the section and of both reference
    // models are raised below to leave the fluid's own VS1 range as the one that is exceeded.
    const double T = 1.6 * t.viscosity->limits.Tmax;
    t.ecsTransport->limits.Tmax = 2000.0;
    t.ecsTransport->reference->viscosity->limits.Tmax = 2000.0;
    t.ecsTransport->reference->conductivity->limits.Tmax = 2000.0;
    double eta = 0.0, lambda = 0.0, etaEcs = 0.0, lambdaEcs = 0.0;
    int status = 0, ecsStatus = 0;
    t.TransportProperties(T, 0.05, kPure, eta, lambda, status, nullptr);
    EcsTransport(*t.ecsTransport, nullptr, etaEcs, lambdaEcs, ecsStatus, 0, T, 0.05);
    // The fall-back has to succeed by itself, or the comparison would be between two failed
    // values.
    ASSERT_EQ(ecsStatus, 0);
    // The negative status reports the fall-back although a usable viscosity is returned, so a
    // nonzero status does not by itself mean that there is no value.
    EXPECT_EQ(status, -41);
    EXPECT_DOUBLE_EQ(eta, etaEcs);
    EXPECT_GT(eta, 0.0);
}

// Water through its reference fluid against the IAPS-85 water routines, away
// from the window of the viscosity's critical factor.
TEST(FluidSpecificTransport, WaterAgreesWithIaps85)
{
    auto water = Load(kWater);
    ASSERT_EQ(water->viscosityWord, "VS0");
    ASSERT_EQ(water->conductivityWord, "TC0");
    // Converts between the kg/m3 of the states and the mol/L of the fluid. 997 kg/m3 is about
    // 55.34 mol/L.
    const double M = 18.015268;
    struct State {
        double T, rho;  // K, kg/m3
    } states[] = {{298.15, 997.0}, {373.15, 958.0}, {473.15, 5.0}, {660.0, 300.0}, {873.15, 100.0}, {1073.15, 1.0}};
    for (const State& s : states) {
        const double rho = s.rho / M;
        double dPdRho = 0.0, dPdT = 0.0;
        water->dPdRhoAt(s.T, rho, dPdRho);
        water->dPdTAt(s.T, rho, dPdT);
        // The derivative is in kPa per mol/L, so rho times it is a pressure in kPa and the factor
        // 1000 gives 1/MPa. The temperature derivative is divided by 1000 below for the same
        // reason.
        const double kappa = 1000.0 / (rho * dPdRho);  // 1/MPa
        double lambdaRef = 0.0;
        // The factor 1e6 brings the reference viscosity to the unit that TransportProperties
        // returns. Compressibility and pressure derivative come from the fluid's own equation, so
        // both sides of the comparison rest on the same equation of state.
        const double etaRef = WaterTransportIAPWS85Scientific(s.T, kappa, s.rho, dPdT / 1000.0, &lambdaRef) * 1e6;
        double eta = 0.0, lambda = 0.0;
        int ierr = 0;
        water->TransportProperties(s.T, rho, kPure, eta, lambda, ierr, nullptr);
        EXPECT_EQ(ierr, 0) << s.T;
        EXPECT_NEAR(eta, etaRef, 1e-9 * etaRef) << s.T;
        EXPECT_NEAR(lambda, lambdaRef, 1e-9 * lambdaRef) << s.T;
    }
}

TEST(FluidSpecificTransport, WaterEdges)
{
    auto water = Load(kWater);
    const ViscosityRecord& r = *water->viscosity;
    int status = 0;
    // At Tr = rho_r = 1 the powers of u and v are taken at 1e-12.
    const double eta = FluidSpecificViscosity(r.TredResidual, r.DredResidual, r, status);
    EXPECT_TRUE(std::isfinite(eta));
    EXPECT_GT(eta, 0.0);
    ViscosityRecord other = r;
    // Only the word changes, all numbers stay water's. A word without a routine gives the value 0
    // and status 49 for viscosity or 39 for conductivity, the same codes as for unhandled VS and
    // TC words.
    other.fluidWord = "XYZ";
    EXPECT_EQ(FluidSpecificViscosity(300.0, 50.0, other, status), 0.0);
    EXPECT_EQ(status, 49);
    ThermalConductivityRecord tc = *water->conductivity;
    tc.fluidWord = "XYZ";
    status = 0;
    EXPECT_EQ(FluidSpecificThermalConductivity(300.0, 50.0, tc, status), 0.0);
    EXPECT_EQ(status, 39);
}

// R23 at rho = 0: eta0 plus the critical term; the VS0 split against the
// Chapman-Enskog value of its TECS section.
TEST(FluidSpecificTransport, R23ViscosityAndVs0Split)
{
    auto fluid = Load(kAmmonia);
    auto* r = new ViscosityRecord();
    r->fluid = fluid.get();
    r->fluidWord = "R23";
    r->nDilute = 1;
    r->collisionWord = "CI0";
    r->sigma = 0.4;
    r->epsilonOverK = 240.0;
    r->TredDilute = 1.0;
    r->etaRedDilute = 1.0;
    r->a[0] = 0.1;
    r->nSimple = 5;
    r->TredResidual = 299.3;
    r->DredResidual = 7.52;
    const double v[5] = {32.174, 1.3163, 0.1832, 771.23, 3.967};
    // The five parameters of the R23 form follow the dilute row, so they fill indexes 1 to 5. At
    // zero density the expected value uses just the last of them, 3.967, next to the two reducing
    // values.
    for (int k = 0; k < 5; ++k) r->a[1 + k] = v[k];
    Put(fluid->viscosity, r);
    fluid->viscosityWord = "VS0";
    const double T = 250.0;
    const double eta0 = 0.1 * std::sqrt(T) / (0.4 * 0.4 * Ci0(T / 240.0));
    const double critical = 4.0 * 3.967 / ((std::exp(-7.52) + std::exp(7.52)) * (std::exp(T - 299.3) + std::exp(299.3 - T)));
    int status = 0;
    EXPECT_NEAR(FluidSpecificViscosity(T, 0.0, *r, status), eta0 + critical, 1e-12 * eta0);

    auto* e = new EcsTransportRecord();
    e->target = fluid.get();
    // Sigma and epsilon/k differ from those of the viscosity section on purpose of the check
    // below: the excess must be taken over the dilute value of this section, and equal numbers
    // would not tell the two apart.
    e->sigma = 0.35;
    e->epsilonOverK = 200.0;
    Put(fluid->ecsTransport, e);
    double excess = 0.0;
    ViscosityExcessOverDiluteGas(excess, status, T, 3.0, *fluid);
    EXPECT_DOUBLE_EQ(excess, FluidSpecificViscosity(T, 3.0, *r, status) - EcsDiluteGasViscosity(*e, T));
}

// Ammonia's converted sections: the dilute limit is the Chapman-Enskog term
// with the collision integral of its source, and the liquid and gas values
// come from the fluid's own models without a fall-back.
TEST(AmmoniaTransport, ConvertedSections)
{
    auto fluid = Load(kAmmonia);
    ASSERT_EQ(fluid->viscosityWord, "VS1");
    ASSERT_EQ(fluid->conductivityWord, "TC1");
    ASSERT_EQ(fluid->conductivity->enhancementWord, "NH3");
    const double T = 300.0, Ts = T / 386.0, L = std::log(Ts);
    // The logarithm of the collision integral is a polynomial in L = ln(T/386) with the powers 0,
    // 1, 3 and 4; there is no square term.
    const double omega = std::exp(4.9931822 - 0.61122364 * L + 0.18535124 * L * L * L - 0.11160946 * L * L * L * L);
    const double eta0 = 2.1357 * std::sqrt(17.03026 * T) / (0.2957 * 0.2957 * omega);
    int status = 0;
    double eta = 0.0;
    ViscosityAtTD(eta, status, T, 0.0, *fluid);
    EXPECT_NEAR(eta, eta0, 1e-12 * eta0);
    double lambda = 0.0;
    // One gas and one liquid density. Status 0 matters here, because a viscosity taken from a
    // corresponding-states fall-back would be reported as -41.
    for (double rho : {0.05, 35.0}) {
        fluid->TransportProperties(T, rho, kPure, eta, lambda, status, nullptr);
        EXPECT_EQ(status, 0) << rho;
        EXPECT_GT(eta, 0.0);
        EXPECT_GT(lambda, 0.0);
    }
}

// At rho = 0 the TC2 and TC3 density parts vanish; TC1 keeps its rows with d = 0.
TEST(ThermalConductivity, DensityPartsAtZeroDensity)
{
    auto fluid = Load(kAmmonia);
    ThermalConductivityRecord* r = SimpleConductivity(*fluid, "NUL");
    r->nResidualNumerator = 2;
    r->a[2] = 0.7;  // t = 0, d = 0: stays at rho = 0
    Put(fluid->conductivity, r);
    const struct {
        const char* word;
        double expected;
    } cases[] = {{"TC1", 0.01 * 0.7}, {"TC2", 0.0}, {"TC3", 0.0}};
    // The same record is read under three words, since the word on the fluid and not the record
    // picks the formula. For TC1 the row with d = 1 vanishes and the row with d = 0 leaves 0.01 *
    // 0.7 = 0.007.
    for (const auto& c : cases) {
        fluid->conductivityWord = c.word;
        int status = -1;
        double value = 5.0;
        ResidualThermalConductivity(status, value, 300.0, 0.0, *fluid);
        EXPECT_EQ(status, 0) << c.word;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.word;
    }
    fluid->conductivityWord = "TC6";
    int status = 0;
    double value = 5.0;
    ResidualThermalConductivity(status, value, 300.0, 1.0, *fluid);
    EXPECT_EQ(status, 39);
    EXPECT_EQ(value, 0.0);
}

// The ammonia enhancement at 405.4 K exactly, between 9.6 and 18 mol/L, takes
// its limiting values F = 1e20, E = -1e20; a TK1 block with one numerator row.
TEST(ThermalConductivity, AmmoniaLimitAndTk1)
{
    auto fluid = Load(kAmmonia);
    const ThermalConductivityRecord& own = *fluid->conductivity;
    EXPECT_DOUBLE_EQ(EnhancementAmmonia(405.4, 13.0, own), 1e20);
    EXPECT_TRUE(std::isfinite(EnhancementAmmonia(400.0, 13.0, own)));

    ThermalConductivityRecord r;
    EnhancementBlock& b = r.enhancement;
    b.counts[0] = 1;
    // The reduced values are T/Tref1 = 2 and rho/Dref1 = 0.5. The row reads as coefficient, shift
    // and power for temperature, then shift and power for density: 2 * 3 * 2.5^2 * 1.5^1.5, about
    // 68.9.
    b.Tref1 = 100.0;
    b.Dref1 = 10.0;
    b.lambdaMult = 2.0;
    const double row[5] = {3.0, 0.5, 2.0, 1.0, 1.5};
    for (int k = 0; k < 5; ++k) b.rows[0][k] = row[k];
    const double T = 200.0, rho = 5.0;
    EXPECT_DOUBLE_EQ(EnhancementTK1(T, rho, r), 2.0 * 3.0 * std::pow(2.0 + 0.5, 2.0) * std::pow(0.5 + 1.0, 1.5));
    // An exponential row (tau2 - 1)^4 with a large coefficient drives the term below -500: 0.
    b.counts[2] = 1;
    b.Tref2 = 100.0;
    b.Dref2 = 10.0;
    // The exponential row sits behind the single numerator row, at index 1. With T/Tref2 = 2 and
    // the shift -1 the base is 1, so the exponent is -1000 * 1^4 = -1000.
    b.rows[1][0] = -1000.0;
    b.rows[1][1] = -1.0;
    b.rowIntegers[1][0] = 4;
    EXPECT_EQ(EnhancementTK1(T, rho, r), 0.0);
}

// A VS2 section read from its text: (C, n) as row 1 and c1..c12 after it; no
// initial-density coefficient of its own.
TEST(ViscosityModels, Vs2FromItsText)
{
    auto fluid = Load(kAmmonia);
    auto* r = new ViscosityRecord();
    r->fluid = fluid.get();
    int status = -1;
    ReadViscosityRecord("100. 600. 50000. 40. CI0 0.35 250. 0.02 0.5 "
                        "0.1 0.02 1.5 300. -3. 200. 1. 50. 0.2 -30. 500. 15. NUL",
                        "VS2", *r, *fluid, status);
    ASSERT_EQ(status, 0);
    Put(fluid->viscosity, r);
    fluid->viscosityWord = "VS2";
    // The unused first element lets c[k] carry the same number as the coefficient ck.
    const double c[13] = {0.0, 0.1, 0.02, 1.5, 300.0, -3.0, 200.0, 1.0, 50.0, 0.2, -30.0, 500.0, 15.0};
    const double T = 350.0, rho = 10.0;
    const double eta0 = 0.02 * std::pow(T, 0.5) / (0.35 * 0.35 * Ci0(T / 250.0));
    const double lt = c[3] - std::log(T / c[4]);
    const double I = rho * (c[1] + c[2] * lt * lt);
    const double g = c[5] + c[6] / T;
    const double f = std::pow(rho, 0.1) * (c[7] + c[8] * std::pow(T, -1.5)) + g +
                     std::sqrt(rho) * (rho - c[12]) / c[12] * (c[9] + c[10] / T + c[11] / (T * T));
    const double residual = std::exp(f) - std::exp(g) + I;

    double value = 0.0;
    DiluteGasViscosity(status, T, *fluid, value);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(value, eta0, 1e-13 * eta0);
    double B = 7.0;
    // B starts at 7 to show that the call writes 0 and does not merely leave it alone.
    ViscosityInitialDensityCoefficient(status, T, *fluid, B);
    EXPECT_EQ(B, 0.0);
    ResidualViscosity(value, status, T, rho, *fluid);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(value, residual, 1e-12 * std::fabs(residual));
    double eta = 0.0;
    ViscosityAtTD(eta, status, T, rho, *fluid);
    EXPECT_NEAR(eta, eta0 + residual, 1e-12 * (eta0 + std::fabs(residual)));
    ViscosityAtTD(eta, status, T, 0.0, *fluid);
    EXPECT_NEAR(eta, eta0, 1e-13 * eta0);
}

namespace {

// A TC3 section: sigma, epsilon/k, C and n, then c0..c22.
constexpr double kTc3[23] = {1.0,  0.5,   -0.2, 0.1,  0.05, 0.02, 0.0,   0.0,  0.01, 1e-4, 5e-5, 1.0,
                             300.0, -5.0, 100.0, 0.2, 20.0, 0.1,  -10.0, 100.0, 13.2, 1.0,  3e-7};

std::string Tc3Text()
{
    std::string text = "100. 600. 50000. 40. 0.3 250. 0.001 0.5";
    char number[32];
    for (double v : kTc3) {
        // Seventeen significant digits bring a double back exactly, so the parsed section holds
        // the same values as kTc3. The longest such number with its blank and end mark fits into
        // 32 characters.
        std::snprintf(number, sizeof number, " %.17g", v);
        text += number;
    }
    return text + " NUL";
}

}  // namespace

TEST(ThermalConductivity, Tc3DiluteAndDensityParts)
{
    auto fluid = Load(kAmmonia);  // its own VS1 viscosity enters the critical part
    auto* r = new ThermalConductivityRecord();
    r->fluid = fluid.get();
    int status = -1;
    ReadThermalConductivityRecord(Tc3Text().c_str(), "TC3", *r, status);
    ASSERT_EQ(status, 0);
    // The word stands behind the last coefficient, so finding it here shows that the reader took
    // exactly the 23 numbers before it.
    ASSERT_EQ(r->enhancementWord, "NUL");
    Put(fluid->conductivity, r);
    fluid->conductivityWord = "TC3";
    const double* c = kTc3;
    const double T = 410.0, rho = 12.0;

    const double y = std::cbrt(250.0 / T);
    double S = 0.0;
    // The nine coefficients c0 to c8 go with falling powers of y, from 3 down to -5.
    for (int k = 0; k <= 8; ++k) S += c[k] * std::pow(y, 3 - k);
    const double lambda0 = 0.001 * std::sqrt(T) * S / (0.3 * 0.3);
    double value = 0.0;
    DiluteGasThermalConductivity(value, status, T, *fluid);
    EXPECT_NEAR(value, lambda0, 1e-13 * std::fabs(lambda0));

    // Density part: the initial-density and exponential terms and the critical part in CGS units.
    const double lt = c[11] - std::log(T / c[12]);
    const double I = rho * (c[9] + c[10] * lt * lt);
    const double g = c[13] + c[14] / T;
    const double f = std::pow(rho, 0.1) * (c[15] + c[16] * std::pow(T, -1.5)) + g +
                     std::sqrt(rho) * (rho - c[20]) / c[20] * (c[17] + c[18] / T + c[19] / (T * T));
    const double M = fluid->molarMass, kB = 1.38054e-16, NA = 6.0225e23;
    double dPdRho = 0.0, dPdT = 0.0, eta = 0.0;
    fluid->dPdRhoAt(T, rho, dPdRho);
    fluid->dPdTAt(T, rho, dPdT);
    ASSERT_GT(dPdRho, 0.0);
    ViscosityAtTD(eta, status, T, rho, *fluid);
    // Conversion to CGS: 1 kPa is 1e4 dyn/cm2 and 1 mol/L is M/1000 g/cm3, which gives the factor
    // 1e7/M for the density derivative and 1e4 for the temperature derivative.
    const double Prho = dPdRho * 1e7 / M, PT = dPdT * 1e4, rhom = rho * M / 1000.0;
    const double A = (T * PT) * (T * PT) * kB / std::sqrt(Prho * rhom);
    // Dividing the viscosity by 1e5 turns micropascal seconds into poise. The 1e5 in the critical
    // part below turns erg/(cm s K) into W/(m K).
    const double Bc = std::sqrt(std::pow(c[22], 5) * rhom * NA / M * 250.0 / T) * c[21] * 6.0 * kPi * eta / 1e5;
    const double W = std::sqrt(T * kB * rhom * NA / M);
    const double dr = (rho - fluid->rhoc) / fluid->rhoc, dt = (T - fluid->Tc) / fluid->Tc;
    const double critical = A / (W * Bc) * std::exp(-4.25 * std::pow(dr, 4) - 18.66 * dt * dt) / 1e5;
    // c21 and c22 are chosen so that the critical part is of the size of the others.
    ASSERT_GT(critical, 0.1 * (I + std::exp(f) - std::exp(g)));
    const double expected = critical + std::exp(f) - std::exp(g) + I;
    ResidualThermalConductivity(status, value, T, rho, *fluid);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(value, expected, 1e-10 * std::fabs(expected));
    double total = 0.0;
    // The critical part of TC3 belongs to the residual value already. With the enhancement word
    // NUL nothing more is added, so the total is the dilute plus the density part.
    ThermalConductivityAtTD(*fluid, status, total, T, rho);
    EXPECT_NEAR(total, lambda0 + expected, 1e-10 * std::fabs(lambda0 + expected));
}

// TK2 and TK4 take no record section; hand-made parameters against the forms
// with the fluid's own pressure derivatives (kPa) and viscosity.
TEST(ThermalConductivity, Tk2AndTk4)
{
    auto fluid = Load(kAmmonia);
    const double T = 420.0, rho = 11.0;
    const double Tc = fluid->Tc, rhoc = fluid->rhoc, Pc = fluid->Pc;
    double dPdRho = 0.0, dPdT = 0.0;
    fluid->dPdRhoAt(T, rho, dPdRho);
    fluid->dPdTAt(T, rho, dPdT);
    // A positive derivative is needed because both forms raise its inverse to a fractional power,
    // which would be NaN for a negative one.
    ASSERT_GT(dPdRho, 0.0);

    auto* r = SimpleConductivity(*fluid, "TK2");
    r->collisionWord = "CI0";
    const double v[31] = {0.0,  0.35, 250.0, 0.11, 0.0, 0.0,  0.0,  0.0,  0.0,  0.0,  0.0,   0.0,  0.0, 0.0,  1.0, 2.0,
                          0.5,  1.0,  0.5,   1e-3, 1e-3, 5e-4, 1.0, 300.0, -2.0, 100.0, 0.5, 10.0, 0.1, -10.0, 100.0};
    // The parameters are numbered from 1 in v and stored from 0 in a. This overwrites the dilute
    // and residual rows of the simple section, so the test goes on to call just the enhancement
    // functions.
    for (int k = 1; k <= 30; ++k) r->a[k - 1] = v[k];
    // The block's reducing values are the equation's, so the residual
    // products give the fluid's own derivatives.
    r->enhancement.Tref1 = fluid->form->Tred;
    r->enhancement.Dref1 = fluid->form->rhored;
    Put(fluid->conductivity, r);
    fluid->conductivityWord = "TC1";

    // The fluid works in kPa while this form is written in Pa, hence the factor 1000 on both
    // derivatives and on the critical pressure.
    const double Prho = 1000.0 * dPdRho, PT = 1000.0 * dPdT, Pcp = 1000.0 * Pc;
    const double E = std::pow(rho * Pcp / (Prho * rhoc * rhoc), v[16]);
    const double H = rhoc * T * PT / rho;
    const double D = std::exp(-(v[15] * std::pow(std::fabs(rho - rhoc) / rhoc, 4) + v[14] * std::pow(std::fabs(T - Tc) / Tc, 4)));
    const double lt = v[22] - std::log(T / v[23]);
    // TK2 builds the viscosity from its own parameters, with the same terms as the VS2 form, and
    // not from the fluid's viscosity section. TK4 below does use that section, which is why one is
    // put in place first.
    const double eta = std::sqrt(T) * v[3] / (v[1] * v[1] * Ci0(T / v[2])) + rho * (v[20] + v[21] * lt * lt) +
                       std::exp(std::sqrt(rho) * (rho - rhoc) / rhoc * (v[28] + v[29] / T + v[30] / (T * T)) +
                                std::pow(rho, 0.1) * (v[26] + v[27] * std::pow(T, -1.5)) + v[24] + v[25] / T) -
                       std::exp(v[24] + v[25] / T);
    const double tk2 = D * E * v[19] * v[17] * H * H / Pcp / (eta * 1e-6 * 6.0 * kPi * v[18]);
    EXPECT_NEAR(EnhancementTK2(T, rho, *r), tk2, 1e-9 * tk2);
    EXPECT_EQ(EnhancementTK2(T, 5e-7, *r), 0.0);
    double value = 0.0;
    int status = -1;
    CriticalEnhancement(value, 0, T, rho, status, *fluid);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(value, tk2, 1e-9 * tk2);

    // TK4 with the header critical point as its reducing point.
    Put(fluid->viscosity, DiluteOnly(*fluid));
    fluid->viscosityWord = "VS1";
    // The record already belongs to the fluid, so changing it through r changes what the dispatch
    // sees.
    r->enhancementWord = "TK4";
    EnhancementBlock& b = r->enhancement;
    b.Tref1 = Tc;
    b.Dref1 = rhoc;
    b.Pref1 = Pc;
    b.lambdaMult = 1.5;
    const double row[6] = {1.38e-23, 1.2, 0.5, 18.66, 4.25, 1e-10};
    for (int k = 0; k < 6; ++k) b.rows[k][0] = row[k];
    double etaTotal = 0.0;
    ViscosityAtTD(etaTotal, status, T, rho, *fluid);
    // Here the derivatives stay in kPa, in contrast to TK2. The ratio in bb has no unit, provided
    // that the critical pressure is in kPa as well.
    const double bb = std::pow(Pc * rho / (rhoc * rhoc * dPdRho), row[2]);
    const double m = rhoc * T * dPdT / rho;
    const double A = bb * (row[1] * row[0] / Pc * m * m) * 1e21;
    const double damp = std::exp(-(std::pow((rho - rhoc) / rhoc, 4) * row[4] + std::pow((T - Tc) / Tc, 2) * row[3]));
    const double tk4 = damp * A / (row[5] * 6.0 * kPi * etaTotal) * 1.5;
    EXPECT_NEAR(EnhancementTK4(T, rho, *r), tk4, 1e-10 * tk4);
    CriticalEnhancement(value, 0, T, rho, status, *fluid);
    EXPECT_NEAR(value, tk4, 1e-10 * tk4);
    EXPECT_EQ(EnhancementTK4(T, 5e-7, *r), 0.0);
    // Far from the reducing point the damping is capped at exp(-500), never an underflow to a NaN.
    b.rows[3][0] = 1e9;
    EXPECT_GE(EnhancementTK4(T, rho, *r), 0.0);
    EXPECT_TRUE(std::isfinite(EnhancementTK4(T, rho, *r)));
}

// The methane enhancement on methane's own equation, through the dispatch.
TEST(ThermalConductivity, MethaneEnhancement)
{
    auto fluid = Load(74828);
    Put(fluid->viscosity, DiluteOnly(*fluid));
    fluid->viscosityWord = "VS1";
    Put(fluid->conductivity, SimpleConductivity(*fluid, "CH4"));
    fluid->conductivityWord = "TC1";
    const double R = fluid->gasConstant, Tc = fluid->Tc, rhoc = fluid->rhoc;
    // The densities lie below, near and above methane's critical density of about 10.1 mol/L, so
    // the odd term in dr is tested with both signs.
    for (const double rho : {6.0, 10.0, 14.0}) {
        const double T = 200.0;
        double dPdRho = 0.0, dPdT = 0.0, eta = 0.0;
        int status = 0;
        fluid->dPdRhoAt(T, rho, dPdRho);
        fluid->dPdTAt(T, rho, dPdT);
        ViscosityAtTD(eta, status, T, rho, *fluid);
        // Both derivatives are divided by their ideal-gas values, R rho and R T, so g and h would
        // be 1 for an ideal gas.
        const double g = dPdT / (R * rho), h = dPdRho / (R * T);
        const double X = (Tc / T) * 0.28631 * (rho / rhoc) / h;
        // X is raised to the power 0.4681, which has no real value for a negative X.
        ASSERT_GT(X, 0.0);
        const double dr = (rhoc - rho) / rhoc;
        const double expected = 0.001 * 91.855 / eta * (T / Tc) * (T / Tc) * g * g * std::pow(X, 0.4681) *
                                std::exp(-(2.646 * std::sqrt(std::fabs((Tc - T) / Tc)) + 2.678 * dr * dr - 0.637 * dr));
        double value = 0.0;
        CriticalEnhancement(value, 0, T, rho, status, *fluid);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(value, expected, 1e-10 * expected) << rho;
        EXPECT_GT(value, 0.0);
    }
}

// DE1: u from N1 plain rows and N2 rows with ln(Tred/T + 1), in the reduced
// pressure (MPa); a negative pressure leaves 0.
TEST(DielectricConstant, De1Form)
{
    auto fluid = Load(kAmmonia);
    DielectricRecord r;
    r.fluid = fluid.get();
    int status = -1;
    // After the word come two numbers that the expected value does not use, the reducing values
    // 300 K, 10 mol/L and 1 MPa, and six counts. Each row is a coefficient with its powers of
    // temperature, density and pressure.
    ReadDielectricRecord("DE1 0. 0. 300. 10. 1. 1 1 0 0 0 0 0.1 1. 1. 0. 0.05 -1. 2. 0.5", r, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(r.word, "DE1");
    const double T = 350.0, rho = 0.5;
    double P = 0.0;
    fluid->Pressure(T, rho, nullptr, P);
    // The equation returns kPa and the reduced pressure is in MPa with a reducing value of 1.
    const double Pr = P / 1000.0;
    const double u = 0.1 * (T / 300.0) * (rho / 10.0) + 0.05 * (300.0 / T) * std::pow(rho / 10.0, 2) * std::sqrt(Pr) * std::log(300.0 / T + 1.0);
    double value = 0.0;
    DielectricConstantAt(r, value, T, rho);
    // This solves u = (e - 1) / (e + 2) for the dielectric constant e, so u = 0 gives 1.
    EXPECT_NEAR(value, (1.0 + 2.0 * u) / (1.0 - u), 1e-14);
    DielectricConstantAt(r, value, T, 1e-13);
    EXPECT_EQ(value, 1.0);
    // A stretched liquid inside the two-phase region has a negative pressure.
    double stretched = 0.0;
    // Searches the 250 K isotherm in steps of 0.5 mol/L and stops at the first density with a
    // negative pressure. The value 0 stands for none found, which the assertion after the loop
    // rules out.
    for (double d = 20.0; d < 38.0 && stretched == 0.0; d += 0.5) {
        fluid->Pressure(250.0, d, nullptr, P);
        if (P < 0.0) stretched = d;
    }
    ASSERT_GT(stretched, 0.0);
    // The second row contains the square root of the pressure, which would be NaN here. The old
    // value 5 must be replaced by 0.
    value = 5.0;
    DielectricConstantAt(r, value, 250.0, stretched);
    EXPECT_EQ(value, 0.0);
}
