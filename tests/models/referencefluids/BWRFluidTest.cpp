/*
 * Tests the MBWR equation of state and the fluid class around it with one invented coefficient
 * set. Record writes that set as text, CreateRecordFluid turns the text into a BWRFluid, and
 * Equation() gives access to the PureBWR inside. Pressure is compared with a sum written out by
 * hand, reduced derivatives with central differences, and the direct routines with the PureFluid
 * versions they override. Temperatures are in K, densities in mol/L and pressures in kPa, but the
 * coefficients belong to an equation in bar, hence the factors of 100.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "models/referencefluids/BWRFluid.h"
#include "models/referencefluids/FluidCatalogue.h"
#include "models/referencefluids/PureBWR.h"
#include "models/referencefluids/PureFluid.h"

namespace {

// A hand-made MBWR fluid: coefficients of plausible size, no published fit.
const double kB[PureBWR::kTerms] = {
    0.0031, 0.062, -1.52, 150.0, -1.9e4, 2.0e-4, -0.06, 12.0, 4.0e3, -1.5e-6, 4.0e-3, -3.1, 0.05, -1.0e-3, 0.6, 2.0e-5,
    -3.0e-6, 3.0e-3, -4.0e-5, -5.0e3, -2.0e5, -1.4e1, 1.0e7, -1.0e-2, 2.0e0, -1.0e-5, -1.0e-3, -1.0e-8, 1.0e-6, -1.0e-10,
    -1.0e-8, 2.0e-8};

// The gas constant is passed as text in L bar/(mol K), so a test can replace it without touching
// another field: 0.0831451 there is 8.31451 J/(mol K). The fields are read by position, so their
// order must stay as it is.
std::string Record(const char* rbar = "8.31451e-002")
{
    std::string r = "999001 B 120.0 160. 280. 430. 4000. 4.5 0.25 0. IIR EOS BWR 160. 600. 40000. 12. CPP 120.0 160. 0.01 11. 280. "
                    "0.25 430. 4000. 4.5 4.5 ";
    r += rbar;
    char buffer[32];
    for (double v : kB) {
        // Seventeen significant digits bring a double back unchanged, and the longest such number
        // fits into the 32 characters.
        std::snprintf(buffer, sizeof buffer, " %.17g", v);
        r += buffer;
    }
    r += " CPP CPP 100. 1000. 0. 0. 1. 8.31451 1 0 0 0 0 0 0 4. 0.";
    return r;
}

// The 32-term sum in bar, as the equation is written.
double HandPressureBar(double T, double rho, double Rbar, double gamma)
{
    const double* b = kB;
    // Damping factor of the last 13 terms. With gamma = 4.5 it is 0.988 at 0.5 mol/L and 0.007 at
    // 10 mol/L, so the test densities cover both ends.
    const double F = std::exp(-(rho / gamma) * (rho / gamma));
    const double r2 = rho * rho;
    // b[0] to b[18] are undamped and go with the powers 2 to 9 of the density.
    double P = rho * Rbar * T + r2 * (b[0] * T + b[1] * std::sqrt(T) + b[2] + b[3] / T + b[4] / (T * T)) +
               r2 * rho * (b[5] * T + b[6] + b[7] / T + b[8] / (T * T)) + r2 * r2 * (b[9] * T + b[10] + b[11] / T) +
               std::pow(rho, 5) * b[12] + std::pow(rho, 6) * (b[13] / T + b[14] / (T * T)) + std::pow(rho, 7) * b[15] / T +
               std::pow(rho, 8) * (b[16] / T + b[17] / (T * T)) + std::pow(rho, 9) * b[18] / (T * T);
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    // b[19] to b[31] carry F and go with the odd powers 3 to 13.
    P += F * (std::pow(rho, 3) * (b[19] / T2 + b[20] / T3) + std::pow(rho, 5) * (b[21] / T2 + b[22] / T4) +
              std::pow(rho, 7) * (b[23] / T2 + b[24] / T3) + std::pow(rho, 9) * (b[25] / T2 + b[26] / T4) +
              std::pow(rho, 11) * (b[27] / T2 + b[28] / T3) + std::pow(rho, 13) * (b[29] / T2 + b[30] / T3 + b[31] / T4));
    return P;
}

// The factory returns a raw pointer; the unique_ptr takes ownership and deletes the fluid when the
// test ends.
std::unique_ptr<Fluid> MakeRecordFluid(const std::string& record)
{
    return std::unique_ptr<Fluid>(CreateRecordFluid(record.c_str()));
}

}  // namespace

TEST(PureBWR, GasConstantOfTheEquation)
{
    auto f = MakeRecordFluid(Record());
    auto* bwr = dynamic_cast<BWRFluid*>(f.get());
    ASSERT_NE(bwr, nullptr);
    ASSERT_NE(bwr->Equation(), nullptr);
    EXPECT_NEAR(bwr->GetGasConstant(nullptr), 8.31451, 1e-12);
    double Tc, Pc, rhoc;
    bwr->Equation()->GetCriticalPoint(Tc, Pc, rhoc);
    EXPECT_EQ(Pc, 4000.0);
    // Zc = Pc / (R Tc rhoc) = 4000 / (8.31451 * 430 * 4.5) = 0.2486; kPa and mol/L need no
    // conversion factor here.
    EXPECT_NEAR(bwr->Equation()->Zc, 4000.0 / (8.31451 * 430.0 * 4.5), 1e-12);
}

TEST(PureBWR, RecordRoundTrip)
{
    auto f = MakeRecordFluid(Record());
    PureBWR& e = *static_cast<BWRFluid&>(*f).Equation();
    const std::string text = e.WriteRecord();
    PureBWR copy;
    copy.ReadRecord(text.c_str());
    // The coefficients may lose their last digits in the text, so they are compared with a
    // relative tolerance.
    for (int k = 0; k < PureBWR::kTerms; ++k) EXPECT_NEAR(copy.b[k], kB[k], 1e-12 * std::fabs(kB[k])) << k;
    EXPECT_EQ(copy.Tc, e.Tc);
    EXPECT_EQ(copy.gamma, e.gamma);
    EXPECT_EQ(copy.Rbar, e.Rbar);
    EXPECT_EQ(copy.DmaxRead, 12.0);
    // Writing the copy again must give the same text, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(copy.WriteRecord(), text);
}

TEST(PureBWR, PressureIsTheThirtyTwoTermSum)
{
    auto f = MakeRecordFluid(Record());
    // Compositions and fugacities count from index 1, so the pure fluid sits in x[1] and slot 0 is
    // unused.
    const double x[2] = {0.0, 1.0};
    for (const auto& state : {std::pair{300.0, 0.5}, std::pair{450.0, 6.0}, std::pair{250.0, 10.0}}) {
        // Plain copies: the lambdas below capture them.
        const double T = state.first, rho = state.second;
        double P = 0.0;
        f->Pressure(T, rho, x, P);
        // The hand sum is in bar and the fluid answers in kPa. Rbar and gamma must match the
        // values in Record.
        const double hand = 100.0 * HandPressureBar(T, rho, 0.0831451, 4.5);
        EXPECT_NEAR(P, hand, 1e-10 * std::fabs(hand)) << T << " " << rho;
        EXPECT_NEAR(static_cast<BWRFluid&>(*f).Equation()->Pressure(T, rho), hand, 1e-10 * std::fabs(hand));
    }
}

// Reduced derivatives against differences of the dimensional routines.
TEST(PureBWR, ReducedDerivatives)
{
    auto f = MakeRecordFluid(Record());
    PureBWR& e = *static_cast<BWRFluid&>(*f).Equation();
    // tau is Tc / T and delta is rho / rhoc, so 1.3 means 5.85 mol/L.
    const double tau = 430.0 / 350.0, delta = 1.3;
    // ResidualPhi returns a derivative already multiplied by tau^it and delta^id. The checks below
    // therefore divide lower-order values by their own power before differencing, and multiply the
    // quotient by the power of the order under test.
    auto a = [&](int it, int id, double t, double d) { return e.ResidualPhi(it, id, t, d, nullptr); };
    const double h = 1e-5;
    EXPECT_NEAR(a(1, 0, tau, delta), (a(0, 0, tau + h, delta) - a(0, 0, tau - h, delta)) / (2 * h) * tau, 1e-7);
    EXPECT_NEAR(a(0, 1, tau, delta), (a(0, 0, tau, delta + h) - a(0, 0, tau, delta - h)) / (2 * h) * delta, 1e-7);
    EXPECT_NEAR(a(0, 2, tau, delta),
                (a(0, 1, tau, delta + h) / (delta + h) - a(0, 1, tau, delta - h) / (delta - h)) / (2 * h) * delta * delta, 1e-7);
    // Third order: a(0, 2) / delta^2 is the plain second derivative, and its difference quotient
    // times delta^3 gives the scaled form. The tolerance is ten times wider than for the lower
    // orders.
    EXPECT_NEAR(a(0, 3, tau, delta),
                (a(0, 2, tau, delta + h) / ((delta + h) * (delta + h)) - a(0, 2, tau, delta - h) / ((delta - h) * (delta - h))) /
                    (2 * h) * delta * delta * delta,
                1e-6);
    EXPECT_NEAR(a(1, 1, tau, delta), (a(1, 0, tau, delta + h) - a(1, 0, tau, delta - h)) / (2 * h) * delta, 1e-7);
    EXPECT_NEAR(a(2, 0, tau, delta),
                (a(1, 0, tau + h, delta) / (tau + h) - a(1, 0, tau - h, delta) / (tau - h)) / (2 * h) * tau * tau, 1e-7);
    // The mixed third orders come back as exact zeros, so callers cannot take those derivatives
    // from this routine.
    EXPECT_EQ(a(2, 1, tau, delta), 0.0);
    EXPECT_EQ(a(1, 2, tau, delta), 0.0);
    // A density this small counts as zero, so the result is exactly 0 and not merely tiny.
    EXPECT_EQ(a(0, 1, tau, 1e-10), 0.0);
}

TEST(PureBWR, FluidFile)
{
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_purebwr_fluid.fld";
    // Varies the two entries that the reader checks: the reducing point and the number of terms.
    // The stream closes when the lambda returns, so the file is complete before ReadFile opens it.
    auto write = [&](const std::string& reducing, int count) {
        std::ofstream out(path);
        out << "#EOS   !equation of state\nBWR    !MBWR form\n? comment\n!```\n160.  !Tmin\n600.  !Tmax\n40000. !Pmax\n12. !Dmax\n"
               "CPP !Cp0\n120.0 !M\n160. !Ttp\n0.01 !Ptp\n11. !Dtp\n280. !Tnbp\n0.25 !w\n430. 4000. 4.5 !Tc Pc Dc\n"
            << reducing << " !reducing\n4.5 !gamma\n0.0831451 !R\n" << count << " 1 !terms\n";
        // Default stream precision is six significant digits, enough for these short coefficients
        // to be read back exactly.
        for (int k = 0; k < PureBWR::kTerms; ++k) out << kB[k] << (k % 4 == 3 ? "\n" : " ");
    };
    write("430. 4.5", 32);
    PureBWR e;
    EXPECT_EQ(e.ReadFile(path.c_str()), 0);
    EXPECT_EQ(e.b[31], kB[31]);
    EXPECT_NEAR(e.R, 8.31451, 1e-12);
    // The reducing temperature must equal the critical one: 431 against 430 is refused with -104.
    write("431. 4.5", 32);
    EXPECT_EQ(e.ReadFile(path.c_str()), -104);
    // A count other than 32 gives the same code, although all 32 values still follow.
    write("430. 4.5", 31);
    EXPECT_EQ(e.ReadFile(path.c_str()), -104);
    // The temporary stream closes at the end of this statement. Another equation type is refused
    // with -1.
    std::ofstream(path) << "#EOS\nFEQ\n";
    EXPECT_EQ(e.ReadFile(path.c_str()), -1);
    std::remove(path.c_str());
}

namespace {

// Every overridden operation of the BWR fluid against the pure-fluid route
// through the reduced derivatives of the same equation.
struct Route {
    // Cv2 and Cp2 take the results of HeatCapacities, apart from the Cv and Cp that
    // ThermoProperties delivers.
    double P = 0, e = 0, h = 0, s = 0, Cv = 0, Cp = 0, w = 0, mu = 0, A = 0, G = 0, Ar = 0, Gr = 0;
    double dPdRho = 0, d2P = 0, dPdT = 0, dRhodP = 0, dRhodT = 0, dHdT = 0, f = 0, Cv2 = 0, Cp2 = 0;
};

// Fills a zeroed Route through the callback and returns it, so the caller can hold the result as
// const.
template <class Call>
Route Collect(Call call)
{
    Route r;
    call(r);
    return r;
}

}  // namespace

TEST(BWRFluid, DirectRoutinesAgreeWithReducedDerivatives)
{
    auto f = MakeRecordFluid(Record());
    auto& bwr = static_cast<BWRFluid&>(*f);
    const double x[2] = {0.0, 1.0};
    for (const auto& state : {std::pair{300.0, 0.5}, std::pair{450.0, 6.0}, std::pair{250.0, 10.0}}) {
        // Plain copies: the lambdas below capture them.
        const double T = state.first, rho = state.second;
        const Route direct = Collect([&](Route& r) {
            bwr.ThermoProperties(T, rho, x, r.P, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.mu);
            bwr.HelmholtzGibbs(T, rho, x, r.A, r.G);
            bwr.ResidualHelmholtzGibbs(T, rho, x, r.Ar, r.Gr);
            bwr.dPdRho(T, rho, x, r.dPdRho);
            bwr.d2PdRho2(T, rho, x, r.d2P);
            bwr.dPdT(T, rho, x, r.dPdT);
            bwr.dRhodP(T, rho, x, r.dRhodP);
            bwr.dRhodT(T, rho, x, r.dRhodT);
            bwr.dHdT(T, rho, x, r.dHdT);
            double fug[2] = {0.0, 0.0};
            bwr.Fugacities(T, rho, x, fug);
            r.f = fug[1];
            bwr.HeatCapacities(T, rho, x, r.Cv2, r.Cp2);
        });
        const Route reduced = Collect([&](Route& r) {
            // The qualified name selects the base version for this call, on the same object and
            // equation. Virtual calls made inside it still reach the BWRFluid overrides.
            bwr.PureFluid::ThermoProperties(T, rho, x, r.P, r.e, r.h, r.s, r.Cv, r.Cp, r.w, r.mu);
            bwr.PureFluid::HelmholtzGibbs(T, rho, x, r.A, r.G);
            bwr.PureFluid::ResidualHelmholtzGibbs(T, rho, x, r.Ar, r.Gr);
            bwr.PureFluid::dPdRho(T, rho, x, r.dPdRho);
            bwr.PureFluid::d2PdRho2(T, rho, x, r.d2P);
            bwr.PureFluid::dPdT(T, rho, x, r.dPdT);
            bwr.PureFluid::dRhodP(T, rho, x, r.dRhodP);
            bwr.PureFluid::dRhodT(T, rho, x, r.dRhodT);
            bwr.PureFluid::dHdT(T, rho, x, r.dHdT);
            double fug[2] = {0.0, 0.0};
            bwr.PureFluid::Fugacities(T, rho, x, fug);
            r.f = fug[1];
            bwr.PureFluid::HeatCapacities(T, rho, x, r.Cv2, r.Cp2);
        });
        // Pairs each label with a pointer to member, so one loop compares all the fields and a
        // failure names the property.
        const std::pair<const char*, double Route::*> fields[] = {
            {"P", &Route::P},           {"e", &Route::e},     {"h", &Route::h},       {"s", &Route::s},           {"Cv", &Route::Cv},
            {"Cp", &Route::Cp},         {"w", &Route::w},     {"muJT", &Route::mu},   {"A", &Route::A},           {"G", &Route::G},
            {"Ar", &Route::Ar},         {"Gr", &Route::Gr},   {"dPdRho", &Route::dPdRho}, {"d2PdRho2", &Route::d2P}, {"dPdT", &Route::dPdT},
            {"dRhodP", &Route::dRhodP}, {"dRhodT", &Route::dRhodT}, {"dHdT", &Route::dHdT}, {"f", &Route::f},   {"Cv'", &Route::Cv2},
            {"Cp'", &Route::Cp2}};
        for (const auto& [name, field] : fields) {
            const double a = direct.*field, b = reduced.*field;
            // The tolerance is relative above 1 and absolute below: 4e-6 for a value of 4000, but
            // 1e-9 for 0.02.
            EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << name << " at " << T << " K, " << rho << " mol/L";
        }
        double Cv = 0.0, Cp = 0.0, CvR = 0.0, CpR = 0.0;
        bwr.HeatCapacitiesAt(T, rho, Cv, Cp);
        bwr.PureFluid::HeatCapacitiesAt(T, rho, CvR, CpR);
        EXPECT_NEAR(Cv, CvR, 1e-9 * CvR);
        EXPECT_NEAR(Cp, CpR, 1e-9 * CpR);
    }
    for (double T : {250.0, 400.0}) {
        // The virial coefficients depend on temperature alone. B is the density-squared group of
        // the pressure sum divided by Rbar T: at 250 K, 0.5313 / 20.786 = 0.02556 L/mol.
        double B = 0, BR = 0, C = 0, CR = 0, dB = 0, dBR = 0;
        bwr.SecondVirial(T, x, B);
        bwr.PureFluid::SecondVirial(T, x, BR);
        bwr.ThirdVirial(T, x, C);
        bwr.PureFluid::ThirdVirial(T, x, CR);
        bwr.dBdT(T, x, dB);
        bwr.PureFluid::dBdT(T, x, dBR);
        EXPECT_NEAR(B, BR, 1e-6 * std::fabs(BR)) << T;
        EXPECT_NEAR(C, CR, 1e-4 * std::fabs(CR)) << T;
        EXPECT_NEAR(dB, dBR, 1e-4 * std::fabs(dBR)) << T;
    }
}

TEST(BWRFluid, ZeroDensity)
{
    auto f = MakeRecordFluid(Record());
    auto& bwr = static_cast<BWRFluid&>(*f);
    const double x[2] = {0.0, 1.0};
    double P, e, h, s, Cv, Cp, w, mu;
    bwr.ThermoProperties(300.0, 0.0, x, P, e, h, s, Cv, Cp, w, mu);
    EXPECT_EQ(P, 0.0);
    // P / rho has the limit RT at zero density, so h - e must be 2494.353 J/mol rather than the
    // result of 0 / 0.
    EXPECT_NEAR(h, e + 8.31451 * 300.0, 1e-9);
    EXPECT_EQ(mu, 0.0);
    EXPECT_EQ(Cp, bwr.IdealCp(300.0, x));
    Fluid::AllProperties all;
    bwr.AllThermoProperties(300.0, 0.0, x, all);
    EXPECT_EQ(all.Z, 1.0);
    // The ideal-gas compressibility 1 / P has no finite value at P = 0, and the routine reports 0
    // instead.
    EXPECT_EQ(all.kappa, 0.0);
    EXPECT_EQ(all.beta, 1.0 / 300.0);
    // Starting from 7 shows that the routine really writes the zero; D3 below starts from 1 for
    // the same reason.
    double fug[2] = {0.0, 7.0};
    bwr.Fugacities(300.0, 0.0, x, fug);
    EXPECT_EQ(fug[1], 0.0);
    double D3 = 1.0;
    bwr.FourthVirialTerm(300.0, x, D3);
    EXPECT_EQ(D3, 0.0);
    double hLow = 0.0;
    // A density just above zero must join the zero-density value without a jump.
    bwr.Enthalpy(300.0, 1e-11, x, hLow);
    EXPECT_NEAR(hLow, h, 1e-6);
}

// The record's own gas constant is the R of every property, the RT of the fugacity included.
TEST(BWRFluid, RecordGasConstantThroughout)
{
    // Only the equation's own constant changes, to 8.3 J/(mol K); the 8.31451 near the end of the
    // record stays.
    auto f = MakeRecordFluid(Record("8.3e-002"));
    auto& bwr = static_cast<BWRFluid&>(*f);
    const double x[2] = {0.0, 1.0};
    double fug[2] = {0.0, 0.0};
    bwr.Fugacities(350.0, 1e-7, x, fug);
    // At this density f is nearly rho R T = 2.905e-4 kPa. Using 8.31451 would shift it by 0.17
    // percent, far outside the tolerance of 0.001 percent.
    EXPECT_NEAR(fug[1], 1e-7 * 8.3 * 350.0, 1e-5 * fug[1]);
    double P, e, h, s, Cv, Cp, w, mu;
    bwr.ThermoProperties(350.0, 0.0, x, P, e, h, s, Cv, Cp, w, mu);
    // At zero density Cp - Cv is exactly R, so this shows which constant the heat capacities use.
    EXPECT_NEAR(Cp - Cv, 8.3, 1e-12);
}
