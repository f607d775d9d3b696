/*
 * Computes the compressibility factor, fugacity coefficients and residual properties of a gas from
 * second virial coefficients by the Hayden-O'Connell correlation. OnCompoundAdded derives a
 * compound's parameters and BuildPairs mixes them into symmetric pair tables; neither depends on
 * temperature. CalculateScalar then calls Virials for the coefficients at T and either sums them
 * over the mixture or, when strong_ is set, lets ChemicalTheory solve for monomers and dimers.
 * Both routes leave ratio_, B_, B1_ and B2_ for the shared formulas that follow. CalculateVector
 * returns the fugacity coefficients that this calculation left in values_.
 */
#include "models/haydenoconnell/TovHaydenOConnellZFactor.h"

#include <cmath>

#include "foundation/Constants.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovHaydenOConnellZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Bind stores the index of entry r in rows_[r], so the order here must follow the Row enumerators.
constexpr const char* kRowNames[] = {"CriticalTemperature", "CriticalPressure", "CriticalVolume", "RadiusOfGyration",
                                     "DipoleMoment", "HaydenOConnell", "HONonPolarAcentric",
                                     "HOEnergyParameterNonPolar", "HOSizeParameterNonPolar", "HOEnergyParameter",
                                     "HOSizeParameter"};
// Same order as the extras array at the end of CalculateScalar, which is written by position.
constexpr const char* kExtraNames[] = {"dS", "dH", "dCv", "dCp", "dpdt", "dpdv", "d2pdt2", "dBdT"};

}  // namespace

double TovHaydenOConnellZFactor::AdjustedMuStar(double muStar)
{
    // The middle band gives zero and the upper one restarts from zero: 0.03 stays 0.03, 0.1
    // becomes 0, 0.4 becomes 0.15.
    if (muStar < 0.04) return muStar;
    if (muStar < 0.25) return 0.0;
    return muStar - 0.25;
}

void TovHaydenOConnellZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    for (int r = 0; r < kRowCount; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(kRowNames[r]);
    for (const char* name : kExtraNames) AddExtraResult(name);
    bound_ = 1;
}

double TovHaydenOConnellZFactor::Value(int c, Row r) const { return package_->CompoundDoubleValue(c, rows_[r]); }

void TovHaydenOConnellZFactor::Store(int c, Row r, double value)
{
    if (rows_[r] != kNotFound) package_->SetCompoundDoubleValue(c, rows_[r], value);
}

void TovHaydenOConnellZFactor::DeriveCompound(int k)
{
    const double Tc = Value(k, kTc);
    const double Pc = Value(k, kPc) / 100.0;
    const double rd = Value(k, kRadius) / 1e-10;
    const double mu = Value(k, kDipole) / 3.33564e-30;
    // A radius of 3 angstrom gives 0.0181 + 0.1886 - 0.0369 = 0.170; with Tc = 500 K, Pc = 40 bar
    // and eta = 0 the lines below then give epsNP = 451 and sigmaNP = 5.29.
    const double w = 0.006026 * rd + 0.02096 * rd * rd - 0.001366 * rd * rd * rd;
    Store(k, kOmegaNP, w);
    double eta = Value(k, kEta);
    // The negation catches NaN as well as zero and negative values; the zero is stored so that
    // BuildPairs reads the same eta.
    if (!(eta > 0.0) || eta == kUndefinedValue) {
        eta = 0.0;
        Store(k, kEta, 0.0);
    }
    const double epsNP = Tc * (0.748 + 0.91 * w - 0.4 * eta / (2.0 + 20.0 * w));
    Store(k, kEpsNP, epsNP);
    const double sigmaNP = (2.44 - w) * std::cbrt(1.0133 * Tc / Pc);
    Store(k, kSigmaNP, sigmaNP);
    double xi = 0.0;
    if (!(mu < 1.45)) {
        const double s3 = sigmaNP * sigmaNP * sigmaNP;
        xi = 1.7941e7 * mu * mu * mu * mu / ((2.882 - 1.882 * w / (0.03 + w)) * Tc * s3 * s3 * epsNP);
    }
    const double c1 = (16.0 + 400.0 * w) / (10.0 + 400.0 * w);
    const double c2 = 3.0 / (10.0 + 400.0 * w);
    Store(k, kEps, epsNP * (1.0 - xi * c1 * (1.0 - xi * (1.0 + c1) / 2.0)));
    Store(k, kSigma, sigmaNP * std::cbrt(1.0 + xi * c2));
}

