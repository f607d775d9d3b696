/*
 * Exercises the object through which a flash asks a property package for phase properties, vapour
 * pressures and a vapour or liquid verdict. Small fake properties return numbers chosen by each
 * test, and AccessPackage puts them into a package under standard property ids, so expected
 * results can be worked out by hand. A test fills the package first and then builds a
 * FlashPkgAccess on it; a property added later calls for another bind. Phase type 0 is vapour and
 * 1 is liquid, and -32767 is the scalar answer when there is no value. The blend tests change
 * shared flash options, which a guard puts back.
 */
#include "properties/framework/FlashPkgAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "properties/framework/AggregatePkg.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using VecFlashPkgAccess = std::vector<double>;

// A per-compound result chosen by the package's phase type at evaluation.
class ByTypeVector : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Arrays are allocated again just when the compound count changes, so repeated calls write
    // into the same buffer. The allocation test depends on this.
    double* CalculateVector() override
    {
        const int n = package_->GetCompoundCount();
        if (GetCompoundArrayLength() != n) AllocateCompoundArrays(n);
        // The map lookup inserts an empty vector for a type the test has not set, and the loop
        // then pads it, so such a type yields 0.0 for every compound. A type must be set
        // beforehand if the call is to allocate nothing.
        const VecFlashPkgAccess& v = byType[package_->GetPhaseType()];
        for (int i = 0; i < n; ++i) values_[static_cast<size_t>(i)] = i < static_cast<int>(v.size()) ? v[i] : 0.0;
        ++calls;
        return values_.get();
    }
    std::map<int, VecFlashPkgAccess> byType;
    int calls = 0;
};

// ln P = a + b / T of every compound at the package temperature.
class LineVapourPressure : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Every compound gets the same value, read from the temperature loaded in the package. One
    // test binds it as ln phi and another uses it as a vapour pressure correlation.
    double* CalculateVector() override
    {
        const int n = package_->GetCompoundCount();
        if (GetCompoundArrayLength() != n) AllocateCompoundArrays(n);
        for (int i = 0; i < n; ++i) values_[static_cast<size_t>(i)] = a + b / package_->GetTemperature();
        return values_.get();
    }
    double a = 0.0;
    double b = 0.0;
};

// ln x_i of the package composition, so the loaded composition shows.
class CompositionEcho : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double* CalculateVector() override
    {
        const int n = package_->GetCompoundCount();
        if (GetCompoundArrayLength() != n) AllocateCompoundArrays(n);
        for (int i = 0; i < n; ++i) values_[static_cast<size_t>(i)] = std::log(package_->GetComposition()[i]);
        return values_.get();
    }
};

// A scalar chosen by the package's phase type; -32767 when none is set.
class ByTypeScalar : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    double CalculateScalar() override
    {
        auto it = byType.find(package_->GetPhaseType());
        // The value is stored in scalarResult_ as well as returned, so the property object keeps
        // the result of its last evaluation.
        return scalarResult_ = it == byType.end() ? -32767.0 : it->second;
    }
    std::map<int, double> byType;
};

struct Compound {
    const char* name;
    const char* cas;
    double Tc, Pc, omega, Vc;
};

