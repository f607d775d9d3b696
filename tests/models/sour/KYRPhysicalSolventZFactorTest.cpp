/*
 * Checks mixture parameters, compressibility factor and ln phi of the physical-solvent equation of
 * state against closed forms and central differences. SolventPackage wires matrix, alpha, Z factor
 * and ln phi into one package, and FourCompoundPackage adds a mixture with one
 * temperature-dependent pair. Tests of a state add compounds, set the state, have the result
 * calculated and only then read named values, since these belong to a calculated state.
 * ResidualGibbs ties the results together: it is built from Z, A* and B*, and its mole-number
 * derivatives must give ln phi.
 */
#include "models/sour/KYRPhysicalSolventZFactor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "models/pengrobinson/PengRobinsonTestSupport.h"
#include "models/sour/KYRPhysicalSolventAlpha.h"
#include "models/sour/KYRPhysicalSolventLnFugCoef.h"
#include "properties/framework/FlashProcessOptions.h"

namespace {

using PrCompoundPhysicalSolventZFactor = prtest::Compound;
using prtest::kPropyleneCarbonate;

// The package the way its text builds it: layout, three-pane symmetric
// matrix, alpha, Z factor and ln phi.
struct SolventPackage {
    SolventPackage()
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : prtest::kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        matrix = new TOVInteractionMatrix(&package, nullptr, nullptr);
        // One pane for each coefficient of k_ij(T): k0, k1 and k2.
        matrix->SetNumberOfPanes(3);
        matrix->SetDataSetName("KYRStdPRKij");
        matrix->SetMatrixName("KYRStdPRKij");
        for (int k = 0; k < 3; ++k) matrix->SetSymmetryFlag(k, 1);
        package.AppendMatrix(matrix);
        alpha = new KYRPhysicalSolventAlpha(&package, "KYRPhysicalSolventAlpha");
        package.AppendProperty(alpha);
        z = new KYRPhysicalSolventZFactor(&package, "KYRPhysicalSolventZFactor");
        z->AttachMatrix(matrix);
        package.AppendProperty(z);
        lnphi = new KYRPhysicalSolventLnFugCoef(&package, "KYRPhysicalSolventLnFugCoef");
        package.AppendProperty(lnphi);
        // Binding waits until all objects are in the package and follows the order in which the
        // results build on each other: alpha, Z, ln phi.
        alpha->Bind();
        z->Bind();
        lnphi->Bind();
    }
    // A storedAc other than the -12321 marker is written into three derived constants before
    // AddCompound, so a test can see whether adding the compound overwrites them.
    int Add(const PrCompoundPhysicalSolventZFactor& c, double storedAc = -12321.0)
    {
        TOVPureComponent* compound = package.NewCompound();
        prtest::FillCompound(*compound, c);
        if (storedAc != -12321.0) {
            compound->SetDoubleValueByName("PengRobinson_ac", storedAc);
            compound->SetDoubleValueByName("PengRobinson_sqrtac", storedAc);
            compound->SetDoubleValueByName("PengRobinson_b", storedAc);
        }
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }
    void SetState(double T, double P, const std::vector<double>& x, int phase)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(phase);
    }
    double Value(int i, const char* name) const
    {
        return package.CompoundDoubleValue(i, package.FindCompoundDoublePropIndex(name));
    }
    // n G^R / RT of the phase at composition N (any sum).
    double ResidualGibbs(double T, double P, const std::vector<double>& N, int phase)
    {
        SetState(T, P, N, phase);
        // Z is calculated first, so that A* and B* belong to this state.
        const double Z = z->CalculateScalar();
        const double A = z->NamedValue(KYRPhysicalSolventZFactor::kAStar);
        const double B = z->NamedValue(KYRPhysicalSolventZFactor::kBStar);
        double n = 0.0;
        for (double v : N) n += v;
        const double r2 = std::sqrt(2.0);
        // The factor n makes the energy extensive; only then is its derivative by one mole number
        // the ln phi of that compound. Z, A* and B* themselves do not change when N is scaled.
        return n * ((Z - 1.0) - std::log(Z - B) -
                    A / (2.0 * r2 * B) * std::log((Z + (1.0 + r2) * B) / (Z + (1.0 - r2) * B)));
    }

    TOVPropertyPackage package;
    TOVInteractionMatrix* matrix = nullptr;
    KYRPhysicalSolventAlpha* alpha = nullptr;
    KYRPhysicalSolventZFactor* z = nullptr;
    KYRPhysicalSolventLnFugCoef* lnphi = nullptr;
};

