// Ideal-gas enthalpy and Gibbs energy of formation (ids 26, 27) of pure
// water, methane and carbon dioxide against NIST-JANAF (4th ed., tables
// H-064, C-067, C-095) at 298.15 K and 1000 K, read through the C exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

constexpr long kFormationEnthalpyId = 26;
constexpr long kFormationGibbsId = 27;

struct FormationPoint {
    const char* compound;
    double T;
    double enthalpy;  // kJ/kmol
    double gibbs;     // kJ/kmol
};

const FormationPoint kJanafPoints[] = {
    {"Water", 298.15, -241826.0, -228582.0},         {"Water", 1000.0, -247857.0, -192590.0},
    {"Methane", 298.15, -74873.0, -50768.0},         {"Methane", 1000.0, -89849.0, 19492.0},
    {"Carbon Dioxide", 298.15, -393522.0, -394389.0}, {"Carbon Dioxide", 1000.0, -394623.0, -395886.0},
};

class HostFormationProperties : public hosttest::PackageSession {
protected:
    void SetUp() override
    {
        hosttest::PackageSession::SetUp();
        if (HasFatalFailure()) return;
        long code = -1;
        TovDeletePkg(&pkg, &code);
        TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Water", "Methane", "Carbon Dioxide"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
};

// The shipped curves pass through the 298.15 K values and follow the
// tables to within their fit (water's once read +68,200 from a group
// estimate that does not cover water).
TEST_F(HostFormationProperties, PureGasesFollowTheJanafTables)
{
    const std::vector<std::string> order{"Water", "Methane", "Carbon Dioxide"};
    long obj = Register("Gas");
    for (const FormationPoint& p : kJanafPoints) {
        SCOPED_TRACE(testing::Message() << p.compound << " at " << p.T << " K");
        std::vector<double> z(order.size(), 0.0);
        for (size_t k = 0; k < order.size(); ++k)
            if (order[k] == p.compound) z[k] = 1.0;
        ASSERT_EQ(Define(obj, 0, 100.0, p.T, z), 0) << Message();
        long code = -1;
        const std::vector<double> values = Read(obj, {kFormationEnthalpyId, kFormationGibbsId}, &code);
        ASSERT_EQ(code, 0) << Message();
        // At 298.15 K the enthalpy curve holds the database's own value; at
        // 1000 K it is a quadratic fitted to 1500 K. The Gibbs-energy class
        // reads its built-in table for these three (methane's row is not
        // JANAF's: -50,450 at 298.15 K).
        EXPECT_NEAR(values[0], p.enthalpy, p.T == 298.15 ? 1.0 : 200.0);
        EXPECT_NEAR(values[1], p.gibbs, p.T == 298.15 ? 400.0 : 200.0);
    }
}

}  // namespace