// A package of named compounds with Tc, Pc, omega and Vc and fake
// properties bound to standard ids.
class AccessPackage {
public:
    // FakeLnPhi is bound to the ln phi id in every package built here, before the compounds go in.
    // A test that needs another ln phi binds its own property to the same id afterwards, and that
    // later binding is the one used.
    explicit AccessPackage(std::vector<Compound> compounds, const char* packageName = "Fake")
    {
        package.SetCompoundMapping(tovtest::MakeMapping());
        package.SetPropertyPackageName(packageName);
        lnPhi = Add<ByTypeVector>("FakeLnPhi", kStdLnFugacityCoefficient);
        for (const Compound& c : compounds) {
            TOVPureComponent* compound = package.NewCompound();
            compound->SetStringValueByName("Name", c.name);
            compound->SetStringValueByName("CASN", c.cas);
            compound->SetDoubleValueByName("CriticalTemperature", c.Tc);
            compound->SetDoubleValueByName("CriticalPressure", c.Pc);
            compound->SetDoubleValueByName("AcentricFactor", c.omega);
            compound->SetDoubleValueByName("CriticalVolume", c.Vc);
            compound->SetDoubleValueByName("MolecularWeight", 10.0);
            package.AddCompound(package.GetCompoundCount() - 1);
        }
    }
    // The append has to come first, because the index for the standard id is found by looking the
    // new name up in the package. With a negative stdId the property can be found by its name
    // alone. The returned pointer is for setting the fake's numbers; nothing here deletes it.
    template <class T>
    T* Add(const char* name, int stdId = -1)
    {
        auto* property = new T(&package, name);
        package.AppendProperty(property);
        if (stdId >= 0) package.SetStdPropertyIndex(stdId, package.GetPropertyIndex(name));
        return property;
    }
    ByTypeScalar* Scalar(int stdId, std::map<int, double> byType)
    {
        // The id becomes part of the name, so scalars for different ids do not collide in the
        // lookup by name. The temporary string lives until the end of this statement, which covers
        // the whole Add call.
        auto* property = Add<ByTypeScalar>(("Fake" + std::to_string(stdId)).c_str(), stdId);
        property->byType = std::move(byType);
        return property;
    }

    TOVPropertyPackage package;
    ByTypeVector* lnPhi = nullptr;
};

// The critical volume 0.099 lies between the molar volumes 0.05 and 0.5 of the identification
// table, so pure Light can be pushed to either side of the volume test.
const Compound kLight{"Light", "1-1-1", 190.0, 4600.0, 0.011, 0.099};
const Compound kHeavy{"Heavy", "2-2-2", 500.0, 3000.0, 0.30, 0.37};
const Compound kWater{"Water", "7732-18-5", 647.1, 22064.0, 0.345, 0.056};

// Scope guard for the blend factor in the shared flash options. The old value is saved in the
// initialiser, before the body overwrites it, and the destructor restores it even when a failed
// ASSERT leaves the test early.
class BlendFactor {
public:
    explicit BlendFactor(double f) : saved_(FlashOptions().idealBlendFactor) { FlashOptions().idealBlendFactor = f; }
    ~BlendFactor() { FlashOptions().idealBlendFactor = saved_; }

private:
    double saved_;
};

// Compound indices start at 0, so 2 is one past the end here: the name falls back to "Unknown" and
// the critical point lookup returns false. After Reset the access has no package, and an
// evaluation answers -32767 instead of reading one.
TEST(FlashPkgAccessBinding, IndicesNamesAndWater)
{
    AccessPackage pkg({kLight, kWater});
    FlashPkgAccess access(&pkg.package);
    EXPECT_EQ(access.GetPackage(), &pkg.package);
    EXPECT_EQ(access.CompoundCount(), 2);
    EXPECT_EQ(access.GetCompoundName(1), "Water");
    EXPECT_EQ(access.GetCompoundName(2), "Unknown");
    EXPECT_EQ(access.WaterIndex(), 1);
    EXPECT_EQ(access.FindStdPropertyIndex(kStdLnFugacityCoefficient), pkg.package.GetPropertyIndex("FakeLnPhi"));
    EXPECT_LT(access.FindStdPropertyIndex(kStdEnthalpy), 0);
    double Tc = 0.0;
    double Pc = 0.0;
    EXPECT_TRUE(access.GetCriticalTP(1, Tc, Pc));
    EXPECT_EQ(Tc, 647.1);
    EXPECT_EQ(Pc, 22064.0);
    EXPECT_FALSE(access.GetCriticalTP(2, Tc, Pc));
    access.Reset();
    EXPECT_EQ(access.GetPackage(), nullptr);
    EXPECT_EQ(access.CompoundCount(), 0);
    EXPECT_EQ(access.GetCompoundName(0), "Unknown");
    int slot = -1;
    EXPECT_EQ(EvaluatePhaseProperty(1, 0, nullptr, 100.0, 300.0, kStdZFactor, nullptr, slot, access), -32767.0);
}