// Four compounds with one non-zero temperature-dependent pair.
struct FourCompoundPackage : SolventPackage {
    FourCompoundPackage()
    {
        for (const PrCompoundPhysicalSolventZFactor& c : {prtest::kMethane, prtest::kCO2, prtest::kWater, kPropyleneCarbonate}) Add(c);
        // The pair is carbon dioxide with propylene carbonate. At 300 K k is -0.0546 + 0.0681 +
        // 0.0057 = 0.0192, and at 650 K it is -0.0546 + 0.03145 + 0.00648 = -0.01667, so its
        // change with temperature shows in the derivative tests.
        const double k[3] = {-0.0546, 20.4428, 0.001};
        for (int p = 0; p < 3; ++p) {
            matrix->SetParameter(1, 3, p, k[p], "test");
            matrix->SetParameter(3, 1, p, k[p], "test");
        }
    }
};

TEST(KYRPhysicalSolventZFactor, AddingACompoundRecomputesItsConstants)
{
    SolventPackage p;
    // The three constants are stored as 1 beforehand and would still read 1 if adding the compound
    // did not recompute them.
    const int i = p.Add(prtest::kCO2, 1.0);
    const double R = 8.31439, Tc = prtest::kCO2.Tc, Pc = prtest::kCO2.Pc;
    EXPECT_DOUBLE_EQ(p.Value(i, "PengRobinson_ac"), 0.457235 * R * R * Tc * Tc / Pc);
    EXPECT_DOUBLE_EQ(p.Value(i, "PengRobinson_sqrtac"), std::sqrt(0.457235 * R * R * Tc * Tc / Pc));
    EXPECT_DOUBLE_EQ(p.Value(i, "PengRobinson_b"), 0.0777969 * R * Tc / Pc);
    EXPECT_TRUE(p.z->IsBound());
    // A pair that holds a value keeps it when further compounds come.
    const int j = p.Add(prtest::kMethane);
    p.matrix->SetParameter(i, j, 0, 0.1, "user");
    p.Add(prtest::kWater);
    EXPECT_DOUBLE_EQ(p.matrix->GetValue(0, i, j), 0.1);
    // The diagonal was not set here and has to read zero, not the -12321 marker.
    EXPECT_DOUBLE_EQ(p.matrix->GetValue(0, j, j), 0.0);
}

// A pair with k0 only (panes 1 and 2 unset): the unset panes are no terms
// of k_ij(T) = k0 + k1/T + k2 ln T, not the marker divided by T.
TEST(KYRPhysicalSolventZFactor, UnsetTemperaturePanesOfAPairReadZero)
{
    SolventPackage p;
    p.Add(prtest::kMethane);
    p.Add(prtest::kCO2);
    const double k0 = 0.05;
    for (int i : {0, 1})
        for (int pane = 0; pane < 3; ++pane) p.matrix->SetParameter(i, 1 - i, pane, pane == 0 ? k0 : -12321.0, "user");
    p.SetState(300.0, 5000.0, {0.6, 0.4}, 0);
    p.z->CalculateMixtureParameters();
    const double* s = p.alpha->CalculateVector();
    // Each c is the square root of a_i at T: the stored root of ac times the alpha vector's entry,
    // which is itself a square root.
    const double c[2] = {p.Value(0, "PengRobinson_sqrtac") * s[0], p.Value(1, "PengRobinson_sqrtac") * s[1]};
    const double x[2] = {0.6, 0.4};
    // The double sum over x_i x_j c_i c_j (1 - k_ij) with its two equal cross terms joined; their
    // factor is 2 * 0.6 * 0.4 * 0.95 = 0.456.
    const double a = x[0] * x[0] * c[0] * c[0] + x[1] * x[1] * c[1] * c[1] + 2.0 * x[0] * x[1] * c[0] * c[1] * (1.0 - k0);
    EXPECT_NEAR(p.z->NamedValue(KYRPhysicalSolventZFactor::kAMix), a, 1e-12 * a);
}

