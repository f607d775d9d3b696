#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "oil/OilManager.h"

namespace {

struct Step {
    const char* line;
    bool ok;
    const char* result;
    const char* status;
};

template <size_t N>
void RunSteps(OilManager& m, const Step (&steps)[N])
{
    for (const Step& s : steps) {
        std::string status, result;
        const bool ok = m.Command(s.line, status, result);
        EXPECT_EQ(ok, s.ok) << s.line;
        EXPECT_EQ(result, s.result) << s.line;
        EXPECT_EQ(status, s.status) << s.line;
    }
}

TEST(OilDistributionCommands, CreateEditReadAndDelete)
{
    OilManager m;
    const Step steps[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
        {"AddLightEnds O1 A1 PROPANE 0.5", true, "Added Light Ends Point to (O1,A1)", "OK"},
        {"GetNameFromAssayColl O1 A1 x Distributions 0", true, "", "Error"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "", "OK"},
        {"GetDistributionBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEPCT;MASSPCT;MOLEPCT", "OK"},
        {"GetDistributionMixRuleBasisOptions", true, "VOLUME;MASS;MOLE;VOLUMEFLOW;MASSFLOW;MOLEFLOW", "OK"},
        {"GetDistributionMixRuleOptions", true, "MIX1;MIX2;MIX3;MIX4;MIX5", "OK"},
        {"CreateDistribution O1 A1 Pour", true, "Created Distribution Pour", "OK"},
        {"CreateDistribution O1 A1 Pour", true, "Created Distribution Pour", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour", true,
         "Pour;O1;A1;VOLUMEPCT;VOLUME;;MIX1;;;;-12321;-12321;-1.23210e+004;1.00000e+000;1.00000e+000;2.98150e+002;0;Yes;",
         "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkSpec", true, "0", "OK"},
        {"EditDistribution O1 A1 Pour BulkValue 250", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkSpec", true, "1", "OK"},
        {"GetValueFromDistribution O1 A1 Pour BulkValue", true, "2.5000000e+002", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Colour", true, "", "Error"},
        {"EditDistribution O1 A1 Pour Colour red", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour Process No", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Process", true, "No", "OK"},
        {"EditDistribution O1 A1 Pour Process no", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Process", true, "Yes", "OK"},
        {"EditDistribution O1 A1 Pour Type MIX3", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour e2 0.5x", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour Dimension K", true, "Edited Distribution Pour", "OK"},
        {"GetValueFromDistribution O1 A1 Pour e2", true, "5.0000000e-001", "OK"},
        {"GetValueFromDistribution O1 A1 Pour Type", true, "MIX3", "OK"},
        {"GetValueFromDistribution O1 A1 Pour T", true, "2.9815000e+002", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 0 1", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 50 2", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour AddPoint 100", false, "Invalid index for token vector",
         "Exception found executing command EditDistribution O1 A1 Pour AddPoint 100"},
        {"EditDistribution O1 A1 Pour EditPoint 1 100 3", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour EditPoint 2 7 7", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionData O1 A1 Pour", true, "0.00000e+000;1.00000e+000;1.00000e+002;3.00000e+000", "OK"},
        {"EditDistribution O1 A1 Pour DeletePoint -1", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour DeletePoint 0", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionData O1 A1 Pour", true, "1.00000e+002;3.00000e+000", "OK"},
        {"EditDistribution O1 A1 Pour EditPureComponentData 0 42", true, "Edited Distribution Pour", "OK"},
        {"EditDistribution O1 A1 Pour EditPureComponentData 1 43", true, "Edited Distribution Pour", "OK"},
        {"GetDistributionCmpTable O1 A1 Pour", true, "PROPANE;4.20000e+001", "OK"},
        {"GetDistributionPseudoTable O1 A1 Pour", true, "", "OK"},
        {"GetDistributionData O1 A1 Missing", true, "", "OK"},
        {"GetDistributionCurve O1 A1 Pour", true, "", "OK"},
        {"GetDistributionCurve O9 A1 Pour", true, "Error in GetDistributionCurve", "Error"},
        {"GetDistributionScalarParameters O1 A1 Missing", true, "", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour NoBlend", true,
         "Invalid blend name in GetDistributionScalarParameters", "OK"},
        {"GetDistributionScalarParameters O1 A1 Pour -12321", true,
         "Pour;O1;A1;VOLUMEPCT;VOLUME;;MIX3;K;;;-12321;-12321;2.50000e+002;1.00000e+000;5.00000e-001;2.98150e+002;1;Yes;",
         "OK"},
        {"EditDistribution O1 A1 Pour Name Cloud", true, "Edited Distribution Cloud", "OK"},
        {"EditDistribution O1 A1 Cloud SpecialInstruction all", true, "Edited Distribution Cloud", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "Cloud;Pour;", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions all", true, "Cloud;", "OK"},
        {"GetNamesFromAssayColl O9 A1 x Distributions All", true, "Error in GetNamesFromAssayColl", "Error"},
        {"GetNamesFromAssayColl O1 A1 x Blends All", true, "Error in GetNamesFromAssayColl", "Error"},
        {"GetNamesFromAssayColl O1 A1 Distributions", false, "Invalid index for token vector",
         "Exception found executing command GetNamesFromAssayColl O1 A1 Distributions"},
        {"GetIndexFromAssayColl O1 A1 x Distributions Pour", true, "1", "OK"},
        {"GetIndexFromAssayColl O1 A1 x Distributions Missing", true, "-12321", "OK"},
        {"GetIndexFromAssayColl O1 A1 x Ranges Pour", true, "", "Error"},
        {"GetNameFromAssayColl O1 A1 x Distributions 1", true, "Pour", "OK"},
        {"GetNameFromAssayColl O1 A1 x Distributions 2", true, "", "Error"},
        {"GetNameFromAssayColl O1 A1 x Distributions 0", true, "Cloud", "OK"},
        {"GetNameFromAssayColl O1 A1 x Ranges 0", true, "Cloud", "OK"},
        {"DeleteDistribution O1 A1 Missing", true, "Deleted Distribution Missing", "OK"},
        {"DeleteDistribution O1 A1 Cloud", true, "Deleted Distribution Cloud", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions All", true, "Pour;", "OK"},
        {"EditDistribution O1 A1 Cloud Name X", false, "Could not find distribution named Cloud",
         "Exception found executing command EditDistribution O1 A1 Cloud Name X"},
        {"GetValueFromDistribution O1 A1 Cloud Name", false, "Could not find distribution named Cloud",
         "Exception found executing command GetValueFromDistribution O1 A1 Cloud Name"},
        {"CreateDistribution O1 A9 Pour", false, "Could not find assay named A9",
         "Exception found executing command CreateDistribution O1 A9 Pour"},
        {"DeleteDistribution O1 A1", false, "Invalid index for token vector",
         "Exception found executing command DeleteDistribution O1 A1"},
    };
    RunSteps(m, steps);
    // The second distribution of the name was never touched.
    const KYRAssay& a = *m.oils[0]->assays[0];
    ASSERT_EQ(a.distributions.size(), 1u);
    EXPECT_EQ(a.distributions[0]->bulkValue, -12321.0);
    EXPECT_EQ(a.distributions[0]->name, "Pour");
}

TEST(OilDistributionCommands, BlendCopiesAnswerForTheirOwnDistributions)
{
    OilManager m;
    const Step setup[] = {
        {"AddOil O1", true, "Added Oil O1", "OK"},
        {"AddAssay O1 A1", true, "Added Assay A1 to Oil O1", "OK"},
        {"CreateDistribution O1 A1 Visc", true, "Created Distribution Visc", "OK"},
    };
    RunSteps(m, setup);
    KYROilNode& oil = *m.oils[0];
    auto blend = std::make_unique<KYRBlend>(&oil);
    blend->name = "B1";
    blend->assays.push_back(CopyAssay(*oil.assays[0]));
    KYRDistributedProperty& copy = *blend->assays[0]->distributions[0];
    copy.specialInstruction = "KinematicViscosityV";
    copy.cutRecords = {{0.4, 3.0, 0.0, 0.0}, {0.6, 5.0, 0.0, 0.0}};
    oil.blends.push_back(std::move(blend));
    oil.blends.push_back(std::make_unique<KYRBlend>(&oil));
    oil.blends.back()->name = "Empty";

    const Step steps[] = {
        {"GetDistributionCurve O1 A1 Visc", true, "", "OK"},
        {"GetDistributionCurve O1 A1 Visc B1", true, "2.00000e-001;3.00000e+000;7.00000e-001;5.00000e+000;", "OK"},
        {"GetDistributionCurve O1 A1 Visc Empty", true, "Error in GetDistributionCurve", "Error"},
        {"GetNamesFromAssayColl O1 A1 B1 Distributions KinematicViscosityV", true, "Visc;", "OK"},
        {"GetNamesFromAssayColl O1 A1 x Distributions KinematicViscosityV", true, "", "OK"},
        {"GetDistributionScalarParameters O1 A1 Visc B1", true,
         "Visc;O1;A1;VOLUMEPCT;VOLUME;;MIX1;;;KinematicViscosityV;-12321;-12321;-1.23210e+004;1.00000e+000;"
         "1.00000e+000;2.98150e+002;0;Yes;",
         "OK"},
        {"GetDistributionScalarParameters O1 A1 Visc Empty", false, "Could not find assay named A1",
         "Exception found executing command GetDistributionScalarParameters O1 A1 Visc Empty"},
        {"GetIndexFromAssayColl O1 A1 B1 Distributions Visc", true, "0", "OK"},
    };
    RunSteps(m, steps);
}

}  // namespace
