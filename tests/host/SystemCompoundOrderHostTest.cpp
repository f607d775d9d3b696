// A host lists its compounds in whatever order it likes: the PT flash must
// find the same equilibrium in any order, and a liquid's standard states
// must be each compound's own whatever compound was evaluated before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace compound_order {

using hosttest::Message;

struct OrderCase {
    const char* name;
    const char* package;
    std::vector<const char*> compounds;
    std::vector<double> z;
    double T, P;  // K, kPa
    // The code both orders answer: 0, or TOV_S_STABILITY_UNTESTED where a
    // compound no phase is rich in has no near-pure root of either kind.
    long code = 0;
};

std::string CaseName(const testing::TestParamInfo<OrderCase>& info) { return info.param.name; }

// A package with the case's compounds in the given order, a feed and three
// phase objects.
class OrderedSession {
public:
    OrderedSession(const OrderCase& c, bool reversed) : n_(static_cast<long>(c.z.size()))
    {
        long code = -1;
        TovAddPkgFromName(c.package, &pkg_, &code);
        EXPECT_EQ(code, 0) << c.package << ": " << Message();
        order_.resize(c.z.size());
        for (size_t k = 0; k < order_.size(); ++k) order_[k] = reversed ? order_.size() - 1 - k : k;
        for (size_t k : order_) {
            TovAddCompound(&pkg_, c.compounds[k], &code);
            EXPECT_EQ(code, 0) << c.compounds[k] << ": " << Message();
            z_.push_back(c.z[k]);
        }
        TovRegisterObject(&pkg_, "Feed", &feed_, &code);
        const char* names[3] = {"Vapour", "Liquid1", "Liquid2"};
        for (int k = 0; k < 3; ++k) TovRegisterObject(&pkg_, names[k], &phases_[static_cast<size_t>(k)], &code);
    }
    ~OrderedSession()
    {
        long code = 0;
        TovDeletePkg(&pkg_, &code);
    }
    OrderedSession(const OrderedSession&) = delete;
    OrderedSession& operator=(const OrderedSession&) = delete;

    // The PT flash's code and bulk H and S.
    long FlashPT(double T, double P, double& H, double& S)
    {
        long code = -1;
        const long type = 6, unitSet = 0;
        TovDefineObject(&pkg_, &feed_, &type, &P, &T, z_.data(), &unitSet, &code);
        if (code != 0) return code;
        const long init = 0, kind = 0, liq = 2, solid = 0, others = 0;
        std::array<double, 3> fractions{};
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liq, &solid, &others, &feed_, phases_.data(),
                                  fractions.data(), &code);
        if (code != 0) return code;
        const long one = 1;
        for (long id : {8L, 9L}) {
            double value = 0.0;
            long read = -1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed_, phases_.data(),
                                                 fractions.data(), &one, &id, &value, &unitSet, &read);
            if (read != 0) return read;
            (id == 8 ? H : S) = value;
        }
        return 0;
    }

    // A per-compound id of a liquid of composition z, in the case's order.
    std::vector<double> LiquidArray(double T, double P, long id)
    {
        long code = -1;
        const long type = 1, unitSet = 0;
        TovDefineObject(&pkg_, &feed_, &type, &P, &T, z_.data(), &unitSet, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<double> values(static_cast<size_t>(n_), 0.0);
        const long keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg_, &feed_, &id, values.data(), &n_, &keep, &code);
        EXPECT_EQ(code, 0) << "id " << id << ": " << Message();
        std::vector<double> ordered(values.size());
        for (size_t k = 0; k < order_.size(); ++k) ordered[order_[k]] = values[k];
        return ordered;
    }

private:
    long pkg_ = -1, feed_ = -1, n_ = 0;
    std::array<long, 3> phases_{};
    std::vector<size_t> order_;
    std::vector<double> z_;
};

class CompoundOrder : public testing::TestWithParam<OrderCase> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh()); }
    void TearDown() override { hosttest::Terminate(); }
};

// Both orders answer 0 with the same G/RT.
TEST_P(CompoundOrder, PtFlashFindsOneEquilibriumInEitherOrder)
{
    const OrderCase& c = GetParam();
    std::array<double, 2> gibbs{};
    for (bool reversed : {false, true}) {
        OrderedSession session(c, reversed);
        double H = 0.0, S = 0.0;
        ASSERT_EQ(session.FlashPT(c.T, c.P, H, S), c.code) << (reversed ? "reversed: " : "as listed: ") << Message();
        gibbs[reversed ? 1 : 0] = (H - c.T * S) / (8.314462618 * c.T);
    }
    EXPECT_NEAR(gibbs[0], gibbs[1], 1e-7);
}