TEST(KYRPhysicalSolventZFactor, OneRealRootReportsPhaseIndex98)
{
    SolventPackage p;
    p.Add(prtest::kMethane);
    // The liquid is asked for, but at 300 K and 100 kPa methane has only the gas-like root, so Z
    // comes out near 1 and the phase index 98 marks the single root.
    p.SetState(300.0, 100.0, {1.0}, 1);
    const double Z = p.z->CalculateScalar();
    EXPECT_GT(Z, 0.99);
    EXPECT_EQ(p.z->RootCount(), 1);
    EXPECT_EQ(p.z->GetPhaseIndex(), 98);
    // ln phi has its own phase index, which is read only after its vector has been calculated for
    // this state.
    p.lnphi->CalculateVector();
    EXPECT_EQ(p.lnphi->GetPhaseIndex(), 98);
}

TEST(KYRPhysicalSolventZFactor, UnnormalisedCompositionGivesTheNormalisedResults)
{
    for (int phase : {0, 1}) {
        FourCompoundPackage p;
        p.SetState(300.0, 5000.0, {0.4, 0.2, 0.1, 0.3}, phase);
        const double Z = p.z->CalculateScalar();
        // The two calls give the ends of one range, so the second has to return the same array as
        // the first. The copy keeps these values while the vector is calculated again for the
        // scaled composition.
        const std::vector<double> lnphi(p.lnphi->CalculateVector(), p.lnphi->CalculateVector() + 4);
        // Three times the fractions above, so they sum to 3.
        p.SetState(300.0, 5000.0, {1.2, 0.6, 0.3, 0.9}, phase);
        EXPECT_NEAR(p.z->CalculateScalar(), Z, 1e-12) << phase;
        const double* scaled = p.lnphi->CalculateVector();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(scaled[i], lnphi[static_cast<size_t>(i)], 1e-10) << phase << i;
    }
}

TEST(KYRPhysicalSolventZFactor, LnPhiIsTheCompositionDerivativeOfTheResidualGibbsEnergy)
{
    for (int phase : {0, 1}) {
        FourCompoundPackage p;
        const std::vector<double> N = {0.4, 0.2, 0.1, 0.3};
        p.SetState(300.0, 5000.0, N, phase);
        const std::vector<double> lnphi(p.lnphi->CalculateVector(), p.lnphi->CalculateVector() + 4);
        const double h = 1e-6;
        for (int i = 0; i < 4; ++i) {
            std::vector<double> up = N, down = N;
            // Only one mole number moves, so the sum becomes 1 + 1e-6 or 1 - 1e-6. Renormalising
            // here would give a different derivative, one that is not ln phi.
            up[static_cast<size_t>(i)] += h;
            down[static_cast<size_t>(i)] -= h;
            const double d = (p.ResidualGibbs(300.0, 5000.0, up, phase) - p.ResidualGibbs(300.0, 5000.0, down, phase)) /
                             (2.0 * h);
            EXPECT_NEAR(lnphi[static_cast<size_t>(i)], d, 1e-6) << phase << " " << i;
        }
    }
}

