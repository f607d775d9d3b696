/*
 * Tests properties that combine two other properties, such as ideal-gas plus residual enthalpy or
 * Cp over molecular weight. A Maker appends the class under test to a package, and a Rig surrounds
 * it with scripted inputs that return fixed values and log the order in which they are read.
 * Tables of cases then check the arithmetic, the reading order and the caching. The remaining
 * tests cover a missing input, a throwing input and heap allocations during repeated evaluation.
 */
#include "models/idealgas/TovStdPairProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "IdealGasTestSupport.h"
#include "properties/framework/ObjPropVar.h"

namespace {

using igtest::Scripted;

using Maker = std::function<TOVProperty*(igtest::Package&)>;

// Defers the append until a Rig has its package ready. The lambda keeps the pointer and not a copy
// of the text, so name must outlive the Maker; the string literals used here do.
template <class T>
Maker Make(const char* name)
{
    return [name](igtest::Package& p) { return p.Append<T>(name); };
}

// id is the standard property id under which the scripted value is registered.
struct Input {
    int id;
    double value;
};

// A package whose standard inputs are scripted properties with fixed
// values; the class under test is appended after them.
struct Rig {
    Rig(const Maker& make, const std::vector<Input>& inputs)
    {
        for (const Input& in : inputs) {
            Scripted* p = pkg.Append<Scripted>("in" + std::to_string(in.id), in.id);
            p->value = in.value;
            // Every input logs into the same vector, which is what makes the order between
            // different inputs visible.
            p->order = &order;
            scripted[in.id] = p;
        }
        // The inputs are already in the package at this point, and Bind comes after the subject,
        // so the subject can find them.
        subject = make(pkg);
        pkg.Bind();
        pkg.Add(igtest::Methane());
        pkg.SetState(400.0, 250.0, {1.0});
    }

    igtest::Package pkg;
    std::map<int, Scripted*> scripted;
    // The scripted inputs hold a pointer to this member, so a Rig must not be copied or moved once
    // it is built.
    std::vector<std::string> order;
    TOVProperty* subject = nullptr;
};

TEST(StdPairPropertyTest, CombinesItsInputsInTheirFixedOrder)
{
    struct Case {
        const char* name;
        Maker make;
        Input first, second;
        double expected;  // at T = 400 K, P = 250 kPa
    };
    // Cp/Cv caps the reciprocal of a vanishing Cv at exp(150), about 1.4e65, and keeps its sign.
    // For Cv = -1e-70 the true reciprocal would be -1e70, so the result is -45 * exp(150).
    const double huge = std::exp(150.0);
    const Case cases[] = {
        {"enthalpy", Make<TovStdEnthalpy>("TovStdEnthalpy"), {12, 1000.0}, {15, -300.0}, 700.0},
        {"entropy", Make<TovStdEntropy>("TovStdEntropy"), {13, 190.0}, {16, -4.0}, 186.0},
        {"cp", Make<TovStdCp>("TovStdCp"), {14, 40.0}, {17, 5.0}, 45.0},
        {"cv", Make<TovStdCv>("TovStdCv"), {14, 40.0}, {18, -3.0}, 37.0},
        // An ideal-gas residual model's Cv of exactly 0 stands for -R.
        {"cv ideal", Make<TovStdCv>("TovStdCv"), {14, 40.0}, {18, 0.0}, 40.0 - 8.31439},
        {"cp/cv", Make<TovStdCpCv>("TovStdCpCv"), {10, 45.0}, {11, 36.0}, 1.25},
        {"cp/cv at cv 0", Make<TovStdCpCv>("TovStdCpCv"), {10, 45.0}, {11, 0.0}, 45.0 * huge},
        {"cp/cv at tiny negative cv", Make<TovStdCpCv>("TovStdCpCv"), {10, 45.0}, {11, -1e-70}, -45.0 * huge},
        {"density", Make<TovStdMassDensity>("TovStdMassDensity"), {2, 0.5}, {0, 16.0}, 32.0},
        {"gibbs", Make<TovGibbsFreeEnergy>("TovGibbsFreeEnergy"), {8, 1000.0}, {9, 2.0}, 200.0},
        {"helmholtz", Make<TovHelmholtzEnergy>("TovHelmholtzEnergy"), {37, 900.0}, {9, 2.0}, 100.0},
        {"internal", Make<TovInternalEnergy>("TovInternalEnergy"), {8, 1000.0}, {2, 0.4}, 900.0},
        {"mass h", Make<TovStdMassEnthalpy>("TovStdMassEnthalpy"), {8, 1000.0}, {0, 20.0}, 50.0},
        {"mass s", Make<TovStdMassEntropy>("TovStdMassEntropy"), {9, 100.0}, {0, 20.0}, 5.0},
        {"mass cp", Make<TovStdMassCp>("TovStdMassCp"), {10, 40.0}, {0, 20.0}, 2.0},
        {"mass cv", Make<TovStdMassCv>("TovStdMassCv"), {11, 30.0}, {0, 20.0}, 1.5},
    };
    for (const Case& c : cases) {
        // Worked values at 400 K and 250 kPa: Gibbs is 1000 - 400 * 2 = 200, and internal energy
        // is 1000 - 250 * 0.4 = 900.
        Rig rig(c.make, {c.first, c.second});
        // The relative tolerance suits both the ordinary results and the capped ones near 1e66.
        EXPECT_NEAR(rig.subject->CalculateScalar(), c.expected, 1e-12 * std::fabs(c.expected)) << c.name;
        const std::vector<std::string> order = {"in" + std::to_string(c.first.id),
                                                "in" + std::to_string(c.second.id)};
        // The log must hold exactly these two names, so a second reading of an input fails as well
        // as a swapped order.
        EXPECT_EQ(rig.order, order) << c.name;
    }
}

TEST(StdPairPropertyTest, TotalsAreCachedUnderTheFourCountersAndEnergiesAreNot)
{
    struct Case {
        const char* name;
        Maker make;
        Input first, second;
        bool cached;
    };
    const Case cases[] = {
        {"enthalpy", Make<TovStdEnthalpy>("TovStdEnthalpy"), {12, 1.0}, {15, 2.0}, true},
        {"mass cp", Make<TovStdMassCp>("TovStdMassCp"), {10, 1.0}, {0, 2.0}, true},
        {"gibbs", Make<TovGibbsFreeEnergy>("TovGibbsFreeEnergy"), {8, 1.0}, {9, 2.0}, false},
        {"internal", Make<TovInternalEnergy>("TovInternalEnergy"), {8, 1.0}, {2, 2.0}, false},
    };
    for (const Case& c : cases) {
        Rig rig(c.make, {c.first, c.second});
        rig.subject->CalculateScalar();
        rig.subject->CalculateScalar();
        Scripted* first = rig.scripted[c.first.id];
        // Two calls at an unchanged state read the input once if the result is cached and twice if
        // it is not.
        EXPECT_EQ(first->scalarCalls, c.cached ? 1 : 2) << c.name;
        const double before = rig.subject->CalculateScalar();
        // Changing a scripted value moves no counter of the package. A cached result therefore
        // stays as it was, while Gibbs goes from 1 - 400 * 2 = -799 to 1 - 400 * 5 = -1999.
        rig.scripted[c.second.id]->value = 5.0;
        EXPECT_EQ(rig.subject->CalculateScalar() == before, c.cached) << c.name;
        // Any of the four counters moving recomputes.
        rig.pkg.package.SetPhaseType(1);
        // The recomputed value now sees the changed input: enthalpy becomes 1 + 5 = 6 where 3 was
        // stored.
        EXPECT_NE(rig.subject->CalculateScalar(), before) << c.name;
    }
}

TEST(StdPairPropertyTest, MissingInputPropertyGivesMissingMarker)
{
    Rig rig(Make<TovStdEnthalpy>("TovStdEnthalpy"), {{12, 1000.0}});
    EXPECT_EQ(rig.subject->CalculateScalar(), -12321.0);
    // The missing partner is noticed before any evaluation, so the input that does exist is not
    // called.
    EXPECT_EQ(rig.scripted[12]->scalarCalls, 0);
}

TEST(StdPairPropertyTest, ThrowingInputLeavesNoStaleCache)
{
    Rig rig(Make<TovStdEnthalpy>("TovStdEnthalpy"), {{12, 1000.0}, {15, -300.0}});
    bool fail = true;
    // The lambda captures fail by reference, so the same input can throw first and succeed later
    // at an unchanged state.
    rig.scripted[15]->scalar = [&fail](TOVPropertyPackage&) {
        if (fail) throw std::runtime_error("residual failed");
        return -300.0;
    };
    EXPECT_THROW(rig.subject->CalculateScalar(), std::runtime_error);
    fail = false;
    // If the failed call had already marked the result as current, this call would return the old
    // stored number instead of 1000 - 300.
    EXPECT_EQ(rig.subject->CalculateScalar(), 700.0);
}

}  // namespace