// The first call loads type 1, configuration 2, 400.0 and 320.0 into the package and gets 0.05.
// The later call without a composition names type 0, whose value would be 0.9, yet it still reads
// 0.05 because type 1 stays loaded.
TEST(FlashPkgAccessEvaluation, ScalarLoadsTheStateAndClearsThePhaseData)
{
    AccessPackage pkg({kLight, kHeavy});
    pkg.Scalar(kStdZFactor, {{0, 0.9}, {1, 0.05}});
    FlashPkgAccess access(&pkg.package);
    PropertyResultCache cache;
    cache.Reset(2);
    const double x[] = {0.3, 0.7};
    int slot = -1;
    EXPECT_EQ(EvaluatePhaseProperty(1, 2, &cache, 400.0, 320.0, kStdZFactor, x, slot, access), 0.05);
    EXPECT_GE(slot, 0);
    EXPECT_EQ(pkg.package.GetPressure(), 400.0);
    EXPECT_EQ(pkg.package.GetTemperature(), 320.0);
    EXPECT_EQ(pkg.package.GetComposition()[1], 0.7);
    EXPECT_EQ(pkg.package.GetActiveConfiguration(), 2);
    // The evaluation hint must not outlive the call, so the package holds a null hint again once
    // the value has been returned.
    EXPECT_EQ(pkg.package.GetEvaluationHint(), nullptr);
    // Without a composition the package state stands as it is.
    EXPECT_EQ(EvaluatePhaseProperty(0, 0, nullptr, 1.0, 1.0, kStdZFactor, nullptr, slot, access), 0.05);
    // Entropy has no property bound to its id, which gives the no-value answer even though the
    // state and composition are valid.
    int missing = -1;
    EXPECT_EQ(EvaluatePhaseProperty(1, 0, nullptr, 1.0, 1.0, kStdEntropy, x, missing, access), -32767.0);
}

// The factor f weighs the package's value against an ideal one, ln P for the vapour and ln Psat
// for the liquid. With f = 0.25 and P = 800, vapour compound 0 gives 0.75 * 6.6846 + 0.25 * -0.1 =
// 4.988. At f = 1 the package's own value comes back, and at f = 0 it has no influence.
TEST(FlashPkgAccessBlend, IdealBlendMovesLnPhiTowardsRaoult)
{
    AccessPackage pkg({kLight, kHeavy});
    pkg.lnPhi->byType = {{0, {-0.1, -0.4}}, {1, {1.5, -3.0}}};
    FlashPkgAccess access(&pkg.package);
    const double x[] = {0.5, 0.5};
    const double P = 800.0;
    const double T = 300.0;
    const double lnPsat[] = {std::log(access.VapourPressure(0, T)), std::log(access.VapourPressure(1, T))};
    for (double f : {0.0, 0.25, 1.0}) {
        BlendFactor blend(f);
        const double* vapour = access.CalcLnFugCoef(0, nullptr, P, T, 0, x);
        ASSERT_NE(vapour, nullptr);
        // Copied out before the liquid call, so that the comparison does not depend on how long
        // the returned array keeps its contents.
        const VecFlashPkgAccess v(vapour, vapour + 2);
        const double* liquid = access.CalcLnFugCoef(1, nullptr, P, T, 0, x);
        ASSERT_NE(liquid, nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(v[i], (1 - f) * std::log(P) + f * pkg.lnPhi->byType[0][i], 1e-12) << f;
            EXPECT_NEAR(liquid[i], (1 - f) * lnPsat[i] + f * pkg.lnPhi->byType[1][i], 1e-12) << f;
        }
        // The package's own result is never rewritten.
        EXPECT_EQ(pkg.lnPhi->GetValueArray()[0], 1.5) << f;
    }
}