void TovHaydenOConnellZFactor::OnCompoundAdded(int index)
{
    if (package_ == nullptr) return;
    // Bind must have filled rows_ by now, and the compound must be derived before BuildPairs,
    // which reads its stored energy and size.
    DeriveCompound(index);
    MatrixCompoundAdded();
    BuildPairs();
    Invalidate();
    bound_ = 1;
}

void TovHaydenOConnellZFactor::BuildPairs()
{
    n_ = package_->GetCompoundCount();
    const size_t nn = static_cast<size_t>(n_) * static_cast<size_t>(n_);
    for (auto* v : {&eps_, &b0_, &mu_, &A_, &dH_, &E_, &omega_, &eta_, &BF_, &BF1_, &BF2_, &BD_, &BD1_, &BD2_, &K_})
        v->assign(nn, 0.0);
    z_.assign(static_cast<size_t>(n_), 0.0);
    zPrevious_.assign(static_cast<size_t>(n_), 0.0);
    work_.assign(static_cast<size_t>(n_), 0.0);
    // Only a compound's own eta switches the mixture to chemical theory; a cross value of 4.5 or
    // more does not.
    strong_ = false;
    for (int i = 0; i < n_; ++i)
        if (Value(i, kEta) >= 4.5) strong_ = true;
    TOVInteractionMatrix* m = matrix_;
    for (int i = 0; i < n_; ++i)
        for (int j = i; j < n_; ++j) {
            double eta = Value(i, kEta);
            if (i != j) {
                eta = 0.0;
                if (m != nullptr && m->GetMatrixCount() > 0) {
                    // An undefined cross parameter is written back as zero in both directions.
                    // With eta = 0 the factor 1 - exp(1500 eta / T) in Virials is zero, so the E_
                    // term of that pair drops out.
                    if (m->GetValue(0, i, j) == kUndefinedValue) {
                        m->SetParameter(i, j, 0, 0.0, "Set to zero by default");
                        m->SetParameter(j, i, 0, 0.0, "Set to zero by default");
                    }
                    eta = m->GetValue(0, i, j);
                }
            }
            const double ei = Value(i, kEps), ej = Value(j, kEps);
            const double si = Value(i, kSigma), sj = Value(j, kSigma);
            const double mi = Value(i, kDipole) / 3.33564e-30, mj = Value(j, kDipole) / 3.33564e-30;
            // For i = j this returns the compound's own energy (400: 280 + 120 = 400); energies of
            // 400 and 225 give 210 + 86.4 = 296.4.
            const double epsP = 0.7 * std::sqrt(ei * ej) + 0.6 / (1.0 / ei + 1.0 / ej);
            const double sigP = std::sqrt(si * sj);
            const double w = (Value(i, kOmegaNP) + Value(j, kOmegaNP)) / 2.0;
            const double c1 = (16.0 + 400.0 * w) / (10.0 + 400.0 * w);
            const double c2 = 3.0 / (10.0 + 400.0 * w);
            const double sigP6 = std::pow(sigP, 6.0);
            double xi = 0.0;
            // Applies only between a dipole of at least 2 debye and one of exactly zero, so it
            // never touches the diagonal.
            if (mi >= 2.0 && mj == 0.0)
                xi = mi * mi * std::pow(ej, 2.0 / 3.0) * std::pow(sj, 4.0) / (epsP * sigP6);
            else if (mj >= 2.0 && mi == 0.0)
                xi = mj * mj * std::pow(ei, 2.0 / 3.0) * std::pow(si, 4.0) / (epsP * sigP6);
            const double eps = epsP * (1.0 + xi * c1);
            const double sig = sigP * (1.0 - xi * c2);
            const double b0 = 1.26184 * sig * sig * sig;
            const double muStar = AdjustedMuStar(7243.8 * mi * mj / (eps * sig * sig * sig));
            const double E = eta < 4.5 ? std::exp(eta * (650.0 / (eps + 300.0) - 4.27))
                                       : std::exp(eta * (42800.0 / (eps + 22400.0) - 4.27));
            for (const size_t ij : {At(i, j), At(j, i)}) {
                eps_[ij] = eps;
                b0_[ij] = b0;
                mu_[ij] = muStar;
                A_[ij] = -0.3 - 0.05 * muStar;
                dH_[ij] = 1.99 + 0.2 * muStar * muStar;
                E_[ij] = E;
                omega_[ij] = w;
                eta_[ij] = eta;
            }
        }
}

