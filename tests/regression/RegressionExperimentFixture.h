#pragma once
// The report calculations' view of the regression fixture: XML reports,
// data sets with uncertainties of 0.01 throughout and no objective, and
// package matrices set by pane.
#include <string>
#include <vector>

#include "RegressionObjectiveFixture.h"

class RegressionExperiment : public RegressionObjectiveTest {
protected:
    void SetUp() override
    {
        RegressionObjectiveTest::SetUp();
        regressionCase.ReportStyle = "xml";
    }

    KYRDataSet& Points(KYRPropertySet& set, std::vector<std::string> fields, std::vector<std::string> rows)
    {
        std::vector<std::string> uncertainties;
        for (const std::string& row : rows) {
            std::string u;
            for (size_t i = 0; i <= row.size(); ++i)
                if (i == row.size() || row[i] == ' ') {
                    u += u.empty() ? "0.01" : " 0.01";
                    while (i + 1 < row.size() && row[i + 1] == ' ') ++i;
                }
            uncertainties.push_back(u);
        }
        return Data(set, std::move(fields), std::move(rows), std::move(uncertainties), "");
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
