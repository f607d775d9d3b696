#include "models/water/IAPWSIF97.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/Constants.h"
#include "models/water/WaterAuxiliary.h"

namespace {

// ---------------------------------------------------------------------------
// Coefficients of the 1997 industrial formulation (release tables 1, 2, 10,
// 11, 16, 30, 34; region 5 from tables 37 and 38 of the 1997 edition and
// table 38 of the 2007 revision).
// ---------------------------------------------------------------------------

struct Term {
    int I;
    int J;
    double n;
};

struct IdealTerm {
    int J;
    double n;
};

constexpr double R = kIF97GasConstant;
constexpr double kTc = 647.096;   // K, reducing temperature of region 3
constexpr double kRhoc = 322.0;   // kg/m3, reducing density of region 3
constexpr double kT13 = 623.15;   // K, upper temperature of region 1
constexpr double kTLow = 273.15;  // K, lower temperature of regions 1 and 2

// Region 1: gamma = sum n (7.1 - pi)^I (tau - 1.222)^J.
constexpr Term kRegion1[] = {
    {0, -2, 0.14632971213167e+00},   {0, -1, -0.84548187169114e+00},  {0, 0, -0.37563603672040e+01},
    {0, 1, 0.33855169168385e+01},    {0, 2, -0.95791963387872e+00},   {0, 3, 0.15772038513228e+00},
    {0, 4, -0.16616417199501e-01},   {0, 5, 0.81214629983568e-03},    {1, -9, 0.28319080123804e-03},
    {1, -7, -0.60706301565874e-03},  {1, -1, -0.18990068218419e-01},  {1, 0, -0.32529748770505e-01},
    {1, 1, -0.21841717175414e-01},   {1, 3, -0.52838357969930e-04},   {2, -3, -0.47184321073267e-03},
    {2, 0, -0.30001780793026e-03},   {2, 1, 0.47661393906987e-04},    {2, 3, -0.44141845330846e-05},
    {2, 17, -0.72694996297594e-15},  {3, -4, -0.31679644845054e-04},  {3, 0, -0.28270797985312e-05},
    {3, 6, -0.85205128120103e-09},   {4, -5, -0.22425281908000e-05},  {4, -2, -0.65171222895601e-06},
    {4, 10, -0.14341729937924e-12},  {5, -8, -0.40516996860117e-06},  {8, -11, -0.12734301741641e-08},
    {8, -6, -0.17424871230634e-09},  {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22}, {30, -39, -0.11947622640071e-22}, {31, -40, 0.18228094581404e-23},
    {32, -41, -0.93537087292458e-25},
};

// Region 2 ideal-gas part: gamma0 = ln pi + sum n0 tau^J0.
constexpr IdealTerm kRegion2Ideal[] = {
    {0, -0.96927686500217e+01}, {1, 0.10086655968018e+02},  {-5, -0.56087911283020e-02},
    {-4, 0.71452738081455e-01}, {-3, -0.40710498223928e+00}, {-2, 0.14240819171444e+01},
    {-1, -0.43839511319450e+01}, {2, -0.28408632460772e+00}, {3, 0.21268463753307e-01},
};

// Region 2 residual part: sum n pi^I (tau - 0.5)^J.
constexpr Term kRegion2Residual[] = {
    {1, 0, -0.17731742473213e-02},  {1, 1, -0.17834862292358e-01},  {1, 2, -0.45996013696365e-01},
    {1, 3, -0.57581259083432e-01},  {1, 6, -0.50325278727930e-01},  {2, 1, -0.33032641670203e-04},
    {2, 2, -0.18948987516315e-03},  {2, 4, -0.39392777243355e-02},  {2, 7, -0.43797295650573e-01},
    {2, 36, -0.26674547914087e-04}, {3, 0, 0.20481737692309e-07},   {3, 1, 0.43870667284435e-06},
    {3, 3, -0.32277677238570e-04},  {3, 6, -0.15033924542148e-02},  {3, 35, -0.40668253562649e-01},
    {4, 1, -0.78847309559367e-09},  {4, 2, 0.12790717852285e-07},   {4, 3, 0.48225372718507e-06},
    {5, 7, 0.22922076337661e-05},   {6, 3, -0.16714766451061e-10},  {6, 16, -0.21171472321355e-02},
    {6, 35, -0.23895741934104e+02}, {7, 0, -0.59059564324270e-17},  {7, 11, -0.12621808899101e-05},
    {7, 25, -0.38946842435739e-01}, {8, 8, 0.11256211360459e-10},   {8, 36, -0.82311340897998e+01},
    {9, 13, 0.19809712802088e-07},  {10, 4, 0.10406965210174e-18},  {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-08}, {16, 29, -0.80882908646985e-10}, {16, 50, 0.10693031879409e+00},
    {18, 57, -0.33662250574171e+00}, {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-05}, {21, 21, -0.59056029685639e-25}, {22, 53, 0.37826947613457e-05},
    {23, 39, -0.12768608934681e-14}, {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-06},
};

// Metastable-vapour equation: region 2 ideal part with readjusted n01, n02.
constexpr IdealTerm kMetastableIdeal[] = {
    {0, -0.96937268393049e+01}, {1, 0.10087275970006e+02},  {-5, -0.56087911283020e-02},
    {-4, 0.71452738081455e-01}, {-3, -0.40710498223928e+00}, {-2, 0.14240819171444e+01},
    {-1, -0.43839511319450e+01}, {2, -0.28408632460772e+00}, {3, 0.21268463753307e-01},
};

constexpr Term kMetastableResidual[] = {
    {1, 0, -0.73362260186506e-02}, {1, 2, -0.88223831943146e-01}, {1, 5, -0.72334555213245e-01},
    {1, 11, -0.40813178534455e-02}, {2, 1, 0.20097803380207e-02}, {2, 7, -0.53045921898642e-01},
    {2, 16, -0.76190409086970e-02}, {3, 4, -0.63498037657313e-02}, {3, 16, -0.86043093028588e-01},
    {4, 7, 0.75321581522770e-02},  {4, 10, -0.79238375446139e-02}, {5, 9, -0.22888160778447e-03},
    {5, 10, -0.26456501482810e-02},
};

// Region 3: phi = n1 ln delta + sum n delta^I tau^J.
constexpr double kRegion3LnCoeff = 0.10658070028513e+01;
constexpr Term kRegion3[] = {
    {0, 0, -0.15732845290239e+02},  {0, 1, 0.20944396974307e+02},  {0, 2, -0.76867707878716e+01},
    {0, 7, 0.26185947787954e+01},   {0, 10, -0.28080781148620e+01}, {0, 12, 0.12053369696517e+01},
    {0, 23, -0.84566812812502e-02}, {1, 2, -0.12654315477714e+01},  {1, 6, -0.11524407806681e+01},
    {1, 15, 0.88521043984318e+00},  {1, 17, -0.64207765181607e+00}, {2, 0, 0.38493460186671e+00},
    {2, 2, -0.85214708824206e+00},  {2, 6, 0.48972281541877e+01},   {2, 7, -0.30502617256965e+01},
    {2, 22, 0.39420536879154e-01},  {2, 26, 0.12558408424308e+00},  {3, 0, -0.27999329698710e+00},
    {3, 2, 0.13899799569460e+01},   {3, 4, -0.20189915023570e+01},  {3, 16, -0.82147637173963e-02},
    {3, 26, -0.47596035734923e+00}, {4, 0, 0.43984074473500e-01},   {4, 2, -0.44476435428739e+00},
    {4, 4, 0.90572070719733e+00},   {4, 26, 0.70522450087967e+00},  {5, 1, 0.10770512626332e+00},
    {5, 3, -0.32913623258954e+00},  {5, 26, -0.50871062041158e+00}, {6, 0, -0.22175400873096e-01},
    {6, 2, 0.94260751665092e-01},   {6, 26, 0.16436278447961e+00},  {7, 2, -0.13503372241348e-01},
    {8, 26, -0.14834345352472e-01}, {9, 2, 0.57922953628084e-03},   {9, 26, 0.32308904703711e-02},
    {10, 0, 0.80964802996215e-04},  {10, 1, -0.16557679795037e-03}, {11, 26, -0.44923899061815e-04},
};

// Region 4 saturation-line coefficients n1..n10.
constexpr double kN4[] = {
    0.11670521452767e+04,  -0.72421316703206e+06, -0.17073846940092e+02, 0.12020824702470e+05,
    -0.32325550322333e+07, 0.14915108613530e+02,  -0.48232657361591e+04, 0.40511340542057e+06,
    -0.23855557567849e+00, 0.65017534844798e+03,
};

// Region 2-3 boundary n1..n5.
constexpr double kB23[] = {
    0.34805185628969e+03, -0.11671859879975e+01, 0.10192970039326e-02, 0.57254459862746e+03,
    0.13918839778870e+02,
};

// Region 5 (1997 edition): ideal part and five-term residual part.
constexpr IdealTerm kRegion5Ideal[] = {
    {0, -0.13179983674201e+02}, {1, 0.68540841634434e+01},  {-3, -0.24805148933466e-01},
    {-2, 0.36901534980333e+00}, {-1, -0.31161318213925e+01}, {2, -0.32961626538917e+00},
};
constexpr Term kRegion5Residual[] = {
    {1, 0, -0.12563183589592e-03}, {1, 1, 0.21774678714571e-02}, {1, 3, -0.45942820899910e-02},
    {2, 9, -0.39724828359569e-05}, {3, 3, 0.12919228289784e-06},
};

// Region 5 as revised in 2007 (IAPWS R7-97(2012), table 38): six residual
// terms, valid to 50 MPa; the ideal part is the one above.
constexpr Term kRegion5RevisedResidual[] = {
    {1, 1, 0.15736404855259e-02},  {1, 2, 0.90153761673944e-03}, {1, 3, -0.50270077677648e-02},
    {2, 3, 0.22440037409485e-05},  {2, 9, -0.41163275453471e-05}, {3, 7, 0.37919454822955e-07},
};

// The 1997 equation holds to 10 MPa, the revised one beyond (to 50 MPa).
constexpr double kRegion5FirstEditionMaxP = 10.0;
constexpr double kRegion5RevisedMaxP = 50.0;

// ---------------------------------------------------------------------------
// Sums of n x^I y^J and their first and second derivatives. Powers come from
// small tables built by repeated multiplication, so one evaluation costs a
// few hundred flops and no std::pow.
// ---------------------------------------------------------------------------

struct Sums {
    double g = 0, gx = 0, gxx = 0, gy = 0, gyy = 0, gxy = 0;
};

template <std::size_t N>
constexpr int MaxI(const Term (&t)[N])
{
    int m = 0;
    for (const Term& e : t)
        m = e.I > m ? e.I : m;
    return m;
}

template <std::size_t N>
constexpr int MinJ(const Term (&t)[N])
{
    int m = 0;
    for (const Term& e : t)
        m = e.J < m ? e.J : m;
    return m;
}

template <std::size_t N>
constexpr int MaxJ(const Term (&t)[N])
{
    int m = 0;
    for (const Term& e : t)
        m = e.J > m ? e.J : m;
    return m;
}

// Which sums an evaluation needs: the property routines ask for one quantity
// and skip the others.
enum SumMask : unsigned {
    kG = 1,
    kGx = 2,
    kGxx = 4,
    kGy = 8,
    kGyy = 16,
    kGxy = 32,
    kAll = 63,
};

// A term with its derivative factors multiplied in at compile time.
struct ExpandedTerm {
    int I, J;
    double n, nI, nII, nJ, nJJ, nIJ;
};

template <std::size_t N>
constexpr std::array<ExpandedTerm, N> Expand(const Term (&t)[N])
{
    std::array<ExpandedTerm, N> x{};
    for (std::size_t k = 0; k < N; ++k) {
        const Term& e = t[k];
        x[k] = {e.I, e.J, e.n, e.n * e.I, e.n * e.I * (e.I - 1), e.n * e.J, e.n * e.J * (e.J - 1), e.n * e.I * e.J};
    }
    return x;
}

// px[k + 2] = x^k for k = 0..IMax (entries for k = -2, -1 are only reached
// with a zero multiplier); py[k - JMin + 2] = y^k for k = JMin - 2..JMax. For
// tables without negative J the negative powers are set to 0 instead of
// being formed from 1/y, so y = 0 stays finite.
template <int IMax, int JMin, int JMax, unsigned Mask, std::size_t N>
Sums EvaluateSums(const std::array<ExpandedTerm, N>& t, double x, double y)
{
    double px[IMax + 3];
    px[0] = 0.0;
    px[1] = 0.0;
    px[2] = 1.0;
    px[3] = x;
    // x^k = x^(k/2) x^(k - k/2): short dependency chains, so the table fills
    // at multiply throughput rather than latency.
#pragma GCC unroll 64
    for (int k = 2; k <= IMax; ++k)
        px[k + 2] = px[(k >> 1) + 2] * px[k - (k >> 1) + 2];

    constexpr int kOff = 2 - JMin;  // index of y^0
    double py[JMax - JMin + 3];
    py[kOff] = 1.0;
    py[kOff + 1] = y;
#pragma GCC unroll 64
    for (int k = 2; k <= JMax; ++k)
        py[kOff + k] = py[kOff + (k >> 1)] * py[kOff + k - (k >> 1)];
    if constexpr (JMin < 0) {
        py[kOff - 1] = 1.0 / y;
#pragma GCC unroll 64
        for (int k = 2; k <= 2 - JMin; ++k)
            py[kOff - k] = py[kOff - (k >> 1)] * py[kOff - k + (k >> 1)];
    } else {
        py[kOff - 1] = 0.0;
        py[kOff - 2] = 0.0;
    }

    // Fully unrolled, the exponents and factors fold into constants: the sum
    // becomes the expanded polynomial.
    Sums s;
#pragma GCC unroll 64
    for (const ExpandedTerm& e : t) {
        const double xI = px[e.I + 2], xI1 = px[e.I + 1];
        const double yJ = py[kOff + e.J], yJ1 = py[kOff + e.J - 1];
        if constexpr ((Mask & kG) != 0)
            s.g += e.n * xI * yJ;
        if constexpr ((Mask & kGx) != 0)
            s.gx += e.nI * xI1 * yJ;
        if constexpr ((Mask & kGxx) != 0)
            s.gxx += e.nII * px[e.I] * yJ;
        if constexpr ((Mask & kGy) != 0)
            s.gy += e.nJ * xI * yJ1;
        if constexpr ((Mask & kGyy) != 0)
            s.gyy += e.nJJ * xI * py[kOff + e.J - 2];
        if constexpr ((Mask & kGxy) != 0)
            s.gxy += e.nIJ * xI1 * yJ1;
    }
    return s;
}

template <std::size_t N>
Sums EvaluateIdeal(const IdealTerm (&t)[N], double tau)
{
    // Exponents lie between -5 and 3; their second derivatives need tau^-7.
    double p[12];  // p[k + 7] = tau^k
    p[7] = 1.0;
    const double ti = 1.0 / tau;
    for (int k = 1; k <= 4; ++k)
        p[7 + k] = p[6 + k] * tau;
    for (int k = 1; k <= 7; ++k)
        p[7 - k] = p[8 - k] * ti;
    Sums s;
#pragma GCC unroll 16
    for (const IdealTerm& e : t) {
        s.g += e.n * p[7 + e.J];
        s.gy += e.n * e.J * p[6 + e.J];
        s.gyy += e.n * e.J * (e.J - 1) * p[5 + e.J];
    }
    return s;
}

// The (P, T) form shared by region 2, the metastable vapour and region 5.
template <int IMax, int JMin, int JMax, unsigned Mask, std::size_t NI, std::size_t NR>
IF97State GibbsVapourForm(double P, double T, double Tstar, double tauShift, const IdealTerm (&ideal)[NI],
                          const std::array<ExpandedTerm, NR>& residual)
{
    const double pi = P;  // reducing pressure 1 MPa
    const double tau = Tstar / T;
    const Sums i0 = EvaluateIdeal(ideal, tau);
    const Sums r = EvaluateSums<IMax, JMin, JMax, Mask>(residual, pi, tau - tauShift);

    const double g = (Mask & kG) != 0 ? std::log(pi) + i0.g + r.g : 0.0;
    const double gt = i0.gy + r.gy;
    const double gtt = i0.gyy + r.gyy;
    const double RT = R * T;

    IF97State st;
    st.P = P;
    st.T = T;
    st.v = RT / (1000.0 * P) * (1.0 + pi * r.gx);
    st.h = RT * tau * gt;
    st.u = RT * (tau * gt - 1.0 - pi * r.gx);
    st.s = R * (tau * gt - g);
    st.cp = -R * tau * tau * gtt;
    if constexpr (Mask == kAll) {
        const double a = 1.0 + pi * r.gx - tau * pi * r.gxy;
        const double b = 1.0 - pi * pi * r.gxx;
        st.cv = R * (-tau * tau * gtt - a * a / b);
        const double w2 = 1000.0 * RT * (1.0 + 2.0 * pi * r.gx + pi * pi * r.gx * r.gx) /
                          (b + a * a / (tau * tau * gtt));
        st.w = std::sqrt(w2 > 0.0 ? w2 : 0.0);
    }
    return st;
}

constexpr int kR1IMax = MaxI(kRegion1), kR1JMin = MinJ(kRegion1), kR1JMax = MaxJ(kRegion1);
constexpr int kR2IMax = MaxI(kRegion2Residual), kR2JMax = MaxJ(kRegion2Residual);
constexpr int kMsIMax = MaxI(kMetastableResidual), kMsJMax = MaxJ(kMetastableResidual);
constexpr int kR3IMax = MaxI(kRegion3), kR3JMax = MaxJ(kRegion3);
constexpr int kR5IMax = MaxI(kRegion5Residual), kR5JMax = MaxJ(kRegion5Residual);
constexpr int kR5RIMax = MaxI(kRegion5RevisedResidual), kR5RJMax = MaxJ(kRegion5RevisedResidual);
constexpr auto kRegion1X = Expand(kRegion1);
constexpr auto kRegion2X = Expand(kRegion2Residual);
constexpr auto kMetastableX = Expand(kMetastableResidual);
constexpr auto kRegion3X = Expand(kRegion3);
constexpr auto kRegion5X = Expand(kRegion5Residual);
constexpr auto kRegion5RevisedX = Expand(kRegion5RevisedResidual);
static_assert(MinJ(kRegion2Residual) == 0 && MinJ(kMetastableResidual) == 0 && MinJ(kRegion3) == 0 &&
              MinJ(kRegion5Residual) == 0 && MinJ(kRegion5RevisedResidual) == 0);

template <unsigned Mask>
IF97State Region1Eval(double P, double T)
{
    const double pi = P / 16.53;
    const double tau = 1386.0 / T;
    const Sums r = EvaluateSums<kR1IMax, kR1JMin, kR1JMax, Mask>(kRegion1X, 7.1 - pi, tau - 1.222);
    // d/dpi = -d/dx with x = 7.1 - pi.
    const double gp = -r.gx, gpp = r.gxx, gt = r.gy, gtt = r.gyy, gpt = -r.gxy;
    const double RT = R * T;

    IF97State st;
    st.P = P;
    st.T = T;
    st.v = RT / (1000.0 * P) * pi * gp;
    st.h = RT * tau * gt;
    st.u = RT * (tau * gt - pi * gp);
    st.s = R * (tau * gt - r.g);
    st.cp = -R * tau * tau * gtt;
    if constexpr (Mask == kAll) {
        const double a = gp - tau * gpt;
        st.cv = R * (-tau * tau * gtt + a * a / gpp);
        const double w2 = 1000.0 * RT * gp * gp / (a * a / (tau * tau * gtt) - gpp);
        st.w = std::sqrt(w2 > 0.0 ? w2 : 0.0);
    }
    return st;
}

template <unsigned Mask>
IF97State Region3Eval(double v, double T)
{
    const double delta = 1.0 / (v * kRhoc);
    // At the critical temperature tau is snapped to exactly 1.
    const double tau = std::fabs(T - kTc) <= 1e-6 ? 1.0 : kTc / T;
    const Sums r = EvaluateSums<kR3IMax, 0, kR3JMax, Mask>(kRegion3X, delta, tau);
    const double n1 = kRegion3LnCoeff;
    const double phi = n1 * std::log(delta) + r.g;
    const double fd = n1 / delta + r.gx;
    const double fdd = -n1 / (delta * delta) + r.gxx;
    const double ft = r.gy, ftt = r.gyy, fdt = r.gxy;
    const double RT = R * T;
    const double rho = 1.0 / v;

    IF97State st;
    st.T = T;
    st.v = v;
    st.P = rho * RT * delta * fd / 1000.0;
    st.u = RT * tau * ft;
    st.h = RT * (tau * ft + delta * fd);
    st.s = R * (tau * ft - phi);
    st.cv = -R * tau * tau * ftt;
    if constexpr (Mask == kAll) {
        const double a = delta * fd - delta * tau * fdt;
        const double b = 2.0 * delta * fd + delta * delta * fdd;
        st.cp = R * (-tau * tau * ftt + a * a / b);
        const double w2 = 1000.0 * RT * (b - a * a / (tau * tau * ftt));
        st.w = std::sqrt(w2 > 0.0 ? w2 : 0.0);
    }
    return st;
}

template <unsigned Mask>
IF97State Region2Eval(double P, double T)
{
    return GibbsVapourForm<kR2IMax, 0, kR2JMax, Mask>(P, T, 540.0, 0.5, kRegion2Ideal, kRegion2X);
}

template <unsigned Mask>
IF97State MetastableEval(double P, double T)
{
    return GibbsVapourForm<kMsIMax, 0, kMsJMax, Mask>(P, T, 540.0, 0.5, kMetastableIdeal, kMetastableX);
}

template <unsigned Mask>
IF97State Region5RevisedEval(double P, double T)
{
    return GibbsVapourForm<kR5RIMax, 0, kR5RJMax, Mask>(P, T, 1000.0, 0.0, kRegion5Ideal, kRegion5RevisedX);
}

// Every region-5 state goes through here: the first edition up to its
// 10 MPa limit, the revised equation above it. At 10 MPa the two differ by a
// few 1e-5 in h and v and up to about 1e-3 in cp near 1073 K, so properties
// step by that much there.
template <unsigned Mask>
IF97State Region5Eval(double P, double T)
{
    if (P > kRegion5FirstEditionMaxP) return Region5RevisedEval<Mask>(P, T);
    return GibbsVapourForm<kR5IMax, 0, kR5JMax, Mask>(P, T, 1000.0, 0.0, kRegion5Ideal, kRegion5X);
}

// Sums each quantity needs. The enthalpy mask carries the pressure
// derivative for region 3 (h = u + p v there).
constexpr unsigned kNeedV = kGx;
constexpr unsigned kNeedH = kGx | kGy;
constexpr unsigned kNeedS = kG | kGy;
constexpr unsigned kNeedU = kGx | kGy;
constexpr unsigned kNeedCp = kGyy;

// Region-3 pressure along one isotherm. Every region-3 solve evaluates the
// pressure at fixed T many times, so the tau polynomials are formed once:
// delta dphi/ddelta = n1 + delta sum_I c_I delta^(I-1), c_I = I sum_J n tau^J
// (table coefficients times I), then Horner's rule in delta.
class Region3Isotherm {
public:
    explicit Region3Isotherm(double T) : RT_(kIF97GasConstant * T)
    {
        const double t = kTc / T;
        const double t2 = t * t, t3 = t2 * t, t4 = t2 * t2, t6 = t4 * t2, t7 = t6 * t, t8 = t4 * t4;
        const double t15 = t8 * t7, t16 = t8 * t8, t17 = t16 * t, t22 = t16 * t6, t26 = t22 * t4;
        c_[0] = (-0.12654315477714e+01) * t2 + (-0.11524407806681e+01) * t6 + (0.88521043984318e+00) * t15
            + (-0.64207765181607e+00) * t17;
        c_[1] = (2 * 0.38493460186671e+00) + (2 * -0.85214708824206e+00) * t2 + (2 * 0.48972281541877e+01) * t6
            + (2 * -0.30502617256965e+01) * t7 + (2 * 0.39420536879154e-01) * t22 + (2 * 0.12558408424308e+00) * t26;
        c_[2] = (3 * -0.27999329698710e+00) + (3 * 0.13899799569460e+01) * t2 + (3 * -0.20189915023570e+01) * t4
            + (3 * -0.82147637173963e-02) * t16 + (3 * -0.47596035734923e+00) * t26;
        c_[3] = (4 * 0.43984074473500e-01) + (4 * -0.44476435428739e+00) * t2 + (4 * 0.90572070719733e+00) * t4
            + (4 * 0.70522450087967e+00) * t26;
        c_[4] = (5 * 0.10770512626332e+00) * t + (5 * -0.32913623258954e+00) * t3 + (5 * -0.50871062041158e+00) * t26;
        c_[5] = (6 * -0.22175400873096e-01) + (6 * 0.94260751665092e-01) * t2 + (6 * 0.16436278447961e+00) * t26;
        c_[6] = (7 * -0.13503372241348e-01) * t2;
        c_[7] = (8 * -0.14834345352472e-01) * t26;
        c_[8] = (9 * 0.57922953628084e-03) * t2 + (9 * 0.32308904703711e-02) * t26;
        c_[9] = (10 * 0.80964802996215e-04) + (10 * -0.16557679795037e-03) * t;
        c_[10] = (11 * -0.44923899061815e-04) * t26;
    }

