/*
 * Evaluates two pure-compound Peng-Robinson correlations, one for saturation ln phi and one for a
 * pure-liquid reference state, without solving the cubic. Both take their coefficients from a
 * fitted record when the compound's CAS text matches one, and otherwise from polynomials in the
 * acentric factor. Bind finds the package rows first, because matching records needs the CAS row.
 * The saturation object works out its coefficients during evaluation, while the reference-state
 * object stores them and rebuilds them lazily after a compound change. It also keeps its
 * temperature terms apart, so a new pressure alone costs only a cubic and a logarithm.
 */
#include "models/pengrobinson/TovStdPengRobinsonLnSatFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPengRobinsonLnSatFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPengRobinsonPureLiqRefStateLnFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Bounds the acentric factor before it enters a polynomial, so an outlying value such as 2.5 is
// evaluated as 1.8 instead of extrapolating.
double ClampedOmega(double w) { return std::clamp(w, -0.2, 1.8); }

// Fitted saturation records of polar and associating compounds: CAS, l, m.
struct SatFugRecord {
    // Compared character for character with the package's CAS text, hyphens included.
    const char* cas;
    double l, m;
};
// A record index is valid only for the table it was resolved against; each class resolves its own.
constexpr SatFugRecord kSatFugRecords[] = {
    {"7732-18-5", -1.12247, 4.54444}, {"7440-59-7", -0.302135, 3.03778}, {"7664-41-7", -0.978198, 4.21157},
    {"67-56-1", -1.4711, 5.3938},     {"107-21-1", -0.51701, 8.50442},   {"111-46-6", -2.34014, 5.31995},
    {"112-27-6", -0.88736, 9.43503},  {"57-13-6", -1.51368, 4.81398},    {"7664-39-3", 0.147852, 5.29337}};

// Fitted reference-state coefficients of the same compounds.
struct RefStateRecord {
    const char* cas;
    // Entries 0-4 feed c3, 5-9 feed c2, 10-14 feed c1 and 15-17 feed c0, the same order as the
    // rows of kPoly.
    double c[TovStdPengRobinsonPureLiqRefStateLnFug::kCoefficientCount];
};
constexpr RefStateRecord kRefStateRecords[] = {
    {"7732-18-5", {6.668965, -15.38894, 28.08048, -27.71563, 11.27689, 6.089711, -13.91676, 24.96702, -24.48184,
                   9.944721, 4.348514, -9.554445, 16.55702, -15.8241, 6.42074, 2.608118, 1.118196, 0.5386506}},
    {"7440-59-7", {4.572558, -7.327571, 11.85944, -11.14139, 4.692854, 4.164916, -6.512081, 10.22253, -9.500102,
                   3.986287, 2.954024, -4.261026, 6.239573, -5.630008, 2.458993, 1.372454, 0.2315838,
                   0.01677414}},
    {"7664-41-7", {6.208391, -13.33402, 23.67047, -23.07319, 9.382591, 5.666513, -12.02426, 20.93629, -20.26758,
                   8.231393, 4.040573, -8.181928, 13.65311, -12.82423, 5.213951, 2.478608, 0.7458977,
                   1.057584}},
    {"67-56-1", {7.750199, -20.41966, 39.14985, -39.58607, 16.17276, 7.083709, -18.55936, 35.11652, -35.29003,
                 14.38274, 5.073375, -12.94172, 23.9515, -23.6415, 9.604037, 3.317699, -0.2314845, 1.495225}},
    {"107-21-1", {11.48407, -41.94141, 90.30256, -95.66293, 39.7561, 10.51996, -38.52499, 82.73492, -87.56603,
                  36.36015, 7.581847, -27.55234, 58.94304, -62.2276, 25.93374, 5.738121, -6.991452, 7.25171}},
    {"111-46-6", {7.722549, -19.7237, 37.5325, -37.86953, 15.45748, 7.056896, -17.8979, 33.51417, -33.55557,
                  13.66119, 5.053704, -12.45426, 22.74058, -22.26709, 9.014832, 3.309367, 0.199935, 1.397096}},
    {"112-27-6", {11.75002, -42.26865, 90.83867, -97.32713, 40.70345, 10.76453, -38.83424, 83.11617, -88.77978,
                  37.04111, 7.762618, -27.81305, 59.35866, -63.2293, 26.39563, 5.75486, -5.048044, 4.142928}},
    {"57-13-6", {7.020556, -16.72516, 30.89671, -30.70606, 12.49181, 6.412441, -15.14299, 27.5058, -27.14569,
                 11.0239, 4.583545, -10.4436, 18.3745, -17.68034, 7.153589, 2.910895, 0.4778039, 1.160144}},
    {"7664-39-3", {7.842705, -22.72063, 44.79661, -45.53182, 18.7783, 7.170328, -20.70524, 40.51849, -41.04583,
                   16.88114, 5.13741, -14.52882, 28.04389, -28.20757, 11.66769, 3.474289, -2.438393,
                   3.434096}},
};