// Fills the free part BF_ and the bound part BD_ of each pair coefficient, with their first and
// second temperature derivatives by the chain rule. They are kept apart because ChemicalTheory
// turns BD_ into dimer amounts and uses BF_ for the remaining nonideality.
void TovHaydenOConnellZFactor::Virials(double T)
{
    for (int i = 0; i < n_; ++i)
        for (int j = i; j < n_; ++j) {
            const size_t ij = At(i, j);
            const double eps = eps_[ij], b0 = b0_[ij], mu = mu_[ij];
            // u = 1/T*' and its temperature derivatives.
            const double u = eps / T - 1.6 * omega_[ij];
            const double u1 = -eps / (T * T), u2 = 2.0 * eps / (T * T * T);
            // With mu and omega zero and eps = T, u = 1 and f = 0.94 - 1.47 - 0.85 + 1.015 =
            // -0.365; b0 = 100 then gives BF_ = -0.0365 after the division by 1000.
            const double f = (0.94 - 1.47 * u - 0.85 * u * u + 1.015 * u * u * u) -
                             mu * (0.74 - 3.0 * u + 2.1 * u * u + 2.1 * u * u * u);
            const double f1 = (-1.47 - 1.7 * u + 3.045 * u * u) - mu * (-3.0 + 4.2 * u + 6.3 * u * u);
            const double f2 = (-1.7 + 6.09 * u) - mu * (4.2 + 12.6 * u);
            const double bf = b0 * f, bf1 = b0 * f1 * u1, bf2 = b0 * (f2 * u1 * u1 + f1 * u2);
            const double a = dH_[ij] * eps;  // Delta H / T* = a / T
            const double g = std::exp(a / T);
            const double g1 = -g * a / (T * T), g2 = g * (a * a / (T * T * T * T) + 2.0 * a / (T * T * T));
            const double c = 1500.0 * eta_[ij];
            const double h = std::exp(c / T);
            const double h1 = -h * c / (T * T), h2 = h * (c * c / (T * T * T * T) + 2.0 * c / (T * T * T));
            const double bd = b0 * A_[ij] * g + b0 * E_[ij] * (1.0 - h);
            const double bd1 = b0 * A_[ij] * g1 - b0 * E_[ij] * h1;
            const double bd2 = b0 * A_[ij] * g2 - b0 * E_[ij] * h2;
            for (const size_t k : {At(i, j), At(j, i)}) {
                BF_[k] = bf / 1000.0;
                BF1_[k] = bf1 / 1000.0;
                BF2_[k] = bf2 / 1000.0;
                BD_[k] = bd / 1000.0;
                BD1_[k] = bd1 / 1000.0;
                BD2_[k] = bd2 / 1000.0;
            }
        }
}