    // Pressure, MPa, at specific volume v (m3/kg).
    double Pressure(double v) const
    {
        const double d = 1.0 / (v * kRhoc);
        double sum = c_[10];
#pragma GCC unroll 10
        for (int i = 9; i >= 0; --i)
            sum = c_[i] + d * sum;
        return (RT_ / v) * (kRegion3LnCoeff + d * sum) / 1000.0;
    }

    // Pressure (MPa) and its derivative in delta = 1/(v rhoc) at delta: the
    // two Horner chains run side by side.
    void PressureAndSlope(double d, double& p, double& slope) const
    {
        double sum = c_[10], dsum = 0.0;
#pragma GCC unroll 10
        for (int i = 9; i >= 0; --i) {
            dsum = sum + d * dsum;
            sum = c_[i] + d * sum;
        }
        const double k = RT_ * kRhoc / 1000.0;
        p = k * d * (kRegion3LnCoeff + d * sum);
        slope = k * (kRegion3LnCoeff + d * (2.0 * sum + d * dsum));
    }

private:
    double RT_;
    double c_[11];  // c_[I - 1] = c_I
};

double Sq(double x)
{
    return x * x;
}

double CriticalPressureMPa(const WaterPropertyRecord& rec)
{
    return rec.Pc / 1000.0;
}

// Region-1, region-2 and metastable volumes alone (m3/kg).
double Region1Volume(double P, double T)
{
    return Region1Eval<kNeedV>(P, T).v;
}

double Region2Volume(double P, double T)
{
    return Region2Eval<kNeedV>(P, T).v;
}

double MetastableVolume(double P, double T)
{
    return MetastableEval<kNeedV>(P, T).v;
}

// Bracketed solve shared by the two saturated-volume sides of region 3.
double Region3SaturatedVolume(bool liquid, double P, double T, const WaterPropertyRecord& rec)
{
    const double vc = 1.0 / rec.rhoc;
    const double Pc = CriticalPressureMPa(rec);
    constexpr double kPTop = 22.06399;
    if (P > kPTop && P <= Pc) {
        // Too close to the critical point to iterate: linear in P up to vc.
        const double f = (Pc - P) / (Pc - kPTop);
        return liquid ? vc - 6.318956654800898e-6 * f : vc - (vc - 0.003109210912967) * f;
    }

    double vA, vB;
    const double P2 = P * P;
    const bool row2 = P > 21.6 && P <= 22.06;
    const bool row3 = P > 22.06 && P <= kPTop;
    // Outside the fitted rows both sides start from the first row: a zero
    // start bracket would put the liquid iteration at infinite density.
    if (liquid) {
        if (row3) {
            vA = 5.830988451 * P2 - 257.2646037 * P + 2837.646943;
            vB = 4.174262925 * P2 - 184.1592466 * P + 2031.177644;
        } else if (row2) {
            vA = 0.002367733248 * P2 - 0.1023592662 * P + 1.108663047;
            vB = 0.002200902949 * P2 - 0.09479284661 * P + 1.023084729;
        } else {
            vA = 2.348209865e-5 * P2 - 0.0007765569588 * P + 0.008150344457;
            vB = 0.00001584540575 * P2 - 0.0004735438711 * P + 0.005248237206;
        }
        if (vB > vc)
            vB = vc;
    } else {
        if (row3) {
            vA = 171.3325833 * P - 3.883608925 * P2 - 1889.660143;
            vB = 233.7856225 * P - 5.298911011 * P2 - 2578.626483;
        } else if (row2) {
            vA = 0.1303008718 * P - 0.003039699019 * P2 - 1.391978461;
            vB = 0.12808547 * P - 0.0029809018 * P2 - 1.371486978;
        } else {
            vA = 0.02253416623 - 0.0008090629362 * P - 1.607533791e-6 * P2;
            vB = 0.01428305354 + 0.0000808474311 * P - 0.00002484345465 * P2;
        }
        if (vB < vc)
            vB = vc;
    }
    const Region3Isotherm p3(T);
    double pA = p3.Pressure(vA);
    double pB = p3.Pressure(vB);

    auto interpolate = [&]() {
        const double dp = pB - pA;
        const double v = dp != 0.0 ? vA + (P - pA) * (vB - vA) / dp : 0.5 * (vA + vB);
        return (v >= vA && v <= vB) ? v : 0.5 * (vA + vB);
    };

    double v = liquid ? interpolate() : 0.5 * (vA + vB);
    int nA = 0, nB = 0;
    for (int k = 1; k <= 50; ++k) {
        const double p = p3.Pressure(v);
        if (p <= P && P - p < 1e-6)
            return v;
        bool moved = false;
        if (p > P && v > vA) {
            vA = v;
            pA = p;
            ++nA;
            nB = 0;
            moved = true;
        } else if (p < P && v < vB) {
            vB = v;
            pB = p;
            ++nB;
            nA = 0;
            moved = true;
        }
        v = interpolate();
        if (nA == 2)
            v = liquid ? 0.95 * vA + 0.05 * vB : 0.9 * vA + 0.1 * vB;
        else if (nA > 2)
            v = 0.8 * vA + 0.2 * vB;
        else if (nB == 2)
            v = liquid ? 0.05 * vA + 0.95 * vB : 0.1 * vA + 0.9 * vB;
        else if (nB > 2)
            v = 0.2 * vA + 0.8 * vB;
        if (liquid && !moved)
            v = vA + (k / 100.0 + 0.25) * (vB - vA);
    }
    return v;
}

// Moves a small-volume end down until its pressure exceeds P: above the
// highest fitted isobar (or past its temperature range) the fitted end does
// not bracket the root.
double ExtendSmallVolumeEnd(double vSmall, double P, double T)
{
    if (!(vSmall > 0.0))
        vSmall = 1.0 / 1100.0;
    const Region3Isotherm p3(T);
    for (int k = 0; k < 40 && p3.Pressure(vSmall) < P; ++k)
        vSmall *= 0.9;
    return vSmall;
}

// Metastable-vapour enthalpy, kJ/kg.
double MetastableEnthalpy(double P, double T)
{
    return MetastableEval<kNeedH>(P, T).h;
}

// Per-kg state used by the vapour side of cp, speed of sound and cv at
// T <= 623.15 K: the metastable equation when P is at or above the
// saturation pressure (or within 1e-6 MPa below it), else region 2.
IF97State VapourSideState(double Pm, double T)
{
    if (T <= kT13 && Pm >= IF97SaturationPressure(T) - 1e-6)
        return IF97Metastable(Pm, T);
    return IF97Region2(Pm, T);
}

}  // namespace