TEST(FlashPkgAccessBlend, BlendedEvaluationsAllocateNothingOnceBound)
{
    AccessPackage pkg({kLight, kHeavy});
    pkg.lnPhi->byType = {{0, {-0.1, -0.4}}, {1, {1.5, -3.0}}};
    FlashPkgAccess access(&pkg.package);
    BlendFactor blend(0.5);
    const double x[] = {0.5, 0.5};
    double sum = 0.0;
    // Warm-up call: the first evaluation may size buffers, so the allocation count is taken after
    // it.
    access.CalcLnFugCoef(1, nullptr, 800.0, 300.0, 0, x);
    const long before = tov::test::AllocationCount();
    // The temperature changes on each pass, so the work cannot be answered from one repeated
    // state. The vapour pressure of Heavy is asked for above its critical temperature of 500,
    // which brings the extrapolation into the count too.
    for (int k = 0; k < 10; ++k) {
        sum += access.CalcLnFugCoef(1, nullptr, 800.0, 300.0 + k, 0, x)[0];
        sum += access.CalcLnFugCoef(0, nullptr, 800.0, 300.0 + k, 0, x)[1];
        sum += access.VapourPressure(1, 600.0 + k);
    }
    EXPECT_EQ(tov::test::AllocationCount(), before);
    EXPECT_TRUE(std::isfinite(sum));
}

// The line gives ln phi = 2 - 600 / T, which is 0 at T = 300. The derivative is expected from a
// step of 0.01 upwards, (lnPhi(300.01) - lnPhi(300)) / 0.01 = 0.0066664, slightly below the
// analytic 600 / 300^2 = 0.0066667. The tolerance of 1e-9 tells the two apart, so changing the
// step size or direction breaks this test.
TEST(FlashPkgAccessBlend, TemperatureDerivativeByForwardDifference)
{
    AccessPackage pkg({kLight});
    auto* line = pkg.Add<LineVapourPressure>("LineLnPhi");
    // Takes the id over from FakeLnPhi, and does so before the access is built and binds the
    // package.
    pkg.package.SetStdPropertyIndex(kStdLnFugacityCoefficient, pkg.package.GetPropertyIndex("LineLnPhi"));
    line->a = 2.0;
    line->b = -600.0;
    FlashPkgAccess access(&pkg.package);
    const double x[] = {1.0};
    double dT[1] = {0.0};
    const double* lnPhi = access.CalcLnFugCoefWithDT(0, x, 0, nullptr, 100.0, 300.0, dT);
    ASSERT_NE(lnPhi, nullptr);
    EXPECT_NEAR(lnPhi[0], 2.0 - 2.0, 1e-12);
    EXPECT_NEAR(dT[0], (-600.0 / 300.01 + 600.0 / 300.0) / 0.01, 1e-9);
}

// Moles {2, 6} add up to 8 and must reach the package as {0.25, 0.75}, which the echo returns as
// logarithms. A sum of zero or below, as in {-1, 0.5}, cannot be normalised and the call returns
// false. Null may be passed for outputs that are not wanted.
TEST(FlashPkgAccessDerivatives, MoleNumbersAreNormalisedFirst)
{
    AccessPackage pkg({kLight, kHeavy});
    pkg.Add<CompositionEcho>("Echo", kStdLnFugacityCoefficient);
    FlashPkgAccess access(&pkg.package);
    const struct {
        VecFlashPkgAccess moles;
        bool ok;
        VecFlashPkgAccess expected;
    } cases[] = {{{2.0, 6.0}, true, {std::log(0.25), std::log(0.75)}},
                 {{0.0, 0.0}, false, {}},
                 {{-1.0, 0.5}, false, {}}};
    for (const auto& c : cases) {
        double lnPhi[2] = {0.0, 0.0};
        int type = -1;
        EXPECT_EQ(access.CalcLnFugCoefDerivatives(1, 0, 2, nullptr, nullptr, nullptr, 500.0, 300.0, c.moles.data(),
                                                  lnPhi, &type, nullptr),
                  c.ok);
        // A refused call promises nothing about its outputs, so they are checked for the accepted
        // case alone.
        if (!c.ok) continue;
        EXPECT_EQ(type, 1);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(lnPhi[i], c.expected[static_cast<size_t>(i)], 1e-12);
    }
    const double moles[] = {1.0, 1.0, 1.0};
    EXPECT_FALSE(access.CalcLnFugCoefDerivatives(1, 0, 3, nullptr, nullptr, nullptr, 500.0, 300.0, moles, nullptr,
                                                 nullptr, nullptr))
        << "a count other than the package's";
}

