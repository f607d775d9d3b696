// The closed-form criticality terms of the cubic ln f class against
// differences of the class's own amount derivatives: the Hessian product,
// the third-order contraction along a direction, and their volume and
// temperature derivatives, on both cubic forms (u = 2, w = -1 and u = 1,
// w = 0), with database pairs and a temperature-dependent one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CubicPackageTestSupport.h"
#include "foundation/CubicEOSKernels.h"
#include "models/cubic/CubicLnFug.h"
#include "properties/framework/ObjPropVar.h"

namespace {

struct Terms {
    std::vector<double> r, rV, rT, t;
    double cubic = 0.0, dCubicdV = 0.0, dCubicdT = 0.0;
};

class CriticalityProbe {
public:
    CriticalityProbe(cubictest::FamilyPackage& p, std::vector<double> x) : x_(std::move(x)), n_(x_.size())
    {
        lnFug_ = dynamic_cast<CubicLnFug*>(p.Package().GetStdProperty(kStdLnFugacity));
    }

    bool Ready() const { return lnFug_ != nullptr; }

    // (D p) at amounts x + s p and volume V, through the unit-amount state
    // (x + s p) / L at V / L, where D is L times smaller.
    std::vector<double> HessianProduct(const std::vector<double>& p, double s, double V, double T)
    {
        double L = 0.0;
        std::vector<double> a(n_);
        for (size_t i = 0; i < n_; ++i) {
            a[i] = x_[i] + s * p[i];
            L += a[i];
        }
        for (double& v : a) v /= L;
        Evaluate(a, V / L, T);
        std::vector<double> out(n_, 0.0);
        for (size_t i = 0; i < n_; ++i)
            for (size_t j = 0; j < n_; ++j) out[i] += D_[i * n_ + j] * p[j] / L;
        return out;
    }

    bool TermsAt(const std::vector<double>& p, double V, double T, Terms& terms)
    {
        Evaluate(x_, V, T);
        return TermsOfLast(p, V, T, terms);
    }

    bool TermsOfLast(const std::vector<double>& p, double V, double T, Terms& terms)
    {
        for (auto* v : {&terms.r, &terms.rV, &terms.rT, &terms.t}) v->assign(n_, 0.0);
        CubicCriticalityOutput out;
        out.r = terms.r;
        out.rV = terms.rV;
        out.rT = terms.rT;
        out.t = terms.t;
        const bool ok = lnFug_->CriticalityTerms(x_.data(), V, T, p.data(), out);
        terms.cubic = out.cubic;
        terms.dCubicdV = out.dCubicdV;
        terms.dCubicdT = out.dCubicdT;
        return ok;
    }

    void Evaluate(const std::vector<double>& a, double V, double T)
    {
        D_.assign(n_ * n_, 0.0);
        std::vector<double*> rows(n_);
        for (size_t i = 0; i < n_; ++i) rows[i] = D_.data() + i * n_;
        double Z = 0.0, dZdT = 0.0;
        int phase = 0;
        lnFug_->CalculateLnFugDerivatives(a.data(), V, T, nullptr, 0, &phase, 0, &Z, &dZdT, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, rows.data());
    }

private:
    std::vector<double> x_;
    size_t n_;
    CubicLnFug* lnFug_ = nullptr;
    std::vector<double> D_;
};

// Central difference refined by one Richardson step: error O(h^4).
template <class F>
std::vector<double> Derivative(F f, double h)
{
    const auto difference = [&](double step) {
        std::vector<double> up = f(step), down = f(-step);
        for (size_t i = 0; i < up.size(); ++i) up[i] = (up[i] - down[i]) / (2.0 * step);
        return up;
    };
    std::vector<double> fine = difference(h / 2.0);
    const std::vector<double> coarse = difference(h);
    for (size_t i = 0; i < fine.size(); ++i) fine[i] = (4.0 * fine[i] - coarse[i]) / 3.0;
    return fine;
}

double WorstRelative(const std::vector<double>& a, const std::vector<double>& b)
{
    double scale = 0.0, worst = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        scale = std::max(scale, std::fabs(b[i]));
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    }
    return worst / scale;
}

struct Case {
    const char* package;
    const char* prefix;
    std::vector<const char*> names;
    std::vector<double> x, p;
    double V, T;
};

