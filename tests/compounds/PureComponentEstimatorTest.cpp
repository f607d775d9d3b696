#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "compounds/ChemicalFamilies.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVPureComponentEstimator.h"
#include "foundation/WordReader.h"

namespace {

TOVPureComponent ReadCompound(const std::string& strings, const std::string& doubles)
{
    std::istringstream in("BeginStringVariable " + strings + " EndStringVariable BeginDoubleVariable " + doubles +
                          " EndDoubleVariable EndComponentMapping");
    WordReader reader(in, nullptr);
    return TOVPureComponent(reader);
}

class PureComponentEstimatorRun : public ::testing::Test {
protected:
    TOVPureComponentEstimator estimator;
};

TEST_F(PureComponentEstimatorRun, AllKnownCompoundSucceedsWithPlainMessage)
{
    TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN", "NormalBoilingPoint MolecularWeight");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "AA");
    c.SetStringValueByName("CASN", "74-82-8");
    c.SetDoubleValueByName("NormalBoilingPoint", 111.6);
    c.SetDoubleValueByName("MolecularWeight", 16.04);
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_EQ(estimator.GetMessage(), "\nX\nEstimation Succesful");
}

TEST_F(PureComponentEstimatorRun, NoDoubleVariablesIsFatal)
{
    TOVPureComponent c = ReadCompound("Name", "");
    c.SetStringValueByName("Name", "X");
    EXPECT_FALSE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_EQ(estimator.GetMessage(), "\nX\n - Missing Normal Boiling Point - fatal error");
}

TEST_F(PureComponentEstimatorRun, MissingDensityIsFatalAndSkipsLaterStages)
{
    TOVPureComponent c = ReadCompound("Name CASN ChemicalFamily", "NormalBoilingPoint MolecularWeight LiquidDensity@298");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "AA");
    c.SetStringValueByName("CASN", SpecialCompoundCas(0));
    c.SetDoubleValueByName("MolecularWeight", 100.0);
    EXPECT_FALSE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_NE(estimator.GetMessage().find("fatal error"), std::string::npos);
    EXPECT_EQ(estimator.GetMessage().find("Estimation Succesful"), std::string::npos);
    EXPECT_EQ(c.specialCompoundIndex, -1);
}

TEST_F(PureComponentEstimatorRun, SoreideBoilingPointAndSpecialCompoundRow)
{
    TOVPureComponent c = ReadCompound("Name CASN ChemicalFamily", "NormalBoilingPoint MolecularWeight LiquidDensity@298");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "AA");
    c.SetStringValueByName("CASN", SpecialCompoundCas(3));
    c.SetDoubleValueByName("MolecularWeight", 100.0);
    c.SetDoubleValueByName("LiquidDensity@298", 700.0);
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    const double tb = c.GetDoubleVariable("NormalBoilingPoint").value;
    EXPECT_GT(tb, 300.0);
    EXPECT_LT(tb, 450.0);
    EXPECT_EQ(estimator.GetMessage(), "\nX\nNBP Estimated using Soreide method\nEstimation Succesful");
    EXPECT_EQ(c.specialCompoundIndex, 3);
}

TEST_F(PureComponentEstimatorRun, EmptyFamilyBecomesOilWithGeneratedIdentifier)
{
    TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN", "NormalBoilingPoint");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "");
    c.SetStringValueByName("CASN", "");
    c.SetDoubleValueByName("NormalBoilingPoint", 400.0);
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_EQ(c.GetStringValueByName("ChemicalFamily"), "OIL");
    const std::string cas = c.GetStringValueByName("CASN");
    ASSERT_GT(cas.size(), 8u);
    EXPECT_EQ(cas.front(), '-');
    EXPECT_EQ(cas.substr(cas.size() - 7), "[OIL.X]");
}

TEST_F(PureComponentEstimatorRun, PetroleumFormulaByApiGravity)
{
    struct Case {
        double api;
        bool paraffin;
    };
    for (const Case& k : {Case{35.0, true}, Case{50.0, true}, Case{20.0, false}}) {
        TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN Formula",
                                          "NormalBoilingPoint MolecularWeight LiquidDensity@298");
        c.SetStringValueByName("ChemicalFamily", "OIL");
        c.SetStringValueByName("CASN", "1-1-1");
        c.SetDoubleValueByName("NormalBoilingPoint", 400.0);
        c.SetDoubleValueByName("MolecularWeight", 2.01588 + 10.0 * 14.02658);
        c.SetDoubleValueByName("LiquidDensity@298", 141.5 / (k.api + 131.5) * 999.022);
        estimator.EstimateMissingProperties(c, "");
        const std::string formula = c.GetStringValueByName("Formula");
        SCOPED_TRACE(k.api);
        EXPECT_EQ(formula.front(), 'C');
        EXPECT_EQ(formula.find('S') == std::string::npos, k.paraffin) << formula;
        if (k.paraffin) {
            EXPECT_EQ(formula, "C 1.00000E+01H 2.20000E+01");
        }
        // A generated formula is not reported as unrecognised.
        EXPECT_EQ(estimator.GetMessage().find("Formula was not recognized"), std::string::npos);
    }
}

