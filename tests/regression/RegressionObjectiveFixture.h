#pragma once
// A started system, a case with property sets on live packages of the
// library, and the objectives' trace lines collected instead of printed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectives.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

class RegressionObjectiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        long code = 0;
        TovTerminatePkg(&code);
        std::ofstream(folder_.Path() / "kyr.ini") << "DBPath \"" << TOVDB_LIBRARY_FOLDER << "\"\n";
        TovLetPkgPreferencePath(folder_.Path().string().c_str(), &code);
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0);
        SetRegressionTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override
    {
        SetRegressionTraceSink(nullptr);
        long code = 0;
        TovTerminatePkg(&code);
    }

    // A property set of the components on the package, with its regression
    // package made.
    KYRPropertySet& Set(std::vector<std::string> components, const std::string& package = "Peng-Robinson")
    {
        regressionCase.propertySets.push_back(std::make_unique<KYRPropertySet>(&regressionCase));
        KYRPropertySet& set = *regressionCase.propertySets.back();
        set.components = std::move(components);
        set.comparePackages = {package};
        set.vapourPackages = {""};
        set.regPack = std::make_unique<KYRRegPack>(KYRRegPackSetup{package, "", set.components, {"P", "T"}});
        EXPECT_TRUE(set.regPack->Ready());
        return set;
    }
    // A data set of the fields with one row of values and of uncertainties
    // per point, prepared for the objective.
    KYRDataSet& Data(KYRPropertySet& set, std::vector<std::string> fields, std::vector<std::string> rows,
                     std::vector<std::string> uncertainties, const std::string& objective)
    {
        set.dataSets.push_back(std::make_unique<KYRDataSet>(&set));
        KYRDataSet& d = *set.dataSets.back();
        for (auto& f : fields) d.fields.push_back({"s", f});
        d.ComponentVector = set.components;
        d.MixturePoint = std::move(rows);
        d.MixturePointUncertainty = std::move(uncertainties);
        d.ObjectiveFunction = objective;
        return d;
    }
    static double Evaluate(KYRDataSet& d) { return d.objective->Evaluate(static_cast<const double*>(nullptr)); }

    tov::test::TempFolder folder_;
    KYRRegressionCase regressionCase;
    std::vector<std::string> trace;
};
