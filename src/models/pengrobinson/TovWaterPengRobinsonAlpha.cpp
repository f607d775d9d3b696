#include "models/pengrobinson/TovWaterPengRobinsonAlpha.h"

#include <algorithm>
#include <cmath>

#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicAlphaForms.h"
#include "models/cubic/SpecialCompoundScan.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovWaterPengRobinsonAlpha, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using A = TovWaterPengRobinsonAlpha;

struct WaterAlphaRowData {
    int knownRow;         // row of the built-in well-known compound table, -1 for a literal
    const char* literal;  // used when knownRow < 0
    double c1, c2, c3;
};

const WaterAlphaRowData kSpecialRows[A::kSpecialCount] = {
    {0, nullptr, 0.8893939, -0.1574192, 0.1101459},
    {3, nullptr, 0.741957, 0.0218228, -0.0906792},
    {1, nullptr, 0.323053, 0.05634043, 0.003559761},
    {2, nullptr, 0.2509708, 0.017996, -0.002208705},
    {6, nullptr, 1.25005, -0.583642, 0.421079},
    {26, nullptr, 2.78284, -7.07346, 9.93756},
    {27, nullptr, 1.23006, 0.0868052, 0.269182},
    {28, nullptr, 2.84579, -4.77845, 3.78355},
    {29, nullptr, 1.0, 0.0, 0.0},
    {-1, "7439-97-6", -8.47042, 30.144024, -26.433758},
    {-1, "56-81-5", 2.747271898, -3.795964619, 2.910196582},
    {-1, "57-55-6", 2.051285829732165, -0.8802555025300735, -1.1375439092850714},
    {-1, "504-63-2", 2.3125861575629405, -2.6670395837826986, 1.0506453569972447},
    {-1, "64-17-5", 1.3526993875540567, -0.644567375858211, 0.377436988119696},
};

// ln Psat (Pa) = A - B/T - C ln T + D T^E with the fixed critical point
// handed to the alpha correlation, and the form below 273.15 K,
// s = exp(F (1/T - 0.003661) + G).
struct VapourPressureRow {
    int row;
    double A, B, C, D, E, Tc, Pc, F, G;
};
const VapourPressureRow kVapourRows[] = {
    {A::kMercury, 30.951, 7717.0, 1.1296, 2.6938e-7, 2.0, 1735.05, 160800.0, -13.0705, 0.057234},
    {A::kEG, 84.09, 10411.0, 8.1976, 1.6536e-18, 6.0, 645.1, 7530.0, 68.96089, 0.425623},
    {A::kDEG, 142.45, 15050.0, 16.318, 5.9506e-18, 6.0, 744.7, 4600.0, 85.32685, 0.437936},
    {A::kTEG, 152.48, 16449.0, 17.67, 6.4481e-18, 6.0, 700.1, 3320.0, 48.13445, 0.515691},
    {A::kGlycerol, 99.986, 13808.0, 10.088, 3.5712e-19, 6.0, 723.0, 4000.0, 0.0, 0.0},
};

const VapourPressureRow* VapourRow(int row)
{
    for (const VapourPressureRow& v : kVapourRows)
        if (v.row == row) return &v;
    return nullptr;
}

constexpr double kIceLimit = 273.15;

bool IsLightGasWaterPengRobinsonAlpha(int row) { return row == A::kHydrogen || row == A::kHelium; }

double Polynomial(const WaterAlphaRowData& c, double Tr) { return tov::PolynomialSqrtAlpha(c.c1, c.c2, c.c3, Tr); }

}  // namespace

TovWaterPengRobinsonAlpha::TovWaterPengRobinsonAlpha(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    ResetSpecialIndexes();
}

void TovWaterPengRobinsonAlpha::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "AcentricFactor"});
    owner_ = package_;
    if (owner_ != nullptr) {
        tcRow_ = owner_->FindCompoundDoublePropIndex("CriticalTemperature");
        omegaRow_ = owner_->FindCompoundDoublePropIndex("AcentricFactor");
        fwRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_fw");
        casRow_ = owner_->GetStringConstantIndex("CASN");
    }
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    correlationReady_ = MakeAlphaCorrelation(3, correlation_, 3);
    bound_ = 1;
}

double TovWaterPengRobinsonAlpha::MCorrelation(double w) const
{
    return kPengRobinsonMRule(w);
}

void TovWaterPengRobinsonAlpha::OnCompoundAdded(int index)
{
    if (owner_ != nullptr && fwRow_ != kNotFound)
        owner_->SetCompoundDoubleValue(index, fwRow_, MCorrelation(owner_->CompoundDoubleValue(index, omegaRow_)));
    FindSpecialCompounds();
    bound_ = 1;
    Invalidate();
}

void TovWaterPengRobinsonAlpha::Notice()
{
    FindSpecialCompounds();
    Invalidate();
}

void TovWaterPengRobinsonAlpha::OnCompoundDeleted(int) { Notice(); }
void TovWaterPengRobinsonAlpha::OnCompoundsExchanged(int, int) { Notice(); }
void TovWaterPengRobinsonAlpha::OnCompoundMoved(int, int) { Notice(); }

void TovWaterPengRobinsonAlpha::ResetSpecialIndexes() { std::fill(std::begin(special_), std::end(special_), kNotFound); }

void TovWaterPengRobinsonAlpha::FindSpecialCompounds()
{
    ResetSpecialIndexes();
    if (owner_ == nullptr || casRow_ == kNotFound) return;
    // The last compound carrying a CAS number is the one recorded.
    tov::ScanSpecialCompounds(*owner_, casRow_, kSpecialRows, special_, kNotFound);
}

