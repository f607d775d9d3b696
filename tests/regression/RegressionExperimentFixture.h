#pragma once
// A regression case on live packages of the generated compound data, for
// the report calculations: property sets, their packages and data sets
// built as the case-file reader leaves them.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "regression/KYRRegPack.h"
#include "regression/KYRRegressionCase.h"
#include "support/TempFolder.h"
#include "tovpkg.h"

// The library started afresh on the generated compound data beside it.
class RegressionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        long code = 0;
        TovTerminatePkg(&code);
        std::ofstream(folder_.Path() / "kyr.ini") << "DBPath \"" << TOVDB_LIBRARY_FOLDER << "\"\n";
        TovLetPkgPreferencePath(folder_.Path().string().c_str(), &code);
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0);
    }
    void TearDown() override
    {
        long code = 0;
        TovTerminatePkg(&code);
    }

    tov::test::TempFolder folder_;
    KYRRegressionCase regressionCase;
};

class RegressionExperiment : public RegressionLibraryTest {
protected:
    void SetUp() override
    {
        RegressionLibraryTest::SetUp();
        regressionCase.ReportStyle = "xml";
    }

    // A property set of the components with its package made and ready.
    KYRPropertySet& Set(const std::string& package, std::vector<std::string> components)
    {
        regressionCase.propertySets.push_back(std::make_unique<KYRPropertySet>(&regressionCase));
        KYRPropertySet& set = *regressionCase.propertySets.back();
        set.components = std::move(components);
        set.comparePackages = {package};
        set.vapourPackages = {""};
        set.regPack = std::make_unique<KYRRegPack>(KYRRegPackSetup{package, "", set.components, {"P", "T"}});
        EXPECT_TRUE(set.regPack->Ready()) << package;
        return set;
    }
    // A data set with the columns and rows given; uncertainties all 0.01.
    KYRDataSet& Data(KYRPropertySet& set, std::vector<std::string> fields, std::vector<std::string> rows)
    {
        set.dataSets.push_back(std::make_unique<KYRDataSet>(&set));
        KYRDataSet& d = *set.dataSets.back();
        for (auto& f : fields) d.fields.push_back({"s", f});
        d.ComponentVector = set.components;
        d.MixturePoint = rows;
        for (const std::string& row : rows) {
            std::string u;
            for (size_t i = 0, n = 1; i <= row.size(); ++i)
                if (i == row.size() || row[i] == ' ') {
                    u += n++ == 1 ? "0.01" : " 0.01";
                    while (i + 1 < row.size() && row[i + 1] == ' ') ++i;
                }
            d.MixturePointUncertainty.push_back(u);
        }
        return d;
    }
    // Sets a pane of a binary pair of the package's matrix.
    static void Pair(KYRPropertySet& set, const char* matrix, long i, long j, long pane, double value)
    {
        long code = 0;
        TovLetBinaryCoeff(&set.regPack->packageHandle, matrix, &i, &j, &pane, &value, &code);
        EXPECT_EQ(code, 0) << matrix;
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }

};