// Index of the first record whose CAS text equals each compound's, -12321 when none.
template <class Rec, size_t N>
void ResolveRecords(const TOVPropertyPackage* p, int casRow, const Rec (&records)[N], std::vector<int>& out)
{
    const int n = p != nullptr ? std::max(p->GetCompoundCount(), 0) : 0;
    // Every compound starts without a record, so a package lacking the CAS row falls back to the
    // acentric-factor forms throughout.
    out.assign(static_cast<size_t>(n), TOVProperty::kNotFound);
    if (casRow == TOVProperty::kNotFound) return;
    for (int i = 0; i < n; ++i) {
        const std::string& cas = p->CompoundStringValue(casRow, i);
        for (size_t r = 0; r < N; ++r)
            if (records[r].cas == cas) {
                out[static_cast<size_t>(i)] = static_cast<int>(r);
                break;
            }
    }
}

}  // namespace

// --- saturation ln phi ------------------------------------------------------

void TovStdPengRobinsonLnSatFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casRow_ = package_->GetStringConstantIndex("CASN");
        tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
        omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    }
    // Must follow the row look-ups, since the matching reads casRow_.
    FindCompounds();
    bound_ = 1;
}

void TovStdPengRobinsonLnSatFugCoef::FindCompounds()
{
    ResolveRecords(package_, casRow_, kSatFugRecords, recordOf_);
}

int TovStdPengRobinsonLnSatFugCoef::RecordIndex(int i) const
{
    // An index outside the resolved list gives the same answer as a compound without a record.
    return i >= 0 && i < static_cast<int>(recordOf_.size()) ? recordOf_[static_cast<size_t>(i)] : kNotFound;
}

double* TovStdPengRobinsonLnSatFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    // At an unchanged temperature the stored values stand; pressure and composition do not enter
    // this correlation.
    if (!RefreshTemperatureStamp()) return out;
    // The shortest of the three lengths keeps the loop inside the output array and the record
    // list.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(),
                            static_cast<int>(recordOf_.size())});
    const double T = package_->GetTemperature();
    static const double kTinyT = std::exp(-75.0);
    static const double kHugeG = std::exp(75.0);
    for (int i = 0; i < n; ++i) {
        const double Tc = package_->CompoundDoubleValue(i, tcRow_);
        // g is 0 at the critical temperature and negative below it: T = 0.5 Tc gives -1. The guard
        // avoids dividing by a zero or negative temperature.
        double g = T > kTinyT ? 1.0 - Tc / T : -kHugeG;
        double l, m;
        const int r = recordOf_[static_cast<size_t>(i)];
        if (r >= 0) {
            l = kSatFugRecords[r].l;
            m = kSatFugRecords[r].m;
        } else {
            const double w = ClampedOmega(package_->CompoundDoubleValue(i, omegaRow_));
            m = ((0.101406 * w - 0.447261) * w + 3.54756) * w + 3.33975;
            l = ((0.249966 * w - 1.3649) * w - 1.93273) * w - 0.42789;
        }
        // The parabola in g turns at its vertex: beyond it the correlation would bend back.
        const double v = -m / (2.0 * l);
        // With positive T and Tc, g stays below 1, so a vertex at 1 or more is out of reach and
        // needs no limit. Water's vertex is 4.54444 / 2.24494, about 2.02, and never acts;
        // 7664-39-3 has one near -17.9, which holds g there once T falls below about Tc / 18.9.
        if (v < 1.0 && ((v > 0.0 && g > v) || (v < 0.0 && g < v))) g = v;
        // At g = 0 only the constant remains, so every compound gives -exp(-0.816), about -0.442,
        // at its critical temperature.
        double u = -BoundedExp(l * g * g + m * g - 0.816013574259311);
        // Large magnitudes are squeezed towards 50 and join without a jump: -20 maps to 600 / 20 -
        // 50 = -20, and -60 maps to -40.
        if (u > 20.0)
            u = 50.0 - 600.0 / u;
        else if (u < -20.0)
            u = 600.0 / (-u) - 50.0;
        out[i] = u;
    }
    return out;
}

