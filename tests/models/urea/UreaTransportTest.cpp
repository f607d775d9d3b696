// The urea transport classes in a package of their own text: the two
// reference fluids at the end points of the acentric-factor interpolation,
// the pseudo-critical constants of a pure compound, the default pair rule
// of the attached matrices and the shape-factor fit of the conductivity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "models/cubic/AmmoniaPengRobinson.h"
#include "models/urea/TovUreaViscosity.h"
#include "models/urea/TovUreaViscosity4.h"
#include "models/urea/UreaPackageTestSupport.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

using ureatest::SetState;

// Key shared by RegisterText and the PrSystem in Transport. The two must agree, or the fixture
// would not load the text edited below.
const char* const kTransportText = "UreaTransportForTest";

void RegisterTransportText()
{
    // Four urea properties are named as additions, and three places of the text are extended. The
    // second string of each pair repeats the first, so the original rows survive. The conductivity
    // rows and the two density-based properties then exist for the tests to set and look up.
    ureatest::RegisterText(
        kTransportText,
        {"TovUreaViscosity4", "TovUreaThermalConductivity4", "TovUreaViscosity", "TovUreaThermalConductivity"},
        {{"    IdentificationNumber\n", "    IdentificationNumber LiquidThermalConductivityEqType\n"},
         {"    WilsonMolarVolume ",
          "    TCondTheta1 TCondTheta2 LiquidThermalConductivityA LiquidThermalConductivityB "
          "LiquidThermalConductivityC LiquidThermalConductivityTmin LiquidThermalConductivityTmax\n"
          "    WilsonMolarVolume "},
         {"  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n",
          "  TovStdPengRobinsonZFactor KYRPR AijEcho.txt\n  TovUreaViscosity KYRAPRDensity AijEcho.txt\n"
          "  TovUreaThermalConductivity KYRMathiasDensity AijEcho.txt\n"}});
}

// A fixture liquid with an acentric factor of choice and a linear liquid
// conductivity (test values).
ureatest::Fixture Liquid(const char* cas, double omega)
{
    // The numbers are positional: M 50 kg/kmol, Tc 600 K, Pc 5000 kPa and Vc 0.25 m3/kmol, then
    // omega. The tests repeat them as literals in their expected values, so a change here must be
    // carried there.
    return ureatest::Fixture{"Test liquid", cas, 50.0, 600.0, 5000.0, 0.25, omega};
}

struct Transport {
    // The inner parentheses make this a comma expression, not two arguments: the text is
    // registered first, and the folder is then passed on. Registration thus comes before the
    // PrSystem constructor that asks for the text by name.
    Transport() : s((RegisterTransportText(), TOVDB_LIBRARY_FOLDER), {}, kTransportText) {}
    void Add(const ureatest::Fixture& f, const std::vector<std::pair<const char*, double>>& extra = {},
             int eqType = 0)
    {
        // An ideal-gas heat capacity of 30 + 0.05 T kJ/(kmol K) (test values).
        auto all = extra;
        // Caller rows come first and the heat-capacity rows are appended to a copy, so the
        // caller's list stays unchanged and can serve several fixtures.
        all.insert(all.end(), {{"Poly5IdealGasCpA", 30.0}, {"Poly5IdealGasCpB", 0.05}, {"Poly5IdealGasCpC", 0.0},
                               {"Poly5IdealGasCpD", 0.0}, {"Poly5IdealGasCpE", 0.0}, {"Poly5IdealGasCpTmin", 50.0},
                               {"Poly5IdealGasCpTmax", 1500.0}});
        ureatest::AddFixture(s.package, f, all, {{"LiquidThermalConductivityEqType", eqType}});
    }
    TOVProperty* Get(const char* name) { return s.package.GetPropertyByName(name); }
    flashtest::PrSystem s;
};

double Xi(double Vc, double Tc, double M, bool conductivity)
{
    return conductivity ? std::pow(Vc, 2.0 / 3.0) * std::sqrt(M / Tc) : std::pow(Vc, 2.0 / 3.0) / std::sqrt(Tc * M);
}

