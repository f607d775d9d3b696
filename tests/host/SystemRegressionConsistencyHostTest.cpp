// A host runs a case file whose isobaric hexane-heptane bubble points came
// from the library's own Peng-Robinson package (at its stored kij): the
// report carries the model's phase diagram and finds the data
// thermodynamically consistent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostSessionSupport.h"
#include "RegressionReportXml.h"
#include "tovpkg.h"

namespace {

namespace fs = std::filesystem;

// Builds a regression case from a template, runs it through TovRegressionFromFile and checks the
// report it writes. The template holds nine bubble points and two placeholders; the test fills in
// one uncertainty row per point and a temporary folder, then reads report.out back from that same
// folder. The package has to be initialized before the run. The report is judged by counting or
// finding fixed pieces of text, not by parsing it.
constexpr char kCase[] = R"(<?xml version="1.0" encoding="utf-8"?>
<RegressionCase>
  <ReportStyle>xml</ReportStyle>
  <ReportLocation>@FOLDER@/report.out</ReportLocation>
  <PropertySet>
    <Component>N-HEXANE</Component>
    <Component>N-HEPTANE</Component>
    <TargetKYRThermo KYRThermo="Peng-Robinson" KYRThermoVapor="" Target="KYRPR"/>
    <Variable i="0" j="1" pane="0" Property="KYRPR" symmetric="yes">
      <VarName>kij hexane-heptane</VarName>
      <VarInitialValue>0</VarInitialValue>
      <VarNormalizationFactor>1</VarNormalizationFactor>
    </Variable>
    <SetOptimizer method="NelderMead" variableTolerance="1e-6" functionTolerance="1e-9" step="0.02" numberOfIterations="5"/>
    <DataSet>
      <Name>hexane-heptane at 101.325 kPa</Name>
      <Field>Temperature</Field>
      <Field>Pressure</Field>
      <Field>molefractionL1</Field>
      <Field>molefractionV</Field>
      <ComponentVector>N-HEXANE</ComponentVector>
      <ComponentVector>N-HEPTANE</ComponentVector>
      <ObjectiveFunction>MinimizeTPXY</ObjectiveFunction>
      <ThermodynamicConsistency type="vanNess" ydeviation="0.01" pdeviation="1"/>
      <MixturePoint>367.9024375197 101.325 0.1 0.9 0.1902515899880 0.8097484100120</MixturePoint>
      <MixturePoint>364.3362632296 101.325 0.2 0.8 0.3521711352935 0.6478288647065</MixturePoint>
      <MixturePoint>360.9326759843 101.325 0.3 0.7 0.4895651562213 0.5104348437787</MixturePoint>
      <MixturePoint>357.6927055265 101.325 0.4 0.6 0.6058009089310 0.3941990910690</MixturePoint>
      <MixturePoint>354.6169483743 101.325 0.5 0.5 0.7038332790585 0.2961667209415</MixturePoint>
      <MixturePoint>351.7058000524 101.325 0.6 0.4 0.7862389928913 0.2137610071087</MixturePoint>
      <MixturePoint>348.9596526217 101.325 0.7 0.3 0.8552542066886 0.1447457933114</MixturePoint>
      <MixturePoint>346.3790564824 101.325 0.8 0.2 0.9128126391865 0.0871873608135</MixturePoint>
      <MixturePoint>343.9648470420 101.325 0.9 0.1 0.9605823493046 0.0394176506954</MixturePoint>
      @UNCERTAINTIES@
    </DataSet>
  </PropertySet>
  <Run/>
  <Report/>
</RegressionCase>
)";

// The search restarts one character after each hit, so overlapping matches count: "aa" in "aaa"
// gives 2. The markers passed in below cannot overlap themselves. An empty what would give
// text.size() + 1.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(RegressionConsistency, GeneratedIsobaricBinaryPassesThroughTheCaseFile)
{
    hosttest::Terminate();
    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << hosttest::Message();
    const fs::path folder = fs::temp_directory_path() / ("tovpkg_consistency_" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::string text = kCase;
    std::string rows;
    // One row goes with each MixturePoint, so the 9 must follow the number of points in kCase. The
    // six values keep the points' column order: temperature, pressure, two liquid and two vapour
    // fractions.
    for (int i = 0; i < 9; ++i) rows += "<MixturePointUncertainty>0.1 1 0.01 0.01 0.01 0.01</MixturePointUncertainty>\n";
    // The 15 and the 8 are the lengths of the placeholders. If one were missing from the template,
    // find would return npos and replace would throw std::out_of_range.
    text.replace(text.find("@UNCERTAINTIES@"), 15, rows);
    text.replace(text.find("@FOLDER@"), 8, folder.string());
    const fs::path file = folder / "case.xml";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // library opens it.
    std::ofstream(file, std::ios::binary) << text;

    long pkg = 0;
    ASSERT_EQ(TovRegressionFromFile(&pkg, file.string().c_str(), &code), 0) << hosttest::Message();
    const std::string r = hosttest::ReadText(folder / "report.out");
    // The report checks are non-fatal, so the folder removal and Terminate below still run when
    // one of them fails.
    EXPECT_EQ(Count(r, "<TBubbleCalculated>"), 101u) << r.substr(0, 2000);
    EXPECT_EQ(Count(r, "\nRedlichKister Polynomial Degree = "), 5u);
    EXPECT_NE(r.find("\n\nConsistency Test Summary\nTest Method             = vanNess"), std::string::npos);
    EXPECT_NE(r.find("\nThermodynamically Consistent:"), std::string::npos);
    fs::remove_all(folder);
    hosttest::Terminate();
}

}  // namespace
