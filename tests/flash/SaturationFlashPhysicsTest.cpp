// Saturation and vapour-fraction flashes on a real Peng-Robinson package:
// each answer, flashed back at pressure and temperature, gives the vapour
// fraction it was asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FlashPTTestSupport.h"
#include "FlashTypeIds.h"
#include "flash/BisectionFlash.h"
#include "flash/FlashClassTable.h"
#include "flash/FlashSettings.h"
#include "flash/FlashTB3.h"
#include "properties/framework/ObjPropVar.h"

namespace {

using flashtest::kPT;
constexpr int kPV = 1;
using flashtest::kBubbleT;
using flashtest::kDewT;
constexpr int kTV = 5;
constexpr int kBubbleP = 6;
constexpr int kDewP = 7;
using flashtest::kTH;
constexpr int kBubbleT2 = 20;
// Marks a Run without an enthalpy; Run then leaves the feed's specified value alone.
constexpr double kNoSpec = -32767.0;

// One feed and the state its searches start from. The entries of z follow the compound order of
// the package that waterHexane selects, four for the gas and two for water and hexane.
struct SaturationFeed {
    const char* label;
    bool waterHexane;
    std::vector<double> z;
    double P;  // kPa, for the temperature searches
    double T;  // K, for the pressure searches
};

// Water and hexane must stay at index 3, because the three-phase test picks that entry by
// position.
const SaturationFeed kSaturationFeeds[] = {
    {"gas at 500 kPa", false, {0.3, 0.2, 0.25, 0.25}, 500.0, 250.0},
    {"gas at 2000 kPa", false, {0.3, 0.2, 0.25, 0.25}, 2000.0, 280.0},
    {"gas at 4000 kPa", false, {0.3, 0.2, 0.25, 0.25}, 4000.0, 300.0},
    {"water and hexane", true, {0.5, 0.5}, 101.325, 340.0},
};

// The property packages are built once and shared by all tests of the suite, while flash and fluid
// belong to the last Run. The accessors read that last fluid, so a test has to copy a temperature
// or pressure out before it runs another flash.
class SaturationPhysics : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order of the names fixes the meaning of each composition index; index 0 of the
        // second package is water.
        gas = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Methane", "Ethane", "Propane", "n-Butane"});
        water = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"Water", "n-Hexane"});
        butane = new flashtest::PrSystem(TOVDB_LIBRARY_FOLDER, {"n-Butane"});
    }
    static void TearDownTestSuite()
    {
        delete gas;
        delete water;
        delete butane;
        gas = water = butane = nullptr;
    }
    void SetUp() override
    {
        // The flash options live outside the fixture, so each test starts by resetting them. A
        // package that failed to build then stops the test here, before its body runs.
        ResetFlashOptionsForTesting();
        ASSERT_TRUE(gas->ok && water->ok && butane->ok);
    }
    static flashtest::PrSystem& Of(const SaturationFeed& f) { return f.waterHexane ? *water : *gas; }

    // A flash of the kind on a fresh fluid at (P, T) with the vapour slot at vf.
    int Run(flashtest::PrSystem& sys, int kind, const std::vector<double>& z, double P, double T, double vf,
            double hSpec = kNoSpec)
    {
        flash.reset(CreateFlashObject(0, kind, nullptr));
        // An unknown kind gives a code that fails every check on the result, whether for >= 0 or
        // for an exact value.
        if (!flash) return -9999;
        flash->Prepare(&sys.access);
        fluid = sys.Fluid(2, P, T, z);
        // The vapour slot's fraction carries the specification: 0 for bubble points, 1 for dew
        // points, 0.3 for the vapour-fraction flashes.
        fluid->Phase(FlashFluid::kVapour)->SetFraction(vf);
        if (hSpec != kNoSpec) fluid->Phase(FlashFluid::kFeed)->SetSpecifiedValue(kStdEnthalpy, hSpec);
        return flash->Flash(*fluid, 0);
    }
    // Vapour fraction of a PT flash at (P, T).
    double PTVapour(flashtest::PrSystem& sys, const std::vector<double>& z, double P, double T)
    {
        // This replaces flash and fluid, so afterwards FeedT and FeedP describe the PT flash and
        // no longer the saturation search before it.
        const int code = Run(sys, kPT, z, P, T, 0.5);
        EXPECT_GE(code, 0);
        return Vapour();
    }
    // Mixture enthalpy of the phases the last flash left.
    double MixtureEnthalpy(flashtest::PrSystem& sys)
    {
        // Adds fraction times molar enthalpy over the product phases. The loop starts at the
        // vapour slot to leave out the feed, which would count the mixture twice.
        double H = 0.0;
        for (int slot = FlashFluid::kVapour; slot < fluid->PhaseCount(); ++slot) {
            FlashPhase* p = fluid->Phase(slot);
            // Written as a negated comparison so that a NaN fraction is skipped along with zero
            // and negative ones.
            if (p == nullptr || !(p->Fraction() > 0.0)) continue;
            int index = -1;
            H += p->Fraction() * EvaluatePhaseProperty(p->PhaseType(), p->Configuration(), nullptr, p->Pressure(),
                                                       p->Temperature(), kStdEnthalpy, p->CompositionData(), index,
                                                       sys.access);
        }
        return H;
    }
    double FeedT() const { return fluid->Phase(FlashFluid::kFeed)->Temperature(); }
    double FeedP() const { return fluid->Phase(FlashFluid::kFeed)->Pressure(); }
    double Vapour() const { return fluid->Phase(FlashFluid::kVapour)->Fraction(); }

    static flashtest::PrSystem* gas;
    static flashtest::PrSystem* water;
    static flashtest::PrSystem* butane;
    std::unique_ptr<BasicFlashObject> flash;
    std::unique_ptr<FlashFluid> fluid;
};
flashtest::PrSystem* SaturationPhysics::gas = nullptr;
flashtest::PrSystem* SaturationPhysics::water = nullptr;
flashtest::PrSystem* SaturationPhysics::butane = nullptr;