// ---------------------------------------------------------------------------
// Region equations
// ---------------------------------------------------------------------------

IF97State IF97Region1(double P, double T)
{
    return Region1Eval<kAll>(P, T);
}

IF97State IF97Region2(double P, double T)
{
    return Region2Eval<kAll>(P, T);
}

IF97State IF97Metastable(double P, double T)
{
    return MetastableEval<kAll>(P, T);
}

IF97State IF97Region5(double P, double T)
{
    return Region5Eval<kAll>(P, T);
}

IF97State IF97Region5Revised(double P, double T)
{
    return Region5RevisedEval<kAll>(P, T);
}

IF97State IF97Region3(double v, double T)
{
    return Region3Eval<kAll>(v, T);
}

double IF97Region3Pressure(double v, double T)
{
    return Region3Isotherm(T).Pressure(v);
}

// ---------------------------------------------------------------------------
// Saturation line and boundaries
// ---------------------------------------------------------------------------

namespace {

// The saturation equation as fitted, pressure in MPa, and its inverse.
double FittedSaturationPressure(double T)
{
    const double* n = kN4;
    const double th = T + n[8] / (T - n[9]);
    const double A = th * th + n[0] * th + n[1];
    const double B = n[2] * th * th + n[3] * th + n[4];
    const double C = n[5] * th * th + n[6] * th + n[7];
    const double disc = B * B - 4.0 * A * C;
    const double x = 2.0 * C / (-B + std::sqrt(disc > 0.0 ? disc : 0.0));
    return Sq(Sq(x));
}

double FittedSaturationTemperature(double P)
{
    const double* n = kN4;
    const double beta = std::sqrt(std::sqrt(P));
    const double E = beta * beta + n[2] * beta + n[5];
    const double F = n[0] * beta * beta + n[3] * beta + n[6];
    const double G = n[1] * beta * beta + n[4] * beta + n[7];
    const double disc1 = F * F - 4.0 * E * G;
    const double D = 2.0 * G / (-F - std::sqrt(disc1 > 0.0 ? disc1 : 0.0));
    const double disc2 = Sq(n[9] + D) - 4.0 * (n[8] + n[9] * D);
    return 0.5 * (n[9] + D - std::sqrt(disc2 > 0.0 ? disc2 : 0.0));
}

// Below kTLow the fitted saturation line turns over (its pressure rises
// again under 150 K). It goes on by Clausius-Clapeyron with the heat of
// vaporisation of the continued phases, which hold their cp from kTLow:
// dh = a + b T, ln Ps = lnP0 - (a (1/T - 1/T0) - b ln(T/T0)) / R. The vapour
// is taken at its low-pressure limit: the line soon falls far below 0.6 kPa.
struct ColdSaturationLine {
    double lnP0, a, b;
};

const ColdSaturationLine& ColdSaturation()
{
    static const ColdSaturationLine line = [] {
        const double P0 = FittedSaturationPressure(kTLow);
        const IF97State liquid = Region1Eval<kAll>(P0, kTLow);
        const IF97State vapour = Region2Eval<kAll>(1e-6 * P0, kTLow);
        const double b = vapour.cp - liquid.cp;
        return ColdSaturationLine{std::log(P0), vapour.h - liquid.h - b * kTLow, b};
    }();
    return line;
}

double ColdLnSaturationPressure(double T, const ColdSaturationLine& c)
{
    return c.lnP0 - (c.a * (1.0 / T - 1.0 / kTLow) - c.b * std::log(T / kTLow)) / R;
}

}  // namespace