TEST(UreaTwoReferenceTransport, AcentricEndPointsGiveTheReferences)
{
    const double T = 380.0, P = 3000.0;
    for (const bool conductivity : {false, true}) {
        // 0.252 selects ammonia alone and 0.345 water alone. 0.45 lies outside both, where the
        // weight is (0.45 - 0.252) / 0.093 = 2.13, so this case proves that the rule extrapolates
        // and does not clamp the weight to 1.
        for (const double omega : {0.252, 0.345, 0.45}) {
            Transport t;
            ASSERT_TRUE(t.s.ok) << t.s.setupError;
            t.Add(Liquid("1-1-1", omega));
            SetState(t.s.package, T, P, {1.0}, 1);
            TOVProperty* p = t.Get(conductivity ? "TovUreaThermalConductivity4" : "TovUreaViscosity4");
            ASSERT_NE(p, nullptr);
            const double value = p->CalculateScalar();
            const auto& A = UreaTwoReferenceTransport::kAmmonia;
            const auto& W = UreaTwoReferenceTransport::kWater;
            const double Tr = T / 600.0, Pr = P / 5000.0;
            // Both references are evaluated at the liquid's own reduced state, Tr = 380 / 600 =
            // 0.633 and Pr = 3000 / 5000 = 0.6, scaled by their own critical constants.
            const double a = (conductivity ? AmmoniaThermalConductivityClampedTP(1, Tr * A.Tc, Pr * A.Pc)
                                           : AmmoniaViscosityClampedTP(1, Tr * A.Tc, Pr * A.Pc)) *
                             Xi(A.Vc, A.Tc, A.M, conductivity);
            WaterPropertyRecord record;
            // The constants have to be in the record before the reference value is computed from
            // it.
            SetUreaWaterConstants(record);
            const double w = UreaWaterReferenceValue(record, conductivity, 1, Tr * W.Tc, Pr * W.Pc) *
                             Xi(W.Vc, W.Tc, W.M, conductivity);
            const double f = (omega - 0.252) / 0.09299999999999997;
            // Conductivity is interpolated linearly and viscosity in its logarithm. With w = 4a
            // and f = 0.5 the first gives 2.5a and the second 2a, so the two rules cannot be
            // exchanged. The logarithm also needs both references positive.
            const double reduced = conductivity ? a + f * (w - a) : std::exp(std::log(a) + f * (std::log(w) - std::log(a)));
            EXPECT_NEAR(value, reduced / Xi(0.25, 600.0, 50.0, conductivity), 1e-12 * std::fabs(value))
                << conductivity << " " << omega;
            // At the end points the reduced value is compared with one reference directly, which
            // checks the weights without relying on the interpolation formula repeated above.
            if (omega == 0.252) {
                EXPECT_NEAR(value * Xi(0.25, 600.0, 50.0, conductivity), a, 1e-12 * a);
            }
            if (omega == 0.345) {
                EXPECT_NEAR(value * Xi(0.25, 600.0, 50.0, conductivity), w, 1e-12 * w);
            }
        }
    }
}

