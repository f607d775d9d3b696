/*
 * Checks the ideal-gas properties taken from NASA polynomial records, first the record table alone
 * and then the calculator inside a package. A record holds temperature intervals with seven
 * coefficients and two integration constants, and a temperature selects the interval to evaluate.
 * In the package the calculator maps compounds to records by CAS number, and enthalpy, entropy, Cp
 * and Cv read its results. A compound without a record takes its values from the polynomial
 * calculator, so that calculator must be present when the package is bound.
 */
#include "models/idealgas/TovIdealGasNASAProps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "IdealGasTestSupport.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "properties/framework/ObjPropVar.h"

namespace {

// Finds a record by CAS number; a negative index means that the table has none.
int RecordIndex(const TovNASARecordSet& set, const char* cas)
{
    const int i = set.Find(cas);
    EXPECT_GE(i, 0) << cas;
    return i;
}

TEST(NASARecordSet, BuiltinTableParsesIntoItsRecords)
{
    const TovNASARecordSet set;
    ASSERT_EQ(set.Count(), 39);
    const TovNASARecord& n2 = set.Record(RecordIndex(set, "7727-37-9"));
    EXPECT_EQ(n2.name, "N2");
    EXPECT_EQ(n2.dateCode, "tpis78");
    EXPECT_EQ(n2.intervalCount, 3);
    // Fatal on purpose, since the lines below index into the intervals.
    ASSERT_EQ(n2.intervals.size(), 3u);
    EXPECT_EQ(n2.lowest, 200.0);
    EXPECT_EQ(n2.highest, 20000.0);
    EXPECT_DOUBLE_EQ(n2.molecularWeight, 28.0134);
    EXPECT_DOUBLE_EQ(n2.intervals[0].h298MinusH0, 8670.104);
    EXPECT_DOUBLE_EQ(n2.intervals[0].a[0], 2.210371497E+04);
    EXPECT_DOUBLE_EQ(n2.intervals[2].b2, -1.672099740E+03);
    for (int i = 0; i < set.Count(); ++i)
        for (const TovNASAInterval& in : set.Record(i).intervals) {
            EXPECT_EQ(in.coefficientCount, 7) << set.Record(i).name;
            // The seven Cp terms run from T^-2 to T^4, and a record with other powers would need a
            // different integration.
            EXPECT_EQ(in.exponents[0], -2.0);
            EXPECT_EQ(in.exponents[6], 4.0);
        }
}

TEST(NASARecordSet, IntervalChoiceAtBoundsAndBeyondTheRange)
{
    const TovNASARecordSet set;
    const TovNASARecord& n2 = set.Record(RecordIndex(set, "7727-37-9"));
    // A shared bound belongs to the lower interval: 1000 K uses the first one, 1000.001 K the
    // second.
    EXPECT_EQ(n2.SelectInterval(1000.0), &n2.intervals[0]);
    EXPECT_EQ(n2.SelectInterval(1000.001), &n2.intervals[1]);
    // Outside the range the nearest interval is extended: the last one above 20000 K and the first
    // one below 200 K.
    EXPECT_EQ(n2.SelectInterval(25000.0), &n2.intervals[2]);
    EXPECT_EQ(n2.SelectInterval(100.0), &n2.intervals[0]);
    const TovNASARecord& so2 = set.Record(RecordIndex(set, "7446-09-5"));
    ASSERT_EQ(so2.intervals.size(), 2u);
    EXPECT_EQ(so2.SelectInterval(7000.0), &so2.intervals[1]);

    // Both N2 intervals meet at 1000 K.
    TovNASARecord upper = n2;
    // Without its first interval the copy must evaluate 1000 K with the second one. Equal Cp and
    // enthalpy from both sides show that the intervals join without a step.
    upper.intervals.erase(upper.intervals.begin());
    upper.lowest = 1000.0;
    EXPECT_NEAR(n2.Cp(1000.0), 32.69597, 5e-5);
    EXPECT_NEAR(upper.Cp(1000.0), 32.69597, 5e-5);
    EXPECT_NEAR(n2.Enthalpy(1000.0), 21461.965, 5e-3);
    EXPECT_NEAR(upper.Enthalpy(1000.0), 21461.965, 5e-3);
}

TEST(NASARecordSet, EveryRecordReproducesItsEnthalpyOfFormation)
{
    const TovNASARecordSet set;
    for (int i = 0; i < set.Count(); ++i) {
        const TovNASARecord& r = set.Record(i);
        // Elements have a formation enthalpy of zero, where a relative tolerance would shrink to
        // nothing, so they get an absolute one. For HCN the relative rule allows about 13 in
        // 133080.
        const double tolerance = r.enthalpyOfFormation == 0.0 ? 1e-3 : 1e-4 * std::fabs(r.enthalpyOfFormation);
        EXPECT_NEAR(r.Enthalpy(298.15), r.enthalpyOfFormation, tolerance) << r.name;
    }
    // Hydrogen cyanide has its own record; hydrogen isocyanide keeps its key.
    const TovNASARecord& hcn = set.Record(RecordIndex(set, "74-90-8"));
    EXPECT_EQ(hcn.name, "HCN");
    EXPECT_NEAR(hcn.Enthalpy(298.15), 133080.5, 0.5);
    EXPECT_EQ(set.Record(RecordIndex(set, "6914-07-4")).name, "HNC");
}

// Keeps methane's polynomial data under nitrogen's CAS number and formula, so a value taken from
// the polynomials by mistake would be methane's and fail the nitrogen checks.
igtest::Compound Nitrogen()
{
    igtest::Compound n2 = igtest::Methane();
    n2.cas = "7727-37-9";
    n2.formula = "N2";
    return n2;
}

class NASAPropsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The polynomial classes supply the fallback and also the reference values that the tests
        // compare with.
        poly = pkg.Append<TovIdealGasPolyProps>("TovIdealGasPolyProps");
        polyH = pkg.Append<TOVPolyEnthalpy>("TOVPolyEnthalpy");
        polyS = pkg.Append<TOVPolyEntropy>("TOVPolyEntropy");
        polyCp = pkg.Append<TOVPolyCp>("TOVPolyCp");
        nasa = pkg.Append<TovIdealGasNASAProps>("TovIdealGasNASAProps");
        h = pkg.Append<TOVNASAEnthalpy>("TOVNASAEnthalpy", kStdIdealGasEnthalpy);
        s = pkg.Append<TOVNASAEntropy>("TOVNASAEntropy", kStdIdealGasEntropy);
        cp = pkg.Append<TOVNASACp>("TOVNASACp", kStdIdealGasCp);
        cv = pkg.Append<TOVNASACv>("TOVNASACv");
        pkg.Bind();
        pkg.Add(Nitrogen());
        pkg.Add(igtest::Ethane());
    }

    igtest::Package pkg;
    TovIdealGasPolyProps* poly = nullptr;
    TOVPolyEnthalpy* polyH = nullptr;
    TOVPolyEntropy* polyS = nullptr;
    TOVPolyCp* polyCp = nullptr;
    TovIdealGasNASAProps* nasa = nullptr;
    TOVNASAEnthalpy* h = nullptr;
    TOVNASAEntropy* s = nullptr;
    TOVNASACp* cp = nullptr;
    TOVNASACv* cv = nullptr;
};