double IF97SaturationPressure(double T)
{
    if (T < kTLow) return std::exp(ColdLnSaturationPressure(T, ColdSaturation()));
    return FittedSaturationPressure(T);
}

double IF97SaturationTemperature(double P)
{
    const ColdSaturationLine& c = ColdSaturation();
    if (!(P > 0.0) || std::log(P) >= c.lnP0) return FittedSaturationTemperature(P);
    // Newton in ln P: the slope dh / (R T^2) stays positive down to 0 K.
    const double lnP = std::log(P);
    double T = kTLow;
    for (int k = 0; k < 50; ++k) {
        const double step = (ColdLnSaturationPressure(T, c) - lnP) * R * T * T / (c.a + c.b * T);
        T = std::max(T - step, 0.5 * T);
        if (std::fabs(step) <= 1e-12 * T) break;
    }
    return T;
}

double IF97B23Pressure(double T)
{
    return kB23[0] + kB23[1] * T + kB23[2] * T * T;
}

double IF97B23Temperature(double P)
{
    const double x = (P - kB23[4]) / kB23[2];
    return kB23[3] + std::sqrt(x > 0.0 ? x : 0.0);
}

int IF97Region(double T, double P, const WaterPropertyRecord& rec)
{
    constexpr double e = 1e-6;
    if (std::isnan(T) || std::isnan(P))
        return kIF97RegionUnknown;
    if (T >= 1073.15 && T <= 2273.15 + e &&
        (P <= kRegion5FirstEditionMaxP || (T > 1073.15 && P <= kRegion5RevisedMaxP)))
        return kIF97RegionHighTemperature;
    if (T - kT13 > e)
        return P <= IF97B23Pressure(T) ? kIF97RegionVapour : kIF97RegionNearCritical;
    if (P >= CriticalPressureMPa(rec) || T >= rec.Tc)
        return kIF97RegionLiquid;
    const double Ps = IF97SaturationPressure(T);
    if (std::fabs(P - Ps) <= e)
        return kIF97RegionSaturation;
    return P < Ps ? kIF97RegionVapour : kIF97RegionLiquid;
}