// --- pure-liquid reference state ----------------------------------------------

void TovStdPengRobinsonPureLiqRefStateLnFug::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casRow_ = package_->GetStringConstantIndex("CASN");
        tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
        pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
        omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    }
    // The coefficients wait for the first evaluation, which rebuilds them through the rows found
    // here.
    ready_ = false;
    bound_ = 1;
}

double TovStdPengRobinsonPureLiqRefStateLnFug::Coefficient(int i, int k) const
{
    if (i < 0 || i >= count_ || k < 0 || k >= kCoefficientCount) return -12321.0;
    // Each row holds one coefficient for all compounds: with 3 compounds, k = 2 and i = 1 read
    // element 7.
    return block_[static_cast<size_t>(k) * count_ + i];
}

void TovStdPengRobinsonPureLiqRefStateLnFug::RebuildCoefficients()
{
    Invalidate();
    count_ = package_ != nullptr ? std::max(package_->GetCompoundCount(), 0) : 0;
    // The four extra rows hold the temperature terms and are zeroed here too, so they must be
    // recomputed after every rebuild.
    block_.assign(static_cast<size_t>(kCoefficientCount + 4) * count_, 0.0);
    ResolveRecords(package_, casRow_, kRefStateRecords, recordOf_);
    // Acentric-factor polynomials, lowest power first (D2 and D3 run to w^5).
    static const double kPoly[kCoefficientCount][6] = {
        {5.017104, 5.051276, -1.122157, 0.1662547, 0, 0},
        {-8.921671, -18.25942, 0.4808938, 0.413645, 0, 0},
        {15.04554, 35.38445, 4.013148, -2.160855, 0, 0},
        {-14.40262, -35.39302, -7.230568, 3.040154, 0, 0},
        {5.968329, 13.87511, 3.790159, -1.45551, 0, 0},
        {4.567898, 4.64141, -1.024647, 0.1515272, 0, 0},
        {-7.917228, -16.78845, 0.3329516, 0.3930038, 0, 0},
        {12.92748, 32.14021, 3.994357, -1.972098, 0, 0},
        {-12.22816, -31.911, -6.78469, 2.67237, 0, 0},
        {5.059929, 12.50419, 3.420622, -1.239318, 0, 0},
        {3.240909, 3.365741, -0.7183931, 0.1012462, 0, 0},
        {-5.206238, -12.00264, -0.1184805, 0.3959109, 0, 0},
        {7.924376, 22.36023, 4.347821, -1.835248, 0, 0},
        {-7.215112, -21.35239, -7.040744, 2.48163, 0, 0},
        {3.055643, 8.080489, 3.480066, -1.137057, 0, 0},
        {1.892416, 2.402115, -0.1593573, -0.02057493, 0, 0},
        {0.8186695, 0.1331556, -2.658569, 1.512677, -0.4599298, 0.05993945},
        {1.223784, -0.801502, 1.859974, -0.9420045, 0.2757369, -0.03663504},
    };
    for (int i = 0; i < count_; ++i) {
        const int r = recordOf_[static_cast<size_t>(i)];
        const double w = ClampedOmega(package_->CompoundDoubleValue(i, omegaRow_));
        for (int k = 0; k < kCoefficientCount; ++k) {
            double v;
            if (r >= 0) {
                v = kRefStateRecords[r].c[k];
            } else {
                v = 0.0;
                // Horner evaluation from w^5 down; the zero entries reduce the shorter rows to
                // cubics, and w = 0 leaves just the first column.
                for (int p = 5; p >= 0; --p) v = v * w + kPoly[k][p];
            }
            block_[static_cast<size_t>(k) * count_ + i] = v;
        }
    }
    // Forgetting the last temperature makes UpdateTemperatureTerms refill the zeroed rows even
    // when T has not moved.
    lastT_ = -12321.0;
    ready_ = true;
}

