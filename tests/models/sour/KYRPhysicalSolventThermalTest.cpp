// The derived classes of the physical-solvent family in the package its text
// builds: residual thermal properties against temperature differences of
// ln phi, the mechanical derivatives against differences of the volume, and
// the fugacity wrappers, phase identity and stable density.
#include "models/sour/KYRPhysicalSolventThermal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flash/FlashPTTestSupport.h"
#include "foundation/Constants.h"
#include "models/sour/KYRPhysicalSolventZFactor.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Build has to run first: it creates the system that holds the package and sets p, which stays
// null until the setup has succeeded. State then fixes temperature, pressure, composition and
// phase, and a property is read at whatever state was set last.
class PhysicalSolventDerived : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& names)
    {
        s = std::make_unique<flashtest::PrSystem>(TOVDB_LIBRARY_FOLDER, names, "PhysicalSolvent");
        ASSERT_TRUE(s->ok) << s->setupError;
        p = &s->package;
    }
    void State(double T, double P, const std::vector<double>& x, int phase)
    {
        p->SetTemperature(T);
        p->SetPressure(P);
        p->SetComposition(x.data());
        p->SetPhaseType(phase);
    }
    double Scalar(const char* name) { return p->GetPropertyByName(name)->CalculateScalar(); }
    // Returns a copy, so values of several properties or states can be held side by side.
    std::vector<double> Vector(const char* name)
    {
        const double* v = p->GetPropertyByName(name)->CalculateVector();
        return std::vector<double>(v, v + p->GetCompoundCount());
    }
    // G^R / RT of the phase: sum x_i ln phi_i.
    double ResidualGibbs(double T, double P, const std::vector<double>& x, int phase)
    {
        // Leaves the package at the state given here, so a caller that wants another property at
        // its own state reads it first or calls State again.
        State(T, P, x, phase);
        const std::vector<double> lnphi = Vector("KYRPhysicalSolventLnFugCoef");
        double g = 0.0;
        for (size_t i = 0; i < x.size(); ++i) g += x[i] * lnphi[i];
        return g;
    }
    double Volume(double T, double P, const std::vector<double>& x, int phase)
    {
        State(T, P, x, phase);
        return Scalar("KYRPhysicalSolventVolume");
    }

    std::unique_ptr<flashtest::PrSystem> s;
    TOVPropertyPackage* p = nullptr;
};

TEST_F(PhysicalSolventDerived, ResidualPropertiesFollowTheResidualGibbsEnergy)
{
    Build({"Methane", "Carbon Dioxide", "Water"});
    const std::vector<double> x = {0.5, 0.3, 0.2};
    const double T = 330.0, P = 3000.0, h = 1e-3;
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        State(T, P, x, phase);
        // Read before any difference is taken, because ResidualGibbs and the lambda below move the
        // package to T + h and T - h.
        const double H = Scalar("KYRPhysicalSolventEnthalpy");
        const double S = Scalar("KYRPhysicalSolventEntropy");
        const double Cp = Scalar("KYRPhysicalSolventCp");
        const double g = ResidualGibbs(T, P, x, phase);
        const double dg = (ResidualGibbs(T + h, P, x, phase) - ResidualGibbs(T - h, P, x, phase)) / (2.0 * h);
        // With g = G^R / RT, the Gibbs-Helmholtz relation gives H^R = -R T^2 dg/dT at constant P
        // and x. The absolute part of the tolerance carries the check when the residual is close
        // to zero.
        EXPECT_NEAR(H, -kGasConstant * T * T * dg, 1e-5 * std::fabs(H) + 1e-6);
        // Follows from G^R = H^R - T S^R with G^R = R T g.
        EXPECT_NEAR(S, (H - kGasConstant * T * g) / T, 1e-5 * std::fabs(S) + 1e-6);
        auto enthalpy = [&](double t) {
            State(t, P, x, phase);
            return Scalar("KYRPhysicalSolventEnthalpy");
        };
        // Cp is the slope of the residual enthalpy at constant pressure, so it is itself a
        // residual value without the ideal-gas part.
        EXPECT_NEAR(Cp, (enthalpy(T + h) - enthalpy(T - h)) / (2.0 * h), 1e-4 * std::fabs(Cp) + 1e-5);
    }
}