// Water and hexane hardly mix: their bubble point lies on the three-phase
// line, where a PT flash may give any vapour fraction between 0 and the
// line's largest. There the answer must separate liquid from vapour: no
// vapour just below it, some just above.

TEST_F(SaturationPhysics, BubbleAndDewTemperaturesAreSaturatedAtTheirPressure)
{
    for (const SaturationFeed& f : kSaturationFeeds) {
        SCOPED_TRACE(f.label);
        ASSERT_GE(Run(Of(f), kBubbleT, f.z, f.P, 300.0, 0.0), 0);
        // Kept in a local because the PT flashes below replace the fluid it is read from.
        const double Tb = FeedT();
        if (f.waterHexane) {
            EXPECT_LE(PTVapour(Of(f), f.z, f.P, Tb - 0.001), 1e-6) << Tb;
            EXPECT_GT(PTVapour(Of(f), f.z, f.P, Tb + 0.001), 1e-3) << Tb;
            // The two-phase bubble flash finds its liquid unstable there.
            EXPECT_EQ(Run(Of(f), kBubbleT2, f.z, f.P, 300.0, 0.0), -2);
        } else {
            EXPECT_LE(PTVapour(Of(f), f.z, f.P, Tb), 1e-6) << Tb;
            ASSERT_GE(Run(Of(f), kBubbleT2, f.z, f.P, 300.0, 0.0), 0);
            EXPECT_NEAR(FeedT(), Tb, 1e-6);
        }
        ASSERT_GE(Run(Of(f), kDewT, f.z, f.P, 300.0, 1.0), 0);
        const double Td = FeedT();
        // A mixture boils over a range of temperatures, so the dew point must lie strictly above
        // the bubble point.
        EXPECT_GT(Td, Tb);
        EXPECT_GE(PTVapour(Of(f), f.z, f.P, Td), 1.0 - 1e-6) << Td;
    }
}