// ln phi_i = offset + sum_j a_ij x_j at the package composition.
class LinearLnPhi : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // The result depends on the composition and on the offset, not on the package's phase type.
    // Two instances with different offsets therefore show which model an aggregate has forwarded
    // to.
    double* CalculateVector() override
    {
        const int n = package_->GetCompoundCount();
        if (GetCompoundArrayLength() != n) AllocateCompoundArrays(n);
        const double* x = package_->GetComposition();
        for (int i = 0; i < n; ++i) {
            double v = offset;
            for (int j = 0; j < n; ++j) v += a[i][j] * x[j];
            values_[static_cast<size_t>(i)] = v;
        }
        return values_.get();
    }
    double offset = 0.0;
    // Sized for three compounds, which is the largest package this property can serve. The matrix
    // is symmetric with a zero diagonal.
    double a[3][3] = {{0.0, 1.5, -2.0}, {1.5, 0.0, 0.5}, {-2.0, 0.5, 0.0}};
};

// A package of one model per phase type forwards to the model of the type
// current before the call: the access asks for the type it names.
TEST(FlashPkgAccessDerivatives, APhaseModelPackageAnswersForTheTypeAsked)
{
    AccessPackage pkg({kLight, kHeavy, kWater});
    auto* vapour = pkg.Add<LinearLnPhi>("VapourLnPhi");
    auto* liquid = pkg.Add<LinearLnPhi>("LiquidLnPhi");
    liquid->offset = 5.0;
    // The aggregate alone is bound to the ln phi id; the two models are reached through its phase
    // links.
    auto* aggregate = pkg.Add<AggregateProperty>("Aggregate-LnPhi", kStdLnFugacityCoefficient);
    aggregate->SetPhaseLink(TOVProperty::kVapourPhase, vapour);
    aggregate->SetPhaseLink(TOVProperty::kLiquidPhase, liquid);
    FlashPkgAccess access(&pkg.package);
    const double moles[] = {0.6, 0.4, 0.0};
    for (int type : {1, 0, 1}) {
        // The package is left on the opposite type before each call, so an access that forwarded
        // before setting the type would return the other model's offset. With x = {0.6, 0.4, 0},
        // ln phi of compound 0 is 1.5 * 0.4 = 0.6 for vapour and 5.6 for liquid.
        pkg.package.SetPhaseType(1 - type);
        double lnPhi[3] = {};
        ASSERT_TRUE(access.CalcLnFugCoefDerivatives(type, 0, 3, nullptr, nullptr, nullptr, 500.0, 300.0, moles, lnPhi,
                                                    nullptr, nullptr));
        EXPECT_NEAR(lnPhi[0], (type == 1 ? 5.0 : 0.0) + 0.6, 1e-12) << type;
    }
}

// No vapour pressure property is added here, so the built-in correlation answers from Tc, Pc and
// omega. For Light at 0.7 * 190 = 133 the definition of omega gives 4600 * 10^-1.011 = 448.5, and
// the correlation has to come within 2 percent of it.
TEST(FlashPkgAccessVapourPressure, LeeKeslerBelowTheCriticalPoint)
{
    AccessPackage pkg({kLight, kHeavy});
    FlashPkgAccess access(&pkg.package);
    for (int i = 0; i < 2; ++i) {
        const Compound& c = i == 0 ? kLight : kHeavy;
        // The acentric factor is defined by P(0.7 Tc) = Pc 10^-(1 + omega).
        EXPECT_NEAR(access.VapourPressure(i, 0.7 * c.Tc) / (c.Pc * std::pow(10.0, -1.0 - c.omega)), 1.0, 0.02) << i;
        // Continuous across Tc, where the extrapolation takes over.
        EXPECT_NEAR(access.VapourPressure(i, c.Tc) / access.VapourPressure(i, c.Tc - 1e-6), 1.0, 1e-3) << i;
        EXPECT_NEAR(access.VapourPressure(i, c.Tc) / c.Pc, 1.0, 1e-3) << i;
    }
    // A compound index past the end and a temperature of zero both give the no-value answer.
    EXPECT_EQ(access.VapourPressure(2, 300.0), -32767.0);
    EXPECT_EQ(access.VapourPressure(0, 0.0), -32767.0);
}