#include "models/idealgas/TovIdealGasPolyProps.h"
#include "support/AllocationCounter.h"

namespace {

// Ideal-gas totals over a residual model that contributes nothing: the
// per-state path (calculator, readers, totals) allocates nothing once set up.
TEST(StdPairPropertyTest, IdealGasTotalsAllocateNothingPerEvaluation)
{
    igtest::Package pkg;
    pkg.Append<TovIdealGasPolyProps>("TovIdealGasPolyProps");
    pkg.Append<TOVPolyEnthalpy>("TOVPolyEnthalpy", kStdIdealGasEnthalpy);
    pkg.Append<TOVPolyEntropy>("TOVPolyEntropy", kStdIdealGasEntropy);
    pkg.Append<TOVPolyCp>("TOVPolyCp", kStdIdealGasCp);
    // The totals need a residual partner for each ideal-gas part; without one they would return
    // the missing marker.
    for (int id : {kStdResidualEnthalpy, kStdResidualEntropy, kStdResidualCp})
        pkg.Append<Scripted>("residual" + std::to_string(id), id);
    auto* h = pkg.Append<TovStdEnthalpy>("TovStdEnthalpy", kStdEnthalpy);
    auto* s = pkg.Append<TovStdEntropy>("TovStdEntropy", kStdEntropy);
    auto* cp = pkg.Append<TovStdCp>("TovStdCp", kStdCp);
    auto* g = pkg.Append<TovGibbsFreeEnergy>("TovGibbsFreeEnergy", kStdGibbsFreeEnergy);
    pkg.Bind();
    pkg.Add(igtest::Methane());
    pkg.Add(igtest::Ethane());
    const std::vector<double> x = {0.3, 0.7};
    pkg.SetState(300.0, 100.0, x);
    // Only the enthalpy is evaluated before counting starts. The first calls of entropy, Cp and
    // Gibbs fall inside the counted loop and must not allocate either.
    h->CalculateScalar();
    const long before = tov::test::AllocationCount();
    double sum = 0.0;
    for (int k = 0; k < 20; ++k) {
        pkg.package.SetTemperature(300.0 + k);
        pkg.package.SetPressure(100.0 + 10.0 * k);
        // The composition is passed as a pointer to a vector built before the count, so the loop
        // itself creates no container.
        pkg.package.SetComposition(x.data());
        sum += h->CalculateScalar() + s->CalculateScalar() + cp->CalculateScalar() + g->CalculateScalar();
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
    // A NaN or infinity in any of the 80 evaluations would carry through to the sum.
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