TEST_F(PureComponentEstimatorRun, UnreadStructureAndFormulaLines)
{
    TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN UNIFACStructure Formula", "NormalBoilingPoint");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "AA");
    c.SetStringValueByName("CASN", "1-1-1");
    c.SetStringValueByName("UNIFACStructure", "U");
    c.SetStringValueByName("Formula", "Qq9");
    c.SetDoubleValueByName("NormalBoilingPoint", 400.0);
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_EQ(estimator.GetMessage(),
              "\nX" "Formula was not recognized for molecular weight calculation\n" "\nEstimation Succesful");
}

TEST_F(PureComponentEstimatorRun, SolidDefaultsFollowDependencies)
{
    // Heat capacity depends on the molecular weight, which comes later.
    TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN",
                                      "SolidHeatCapacityA SolidHeatCapacityB SolidHeatCapacityC SolidHeatCapacityTmin "
                                      "SolidHeatCapacityTmax MolecularWeight NormalBoilingPoint SolidDensity");
    c.SetStringValueByName("ChemicalFamily", "TOV1");
    c.SetStringValueByName("CASN", "1-1-1");
    EXPECT_TRUE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("MolecularWeight").value, 30000.0);
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("SolidHeatCapacityA").value, 30000.0 * 25.9 / 14.02688);
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("SolidHeatCapacityTmax").value, 600.0);
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("NormalBoilingPoint").value, 1260.0);
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("SolidDensity").value, 880.0);
}

TEST_F(PureComponentEstimatorRun, VariableWithoutRuleIsListed)
{
    TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN", "NormalBoilingPoint FooBar");
    c.SetStringValueByName("Name", "X");
    c.SetStringValueByName("ChemicalFamily", "AA");
    c.SetStringValueByName("CASN", "1-1-1");
    c.SetDoubleValueByName("NormalBoilingPoint", 400.0);
    EXPECT_FALSE(estimator.EstimateMissingProperties(c, ""));
    EXPECT_EQ(estimator.GetMessage(), "\nX\nStandard Estimator Failed for property FooBar");
}

TEST_F(PureComponentEstimatorRun, PseudoComponentMethodOnlyForNglpr)
{
    const char* doubles =
        "NormalBoilingPoint MolecularWeight LiquidDensity@298 CriticalTemperature CriticalPressure AcentricFactor "
        "Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE";
    for (const char* templateName : {"nglpr", "NGLPR"}) {
        TOVPureComponent c = ReadCompound("Name ChemicalFamily CASN", doubles);
        c.SetStringValueByName("ChemicalFamily", "OIL");
        c.SetStringValueByName("CASN", "1-1-1");
        c.SetDoubleValueByName("NormalBoilingPoint", 371.6);
        c.SetDoubleValueByName("MolecularWeight", 100.2);
        c.SetDoubleValueByName("LiquidDensity@298", 683.8);
        estimator.EstimateMissingProperties(c, templateName);
        const std::string& message = estimator.GetMessage();
        const bool gpa = std::string(templateName) == "NGLPR";
        for (const char* line : {"\nGPA RR 28 Tc", "\nGPA RR 28 Pc", "\nGPA RR 28 Acentric Factor",
                                 "\nGPA RR 28 Ideal Gas Heat Capacity"})
            EXPECT_EQ(message.find(line) != std::string::npos, gpa) << templateName << line;
        if (!gpa) continue;
        EXPECT_NEAR(c.DoublePropertyAt(c.GetDoubleIndex("CriticalTemperature")).value, 542.9, 0.6);
        EXPECT_NEAR(c.DoublePropertyAt(c.GetDoubleIndex("CriticalPressure")).value, 2822.0, 3.0);
        EXPECT_NEAR(c.DoublePropertyAt(c.GetDoubleIndex("AcentricFactor")).value, 0.3336, 4e-4);
        EXPECT_NEAR(c.DoublePropertyAt(c.GetDoubleIndex("Poly5IdealGasCpA")).value, estimator.Record().values[EstimatorRecord::kCpA], 1e-12);
        EXPECT_DOUBLE_EQ(estimator.Record().values[EstimatorRecord::kMolecularWeight], 100.2);
    }
}

TEST(PureComponentEstimatorRecord, InitAndInputChecks)
{
    EstimatorRecord r;
    InitEstimatorRecord(r);
    for (double v : r.values) EXPECT_EQ(v, -12321.0);
    EXPECT_TRUE(r.message.empty());
    EXPECT_FALSE(GpaEstimator::Estimate(r));
    EXPECT_EQ(r.message, "KYR GPA Estimator was not properly initialized");
    EXPECT_FALSE(GpaEstimator::SetInputs(r, 400.0, 0.0, 700.0));
    EXPECT_EQ(r.message, "Invalid Molecular Weight 0 g/gmol");
    EXPECT_TRUE(GpaEstimator::SetInputs(r, 400.0, 10.0, 700.0));
    EXPECT_FALSE(GpaEstimator::Estimate(r));
    EXPECT_EQ(r.message, "Carbon number is less then 1");
}