double IF97VapourPressure(double T, WaterPropertyRecord& rec)
{
    for (int i = 0; i < kWaterPropertyCodeCount; ++i) {
        rec.densityFlags[i] = 0;
        rec.densityValues[i] = 0.0;
    }
    return 1000.0 * IF97SaturationPressure(T);
}

// ---------------------------------------------------------------------------
// Saturated properties
// ---------------------------------------------------------------------------

double IF97Region3SatLiquidVolume(double P, double T, const WaterPropertyRecord& rec)
{
    return Region3SaturatedVolume(true, P, T, rec);
}

double IF97Region3SatVapourVolume(double P, double T, const WaterPropertyRecord& rec)
{
    return Region3SaturatedVolume(false, P, T, rec);
}

namespace {

// Saturation temperature used by the saturated routines: the region-4
// equation below the critical pressure (the vapour side also at it), else Tc.
double SaturatedTemperature(double P, bool vapour, const WaterPropertyRecord& rec)
{
    const double Pc = CriticalPressureMPa(rec);
    return (P < Pc || (vapour && P == Pc)) ? IF97SaturationTemperature(P) : rec.Tc;
}

// Saturated state with h and s filled in.
IF97State SaturatedState(double P, bool vapour, const WaterPropertyRecord& rec)
{
    constexpr unsigned M = kNeedH | kNeedS;
    if (std::fabs(P - CriticalPressureMPa(rec)) <= 1e-14)
        return Region3Eval<M>(1.0 / rec.rhoc, rec.Tc);
    const double Ts = SaturatedTemperature(P, vapour, rec);
    if (Ts > kT13)
        return Region3Eval<M>(Region3SaturatedVolume(!vapour, P, Ts, rec), Ts);
    return vapour ? Region2Eval<M>(P, Ts) : Region1Eval<M>(P, Ts);
}

double SaturatedVolume(double P, bool vapour, const WaterPropertyRecord& rec)
{
    if (std::fabs(P - CriticalPressureMPa(rec)) <= 1e-6)
        return 1.0 / rec.rhoc;
    const double Ts = SaturatedTemperature(P, vapour, rec);
    if (Ts > kT13)
        return Region3SaturatedVolume(!vapour, P, Ts, rec);
    return vapour ? Region2Volume(P, Ts) : Region1Volume(P, Ts);
}

}  // namespace