TEST(KYRPhysicalSolventZFactor, AMixTemperatureDerivativeMatchesACentralDifference)
{
    FourCompoundPackage p;
    const std::vector<double> x = {0.4, 0.2, 0.1, 0.3};
    const double T = 650.0, h = 1e-4;  // water above its Tc: the exponential form
    // Calculates the mixture parameters alone, since a_mix does not depend on a root of the cubic.
    auto amix = [&](double t) {
        p.SetState(t, 5000.0, x, 0);
        p.z->CalculateMixtureParameters();
        return p.z->NamedValue(KYRPhysicalSolventZFactor::kAMix);
    };
    const double central = (amix(T + h) - amix(T - h)) / (2.0 * h);
    // The differences leave the package off T by h, so the state is set again before the analytic
    // derivative is taken.
    p.SetState(T, 5000.0, x, 0);
    std::vector<double> dai(4);
    // Fills dai with the derivatives of the pure-compound a_i and returns that of the mixture,
    // which also takes in the change of k_ij with temperature.
    const double dadT = AMixTemperatureDerivative(*p.lnphi, dai.data());
    EXPECT_NEAR(dadT, central, 1e-7 * std::fabs(central));
    const double* s = p.alpha->CalculateVector();
    const double* ds = p.alpha->CalculateVectorDT();
    // From a_i = ac * s^2 follows da_i/dT = 2 ac s ds/dT.
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(dai[static_cast<size_t>(i)], 2.0 * p.Value(i, "PengRobinson_ac") * s[i] * ds[i]);
}

TEST(KYRPhysicalSolventLnFugCoef, DerivativesMatchCentralDifferences)
{
    for (int phase : {0, 1}) {
        FourCompoundPackage p;
        const std::vector<double> N = {0.4, 0.2, 0.1, 0.3};
        const double T = 320.0, P = 5000.0;
        auto lnphi = [&](double t, double pr, const std::vector<double>& x) {
            p.SetState(t, pr, x, phase);
            const double* v = p.lnphi->CalculateVector();
            return std::vector<double>(v, v + 4);
        };
        p.SetState(T, P, N, phase);
        const std::vector<double> dT(p.lnphi->CalculateVectorDT(), p.lnphi->CalculateVectorDT() + 4);
        p.SetState(T, P, N, phase);
        const std::vector<double> dP(p.lnphi->CalculateVectorDP(), p.lnphi->CalculateVectorDP() + 4);
        std::vector<std::vector<double>> dN(4, std::vector<double>(4));
        // One pointer per row: row i holds the derivatives of ln phi_i, and column j is the mole
        // number they are taken by.
        double* rows[4] = {dN[0].data(), dN[1].data(), dN[2].data(), dN[3].data()};
        std::vector<double> value(4);
        double Z = 0.0;
        // Pressure comes before temperature in this call, the reverse of SetState.
        p.lnphi->CalculateFugacityDerivatives(P, T, N.data(), phase, 0, nullptr, nullptr, rows, value.data(), nullptr,
                                              &Z, nullptr, nullptr, nullptr);
        // This also sets the package to T, P and N, so the Z calculated for the next check belongs
        // to the same state as the one returned above.
        const std::vector<double> base = lnphi(T, P, N);
        EXPECT_DOUBLE_EQ(Z, p.z->CalculateScalar());
        const double hT = 1e-3, hP = 1e-2, hN = 1e-6;
        const std::vector<double> tUp = lnphi(T + hT, P, N), tDown = lnphi(T - hT, P, N);
        const std::vector<double> pUp = lnphi(T, P + hP, N), pDown = lnphi(T, P - hP, N);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(value[i], base[i], 1e-10) << phase << i;
            EXPECT_NEAR(dT[i], (tUp[i] - tDown[i]) / (2.0 * hT), 1e-6) << phase << i;
            EXPECT_NEAR(dP[i], (pUp[i] - pDown[i]) / (2.0 * hP), 1e-8) << phase << i;
        }
        for (size_t j = 0; j < 4; ++j) {
            std::vector<double> up = N, down = N;
            // The other mole numbers stay fixed and the total moves with N_j, which is the
            // derivative the analytic rows hold.
            up[j] += hN;
            down[j] -= hN;
            const std::vector<double> a = lnphi(T, P, up), b = lnphi(T, P, down);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(dN[i][j], (a[i] - b[i]) / (2.0 * hN), 1e-5) << phase << i << j;
        }
    }
}