TEST(TovUreaViscosity, PureCompoundAndAcentricEndPoints)
{
    const double T = 400.0, P = 5000.0;
    for (const double omega : {0.252, 0.345}) {
        Transport t;
        ASSERT_TRUE(t.s.ok);
        t.Add(Liquid("1-1-1", omega));
        // The cast reaches MixtureVc and MixtureTV, which the test needs from the concrete class.
        // It yields null if the name resolves to another type, and the assertion then stops the
        // test before the pointer is used.
        auto* v = dynamic_cast<TovUreaViscosity*>(t.Get("TovUreaViscosity"));
        ASSERT_NE(v, nullptr);
        SetState(t.s.package, T, P, {1.0}, 1);
        const double eta = v->CalculateScalar();
        EXPECT_DOUBLE_EQ(v->MixtureVc(), 0.25);
        // For one compound the mixture sum collapses to Tc times Vc, here 150. It is a
        // temperature-volume product, not a temperature.
        EXPECT_DOUBLE_EQ(v->MixtureTV(), 600.0 * 0.25);
        // Zc is 1250 / 4988.6 = 0.2506, and the next line turns it back into a Pc of 5000 apart
        // from rounding. The expected value thus uses a pressure derived through Zc, not the one
        // entered.
        const double Zc = 5000.0 * 0.25 / (8.31439 * 600.0);
        const double Pc = Zc * 8.31439 * 600.0 / 0.25;
        const double xi = std::pow(0.25, 0.6666666666666666) / std::sqrt(600.0 * 50.0);
        double reference;
        if (omega == 0.252) {
            // The state is mapped to ammonia's critical constants: 400 K becomes 400 * 405.65 /
            // 600 = 270.4 K, and 5000 kPa, being Pr = 1, becomes 11278 kPa. The water branch does
            // the same and arrives at 431.4 K and 22055 kPa.
            reference = AmmoniaViscosityFromDensity(T * 405.65 / 600.0, P * 11278.0 / Pc, 1) * 0.002091268008;
        } else {
            WaterPropertyRecord record;
            SetUreaWaterConstants(record);
            reference = UreaWaterReferenceValue(record, false, 1, T * 647.13 / 600.0, P * 22055.0 / Pc) * 0.001354837352;
        }
        EXPECT_NEAR(eta, reference / xi, 1e-12 * eta) << omega;
    }
}

TEST(UreaCorrespondingStates, AddingACompoundFillsDefaultsAndKeepsSetPairs)
{
    Transport t;
    ASSERT_TRUE(t.s.ok);
    t.Add(Liquid("1-1-1", 0.3));
    t.Add(Liquid("2-2-2", 0.3));
    for (const char* name : {"TovUreaViscosity", "TovUreaThermalConductivity"}) {
        TOVInteractionMatrix* m = t.Get(name)->GetMatrix();
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->GetValue(0, 0, 0), 0.0);
        EXPECT_EQ(m->GetValue(1, 1, 1), 0.0);
        EXPECT_EQ(m->GetParameterSource(0, 0), "Main Diagonal");
        EXPECT_EQ(m->GetValue(0, 0, 1), 0.0);
        EXPECT_EQ(m->GetValue(1, 1, 0), 0.0);
        EXPECT_EQ(m->GetParameterSource(0, 1), "Set To Zero by Default");
        // The value stored with indices 0, 1, 0 is read back further down as GetValue(0, 0, 1).
        m->SetParameter(0, 1, 0, 0.1, "test");
        // A nonzero diagonal is planted on purpose. Adding the third compound has to put it back
        // to zero while the pair value set just before survives.
        m->SetParameter(0, 0, 0, 0.5, "test");
    }
    t.Add(Liquid("3-3-3", 0.3));
    for (const char* name : {"TovUreaViscosity", "TovUreaThermalConductivity"}) {
        TOVInteractionMatrix* m = t.Get(name)->GetMatrix();
        EXPECT_EQ(m->GetValue(0, 0, 1), 0.1) << name;
        EXPECT_EQ(m->GetValue(0, 0, 0), 0.0) << name;
        EXPECT_EQ(m->GetParameterSource(0, 0), "Main Diagonal") << name;
        EXPECT_EQ(m->GetValue(0, 0, 2), 0.0) << name;
        EXPECT_EQ(m->GetParameterSource(2, 0), "Set To Zero by Default") << name;
    }
}

double Theta(TOVPropertyPackage& p, int k, const char* row)
{
    // The row index is looked up by name on each call, so the row must exist in the registered
    // text.
    return p.CompoundDoubleValue(k, p.FindCompoundDoublePropIndex(row));
}