double IF97SatLiquidVolume(double P, const WaterPropertyRecord& rec)
{
    return SaturatedVolume(P, false, rec);
}

double IF97SatVapourVolume(double P, const WaterPropertyRecord& rec)
{
    return SaturatedVolume(P, true, rec);
}

double IF97SatLiquidEnthalpy(double P, const WaterPropertyRecord& rec)
{
    return SaturatedState(P, false, rec).h;
}

double IF97SatVapourEnthalpy(double P, const WaterPropertyRecord& rec)
{
    return SaturatedState(P, true, rec).h;
}

double IF97SatLiquidEntropy(double P, const WaterPropertyRecord& rec)
{
    return SaturatedState(P, false, rec).s;
}

double IF97SatVapourEntropy(double P, const WaterPropertyRecord& rec)
{
    return SaturatedState(P, true, rec).s;
}

// ---------------------------------------------------------------------------
// Region-3 volume at (P, T)
// ---------------------------------------------------------------------------

double IF97Region3BoundVolume(double P, double T)
{
    double a, b, c;
    if (P == 25.0) {
        if (T < kT13 || T > kTc)
            return 0.0;
        if (T <= 632.0) {
            a = 0.06065699667, b = -0.0001976799484, c = 1.651389382e-7;
        } else if (T <= 638.5) {
            a = 0.1176441195, b = -0.0003779938303, c = 3.077724568e-7;
        } else if (T <= 643.5) {
            a = 0.2248846481, b = -0.0007138480004, c = 5.707281263e-7;
        } else {
            a = 0.4407746458, b = -0.001384769841, c = 1.091984457e-6;
        }
    } else if (P == 110.317) {
        if (T < kT13 || T > 880.0707188)
            return 0.0;
        if (T <= 670.0) {
            a = 0.002567846095, b = -6.157054907e-6, c = 6.600088245e-9;
        } else if (T <= 720.0) {
            a = 0.004200530049, b = -0.00001101816061, c = 1.02183927e-8;
        } else if (T <= 800.0) {
            a = 0.006221646338, b = -0.0000166243435, c = 1.410599955e-8;
        } else if (T <= 850.0) {
            a = 0.004637118493, b = -0.00001270471233, c = 1.168228534e-8;
        } else {
            a = 0.001195299981, b = -4.56355549e-6, c = 6.86821641e-9;
        }
    } else {
        return 0.0;
    }
    return a + T * (b + T * c);
}

namespace {

constexpr double kRegion3Tolerance = 1e-8 * 6.894757293168361 / 1000.0;  // 1e-8 psi in MPa

// False position with the weighted steps, for ends that do not bracket P
// (beyond the fitted isobars, where the isotherm is no longer monotonic).
double SolveRegion3VolumeByFalsePosition(double P, double vSmall, double vLarge, const Region3Isotherm& p3)
{
    double pS = p3.Pressure(vSmall);
    double pL = p3.Pressure(vLarge);
    double v = 0.5 * (vSmall + vLarge);
    int nS = 0, nL = 0;
    for (int k = 0; k < 150; ++k) {
        const double p = p3.Pressure(v);
        if (std::fabs(P - p) < kRegion3Tolerance)
            return v;
        if (p < P) {
            vLarge = v;
            pL = p;
            ++nL;
            nS = 0;
        } else if (p > P) {
            vSmall = v;
            pS = p;
            ++nS;
            nL = 0;
        }
        const double dp = pL - pS;
        v = dp != 0.0 ? vSmall + (P - pS) * (vLarge - vSmall) / dp : 0.5 * (vSmall + vLarge);
        if (!(v >= vSmall && v <= vLarge) || vLarge - vSmall < 1e-11)
            v = 0.5 * (vSmall + vLarge);
        if (nL == 2)
            v = 0.75 * vSmall + 0.25 * vLarge;
        else if (nS == 2)
            v = 0.25 * vSmall + 0.75 * vLarge;
        else if (nL > 2)
            v = 0.9 * vSmall + 0.1 * vLarge;
        else if (nS > 2)
            v = 0.9 * vLarge + 0.1 * vSmall;
    }
    return v;
}

}  // namespace

double IF97SolveRegion3Volume(double P, double T, double vSmall, double vLarge)
{
    if (vSmall > vLarge) {
        const double t = vSmall;
        vSmall = vLarge;
        vLarge = t;
    }
    // Newton's method in delta = 1/(v rhoc), where the isotherm's pressure is
    // a polynomial, from the linear interpolation between the bracket's ends;
    // a step that leaves the bracket (or a slope that is not positive) halves
    // it instead. Each step needs one dependent polynomial evaluation.
    const Region3Isotherm p3(T);
    double dHigh = 1.0 / (vSmall * kRhoc), dLow = 1.0 / (vLarge * kRhoc);
    double pHigh, pLow, slope;
    p3.PressureAndSlope(dHigh, pHigh, slope);
    p3.PressureAndSlope(dLow, pLow, slope);
    if (!(pHigh > P && pLow < P))
        return SolveRegion3VolumeByFalsePosition(P, vSmall, vLarge, p3);
    const double dp = pHigh - pLow;
    double d = dp != 0.0 ? dLow + (P - pLow) * (dHigh - dLow) / dp : 0.5 * (dLow + dHigh);
    if (!(d > dLow && d < dHigh))
        d = 0.5 * (dLow + dHigh);
    for (int k = 0; k < 150; ++k) {
        double p;
        p3.PressureAndSlope(d, p, slope);
        if (std::fabs(P - p) < kRegion3Tolerance)
            break;
        if (p < P)
            dLow = d;
        else
            dHigh = d;
        const double next = d + (P - p) / slope;
        d = slope > 0.0 && next > dLow && next < dHigh ? next : 0.5 * (dLow + dHigh);
    }
    return 1.0 / (d * kRhoc);
}

namespace {

// Region-3 volume for a state below 623.15 K (a region code passed for a
// state outside region 3): the isobar volumes and saturated brackets do not
// exist there, so the bracket comes from the region-1 (or region-2) volume;
// when even that does not bracket the pressure, the region-1/2 volume is the
// answer.
double Region3VolumeBelowItsRange(double P, double T)
{
    const bool compressed = P >= IF97SaturationPressure(T);
    const double v0 = compressed ? Region1Volume(P, T) : Region2Volume(P, T);
    const double vSmall = compressed ? 0.9 * v0 : 0.5 * v0;
    const double vLarge = compressed ? 1.2 * v0 : 2.0 * v0;
    const Region3Isotherm p3(T);
    if (!(p3.Pressure(vSmall) > P && p3.Pressure(vLarge) < P))
        return v0;
    return IF97SolveRegion3Volume(P, T, vSmall, vLarge);
}

}  // namespace

double IF97Region3Volume(int phase, double P, double T, const WaterPropertyRecord& rec)
{
    constexpr double d = 1e-6;
    const bool liquid = phase == 1;
    const double Pc = CriticalPressureMPa(rec);
    if (T < kT13)
        return Region3VolumeBelowItsRange(P, T);
    double vSmall, vLarge;
    if (T < rec.Tc) {
        const double Ts = IF97SaturationTemperature(P);
        if ((P < Pc && T < Ts) || (P >= Pc && P < 25.0)) {
            double Psat = IF97SaturationPressure(T);
            if (Psat >= Pc)
                Psat = 22.0639999;
            vSmall = IF97Region3BoundVolume(25.0, T) - d;
            vLarge = Region3SaturatedVolume(true, Psat, T, rec) + d;
        } else if (P < Pc && T == Ts) {
            return Region3SaturatedVolume(liquid, P, T, rec);
        } else if (P < Pc) {
            const double Psat = IF97SaturationPressure(T);
            vSmall = Region3SaturatedVolume(false, Psat, T, rec) - d;
            const double p0 = IF97Region3Pressure(vSmall, T);
            double pLow = IF97B23Pressure(T);
            if (p0 - 0.001 < pLow)
                pLow = p0 - 0.001;
            if (p0 - pLow < 0.001)
                pLow -= 0.001;
            vLarge = Region2Volume(pLow, T) + d;
        } else {
            // P >= 25 MPa (the 25 MPa isobar itself included).
            vSmall = ExtendSmallVolumeEnd(IF97Region3BoundVolume(110.317, T) - d, P, T);
            vLarge = IF97Region3BoundVolume(25.0, T) + d;
        }
    } else {
        vSmall = ExtendSmallVolumeEnd(IF97Region3BoundVolume(110.317, T) - d, P, T);
        vLarge = Region2Volume(IF97B23Pressure(T), T) + d;
    }
    return IF97SolveRegion3Volume(P, T, vSmall, vLarge);
}