// At 930 and 942 K and a few kPa the two-phase start converged to K = 1 and
// its degenerate Rachford-Rice step split the gas into two halves of one
// phase in one order (code -17), one vapour in the other. The salt at 129 K
// took the glycol's 1e-18 kPa standard state in one order and its own in the
// other, and both orders then refused the split on the salt's 1e-44 vapour
// trace, whose K lies past the flashes' exact exponential.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompoundOrder,
    testing::Values(
        OrderCase{"HotGasAtTwoKilopascals",
                  "Kalina",
                  {"Hydrogen", "Toluene", "Benzene", "Ethylene Glycol"},
                  {0.36607310568295071, 0.1580358743493018, 0.082829420952867244, 0.39306159901488019},
                  930.02177568244656,
                  1.7660617550471815},
        OrderCase{"HotAlkaneGas",
                  "MDEA",
                  {"Nitrogen", "n-Heptane", "n-Hexane", "n-Nonadecane", "Methane"},
                  {0.51004307937708904, 0.085340504227542816, 0.24132282112474937, 0.044709141297273804,
                   0.11858445397334492},
                  941.8946742268671,
                  2.5540319587322964},
        OrderCase{"ColdSaltLiquidBesideItsGas",
                  "UNIQUAC/Ideal",
                  {"Carbon Monoxide", "Hydrogen Sulfide", "Benzene", "Ethylene Glycol", "1-Butanol",
                   "Potassium Carbonate"},
                  {0.15908092210612376, 0.097276215044262065, 0.16007675089850257, 0.043115195763924925,
                   0.30787864002119725, 0.23257227616598955},
                  128.5884132552975,
                  1.5066543010655815},
        // The salt's ln phi 136 apart between the dense hydrogen phase and
        // the liquids: its bounded K leaves a gap of 35 at 1e-45, which one
        // order's ratio put just inside e^100 and refused.
        OrderCase{"SaltInADenseHydrogenPhase",
                  "Kalina",
                  {"Carbon Dioxide", "Hydrogen", "Ethylene Glycol", "1-Propanol", "Benzene", "Potassium Carbonate"},
                  {0.21243438505824183, 0.35118485072626326, 0.16393314847653023, 0.04216810022030662,
                   0.019551268287641501, 0.21072824723101657},
                  146.99728236677467,
                  58815.017680277349},
        // The split converged and passed the stability test with its liquid
        // in the second liquid slot in one order; that gap alone went to the
        // backup flash, whose failure was answered (-1).
        OrderCase{"LiquidInTheSecondSlot",
                  "BWRS",
                  {"Nitrogen", "n-Nonane", "n-Nonadecane", "n-Octane", "n-Dodecane"},
                  {0.27010241301201088, 0.17918550783140944, 0.19004356475265835, 0.17741551636164984,
                   0.18325299804227149},
                  301.13775236004358,
                  7.1274265394591678},
        // Two liquids, the lighter without a vapour root: the backup flash's
        // arrangement made it the vapour, which then had no ln phi (-17).
        OrderCase{"LighterLiquidWithoutVapourRoot",
                  "LKP",
                  {"Carbon Dioxide", "n-Decane", "n-Pentadecane"},
                  {0.585398964957907, 0.15549811165947461, 0.25910292338261848},
                  124.28173255208377,
                  4.4954701485066639},
        // The three-phase split's last Newton step lowered Q by less than
        // its rounding and was refused, leaving the mass balance 1e-8 off.
        OrderCase{"ThreePhaseSplitAtQRounding",
                  "APRLK",
                  {"Hydrogen", "Carbon Dioxide", "Triethylene Glycol", "Potassium Carbonate"},
                  {0.46592313342948949, 0.092996333389452193, 0.32877518461099148, 0.11230534857006691},
                  353.83707960990392,
                  2.8288041023267327},
        // A dense phase of the vapour model (CO2, benzene and DEA) beside
        // pure water, G/RT -41.94: as listed pure water was found first
        // beside two liquids, found no slot, and the flash answered -2 on
        // the two liquids at -39.23.
        OrderCase{"DenseVapourModelPhaseBesideWater",
                  "GraysonStreed",
                  {"Carbon Dioxide", "Benzene", "Water", "Diethanolamine"},
                  {0.44750322603306436, 0.093716322631778523, 0.25223772316932846, 0.20654272816582855},
                  122.38007529919861,
                  131.60453640064034},
        // Reversed, the flash lumped two liquids to make room for a
        // liquid-like vapour and its backup then failed (-1).
        OrderCase{"HydrogenAmmoniaSulfurAtFiftyNineMegapascals",
                  "BWRS",
                  {"Hydrogen", "Ethanol", "Ammonia", "Sulfur"},
                  {0.3020761705021458, 0.20290242468851635, 0.26925569088591089, 0.22576571392342695},
                  483.96550861378881,
                  58897.185185825627},
        // The arrangement made the first liquid the vapour, leaving its slot
        // empty ahead of the second: that hole went to the backup flash,
        // which answered -2 for the split the stability test had passed.
        OrderCase{"LiquidMadeVapourAheadOfTheSecond",
                  "RefineryAPR",
                  {"Hydrogen Sulfide", "1-Propanol", "Sulfolane"},
                  {0.45442843477226358, 0.25491311978643555, 0.29065844544130082},
                  154.30611666964882,
                  328.18711119905174},
        // The stability test put an eicosane-rich liquid in the place of a
        // converged one; the backup flash did not converge that set and
        // answered -2, which the flash's own iteration solves.
        OrderCase{"ReplacedLiquidTheBackupLeaves",
                  "RK",
                  {"Hydrogen Sulfide", "n-Eicosane", "n-Hexane"},
                  {0.1511768608371912, 0.29842881436627322, 0.55039432479653549},
                  153.44776107886693,
                  5.1218455185692351},
        // Hydrogen's liquid fraction converged to 6.6e-39 in one order: its
        // ln phi dropped from 108 to 0 below 1e-38, and the split stood off
        // equilibrium (-17).
        OrderCase{"HydrogenTraceInAHeavyLiquid",
                  "LKP",
                  {"Hydrogen", "n-Heptadecane", "n-Tetradecane"},
                  {0.29951665828855967, 0.24981100526198141, 0.45067233644945881},
                  129.7981035142956,
                  2.0070555864965929},
        // Two liquids 1e-5 apart in composition were lumped into one of them,
        // which then left the feed's butanol 5e-8 off (-17).
        OrderCase{"LumpedLiquidsHoldTheFeed",
                  "LKP",
                  {"Hydrogen Sulfide", "1-Butanol", "Triethylene Glycol", "Ammonia", "Sulfolane"},
                  {0.22134342578316824, 0.27591787466547057, 0.27009982000733612, 0.15555814446713209,
                   0.077080735076892976},
                  271.73708908803013,
                  53499.682181389464},
        // Two liquids converged with the vapour slot empty and the stability
        // test found a third liquid: it took the place of the liquid of
        // largest G, the backup and the flash's iteration did not converge
        // that set, and the flash answered -2 on the two liquids. The other
        // order carries a dense phase in the vapour slot beside two liquids.
        // Reversed, an MEA-rich trial replaced the MEA-water liquid (-2 at
        // G/RT -28.500, -28.902 with a toluene-rich phase, water and MEA).
        OrderCase{"ThirdLiquidBesideAnEmptyVapourSlot",
                  "RK",
                  {"Nitrogen", "1-Propanol", "Water", "Toluene", "Monoethanolamine"},
                  {0.13117599775738348, 0.1089195751828, 0.12701776721435482, 0.41387347004762126,
                   0.21901318979784049},
                  137.63994106168633,
                  97914.378293040747},
        // As listed, a trial close to the N2-K2CO3-methanol liquid replaced
        // the H2S liquid (-2 at -33.271, -35.926 with an N2-K2CO3 phase,
        // methanol and H2S); in three slots the reference then switched
        // between the two near-pure liquids at every step.
        OrderCase{"NearTrivialTrialBesideTwoLiquids",
                  "SRK",
                  {"Nitrogen", "Hydrogen Sulfide", "Methanol", "Potassium Carbonate"},
                  {0.25485987363627766, 0.23371829221408538, 0.26307770723774337, 0.24834412691189356},
                  159.00147370975952,
                  3635.6743508490194},
        // As listed, pure water replaced the CO2-water-DEA liquid (-2 at
        // -36.531, -36.938 with a DEA-rich phase in the vapour slot); on its
        // vapour root that phase jumped to a CO2 gas as its water left it.
        OrderCase{"DenseAminePhaseInTheVapourSlot",
                  "Benfield",
                  {"Carbon Dioxide", "Benzene", "Toluene", "Water", "Diethanolamine"},
                  {0.2064020054870733, 0.23838023919602475, 0.20852016142161245, 0.14350731362578342,
                   0.20319028026950603},
                  153.50307634679416,
                  191.04906068736946},
        // As listed, a methanol-rich trial replaced the CO2-methanol liquid
        // beside the K2CO3 liquid (-2 at -45.464, -45.642 with three phases).
        OrderCase{"MethanolLiquidBesideSaltAndCO2Liquids",
                  "DIPA",
                  {"Carbon Dioxide", "Methanol", "Ethanol", "Ammonia", "Potassium Carbonate"},
                  {0.36622112094516063, 0.28228955693330843, 0.027858762917490832, 0.02788288199874896,
                   0.29574767720529105},
                  126.53932095595965,
                  227.93468037853515},
        // As listed, the H2S-TEG liquid moved to the vapour slot converged
        // to pure H2S, a gas on its vapour root, while the TEG-rich liquid
        // formed in the trial's slot (-2 at -56.021, -56.403 with the
        // TEG-rich liquid in the vapour slot).
        OrderCase{"LiquidsTradingPlacesInTheFilledVapourSlot",
                  "KabadiDannerTwu",
                  {"Hydrogen Sulfide", "Water", "Triethylene Glycol", "Ethylene Glycol"},
                  {0.17187049900210125, 0.36969128828275011, 0.044253193536074723, 0.41418501917907397},
                  141.66987808128607,
                  300.98046336486556},
        // Reversed, a gas and two H2S-alkane liquids converged first; a
        // heptane-rich trial 1.2e-4 RT below their plane, found before the
        // H2S liquid, replaced one and split it again (-2 at -187.256,
        // -187.385 with the H2S liquid).
        OrderCase{"ShallowTrialBeforeTheAcidGasLiquid",
                  "Amine",
                  {"Nitrogen", "Hydrogen Sulfide", "n-Heptane", "n-Eicosane"},
                  {0.16551681025993539, 0.3335817901711598, 0.38250057119772929, 0.11840082837117558},
                  144.19156030433533,
                  325.80733727712681},
        // The equation has no liquid root above about 0.85 sulfolane: the K
        // steps from the 0.82 liquid of the equilibrium landed there and back
        // until the iteration limit, and as listed the last iterate was the
        // rootless one (-1; 0 at G/RT -13.734 reversed).
        OrderCase{"LiquidStepsLandingWhereNoRootIs",
                  "BWR",
                  {"Carbon Dioxide", "Ammonia", "Sulfolane"},
                  {0.51475750044015833, 0.11872429264977405, 0.36651820691006759},
                  372.15347963594246,
                  350.30170673250984},
        // Reversed, an H2S-rich trial replaced a CO2-H2S liquid holding 6.7%
        // K2CO3 beside near pure methanol, the backup failed and the set went
        // back to that split (-1; -29.790 with a methanol-K2CO3 liquid).
        OrderCase{"TrialInTheOtherLiquidsSlot",
                  "LKP",
                  {"Carbon Dioxide", "Hydrogen Sulfide", "Methanol", "Potassium Carbonate"},
                  {0.41755002034420657, 0.43139515723167532, 0.089869155245671933, 0.061185667178446194},
                  134.56898878226332,
                  2.2708952708676651,
                  TOV_S_STABILITY_UNTESTED},
        // Two liquids, each holding a hydrogen trace, took the reference in
        // turn and the iteration ran to its limit in either order; the backup
        // converged in one order only, the other answered -17.
        OrderCase{"LiquidsTakingTheReferenceInTurn",
                  "LKP",
                  {"Nitrogen", "Hydrogen", "n-Butane", "n-Dodecane"},
                  {0.33404370894618446, 0.3392525118696611, 0.081759251249637135, 0.24494452793451726},
                  123.61217401102107,
                  2.4018719511448854},
        // The backup's iteration stopped at its limit on each set: reversed,
        // a trial against the toluene-rich liquid converged onto the
        // MDEA-water liquid beside it, replaced the toluene liquid and left
        // one liquid (-17); the set of a toluene liquid then stopped 4e-11
        // short of converged, and the backup handed back its input (-17).
        // Either order: the vapour, toluene and an MDEA-water liquid at
        // G/RT -11.669.
        OrderCase{"MdeaLiquidFoundAgainOffTheToluenePlane",
                  "TKWilson/Ideal/Chemical",
                  {"Nitrogen", "Toluene", "Water", "Methyldiethanolamine"},
                  {0.32061443970016679, 0.183316565115755, 0.20570224553659219, 0.29036674964748604},
                  123.96644634710822,
                  179.31427812084038},
        // The same feed at 145 K and 3 kPa: the backup's iteration stopped
        // at its limit 6e-12 short of converged on that set in either order
        // and handed back its input (-17).
        OrderCase{"MdeaLiquidBesideTolueneAtThreeKilopascals",
                  "TKWilson/Ideal/Chemical",
                  {"Nitrogen", "Toluene", "Water", "Methyldiethanolamine"},
                  {0.32061443970016679, 0.183316565115755, 0.20570224553659219, 0.29036674964748604},
                  145.21,
                  2.99402},
        // A dense MEA-TEG phase of the vapour model, a CO-H2 liquid and a
        // butanol liquid, sum z ln f 3.2 below the CO-H2 vapour and two
        // liquids: as listed the set left after the replacement dropped a
        // liquid, the CO-H2 liquid found below it was not added to the empty
        // slot, and the flash answered -2 on the split it had left.
        OrderCase{"CarbonMonoxideLiquidBesideDenseAmineGlycolPhase",
                  "GraysonStreed",
                  {"Carbon Monoxide", "Hydrogen", "Triethylene Glycol", "1-Butanol", "Monoethanolamine"},
                  {0.2620906070766818, 0.050755305512674403, 0.28687288161360269, 0.087870979621388873,
                   0.31241022617565223},
                  131.62646162708097,
                  90715.070096786265},
        // Three dense liquids at 85 MPa: plain substitution took the error
        // sum from 8 to 736 in three steps and wandered for 400 steps in
        // either order; the rerun with the reference held converged as
        // listed only, and reversed a liquid-like vapour was lumped into a
        // liquid 0.23 apart in composition (-17).
        OrderCase{"DenseLiquidsWhereSubstitutionWanders",
                  "LKP",
                  {"Hydrogen Sulfide", "n-Heptadecane", "n-Pentane", "Methane", "Ethane"},
                  {0.041790285487236851, 0.30609887418661902, 0.17846466282888043, 0.18064405751928445,
                   0.29300211997797926},
                  133.48571914442576,
                  84892.334619610105},
        // The accelerated K steps threw the three-phase iteration between
        // error sums of 1e-11 and 3e-4 for 400 steps, and as listed the end
        // was lumped into two phases (-17; 0 at G/RT -32.450 reversed).
        OrderCase{"AcceleratedStepsThatNeverSettle",
                  "LK",
                  {"Hydrogen Sulfide", "Ammonia", "Water", "Ethylene Glycol"},
                  {0.2402535938685299, 0.24771653601008709, 0.24415406601006576, 0.26787580411131728},
                  152.01943679815699,
                  69188.162524659157},
        // As listed, a TEG-rich trial (0.93 TEG) beside a benzene-TEG gas and
        // a CO-K2CO3 liquid holding 5e-13 TEG started with that liquid's TEG
        // and converged onto it (-2 at G/RT -32.203, -32.519 with the
        // TEG-rich liquid).
        OrderCase{"TrialRichInWhatTheReferenceHoldsAsATrace",
                  "APRD",
                  {"Carbon Monoxide", "Triethylene Glycol", "Benzene", "Potassium Carbonate"},
                  {0.18648029929759477, 0.25263425915172855, 0.37070716323094594, 0.19017827831973072},
                  142.07657893244274,
                  53741.861714342609},
        // Reversed, a pure H2S trial placed beside the one alkane liquid
        // started with its 0.2 hexadecane and eicosane (K 1 for the trial's
        // traces) and collapsed onto it (-2 on one liquid at G/RT -84.226,
        // -84.271 with a dense alkane phase and an H2S liquid).
        OrderCase{"TrialTracesOfWhatTheReferenceHolds",
                  "KabadiDannerTwu",
                  {"Hydrogen Sulfide", "Propane", "n-Eicosane", "n-Hexadecane", "Ethane"},
                  {0.16031860658408811, 0.19755977252588908, 0.22845428145767821, 0.20324280698692637,
                   0.21042453244541814},
                  127.09564478016458,
                  63260.338769122798},
        // Reversed, the three-phase iteration took two liquids onto one
        // another in turn and lumped them into the feed as one liquid, an
        // H2S liquid unstable beside it (-2 at G/RT -88.351, -88.442 with a
        // dense alkane phase and an H2S liquid).
        OrderCase{"DenseAlkanePhaseBesideAnAcidGasLiquid",
                  "APRHOB",
                  {"Hydrogen Sulfide", "Carbon Monoxide", "n-Hexane", "n-Eicosane", "n-Hexadecane"},
                  {0.27702507890292727, 0.17713450023204941, 0.062500270113621692, 0.22730738306243745,
                   0.25603276768896421},
                  147.74186171381677,
                  73884.268867860577},
        // Reversed, an H2S-rich trial replaced the NH3-water liquid; the set
        // left converged an EG-rich liquid and an NH3-H2S-water one with the
        // NH3-water liquid unstable beside them and no slot for it, and the
        // flash answered -2 on the first split (sum z ln f -21.312, -21.961
        // with the EG-rich liquid in the vapour slot and the two beside it).
        OrderCase{"GlycolLiquidFillsTheVapourSlotAfterTheReplacement",
                  "APRHOB",
                  {"Hydrogen Sulfide", "Water", "Ethylene Glycol", "Ammonia"},
                  {0.23836298751303761, 0.083494131109427716, 0.11946078301084127, 0.55868209836669347},
                  129.32656473752951,
                  147.00807278082098},
        // As listed, the liquid-like vapour (nitrogen and hydrogen) moved to
        // the second liquid slot and the split's start took the glycol's ln
        // phi of -102.2 in the water-glycol liquid from the bounded
        // exponential: the phase's glycol trace came out 5.3e-35, not 6.2e-36,
        // the iteration's error (on the K it started from) called that
        // converged, and the result check found its ln f 2.15 off (-17).
        OrderCase{"TraceBesideALiquidLnPhiBeyondTheExactRange",
                  "KabadiDannerTwu",
                  {"Nitrogen", "Hydrogen", "Water", "Ethylene Glycol"},
                  {0.23017675133226945, 0.29621780840619338, 0.18112464152282265, 0.29248079873871446},
                  120.72487512226306,
                  99708.540524358657},
        // As listed, the stability test's water trial started with its own
        // 3e-41 urea, and the split of a CO2-urea liquid and water converged
        // that trace about 1e-38, where the exponent rule's ln phi fell from
        // 10.5 to 0: the iteration stepped across it to its limit and the
        // flash answered -17 (0 reversed, G/RT -52.141, three near pure phases).
        OrderCase{"UreaTraceAtTheExponentRulesTinyFraction",
                  "MSRKExp",
                  {"Carbon Dioxide", "Water", "Urea"},
                  {0.35363438189616281, 0.33294201228407089, 0.31342360581976619},
                  125.67498984851017,
                  363.29262200162248},
        // As listed, the CO2-rich trial of the EG and CO2-sulfolane liquids
        // has a gas root and found no place in the vapour slot; with it in
        // the EG liquid's slot the iteration converged an EG-sulfolane and a
        // CO2 liquid, a sulfolane-rich liquid below their plane and no slot
        // for it (-2 at G/RT -47.147, -47.253 with the sulfolane-rich liquid
        // in the vapour slot beside an EG and a CO2 liquid).
        OrderCase{"SulfolaneLiquidFillsTheVapourSlotAfterTheOtherSlot",
                  "Peng-Robinson",
                  {"Carbon Dioxide", "Ethylene Glycol", "Sulfolane"},
                  {0.37321905932311122, 0.43520493650086028, 0.19157600417602863},
                  146.08375356896775,
                  139.50237330777435},
        // Reversed, the split of an NH3-water-EG and a CO2-MDEA liquid had
        // an NH3-CO2 liquid below its plane; that trial and both liquids have
        // a gas for their vapour root, none took the vapour slot, and the
        // flash answered -2 at G/RT -30.198 (-30.476 as listed: an MDEA-CO2
        // liquid in the vapour slot beside an NH3 and a water liquid).
        OrderCase{"LiquidWithAGasRootMovesToTheVapourSlot",
                  "MSRKExp",
                  {"Carbon Dioxide", "Ethylene Glycol", "Water", "Ammonia", "Methyldiethanolamine"},
                  {0.17575063494124657, 0.092988299427840967, 0.17011110493033738, 0.43510471446631149,
                   0.12604524623426344},
                  132.079322975759,
                  130.34200112769847},
        // In either order the first run reached its limit with a dense liquid
        // in the vapour slot, 1.6e-3 off; both reruns converged two liquids
        // beside the emptied vapour slot (0.5457 and 0.4543) and were set
        // aside for it: 0 as listed with ln f 2.3e-3 apart, -17 reversed.
        OrderCase{"TwoLiquidsBesideTheEmptiedVapourSlot",
                  "BWR",
                  {"Carbon Dioxide", "Methanol", "Water", "1-Propanol", "Urea"},
                  {0.19300382468786639, 0.25460071106314758, 0.24917808976004407, 0.21493653187719414,
                   0.088280842611747748},
                  404.15782786783336,
                  72693.436383580673},
        OrderCase{"GlycolSaltLiquidBesideADenseHydrogenGas",
                  "LK",
                  {"Hydrogen", "Carbon Monoxide", "Ethylene Glycol", "Potassium Carbonate"},
                  {0.11656863144249499, 0.11010127667139244, 0.52454488588700676, 0.24878520599910575},
                  142.79233330479596,
                  78269.728271955901,
                  TOV_S_STABILITY_UNTESTED},
        // As listed, a CO-nitrogen fluid beside a 0.42 butanol liquid that
        // BWR has no liquid root for threw the split between one phase and
        // three for 400 steps in each run, and the feed was left as one
        // phase (-1); reversed, the first run ended on two phases that
        // Newton's step converged (G/RT -13.061, a 0.26 butanol liquid).
        OrderCase{"ButanolLiquidNearWhereItsRootEnds",
                  "BWR",
                  {"Nitrogen", "Carbon Monoxide", "1-Butanol"},
                  {0.17027528078770607, 0.75137408664990013, 0.078350632562393718},
                  154.09341337073295,
                  67611.942245743587,
                  TOV_S_STABILITY_UNTESTED},
        // As listed, a vapour slot of 0.0021 equal to the alkane liquid, the
        // reference, was lumped into that liquid; the N2 gas the stability
        // test found then took the vapour slot as the reference and was lost
        // again in the iteration: -2 at G/RT -65.349404, -65.350870 reversed
        // (an N2 gas, a CO2 liquid and the alkane liquid).
        OrderCase{"LumpedVapourSlotHandsOnTheReference",
                  "ZSRK",
                  {"Nitrogen", "Carbon Dioxide", "n-Octadecane", "n-Octane", "Propane", "n-Eicosane"},
                  {0.13526766374688859, 0.19770220080813253, 0.070434694754942184, 0.26367739554228653,
                   0.17406202818402297, 0.15885601696372723},
                  154.38940931898637,
                  1167.765065246926},
        // Near the mixture's critical point the two liquids converged in a
        // few steps while the empty vapour slot's K walked off the saddle
        // between them; it took a share of the split and threw it about to
        // the limit, and as listed the flash answered that end (G/RT
        // -17.908435, ln f 4e-3 apart; -17.908580 reversed, the two liquids).
        OrderCase{"EmptyVapourSlotOffTheSaddleNearTheCriticalPoint",
                  "APRHOB",
                  {"Hydrogen Sulfide", "Carbon Monoxide", "Water", "Ammonia"},
                  {0.20488663295138096, 0.11611366179061916, 0.42084379833659652, 0.25815590692140333},
                  531.31382759656924,
                  54071.086913389096},
        // Reversed, the vapour's hydrogen trace stood at the bounded ratio
        // (1.1e-44 for 1e-65) beside a hydrogen-water liquid, and a pure
        // hydrogen liquid of that liquid's ln phi lay 48 below the vapour's
        // plane: placed, it collapsed onto the liquid at every try and the
        // free water was never found (-2 at G/RT -23.692, -24.907 with a
        // hydrogen liquid and free water beside the ammonia-toluene vapour).
        OrderCase{"FreeWaterBesideAHydrogenLiquid",
                  "BK10",
                  {"Hydrogen", "Water", "Ammonia", "Toluene"},
                  {0.20872212315997635, 0.06525803388356477, 0.28118301181545935, 0.44483683114099959},
                  145.10805565267353,
                  53713.354278628613},
        // A butanol phase beside a CO2-water-toluene-MEA liquid whose ln f
        // is not its G's derivative (0.85 off along CO2): reversed, the
        // stability test's water trial wandered to its limit on a 0.9997 CO2
        // liquid 3.1 below that plane, the three phases did not converge and
        // the flash answered -17; as listed it ended above the plane (0 at
        // G/RT -264.945).
        OrderCase{"WanderedTrialBelowAnAmineLiquidsPlane",
                  "Amine",
                  {"Carbon Dioxide", "Water", "Toluene", "1-Butanol", "Monoethanolamine"},
                  {0.292706126583066, 0.19941483420087749, 0.097728307882339313, 0.23691041709832833,
                   0.17324031423538885},
                  140.75827567841773,
                  69429.260957556718},
        // Reversed, the H2S liquid sat in the vapour slot without a vapour
        // root in the first runs; the last converged it and the alcohol
        // liquid in the liquid slots in 15 steps, while the empty vapour
        // slot, the alcohol liquid again, kept a common ln K near -2960 and
        // ran to the limit (-1; G/RT -36.604 as listed, the alcohol liquid in
        // the vapour slot).
        OrderCase{"AlcoholLiquidBesideHydrogenSulfideLiquid",
                  "LKP",
                  {"Hydrogen Sulfide", "Methanol", "Ethanol"},
                  {0.31117763646051055, 0.22340409536320527, 0.46541826817628418},
                  143.62400153146072,
                  376.79323403634072},
        // As listed, the CO2-rich trial beside a methanol liquid and a CO2-
        // K2CO3 liquid converged to three phases, 0.13 water still in the
        // methanol liquid and free water 2.4 RT below their plane with no
        // slot left: -2 at G/RT -33.885, where reversed the same start ended
        // on a CO2-methanol liquid, the CO2-K2CO3 liquid and free water
        // (-34.126).
        OrderCase{"FreeWaterWithNoSlotLeftBesideACarbonDioxidePhase",
                  "RK",
                  {"Carbon Dioxide", "Water", "Methanol", "Potassium Carbonate"},
                  {0.25927530492998635, 0.11977977156080059, 0.58523327038529394, 0.035711653123918975},
                  143.64236512623609,
                  65642.049518469212},
        // The two liquids converge at once while the empty slot's error rises
        // 3.5 % a step: it forms a third liquid (0.166 of the feed) where the
        // run goes on, and a stop beside it left -2 in either order.
        OrderCase{"EmptySlotOnItsWayToAThirdLiquid",
                  "vanLaar/Ideal/Chemical",
                  {"Nitrogen", "Carbon Monoxide", "1-Propanol", "Toluene", "Diethanolamine"},
                  {0.0690008, 0.318331, 0.185857, 0.283628, 0.143184},
                  443.5,
                  2642.19},
        // Hydrogen over a toluene and a glycol-DEA liquid at 92 MPa: the
        // Henry hydrogen's standard state moves with the solvents, so the
        // toluene liquid's ln f (0.017 H2) lie up to 0.26 off its G's
        // gradient. Substitution wandered to its limit in both orders and
        // Newton's step from the first split, G rising at its shortest,
        // gave up; the backup found the split as listed only (G/RT -8.968,
        // -17 reversed).
        OrderCase{"HenryHydrogenOverTolueneAndGlycolLiquids",
                  "TKWilson/Ideal/Chemical",
                  {"Hydrogen", "Toluene", "Ethylene Glycol", "Diethanolamine"},
                  {0.57206241695041138, 0.28421766715015795, 0.080628615607392831, 0.06309130029203773},
                  158.55125512711439,
                  92362.122418138213},
        // The model has no root for a liquid above about 0.75 sulfur and the
        // equilibrium liquid holds 0.711. As listed the K steps went between
        // a rooted 0.17 vapour split and a rootless 0.77 sulfur liquid, the
        // halvings toward that reference landing back on the same split, to
        // the limit (-1; 0 reversed, G/RT -21.661, a 0.362 vapour).
        OrderCase{"SulfurLiquidBesideTheEdgeOfItsRoot",
                  "BWRS",
                  {"Hydrogen Sulfide", "Nitrogen", "Methanol", "Sulfur"},
                  {0.094651006824540043, 0.35522822928677672, 0.096576900638481109, 0.45354386325020213},
                  427.25895493266972,
                  1127.1384357387692},
        // Two liquids the vapour model has roots for on one side only: an
        // H2S liquid beside an alcohol-TEG liquid. Reversed, the second
        // liquid started TEG-rich and fell back onto the alcohol liquid while
        // the H2S liquid, rootless in the vapour slot, ran every run to the
        // limit (-1; 0 as listed, G/RT -56.033, 0.987 H2S).
        OrderCase{"HydrogenSulfideLiquidRootlessInTheVapourSlot",
                  "LK",
                  {"Hydrogen Sulfide", "1-Butanol", "1-Propanol", "Triethylene Glycol"},
                  {0.16718364476565092, 0.064744877567828887, 0.439337625729875, 0.32873385193664512},
                  131.06926334815921,
                  189.75037245158163},
        // As listed, the toluene guess found a toluene-rich trial below the
        // plane of a CO2 vapour and a toluene-EG liquid, and every set from
        // it fell back onto that split (-2 at sum z ln f -16.389); reversed,
        // the EG guess comes first and forms the EG liquid beside the vapour
        // and a toluene-rich liquid (-16.477).
        OrderCase{"GlycolLiquidTheFirstTrialMisses",
                  "SULFON",
                  {"Carbon Dioxide", "Toluene", "Ethylene Glycol"},
                  {0.48777233576861967, 0.28454887052031913, 0.2276787937110612},
                  141.27209007961298,
                  742.14428282432459},
        // As listed, a liquid-like phase left in the vapour slot moved to a
        // liquid slot for a gas the stability test found, with K 1 for what
        // it holds and the reference liquid holds below 1e-10; its first K
        // step lost that compound and the set failed. Water at 3.5e-11 in
        // the CO-benzene liquid: -2 at G/RT -29.046, -29.065 with a CO gas.
        OrderCase{"WaterMovedOutOfTheVapourSlotBesideACarbonMonoxideGas",
                  "ESRK",
                  {"Carbon Monoxide", "Benzene", "Water"},
                  {0.16112466809655451, 0.61547470344375788, 0.22340062845968758},
                  141.5054337124775,
                  64684.861727994903},
        // A benzene-H2S phase moved for an H2S gas beside a water-sulfolane
        // liquid of 1.1e-12 benzene: -2 at -40.876, -41.293 with the
        // benzene-H2S phase in the vapour slot, water and an H2S-sulfolane
        // liquid.
        OrderCase{"BenzenePhaseMovedOutOfTheVapourSlotBesideWaterAndSulfolane",
                  "ESRK",
                  {"Hydrogen Sulfide", "Benzene", "Water", "Sulfolane"},
                  {0.17283694209913258, 0.3284195424030199, 0.28299660476905042, 0.21574691072879704},
                  133.6117452512714,
                  648.64841277725588},
        // As listed, a benzene-propanol liquid moved for a CO gas beside an
        // EG liquid of 1.9e-26 benzene, itself 7e-19 EG: K 1 for both, too
        // little of either for a placed trial to keep its ratio, and the CO
        // gas the iteration started with went benzene-rich and empty (-2 at
        // G/RT -61.781, -61.797 with the gas).
        OrderCase{"BenzeneLiquidMovedBesideGlycolOfFarSmallerTraces",
                  "KabadiDannerTwu",
                  {"Carbon Monoxide", "Ethylene Glycol", "1-Propanol", "Benzene"},
                  {0.099253700267223452, 0.51859827627137334, 0.060771636997699337, 0.32137638646370376},
                  126.85256037721476,
                  90105.907563904228},
        // As listed, a nitrogen gas, an alkane and an H2S liquid, with a
        // nitrogen-octane liquid 0.19 RT below their plane and no slot for
        // it: in the H2S liquid's place, the liquid of largest G, the set
        // lost the H2S liquid, and the flash answered -2 (G/RT -101.102,
        // -101.114 with the H2S, alkane and nitrogen-octane liquids).
        OrderCase{"FurtherLiquidTakesTheGasPlaceNotTheLiquidOfLargestGibbs",
                  "DIPA",
                  {"Hydrogen Sulfide", "Nitrogen", "n-Octane", "n-Eicosane", "n-Heptadecane"},
                  {0.25522884605578278, 0.11823648318937667, 0.04359377412706851, 0.34107202470684828,
                   0.24186887192092371},
                  157.88313525582674,
                  4348.9993284501088},
        // The backup converged an H2S liquid (0.987) in the vapour slot beside
        // an NH3-water and a K2CO3 liquid, G/RT -18.8505, and lumped it into
        // the K2CO3 liquid for want of a liquid slot; the polish of that lump
        // stood 1.03 RT above the three liquids and the flash refused it
        // (-17).
        OrderCase{"HydrogenSulfideLiquidKeptInTheVapourSlotBesideTwoLiquids",
                  "APRD",
                  {"Hydrogen Sulfide", "Ammonia", "Water", "Potassium Carbonate"},
                  {0.290527, 0.138496, 0.219553, 0.351424},
                  136.693097,
                  1939.28},
        // The moved phase may have to shed what it holds: a CO-CO2 liquid
        // (0.661 CO) moved beside an alkane liquid of 4.35e-17 CO becomes
        // the CO2 liquid of the equilibrium, which K 1 for the CO lets it
        // do (G/RT -72.792); held at its ratio to that trace, the CO stayed
        // and the flash answered -2 at -72.669.
        OrderCase{"CarbonMonoxideLiquidMovedOutOfTheVapourSlotShedsItsCarbonMonoxide",
                  "LKP",
                  {"Carbon Monoxide", "Carbon Dioxide", "n-Nonane", "n-Eicosane", "n-Hexane", "n-Decane"},
                  {0.24310587903752548, 0.12465247902113029, 0.035203656025336427, 0.25052297755210895,
                   0.20479516417297786, 0.14171984419092101},
                  139.61752259384517,
                  20137.527074704769},
        // A CO2 liquid beside an alcohol liquid, the second liquid slot lumped
        // into the first. Reversed, the polish started the CO2 phase in the
        // vapour slot with a vapour root (0.663 CO2) and its steps toward
        // the liquid ran off it, every halving rootless (-1; 0 as listed,
        // G/RT -36.707, 0.945 CO2).
        OrderCase{"CarbonDioxideLiquidPolishRunsOffTheVapourRoot",
                  "LK",
                  {"Carbon Dioxide", "Methanol", "1-Butanol", "1-Propanol", "Diethanolamine"},
                  {0.30706572480999644, 0.33623582749380404, 0.16978981863924375, 0.14873027035378106,
                   0.038178358703174813},
                  147.96013557299557,
                  396.92810653770988},
        // Reversed, a vapour, a benzene-propanol liquid and near pure water
        // converged with a propanol-water trial 0.25 RT below their plane;
        // in the water liquid's place it converged to the listed order's
        // split, which was refused because the liquid model puts the N2-H2
        // gas 10.7 RT higher (-2, sum z ln f -4.69158 for the -4.72803 of
        // the listed order).
        OrderCase{"FurtherLiquidBesideAGasTheLiquidModelPutsHigher",
                  "UNIFAC/Ideal/HC",
                  {"Nitrogen", "Hydrogen", "Benzene", "1-Propanol", "Water"},
                  {0.29229895616872226, 0.30824697862606021, 0.31793036224531263, 0.054988167045634695,
                   0.026535535914270034},
                  126.47696054869974,
                  285.16893677945762},
        // Reversed, the first run wandered between a hydrogen gas and a
        // rootless sulfur liquid to the limit; the rerun with the reference
        // held converged the listed order's split (a 0.321 hydrogen-sulfur
        // phase beside the ethanol-benzene liquid) with that liquid in two
        // slots, and was set aside (-1).
        OrderCase{"RerunsSplitWithOneLiquidInTwoSlots",
                  "BWR",
                  {"Hydrogen", "Ethanol", "Benzene", "Sulfur"},
                  {0.32525834799837305, 0.24262996612022539, 0.28064527807277756, 0.151466407808624},
                  366.69237731691777,
                  60939.095656512276,
                  TOV_S_STABILITY_UNTESTED},
        // The feed as one liquid is unstable to pure water (17.3 RT below its
        // plane) and to a toluene-N2 liquid (0.67 RT below). Reversed, the
        // toluene trial came first, the three-phase iteration from it ran to
        // its limit and the flash answered -17; as listed a N2 gas, near pure
        // water and a toluene-SO2 liquid.
        OrderCase{"WaterTrialDeeperThanTheTolueneTrialFoundFirst",
                  "APRNGL",
                  {"Nitrogen", "Water", "Toluene", "Sulfur Dioxide"},
                  {0.20796556085629428, 0.22112033059596042, 0.40102851930335309, 0.16988558924439207},
                  126.77739215678042,
                  4170.9341654548234},
        OrderCase{"CarbonDioxideLiquidTrialFillsTheVapourSlot",
                  "ZSRK",
                  {"Carbon Dioxide", "Hydrogen Sulfide", "n-Hexadecane", "Methane", "n-Pentane"},
                  {0.31199125598919458, 0.30137314062483406, 0.055913778284164932, 0.19311328081515938,
                   0.13760854428664701},
                  127.98847011702792,
                  245.34491413515923},
        // Reversed, the octadecane guess against the liquid beside the N2
        // gas came first and ended 2.9e-4 RT below the plane near that
        // liquid; the three phases from it stood unstable at the phase limit
        // (-2 at G/RT -31.568, -31.692 as listed with an H2S liquid from the
        // H2S trial, 1.38 RT below).
        OrderCase{"HydrogenSulfideTrialDeeperThanTheShallowAlkaneTrial",
                  "MDEA",
                  {"Nitrogen", "Hydrogen Sulfide", "Propane", "Ethane", "n-Octadecane"},
                  {0.19784300957855014, 0.24050052132362709, 0.23644389379062589, 0.20132433262467342,
                   0.12388824268252346},
                  129.72273571659662,
                  84179.320128998341},
        // An alkane liquid made the vapour beside an H2S liquid, with a CO2
        // liquid of 0.1 % 5.3e-4 RT below their plane: as listed the backup
        // missed it (-2), reversed the arranged split went untested (0 on
        // the unstable split, G/RT 1.2e-6 above the three liquids).
        OrderCase{"CarbonDioxideLiquidBesideAlkaneLiquidMadeVapour",
                  "Advanced_Peng-Robinson",
                  {"Hydrogen Sulfide", "Carbon Dioxide", "n-Heptane", "n-Butane"},
                  {0.48909995891424773, 0.18811505982190799, 0.15350452569055531, 0.16928045557328905},
                  145.88252821606352,
                  571.92994332499677},
        // The gas, a toluene and a glycol liquid: substitution cycles in
        // either order, and Newton's method from the first split, on a G the
        // Henry compounds' ln f are not the gradient of, converged reversed
        // only; as listed the flash answered its last iterate (-17, the CO2
        // ln f 3.09 apart).
        OrderCase{"ThreePhasesSubstitutionCyclesAround",
                  "vanLaar/Ideal/Chemical",
                  {"Carbon Dioxide", "Hydrogen", "Ethylene Glycol", "Toluene"},
                  {0.33068236084824704, 0.15632283619860077, 0.34486968027181514, 0.16812512268133709},
                  121.46200541890782,
                  60665.984150634715},
        // A vapour and a nonane liquid: as listed the backup converged the
        // liquid in the second liquid slot, which carried the empty vapour
        // phase's label, and moved ahead it read its ln f on the vapour
        // model (-17).
        OrderCase{"LiquidInASlotLabelledVapour",
                  "ChaoSeader",
                  {"Nitrogen", "Carbon Dioxide", "n-Nonane", "Ethane"},
                  {0.32771926861154965, 0.12547964450105603, 0.25945643198256146, 0.28734465490483285},
                  131.83992046586275,
                  3460.8122576595802},
        // No liquid root for the polar-rich liquids over most compositions.
        // Reversed, the first run converged a vapour and a liquid after its
        // rootless halvings, the H2S liquid the test found beside them
        // formed no set, and the flash answered -1; as listed the runs
        // reached their limit and Newton's method from the first split gave
        // three phases (0.189, 0.680, 0.131).
        OrderCase{"ThreePhasesOnlyNewtonFromTheFirstSplitReaches",
                  "BWRS",
                  {"Carbon Monoxide", "Hydrogen Sulfide", "Water", "Methanol"},
                  {0.44741227162317998, 0.42428255242526036, 0.086017377427393585, 0.042287798524166087},
                  137.28935844971306,
                  1500.2507108593004},
        // The two-phase helper gave up with the feed as one liquid. Reversed,
        // the butanol guess came first (near pure sulfur, 21.2 RT below the
        // plane), every run from it failed (-1), and the H2S-CO2 trial (1.72
        // RT below) that the listed order starts from was never tried.
        OrderCase{"SulfurTrialAheadOfTheHydrogenSulfideTrial",
                  "LKP",
                  {"Hydrogen Sulfide", "Carbon Dioxide", "1-Butanol", "Sulfur"},
                  {0.29044156454862508, 0.29333576230813874, 0.32249360605453847, 0.093729067088697743},
                  146.37672721442593,
                  415.21763612385877}),
    CaseName);