TEST(PureComponentEstimatorObject, NoModelOperationsReportFailure)
{
    TOVPureComponentEstimator e;
    EXPECT_FALSE(e.HasUnifacModel());
    EXPECT_TRUE(e.GetMessage().empty());
    EXPECT_FALSE(e.AddUnifacCompound("1 2"));
    EXPECT_EQ(e.GetUnifacParameter(0, 1, 2), -12321.0);
    EXPECT_FALSE(e.SetUnifacParameter(0, 1, 2, 3.0));
    double x[1] = {1.0}, g[1] = {0.0};
    EXPECT_FALSE(e.UnifacLnGamma(300.0, x, g));
    e.DeleteUnifacCompound(5);
    e.ClearUnifacCompounds();
    e.BuildUnifacGroupTables();
}

TEST(PureComponentEstimatorTemplate, SolidTemplateTakesUserValues)
{
    // Nothing to estimate a boiling point from: the request fails, and the
    // values given still come back.
    EstimateRequest request;
    EXPECT_FALSE(KYRPureComponentEstimator::Estimate("Name X MolecularWeight 100 ", "Solid", request));
    EXPECT_NE(request.message.find("Missing Normal Boiling Point - fatal error"), std::string::npos);
    EXPECT_EQ(request.result.rfind("Name X ", 0), 0u) << request.result;
    EXPECT_NE(request.result.find("MolecularWeight  1.0000000e+02 "), std::string::npos) << request.result;
    ASSERT_EQ(request.pairs.size(), 2u);
    EXPECT_EQ(request.pairs[1].first, "MolecularWeight");
    EXPECT_EQ(request.message.rfind("\nX", 0), 0u);

    std::istringstream in(EstimateTemplateText("Solid"));
    WordReader reader(in, nullptr);
    TOVPureComponent c(reader);
    EXPECT_EQ(c.DoubleCount(), 45);
    EstimateRequest r2;
    ApplyUserValues(r2, c, "Name X MolecularWeight 100 NotAVariable 5");
    EXPECT_EQ(c.GetStringValueByName("Name"), "X");
    EXPECT_EQ(c.StringPropertyAt(c.GetStringIndex("Name")).source, "User");
    EXPECT_EQ(c.DoublePropertyAt(c.GetDoubleIndex("MolecularWeight")).source, "User");
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("MolecularWeight").value, 100.0);
}

TEST(PureComponentEstimatorTemplate, TemplateSelectionIsExact)
{
    struct Case {
        const char* name;
        int doubles;
    };
    for (const Case& k : {Case{"Default", 63}, Case{"NGLPR", 63}, Case{"Solid", 45}, Case{"nglpr", 0},
                          Case{"Other", 0}}) {
        std::istringstream in(EstimateTemplateText(k.name));
        WordReader reader(in, nullptr);
        TOVPureComponent c(reader);
        EXPECT_EQ(c.DoubleCount(), k.doubles) << k.name;
    }
    // No template is no compound: the request fails with an empty result.
    for (const char* name : {"nglpr", ""}) {
        EstimateRequest request;
        EXPECT_FALSE(KYRPureComponentEstimator::Estimate("Name X MolecularWeight 100", name, request)) << name;
        EXPECT_TRUE(request.result.empty());
        EXPECT_NE(request.message.find("(Default, NGLPR or Solid)"), std::string::npos) << request.message;
    }
}

TEST(PureComponentEstimatorTemplate, LastOfRepeatedNameWinsAndBadNumberIsIgnored)
{
    std::istringstream in(EstimateTemplateText("Default"));
    WordReader reader(in, nullptr);
    TOVPureComponent c(reader);
    EstimateRequest r;
    ApplyUserValues(r, c, "MolecularWeight 10 MolecularWeight 20 CriticalTemperature abc IdentificationNumber 7");
    EXPECT_DOUBLE_EQ(c.GetDoubleVariable("MolecularWeight").value, 20.0);
    EXPECT_EQ(c.GetDoubleVariable("CriticalTemperature").value, -12321.0);
    EXPECT_EQ(c.LongPropertyAt(c.GetLongIndex("IdentificationNumber")).value, 7);
}

}  // namespace

#include "properties/framework/TOVPropertyPackage.h"

namespace {

// A package without a "StandardUNIFAC" mapping gives an estimator without a model.
TEST(PureComponentEstimatorPackage, PackageWithoutUnifacMapping)
{
    TOVPropertyPackage package;
    TOVPureComponentEstimator estimator(package);
    EXPECT_FALSE(estimator.HasUnifacModel());
    EXPECT_TRUE(estimator.GetMessage().empty());
    EXPECT_EQ(estimator.Record().values[0], -12321.0);
}

}  // namespace
