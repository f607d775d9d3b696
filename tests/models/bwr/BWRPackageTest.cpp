/*
 * Checks the BWR and BWRS mixture models, from compound records and default interaction parameters
 * up to the properties a package delivers. Some tests go through a named package, with Add,
 * SetState and then a property read; others reach into the mixture core, where MixParameters has
 * to run before temperature-dependent criticals or a density search are used. The core works in
 * Rankine, so 300 K appears as 540. The last test ties the parts together by comparing fugacity
 * coefficients with the Gibbs energy formed from enthalpy and entropy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "models/OtherEosTestSupport.h"
#include "models/bwr/BWRMixtureCore.h"

namespace {

using eostest::NamedPackage;

// The cast is unchecked and valid only for a package whose core is a BWRMixtureCore, here BWR and
// BWRS.
BWRMixtureCore* CoreOf(NamedPackage& p) { return static_cast<BWRMixtureCore*>(p.Package().GetBWRCore()); }

TEST(BWRPackages, BuiltInTextsBuildAndMapFiniteProperties)
{
    for (const char* name : {"BWR", "BWRS"}) {
        SCOPED_TRACE(name);
        NamedPackage p(name);
        ASSERT_TRUE(p.ok) << p.message;
        ASSERT_TRUE(p.Add({"Methane", "Propane", "n-Heptane"}));
        for (int phase : {0, 1}) {
            // Both phases are requested for the same feed, so finite values are required whether
            // or not that phase is the stable one.
            p.SetState(300.0, 5000.0, {0.6, 0.3, 0.1}, phase);
            eostest::ExpectMappedPropertiesFinite(p);
        }
    }
}

// Fitted mode takes methane's row whatever the package holds; generalised
// mode takes its criticals from the light-compound table.
TEST(BWRMixtureCore, MethaneParametersByMode)
{
    NamedPackage bwr("BWR"), bwrs("BWRS");
    ASSERT_TRUE(bwr.Add({"Methane"}));
    ASSERT_TRUE(bwrs.Add({"Methane"}));
    const BWRCompoundRecord& fitted = CoreOf(bwr)->Record(0);
    // Compares addresses: the fitted record points straight into the shared table, which is why it
    // must not own, and so not free, its parameters.
    EXPECT_EQ(fitted.parameters, &BWRLightComponentParameters[0]);
    EXPECT_FALSE(fitted.ownsParameters);
    const BWRCompoundRecord& general = CoreOf(bwrs)->Record(0);
    EXPECT_TRUE(general.ownsParameters);
    // The table holds degrees Fahrenheit: -116.43 + 459.69 = 343.26 R. It holds a critical density
    // as well, so Vc is the reciprocal of 0.6274, about 1.594.
    EXPECT_DOUBLE_EQ(general.Tc, -116.43 + 459.69);
    EXPECT_DOUBLE_EQ(1.0 / general.Vc, 0.6274);
    EXPECT_DOUBLE_EQ(general.omega, 0.013);
}

TEST(BWRMixtureCore, HydrogenAndHeliumCriticalTemperatures)
{
    NamedPackage p("BWRS");
    ASSERT_TRUE(p.Add({"Methane", "Hydrogen"}));
    BWRMixtureCore* core = CoreOf(p);
    ASSERT_EQ(core->HydrogenIndex(), 1);
    const double x[2] = {0.5, 0.5};
    // Hydrogen's critical temperature is a step function of the mixture temperature. The first two
    // cases sit on either side of 359.7 R and show that the limit itself belongs to the upper
    // step.
    for (const auto& c : {std::pair{359.69, 49.7}, {359.7, 64.7}, {459.7, 84.7}}) {
        // Tc is rewritten by this call, so the record has to be read after it.
        core->MixParameters(x, 0, c.first);
        EXPECT_DOUBLE_EQ(core->Record(1).Tc, c.second) << c.first;
        EXPECT_EQ(core->Record(1).omega, 0.0);
    }
    for (int mode : {0, 1})
        for (const char* cas : {"7440-59-7", "14762-55-1"}) {
            BWRMixtureCore helium(&p.Package(), nullptr, mode);
            helium.AddCompound(5.2, 227.0, 0.057, 0.2, cas);
            // The 5.2 K passed in would convert to 9.36 R; the expected 9.37 shows that a fixed
            // value replaces it. Both CAS numbers, helium and helium-3, must be recognised in
            // either mode.
            EXPECT_DOUBLE_EQ(helium.Record(0).Tc, 9.37) << cas;
            EXPECT_EQ(helium.Record(0).omega, 0.0) << cas;
        }
}

TEST(BWRMixtureCore, MoveSwapAndDeleteKeepPackageOrder)
{
    NamedPackage p("BWR");
    // A separate core filled by hand, so the package's own compound list plays no part in the
    // order.
    BWRMixtureCore core(&p.Package(), nullptr, 1);
    const char* cas[] = {"74-82-8", "74-84-0", "74-98-6", "106-97-8"};
    for (const char* c : cas) core.AddCompound(300.0, 4000.0, 0.2, 0.1, c);
    const auto order = [&] {
        std::string s;
        for (int i = 0; i < core.Count(); ++i) s += core.Record(i).cas.substr(0, 5) + " ";
        return s;
    };
    // The compound is inserted in front of the one that held the target index before the move.
    // 74-82 therefore ends at index 2, ahead of 106-9, and not at index 3.
    core.MoveCompound(0, 3);
    EXPECT_EQ(order(), "74-84 74-98 74-82 106-9 ");
    core.MoveCompound(3, 0);
    EXPECT_EQ(order(), "106-9 74-84 74-98 74-82 ");
    core.SwapCompounds(0, 3);
    EXPECT_EQ(order(), "74-82 74-84 74-98 106-9 ");
    // Indices just outside 0 to 3 are ignored and leave the count at 4.
    core.DeleteCompound(-1);
    core.DeleteCompound(4);
    EXPECT_EQ(core.Count(), 4);
    core.DeleteCompound(1);
    EXPECT_EQ(order(), "74-82 74-98 106-9 ");
}

// Two hydrocarbons, a hydrocarbon with nitrogen, and hydrogen under both
// families.
TEST(BWRDefaults, PairRules)
{
    // Geometric over arithmetic mean of the cube roots of the two volumes: 1 for equal sizes and
    // about 0.99336 for 0.1 and 0.2. The rules below use its distance from 1, so equal molecules
    // would get zero.
    const double r = 2.0 * std::pow(0.1 * 0.2, 1.0 / 6.0) / (std::cbrt(0.1) + std::cbrt(0.2));
    NamedPackage p("BWRS");
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    p.SetRow("CriticalVolume", 0, 0.1);
    p.SetRow("CriticalVolume", 1, 0.2);
    ASSERT_TRUE(p.Add({"Nitrogen"}));
    p.SetRow("CriticalVolume", 2, 0.2);
    TOVInteractionMatrix* m = p.Property("KYRBWRSZFactor")->GetMatrix();
    ASSERT_NE(m, nullptr);
    // Methane/propane were set from the database volumes; reset and re-add.
    m->SetParameter(0, 1, 0, -12321.0, "");
    m->SetParameter(1, 0, 0, -12321.0, "");
    m->SetParameter(0, 2, 0, -12321.0, "");
    m->SetParameter(2, 0, 0, -12321.0, "");
    // Adding a compound fills the pairs still marked undefined by -12321, this time with the
    // volumes set above. The matrix pointer fetched earlier is used again afterwards, so the
    // matrix object must outlive the growth.
    ASSERT_TRUE(p.Add({"Hydrogen"}));
    const double hc = 10.94315706 * (1.0 - std::pow(r, 0.119583936));
    EXPECT_NEAR(hc, 0.0087095, 1e-7);
    EXPECT_DOUBLE_EQ(m->GetValue(0, 0, 1), hc);
    EXPECT_DOUBLE_EQ(m->GetValue(0, 1, 0), hc);
    EXPECT_EQ(m->GetParameterSource(0, 1), "KYR BWRS Default HC/HC interaction parameter");
    EXPECT_EQ(m->GetParameterSource(1, 0), "KYR BWRS HC/HC interaction parameter");
    // 6.451356234 * (1 - 0.99336) is about 0.0428. The ratio is the same as for methane/propane
    // because nitrogen was also given the volume 0.2.
    EXPECT_NEAR(m->GetValue(0, 0, 2), 6.451356234 * (1.0 - r), 1e-13);
    EXPECT_EQ(m->GetParameterSource(0, 2), "KYR BWRS N2/HC interaction parameter");
    EXPECT_EQ(m->GetValue(0, 0, 3), 0.02);
    EXPECT_EQ(m->GetParameterSource(0, 3), "KYR BWRS HC/H2 interaction parameter");

    NamedPackage b("BWR");
    ASSERT_TRUE(b.Add({"Methane", "Hydrogen", "Hydrogen Sulfide"}));
    TOVInteractionMatrix* mb = b.Property("KYRBWRZFactor")->GetMatrix();
    // Hydrogen with a hydrocarbon gets the fixed 0.02 in BWRS but zero in BWR, while hydrogen
    // sulfide has a rule of its own in BWR.
    EXPECT_EQ(mb->GetValue(0, 0, 1), 0.0);
    EXPECT_EQ(mb->GetParameterSource(0, 1), "Set to zero as default");
    EXPECT_EQ(mb->GetParameterSource(0, 2), "KYR BWR H2S/HC interaction parameter");
    EXPECT_EQ(mb->GetParameterSource(1, 1), "Main Diagonal");
}

TEST(BWRClasses, LnFugOfAnAbsentCompoundAndTheFailedSolve)
{
    NamedPackage p("BWR");
    ASSERT_TRUE(p.Add({"Methane", "Propane"}));
    p.SetState(300.0, 5000.0, {1.0, 0.0}, 0);
    // The logarithm of a zero mole fraction would be minus infinity; an absent compound must give
    // this finite number instead, with a coefficient of 0.
    EXPECT_DOUBLE_EQ(p.Vector("KYRBWRLnFug")[1], 1.930485679);
    EXPECT_EQ(p.Vector("KYRBWRLnFugCoef")[1], 0.0);

    // A pressure no density of the phase reaches: the bracketed search finds
    // no sign change and reports a failure, not the bracket's midpoint.
    BWRMixtureCore* core = CoreOf(p);
    const double x[2] = {1.0, 0.0};
    // Sets the mixture coefficients that the density search works on, so it must come first.
    core->MixParameters(x, 0, 540.0);
    EXPECT_EQ(core->BracketDensity(540.0, 1e13, 0), kUndefinedValue);
    EXPECT_FALSE(core->BracketSucceeded());
}

}  // namespace

namespace {

// Both families, both phases: the fugacity coefficients average to the
// residual Gibbs energy from H and S, and are its composition derivatives.
TEST(BWRClasses, FugacityCoefficientsMatchTheResidualGibbsEnergy)
{
    for (const char* name : {"BWR", "BWRS"}) {
        SCOPED_TRACE(name);
        NamedPackage p(name);
        ASSERT_TRUE(p.Add({"Methane", "Propane", "n-Heptane"}));
        const std::string prefix = std::string("KYR") + name;
        const double T = 300.0;
        for (int phase : {0, 1}) {
            // Takes n by value because it normalises it. Multiplying by the total gives the
            // extensive residual Gibbs energy over RT, whose derivative by one amount at fixed T
            // and P is that compound's ln phi.
            const auto gr = [&](std::vector<double> n) {
                double total = 0.0;
                for (double v : n) total += v;
                for (double& v : n) v /= total;
                p.SetState(T, 5000.0, n, phase);
                // The core's energy factor and gas constant differ slightly
                // from the package's; compare in the core's own units.
                const double h = p.Scalar(prefix + "Enthalpy") / 2.3256;
                const double s = p.Scalar(prefix + "Entropy") / 4.1868;
                // Forms (h / T - s) / R with T in Rankine; 0.185057 * 10.7335 is the gas constant,
                // about 1.9863 in Btu per lbmol and degree.
                return total * (h / (1.8 * T) - s) / (0.185057 * 10.7335);
            };
            const std::vector<double> x{0.6, 0.3, 0.1};
            const double g = gr(x);
            // gr changes the package state, so the composition is set again and ln phi copied out
            // before the perturbed calls move it.
            p.SetState(T, 5000.0, x, phase);
            const std::vector<double> lnPhi = p.Vector(prefix + "LnFugCoef");
            double sum = 0.0;
            for (int i = 0; i < 3; ++i) sum += x[i] * lnPhi[i];
            EXPECT_NEAR(sum, g, 1e-6) << phase;
            for (int i = 0; i < 3; ++i) {
                std::vector<double> up = x, down = x;
                // The amounts need not sum to 1 here, since gr normalises and scales back; the two
                // steps of 1e-5 give the divisor 2e-5.
                up[i] += 1e-5;
                down[i] -= 1e-5;
                EXPECT_NEAR(lnPhi[i], (gr(up) - gr(down)) / 2e-5, 1e-4) << phase << " " << i;
            }
        }
        // Methane at 300 K and 5 MPa has Z = 0.9198 (reference equation).
        p.SetState(T, 5000.0, {1.0, 0.0, 0.0}, 0);
        EXPECT_NEAR(p.Scalar(prefix + "ZFactor"), 0.9198, 0.01);
    }
}

}  // namespace
