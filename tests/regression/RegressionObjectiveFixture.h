#pragma once
// A started system, a case with property sets on live packages of the
// library, and the objectives' trace lines collected instead of printed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RegressionSystem.h"
#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "regression/RegressionObjectives.h"
#include "tovpkg.h"

namespace regressiontest {

inline double Sq(double v) { return v * v; }

}  // namespace regressiontest

class RegressionObjectiveTest : public regressiontest::StartedSystem {
protected:
    void SetUp() override
    {
        StartedSystem::SetUp();
        SetRegressionTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override
    {
        SetRegressionTraceSink(nullptr);
        StartedSystem::TearDown();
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

    KYRRegressionCase regressionCase;
    std::vector<std::string> trace;
};