// Solves the monomer and dimer balance, leaves z_, ratio_, B_, B1_ and B2_ as results and returns
// the association enthalpy per apparent mole. Virials must have run at the same T.
double TovHaydenOConnellZFactor::ChemicalTheory(double T, double P, const double* x)
{
    const int n = n_;
    const double q = P / (kR * T);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const size_t ij = At(i, j);
            // Unlike pairs get the factor 2 because ij and ji are one dimer species; the sums over
            // i <= t below rely on it.
            K_[ij] = -BD_[ij] * (i == j ? 1.0 : 2.0) * q * std::exp(q * (BF_[At(j, j)] + BF_[At(i, i)] - BF_[ij]));
        }
    for (int m = 0; m < n; ++m) {
        const double Kmm = K_[At(m, m)];
        double zm = x[m];
        if (Kmm > 0.5) {
            // Starting value, the root of 2 K z^2 + z = x: K = 10 and x = 1 give (9 - 1) / 40 =
            // 0.2.
            zm = (std::sqrt(1.0 + 8.0 * Kmm * x[m]) - 1.0) / (4.0 * Kmm);
        } else {
            int last = -1;
            // Without strong self-association the start comes from the last strongly bound
            // partner, the scarcer of the two being limiting; equal fractions keep x[m].
            for (int u = 0; u < n; ++u)
                if (K_[At(m, u)] > 0.5) last = u;
            if (last >= 0) {
                const double Kmu = K_[At(m, last)], xu = x[last], xm = x[m];
                if (xu > xm) {
                    const double s = xm / (xu * Kmu + 1.0);
                    zm = std::min(s, xu / (s * Kmu + 1.0));
                } else if (xu < xm) {
                    const double s = xu / (xm * Kmu + 1.0);
                    zm = std::min(s, xm / (s * Kmu + 1.0));
                }
            }
        }
        z_[static_cast<size_t>(m)] = zm;
    }
    // Amount of u held in dimers; the self dimer is added twice because it holds two molecules of
    // u.
    const auto association = [&](int u) {
        double s = 0.0;
        for (int v = 0; v < n; ++v) s += K_[At(u, v)] * z_[static_cast<size_t>(v)];
        return z_[static_cast<size_t>(u)] * (s + K_[At(u, u)] * z_[static_cast<size_t>(u)]);
    };
    for (int it = 0; it < 100; ++it) {
        double t = 0.0;
        for (int u = 0; u < n; ++u) t += work_[static_cast<size_t>(u)] = association(u);
        double change = 0.0;
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            // Mole balance for the next monomer fraction; zPrevious_ receives the new values here.
            // For K = 10, x = 1 from 0.2: t = 0.8, so 1.4 / 5 = 0.28, damped to 0.264, and the
            // loop settles at 0.270. The 1e-38 avoids 0 / 0 when z is zero.
            zPrevious_[k] = (1.0 + t / 2.0) * x[i] / (work_[k] / (z_[k] + 1e-38) + 1.0);
            change += std::fabs(zPrevious_[k] - z_[k]);
        }
        // The last step is taken undamped, and pass 100 is accepted whatever its change.
        const bool done = change < 1e-6 || it == 99;
        for (int i = 0; i < n; ++i) {
            const size_t k = static_cast<size_t>(i);
            z_[k] = done ? zPrevious_[k] : 0.8 * zPrevious_[k] + 0.2 * z_[k];
        }
        if (done) break;
    }
    double sum = 0.0;
    for (int u = 0; u < n; ++u) sum += association(u);
    // True over apparent moles, as half the bound molecules is the number of dimers; 1 / 1.73 =
    // 0.578 in the case above.
    ratio_ = 1.0 / (1.0 + 0.5 * sum);
    B_ = B1_ = B2_ = 0.0;
    double h = 0.0;
    for (int t = 0; t < n; ++t) {
        const double zt = z_[static_cast<size_t>(t)];
        B_ += zt * BF_[At(t, t)];
        B1_ += zt * BF1_[At(t, t)];
        B2_ += zt * BF2_[At(t, t)];
        for (int i = 0; i <= t; ++i) {
            const size_t ti = At(t, i);
            const double w = zt * z_[static_cast<size_t>(i)] * K_[ti];
            B_ += w * BF_[ti];
            B1_ += w * BF1_[ti];
            B2_ += w * BF2_[ti];
            if (BD_[ti] != 0.0) h += w * (1.0 - T * BD1_[ti] / BD_[ti]);
        }
    }
    return -kR * T * ratio_ * h;
}

