// The two activity models of the extended reactor, on the true fractions of
// all species as the set-up left the species data and pair matrices.
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/amines/TovExtendedReactor.h"

namespace {

// At or below this mole fraction a species counts as absent, so the UNIQUAC terms that divide by x
// are skipped for it.
constexpr double kExtendedReactorActivityTiny = 1e-38;
constexpr double kLnTiny = 87.49823353;  // -ln 1e-38

double Sign(double v, double magnitude) { return v < 0.0 ? -magnitude : magnitude; }

}  // namespace

// Runs the symmetric UNIQUAC model first, then refers flagged species to infinite dilution in the
// solvent, and last adds the ionic term. Results go to lnGamma_; x_ is only read.
void TovExtendedReactor::UniquacLnGamma()
{
    const int N = N_;
    double Q = 0.0, R = 0.0, Lx = 0.0;
    for (int s = 0; s < N; ++s) {
        qx_[s] = q_[s] * x_[s];
        rx_[s] = r_[s] * x_[s];
        Q += qx_[s];
        R += rx_[s];
        Lx += l_[s] * x_[s];
    }
    // An empty or all-zero liquid has no fractions: every theta and phi is 0
    // and the combinatorial terms fall away.
    for (int s = 0; s < N; ++s) theta_[s] = Q != 0.0 ? qx_[s] / Q : 0.0;
    // PairValue yields ln tau. The diagonal is not written here, so the set-up has to have filled
    // it.
    for (int k = 0; k < N; ++k)
        for (int j = 0; j < N; ++j)
            if (k != j) tau_[Cell(k, j)] = BoundedExp(PairValue(k, j));
    // All sums S must be ready before the next loop, because the residual part of one species
    // reads the S of every other.
    for (int i = 0; i < N; ++i) {
        double sum = 0.0;
        for (int k = 0; k < N; ++k) sum += theta_[k] * tau_[Cell(k, i)];
        S_[i] = sum;
    }
    const double rs = solvent_ >= 0 ? r_[solvent_] : 0.0, qs = solvent_ >= 0 ? q_[solvent_] : 0.0;
    for (int i = 0; i < N; ++i) {
        double g = 0.0;
        if (x_[i] > kExtendedReactorActivityTiny && R != 0.0) {
            phi_[i] = rx_[i] / R;
            const double ratio = phi_[i] / x_[i];
            double residual = 0.0;
            for (int j = 0; j < N; ++j)
                if (S_[j] != 0.0) residual += theta_[j] * tau_[Cell(i, j)] / S_[j];
            // The factor 5 is half the usual UNIQUAC coordination number of 10.
            g = SafeLog(ratio) + 5.0 * q_[i] * SafeLog(phi_[i] != 0.0 ? theta_[i] / phi_[i] : 0.0) + l_[i] -
                ratio * Lx + q_[i] * (1.0 - SafeLog(S_[i]) - residual);
        } else {
            phi_[i] = 0.0;
        }
        // Subtracts ln gamma at infinite dilution in the pure solvent, so that gamma tends to 1
        // there. With theta 1 for the solvent, ln S_i reduces to PairValue(solvent_, i) and the
        // residual sum to exp(PairValue(i, solvent_)).
        if (flag_[i] == 1 && solvent_ >= 0 && r_[i] != 0.0 && rs != 0.0 && qs != 0.0) {
            const double ri = r_[i] / rs;
            g -= SafeLog(ri) + 5.0 * q_[i] * SafeLog(q_[i] * rs / (r_[i] * qs)) + l_[i] - l_[solvent_] * ri +
                 q_[i] * (1.0 - PairValue(solvent_, i) - std::exp(PairValue(i, solvent_)));
        }
        lnGamma_[i] = g;
    }

    // Extended Debye-Hueckel term on the molality scale.
    double M = 0.0;
    // Only species with flag 0 count as solvent mass. With M = 17.64, an ion at x = 0.01 has the
    // molality 1000 * 0.01 / 17.64 = 0.567.
    for (int s = 0; s < N; ++s)
        if (flag_[s] == 0) M += mw_[s] * x_[s];
    if (M < kExtendedReactorActivityTiny) return;
    double I = 0.0;
    for (int s = 0; s < N; ++s) I += z_[s] * z_[s] * (1000.0 * x_[s] / M);
    I = std::fmax(0.0, 0.5 * I);
    const double t = T_ - 273.15;
    const double A = 1.131 + 0.001335 * t + 0.00001164 * t * t;
    const double rootI = std::sqrt(I);
    const double beta = 1.0 + 1.5 * rootI;
    const double D = A * rootI / beta;
    // 3.375 is 1.5 cubed, from the 1.5 in beta. At I = 0 beta is 1 and W vanishes.
    const double W = (2.0 * A / 3.375) * (beta - 1.0 / beta - 2.0 * SafeLog(beta));
    for (int s = 0; s < N; ++s) {
        double& g = lnGamma_[s];
        if (std::fabs(z_[s]) <= kExtendedReactorActivityTiny) g += 0.001 * mw_[s] * W;
        else g += -z_[s] * z_[s] * D;
        if (std::fabs(g) > 38.0) g = Sign(g, 38.0);
    }
}

