/*
 * Evaluates ln f and its temperature, volume and composition derivatives at a given total volume
 * for the Huron-Vidal form of Peng-Robinson, and gets a residual Cp by differencing the enthalpy.
 * The ln f path sets the package state, has the Z factor work out a, b, ln gamma and sqrt(alpha),
 * builds psi and its slopes from them in work arrays inherited from the cubic base, and leaves the
 * volume-explicit part to the shared kernel. Cp moves the package temperature, so it must restore
 * both the temperature and the thermal evaluator's results before it returns.
 */
#include "models/pengrobinson/KYRPengRobinsonHVLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "models/cubic/CubicFamily.h"
#include "models/cubic/CubicLnFugCoef.h"
#include "models/pengrobinson/KYRNRTLHV.h"
#include "models/pengrobinson/KYRPengRobinsonHVZFactor.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

// The look-ups in the Bind methods and the header's ClassNameArg strings spell these same class
// names as text, so a renamed class needs those strings changed too.
TOV_REGISTER_CLASS(KYRPengRobinsonHVVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVThermal, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRPengRobinsonHVdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

using HVZ = KYRPengRobinsonHVZFactor;

// A null pointer stands for an output the caller did not ask for and is skipped.
void Mark(double* v, int n)
{
    if (v != nullptr) std::fill_n(v, n, kUndefinedValue);
}

}  // namespace

// --- ln f ---------------------------------------------------------------------

KYRPengRobinsonHVLnFug::KYRPengRobinsonHVLnFug(TOVPropertyPackage* package, const std::string& name)
    : CubicLnFug(package, name, kHuronVidalFamily)
{
    lnFugDerivativesAvailable_ = 0;
}

void KYRPengRobinsonHVLnFug::Bind()
{
    if (bound_ != 0) return;
    CubicLnFug::Bind();
    // Without an NRTL term in the package nrtl_ stays null, and CalculateLnFugDerivatives then
    // returns before writing anything.
    nrtl_ = package_ != nullptr ? dynamic_cast<KYRNRTLHV*>(package_->GetPropertyByName("KYRNRTLHV")) : nullptr;
}