// With Tc = 10, pressures above Tc follow ln P = a + b / T through the points at 9.5 and 9.0.
// Values 5 and 4 there give b = -171 and a = 23, so ln P is 5.9 at T = 10 and 18.725 at T = 40.
// Values 100 and 10 give b = -15390 and a = 1720, so at T = 1000 the line reaches 1704.6 and is
// held at 1100.
TEST(FlashPkgAccessVapourPressure, AboveTcTheLineThroughTwoPointsBelowIsBounded)
{
    AccessPackage pkg({{"Steep", "3-3-3", 10.0, 100.0, 0.0, 0.1}});
    // Found by its name, as no standard id is given. From here on it replaces the correlation
    // based on Tc, Pc and omega.
    auto* antoine = pkg.Add<LineVapourPressure>("TovLnAntoine5VapourPressure");
    FlashPkgAccess access(&pkg.package);
    const struct {
        double lnP1, lnP2;  // at Tc - 0.5 and Tc - 1
        double T;
        double expected;
    } cases[] = {
        {5.0, 4.0, 10.0, -1.0},   // at Tc: the line itself
        {5.0, 4.0, 40.0, -1.0},
        {100.0, 10.0, 10.0, -1.0},
        {100.0, 10.0, 1000.0, BoundedExp(1100.0)},  // the line climbs past 1100
    };
    for (const auto& c : cases) {
        const double T1 = 9.5;
        const double T2 = 9.0;
        antoine->b = (c.lnP1 - c.lnP2) / (1.0 / T1 - 1.0 / T2);
        antoine->a = c.lnP1 - antoine->b / T1;
        EXPECT_NEAR(access.VapourPressure(0, T1), std::exp(c.lnP1), 1e-9 * std::exp(c.lnP1));
        const double p = access.VapourPressure(0, c.T);
        EXPECT_TRUE(std::isfinite(p)) << c.T;
        // A negative expected value in the table means that the result is taken from the line
        // itself.
        const double expected = c.expected > 0.0 ? c.expected : BoundedExp(antoine->a + antoine->b / c.T);
        EXPECT_NEAR(p / expected, 1.0, 1e-9) << c.lnP1 << " at " << c.T;
    }
}

// Phase identification on a package whose answers are set per test.
class FlashPkgAccessIdentify : public ::testing::Test {
protected:
    // Builds the package, the access and the phase, and is called once at the start of each test.
    // The scalars must be in the package before the access binds it. Their maps start empty, so
    // each one answers -32767 until the test fills it, and the check that uses it stays undecided.
    // Zero ln phi for both types makes the Gibbs comparison a tie.
    void Make(std::vector<Compound> compounds, const char* name = "Fake")
    {
        pkg = std::make_unique<AccessPackage>(std::move(compounds), name);
        pkg->lnPhi->byType = {{0, {0.0, 0.0}}, {1, {0.0, 0.0}}};  // equal Gibbs energies
        volume = pkg->Scalar(kStdVolume, {});
        compressibility = pkg->Scalar(kStdIsothermalCompressibility, {});
        z = pkg->Scalar(kStdZFactor, {});
        access = std::make_unique<FlashPkgAccess>(&pkg->package);
        phase = std::make_unique<FlashPhase>(pkg->package.GetCompoundCount(), 1, "m", 0);
        phase->SetPressure(1000.0);
        phase->SetTemperature(300.0);
        phase->SetPhaseType(1);
    }
    int Identify(int requested, int& method) { return access->IdentifyPhase(*phase, requested, method); }

    // Declared before the access, so it is destroyed after it and the access does not outlive the
    // package it points to. The scalar pointers below refer to properties inside this package.
    std::unique_ptr<AccessPackage> pkg;
    ByTypeScalar* volume = nullptr;
    ByTypeScalar* compressibility = nullptr;
    ByTypeScalar* z = nullptr;
    std::unique_ptr<FlashPkgAccess> access;
    std::unique_ptr<FlashPhase> phase;
};

