#pragma once
// A package holding only the extended reactor over the compound constants it
// reads, with host compounds added by CAS text (fixture constants).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/WordReader.h"
#include "models/amines/TovExtendedReactor.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace reactortest {

inline const char* const kReactorTestText = R"(DataSource ReactorTest
PropertyPackageName ReactorTest
BeginComponentMapping
  DataSource kyrpure
  BeginStringVariable
    Name CASN ChemicalFamily
  EndStringVariable
  BeginLongVariable
    GammaNormalization ElectricCharge
  EndLongVariable
  BeginDoubleVariable
    MolecularWeight UNIQUACR UNIQUACQ UNIQUACL
  EndDoubleVariable
EndComponentMapping
BeginPropertyMapping
  TovExtendedReactor
EndPropertyMapping
END
)";

struct Compound {
    const char* cas;
    double r, q, mw;
    const char* family = "";
};

class ReactorPackage {
public:
    explicit ReactorPackage(const std::vector<Compound>& compounds)
    {
        std::istringstream text(kReactorTestText);
        WordReader reader(text, nullptr);
        package.TOVReadPropertyPackage(reader, 0);
        package.InitializePropertyPackage();
        reactor = static_cast<TovExtendedReactor*>(package.GetPropertyByName("TovExtendedReactor"));
        for (const Compound& c : compounds) Add(c);
    }

    void Add(const Compound& c)
    {
        TOVPureComponent* p = package.NewCompound();
        p->SetStringValueByName("Name", c.cas);
        p->SetStringValueByName("CASN", c.cas);
        p->SetStringValueByName("ChemicalFamily", c.family);
        p->SetDoubleValueByName("MolecularWeight", c.mw);
        p->SetDoubleValueByName("UNIQUACR", c.r);
        p->SetDoubleValueByName("UNIQUACQ", c.q);
        p->SetDoubleValueByName("UNIQUACL", 5.0 * (c.r - c.q) - (c.r - 1.0));
        package.AddCompound(package.GetCompoundCount() - 1);
    }

    int Send(const std::string& text) { return reactor->CustomCommand("KYRTHERMO", "TOVEXTENDEDREACTOR", text); }

    void State(double T, double P, const std::vector<double>& x)
    {
        package.SetTemperature(T);
        package.SetPressure(P);
        package.SetComposition(x.data());
        package.SetPhaseType(1);
    }

    TOVPropertyPackage package;
    TovExtendedReactor* reactor = nullptr;
};

// Water, CO2 and MEA by their CAS texts.
inline std::vector<Compound> WaterCo2Mea()
{
    return {{"7732-18-5", 0.92, 1.40, 18.015}, {"124-38-9", 1.30, 1.12, 44.01}, {"141-43-5", 2.57, 2.34, 61.08}};
}

// Every active reaction of a solved reactor satisfies its ln K, ln gamma
// taken at the solved fractions, to 1e-8 plus what double precision can
// resolve: a trace ion (H3O+ near 1e-14 in an amine) is a difference of
// extents near 1e-3, so its ln carries some eps * extent / amount.
inline void ExpectEquilibrium(TovExtendedReactor& r, const double* x)
{
    r.GetVector(2);
    const double* lnGamma = r.SpeciesLnGamma();
    const int N = r.SpeciesCount(), m = r.ActiveReactionCount();
    std::vector<double> resolution(static_cast<size_t>(N), 0.0);
    for (int s = 0; s < N; ++s) {
        double scale = 0.0;
        for (int a = 0; a < m; ++a) scale += std::fabs(r.Nu(r.ActiveReaction(a), s) * r.Extent(a));
        resolution[s] = 4.0 * DBL_EPSILON * scale / x[s];
    }
    for (int a = 0; a < m; ++a) {
        const int k = r.ActiveReaction(a);
        double lnQ = 0.0, tolerance = 1e-8;
        for (int s = 0; s < N; ++s)
            if (r.Nu(k, s) != 0.0) {
                lnQ += r.Nu(k, s) * (std::log(x[s]) + lnGamma[s]);
                tolerance += std::fabs(r.Nu(k, s)) * resolution[s];
            }
        EXPECT_NEAR(lnQ, r.LnK(a), tolerance) << r.PushedReactions()[k].name;
    }
}

}  // namespace reactortest