TEST_F(SaturationPhysics, BubbleAndDewPressuresAreSaturatedAtTheirTemperature)
{
    for (const SaturationFeed& f : kSaturationFeeds) {
        SCOPED_TRACE(f.label);
        ASSERT_GE(Run(Of(f), kBubbleP, f.z, 100.0, f.T, 0.0), 0);
        const double Pb = FeedP();
        if (f.waterHexane) {
            // The signs are the reverse of the temperature test: raising the pressure condenses
            // the vapour, so the side without vapour lies above Pb. At 100 kPa the step is 0.001
            // kPa.
            EXPECT_LE(PTVapour(Of(f), f.z, Pb * (1.0 + 1e-5), f.T), 1e-6) << Pb;
            EXPECT_GT(PTVapour(Of(f), f.z, Pb * (1.0 - 1e-5), f.T), 1e-3) << Pb;
        } else {
            EXPECT_LE(PTVapour(Of(f), f.z, Pb, f.T), 1e-6) << Pb;
        }
        ASSERT_GE(Run(Of(f), kDewP, f.z, 100.0, f.T, 1.0), 0);
        const double Pd = FeedP();
        // At fixed temperature the last liquid vanishes at a lower pressure than the first bubble
        // forms.
        EXPECT_LT(Pd, Pb);
        EXPECT_GE(PTVapour(Of(f), f.z, Pd, f.T), 1.0 - 1e-6) << Pd;
    }
}

TEST_F(SaturationPhysics, VapourFractionFlashesMeetTheirSpecification)
{
    for (const SaturationFeed& f : kSaturationFeeds) {
        SCOPED_TRACE(f.label);
        ASSERT_GE(Run(Of(f), kPV, f.z, f.P, 300.0, 0.3), 0);
        EXPECT_NEAR(Vapour(), 0.3, 1e-10);
        const double T = FeedT();
        ASSERT_GE(Run(Of(f), kTV, f.z, 100.0, f.T, 0.3), 0);
        EXPECT_NEAR(Vapour(), 0.3, 1e-10);
        const double P = FeedP();
        // On that line temperature and pressure do not fix the vapour fraction, so flashing back
        // cannot return 0.3. The bubble point at the same pressure or temperature serves as the
        // reference instead.
        if (f.waterHexane) {
            // On the three-phase line: the bubble point's temperature and pressure.
            ASSERT_GE(Run(Of(f), kBubbleT, f.z, f.P, 300.0, 0.0), 0);
            EXPECT_NEAR(T, FeedT(), 1e-3);
            ASSERT_GE(Run(Of(f), kBubbleP, f.z, 100.0, f.T, 0.0), 0);
            EXPECT_NEAR(P, FeedP(), 1e-4 * P);
        } else {
            EXPECT_NEAR(PTVapour(Of(f), f.z, f.P, T), 0.3, 1e-6) << T;
            EXPECT_NEAR(PTVapour(Of(f), f.z, P, f.T), 0.3, 1e-6) << P;
        }
    }
}

TEST_F(SaturationPhysics, TemperatureEnthalpyFlashFindsThePressureOfAPtResult)
{
    for (const SaturationFeed& f : kSaturationFeeds) {
        SCOPED_TRACE(f.label);
        // A two-phase state halfway between the bubble and dew pressures.
        ASSERT_GE(Run(Of(f), kTV, f.z, 100.0, f.T, 0.5), 0);
        const double P = FeedP();
        // The fraction is taken from the PT flash, not assumed to be 0.5, since water and hexane
        // may split differently at the same pressure. The enthalpy below is summed over the phases
        // this call leaves, so no other Run may come between.
        const double beta = PTVapour(Of(f), f.z, P, f.T);
        ASSERT_GT(beta, 0.0);
        ASSERT_LT(beta, 1.0);
        const double H = MixtureEnthalpy(Of(f));
        // Starts at three times the known pressure, so the flash has to find its way back to P
        // from the enthalpy.
        ASSERT_GE(Run(Of(f), kTH, f.z, 3.0 * P, f.T, 0.5, H), 0);
        EXPECT_NEAR(FeedP(), P, 1e-4 * P);
        EXPECT_NEAR(Vapour(), beta, 1e-5);
    }
}