// ---------------------------------------------------------------------------
// Metastable-vapour limit
// ---------------------------------------------------------------------------

double IF97MetastableTemperatureFromEnthalpy(double P, double h)
{
    double T = 229.74 * std::sqrt(std::sqrt(P)) + 143.93;
    double hPrev = MetastableEnthalpy(P, T);
    if (hPrev > h)
        return -1.0;
    double step = 30.0;
    for (int k = 0; k < 20; ++k) {
        T -= step;
        const double hT = MetastableEnthalpy(P, T);
        if (std::fabs(h - hT) <= 0.001)
            return T;
        const double dh = hT - hPrev;
        if (dh == 0.0)
            return 0.0;
        step = (h - hT) * step / dh;
        hPrev = hT;
    }
    return 0.0;
}

double IF97MetastableLimitTemperature(double P, const WaterPropertyRecord& rec)
{
    const double h = 0.95 * IF97SatVapourEnthalpy(P, rec) + 0.05 * IF97SatLiquidEnthalpy(P, rec);
    const double T = IF97MetastableTemperatureFromEnthalpy(P, h);
    return T > 269.111 ? T : 269.111;
}

// ---------------------------------------------------------------------------
// Property routines at (T, P in kPa) for a requested phase
// ---------------------------------------------------------------------------

namespace {

// Per-kg state of the phase-forced equation behind a density request, with
// v filled in. For region 3 and the saturation line only v is meaningful.
double ForcedVolume(int phase, double T, double Pm, const WaterPropertyRecord& rec, int region)
{
    const double Pc = CriticalPressureMPa(rec);
    if (phase == 1) {
        switch (region) {
        case 1:
            return Region1Volume(Pm, T);
        case 3: {
            const double Ts = IF97SaturationTemperature(Pm);
            if (Pm <= Pc && T >= Ts && T - Ts <= 1e-8)
                return IF97SatLiquidVolume(Pm, rec);
            return IF97Region3Volume(1, Pm, T, rec);
        }
        case 4:
            return IF97SatLiquidVolume(Pm, rec);
        case 2:
            if (Pm <= Pc && T <= IF97SaturationTemperature(Pm) + 1.0)
                return Region1Volume(Pm, T);
            break;
        case 5:
            break;
        default:
            return 0.0;
        }
    }
    switch (region) {
    case 2:
        if (T < kT13 && IF97SaturationPressure(T) < Pm)
            return MetastableVolume(Pm, T);
        return Region2Volume(Pm, T);
    case 5:
        return Region5Eval<kNeedV>(Pm, T).v;
    case 1: {
        if (Pm <= Pc && std::fabs(IF97SaturationTemperature(Pm) - T) < 1e-8)
            return IF97SatVapourVolume(Pm, rec);
        double Tm = T;
        if (T > kT13 + 1e-8) {
            Tm = kT13;
        } else {
            const double Tlimit = IF97MetastableLimitTemperature(Pm, rec);
            if (Tlimit - T > 1e-8)
                Tm = Tlimit;
        }
        return MetastableVolume(Pm, Tm);
    }
    case 4:
        return IF97SatVapourVolume(Pm, rec);
    case 3: {
        const double Ts = IF97SaturationTemperature(Pm);
        if (Pm <= Pc && T <= Ts && Ts - T <= 1e-8)
            return IF97SatVapourVolume(Pm, rec);
        return IF97Region3Volume(0, Pm, T, rec);
    }
    default:
        return 0.0;
    }
}

bool AtCriticalPoint(double T, double P, const WaterPropertyRecord& rec)
{
    return std::fabs(P - rec.Pc) <= 1e-6 && std::fabs(T - rec.Tc) <= 1e-6;
}

bool IsRegion(int region)
{
    return region >= 1 && region <= 5;
}

// Region-3 state at the volume of the requested phase, with the sums M needs.
template <unsigned M = kAll>
IF97State Region3AtPhase(int phase, double T, double P, const WaterPropertyRecord& rec)
{
    const double rho = IF97DensityAtTP(phase == 1 ? 1 : 0, T, P, rec, kIF97RegionNearCritical);
    return Region3Eval<M>(1.0 / rho, T);
}

template <bool WantH>
double SpecificEnergyAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const double Pm = P / 1000.0;
    constexpr bool wantH = WantH;
    constexpr unsigned M = WantH ? kNeedH : kNeedS;
    auto pick = [](const IF97State& s) { return wantH ? s.h : s.s; };
    const double Pc = CriticalPressureMPa(rec);
    if (phase == 1) {
        switch (region) {
        case 1:
            return pick(Region1Eval<M>(Pm, T));
        case 3:
            return pick(Region3AtPhase<M>(1, T, P, rec));
        case 4:
            return wantH ? IF97SatLiquidEnthalpy(Pm, rec) : IF97SatLiquidEntropy(Pm, rec);
        case 2:
            if (Pm <= Pc && T <= IF97SaturationTemperature(Pm) + 1.0)
                return pick(Region1Eval<M>(Pm, T));
            break;
        default:
            break;
        }
    }
    switch (region) {
    case 2: {
        const double Ps = IF97SaturationPressure(T);
        const bool metastable = T <= kT13 && (wantH ? Ps < Pm : Ps <= Pm);
        return pick(metastable ? MetastableEval<M>(Pm, T) : Region2Eval<M>(Pm, T));
    }
    case 3:
        return pick(Region3AtPhase<M>(0, T, P, rec));
    case 4:
        return wantH ? IF97SatVapourEnthalpy(Pm, rec) : IF97SatVapourEntropy(Pm, rec);
    case 5:
        return pick(Region5Eval<M>(Pm, T));
    case 1:
        return pick(MetastableEval<M>(Pm, T));
    default:
        return kUndefinedValue;
    }
}

double FittedDensity(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    if (AtCriticalPoint(T, P, rec))
        return rec.rhoc;
    if (!IsRegion(region))
        return kUndefinedValue;
    return 1.0 / ForcedVolume(phase, T, P / 1000.0, rec, region);
}

double FittedEnthalpy(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const double h = SpecificEnergyAtTP<true>(phase, T, P, rec, region);
    return IsRegion(region) ? h * rec.MW : kUndefinedValue;
}

double FittedEntropy(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const double s = SpecificEnergyAtTP<false>(phase, T, P, rec, region);
    return IsRegion(region) ? s * rec.MW : kUndefinedValue;
}

double FittedCp(double T, double P, int region, int phase, const WaterPropertyRecord& rec)
{
    if (phase != 0 && phase != 1)
        return 0.0;
    if (!IsRegion(region))
        return kUndefinedValue;
    const double Pm = P / 1000.0;
    double cp;
    if (region == 3) {
        cp = Region3AtPhase(phase, T, P, rec).cp;
    } else if (region == 5) {
        cp = Region5Eval<kNeedCp>(Pm, T).cp;
    } else if (phase == 1) {
        if (region == 2) {
            // Liquid asked in the vapour region: the vapour equations, the
            // metastable one from 1e-6 MPa below the saturation pressure.
            const bool superheated = T > kT13 || Pm < IF97SaturationPressure(T) - 1e-6;
            cp = superheated ? Region2Eval<kNeedCp>(Pm, T).cp : MetastableEval<kNeedCp>(Pm, T).cp;
        } else {
            cp = Region1Eval<kNeedCp>(Pm, T).cp;
        }
    } else if (region == 4) {
        cp = Region2Eval<kNeedCp>(Pm, T).cp;
    } else {
        const bool metastable = T <= kT13 && IF97SaturationPressure(T) <= Pm;
        cp = metastable ? MetastableEval<kNeedCp>(Pm, T).cp : Region2Eval<kNeedCp>(Pm, T).cp;
    }
    return cp * rec.MW;
}

