/*
 * Computes sqrt(alpha) of the Peng-Robinson equation per compound, with both temperature
 * derivatives worked out analytically in one routine, Evaluate. Bind finds the constant rows
 * first; the compound notifications then store the slope m of an added compound and rebuild the
 * table that tells special compounds from ordinary ones. The value and derivative vectors both
 * loop over Evaluate, but only the value vector is skipped when the temperature is unchanged.
 */
#include "models/steam/KYRSteam97Alpha.h"

#include <algorithm>
#include <cmath>

#include "models/cubic/CubicFamily.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRSteam97Alpha, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRSteam95Alpha, TOVProperty, TOVPropertyPackage, 0, 0);

KYRSteam97Alpha::KYRSteam97Alpha(TOVPropertyPackage* package, const std::string& name, SteamTables tables)
    : TOVProperty(package, name), tables_(tables)
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
}

KYRSteam97Alpha::~KYRSteam97Alpha() = default;

void KYRSteam97Alpha::Bind()
{
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "AcentricFactor"});
    owner_ = package_;
    if (owner_ == nullptr) return;
    tcRow_ = owner_->FindCompoundDoublePropIndex("CriticalTemperature");
    omegaRow_ = owner_->FindCompoundDoublePropIndex("AcentricFactor");
    fwRow_ = owner_->FindCompoundDoublePropIndex("PengRobinson_fw");
    casRow_ = owner_->GetStringConstantIndex("CASN");
    // Looking the name up first keeps a repeated Bind from adding the same result twice.
    if (FindExtraResult("d2AlphadT") == kNotFound) AddExtraResult("d2AlphadT");
    d2Result_ = FindExtraResult("d2AlphadT");
    bound_ = 1;
}

void KYRSteam97Alpha::OnCompoundAdded(int index)
{
    if (owner_ != nullptr && index >= 0 && index < owner_->GetCompoundCount()) {
        // The slope m depends on the acentric factor alone, so it is stored with the compound here
        // and Evaluate reads it back.
        const double w = owner_->CompoundDoubleValue(index, omegaRow_);
        owner_->SetCompoundDoubleValue(index, fwRow_, kPengRobinsonMRule(w));
    }
    RefreshSpecialCompounds();
    Invalidate();
}

void KYRSteam97Alpha::OnCompoundDeleted(int)
{
    // A deletion shifts the indexes behind it, so slots found earlier may name the wrong compound.
    RefreshSpecialCompounds();
    Invalidate();
}

void KYRSteam97Alpha::OnCompoundsExchanged(int, int)
{
    RefreshSpecialCompounds();
    Invalidate();
}

void KYRSteam97Alpha::OnCompoundMoved(int, int) { OnCompoundsExchanged(0, 0); }

void KYRSteam97Alpha::RefreshSpecialCompounds()
{
    std::fill(std::begin(special_), std::end(special_), kNotFound);
    if (owner_ == nullptr || casRow_ == kNotFound) return;
    // Comparison order of the known-compound rows, and the slot each fixes.
    static constexpr int kRows[kSpecialAlphaSlotCount] = {0, 3, 1, 2, 6, 26, 27, 28, 29};
    static constexpr int kSlots[kSpecialAlphaSlotCount] = {
        kAlphaWater,          kAlphaAmmonia,          kAlphaHydrogen,          kAlphaHelium, kAlphaMethanol,
        kAlphaEthyleneGlycol, kAlphaDiethyleneGlycol, kAlphaTriethyleneGlycol, kAlphaUrea};
    std::string cas[kSpecialAlphaSlotCount];
    for (int k = 0; k < kSpecialAlphaSlotCount; ++k) cas[k] = GetKnownCompoundCAS(kRows[k]);
    // The first matching row ends the search for a compound. If two compounds carry the same CAS
    // number, the later index keeps the slot.
    for (int i = 0; i < owner_->GetCompoundCount(); ++i) {
        const std::string& c = owner_->CompoundStringValue(casRow_, i);
        for (int k = 0; k < kSpecialAlphaSlotCount; ++k)
            if (!cas[k].empty() && c == cas[k]) {
                special_[kSlots[k]] = i;
                break;
            }
    }
}

