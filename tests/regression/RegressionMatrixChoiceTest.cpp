// The package-model table walked against the live built-in packages: the
// matrix each (package, data kind) reaches, and the rows that reach none.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/PackageMatrixList.h"
#include "regression/RegressionMatrixChoice.h"
#include "regression/RegressionSystem.h"
#include "tovpkg.h"

namespace {

using RegressionMatrixChoices = regressiontest::StartedSystem;

std::string Row(const std::string& package, const std::string& kind) { return package + " / " + kind; }

TEST_F(RegressionMatrixChoices, EveryTableRowReachesAMatrixOrIsRefused)
{
    std::set<std::string> refused;
    // A package's rows are contiguous: one live package at a time (the
    // system allows only a few).
    std::string current;
    long handle = -1, code = 0;
    for (const RegressionPkgMatrixRow& row : RegressionPkgMatrix()) {
        if (row.packageName != current) {
            if (handle >= 0) TovDeletePkg(&handle, &code);
            current = row.packageName;
            handle = -1;
            if (current != "q") TovAddPkgFromName(current.c_str(), &handle, &code);
            if (code != 0) handle = -1;
        }
        if (row.packageName == "q") break;
        if (handle < 0) {  // no package of that name to regress
            refused.insert(Row(row.packageName, row.dataKind));
            continue;
        }
        const RegressionMatrixChoice choice = ChooseRegressionMatrix(handle, row.packageName, row.dataKind);
        if (!choice.Reaches()) {
            refused.insert(Row(row.packageName, row.dataKind));
            EXPECT_NE(choice.refusal.find(row.modelName), std::string::npos) << choice.refusal;
            continue;
        }
        EXPECT_EQ(choice.tableModel, row.modelName);
        if (choice.matrix == "Pure" || choice.matrix == "Special") continue;
        long panes = -12321;
        TovGetNumberOfPanes(&handle, choice.matrix.c_str(), &panes, &code);
        EXPECT_GE(panes, 1) << Row(row.packageName, row.dataKind) << " -> " << choice.matrix;
        EXPECT_EQ(choice.panes, panes);
    }
    std::string listed;
    for (const std::string& r : refused) listed += "\n  " + r;
    std::set<std::string> expected;
    const auto add = [&](std::initializer_list<const char*> packages, std::initializer_list<const char*> kinds) {
        for (const char* package : packages)
            for (const char* kind : kinds) expected.insert(Row(package, kind));
    };
    // No built-in package is named "APRCO2": its 13 rows have no package.
    add({"APRCO2"}, {"VLE", "Pure", "Viscosity", "HE", "SE", "GE", "AE", "UE", "VE", "CpE", "CvE", "SoundSpeed",
                     "MassDensity"});
    // No built-in package carries a viscosity matrix ("KYRViscosityExcess1").
    add({"Advanced_Peng-Robinson", "Ge_Peng-Robinson", "NGLPR", "APRNGL", "APRLK", "BWRS", "BWR", "LKP", "LK",
         "MSRKExp", "ESRK", "RefinerySRK", "RefinerySRKLK", "RefineryAPR", "Margules/Ideal/Chemical",
         "vanLaar/Ideal/Chemical", "Margules4/Ideal/Chemical", "Wilson/Ideal/Chemical", "TKWilson/Ideal/Chemical",
         "NRTL/Ideal/Chemical", "UNIQUAC/Ideal/Chemical", "FATTY", "IdealLiquid/Ideal/Chemical",
         "UNIFAC/Ideal/Chemical", "Steam95", "ChaoSeader", "GraysonStreed", "MaxwellBonell", "NH3FlueGasTreating",
         "Amine2", "Amine", "PhysicalSolvent"},
        {"Viscosity"});
    // The table's excess-volume matrix "KYRVESimple": no package carries it,
    // and these kinds have a model of their own in the table, not the
    // phase-equilibrium one, so the mixing rule's pairs do not stand in.
    add({"UNIQUAC/Ideal", "UNIQUAC/Ideal/HC", "Wilson/Ideal/HC", "NRTL/Ideal/HC", "Margules/Ideal/HC",
         "vanLaar/Ideal/HC", "TKWilson/Ideal/HC", "IdealLiquid/Ideal/HC", "Margules4/Ideal/HC", "UNIFAC/Ideal/HC",
         "MargulesSour", "FATTY", "IdealLiquid/Ideal/Chemical", "Margules/Ideal/Chemical", "vanLaar/Ideal/Chemical",
         "Margules4/Ideal/Chemical", "Wilson/Ideal/Chemical", "TKWilson/Ideal/Chemical", "NRTL/Ideal/Chemical",
         "UNIQUAC/Ideal/Chemical", "UNIFAC/Ideal/Chemical", "MaxwellBonell", "RefinerySRK", "RefinerySRKLK",
         "RefineryAPR"},
        {"VE", "MassDensity"});
    // "NGLPR" translates no volume: it carries no "KYRMathiasDensity".
    add({"NGLPR"}, {"VE", "MassDensity"});
    // "Steam95" carries no interaction matrix at all.
    add({"Steam95"}, {"Henry"});
    EXPECT_EQ(refused, expected) << "refused:" << listed;
    EXPECT_EQ(refused.size(), 98u);
}

// The matrix named as target and a variable bound through the data kind
// meet at the same matrix: the variable is fitted, and written there.
TEST_F(RegressionMatrixChoices, TargetByMatrixNameAndVariableByKindMeet)
{
    KYRRegressionCase c;
    KYRPropertySet set(&c);
    set.components = {"CARBON DIOXIDE", "N-BUTANE"};
    set.comparePackages = {"Peng-Robinson"};
    set.regPack = std::make_unique<KYRRegPack>(KYRRegPackSetup{"Peng-Robinson", "", set.components, {"P", "T"}});
    ASSERT_TRUE(set.regPack->Ready());
    set.propertyTargets = {"KYRPR", "VLE"};
    auto v = std::make_unique<KYRRegressionVariable>();
    v->property = "VLE";
    v->i = 0;
    v->j = 1;
    v->k = 0;
    v->initialValue = 0.07;
    v->name = "kij";
    set.variables.push_back(std::move(v));
    set.SetUpKijMatrices();
    EXPECT_EQ(set.targetMatrices, std::vector<std::string>{"KYRPR"});
    ASSERT_EQ(set.fittedVariables.size(), 1u) << set.regressionNotes;
    EXPECT_EQ(set.variables[0]->property, "KYRPR");
    set.ApplyParameterValues(nullptr);
    long handle = set.regPack->packageHandle, i = 0, j = 1, pane = 0, code = 0;
    double value = 0.0;
    TovGetBinaryPairValue(&handle, "KYRPR", &i, &j, &pane, &value, &code);
    EXPECT_DOUBLE_EQ(value, 0.07);
    EXPECT_EQ(set.regressionNotes.find("is not an interaction matrix"), std::string::npos) << set.regressionNotes;
}

}  // namespace