TEST(CubicLnFugCriticalityTerms, AgreeWithDifferencesOfTheAmountDerivatives)
{
    const Case cases[] = {
        {"Peng-Robinson", "TovStdPengRobinson", {"Carbon Dioxide", "Methane", "n-Butane"}, {0.1, 0.6, 0.3},
         {0.3, -0.5, 0.2}, 0.12, 260.0},
        {"SRK", "TovStdSRK", {"Nitrogen", "Methane", "n-Hexane"}, {0.05, 0.8, 0.15}, {-0.2, 0.4, 0.6}, 0.15, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        cubictest::FamilyPackage pkg(c.package, c.prefix);
        ASSERT_TRUE(pkg.ok) << pkg.message;
        for (const char* name : c.names) ASSERT_TRUE(pkg.Add({name}));
        // A pair with k_ij(T) = k0 + k1 / T, so that dk/dT enters.
        TOVInteractionMatrix* pairs = pkg.Property("ZFactor")->GetMatrix();
        ASSERT_NE(pairs, nullptr);
        ASSERT_TRUE(pairs->SetParameter(0, 2, 1, 12.0, "test"));
        ASSERT_TRUE(pairs->SetParameter(2, 0, 1, 12.0, "test"));
        CriticalityProbe probe(pkg, c.x);
        ASSERT_TRUE(probe.Ready());
        const double V = c.V, T = c.T;
        Terms terms;
        ASSERT_TRUE(probe.TermsAt(c.p, V, T, terms));

        EXPECT_LT(WorstRelative(terms.r, probe.HessianProduct(c.p, 0.0, V, T)), 1e-12);
        const auto alongP = [&](double s) { return probe.HessianProduct(c.p, s, V, T); };
        EXPECT_LT(WorstRelative(terms.t, Derivative(alongP, 2e-3)), 1e-8);
        const auto inV = [&](double d) { return probe.HessianProduct(c.p, 0.0, V + d, T); };
        EXPECT_LT(WorstRelative(terms.rV, Derivative(inV, 1e-4 * V)), 1e-8);
        const auto inT = [&](double d) { return probe.HessianProduct(c.p, 0.0, V, T + d); };
        EXPECT_LT(WorstRelative(terms.rT, Derivative(inT, 1e-3 * T)), 1e-8);

        double cubic = 0.0;
        for (size_t i = 0; i < c.x.size(); ++i) cubic += terms.t[i] * c.p[i];
        EXPECT_NEAR(terms.cubic, cubic, 1e-13 * std::fabs(cubic));
        const auto cubicAt = [&](double V1, double T1) {
            Terms shifted;
            EXPECT_TRUE(probe.TermsAt(c.p, V1, T1, shifted));
            return std::vector<double>{shifted.cubic};
        };
        const double dV = Derivative([&](double d) { return cubicAt(V + d, T); }, 1e-4 * V)[0];
        const double dT = Derivative([&](double d) { return cubicAt(V, T + d); }, 1e-3 * T)[0];
        EXPECT_NEAR(terms.dCubicdV, dV, 1e-8 * std::fabs(dV));
        EXPECT_NEAR(terms.dCubicdT, dT, 1e-8 * std::fabs(dT));
    }
}

// The terms belong to the state of the last evaluation with amount and
// temperature derivatives; any other state, or a family whose co-volumes
// depend on T, gets a refusal rather than terms of the wrong state.
TEST(CubicLnFugCriticalityTerms, RefusedAwayFromTheEvaluatedState)
{
    cubictest::FamilyPackage pr("Peng-Robinson", "TovStdPengRobinson");
    ASSERT_TRUE(pr.ok) << pr.message;
    ASSERT_TRUE(pr.Add({"Methane", "n-Butane"}));
    const std::vector<double> x{0.7, 0.3}, p{0.4, -0.6};
    CriticalityProbe probe(pr, x);
    ASSERT_TRUE(probe.Ready());
    Terms terms;
    ASSERT_TRUE(probe.TermsAt(p, 0.1, 300.0, terms));
    EXPECT_FALSE(probe.TermsOfLast(p, 0.1 * (1.0 + 1e-12), 300.0, terms));
    EXPECT_FALSE(probe.TermsOfLast(p, 0.1, 300.0 + 1e-9, terms));
    // Another composition evaluated last.
    probe.Evaluate({0.6, 0.4}, 0.1, 300.0);
    EXPECT_FALSE(probe.TermsOfLast(p, 0.1, 300.0, terms));

    cubictest::FamilyPackage zj("ZSRK", "TovZSRK");
    ASSERT_TRUE(zj.ok) << zj.message;
    ASSERT_TRUE(zj.Add({"Methane", "n-Hexane"}));
    CriticalityProbe fitted(zj, x);
    ASSERT_TRUE(fitted.Ready());
    EXPECT_FALSE(fitted.TermsAt(p, 0.1, 300.0, terms));
}

}  // namespace
