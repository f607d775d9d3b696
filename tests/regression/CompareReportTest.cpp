// The comparison of pure-component data with existing packages, from case
// files: propane's normal boiling point (231.11 K at 101.325 kPa, from the
// boiling-point table of the public chemicals data) against Peng-Robinson
// and SRK.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/CLocale.h"
#include "regression/KYRRegressionCase.h"
#include "regression/KYRRegressionRun.h"
#include "regression/RegressionCompareReport.h"
#include "regression/RegressionSystem.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

using regressiontest::ReadText;

// The number after the first occurrence of label at or after from.
double ValueAfter(const std::string& text, const std::string& label, size_t from = 0)
{
    const size_t at = text.find(label, from);
    if (at == std::string::npos) return -12321.0;
    return tov::CAtof(text.c_str() + at + label.size());
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

constexpr char kBoilingPoints[] =
    "<DataSet><Name>Propane boiling</Name><Author>A. Author</Author><Title>Boiling points</Title>"
    "<Journal>Tables</Journal>"
    "<Point x='0' y='100'/><Point x='231.11' y='101.325'/><Point x='260' y='0'/></DataSet>"
    "<DataSet><Name>Second</Name><Point x='231.11' y='101.325'/></DataSet>";

class CompareReport : public regressiontest::StartedSystem {
protected:
    // A vapour-pressure property set of the components compared against the
    // packages, performed; returns the report file.
    std::string Run(const std::string& components, const std::string& packages, const std::string& style = "text",
                    const std::string& property = "VaporPressureVL", const std::string& dataSets = kBoilingPoints)
    {
        const fs::path report = folder_.Path() / "report.txt";
        fs::remove(report);
        const std::string text =
            "<RegressionCase><ReportStyle>" + style + "</ReportStyle><ReportLocation>" + report.string() +
            "</ReportLocation><PropertySet><Property>" + property + "</Property>" + components + packages + dataSets +
            "</PropertySet><CompareReport/></RegressionCase>";
        const fs::path file = folder_.Path() / "case.xml";
        std::ofstream(file, std::ios::binary) << text;
        KYRRegressionCase c;
        ParseRegressionFile(c, file.string());
        EXPECT_EQ(c.message, "");
        return ReadText(report);
    }
};

TEST_F(CompareReport, VapourPressureAgainstTwoPackages)
{
    const std::string report = Run("<Component>PROPANE</Component>",
                                   "<TargetKYRThermo KYRThermo='Peng-Robinson' KYRThermoVapor=''/>"
                                   "<CompareKYRThermo KYRThermo='SRK'/>");
    EXPECT_EQ(Count(report, "Halvorn Group Data Modeling System"), 2u);
    EXPECT_EQ(Count(report, "\nKYRThermo Property Package : "), 4u);  // two packages, two data sets
    const size_t pr = report.find("\nKYRThermo Property Package : Peng-Robinson");
    const size_t srk = report.find("\nKYRThermo Property Package : SRK");
    ASSERT_NE(pr, std::string::npos);
    ASSERT_NE(srk, std::string::npos);
    EXPECT_LT(pr, srk);
    EXPECT_NE(report.find("\nDataset                    : Propane boiling\nAuthor                     : A. Author"
                          "\nTitle                      : Boiling points\nJournal                    : Tables"),
              std::string::npos);
    EXPECT_NE(report.find("\nPoint T[K]                 P[kPa]               P[kPa]              "
                          "\n                           Experimental         Calculated"),
              std::string::npos);
    // T = 0 is no point; the other two are listed by their index.
    EXPECT_NE(report.find("\n>>>>> Impossible Specification for KYRThermo Flash System (T is too low) <<<<<<"
                          "\n   1  2.31110e+002         +1.01325e+002        "),
              std::string::npos)
        << report;
    for (const size_t from : {pr, srk}) {
        // Only the boiling point counts in the percent errors, both points
        // in the deviations.
        const double aape = ValueAfter(report, "\n\nAverage Absolute Percent Error = ", from);
        const double ape = ValueAfter(report, "\nAverage Percent Error          = ", from);
        const double aad = ValueAfter(report, "\nAverage Absolute Deviation     = ", from);
        const double ad = ValueAfter(report, "\nAverage Deviation              = ", from);
        const double calculated = 101.325 * (1.0 - ape / 100.0);
        EXPECT_LT(aape, 3.0);  // both cubic equations meet the boiling point within a few percent
        EXPECT_NEAR(std::fabs(ape), aape, 1e-9);
        const double at260 = ValueAfter(report, "\n   2  2.60000e+002         +0.00000e+000        ", from);
        EXPECT_GT(at260, 101.325);
        EXPECT_NEAR(aad, 0.5 * (std::fabs(101.325 - calculated) + at260), 1e-3);
        EXPECT_NEAR(ad, 0.5 * (101.325 - calculated - at260), 1e-3);
        EXPECT_NE(report.find(" [kPa]\nAverage Deviation", from), std::string::npos);
    }
    EXPECT_EQ(report.find("</KYRRegressionOutput>"), std::string::npos);
}

TEST_F(CompareReport, TwoComponentsWriteNothing)
{
    const std::string report = Run("<Component>PROPANE</Component><Component>METHANE</Component>",
                                   "<TargetKYRThermo KYRThermo='Peng-Robinson' KYRThermoVapor=''/>");
    EXPECT_EQ(report, "");
}

TEST_F(CompareReport, XmlFormStartsWithTheDeclarationThenPlainTables)
{
    const std::string report = Run("<Component>PROPANE</Component>",
                                   "<TargetKYRThermo KYRThermo='Peng-Robinson' KYRThermoVapor=''/>", "xml");
    EXPECT_EQ(report.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KYRRegressionOutput>", 0), 0u);
    EXPECT_NE(report.find("<Component Alias = \"\">PROPANE</Component>\n\nKYRThermo Property Package : Peng-Robinson"),
              std::string::npos)
        << report.substr(0, 600);
}

// Each property is read from its phase of the bubble point (or of the gas
// at 101.325 kPa): propane's enthalpy of vaporization at its boiling point
// (18744 kJ/kmol from the heat-of-vaporization table of the public chemicals
// data) and ideal-gas heat capacity at 298.15 K (73.6 kJ/kmol.K).
TEST_F(CompareReport, EachPropertyFromItsPhase)
{
    struct Case {
        const char* property;
        double t, experimental, tolerance;
    } cases[] = {{"EnthalpyOfVaporization", 231.11, 18744.0, 0.05},
                 {"IdealGasHeatCapacity", 298.15, 73.6, 0.02},
                 {"LiquidDensity", 231.11, 581.0, 0.2}};
    for (const Case& c : cases) {
        const std::string point = tov::CFormat("<DataSet><Point x='%.6f' y='%.6f'/></DataSet>", c.t, c.experimental);
        const std::string report = Run("<Component>PROPANE</Component>",
                                       "<TargetKYRThermo KYRThermo='Peng-Robinson' KYRThermoVapor=''/>", "text",
                                       c.property, point);
        EXPECT_LT(ValueAfter(report, "\n\nAverage Absolute Percent Error = "), 100.0 * c.tolerance) << report;
    }
}

// Every table makes its own package; a long comparison does not run out of
// packages.
TEST_F(CompareReport, ManyDataSets)
{
    std::string sets;
    for (int k = 0; k < 8; ++k) sets += "<DataSet><Point x='231.11' y='101.325'/></DataSet>";
    const std::string report = Run("<Component>PROPANE</Component>",
                                   "<TargetKYRThermo KYRThermo='Peng-Robinson' KYRThermoVapor=''/>", "text",
                                   "VaporPressureVL", sets);
    EXPECT_EQ(Count(report, "\n\nAverage Absolute Percent Error = +7.80298e-001"), 8u) << report;
}

TEST(ComparePropertyLabels, CodesAndUnits)
{
    struct Case {
        const char* property;
        const char* code;
        const char* unit;
    } cases[] = {{"VaporPressureVL", "P", "kPa"},          {"IdealGasHeatCapacity", "IGCP", "kJ/kmol.K"},
                 {"LiquidViscosity", "LVS", "Pa.s"},       {"LiquidDensity", "LDEN", "kg/m3"},
                 {"EnthalpyOfVaporization", "DHV", "kJ/kmol"}, {"Temperature", "T", "K"},
                 {"Pressure", "P", "kPa"},                 {"GasViscosity", "", ""},
                 {"temperature", "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(PropertyCode(c.property), c.code) << c.property;
        EXPECT_EQ(PropertyUnit(c.property), c.unit) << c.property;
    }
}

}  // namespace
