#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "models/referencefluids/CatalogueFluidTestSupport.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureFEQ.h"
#include "models/referencefluids/PureFluid.h"

namespace {

constexpr int kPropane = 74986;

// The derivatives the evaluation supplies, delta derivatives first as a
// density solve asks for them.
constexpr int kDerivatives[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}};

// Every derivative of the shared evaluation against the term-by-term one:
// the largest deviation relative to the terms' magnitudes, the scale of
// either sum's rounding. A term's factor of delta derivative j is formed from
// those of order below j, so their magnitudes count too: the delta^3
// derivative of a dilute gas, a few 1e-12 of its first, keeps no more digits.
double Deviation(PureFEQ& form, double tau, double delta)
{
    double worst = 0.0;
    double below[4] = {};  // magnitude of order below j, by i
    for (const auto& ij : kDerivatives) {
        const int i = ij[0], j = ij[1];
        if (j == 0) below[i] = 0.0;
        const double fast = form.ResidualPhi(i, j, tau, delta, nullptr);
        double magnitude = 0.0;
        const double full = form.ResidualPhiAllTerms(i, j, tau, delta, &magnitude);
        below[i] += magnitude;
        if (below[i] > 0.0) worst = std::fmax(worst, std::fabs(fast - full) / below[i]);
    }
    return worst;
}

PureFEQ* Form(PureFluid& fluid) { return dynamic_cast<PureFEQ*>(fluid.form); }

}  // namespace

// Every shipped Helmholtz equation over gas, liquid and near-critical states,
// each isotherm walked in delta as a density solve does (its temperature
// factors kept), then one state at a new tau.
TEST(PureFEQ, SharedEvaluationMatchesTermByTerm)
{
    int checked = 0;
    for (int r = 0; r < CatalogueRecordCount(); ++r) {
        std::unique_ptr<Fluid> made(CreateRecordFluid(CatalogueRecordAt(r)));
        auto* fluid = dynamic_cast<PureFluid*>(made.get());
        PureFEQ* form = fluid != nullptr ? Form(*fluid) : nullptr;
        if (form == nullptr) continue;
        ++checked;
        for (double tau : {0.5, 0.8, 0.97, 1.0, 1.03, 1.5, 2.5}) {
            for (double delta : {1e-6, 0.02, 0.3, 0.9, 1.0, 1.1, 2.0, 2.8, 3.5}) {
                const double d = Deviation(*form, tau, delta);
                EXPECT_LT(d, 2e-14) << fluid->casNumber << " tau " << tau << " delta " << delta;
            }
        }
    }
    EXPECT_GE(checked, 20);
}

// Propane's steepest bell (beta 547.8 about tau 1.093) drops out of the delta
// derivatives on both sides of its tau range; at the temperatures where it
// just stays or just goes, both evaluations agree.
TEST(PureFEQ, BellLeftOutOnlyBelowRounding)
{
    auto propane = catalogtest::Load(kPropane);
    ASSERT_NE(propane, nullptr);
    PureFEQ& form = *Form(*propane);
    const double Tred = 369.89;
    for (double delta : {0.05, 1.0, 2.6}) {
        int flips = 0;
        int last = -1;
        for (double T = 150.0; T <= 650.0; T += 0.5) {
            const double tau = Tred / T;
            form.ResidualPhi(0, 1, tau, delta, nullptr);
            const int left = form.LeftOutTermCount();
            if (last >= 0 && left != last) {
                ++flips;
                // Both sides of the edge.
                EXPECT_LT(Deviation(form, Tred / (T - 0.5), delta), 2e-14) << T << " " << delta;
                EXPECT_LT(Deviation(form, tau, delta), 2e-14) << T << " " << delta;
            }
            last = left;
        }
        EXPECT_GE(flips, 2) << delta;
    }
    // Inside its range every bell counts.
    form.ResidualPhi(0, 1, Tred / 340.0, 1.0, nullptr);
    EXPECT_EQ(form.LeftOutTermCount(), 0);
}
