/*
 * Evaluates closed-form correlations for pure water, mostly in reduced temperature and density.
 * The two industrial routines take a pressure, ask the steam-table code for the region and then
 * for the density in that region. The scientific routine is handed density and its derivatives by
 * the caller and shares the viscosity factors with the industrial one. Melting pressures, surface
 * tension, dielectric constant and refractive index stand on their own.
 */
#include "models/water/WaterTransport.h"

#include <cmath>

#include "models/water/IAPWSIF97.h"

namespace {

// IAPS 1985 viscosity (revised release): mu0 denominators and the b_ij table,
// i = power of (1/Tr - 1), j = power of (rho_r - 1).
constexpr double kMuH[4] = {1.0, 0.978197, 0.579829, -0.202354};
constexpr double kMuB[6][7] = {
    {0.5132047, 0.2151778, -0.2818107, 0.1778064, -0.04176610, 0.0, 0.0},
    {0.3205656, 0.7317883, -1.070786, 0.4605040, 0.0, -0.01578386, 0.0},
    {0.0, 1.241044, -1.263184, 0.2340379, 0.0, 0.0, 0.0},
    {0.0, 1.476783, 0.0, -0.4924179, 0.1600435, 0.0, -0.003629481},
    {-0.7782567, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.1885447, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};

// IAPS 1985 thermal conductivity (revised release): lambda0 denominators and
// the b_ij table of lambda1.
constexpr double kLamL[4] = {1.0, 6.978267, 2.599096, -0.998254};
constexpr double kLamB[5][6] = {
    {1.3293046, -0.40452437, 0.24409490, 0.018660751, -0.12961068, 0.044809953},
    {1.7018363, -2.2156845, 1.6511057, -0.76736002, 0.37283344, -0.11203160},
    {5.2246158, -10.124111, 4.9874687, -0.27297694, -0.43083393, 0.13333849},
    {8.7127675, -9.5000611, 4.3786606, -0.91783782, 0.0, 0.0},
    {-1.8525999, 0.93404690, 0.0, 0.0, 0.0, 0.0},
};

// These reducing constants belong to the viscosity factors and the scientific conductivity. The
// industrial conductivity equation divides by its own 647.26 K and 317.7 kg/m3, so the two sets
// are not interchangeable.
constexpr double kTStar = 647.226;     // K
constexpr double kRhoStar = 317.763;   // kg/m3
constexpr double kPStar = 22.115;      // MPa
constexpr double kMuStar = 55.071e-6;  // Pa s

// Dimensionless dilute-gas and finite-density factors of the viscosity.
double ViscosityMu0(double Tr)
{
    return std::sqrt(Tr) / (kMuH[0] + kMuH[1] / Tr + kMuH[2] / (Tr * Tr) + kMuH[3] / (Tr * Tr * Tr));
}

// At zero density the exponent dr * sum is 0 and the factor is 1, leaving only the dilute-gas
// part. xi and yj are running powers of x and y, so xi may only advance after the whole inner loop
// has used it.
double ViscosityMu1(double Tr, double dr)
{
    const double x = 1.0 / Tr - 1.0, y = dr - 1.0;
    double sum = 0.0, xi = 1.0;
    for (int i = 0; i < 6; ++i) {
        double yj = 1.0;
        for (int j = 0; j < 7; ++j) {
            sum += kMuB[i][j] * xi * yj;
            yj *= y;
        }
        xi *= x;
    }
    return std::exp(dr * sum);
}

// Static dielectric constant (IAPWS 1997 release) without derivatives.
struct DielectricTerm {
    int i;
    double j, N;
};
constexpr DielectricTerm kDielTerms[11] = {
    {1, 0.25, 0.978224486826e+00},  {1, 1.0, -0.957771379375e+00}, {1, 2.5, 0.237511794148e+00},
    {2, 1.5, 0.714692244396e+00},   {3, 1.5, -0.298217036956e+00}, {3, 2.5, -0.108863472196e+00},
    {4, 2.0, 0.949327488264e-01},   {5, 2.0, -0.980469816509e-02}, {6, 5.0, 0.165167634970e-04},
    {7, 0.5, 0.937359795772e-04},   {10, 10.0, -0.123179218720e-09},
};
constexpr double kDielN12 = 0.196096504426e-02;
constexpr double kDielMolarMass = 0.018015268;               // kg/mol
constexpr double kNAmu2 = 2.268842651465148e-35;             // N_A times the squared dipole moment
constexpr double kNAalpha = 9.852215641199999e-17;           // N_A times the mean polarisability
constexpr double kBoltzmann = 1.380658e-23;                  // J/K
constexpr double kC2 = 89875517873681760.0;                  // c^2, m2/s2

// Builds the correlation factor g, then solves for the constant from the dipole term A and the
// polarisability term B. At zero density each term of g vanishes with delta, so g is 1, A and B
// are 0 and the result is (1 + sqrt(9)) / 4 = 1, the vacuum value. Below 228 K the base of the
// -1.2 power is negative and the result is not a number.
double Dielectric(double T, double rho)
{
    const double pi = std::acos(-1.0);
    const double eps0 = 1.0 / (4.0e-7 * pi * kC2);
    const double delta = rho / 322.0, tr = 647.096 / T;
    double g = 1.0 + kDielN12 * delta * std::pow(T / 228.0 - 1.0, -1.2);
    for (const DielectricTerm& t : kDielTerms) g += t.N * std::pow(delta, t.i) * std::pow(tr, t.j);
    const double A = kNAmu2 * rho * g / (kDielMolarMass * eps0 * kBoltzmann * T);
    const double B = kNAalpha * rho / (3.0 * kDielMolarMass * eps0);
    return (1.0 + A + 5.0 * B + std::sqrt(9.0 + 2.0 * A + 18.0 * B + A * A + 10.0 * A * B + 9.0 * B * B)) /
           (4.0 - 4.0 * B);
}

}  // namespace

double WaterViscosityIAPWS85(int phase, double T, double P, const WaterPropertyRecord& record)
{
    // The region lookup takes MPa while the density call takes kPa, so only the first divides by
    // 1000.
    const int region = IF97Region(T, P / 1000.0, record);
    const double rho = IF97DensityAtTP(phase, T, P, record, region);
    const double Tr = T / kTStar, dr = rho / kRhoStar;
    return kMuStar * ViscosityMu0(Tr) * ViscosityMu1(Tr, dr);
}

double WaterThermalConductivityIAPWS85(double T, double P, int phase, const WaterPropertyRecord& record)
{
    int region = IF97Region(T, P / 1000.0, record);
    // Above Pc there is no saturation line to fall back to, and the high-temperature region is
    // left out as well, so those states keep their own temperature.
    if (phase == 1 && region != kIF97RegionHighTemperature && P <= record.Pc) {
        // A superheated liquid is evaluated on its saturation line.
        const double Ts = IF97SaturationTemperature(P / 1000.0);
        if (T > Ts) {
            // Replacing T itself carries the saturation temperature into the density and into each
            // later term. The region has to be looked up again, because the old one was found for
            // the superheated temperature.
            T = Ts;
            region = IF97Region(T, P / 1000.0, record);
        }
    }
    const double rho = IF97DensityAtTP(phase, T, P, record, region);
    const double Tr = T / 647.26, dr = rho / 317.7;
    const double l0 = std::sqrt(Tr) * (0.0102811 + 0.0299621 * Tr + 0.0156146 * Tr * Tr - 0.00422464 * Tr * Tr * Tr);
    const double l1 = -0.39707 + 0.400302 * dr + 1.06 * std::exp(-0.171587 * (dr + 2.39219) * (dr + 2.39219));
    const double dT = std::fabs(Tr - 1.0) + 0.00308976;
    const double dT06 = std::pow(dT, 0.6);
    const double Q = 2.0 + 0.0822994 / dT06;
    // The two forms meet at the switch: with Tr = 1, dT is 0.00308976, and both 1 / dT and 10.0932
    // / dT^0.6 come to about 323.65, so the conductivity does not jump there.
    const double S = T >= 647.26 ? 1.0 / dT : 10.0932 / dT06;
    double e = -4.11717 * std::pow(Tr, 1.5) - 6.17937 / std::pow(dr, 5.0);
    // At low density the dr^-5 term drives the exponent towards minus infinity; at dr = 0.01 it is
    // already about -6e10. The floor keeps exp at a tiny positive number, and the negated test
    // also catches a NaN.
    if (!(e > -690.0)) e = -690.0;
    const double l2 = (0.0701309 / std::pow(Tr, 10.0) + 0.011852) * std::pow(dr, 1.8) *
                          std::exp(0.642857 * (1.0 - std::pow(dr, 2.8))) +
                      0.00169937 * S * std::pow(dr, Q) * std::exp((Q / (1.0 + Q)) * (1.0 - std::pow(dr, 1.0 + Q))) -
                      1.02 * std::exp(e);
    return l0 + l1 + l2;
}

double WaterTransportIAPWS85Scientific(double T, double kappaT, double rho, double dPdT, double* conductivity)
{
    const double Tr = T / kTStar, dr = rho / kRhoStar;
    // kappaT in 1/MPa times kPStar in MPa makes chi dimensionless; a compressibility in 1/kPa
    // would be too small by a factor of 1000.
    const double chi = dr * dr * kappaT * kPStar;
    const double mu0 = ViscosityMu0(Tr), mu1 = ViscosityMu1(Tr, dr);
    double mu2 = 1.0;
    // The enhancement applies only in a window of about 645.3 to 652.5 K and 240 to 410 kg/m3. The
    // limit on chi is where the factor starts from 1: 0.922 * 21.93^0.0263 is about 1.000, so
    // viscosity stays continuous in chi.
    if (Tr >= 0.997 && Tr <= 1.0082 && dr - 1.0 >= -0.245 && dr - 1.0 <= 0.29 && chi >= 21.93) {
        mu2 = 0.922 * std::pow(chi, 0.0263);
    }
    const double muBar = mu0 * mu1 * mu2;
    if (conductivity) {
        const double l0 = std::sqrt(Tr) / (kLamL[0] + kLamL[1] / Tr + kLamL[2] / (Tr * Tr) + kLamL[3] / (Tr * Tr * Tr));
        const double x = 1.0 / Tr - 1.0, y = dr - 1.0;
        double sum = 0.0, xi = 1.0;
        for (int i = 0; i < 5; ++i) {
            double yj = 1.0;
            for (int j = 0; j < 6; ++j) {
                sum += kLamB[i][j] * xi * yj;
                yj *= y;
            }
            xi *= x;
        }
        const double l1 = std::exp(dr * sum);
        double dpdt = dPdT * kTStar / kPStar;
        // The slope enters squared below, so a negative one would otherwise add a positive
        // enhancement.
        if (dpdt < 0.0) dpdt = 0.0;
        double l2 = 0.0;
        // The density damping is exp(-y^4), which at dr = 3 is exp(-16), about 1e-7, so little is
        // lost by stopping there. The test on muBar protects the division.
        if (dr < 3.0 && muBar > 0.0) {
            const double ex = -18.66 * (Tr - 1.0) * (Tr - 1.0) - y * y * y * y;
            const double ef = ex < -600.0 ? 0.0 : std::exp(ex);
            // muBar already includes the critical factor mu2. The magnitude of chi is used because
            // a negative base with the exponent 0.4678 would give NaN.
            l2 = 0.0013848 / muBar * (Tr / dr) * (Tr / dr) * dpdt * dpdt * std::pow(std::fabs(chi), 0.4678) *
                 std::sqrt(dr) * ef;
        }
        *conductivity = 0.4945 * (l0 * l1 + l2);
    }
    return kMuStar * muBar;
}

double WaterSurfaceTensionIAPWS(double T, const WaterPropertyRecord& record)
{
    // In degrees Rankine, so the tolerance below is 1e-6 R.
    const double Tc = record.Tc * 1.8, t = T * 1.8;
    if (t - Tc > 1.0e-6) return 0.0;
    double tau = (Tc - t) / Tc;
    // A temperature inside the tolerance above Tc gives a slightly negative tau, whose fractional
    // power would be NaN. At 300 K tau is about 0.536 and the result about 0.0717 N/m.
    if (tau < 0.0) tau = 0.0;
    return 0.2358 * std::pow(tau, 1.256) * (1.0 - 0.625 * tau);
}

double IceIhMeltingPressure(double T, int& rangeFlag, double& pressure)
{
    pressure = 0.0;
    if (T < 251.165) {
        rangeFlag = 1;
        return 0.0;
    }
    if (T > 273.16) {
        rangeFlag = 2;
        return 0.0;
    }
    // At 273.16 K theta is 1, both brackets vanish and the pressure is the triple-point value
    // 0.000611657 MPa. Colder ice gives theta below 1 and a higher melting pressure.
    const double theta = T / 273.16;
    rangeFlag = 0;
    pressure = 0.000611657 * (1.0 - 626000.0 * (1.0 - std::pow(theta, -3.0)) + 197135.0 * (1.0 - std::pow(theta, 21.2)));
    return pressure;
}

double HighPressureIceMeltingPressure(double T, int& rangeFlag, int& iceForm, double& pressure)
{
    pressure = 0.0;
    iceForm = 0;
    if (T < 251.165) {
        rangeFlag = 1;
        return 0.0;
    }
    if (T > 715.0) {
        rangeFlag = 2;
        return 0.0;
    }
    rangeFlag = 0;
    // Each branch starts from the pressure at its own lower temperature, close to where the
    // previous branch ends: form 3 at 256.164 K gives about 350.1 MPa, the leading constant of
    // form 5. A boundary temperature belongs to the lower branch, so changing one limit means
    // changing the reference of the next.
    if (T <= 256.164) {
        iceForm = 3;
        pressure = 209.9 * (1.0 - 0.295252 * (1.0 - std::pow(T / 251.165, 60.0)));
    } else if (T <= 273.31) {
        iceForm = 5;
        pressure = 350.1 * (1.0 - 1.18721 * (1.0 - std::pow(T / 256.164, 8.0)));
    } else if (T <= 355.0) {
        iceForm = 6;
        pressure = 632.4 * (1.0 - 1.07476 * (1.0 - std::pow(T / 273.31, 4.6)));
    } else {
        iceForm = 7;
        const double th = T / 355.0;
        pressure = 2216.0 * std::exp(1.73683 * (1.0 - 1.0 / th) - 0.0544606 * (1.0 - std::pow(th, 5.0)) +
                                     8.06106e-8 * (1.0 - std::pow(th, 22.0)));
    }
    return pressure;
}

double WaterDielectricConstantIAPWS97(double T, double rho, WaterDielectricDerivatives* d)
{
    const double eps = Dielectric(T, rho);
    if (d) {
        // Central differences of the closed form; the temperature step stays
        // clear of the 228 K pole of the g factor.
        double hT = 1.0e-4 * T;
        // At 228.01 K the normal step of 0.0228 K would cross the pole, so half the distance,
        // 0.005 K, is taken instead.
        if (T - hT <= 228.0) hT = 0.5 * (T - 228.0);
        // The floor keeps the step above zero at zero density. The lower point is then slightly
        // negative, which the closed form accepts because its density exponents are whole numbers.
        const double hR = 1.0e-4 * (rho > 1.0e-3 ? rho : 1.0e-3);
        const double eTp = Dielectric(T + hT, rho), eTm = Dielectric(T - hT, rho);
        const double eRp = Dielectric(T, rho + hR), eRm = Dielectric(T, rho - hR);
        d->dT = (eTp - eTm) / (2.0 * hT);
        d->dRho = (eRp - eRm) / (2.0 * hR);
        d->dTdT = (eTp - 2.0 * eps + eTm) / (hT * hT);
        d->dRhodRho = (eRp - 2.0 * eps + eRm) / (hR * hR);
        d->dTdRho = (Dielectric(T + hT, rho + hR) - Dielectric(T + hT, rho - hR) - Dielectric(T - hT, rho + hR) +
                     Dielectric(T - hT, rho - hR)) /
                    (4.0 * hT * hR);
    }
    return eps;
}

void WaterRefractiveIndexIAPWS97(const double* wavelengths, double* results, double T, double rho, int* rangeFlags,
                                 int count)
{
    if (!wavelengths || count <= 0) return;
    const double Tr = T / 273.15, dr = rho / 1000.0;
    for (int k = 0; k < count; ++k) {
        const double lam = wavelengths[k];
        if (rangeFlags) {
            // Flags are advisory and independent of the index: 0.15 micrometre is flagged -2 and
            // still gets a value. They are written before the check on results, so a caller may
            // ask for flags alone.
            rangeFlags[k] = lam < 0.18 ? -2 : (lam < 0.2 ? -1 : (lam > 1.9 ? 2 : (lam > 1.1 ? 1 : 0)));
        }
        if (!results) continue;
        const double lr = lam / 0.589;
        // The limits are the square roots of the two resonance constants below, about 0.135 and
        // 3.2 micrometre, where a denominator reaches zero. The negated test sends a NaN
        // wavelength here too.
        if (!(lr > 0.229202 && lr < 5.432937)) {
            results[k] = 0.0;
            continue;
        }
        const double l2 = lr * lr;
        const double A = dr * (0.244257733 + 0.00974634476 * dr - 0.00373234996 * Tr + 0.000268678472 * l2 * Tr +
                               0.0015892057 / l2 + 0.00245934259 / (l2 - 0.052533556803999994) +
                               0.90070492 / (l2 - 29.516804445968997) - 0.0166626219 * dr * dr);
        // This inverts A = (n^2 - 1) / (n^2 + 2): A = 0.2 gives 1.4 / 0.8 = 1.75 and an index of
        // about 1.323.
        const double q = (2.0 * A + 1.0) / (1.0 - A);
        results[k] = q > 0.0 ? std::sqrt(q) : 0.0;
    }
}