// For a binary with a zero diagonal this is the two-constant Margules form x2^2 (A12 + 2 (A21 -
// A12) x1).
void TovExtendedReactor::MargulesLnGamma()
{
    const int N = N_;
    for (int j = 0; j < N; ++j) {
        double s1 = 0.0, s2 = 0.0;
        for (int k = 0; k < N; ++k) {
            s1 += PairValue(j, k) * x_[k];
            s2 += PairValue(k, j) * x_[k];
        }
        double g = (s1 + 2.0 * (s2 - s1) * x_[j]) * (1.0 - x_[j]);
        // As x_j goes to 0, g tends to s1, so subtracting s1 brings the ln gamma of a flagged
        // species to 0 at infinite dilution.
        if (flag_[j] == 1) g -= s1;
        lnGamma_[j] = g;
    }

    // Pitzer-Debye-Hueckel term on the mole-fraction scale.
    double Ix = 0.0, xs = 0.0, mass = 0.0;
    for (int s = 0; s < N; ++s) {
        Ix += z_[s] * z_[s] * x_[s];
        if (z_[s] == 0.0 && flag_[s] == 0) {
            xs += x_[s];
            mass += x_[s] * mw_[s];
        }
    }
    Ix *= 0.5;
    // The small addend turns 0/0 into 0 when no neutral, unflagged species is present.
    const double Ms = mass / (xs + 1e-38);
    // Without a solvent species (or one without weight) there is no
    // solvent density to scale by: the term is left out.
    if (Ms > 0.0) {
        const double T = T_;
        const double t = T - 273.15;
        const double u = std::exp(t / 273.15);
        const double w = std::sqrt(1000.0 / Ms);
        // 74610.9225 is 273.15 squared. At 273.15 K the bracket is 2.864468 - 61.44534 + 58.95788
        // = 0.377.
        const double Aphi = w * (183.5379 * std::log(T / 273.15) + 2.864468 * u * u - 61.44534 * u -
                                 0.6820233 * t + 0.0007875695 * (T * T - 74610.9225) + 58.95788 * 273.15 / T);
        constexpr double rho = 14.9;
        const double rootI = std::sqrt(std::fmax(Ix, 0.0));
        const double B = 1.0 + rho * rootI;
        for (int s = 0; s < N; ++s) {
            const double z2 = z_[s] * z_[s];
            lnGamma_[s] -= Aphi * ((z2 * rootI - 2.0 * Ix * rootI) / B + (2.0 * z2 / rho) * std::log(B));
        }
    }
    // Keeps each gamma between 1e-38 and 1e38.
    for (int s = 0; s < N; ++s)
        if (std::fabs(lnGamma_[s]) > kLnTiny) lnGamma_[s] = Sign(lnGamma_[s], kLnTiny);
}
