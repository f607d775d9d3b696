// A host mixes, splits and reacts its registered objects through the C
// exports, on the Peng-Robinson package of methane, ethane and propane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

using hosttest::kPhaseType;
using hosttest::kPressure;
using hosttest::kTemperature;
using hosttest::kComposition;

// Object a is defined as a vapour and b as a liquid, at different pressures and temperatures and
// with mirrored compositions, so a result can be traced to its source. Product and second are
// registered but left undefined: the mix and split calls fill them.
class HostObjectOperations : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        a = Register("A");
        b = Register("B");
        product = Register("Product");
        second = Register("Second");
        ASSERT_EQ(Define(a, 0, 1000.0, 300.0, za), 0) << Message();
        ASSERT_EQ(Define(b, 1, 3000.0, 250.0, zb), 0) << Message();
    }

    // A caller that wants the read to fail passes the code it expects. The entries start at -1.0,
    // which is no valid fraction, so an unwritten one stands out.
    std::vector<double> Composition(long obj, long expected = 0)
    {
        std::vector<double> z(3, -1.0);
        const long id = kComposition;
        const long size = 3;
        const long keep = 0;
        long code = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, z.data(), &size, &keep, &code);
        EXPECT_EQ(code, expected) << Message();
        return z;
    }

    // The share f belongs to a, and b gets 1 - f. Without extra ids the call receives a null
    // pointer and a count of 0.
    long Mix(double f, std::vector<long> ids = {})
    {
        long code = 12345;
        const long n = static_cast<long>(ids.size());
        TovMixTwoObjects(&pkg, &product, &a, &b, &f, &n, ids.empty() ? nullptr : ids.data(), &code);
        return code;
    }

    // Object a is divided into product and second. In mode 0 the values are the share of each
    // compound that goes to product; in mode 1 they are K-values, the ratio of its fraction in
    // product to that in second. The returned fraction is product's part of the whole.
    long Split(const std::vector<double>& values, long mode, double& fraction)
    {
        long code = 12345;
        fraction = -1.0;
        TovSplitObject(&pkg, &a, &product, &second, values.data(), &mode, &fraction, &code);
        return code;
    }

    const std::vector<double> za{0.6, 0.3, 0.1};
    const std::vector<double> zb{0.1, 0.3, 0.6};
    long a = -1, b = -1, product = -1, second = -1;
};

