// The granular Peng-Robinson blocks composed into one package, the way a
// package text listing them builds it.
#include "models/pengrobinson/TOVPRa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PengRobinsonTestSupport.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/pengrobinson/TOVPRV.h"
#include "models/pengrobinson/TovTranslatedPengRobinsonV.h"

namespace {

using prtest::Compound;

// The liquid volume a fit reads, counted with the state it was asked at.
class RackettProbe : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Every direct call adds one entry, with no check for an unchanged state, so the length of
    // temperatures counts the requests and its order is the order of the fits.
    double CalculateScalar() override
    {
        temperatures.push_back(package_->GetTemperature());
        // A fixed volume makes the fitted shift predictable: whatever the state, the fit has to
        // reproduce 0.1.
        return scalarResult_ = 0.1;
    }
    std::vector<double> temperatures;
};

// Holds a package and typed pointers to the blocks that the tests question directly. The
// constructor sets the compound mapping, then the matrix, then the blocks, and initializes the
// package last; compounds are added afterwards by the test.
class Granular {
public:
    // translated: also the Peneloux shift, its Rackett stand-in and TOVPRV.
    explicit Granular(bool translated = false)
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        // The columns named in kDoubles are the figures a compound can carry here, and blocks find
        // theirs by name, as with "PengRobinson_b" below.
        for (const char* name : prtest::kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        if (translated) mapping->AppendDoubleVariable(TOVFSDoubleVariable("PengRobinson_c"));
        package.SetCompoundMapping(mapping);
        matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        matrix->SetNumberOfPanes(3);
        // Symmetry is set pane by pane, so that a pair has one value in either order in each of
        // the three panes.
        for (int k = 0; k < 3; ++k) matrix->SetSymmetryFlag(k, 1);
        package.AppendMatrix(matrix);
        alpha = Append<TOVPRAlphaFunction>("TOVPRAlphaFunction");
        b = Append<TOVPRb>("TOVPRb");
        a = Append<TOVPRa>("TOVPRa");
        // The mixing block gets the interaction matrix by hand before the package is initialized.
        a->AttachMatrix(matrix);
        // Blocks whose pointer is not kept are still needed in the package: other blocks find them
        // there by name, and the tests reach them only through those blocks.
        Append<TOVPRPartialSum>("TOVPRPartialSum");
        z = Append<TOVPRZ>("TOVPRZ");
        Append<TOVPR1>("TOVPR1");
        Append<TOVPR2>("TOVPR2");
        Append<TOVPR3>("TOVPR3");
        A = Append<TOVPRA>("TOVPRA");
        Append<TOVPRS>("TOVPRS");
        H = Append<TOVPRH>("TOVPRH");
        cp = Append<TOVPRCp>("TOVPRCp");
        cv = Append<TOVPRCv>("TOVPRCv");
        Append<TOVPRdPdVt>("TOVPRdPdVt");
        fug = Append<TOVPRFugCoef>("TOVPRFugCoef");
        gamma = Append<TOVPRLnActCoef>("TOVPRLnActCoef");
        lnf = Append<TOVPRLnFug>("TOVPRLnFug");
        if (translated) {
            // The probe is appended under the name "TovRackettVolume", so a block that looks for
            // that name gets the probe and its fixed volume.
            rackett = Append<RackettProbe>("TovRackettVolume");
            Append<TOVPRPeneloux>("TOVPRPeneloux");
            volume = Append<TOVPRV>("TOVPRV");
        }
        package.InitializePropertyPackage();
    }
    // Gives the block its lookup name, hands it to the package and returns it with its own type,
    // so that a test can call members the base class lacks.
    template <class T>
    T* Append(const char* name)
    {
        auto* p = new T(&package, name);
        package.AppendProperty(p);
        return p;
    }
    // Returns the index of the new compound. The figures have to be filled in before AddCompound,
    // because the blocks derive their constants and the matrix its defaults from them when the
    // compound is added.
    int Add(const Compound& c)
    {
        TOVPureComponent* compound = package.NewCompound();
        prtest::FillCompound(*compound, c);
        // NewCompound has already enlarged the count, so the new compound is the last one: with
        // two compounds present before, the count is 3 and the index 2.
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }
    // x needs one fraction per compound, since only its bare pointer is passed on and no length
    // goes with it. Phase 0 asks for the vapour and 1 for the liquid.
    void SetState(double T, double P, std::vector<double> x, int phase = 0)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }
    // The mole-fraction-weighted sum of ln phi at the current state, which is the residual Gibbs
    // energy over RT. The caller sets the state first.
    double SumXLnPhi()
    {
        const double* v = fug->CalculateVector();
        const double* x = package.GetComposition();
        double s = 0.0;
        for (int i = 0; i < package.GetCompoundCount(); ++i) s += x[i] * v[i];
        return s;
    }

    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
    TOVPRAlphaFunction* alpha = nullptr;
    TOVPRb* b = nullptr;
    TOVPRa* a = nullptr;
    TOVPRZ* z = nullptr;
    TOVPRA* A = nullptr;
    TOVPRH* H = nullptr;
    TOVPRCp* cp = nullptr;
    TOVPRCv* cv = nullptr;
    TOVPRFugCoef* fug = nullptr;
    TOVPRLnActCoef* gamma = nullptr;
    TOVPRLnFug* lnf = nullptr;
    // This pointer and volume stay null unless the object was built with translated = true, so
    // only such a test may use them.
    RackettProbe* rackett = nullptr;
    TOVPRV* volume = nullptr;
};