// Looks the compound up in the tab-separated data file, with the column found from the header
// line. Gives -1 when the file cannot be read, no row matches, or the header has none of the three
// accepted column names.
double NormalBoilingPoint(const std::string& name)
{
    std::ifstream in(std::string(TOVPKG_SOURCE_DATA_DIR) + "/compounds/compounds.tsv");
    std::string line;
    std::getline(in, line);
    std::vector<std::string> header;
    {
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) header.push_back(cell);
    }
    while (std::getline(in, line)) {
        std::stringstream s(line);
        std::string cell;
        std::vector<std::string> cells;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        bool named = false;
        // Any cell may hold the name, but it must match in full, so a longer name that contains it
        // does not count.
        for (const std::string& c : cells) named = named || c == name;
        if (!named) continue;
        // Bounded by both lengths because splitting with getline drops an empty last cell, which
        // can leave a row shorter than the header.
        for (size_t k = 0; k < header.size() && k < cells.size(); ++k)
            if (header[k] == "NormalBoilingPoint" || header[k] == "NBP" || header[k] == "Tb") return std::stod(cells[k]);
    }
    return -1.0;
}

TEST_F(SaturationPhysics, SplittingBubbleLiquidIsSolvedAsThreePhases)
{
    const SaturationFeed& f = kSaturationFeeds[3];
    ASSERT_EQ(Run(Of(f), kBubbleT, f.z, f.P, 300.0, 0.0), 0);
    auto* tb3 = dynamic_cast<FlashTB3*>(flash.get());
    ASSERT_NE(tb3, nullptr);
    // One run of the two-phase helper found the split; no backup was needed.
    EXPECT_EQ(tb3->TwoPhaseHelper()->RunCounter(), 1);
    EXPECT_FALSE(tb3->AnsweredByHelper());
    EXPECT_EQ(tb3->BackupFlash()->RunCounter(), 0);
    EXPECT_EQ(fluid->myEqmVLPhases, 3);
    // The vapour is counted among the three phases although its fraction is exactly 0: at the
    // bubble point it is only about to form.
    EXPECT_EQ(Vapour(), 0.0);
    const double a = fluid->Phase(FlashFluid::kFirstLiquid)->Fraction();
    const double b = fluid->Phase(FlashFluid::kFirstLiquid + 1)->Fraction();
    EXPECT_GT(a, 0.0);
    EXPECT_GT(b, 0.0);
    EXPECT_NEAR(a + b, 1.0, 1e-12);
    // The liquids are water-rich and hexane-rich.
    const double w3 = fluid->Phase(FlashFluid::kFirstLiquid)->Composition()[0];
    const double w4 = fluid->Phase(FlashFluid::kFirstLiquid + 1)->Composition()[0];
    // The absolute difference leaves open which liquid slot holds the water. With mole fractions
    // between 0 and 1, a gap above 0.9 forces one above 0.9 and the other below 0.1.
    EXPECT_GT(std::fabs(w3 - w4), 0.9);
}

TEST_F(SaturationPhysics, PureCompoundBeyondItsCriticalPointFailsBeforeAnyPtFlash)
{
    // n-Butane: 3796 kPa and 425.12 K critical.
    struct Case {
        int kind;
        double P, T;
    };
    // Each case puts only its specified variable past the critical value: 5000 kPa against 3796,
    // and 450 K against 425.12.
    for (const Case c : {Case{kPV, 5000.0, 300.0}, Case{kTV, 100.0, 450.0}}) {
        EXPECT_EQ(Run(*butane, c.kind, {1.0}, c.P, c.T, 0.5), kFlashFailed) << c.kind;
        auto* bisection = dynamic_cast<BisectionFlash*>(flash.get());
        ASSERT_NE(bisection, nullptr);
        EXPECT_EQ(bisection->PTHelper()->RunCounter(), 0) << c.kind;
    }
}

TEST_F(SaturationPhysics, PureButaneBoilsAtItsNormalBoilingPoint)
{
    const double Tnb = NormalBoilingPoint("n-Butane");
    // Catches the -1 that a failed lookup returns, before it is used as a temperature.
    ASSERT_GT(Tnb, 0.0);
    ASSERT_GE(Run(*butane, kBubbleT, {1.0}, 101.325, 300.0, 0.0), 0);
    const double Tb = FeedT();
    ASSERT_GE(Run(*butane, kDewT, {1.0}, 101.325, 300.0, 1.0), 0);
    const double Td = FeedT();
    // A pure compound has a single boiling temperature, so bubble and dew searches must meet. The
    // comparison with the tabulated value below is looser, as the equation of state only
    // approximates it.
    EXPECT_NEAR(Tb, Td, 1e-3);
    EXPECT_NEAR(Tb, Tnb, 1.5);
}

}  // namespace