TEST(TovUreaThermalConductivity, FitsShapeFactorsToTheLiquidCorrelation)
{
    // A linear liquid conductivity over 300-550 K, Tc 600 K; then one whose
    // range starts above 0.85 Tc, which walks its grid downwards.
    const std::vector<std::pair<const char*, double>> ordinary = {
        {"LiquidThermalConductivityA", 0.3}, {"LiquidThermalConductivityB", -3e-4}, {"LiquidThermalConductivityC", 0.0},
        {"LiquidThermalConductivityTmin", 300.0}, {"LiquidThermalConductivityTmax", 550.0}};
    // Entry 3 is Tmin, so the order of the list above matters. 560 K exceeds 0.85 * 600 = 510 K
    // and also the unchanged Tmax of 550 K.
    auto descending = ordinary;
    descending[3].second = 560.0;
    for (const auto& data : {ordinary, descending}) {
        Transport t;
        ASSERT_TRUE(t.s.ok);
        t.Add(Liquid("1-1-1", 0.3), data);
        TOVPropertyPackage& p = t.s.package;
        TOVProperty* k = t.Get("TovUreaThermalConductivity");
        // The first evaluation fits and keeps the caller's state.
        SetState(p, 400.0, 3000.0, {1.0}, 1);
        // No shape factors were given, so this call has to fit them before it can return a
        // conductivity. The checks after it make sure that the states visited by the fit do not
        // leak into the package.
        const double lambda = k->CalculateScalar();
        EXPECT_EQ(p.GetTemperature(), 400.0);
        EXPECT_EQ(p.GetPressure(), 3000.0);
        EXPECT_EQ(p.GetPhaseType(), 1);
        const double theta1 = Theta(p, 0, "TCondTheta1"), theta2 = Theta(p, 0, "TCondTheta2");
        // -12321 is the value a missing constant reads as, so an exact comparison tells whether
        // the fit stored anything.
        EXPECT_NE(theta1, -12321.0);
        EXPECT_NE(theta2, -12321.0);
        EXPECT_TRUE(std::isfinite(theta1) && std::isfinite(theta2));
        EXPECT_TRUE(std::isfinite(lambda) && lambda > 0.0) << lambda;
        // The bracket of the upper grid points of this fixture walks below
        // theta = 0, so those points fail and the fall-back pair stands.
        EXPECT_EQ(theta1, 0.9);
        EXPECT_EQ(theta2, 0.125);
    }
    // Given shape factors are kept.
    Transport given;
    auto withTheta = ordinary;
    withTheta.push_back({"TCondTheta1", 0.2});
    withTheta.push_back({"TCondTheta2", 0.1});
    given.Add(Liquid("1-1-1", 0.3), withTheta);
    SetState(given.s.package, 400.0, 3000.0, {1.0}, 1);
    given.Get("TovUreaThermalConductivity")->CalculateScalar();
    // 0.2 and 0.1 differ from the fall-back pair 0.9 and 0.125, so a fit that overwrote given
    // factors would show here.
    EXPECT_EQ(Theta(given.s.package, 0, "TCondTheta1"), 0.2);
    EXPECT_EQ(Theta(given.s.package, 0, "TCondTheta2"), 0.1);
}

TEST(TovUreaThermalConductivity, AFitThatCannotBePreparedLeavesTheFactorsMissing)
{
    Transport t;
    ASSERT_TRUE(t.s.ok);
    ureatest::Fixture noVolume = Liquid("1-1-1", 0.3);
    // Without a critical volume the fit cannot start. Unlike failed grid points, which end in the
    // fall-back pair, this case stores nothing, and both factors still read as missing after the
    // evaluation.
    noVolume.Vc = -12321.0;
    t.Add(noVolume, {{"LiquidThermalConductivityA", 0.3}, {"LiquidThermalConductivityB", -3e-4}});
    SetState(t.s.package, 400.0, 3000.0, {1.0}, 1);
    t.Get("TovUreaThermalConductivity")->CalculateScalar();
    EXPECT_EQ(Theta(t.s.package, 0, "TCondTheta1"), -12321.0);
    EXPECT_EQ(Theta(t.s.package, 0, "TCondTheta2"), -12321.0);
}

}  // namespace