TEST(GranularPengRobinson, InteractionDefaults)
{
    Granular g;
    const int methane = g.Add(prtest::kMethane);
    const int h2 = g.Add(prtest::kHydrogen);
    const int water = g.Add(prtest::kWater);
    const int co2 = g.Add(prtest::kCO2);
    // The pair is read in both orders, because the default must not depend on which compound was
    // added first.
    for (auto [i, j] : {std::pair{methane, h2}, std::pair{h2, methane}}) {
        EXPECT_DOUBLE_EQ(g.matrix->GetValue(0, i, j), -0.17);
        EXPECT_EQ(g.matrix->GetParameterSource(i, j), "Internal Default for Hydrocarbon / Hydrogen");
        EXPECT_DOUBLE_EQ(g.matrix->GetValue(1, i, j), 0.0);
        EXPECT_DOUBLE_EQ(g.matrix->GetValue(2, i, j), 0.0);
    }
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(g.matrix->GetValue(k, water, co2), 0.0);
    EXPECT_EQ(g.matrix->GetParameterSource(water, co2), "Set To Zero by Default");

    // The user's value is written in both orders and before another compound arrives: adding that
    // compound runs the defaults again, and they must leave 0.48 and its source "User" alone.
    g.matrix->SetParameter(methane, water, 0, 0.48, "User");
    g.matrix->SetParameter(water, methane, 0, 0.48, "User");
    Compound unknown = prtest::kHexane;
    unknown.family = "Unknown";
    // The CAS number is replaced as well, so that the compound can no longer be recognised as
    // hexane by it.
    unknown.cas = "0-00-1";
    const int u = g.Add(unknown);
    EXPECT_DOUBLE_EQ(g.matrix->GetValue(0, methane, water), 0.48);
    EXPECT_EQ(g.matrix->GetParameterSource(methane, water), "User");
    // An "Unknown" family is no hydrocarbon: with water it takes no water rule.
    EXPECT_EQ(g.matrix->GetParameterSource(u, water), "Set To Zero by Default");
}

// A default that would read a figure a compound lacks gives no estimate;
// one that reads none of them is made as before.
TEST(GranularPengRobinson, InteractionDefaultsWithoutAFigure)
{
    Granular g;
    const int methane = g.Add(prtest::kMethane);
    const int h2 = g.Add(prtest::kHydrogen);
    Compound lean = prtest::kHexane;
    // -12321.0 is the marker of no value, so this hexane has no critical volume while its other
    // figures are intact.
    lean.vc = -12321.0;
    const int hexane = g.Add(lean);
    const int ethane = g.Add(prtest::kEthane);
    EXPECT_EQ(g.matrix->GetParameterSource(methane, hexane),
              "No Estimation: a constant the correlation needs is missing - Set to Zero");
    EXPECT_EQ(g.matrix->GetValue(0, hexane, methane), 0.0);
    // The hydrogen default reads no critical volume.
    EXPECT_DOUBLE_EQ(g.matrix->GetValue(0, hexane, h2), -0.17);
    // rfind with position 0 can match only at the start, so this is a "begins with" test: the
    // source has to open with "Nishiumi", whatever follows.
    EXPECT_NE(g.matrix->GetParameterSource(methane, ethane).rfind("Nishiumi", 0), std::string::npos);
    EXPECT_NE(g.matrix->GetValue(0, methane, ethane), 0.0);
}