TEST(KYRPhysicalSolventZFactor, PressureAtTheRootVolumeIsTheStatePressure)
{
    FourCompoundPackage p;
    p.SetState(300.0, 5000.0, {0.4, 0.2, 0.1, 0.3}, 1);
    const double Z = p.z->CalculateScalar();
    // V = Z R T / P, here 0.49886 Z. The equation of state solved for pressure at this volume has
    // to give back the 5000 kPa the root was found at.
    p.z->SetMolarVolume(Z * 8.31439 * 300.0 / 5000.0);
    EXPECT_NEAR(p.z->CalculatePressure(), 5000.0, 1e-6);
}

TEST(KYRPhysicalSolventLnFugCoef, SoftLimitBeyond145)
{
    struct Case {
        double in, out;
    };
    // Up to 145 in size a value passes unchanged. At 200 the excess of 55 shrinks to a fortieth,
    // so 145 + 55 / 40 = 146.375, and a negative value is bent the same way with its sign kept.
    for (const Case& c : {Case{200.0, 146.375}, Case{-200.0, -146.375}, Case{145.0, 145.0}, Case{-3.0, -3.0}})
        EXPECT_DOUBLE_EQ(KYRPhysicalSolventLnFugCoef::SoftLimit(c.in), c.out) << c.in;
}

// The mixture and pure entries bend their values with that limit whatever
// the process-wide clamp pair is set to: at 1e7 kPa the liquid's heavier
// compounds lie far beyond 145 and the derivative entry gives the unlimited
// values.
TEST(KYRPhysicalSolventLnFugCoef, ValuesBeyond145AreBentBySoftLimit)
{
    // Sets the process-wide pair on construction and resets the options in its destructor, which
    // runs even when an assertion returns early from the test.
    struct ClampPair {
        ClampPair() { tov::SetLnPhiClampSettings(60.0, 80.0); }
        ~ClampPair() { ResetFlashOptionsForTesting(); }
    } other;
    FourCompoundPackage p;
    const std::vector<double> N = {0.4, 0.2, 0.1, 0.3};
    const double T = 300.0, P = 1e7;
    std::vector<double> unlimited(4);
    p.lnphi->CalculateFugacityDerivatives(P, T, N.data(), 1, 0, nullptr, nullptr, nullptr, unlimited.data(), nullptr,
                                          nullptr, nullptr, nullptr, nullptr);
    p.SetState(T, P, N, 1);
    const double* lnphi = p.lnphi->CalculateVector();
    int beyond = 0;
    for (size_t i = 0; i < 4; ++i) {
        beyond += std::fabs(unlimited[i]) > 145.0 ? 1 : 0;
        EXPECT_NEAR(lnphi[i], KYRPhysicalSolventLnFugCoef::SoftLimit(unlimited[i]), 1e-9) << i;
    }
    // SoftLimit returns smaller values unchanged, so without one value beyond 145 the loop above
    // would show nothing about the bend.
    ASSERT_GE(beyond, 1);
    double pure = 0.0;
    // Compound 3 is propylene carbonate, taken as a pure liquid at the T and P still set. With the
    // excess cut to a fortieth, a result between 145 and 150 stands for an unlimited value between
    // 145 and 345.
    ASSERT_TRUE(p.lnphi->PureLnPhi(3, 1, pure));
    EXPECT_GT(pure, 145.0);
    EXPECT_LT(pure, 150.0);
}

}  // namespace

namespace {

// The package has no compound layout and no compounds, so creation by name has to work without
// them.
TEST(KYRPhysicalSolventClasses, CreatedByNameThroughTheFactory)
{
    TOVPropertyPackage package;
    for (const char* name : {"KYRPhysicalSolventAlpha", "KYRPhysicalSolventZFactor", "KYRPhysicalSolventLnFugCoef"}) {
        // The object is not appended to the package, so the test owns and deletes it.
        std::unique_ptr<TOVProperty> made(package.CreatePropertyObject(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->Name(), name);
    }
    std::unique_ptr<TOVProperty> z(package.CreatePropertyObject("KYRPhysicalSolventZFactor"));
    // The name alone would not show which class was made; the cast does.
    EXPECT_NE(dynamic_cast<KYRPhysicalSolventZFactor*>(z.get()), nullptr);
}

}  // namespace