int KYRSteam97Alpha::SlotOf(int i) const
{
    // Unfilled slots hold the negative not-found marker, which equals no compound index.
    for (int s = 0; s < kSpecialAlphaSlotCount; ++s)
        if (special_[s] == i) return s;
    return -1;
}

void KYRSteam97Alpha::Evaluate(int i, double T, double& s, double& ds, double& d2s) const
{
    const double Tc = owner_->CompoundDoubleValue(i, tcRow_);
    const double Tr = T / Tc;
    const double sqrtTTc = std::sqrt(T * Tc);
    const int slot = SlotOf(i);
    const double dv = -1.0 / (2.0 * sqrtTTc);  // d(1 - sqrt Tr)/dT
    // dv varies as T^-1/2, so one more differentiation multiplies it by -1/(2T).
    const double d2v = -dv / (2.0 * T);
    if (slot < 0) {
        // With m = 0.5 and Tr = 0.25 this gives s = 1 + 0.5 (1 - 0.5) = 1.25.
        const double m = owner_->CompoundDoubleValue(i, fwRow_);
        s = 1.0 + m * (1.0 - std::sqrt(Tr));
        ds = m * dv;
        d2s = m * d2v;
        return;
    }
    const auto c = SpecialCompoundAlphaCoeffs(slot);
    if (Tr <= 1.0 || slot == kAlphaHydrogen || slot == kAlphaHelium) {
        const double v = 1.0 - std::sqrt(Tr);
        s = 1.0 + ((c[2] * v + c[1]) * v + c[0]) * v;
        // Chain rule: ds/dv times dv/dT, and for the second derivative d2s/dv2 times (dv/dT)^2
        // plus ds/dv times d2v/dT2.
        const double dsdv = c[0] + (2.0 * c[1] + 3.0 * c[2] * v) * v;
        ds = dsdv * dv;
        d2s = (2.0 * c[1] + 6.0 * c[2] * v) * dv * dv + dsdv * d2v;
        return;
    }
    // Above Tc: exp(k (1 - Tr^-p)), which joins the polynomial smoothly at Tc.
    const double p = 1.0 + c[0] / 2.0;
    // At Tr = 1 both forms give s = 1 and the slope -c0/(2 Tc), because k p = -c0/2. For c0 = 0.8,
    // p = 1.4 and k = -0.2857, so Tr = 2 gives s = 0.837.
    const double k = (-c[0] / 2.0) / p;
    const double trp = std::pow(Tr, -p);
    s = std::exp(k * (1.0 - trp));
    // g1 and g2 are the first and second temperature derivatives of the exponent k (1 - Tr^-p).
    const double g1 = k * p * trp / T;
    const double g2 = -k * p * (p + 1.0) * trp / (T * T);
    ds = s * g1;
    d2s = s * (g1 * g1 + g2);
}

double* KYRSteam97Alpha::CalculateVector()
{
    double* v = GetValueArray();
    if (owner_ == nullptr || v == nullptr) return v;
    // A false stamp means the temperature has not moved, so the array still holds valid values;
    // Invalidate after a compound change must force a new pass.
    if (!RefreshTemperatureStamp()) return v;
    const double T = owner_->GetTemperature();
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    double ds = 0.0, d2s = 0.0;
    for (int i = 0; i < n; ++i) Evaluate(i, T, v[i], ds, d2s);
    return v;
}

double* KYRSteam97Alpha::CalculateVectorDT()
{
    double* d1 = GetDTArray();
    double* d2 = GetDT2Array();
    if (owner_ == nullptr || d1 == nullptr || d2 == nullptr) return d1;
    const double T = owner_->GetTemperature();
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    double s = 0.0;
    for (int i = 0; i < n; ++i) Evaluate(i, T, s, d1[i], d2[i]);
    // The same array is also published as the extra result d2AlphadT.
    SetExtraResultData(d2Result_, d2);
    return d1;
}

double* KYRSteam97Alpha::CalculateVectorDT2()
{
    // One pass fills both derivative arrays, so the first derivatives are refreshed here too.
    CalculateVectorDT();
    return GetDT2Array();
}