double FittedSpeedOfSound(double T, double P, const WaterPropertyRecord& rec, int region, int phase)
{
    if (phase != 0 && phase != 1)
        return 0.0;
    if (!IsRegion(region))
        return kUndefinedValue;
    const double Pm = P / 1000.0;
    switch (region) {
    case 3:
        return Region3AtPhase(phase, T, P, rec).w;
    case 5:
        return IF97Region5(Pm, T).w;
    case 2:
        return (T <= kT13 ? VapourSideState(Pm, T) : IF97Region2(Pm, T)).w;
    case 4:
        return phase == 1 ? IF97Region1(Pm, T).w : IF97Region2(Pm, T).w;
    default:  // region 1: the liquid equation for both phases
        return IF97Region1(Pm, T).w;
    }
}

double FittedCv(int phase, int region, double T, double P, const WaterPropertyRecord& rec)
{
    if (phase != 0 && phase != 1)
        return 0.0;
    if (!IsRegion(region))
        return kUndefinedValue;
    const bool liquid = phase == 1;
    const double dT = liquid ? -0.01 : 0.01;
    const double dP = liquid ? 1.0 : -1.0;
    auto volume = [&](double t, double p) {
        return 1.0 / FittedDensity(phase, t, p, rec, IF97Region(t, p / 1000.0, rec));
    };
    const double V0 = volume(T, P);
    const double VT = volume(T + dT, P);
    const double VP = volume(T, P + dP);

    const double Pm = P / 1000.0;
    auto energy = [&](double t, double v) {
        switch (region) {
        case 3:
            return Region3Eval<kNeedU>(v, t).u;
        case 5:
            return Region5Eval<kNeedU>(Pm, t).u;
        default:
            break;
        }
        if (liquid && (region == 1 || region == 4))
            return Region1Eval<kNeedU>(Pm, t).u;
        if (!liquid && region == 4)
            return Region2Eval<kNeedU>(Pm, t).u;
        // The switch to the metastable equation is decided at the base state
        // so both energies come from the same equation.
        return (T <= kT13 && Pm >= IF97SaturationPressure(T) - 1e-6) ? MetastableEval<kNeedU>(Pm, t).u
                                                                      : Region2Eval<kNeedU>(Pm, t).u;
    };
    const double u0 = rec.MW * energy(T, V0);
    const double uT = rec.MW * energy(T + dT, VT);

    const double DVT = rec.MW * (VT - V0);
    const double DVP = rec.MW * (VP - V0);
    return (DVT / dT) * (T * (DVT / dT) * dP / DVP + P) + (uT - u0) / dT;
}

// Below kTLow the fitted equations run off: the liquid's Z passes 1 near
// 150 K and its cp 1e7 at 120 K, and the vapour's residual part goes first.
// Each phase goes on from its own state at (kTLow, P) with that state's cp
// held, h = h0 + cp (T - T0) and s = s0 + cp ln(T/T0); the liquid keeps its
// volume and speed of sound, the vapour its Z (w as sqrt(T)); cv is held.
struct ColdBase {
    bool cold = false;    // T below kTLow in a region: continue from the base
    bool liquid = false;  // the liquid equation answers the request
    int phase = 0;        // phase and region of the base state at kTLow
    int region = 0;
};

ColdBase ColdContinuation(int phase, double T, double Pm, int region, const WaterPropertyRecord& rec)
{
    ColdBase c;
    if (!(T < kTLow) || !IsRegion(region)) return c;
    c.cold = true;
    c.liquid = phase == 1 && (region != kIF97RegionVapour || T <= IF97SaturationTemperature(Pm) + 1.0);
    c.phase = c.liquid ? 1 : 0;
    if (c.liquid) c.region = kIF97RegionLiquid;
    else c.region = region == kIF97RegionSaturation ? IF97Region(kTLow, Pm, rec) : region;
    return c;
}

}  // namespace

double IF97DensityAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold) return FittedDensity(phase, T, P, rec, region);
    const double rho0 = FittedDensity(c.phase, kTLow, P, rec, c.region);
    return c.liquid ? rho0 : rho0 * (kTLow / T);
}

double IF97EnthalpyAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold) return FittedEnthalpy(phase, T, P, rec, region);
    const double cp = FittedCp(kTLow, P, c.region, c.phase, rec);
    return FittedEnthalpy(c.phase, kTLow, P, rec, c.region) + cp * (T - kTLow);
}

double IF97EntropyAtTP(int phase, double T, double P, const WaterPropertyRecord& rec, int region)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold) return FittedEntropy(phase, T, P, rec, region);
    const double cp = FittedCp(kTLow, P, c.region, c.phase, rec);
    return FittedEntropy(c.phase, kTLow, P, rec, c.region) + cp * std::log(T / kTLow);
}

double IF97CpAtTP(double T, double P, int region, int phase, const WaterPropertyRecord& rec)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold || (phase != 0 && phase != 1)) return FittedCp(T, P, region, phase, rec);
    return FittedCp(kTLow, P, c.region, c.phase, rec);
}

double IF97SpeedOfSoundAtTP(double T, double P, const WaterPropertyRecord& rec, int region, int phase)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold || (phase != 0 && phase != 1)) return FittedSpeedOfSound(T, P, rec, region, phase);
    const double w0 = FittedSpeedOfSound(kTLow, P, rec, c.region, c.phase);
    return c.liquid ? w0 : w0 * std::sqrt(T / kTLow);
}

double IF97CvAtTP(int phase, int region, double T, double P, const WaterPropertyRecord& rec)
{
    const ColdBase c = ColdContinuation(phase, T, P / 1000.0, region, rec);
    if (!c.cold || (phase != 0 && phase != 1)) return FittedCv(phase, region, T, P, rec);
    return FittedCv(c.phase, c.region, kTLow, P, rec);
}

// ---------------------------------------------------------------------------
// Request routine and its users
// ---------------------------------------------------------------------------

int IF97EvaluateRequest(double T, double P, double* results, int count)
{
    if (results != nullptr) {
        const int n = count < 0 ? 0 : (count > kWaterPropertyCodeCount ? kWaterPropertyCodeCount : count);
        for (int i = 0; i < n; ++i)
            results[i] = kUndefinedValue;
    }
    return (T > 2273.15 || P > 110317.0) ? kIF97StatusOutOfRange : static_cast<int>(kUndefinedValue);
}

void IF97RequestResidualThermal(double& h, double& s, double& cv, double& cp, double T, double P,
                                WaterPropertyRecord& rec)
{
    rec.requestCount = 4;
    rec.requestCodes[0] = 5;
    rec.requestCodes[1] = 6;
    rec.requestCodes[2] = 7;
    rec.requestCodes[3] = 8;
    rec.residualFlag = 1;
    IF97EvaluateRequest(T, P, rec.results, rec.requestCount);
    for (int i = 0; i < 4; ++i)
        if (rec.results[i] != kUndefinedValue)
            rec.results[i] *= rec.MW;
    h = rec.results[0];
    s = rec.results[1];
    cv = rec.results[2];
    cp = rec.results[3];
}

double IF97WaterFugacity(double T, double P, WaterPropertyRecord& rec)
{
    rec.requestCount = 1;
    rec.requestCodes[0] = 12;
    rec.residualFlag = 0;
    IF97EvaluateRequest(T, P, rec.results, rec.requestCount);
    if (rec.results[0] == kUndefinedValue)
        return WaterVapourPressure(T);
    return rec.results[0] * 1000.0;
}

double IF97IsothermalCompressibility(double T, double P, WaterPropertyRecord& rec)
{
    rec.requestCount = 1;
    rec.requestCodes[0] = 13;
    rec.residualFlag = 0;
    IF97EvaluateRequest(T, P, rec.results, rec.requestCount);
    if (rec.results[0] == kUndefinedValue)
        return kUndefinedValue;
    return rec.results[0] / 1000.0;
}