double TovHaydenOConnellZFactor::CalculateScalar()
{
    if (package_ == nullptr || n_ == 0 || n_ != package_->GetCompoundCount()) return scalarResult_ = kUndefinedValue;
    if (!RefreshStateStamps()) return scalarResult_;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double* x = package_->GetComposition();
    const double RT = kR * T;
    const double q = P / RT;
    Virials(T);
    double* lnPhi = values_.get();
    const int n = std::min(n_, GetCompoundArrayLength());
    if (!strong_) {
        ratio_ = 1.0;
        B_ = B1_ = B2_ = 0.0;
        for (int i = 0; i < n_; ++i) {
            double s = 0.0;
            for (int j = 0; j < n_; ++j) {
                const size_t ij = At(i, j);
                const double xx = x[i] * x[j];
                B_ += xx * (BF_[ij] + BD_[ij]);
                B1_ += xx * (BF1_[ij] + BD1_[ij]);
                B2_ += xx * (BF2_[ij] + BD2_[ij]);
                s += x[j] * (BF_[ij] + BD_[ij]);
            }
            work_[static_cast<size_t>(i)] = s;
        }
        // For a pure gas with B = -0.5 and q = 0.04, work_ is -0.5, so ln phi = 0.04 * (-1.0 +
        // 0.5) = -0.02 and Z = 0.98.
        for (int i = 0; i < n; ++i) lnPhi[i] = q * (2.0 * work_[static_cast<size_t>(i)] - B_);
        hChem_ = 0.0;
    } else {
        hChem_ = ChemicalTheory(T, P, x);
        for (int i = 0; i < n; ++i) {
            const double zi = z_[static_cast<size_t>(i)];
            // An absent compound would mean a division by zero or the log of zero, so it keeps
            // just the free part.
            lnPhi[i] = zi > kAbsentFraction && x[i] > kAbsentFraction ? std::log(zi / x[i]) + q * BF_[At(i, i)]
                                                                      : q * BF_[At(i, i)];
        }
    }
    const double Z = ratio_ * (1.0 + B_ * q);
    if (!(Z > 0.0) || !(Z * RT / P - B_ > 0.0)) {
        // Beyond the truncated virial's range (a pressure at which the gas
        // would have no volume): no value of the model at this state.
        for (int i = 0; i < n; ++i) lnPhi[i] = kUndefinedValue;
        for (int e = 0; e < kExtraCount; ++e) SetExtraResultValue(e, kUndefinedValue);
        package_->NoteModelFailure(Name() + ": the second virial coefficient gives no gas volume at T = " +
                                   std::to_string(T) + " K, P = " + std::to_string(P) +
                                   " kPa (the virial equation holds at low and moderate pressures only)");
        return scalarResult_ = kUndefinedValue;
    }
    const double V = Z * RT / P;
    // Without association V = RT/P + B, so W is RT/P and V / W equals Z. The logs below then
    // cancel, leaving dS = -P B1_ and dH = P (B_ - T B1_).
    const double W = V - B_;
    // S - S° at the same T and P of P = R T / (V - B): the residual at
    // (T, V) plus R ln Z; with ln Z added, not taken away, H agrees with the
    // temperature derivative of the fugacity coefficients.
    double dS = -RT * B1_ / W - kR * (std::log(V / W) - std::log(Z));
    double dH = RT * std::log(V / W) - RT * std::log(Z) + T * dS + RT * (Z - 1.0);
    const double dpdv = -RT / (W * W);
    const double dpdt = kR / W + RT * B1_ / (W * W);
    const double d2pdt2 = (T * B2_ + 2.0 * B1_ + 2.0 * T * B1_ * B1_ / W) * kR / (W * W);
    // The final -kR refers dCv to the ideal Cp: at B = 0 it is -R, and the Cp - Cv term on the
    // next line brings dCp to 0.
    double dCv = -T * (T * B2_ + 2.0 * B1_ + T * B1_ * B1_ / W) * kR / W - kR;
    double dCp = dCv - T * dpdt * dpdt / dpdv;
    if (strong_) {
        // The chemical terms, with dH_chem/dT by a forward step of 0.01 K.
        const double h0 = hChem_;
        const double B0 = B_, B10 = B1_, B20 = B2_, r0 = ratio_;
        // These calls overwrite the pair tables, z_, B_, B1_, B2_ and ratio_. The second pair of
        // calls and the saved copies bring back the state at T, so the B1_ stored as dBdT still
        // belongs to T.
        Virials(T + 0.01);
        const double h1 = ChemicalTheory(T + 0.01, P, x);
        Virials(T);
        ChemicalTheory(T, P, x);
        B_ = B0;
        B1_ = B10;
        B2_ = B20;
        ratio_ = r0;
        const double dHdT = (h1 - h0) / 0.01;
        dS += h0 / T;
        dH += h0;
        dCv += dHdT;
        dCp += dHdT;
    }
    const double extras[kExtraCount] = {dS, dH, dCv, dCp, dpdt, dpdv, d2pdt2, B1_};
    for (int e = 0; e < kExtraCount; ++e) SetExtraResultValue(e, extras[e]);
    return scalarResult_ = Z;
}

double* TovHaydenOConnellZFactor::CalculateVector()
{
    if (package_ != nullptr) {
        const int32_t counters[4] = {package_->GetTemperatureCounter(), package_->GetPressureCounter(),
                                     package_->GetCompositionCounter(), package_->GetPhaseTypeCounter()};
        bool same = true;
        // The stamps are only compared here. RefreshStateStamps would take the new ones, and
        // CalculateScalar would then find nothing changed and skip the work.
        for (int k = 0; k < 4; ++k) same = same && stamps_[k] == counters[k];
        if (!same) CalculateScalar();
    }
    return values_.get();
}