TEST_F(PhysicalSolventDerived, MechanicalDerivativesFollowTheVolume)
{
    Build({"Methane", "Carbon Dioxide", "Water"});
    const std::vector<double> x = {0.5, 0.3, 0.2};
    const double T = 330.0, P = 3000.0;
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        const double v = Volume(T, P, x, phase);
        // All three are read while the package still stands at T and P; the Volume calls for the
        // differences shift it.
        const double kappa = Scalar("KYRPhysicalSolventIsothermalCompressibility");
        const double beta = Scalar("KYRPhysicalSolventdVdTp");
        const double dPdV = Scalar("KYRPhysicalSolventdPdVt");
        const double hP = 1e-2, hT = 1e-3;
        const double dVdP = (Volume(T, P + hP, x, phase) - Volume(T, P - hP, x, phase)) / (2.0 * hP);
        const double dVdT = (Volume(T + hT, P, x, phase) - Volume(T - hT, P, x, phase)) / (2.0 * hT);
        EXPECT_NEAR(kappa, -dVdP / v, 1e-6 * std::fabs(kappa));
        // The property named dVdTp is dV/dT divided by V, the expansivity, while dPdVt below is
        // the plain derivative, the reciprocal of dV/dP.
        EXPECT_NEAR(beta, dVdT / v, 1e-6 * std::fabs(beta));
        EXPECT_NEAR(dPdV, 1.0 / dVdP, 1e-5 * std::fabs(dPdV));
    }
}

TEST_F(PhysicalSolventDerived, ThermalPropertiesAtOneStateShareOneEvaluation)
{
    Build({"Methane", "Carbon Dioxide"});
    auto* thermal = dynamic_cast<KYRPhysicalSolventThermal*>(p->GetPropertyByName("KYRPhysicalSolventThermal"));
    ASSERT_NE(thermal, nullptr);
    State(300.0, 2000.0, {0.6, 0.4}, 0);
    const long before = thermal->EvaluationCount();
    for (const char* name : {"KYRPhysicalSolventEnthalpy", "KYRPhysicalSolventEntropy", "KYRPhysicalSolventCp",
                             "KYRPhysicalSolventCv"})
        EXPECT_TRUE(std::isfinite(Scalar(name))) << name;
    // Four properties, one evaluation: a property that evaluated on its own would raise the count
    // further, and an unchanged count would mean results left from an earlier state.
    EXPECT_EQ(thermal->EvaluationCount(), before + 1);
}

TEST_F(PhysicalSolventDerived, SingleCompoundHasNoActivityAndItsOwnFugacityAsStandardState)
{
    Build({"Carbon Dioxide"});
    for (int phase : {0, 1}) {
        State(280.0, 4000.0, {1.0}, phase);
        // With x = 1 there is no mixing, so ln gamma is zero and ln f reduces to ln P + ln phi,
        // with ln 4000 = 8.294 here; the standard state is the same fluid.
        EXPECT_DOUBLE_EQ(Vector("KYRPhysicalSolventLnActCoef")[0], 0.0) << phase;
        const double lnf = Vector("KYRPhysicalSolventLnFug")[0];
        EXPECT_DOUBLE_EQ(Vector("KYRPhysicalSolventLnStdStateFug")[0], lnf) << phase;
        EXPECT_NEAR(lnf, std::log(4000.0) + Vector("KYRPhysicalSolventLnFugCoef")[0], 1e-12) << phase;
    }
}

TEST_F(PhysicalSolventDerived, AbsentCompoundTakesTheFloorOfLnX)
{
    Build({"Methane", "Carbon Dioxide"});
    State(300.0, 2000.0, {1.0, 0.0}, 0);
    const std::vector<double> lnphi = Vector("KYRPhysicalSolventLnFugCoef");
    // ln 0 is minus infinity, so the property puts in -87.49823353, which equals ln 1e-38. At 2000
    // kPa the sum before ln phi is 7.6009 - 87.4982 = -79.8973.
    EXPECT_NEAR(Vector("KYRPhysicalSolventLnFug")[1], std::log(2000.0) - 87.49823353 + lnphi[1], 1e-12);
}

