/*
 * Checks the temperature function of the physical-solvent model against closed forms written out
 * in the tests, and its two temperature derivatives against central differences. AlphaPackage sets
 * up a package with the compound layout first, then the bound alpha object; a test adds its
 * compounds after that, sets a temperature and reads one entry of the vector. Further checks cover
 * the choice of m by acentric factor, the lookup of special compounds after a deletion, and
 * creation by name.
 */
#include "models/sour/KYRPhysicalSolventAlpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/pengrobinson/PengRobinsonTestSupport.h"
#include "properties/framework/CObjectFactory.h"

namespace {

using PrCompound = prtest::Compound;
using prtest::kHelium;
using prtest::kPropyleneCarbonate;

const PrCompound kNMP{"872-50-4", "", 721.6, 4520.0, 0.3714, 99.13, 475.15, 1030.0, 0.311};

// A package with the compound layout and the alpha object alone.
struct AlphaPackage {
    AlphaPackage()
    {
        auto* mapping = new TOVPureComponent();
        for (const char* name : {"Name", "CASN", "ChemicalFamily"})
            mapping->AppendStringVariable(TOVFSStringVariable(name));
        for (const char* name : prtest::kDoubles) mapping->AppendDoubleVariable(TOVFSDoubleVariable(name));
        package.SetCompoundMapping(mapping);
        alpha = new KYRPhysicalSolventAlpha(&package, "KYRPhysicalSolventAlpha");
        package.AppendProperty(alpha);
        alpha->Bind();
    }
    int Add(const PrCompound& c)
    {
        prtest::FillCompound(*package.NewCompound(), c);
        const int index = package.GetCompoundCount() - 1;
        package.AddCompound(index);
        return index;
    }
    // The entry is the square root of alpha, 1 + m(1 - sqrt Tr) for an ordinary compound, not
    // alpha itself. The call leaves the package at T.
    double S(double T, int i)
    {
        package.SetTemperature(T);
        return alpha->CalculateVector()[i];
    }
    double M(int i) { return package.CompoundDoubleValue(i, package.FindCompoundDoublePropIndex("PengRobinson_fw")); }
    TOVPropertyPackage package;
    KYRPhysicalSolventAlpha* alpha = nullptr;
};

// Equals 1 at Tr = 1 whatever the coefficients. With the water set and Tr = 0.25, g is 0.5 and the
// sum is 1 + 0.4447 - 0.0394 + 0.0138 = 1.4191.
double Poly(double c1, double c2, double c3, double Tr)
{
    const double g = 1.0 - std::sqrt(Tr);
    return 1.0 + c1 * g + c2 * g * g + c3 * g * g * g;
}

TEST(KYRPhysicalSolventAlpha, FormsBelowAndAboveTc)
{
    AlphaPackage p;
    const int methane = p.Add(prtest::kMethane);
    const int water = p.Add(prtest::kWater);
    const int helium = p.Add(kHelium);
    const int hydrogen = p.Add(prtest::kHydrogen);
    const int nmp = p.Add(kNMP);
    // SpecialRow goes from a compound index to its row and gives -1 for an ordinary compound;
    // SpecialIndex goes the other way, from a special compound to its index in the package.
    EXPECT_EQ(p.alpha->SpecialRow(methane), -1);
    EXPECT_EQ(p.alpha->SpecialIndex(KYRPhysicalSolventAlpha::kWater), water);
    EXPECT_EQ(p.alpha->SpecialIndex(KYRPhysicalSolventAlpha::kNMP), nmp);

    const double Tw = prtest::kWater.Tc;
    EXPECT_DOUBLE_EQ(p.S(500.0, water), Poly(0.8893939, -0.1574192, 0.1101459, 500.0 / Tw));
    // Above Tc water follows the exponential continuation, not the polynomial.
    const double T = 800.0;
    // Both constants come from c1 alone, so that value and slope join the polynomial at Tc: at Tr
    // = 1 the exponential is 1 and its slope is -t * e = -c1 / 2, the same as the polynomial's.
    // Here e = -1.4447 and t = -0.3078.
    const double c1 = 0.8893939, e = -1.0 - c1 / 2.0, t = (-c1 / 2.0) / (1.0 + c1 / 2.0);
    EXPECT_DOUBLE_EQ(p.S(T, water), std::exp(t * (1.0 - std::pow(T / Tw, e))));
    EXPECT_NE(p.S(T, water), Poly(0.8893939, -0.1574192, 0.1101459, T / Tw));
    // Light gases stay on their polynomial; ordinary compounds on 1 + m(1 - sqrt Tr) at every T.
    EXPECT_DOUBLE_EQ(p.S(T, helium), Poly(0.2509708, 0.017996, -0.002208705, T / kHelium.Tc));
    EXPECT_DOUBLE_EQ(p.S(T, hydrogen), Poly(0.323053, 0.05634043, 0.003559761, T / prtest::kHydrogen.Tc));
    EXPECT_DOUBLE_EQ(p.S(T, methane), 1.0 + p.M(methane) * (1.0 - std::sqrt(T / prtest::kMethane.Tc)));
    EXPECT_DOUBLE_EQ(p.S(600.0, nmp),
                     Poly(0.8667158756495075, 0.10152525650571956, 0.02327930929238181, 600.0 / kNMP.Tc));
}

TEST(KYRPhysicalSolventAlpha, AcentricFactorOneHalfTakesTheHeavyM)
{
    AlphaPackage p;
    PrCompound heavy = prtest::kHexane;
    heavy.omega = 0.5;
    const int i = p.Add(heavy);
    // The limit itself belongs to the cubic form, which gives 1.08318 at 0.5; the quadratic form
    // used for hexane below would give 1.07829, so the check tells them apart.
    EXPECT_DOUBLE_EQ(p.M(i), 0.3796 + 1.485 * 0.5 - 0.1644 * 0.25 + 0.01667 * 0.125);
    const int j = p.Add(prtest::kHexane);
    const double w = prtest::kHexane.omega;
    EXPECT_DOUBLE_EQ(p.M(j), 0.37464 + 1.54226 * w - 0.26992 * w * w);
}

// The analytic first and second derivatives against central differences, on
// every form, both sides of Tc.
TEST(KYRPhysicalSolventAlpha, DerivativesMatchCentralDifferences)
{
    AlphaPackage p;
    const PrCompound compounds[] = {prtest::kMethane, prtest::kWater, kHelium, kPropyleneCarbonate};
    for (const PrCompound& c : compounds) p.Add(c);
    // Water passes its Tc between 300 and 700 K, so both of its forms are differentiated.
    for (double T : {300.0, 700.0, 900.0}) {
        const double h = 1e-3;
        for (int i = 0; i < 4; ++i) {
            const double up = p.S(T + h, i), down = p.S(T - h, i), mid = p.S(T, i);
            // S moves the package temperature, so T is set again before the derivative vectors are
            // read.
            p.package.SetTemperature(T);
            const double d1 = p.alpha->CalculateVectorDT()[i];
            const double d2 = p.alpha->CalculateVectorDT2()[i];
            EXPECT_NEAR(d1, (up - down) / (2.0 * h), 1e-8) << i << " at " << T;
            EXPECT_NEAR(d2, (up - 2.0 * mid + down) / (h * h), 1e-5) << i << " at " << T;
        }
    }
    const int d2 = p.alpha->FindExtraResult("d2AlphadT");
    ASSERT_NE(d2, -12321);
    // Compares addresses: the named extra result has to be the same array that CalculateVectorDT2
    // returns, not a copy.
    EXPECT_EQ(p.alpha->GetExtraResultData(d2), p.alpha->CalculateVectorDT2());
}

TEST(KYRPhysicalSolventAlpha, ScanFollowsDeletionsAndCreatesByName)
{
    AlphaPackage p;
    p.Add(prtest::kMethane);
    p.Add(kPropyleneCarbonate);
    EXPECT_EQ(p.alpha->SpecialIndex(KYRPhysicalSolventAlpha::kPropyleneCarbonate), 1);
    p.package.DeleteCompound(0);
    // The carbonate moves from index 1 to 0 when methane goes; an index kept from before would
    // point past the single compound left.
    EXPECT_EQ(p.alpha->SpecialIndex(KYRPhysicalSolventAlpha::kPropyleneCarbonate), 0);

    TOVPropertyPackage other;
    // This object is not appended to the package, so the test owns and deletes it.
    std::unique_ptr<TOVProperty> made(other.CreatePropertyObject("KYRPhysicalSolventAlpha"));
    EXPECT_NE(dynamic_cast<KYRPhysicalSolventAlpha*>(made.get()), nullptr);
}

}  // namespace