// The type with the lower ln phi wins: -1 for both compounds in the liquid gives 1, and the same
// values in the vapour give 0. The requested type 99 is neither of these, so the answer cannot be
// an echo of the request.
TEST_F(FlashPkgAccessIdentify, GibbsEnergyDecidesFirst)
{
    Make({kLight, kHeavy});
    phase->Composition() = {0.5, 0.5};
    const struct {
        VecFlashPkgAccess vapour, liquid;
        int expected;
    } cases[] = {{{0.0, 0.0}, {-1.0, -1.0}, 1}, {{-1.0, -1.0}, {0.0, 0.0}, 0}};
    for (const auto& c : cases) {
        pkg->lnPhi->byType = {{0, c.vapour}, {1, c.liquid}};
        int method = -1;
        EXPECT_EQ(Identify(99, method), c.expected);
        EXPECT_EQ(method, FlashPkgAccess::kMethodGibbs);
        EXPECT_EQ(access->IdentifyPhaseLegacy(*phase, 99), c.expected);
    }
}

// Each row ties on Gibbs energy and is decided one step further down. For pure Light, V = 0.05 is
// below Vc = 0.099 and gives liquid although k and Z point to vapour. The equimolar rows pass over
// the volume test, so k decides when it is clearly high or low. With k = 5e-4 or no k at all, Z
// decides: 0.2 is liquid and 0.5 is vapour.
TEST_F(FlashPkgAccessIdentify, EqualGibbsGoesOnToVolumeThenCompressibilityThenZ)
{
    Make({kLight, kHeavy});
    const double kLiquidLike = 1e-6;
    const double kVapourLike = 1e-2;
    const struct {
        VecFlashPkgAccess x;
        double V, k, Z;
        int expected, method;
    } cases[] = {
        {{1.0, 0.0}, 0.05, kVapourLike, 0.9, 1, FlashPkgAccess::kMethodCriticalVolume},  // V below Vc of Light
        {{1.0, 0.0}, 0.5, kLiquidLike, 0.1, 0, FlashPkgAccess::kMethodCriticalVolume},
        {{0.5, 0.5}, 0.05, kLiquidLike, 0.9, 1, FlashPkgAccess::kMethodCompressibility},
        {{0.5, 0.5}, 0.05, kVapourLike, 0.1, 0, FlashPkgAccess::kMethodCompressibility},
        {{0.5, 0.5}, 0.05, 5e-4, 0.2, 1, FlashPkgAccess::kMethodZFactor},  // k between the limits
        {{0.5, 0.5}, 0.05, 5e-4, 0.5, 0, FlashPkgAccess::kMethodZFactor},
        {{0.5, 0.5}, 0.05, -32767.0, 0.5, 0, FlashPkgAccess::kMethodZFactor},  // no k: undecided there
    };
    for (const auto& c : cases) {
        phase->Composition() = c.x;
        // Values are set for type 1 alone, which is also the type requested below.
        volume->byType = {{1, c.V}};
        compressibility->byType = {{1, c.k}};
        z->byType = {{1, c.Z}};
        int method = -1;
        EXPECT_EQ(Identify(1, method), c.expected) << c.V << " " << c.k << " " << c.Z;
        EXPECT_EQ(method, c.method) << c.V << " " << c.k << " " << c.Z;
    }
}

// Z = 0.5 counts as vapour against the default threshold. Once the package supplies a mechanical Z
// of 0.6, the same 0.5 lies below the threshold and counts as liquid.
TEST_F(FlashPkgAccessIdentify, MechanicalZFactorReplacesTheDefaultThreshold)
{
    Make({kLight, kHeavy});
    phase->Composition() = {0.5, 0.5};
    compressibility->byType = {{1, 5e-4}};
    z->byType = {{1, 0.5}};
    int method = -1;
    EXPECT_EQ(Identify(1, method), 0);
    pkg->Scalar(kStdMechanicalZFactor, {{1, 0.6}});
    // The property was added after the access had bound the package, so it has to bind again to
    // pick it up.
    access->BindPackage(&pkg->package);
    EXPECT_EQ(Identify(1, method), 1);
    EXPECT_EQ(method, FlashPkgAccess::kMethodZFactor);
}