TEST_F(NASAPropsTest, BindingSelectsTheFormationBasis)
{
    // The fixture never sets the basis; Bind does. NASA enthalpies include the enthalpy of
    // formation, so the polynomial values mixed with them must be on the same basis.
    EXPECT_EQ(pkg.package.GetEnthalpyBasis(), 1);
}

TEST_F(NASAPropsTest, NitrogenAtTheReferenceState)
{
    pkg.SetState(298.15, 101.325, {1.0, 0.0});
    EXPECT_NEAR(cp->CalculateScalar(), 29.12393, 5e-6);
    // Nitrogen is an element in its reference state, so its enthalpy at 298.15 K is zero up to
    // rounding.
    EXPECT_LT(std::fabs(h->CalculateScalar()), 1e-5);
    EXPECT_NEAR(s->CalculateScalar(), 191.6069, 5e-5);
    EXPECT_NEAR(cv->CalculateScalar(), 29.12393 - kGasConstant, 5e-6);
    EXPECT_NEAR(cp->CalculateVector()[0], 29.12393, 5e-6);
    const double s1 = s->CalculateScalar();
    pkg.SetState(298.15, 1013.25, {1.0, 0.0});
    // Ten times the pressure lowers the entropy by R ln 10, about 19.14, and leaves nothing else
    // changed.
    EXPECT_NEAR(s->CalculateScalar(), s1 - kGasConstant * std::log(10.0), 1e-9);
}

TEST_F(NASAPropsTest, CompoundWithoutRecordTakesThePolynomialValues)
{
    // Pure ethane, which has no record, so the results must equal the polynomial ones exactly and
    // not just closely.
    pkg.SetState(640.0, 300.0, {0.0, 1.0});
    EXPECT_EQ(h->CalculateScalar(), polyH->CalculateScalar());
    EXPECT_EQ(nasa->RecordOfCompound(0), nasa->Records()->Find("7727-37-9"));
    // -12321 marks a compound without a record.
    EXPECT_EQ(nasa->RecordOfCompound(1), -12321);
    EXPECT_EQ(s->CalculateScalar(), polyS->CalculateScalar());
    EXPECT_EQ(cp->CalculateScalar(), polyCp->CalculateScalar());
    EXPECT_EQ(h->CalculateVector()[1], polyH->CalculateVector()[1]);
}

TEST_F(NASAPropsTest, MappingFollowsTheCompoundList)
{
    pkg.SetState(500.0, 101.325, {0.5, 0.5});
    h->CalculateScalar();
    pkg.package.ExchangeCompounds(0, 1);
    pkg.SetState(500.0, 101.325, {0.5, 0.5});
    // The mapping is read after a calculation with the swapped list; nitrogen's record must have
    // moved along to position 1.
    h->CalculateScalar();
    EXPECT_EQ(nasa->RecordOfCompound(1), nasa->Records()->Find("7727-37-9"));
    EXPECT_EQ(nasa->RecordOfCompound(0), -12321);
}

TEST(NASAPropsBinding, WithoutPolynomialCalculatorThePackageIsRefused)
{
    igtest::Package pkg;
    // No compound has been added yet, so the refusal does not wait until one turns up that needs
    // the fallback.
    pkg.Append<TovIdealGasNASAProps>("TovIdealGasNASAProps");
    try {
        pkg.Bind();
        FAIL() << "bound without its fallback";
    } catch (const KYRException& e) {
        EXPECT_NE(std::string(e.what()).find("TovIdealGasPolyProps"), std::string::npos);
    }
}

}  // namespace