// An ideal-gas vapour's standard state is the pure compound's vapour at its
// vapour pressure, so ln f0 = ln Psat wherever Psat lies within e^+-100 (the
// bounded exponential is exact there), in either order.
TEST(CompoundOrderStandardState, EachHeavyCompoundKeepsItsOwnVapourPressure)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    const OrderCase c{"",
                      "UNIQUAC/Ideal",
                      {"Carbon Monoxide", "Hydrogen Sulfide", "Benzene", "Ethylene Glycol", "1-Butanol",
                       "Potassium Carbonate"},
                      {2.461e-09, 0.052646, 0.20393, 0.054926, 0.39222, 0.29628},
                      128.5884132552975,
                      1.5066543010655815};
    std::array<std::vector<double>, 2> lnPhi;
    for (bool reversed : {false, true}) {
        OrderedSession session(c, reversed);
        const std::vector<double> lnPsat = session.LiquidArray(c.T, c.P, 32);
        const std::vector<double> lnF0 = session.LiquidArray(c.T, c.P, 6);
        for (size_t i = 0; i < lnPsat.size(); ++i) {
            if (std::fabs(lnPsat[i]) >= 100.0) continue;
            EXPECT_NEAR(lnF0[i], lnPsat[i], 1e-9) << c.compounds[i] << (reversed ? " (reversed)" : "");
        }
        lnPhi[reversed ? 1 : 0] = session.LiquidArray(c.T, c.P, 4);
    }
    for (size_t i = 0; i < lnPhi[0].size(); ++i) EXPECT_NEAR(lnPhi[0][i], lnPhi[1][i], 1e-9) << c.compounds[i];
    hosttest::Terminate();
}

}  // namespace compound_order