// Volume and compressibility are set to disagree, so the verdict shows which test was used. At 300
// the volume 0.02 is below Vc = 0.056 and gives liquid; at 260 that test is passed over and k =
// 1e-2 gives vapour.
TEST_F(FlashPkgAccessIdentify, PureWaterBelowFreezingSkipsTheVolumeTest)
{
    Make({kWater, kLight});
    phase->Composition() = {1.0, 0.0};
    volume->byType = {{1, 0.02}};  // below Vc: liquid by volume
    compressibility->byType = {{1, 1e-2}};  // vapour by compressibility
    const struct {
        double T;
        int expected, method;
    } cases[] = {{300.0, 1, FlashPkgAccess::kMethodCriticalVolume}, {260.0, 0, FlashPkgAccess::kMethodCompressibility}};
    for (const auto& c : cases) {
        phase->SetTemperature(c.T);
        int method = -1;
        EXPECT_EQ(Identify(1, method), c.expected) << c.T;
        EXPECT_EQ(method, c.method) << c.T;
    }
    phase->SetTemperature(260.0);
    EXPECT_EQ(access->IdentifyPhaseLegacy(*phase, 1), 1) << "the legacy rule has no water exception";
}

// The package name selects this behaviour, since the compounds and properties are of the same kind
// as in the other tests. Gibbs energy would give liquid and V = 0.5 above Vc would give vapour, so
// asking for both types proves that neither check has decided.
TEST_F(FlashPkgAccessIdentify, ExternalEquationPackageAnswersTheRequestedType)
{
    Make({kLight, kHeavy}, "KYRRefProp");
    pkg->lnPhi->byType = {{0, {0.0, 0.0}}, {1, {-5.0, -5.0}}};  // would say liquid by Gibbs
    phase->Composition() = {1.0, 0.0};
    volume->byType = {{0, 0.5}, {1, 0.5}};
    compressibility->byType = {{0, 5e-4}, {1, 5e-4}};
    for (int requested : {0, 1}) {
        int method = -1;
        EXPECT_EQ(Identify(requested, method), requested);
        EXPECT_EQ(method, FlashPkgAccess::kMethodExternalEquation);
    }
}

// Only ln phi is bound, so the access has to supply defaults. Both compounds are flagged for the
// phase split start, React copies the composition through unchanged, and the ln fugacity and ln
// activity vectors come back as null, which callers must check for.
TEST(FlashPkgAccessHints, MissingPropertiesFallBack)
{
    AccessPackage pkg({kLight, kHeavy});
    FlashPkgAccess access(&pkg.package);
    int flags[2] = {0, 0};
    const double x[] = {0.5, 0.5};
    EXPECT_EQ(access.GetStartPhaseSplitFlags(0, x, flags, 100.0, 300.0), 2);
    EXPECT_EQ(flags[0] + flags[1], 2);
    int present = -1;
    EXPECT_EQ(access.CountStartPhaseSplitCompounds(x, present, 100.0, 300.0, 0), 2);
    EXPECT_EQ(present, 0);
    double y[2] = {0.0, 0.0};
    EXPECT_EQ(access.React(y, 0, 1.0, 100.0, 300.0, x), 1);
    EXPECT_EQ(y[1], 0.5);
    EXPECT_FALSE(access.ListedCompoundsAllPresent(x, 0.1)) << "empty list";
    // Lists compound 1 as the sole key compound. Its fraction of 0.5 passes the limit 0.1 and
    // fails 0.6.
    pkg.package.SetSingleKeyComponent(1);
    EXPECT_TRUE(access.ListedCompoundsAllPresent(x, 0.1));
    EXPECT_FALSE(access.ListedCompoundsAllPresent(x, 0.6));
    EXPECT_TRUE(access.LnFugCoefIsPrimary());
    EXPECT_TRUE(access.ThermalPropsArePrimary()) << "a package without the properties counts as primary";
    EXPECT_EQ(access.CalcLnFugacity(100.0, 300.0, 0, x, 0), nullptr);
    EXPECT_EQ(access.CalcLnActCoef(100.0, 300.0, x, 0), nullptr);
}

}  // namespace