void KYRPengRobinsonHVLnFug::CalculateLnFugDerivatives(const double* composition, double molarVolume, double T,
                                                       double* covolumeOut, int phaseTypeHint, int* phaseTypeOut,
                                                       int configuration, double* zOut, double* dZdTOut,
                                                       double* dZdVOut, double* dZdnOut, double* lnFugOut,
                                                       double* dLnFugdTOut, double* dLnFugdVOut, double** dLnFugdnOut)
{
    // These exits leave the caller's outputs unwritten; the missing marker is written only from
    // the volume check and the kernel call onwards.
    if (package_ == nullptr || zFactor_ == nullptr || alpha_ == nullptr || nrtl_ == nullptr) return;
    const int n = package_->GetCompoundCount();
    if (n <= 0 || n > package_->GetStateArrayLength() || !EnsureWorkspace(n)) return;
    const size_t sz = static_cast<size_t>(n);
    // Sized only when the compound count changes, so repeated calls for the same mixture allocate
    // nothing here.
    if (h_.size() != sz) {
        h_.assign(sz, 0.0);
        gammaX_.assign(sz * sz, 0.0);
    }
    const auto markAll = [&] {
        for (double* s : {covolumeOut, zOut, dZdTOut, dZdVOut})
            if (s != nullptr) *s = kUndefinedValue;
        Mark(dZdnOut, n);
        Mark(lnFugOut, n);
        Mark(dLnFugdTOut, n);
        Mark(dLnFugdVOut, n);
        if (dLnFugdnOut != nullptr)
            for (int i = 0; i < n; ++i) Mark(dLnFugdnOut[i], n);
    };
    // Must come first: the mixture parameters, x, N and the temperature are all read back from the
    // package below, not from the arguments.
    SetDerivativeState(composition, T, phaseTypeHint, configuration);
    zFactor_->CalculateMixtureParameters();
    const double a = zFactor_->GetExtraResult(HVZ::kAMix);
    const double b = zFactor_->GetExtraResult(HVZ::kBMix);
    const auto* lng = static_cast<const double*>(zFactor_->GetExtraResultData(HVZ::kSMix));
    const auto* g = static_cast<const double*>(zFactor_->GetExtraResultData(HVZ::kSqrtAlpha));
    const double* x = package_->GetComposition();
    const double N = package_->GetCompositionSum();
    const double V = molarVolume;
    // The Peng-Robinson denominator, which factors as D = E F because 1 + sqrt(2) and 1 - sqrt(2)
    // add to 2 and multiply to -1. With b = 1 and V = 3, D is 9 + 6 - 1 = 14, and E F is 5.414
    // times 2.586, also 14.
    const double D = V * V + 2.0 * b * V - b * b;
    const double E = V + (1.0 + std::sqrt(2.0)) * b;
    const double F = V + (1.0 - std::sqrt(2.0)) * b;
    // The comparisons are written negated so that a NaN volume or covolume is rejected as well. a
    // must not be zero because psi and its slopes divide by it.
    if (lng == nullptr || g == nullptr || x == nullptr || !(V - b > 0.0) || D == 0.0 || E == 0.0 || F == 0.0 ||
        !(E / F > 0.0) || !(a != 0.0)) {
        markAll();
        return;
    }
    const double Tn = package_->GetTemperature();
    const double RT = kGasConstant * Tn;
    const double k = tov::HuronVidalK();
    const bool wantT = dLnFugdTOut != nullptr || dZdTOut != nullptr;
    const bool wantN = dLnFugdnOut != nullptr;
    // The kernel's psi_i, d psi_i/dn_j and d2 aT/(dT dn_i) in the shared work arrays.
    std::vector<double>& psi = e_;
    std::vector<double>& dPsidN = m_;
    std::vector<double>& dDaTdN = s_;
    std::vector<double>& dadT = t_;
    for (int i = 0; i < n; ++i) {
        // sqrt(a_i) is the stored square root of the critical a times sqrt(alpha), so its square
        // is a_i(T).
        const double c = package_->CompoundDoubleValue(i, sqrtAcRow_) * g[i];
        a_[i] = c * c;
        b_[i] = package_->CompoundDoubleValue(i, bRow_);
        // h_i is the contribution of compound i to a/b: the sum of x_i h_i gives the mixing rule
        // back, with k RT ln gamma_i carrying the excess Gibbs energy. psi_i is then the amount
        // derivative of N^2 a, divided by N a. For a pure compound with ln gamma = 0, h = a/b and
        // psi = 1 + 1 = 2.
        h_[i] = a_[i] / b_[i] + k * RT * lng[i];
        psi[i] = b_[i] / b + b * h_[i] / a;
    }
    double daTdT = 0.0;
    // Skipped when no temperature output is asked for; the kernel then receives daTdT = 0.
    if (wantT) {
        const double* g1 = alpha_->CalculateVectorDT();
        const double* dlng = nrtl_->CalculateVectorDT();
        if (g1 == nullptr || dlng == nullptr) return;
        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (int i = 0; i < n; ++i) {
            // From a_i proportional to g^2, so its slope is 2 a_i g'/g.
            dadT[i] = 2.0 * a_[i] * g1[i] / g[i];
            s1 += x[i] * dadT[i] / b_[i];
            s2 += x[i] * dlng[i];
            s3 += x[i] * lng[i];
        }
        // b does not depend on T, so this is b times the slope of a/b. The product rule on T ln
        // gamma gives two sums: T times the slopes (s2) and the ln gamma themselves (s3).
        daTdT = b * (s1 + k * kGasConstant * (Tn * s2 + s3));
        for (int i = 0; i < n; ++i)
            dDaTdN[i] = b_[i] * daTdT / b + b * (dadT[i] / b_[i] + k * kGasConstant * lng[i] + k * RT * dlng[i]);
    }
    if (wantN) {
        nrtl_->CompositionDerivatives(gammaX_.data());
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Row i, column j: compound i's psi against the amount of j, matching the layout
                // CompositionDerivatives writes.
                const size_t ij = static_cast<size_t>(i) * n + j;
                // Term by term: b_i/b gives the first part, the product b h_i the middle one, and
                // the division by a the last, where psi_j is the relative change of a with the
                // amount of j.
                dPsidN[ij] = -b_[i] * b_[j] / (b * b) + (b_[j] * h_[i] + b * k * RT * gammaX_[ij]) / a -
                             b * h_[i] * psi[j] / a;
            }
    }
    int phase = 0;
    if (!RunKernel(n, x, V, Tn, N, a, b, daTdT, wantN,
                   {zOut, dZdTOut, dZdVOut, dZdnOut, lnFugOut, dLnFugdTOut, dLnFugdVOut}, &phase)) {
        markAll();
        return;
    }
    if (covolumeOut != nullptr) *covolumeOut = b;
    if (phaseTypeOut != nullptr) *phaseTypeOut = phase;
    // About 7.2e-66, the same limit below which the NRTL composition derivatives treat a compound
    // as absent. Such compounds get zeros, which also keeps 1/x_i below from dividing by zero.
    static const double kTrace = std::exp(-150.0);
    for (int i = 0; i < n; ++i) {
        const bool trace = !(x[i] > kTrace);
        if (trace) {
            for (double* v : {lnFugOut, dLnFugdTOut, dLnFugdVOut})
                if (v != nullptr) v[i] = 0.0;
        }
        if (wantN && dLnFugdnOut[i] != nullptr) {
            if (trace)
                std::fill_n(dLnFugdnOut[i], n, 0.0);
            else {
                // The row leaves out the ideal term delta_ij / x_i of ln x_i.
                std::copy_n(dN_.data() + sz * i, sz, dLnFugdnOut[i]);
                dLnFugdnOut[i][i] -= 1.0 / x[i];
            }
        }
    }
}