TEST_F(HostObjectOperations, MixAtTheEndsTakesOneObjectAndKeepsTheInputsFractions)
{
    for (double f : {1.0, 0.0}) {
        SCOPED_TRACE(f);
        ASSERT_EQ(Mix(f), 0) << Message();
        const std::vector<double>& expected = f == 1.0 ? za : zb;
        const std::vector<double> z = Composition(product);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(z[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-12);
        EXPECT_DOUBLE_EQ(ReadOne(product, kPressure), f == 1.0 ? 1000.0 : 3000.0);
        EXPECT_DOUBLE_EQ(ReadOne(product, kTemperature), f == 1.0 ? 300.0 : 250.0);
        // The type is 6 even when f is 1 or 0 and one input contributes nothing: it follows from
        // the types of the inputs, not from their shares.
        EXPECT_DOUBLE_EQ(ReadOne(product, kPhaseType), 6.0) << "a vapour with a liquid";
    }
    // The mix puts its fractions on the inputs only while it runs.
    // The split leaves fractions 0.6 and 0.4 on its products.
    constexpr long kFraction = -5;
    double fraction = 0.0;
    ASSERT_EQ(Split({1.0, 0.0, 0.0}, 0, fraction), 0) << Message();
    long code = 12345;
    // The share of 0.25 differs from the 0.6 and 0.4 already on the inputs, so a mix that left its
    // own shares behind would be noticed. The result goes into b, which keeps product and second
    // purely inputs here.
    const double f = 0.25;
    const long id = 3;
    const long n = 1;
    TovMixTwoObjects(&pkg, &b, &product, &second, &f, &n, &id, &code);
    ASSERT_EQ(code, 0) << Message();
    EXPECT_DOUBLE_EQ(ReadOne(product, kFraction), 0.6);
    EXPECT_DOUBLE_EQ(ReadOne(second, kFraction), 0.4);
}

TEST_F(HostObjectOperations, MixStoresOnlyIdsWithAMixingRule)
{
    // Pressure, id -1, is averaged by share: 0.5 * 1000 + 0.5 * 3000 = 2000. Asking for 81 beside
    // it does not make the call fail.
    ASSERT_EQ(Mix(0.5, {-1, 81}), 0) << Message();
    EXPECT_DOUBLE_EQ(ReadOne(product, kPressure), 2000.0);
    // Now b is a vapour as well, so the product keeps type 0. Equal shares give 0.5 * 0.6 + 0.5 *
    // 0.1 = 0.35 for the first compound and, by symmetry, the same for the third.
    ASSERT_EQ(Define(b, 0, 1000.0, 300.0, zb), 0) << Message();
    ASSERT_EQ(Mix(0.5), 0) << Message();
    EXPECT_DOUBLE_EQ(ReadOne(product, kPhaseType), 0.0) << "both vapour";
    const std::vector<double> z = Composition(product);
    EXPECT_NEAR(z[0], 0.35, 1e-12);
    EXPECT_NEAR(z[2], 0.35, 1e-12);
}

TEST_F(HostObjectOperations, MixOfTwoEmptyCompositionsStaysEmpty)
{
    // Objects whose composition was never set hold zeros.
    const long e1 = Register("Empty1");
    const long e2 = Register("Empty2");
    double f = 0.5;
    const long n = 0;
    long code = 12345;
    TovMixTwoObjects(&pkg, &product, &e1, &e2, &f, &n, nullptr, &code);
    ASSERT_EQ(code, 0) << Message();
    // No NaN from 0/0, and a read says there is no composition.
    for (double v : Composition(product, TOV_E_FAIL)) EXPECT_TRUE(std::isfinite(v));
    // The text belongs to the composition read just above, as the mix itself returned 0.
    EXPECT_NE(std::string(Message()).find("sums to 0"), std::string::npos) << Message();
}

TEST_F(HostObjectOperations, BadHandlesAndDeletedPackages)
{
    const long bad = 99;
    double f = 0.5;
    const long n = 0;
    long code = 0;
    TovMixTwoObjects(&pkg, &product, &bad, &b, &f, &n, nullptr, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "Error in MixTwoObjects method");
    double fraction = -1.0;
    const long mode = 0;
    const std::vector<double> values{1.0, 1.0, 1.0};
    TovSplitObject(&pkg, &bad, &product, &second, values.data(), &mode, &fraction, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "Error in TovSplitObject method");
    // The fraction is cleared to 0.0 on failure too, replacing the -1.0 it held before the call.
    EXPECT_EQ(fraction, 0.0);

    // For a deleted package both calls return 0 and the split says "OK" with a fraction of 0.0.
    // Code 0 is thus no proof that a split took place; a bad object in a live package gives -1.
    TovDeletePkg(&pkg, &code);
    ASSERT_EQ(code, 0);
    fraction = -1.0;
    TovSplitObject(&pkg, &a, &product, &second, values.data(), &mode, &fraction, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Message(), "OK");
    EXPECT_EQ(fraction, 0.0);
    TovMixTwoObjects(&pkg, &product, &a, &b, &f, &n, nullptr, &code);
    EXPECT_EQ(code, 0);
}

TEST_F(HostObjectOperations, SplitByFractions)
{
    struct Case {
        double share;
        double firstFraction;
    };
    // At these shares one product receives nothing. It still gets the composition, pressure and
    // temperature of a, so it can be read like the other, without a division by its zero amount.
    for (const Case c : {Case{0.0, 0.0}, Case{1.0, 1.0}}) {
        SCOPED_TRACE(c.share);
        double fraction = -1.0;
        ASSERT_EQ(Split(std::vector<double>(3, c.share), 0, fraction), 0) << Message();
        EXPECT_DOUBLE_EQ(fraction, c.firstFraction);
        for (long obj : {product, second}) {
            const std::vector<double> z = Composition(obj);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(z[static_cast<size_t>(i)], za[static_cast<size_t>(i)], 1e-12);
            EXPECT_DOUBLE_EQ(ReadOne(obj, kPressure), 1000.0);
            EXPECT_DOUBLE_EQ(ReadOne(obj, kTemperature), 300.0);
        }
    }
    double fraction = -1.0;
    // Sending the whole first compound to product takes 0.6 of the total. The rest is 0.3 and 0.1
    // out of 0.4, so the second compound's fraction there is 0.3 / 0.4 = 0.75.
    ASSERT_EQ(Split({1.0, 0.0, 0.0}, 0, fraction), 0) << Message();
    EXPECT_NEAR(fraction, 0.6, 1e-12);
    EXPECT_NEAR(Composition(product)[0], 1.0, 1e-12);
    EXPECT_NEAR(Composition(second)[1], 0.75, 1e-12);
}

TEST_F(HostObjectOperations, SplitByKValuesLeavesOutACompoundOfKZero)
{
    double fraction = -1.0;
    // With z = 0.6, 0.3, 0.1 the balance 2.4 / (1 + 4V) = 0.1 / (1 - V) gives V = 23/28, about
    // 0.821. Then y is 0.7, 0.3, 0 and x is 0.14, 0.3, 0.56: both sum to 1, and 0.7 / 0.14 = 5.
    ASSERT_EQ(Split({5.0, 1.0, 0.0}, 1, fraction), 0) << Message();
    EXPECT_GT(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    const std::vector<double> y = Composition(product);
    const std::vector<double> x = Composition(second);
    // Compared exactly: a compound with K of 0 must be absent from product, not merely scarce.
    EXPECT_EQ(y[2], 0.0);
    EXPECT_NEAR(y[0] / x[0], 5.0, 1e-6);
    // The material balance of the split.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(fraction * y[static_cast<size_t>(i)] + (1.0 - fraction) * x[static_cast<size_t>(i)],
                    za[static_cast<size_t>(i)], 1e-6);
}

TEST_F(HostObjectOperations, ReactionCallsWithoutAReactor)
{
    long count = -1;
    long code = 12345;
    TovGetRxnCount(&pkg, &count, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(count, 0);

    const long id = 7;
    const long n = 2;
    const double coefficients[6] = {1, 2, 3, 4, 5, 6};
    TovSetRxnCoeffs(&pkg, &id, &n, coefficients, &code);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(Message(), "No reator is found in the pkg.");
    char description[32] = "unchanged";
    const long size = sizeof description;
    TovGetRxnDesc(&pkg, &id, &size, description, &code);
    EXPECT_EQ(code, -2);
    // The description is emptied although the call fails, so a host does not go on to show old
    // text.
    EXPECT_STREQ(description, "");

    double total = -1.0;
    const double argument = 0.0;
    TovReactObject(&pkg, &a, &total, &argument, &code);
    EXPECT_EQ(code, 0);
    // With no reactor the reaction call succeeds without doing anything: total keeps the -1.0 it
    // was given and the composition of a is unchanged.
    EXPECT_EQ(total, -1.0);
    const std::vector<double> z = Composition(a);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(z[static_cast<size_t>(i)], za[static_cast<size_t>(i)]);

    const long bad = 99;
    TovReactObject(&bad, &a, &total, &argument, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "Unknown Package handle '99'");
}

TEST_F(HostObjectOperations, ReactiveFlashOfAPlainKindGivesOneMole)
{
    const long init = 0, kind = 0, liq = 1, solid = 0, others = 0;
    long phases[2] = {product, second};
    double fractions[2] = {0.0, 0.0};
    double total = -1.0;
    long code = 12345;
    TovEquilibriumObjectRxnFlash(&pkg, &init, &kind, &liq, &solid, &others, &a, phases, fractions, &total, &code);
    // Positive codes are accepted, since they come with a usable result; a negative one is a
    // failure.
    EXPECT_GE(code, 0) << Message();
    EXPECT_EQ(total, 1.0);
}

TEST_F(HostObjectOperations, TestFlashArrangesThePhaseObjectsOnEveryKind)
{
    const long init = 0, liq = 1, solid = 0, others = 0;
    long phases[2] = {product, second};
    // Kinds 0 to 21 are accepted. The same two phase objects are used again in each round, so a
    // kind also has to cope with what the previous one left on them.
    for (long kind = 0; kind < 22; ++kind) {
        SCOPED_TRACE(kind);
        long code = 12345;
        TovTestFlash(&pkg, &init, &kind, &liq, &solid, &others, &a, phases, &code);
        EXPECT_EQ(code, 0) << Message();
    }
    EXPECT_DOUBLE_EQ(ReadOne(product, kPhaseType), 0.0) << "the vapour object is labelled vapour";
    long code = 0;
    // The first number past the accepted range, which fixes the upper limit. Adding a kind means
    // changing both this value and the loop bound.
    const long kind = 22;
    TovTestFlash(&pkg, &init, &kind, &liq, &solid, &others, &a, phases, &code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(Message(), "Flash type is not supported");
    const long bad = 99;
    // Kind 0 passed in the loop, so the failure here can be put down to the package handle.
    const long zero = 0;
    TovTestFlash(&bad, &init, &zero, &liq, &solid, &others, &a, phases, &code);
    EXPECT_EQ(code, TOV_E_FAIL);
    EXPECT_EQ(Message(), "No property package is associated with the handle");
}

}  // namespace