int TovWaterPengRobinsonAlpha::SpecialRow(int i) const { return tov::SpecialRowOf(special_, i); }

void TovWaterPengRobinsonAlpha::SpecialCoefficients(int i, double& c1, double& c2, double& c3) const
{
    const int r = SpecialRow(i);
    c1 = r >= 0 ? kSpecialRows[r].c1 : 0.0;
    c2 = r >= 0 ? kSpecialRows[r].c2 : 0.0;
    c3 = r >= 0 ? kSpecialRows[r].c3 : 0.0;
}

double TovWaterPengRobinsonAlpha::MValue(int i) const
{
    if (fwRow_ != kNotFound) return owner_->CompoundDoubleValue(i, fwRow_);
    return MCorrelation(owner_->CompoundDoubleValue(i, omegaRow_));
}

double TovWaterPengRobinsonAlpha::VapourPressureForm(int row, double T, double Tr) const
{
    const VapourPressureRow* v = VapourRow(row);
    const WaterAlphaRowData& c = kSpecialRows[row];
    if (v == nullptr) return Polynomial(c, Tr);
    const double psat = std::exp(v->A - v->B / T - v->C * std::log(T) + v->D * std::pow(T, v->E)) / 1000.0;
    const double r = correlationReady_ ? EvaluateAlphaCorrelation(T, v->Tc, psat, v->Pc, correlation_) : -12321.0;
    const double alpha = (T / v->Tc) * r;
    if (row == kGlycerol) return r != -12321.0 && alpha >= 0.0 ? std::sqrt(alpha) : std::exp(61.9302 / T + 0.279873);
    // Outside the correlation's domain the Mathias-Copeman polynomial of
    // the table stands in: -12321 T/Tc is no square-root alpha.
    if (r == -12321.0 || !(alpha >= 0.0)) return Polynomial(c, Tr);
    return std::sqrt(alpha);
}

double* TovWaterPengRobinsonAlpha::CalculateVector()
{
    double* out = values_.get();
    if (owner_ == nullptr || out == nullptr) return out;
    if (!RefreshTemperatureStamp()) return out;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = owner_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tr = T / owner_->CompoundDoubleValue(i, tcRow_);
        const int r = SpecialRow(i);
        if (r < 0) {
            out[i] = 1.0 + MValue(i) * (1.0 - std::sqrt(Tr));
            continue;
        }
        const WaterAlphaRowData& c = kSpecialRows[r];
        if (Tr > 1.0 && !IsLightGasWaterPengRobinsonAlpha(r)) {
            out[i] = tov::ExtrapolatedSqrtAlpha(c.c1, Tr);
            continue;
        }
        const VapourPressureRow* v = VapourRow(r);
        if (v == nullptr) {
            out[i] = Polynomial(c, Tr);
        } else if (T < kIceLimit) {
            out[i] = r == kGlycerol ? Polynomial(c, Tr) : std::exp(v->F * (1.0 / T - 0.003661) + v->G);
        } else {
            out[i] = VapourPressureForm(r, T, Tr);
        }
    }
    return out;
}

double* TovWaterPengRobinsonAlpha::CalculateVectorDT()
{
    const int n = owner_ != nullptr ? owner_->GetCompoundCount() : 0;
    if (static_cast<int>(dT_.size()) != n) {
        // dT_'s size marks both rows sized: it goes last.
        dT2_.assign(static_cast<size_t>(n), -12321.0);
        dT_.assign(static_cast<size_t>(n), -12321.0);
    }
    const double T = n > 0 ? owner_->GetTemperature() : 0.0;
    for (int i = 0; i < n; ++i) {
        const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
        const double Tr = T / Tc;
        const int r = SpecialRow(i);
        double d1, d2;
        if (r == kEG) {
            d1 = 1.56084e-6 * T - 0.00183104;
            d2 = 4.4332e-9 * T - 3.84994e-7;
        } else if (r == kDEG) {
            d1 = 3.49919e-6 * T - 0.00277773;
            d2 = 5.96952e-6 - 6.80611e-9 * T;
        } else if (r == kTEG) {
            d1 = 3.79427e-6 * T - 0.00295491;
            d2 = 6.36342e-6 - 6.99233e-9 * T;
        } else if (r == kGlycerol) {
            d1 = 1.5294e-6 * T - 0.0020026;
            d2 = 3.06758e-6;
        } else if (r >= 0 && (Tr <= 1.0 || IsLightGasWaterPengRobinsonAlpha(r))) {
            const WaterAlphaRowData& c = kSpecialRows[r];
            tov::PolynomialSqrtAlphaDerivatives(c.c1, c.c2, c.c3, T, Tc, d1, d2);
        } else if (r >= 0) {
            tov::ExtrapolatedSqrtAlphaDerivatives(kSpecialRows[r].c1, T, Tr, d1, d2);
        } else {
            const double m = MValue(i);
            d1 = -m / (2.0 * std::sqrt(T * Tc));
            d2 = m / (4.0 * T * std::sqrt(T * Tc));
        }
        dT_[static_cast<size_t>(i)] = d1;
        dT2_[static_cast<size_t>(i)] = d2;
    }
    if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = dT2_.empty() ? nullptr : dT2_.data();
    return dT_.empty() ? nullptr : dT_.data();
}

double* TovWaterPengRobinsonAlpha::CalculateVectorDT2()
{
    CalculateVectorDT();
    return dT2_.empty() ? nullptr : dT2_.data();
}