// --- thermal properties ----------------------------------------------------------

void KYRPengRobinsonHVCp::Bind()
{
    if (bound_ != 0) return;
    thermal_ = package_ != nullptr ? package_->GetPropertyByName("KYRPengRobinsonHVThermal") : nullptr;
    bound_ = 1;
}

double KYRPengRobinsonHVCp::CalculateScalar()
{
    if (thermal_ == nullptr) return scalarResult_ = kUndefinedValue;
    // An unchanged state returns the kept result without the three enthalpy evaluations.
    if (!RefreshStateStamps()) return scalarResult_;
    const double T = package_->GetTemperature();
    // Centred on T and short: the quotient from T - 0.01 to T is the slope
    // half a step colder, 4.7 % above it in sulfur dioxide's vapour 0.9 K
    // below Tc, and a centred 0.01 K still 3 % at 0.3 K. The roots are solved
    // to their last digits, so 1e-4 K loses none of the slope to rounding.
    constexpr double kHalfStep = 5e-5;
    double hLow, hHigh;
    {
        // Back at T on every way out, an exception included.
        struct RestoreT {
            TOVPropertyPackage* p;
            double T;
            ~RestoreT() { p->SetTemperature(T); }
        } restore{package_, T};
        package_->SetTemperature(T - kHalfStep);
        thermal_->CalculateScalar();
        // Read before the next CalculateScalar, which replaces the evaluator's results.
        hLow = thermal_->GetExtraResult(TovStdPengRobinsonThermal::kEnthalpy);
        package_->SetTemperature(T + kHalfStep);
        thermal_->CalculateScalar();
        hHigh = thermal_->GetExtraResult(TovStdPengRobinsonThermal::kEnthalpy);
    }
    // The guard has put T back by now, but the evaluator still holds its results for T + 5e-5;
    // this run brings them back to T for other readers. The stamps are then taken again so that
    // the temperature moves made here do not count as a new state on the next call.
    thermal_->CalculateScalar();
    RefreshStateStamps();
    // Tested before subtracting, since two missing markers would otherwise cancel to a believable
    // Cp of 0.
    if (hHigh == kUndefinedValue || hLow == kUndefinedValue) return scalarResult_ = kUndefinedValue;
    // Enthalpies of 1000.000 and 1000.004, for example, give 0.004 / 1e-4 = 40.
    return scalarResult_ = (hHigh - hLow) / (2.0 * kHalfStep);
}