TEST(GranularPengRobinson, AlphaPolynomialAndSpecialForms)
{
    Granular g;
    EXPECT_DOUBLE_EQ(g.alpha->Fw(0.0), 0.3796);
    // With 0.8 squared = 0.64 and cubed = 0.512, the sum is 0.3796 + 1.188 - 0.105216 + 0.008535 =
    // 1.470919.
    EXPECT_DOUBLE_EQ(g.alpha->Fw(0.8), 0.3796 + 1.485 * 0.8 - 0.1644 * 0.64 + 0.01667 * 0.512);
    const int water = g.Add(prtest::kWater);
    const int h2 = g.Add(prtest::kHydrogen);
    // 700 is above the critical temperature of both compounds, so water has to use its exponential
    // form while hydrogen stays on its polynomial.
    g.SetState(700.0, 1000.0, {0.5, 0.5});
    const double* s = g.alpha->CalculateVector();
    const double c1 = 0.9171118;
    // Both constants follow from c1: p = -1.4585559 and q = -0.3143903. The exponential is then 1
    // at Tc with slope -q * p = -c1/2 in T/Tc, the same value and slope as a polynomial starting
    // with 1 + c1 * (1 - sqrt(T/Tc)), so the two forms join smoothly.
    const double p = -1.0 - c1 / 2.0, q = -(c1 / 2.0) / (1.0 + c1 / 2.0);
    EXPECT_NEAR(s[water], std::exp((1.0 - std::pow(700.0 / prtest::kWater.Tc, p)) * q), 1e-15);
    const double m = 1.0 - std::sqrt(700.0 / prtest::kHydrogen.Tc);
    EXPECT_NEAR(s[h2], 1.0 + 0.323053 * m + 0.05634043 * m * m + 0.003559761 * m * m * m, 1e-12);
}

TEST(GranularPengRobinson, EmptyPackageHasNoAttraction)
{
    Granular g;
    // Only a temperature is set, with no compound and no composition. The mixture sums then run
    // over nothing and must come out as zero.
    g.package.SetTemperature(300.0);
    EXPECT_DOUBLE_EQ(g.a->CalculateScalar(), 0.0);
    EXPECT_DOUBLE_EQ(g.b->CalculateScalar(), 0.0);
    EXPECT_DOUBLE_EQ(g.a->CalculateScalarDT(), 0.0);
    EXPECT_DOUBLE_EQ(g.a->CalculateScalarDT2(), 0.0);
}

TEST(GranularPengRobinson, FugacityCoefficientsAreTheHelmholtzDerivatives)
{
    Granular g;
    g.Add(prtest::kMethane);
    g.Add(prtest::kEthane);
    g.Add(prtest::kHexane);
    const std::vector<double> x = {0.6, 0.3, 0.1};
    const double T = 320.0, P = 3000.0;
    g.SetState(T, P, x, 0);
    const double Z = g.z->CalculateScalar();
    // The thermodynamic identity sum x ln phi = A/(RT) + Z - 1 ties three separately coded blocks
    // together, so an error in one of them breaks the balance.
    EXPECT_NEAR(g.SumXLnPhi(), g.A->CalculateScalar() / (kGasConstant * T) + Z - 1.0, 1e-10);
    const double h = 1e-3;
    // The analytic slope has to be read now, while the package is still at T; the next lines move
    // it to T + h and T - h for the central difference.
    const double da = g.a->CalculateScalarDT();
    g.SetState(T + h, P, x, 0);
    const double aUp = g.a->CalculateScalar();
    g.SetState(T - h, P, x, 0);
    const double aDown = g.a->CalculateScalar();
    EXPECT_NEAR(da, (aUp - aDown) / (2.0 * h), 1e-6 * std::fabs(da));
    g.SetState(T + h, P, x, 0);
    const double up = g.SumXLnPhi();
    g.SetState(T - h, P, x, 0);
    const double down = g.SumXLnPhi();
    // The enthalpy block reads the package's current state, so T has to be restored before it is
    // asked.
    g.SetState(T, P, x, 0);
    // Gibbs-Helmholtz: the residual enthalpy is -R T^2 times the temperature derivative of sum x
    // ln phi at constant pressure and composition.
    const double expected = -kGasConstant * T * T * (up - down) / (2.0 * h);
    EXPECT_NEAR(g.H->CalculateScalar(), expected, 1e-6 * std::fabs(expected));
}