TEST_F(PhysicalSolventDerived, PhaseIdAndStableDensity)
{
    Build({"Methane", "Carbon Dioxide"});
    // Scalar finds a property by name, so both objects are appended and bound here before they are
    // read.
    for (const char* name : {"KYRPhysicalSolventPhaseId", "KYRPhysicalSolventStableDensity"}) {
        TOVProperty* made = p->CreatePropertyObject(name);
        ASSERT_NE(made, nullptr) << name;
        p->AppendProperty(made);
        made->Bind();
    }
    auto* z = dynamic_cast<KYRPhysicalSolventZFactor*>(p->GetPropertyByName("KYRPhysicalSolventZFactor"));
    ASSERT_NE(z, nullptr);
    // Hot gas: A/B below Omega_a/Omega_b, not liquid-like for either root.
    for (int phase : {0, 1}) {
        State(600.0, 2000.0, {0.6, 0.4}, phase);
        // A* and B* are read only after Z has been calculated for the state just set. The
        // assertion then makes sure the state is on the gas side before the phase identity is
        // judged.
        z->CalculateScalar();
        ASSERT_LT(z->NamedValue(KYRPhysicalSolventZFactor::kAStar) / z->NamedValue(KYRPhysicalSolventZFactor::kBStar),
                  5.87736);
        EXPECT_EQ(Scalar("KYRPhysicalSolventPhaseId"), 0.0) << phase;
    }
    State(200.0, 5000.0, {0.2, 0.8}, 1);
    EXPECT_EQ(Scalar("KYRPhysicalSolventPhaseId"), 1.0);
    const double rho = Scalar("KYRPhysicalSolventStableDensity");
    EXPECT_GT(rho, 0.0);
    // The density calculation has to leave the phase type as State set it.
    EXPECT_EQ(p->GetPhaseType(), 1);
}

TEST_F(PhysicalSolventDerived, VolumeExplicitLnFugAtTheRootVolumeIsThePressureOne)
{
    Build({"Methane", "Carbon Dioxide", "Water"});
    const std::vector<double> x = {0.5, 0.3, 0.2};
    for (int phase : {0, 1}) {
        SCOPED_TRACE(phase);
        const double v = Volume(330.0, 3000.0, x, phase);
        // Taken before the volume-explicit call, which changes the package's pressure.
        const std::vector<double> lnf = Vector("KYRPhysicalSolventLnFug");
        TOVProperty* lnFug = p->GetPropertyByName("KYRPhysicalSolventLnFug");
        ASSERT_NE(lnFug, nullptr);
        std::vector<double> out(3, 0.0), dT(3, 0.0);
        double b = 0.0, Z = 0.0;
        int identity = -1;
        // Takes volume and temperature in place of pressure. As v is the root at 3000 kPa, ln f at
        // that volume has to equal the one calculated from the pressure.
        lnFug->CalculateLnFugDerivatives(x.data(), v, 330.0, &b, phase, &identity, 0, &Z, nullptr, nullptr, nullptr,
                                         out.data(), dT.data(), nullptr, nullptr);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(out[i], lnf[i], 1e-8) << i;
        EXPECT_GT(b, 0.0);
        // The call leaves the package pressure at 1, not 3000, so the state has to be set again
        // before a pressure-based read; Volume does that for the next phase.
        EXPECT_DOUBLE_EQ(p->GetPressure(), 1.0);
        auto* z = dynamic_cast<KYRPhysicalSolventZFactor*>(p->GetPropertyByName("KYRPhysicalSolventZFactor"));
        ASSERT_NE(z, nullptr);
        EXPECT_DOUBLE_EQ(z->GetMolarVolume(), v);
        // The pressure is worked out from the stored volume, so it is 3000 although the package
        // now holds 1.
        EXPECT_NEAR(z->CalculatePressure(), 3000.0, 1e-6);
    }
}

}  // namespace