// Needs a package and coefficients already built for the current compounds, so CalculateVector
// calls it after any rebuild.
void TovStdPengRobinsonPureLiqRefStateLnFug::UpdateTemperatureTerms()
{
    const double T = package_->GetTemperature();
    if (T == lastT_) return;
    ++termUpdates_;
    const size_t n = static_cast<size_t>(count_);
    const auto poly = [&](int first, int terms, int i, double tau) {
        double v = 0.0;
        // Multiplying by tau after each addition leaves no constant term: two coefficients a and b
        // give a tau + b tau^2, which vanishes at the critical temperature.
        for (int k = first + terms - 1; k >= first; --k) v = (v + block_[static_cast<size_t>(k) * n + i]) * tau;
        return v;
    };
    // CalculateVector repeats this row order when it reads the terms, so the two must change
    // together.
    double* c3 = block_.data() + kCoefficientCount * n;
    double* c2 = c3 + n;
    double* c1 = c2 + n;
    double* c0 = c1 + n;
    for (int i = 0; i < count_; ++i) {
        const double tau = 1.0 - T / package_->CompoundDoubleValue(i, tcRow_);
        // At T = Tc the polynomials are 0, and the four terms become about 0.0000196, -0.00188,
        // 0.1509 and -0.5912 for every compound.
        c3[i] = BoundedExp(-(BoundedExp(poly(0, 5, i, tau)) + 9.839967));
        c2[i] = -BoundedExp(-(BoundedExp(poly(5, 5, i, tau)) + 5.276471));
        c1[i] = BoundedExp(-(BoundedExp(poly(10, 5, i, tau)) + 1.615697)) + 0.0777969;
        c0[i] = 0.9054426 - BoundedExp(poly(15, 3, i, tau) + 0.4032373);
    }
    lastT_ = T;
}

double* TovStdPengRobinsonPureLiqRefStateLnFug::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    const bool changed = RefreshStamps(kDependsOnTemperature | kDependsOnPressure);
    // The stamps alone are not enough: a compound change clears ready_ and must force an
    // evaluation at the same T and P.
    if (!changed && ready_) return out;
    if (!ready_) RebuildCoefficients();
    UpdateTemperatureTerms();
    const int n = std::min(count_, GetCompoundArrayLength());
    const size_t sz = static_cast<size_t>(count_);
    const double* c3 = block_.data() + kCoefficientCount * sz;
    const double* c2 = c3 + sz;
    const double* c1 = c2 + sz;
    const double* c0 = c1 + sz;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    static const double kTiny = std::exp(-150.0);
    for (int i = 0; i < n; ++i) {
        const double Tr = T / package_->CompoundDoubleValue(i, tcRow_);
        const double Pr = P / package_->CompoundDoubleValue(i, pcRow_);
        const double x = SafeDivide(Pr, Tr);
        // The floor keeps the logarithm finite for zero or negative x and meets it without a jump
        // at exp(-150); x = 0 yields c0 + 150.
        const double Lx = x < kTiny ? -150.0 : std::log(x);
        // At the critical point x = 1 and the logarithm is 0, so the terms sum to about -0.442,
        // matching the saturation correlation there.
        out[i] = ((c3[i] * x + c2[i]) * x + c1[i]) * x + c0[i] - Lx;
    }
    return out;
}