TEST(GranularPengRobinson, PureCompoundAndAbsentCompound)
{
    Granular g;
    g.Add(prtest::kMethane);
    g.Add(prtest::kEthane);
    g.SetState(300.0, 2000.0, {1.0, 0.0}, 0);
    EXPECT_NEAR(g.gamma->CalculateVector()[0], 0.0, 1e-14);
    // The activity coefficient block must leave the package's composition as it found it.
    EXPECT_DOUBLE_EQ(g.package.GetComposition()[0], 1.0);
    const double lnphi = g.fug->CalculateVector()[1];
    // -87.49823353 is ln 1e-38: an absent compound is counted with that mole fraction, so its ln f
    // stays finite where ln 0 would not.
    EXPECT_DOUBLE_EQ(g.lnf->CalculateVector()[1], std::log(2000.0) - 87.49823353 + lnphi);
    // The same state asked again is the stored result: a constant changed
    // behind the blocks' backs does not show.
    const double before = g.fug->CalculateVector()[0];
    g.package.SetCompoundDoubleValue(0, g.package.FindCompoundDoublePropIndex("PengRobinson_b"), 1.0);
    EXPECT_DOUBLE_EQ(g.fug->CalculateVector()[0], before);
}

TEST(GranularPengRobinson, HeatCapacitiesApproachTheIdealGas)
{
    Granular g;
    g.Add(prtest::kMethane);
    g.SetState(400.0, 1e-4, {1.0}, 0);
    // At this tiny pressure the gas is practically ideal. Both results are differences from the
    // ideal-gas cp, so cp tends to 0 and cv, which is lower by R, tends to -R.
    EXPECT_NEAR(g.cv->CalculateScalar(), -kGasConstant, 1e-6);
    EXPECT_NEAR(g.cp->CalculateScalar(), 0.0, 1e-6);
}

TEST(GranularPengRobinson, AMissingBlockFailsTheBinding)
{
    TOVPropertyPackage package;
    auto* z = new TOVPRZ(&package, "TOVPRZ");
    package.AppendProperty(z);
    try {
        // Bind is called by hand on a package holding this block alone, and the exception has to
        // name the block it lacks.
        z->Bind();
        FAIL() << "bound without TOVPRa";
    } catch (const KYRException& e) {
        EXPECT_NE(std::string(e.what()).find("TOVPRa"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST(GranularPengRobinson, PenelouxFitsLightCompoundsAtTheirBoilingPoint)
{
    Granular g(true);
    RackettProbe* rackett = g.rackett;
    TOVPRV* volume = g.volume;
    // The state is set before any compound exists. Each Add below runs a fit at a reference state
    // of its own, and the checks on 250 and 3000 show that the fit puts the caller's state back.
    g.SetState(250.0, 3000.0, {}, 0);
    g.Add(prtest::kMethane);
    g.Add(prtest::kHexane);
    // One request per compound added. The assertion guards the two indexed reads that follow.
    ASSERT_EQ(rackett->temperatures.size(), 2u);
    EXPECT_DOUBLE_EQ(rackett->temperatures[0], prtest::kMethane.tb);
    // The fit temperature is the boiling point, but no higher than the cap: methane is fitted at
    // its boiling point and hexane at the cap.
    EXPECT_DOUBLE_EQ(rackett->temperatures[1], kPenelouxReferenceTemperatureCap);
    EXPECT_DOUBLE_EQ(g.package.GetTemperature(), 250.0);
    EXPECT_DOUBLE_EQ(g.package.GetPressure(), 3000.0);
    // The hexane fit: Z R T / P + c is the Rackett volume at the fit state.
    g.SetState(kPenelouxReferenceTemperatureCap, kPenelouxReferencePressure, {0.0, 1.0}, 1);
    // For pure hexane at the fit state, the shift must bring the volume back to the probe's fixed
    // 0.1.
    EXPECT_NEAR(volume->CalculateScalar(), 0.1, 1e-12);
}

}  // namespace
