// Criss-Cobble ionic heat capacities in a package read from a definition
// text: the ion class from the family text, zero at and below 298.15 K, the
// correspondence formula above it, and a class table that follows the
// compound list.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "compounds/TOVPureComponent.h"
#include "foundation/WordReader.h"
#include "models/sour/KYRCrissCobbleCp.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// The layout has to list the variables that Add sets by name, and the property mapping names the
// one object that SetUp looks up.
constexpr const char* kText = R"(DataSource CrissCobbleTest
PropertyPackageName CrissCobbleTest
BeginComponentMapping
  DataSource kyrpure
  BeginStringVariable Name CASN ChemicalFamily EndStringVariable
  BeginLongVariable ElectricCharge EndLongVariable
  BeginDoubleVariable StandardAbsoluteEntropyOfFormation EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
  KYRCrissCobbleCp
EndPropertyMapping
END
)";

class CrissCobble : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::istringstream in(kText);
        WordReader reader(in, nullptr);
        package.TOVReadPropertyPackage(reader, 0);
        package.InitializePropertyPackage();
        // The cast gives null when the name is absent or belongs to another class, and the fatal
        // check in SetUp then keeps the test body from running.
        cp = dynamic_cast<KYRCrissCobbleCp*>(package.GetPropertyByName("KYRCrissCobbleCp"));
        ASSERT_NE(cp, nullptr);
    }

    // NewCompound puts the record at the end of the list, so count - 1 is its index; the fields
    // are filled before AddCompound gets that index.
    void Add(const char* name, const char* family, double S, int z)
    {
        TOVPureComponent* c = package.NewCompound();
        c->SetStringValueByName("Name", name);
        c->SetStringValueByName("CASN", name);
        c->SetStringValueByName("ChemicalFamily", family);
        c->SetDoubleValueByName("StandardAbsoluteEntropyOfFormation", S);
        c->SetLongValueByName("ElectricCharge", z);
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    std::vector<double> At(double T)
    {
        const int n = package.GetCompoundCount();
        std::vector<double> x(static_cast<size_t>(n), 1.0 / n);
        package.SetTemperature(T);
        package.SetPressure(101.325);
        package.SetComposition(x.data());
        package.SetPhaseType(1);
        const double* v = cp->CalculateVector();
        return std::vector<double>(v, v + n);
    }

    TOVPropertyPackage package;
    KYRCrissCobbleCp* cp = nullptr;
};

// Valid only above 298.15 K, since the logarithm is zero there. For a = 53.6869, b = -0.177944, c
// = 1.01223, d = -6.5602e-05, T = 350, S = 0 and z = -1 the bracket is -8.5935 - 0.01073 * 5 =
// -8.6472; times 4.1867 and over 0.16034 this gives -225.79.
double Expected(double a, double b, double c, double d, double T, double S, int z)
{
    return 4.1867 * (a + b * T + (c + d * T - 1.0) * (S / 4.1868 - 5.0 * z)) / std::log(T / 298.15);
}

TEST_F(CrissCobble, EachIonClassFollowsTheCorrespondenceFormula)
{
    Add("Na+", "CC-SC", 58.4, 1);
    Add("Cl-", "CC-SA", 0.0, -1);
    Add("CO3--", "CC-OA", -50.0, -2);
    Add("HCO3-", "CC-AOA", 91.2, -1);
    Add("Water", "", 70.0, 0);
    const std::vector<double> v = At(350.0);
    EXPECT_NEAR(v[0], Expected(-40.1817, 0.133956, 1.49968, -0.00166355, 350.0, 58.4, 1), 1e-9);
    // The simple anion with S = 0 and z = -1.
    EXPECT_NEAR(v[1], -225.794, 5e-4);
    EXPECT_NEAR(v[1], Expected(53.6869, -0.177944, 1.01223, -6.5602e-05, 350.0, 0.0, -1), 1e-9);
    EXPECT_NEAR(v[2], Expected(113.526, -0.382236, -0.731849, 0.00582604, 350.0, -50.0, -2), 1e-9);
    EXPECT_NEAR(v[3], Expected(119.735, -0.40097, -2.33392, 0.0112003, 350.0, 91.2, -1), 1e-9);
    EXPECT_EQ(v[4], 0.0);
}

TEST_F(CrissCobble, NothingAtOrBelowTheReferenceTemperature)
{
    Add("Na+", "CC-SC", 58.4, 1);
    Add("Cl-", "CC-SA", 0.0, -1);
    // 298.155 and 298.159 lie just above the reference yet must still give zero, where the formula
    // would divide by a logarithm of about 1.7e-5 or 3e-5; at 298.17 the formula applies.
    for (double T : {298.15, 298.155, 298.159, 290.0, 250.0})
        for (double v : At(T)) EXPECT_EQ(v, 0.0) << T;
    EXPECT_NE(At(298.17)[0], 0.0);
}

TEST_F(CrissCobble, FamilyTextsMatchExactly)
{
    // Other case, a trailing blank and a shortened text are near misses of CC-SA; each has to give
    // zero, not the anion's value.
    Add("a", "cc-sa", 0.0, -1);
    Add("b", "CC-SA ", 0.0, -1);
    Add("c", "CC-S", 0.0, -1);
    for (double v : At(350.0)) EXPECT_EQ(v, 0.0);
}

TEST_F(CrissCobble, ClassTableFollowsTheCompoundList)
{
    Add("Water", "", 70.0, 0);
    Add("Cl-", "CC-SA", 0.0, -1);
    const double anion = At(350.0)[1];
    package.ExchangeCompounds(0, 1);
    // At sets the same temperature, pressure and fractions as before the exchange, so the swapped
    // values can come only from reading the classes anew for the changed list.
    std::vector<double> v = At(350.0);
    EXPECT_EQ(v[0], anion);
    EXPECT_EQ(v[1], 0.0);
    package.DeleteCompound(0);
    v = At(350.0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], 0.0);
}

TEST_F(CrissCobble, UnchangedStateReturnsTheCachedVector)
{
    Add("Cl-", "CC-SA", 0.0, -1);
    At(350.0);
    // A changed constant is not seen while no counter moves.
    package.SetCompoundDoubleValue(0, package.FindCompoundDoublePropIndex("StandardAbsoluteEntropyOfFormation"), 10.0);
    // A fresh evaluation with S = 10 would give about -226.46, well outside the tolerance, so this
    // passes only on the stored vector.
    EXPECT_NEAR(cp->CalculateVector()[0], -225.794, 5e-4);
}

}  // namespace
