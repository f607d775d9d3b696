/*
 * Computes UNIQUAC ln gamma for a liquid, shifted on request so that flagged solutes refer to
 * infinite dilution in water; a second class adds a Debye-Hueckel term for ions. Bind resolves the
 * property indices once, ReadConstants copies the compound constants and Invalidate the
 * interaction panes, so that CalculateVector works on plain arrays. Refresh runs those two in that
 * order because the panes are sized by the n_ that ReadConstants sets. TovSander stores no
 * compound data and takes its base values by calling the other property's CalculateVector.
 */
#include "models/activity/TovUNIQUACLnGammaCond.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "models/activity/ActivityModelSupport.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "models/activity/TovUNIQUACLnFugCoef.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUNIQUACLnGammaCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovSander, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {
constexpr const char* kUNIQUACLnGammaCondWaterCas = "7732-18-5";

int32_t LongConstant(const TOVPropertyPackage* package, int k, int i)
{
    return k == TOVProperty::kNotFound ? TOVProperty::kNotFound : tov::CompoundLong(package, k, i);
}
}  // namespace

TovUNIQUACLnGammaCond::TovUNIQUACLnGammaCond(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

TovUNIQUACLnGammaCond::~TovUNIQUACLnGammaCond() = default;

void TovUNIQUACLnGammaCond::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        rIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACR");
        qIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACQ");
        lIndex_ = package_->FindCompoundDoublePropIndex("UNIQUACL");
        gIndex_ = tov::LongRow(package_, "GammaNormalization");
        casIndex_ = package_->GetStringConstantIndex("CASN");
        nameIndex_ = package_->GetStringConstantIndex("Name");
        estimator_ = tov::CreatePairEstimator(*package_);
        structureIndex_ = package_->GetStringConstantIndex("UNIFACStructure");
    }
    bound_ = 1;
    Refresh();
}

// Fills the arrays by compound position. They are resized and water_ is searched anew on each
// call, so no old index survives a change of the compound list. Needs a package, which both
// callers check first.
void TovUNIQUACLnGammaCond::ReadConstants()
{
    n_ = package_->GetCompoundCount();
    const size_t m = static_cast<size_t>(std::max(n_, 0));
    r_.assign(m, 0.0);
    q_.assign(m, 0.0);
    l_.assign(m, 0.0);
    missing_.assign(m, 0);
    normalised_.assign(m, 0);
    water_ = kNotFound;
    for (int i = 0; i < n_; ++i) {
        const size_t s = static_cast<size_t>(i);
        r_[s] = package_->CompoundDoubleValue(i, rIndex_);
        q_[s] = package_->CompoundDoubleValue(i, qIndex_);
        l_[s] = package_->CompoundDoubleValue(i, lIndex_);
        missing_[s] = r_[s] == kUndefinedValue || q_[s] == kUndefinedValue || l_[s] == kUndefinedValue ? 1 : 0;
        normalised_[s] = LongConstant(package_, gIndex_, i) == 1 ? 1 : 0;
        if (water_ == kNotFound && casIndex_ != kNotFound && package_->CompoundStringValue(casIndex_, i) == kUNIQUACLnGammaCondWaterCas)
            water_ = i;
    }
}

void TovUNIQUACLnGammaCond::Refresh()
{
    if (package_ == nullptr) return;
    ReadConstants();
    Invalidate();
}

// Takes a fresh copy of the matrix, so a changed parameter reaches CalculateVector only through
// here. The fill with 1 also gives tau_ its diagonal, which the evaluation loop skips.
int TovUNIQUACLnGammaCond::Invalidate()
{
    tov::CopyPanes(matrix_, n_, panes_);
    tau_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), 1.0);
    return TOVProperty::Invalidate();
}

void TovUNIQUACLnGammaCond::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    if (package_ != nullptr && matrix_ != nullptr) {
        // The constants are read before the fill because the pair default uses r_ and q_ at the
        // new compound's position. Refresh has to follow the fill, or panes_ would still hold the
        // matrix without the new entries.
        ReadConstants();
        tov::ForEachMissingEntry(*matrix_, n_, [this](int i, int j, int k) {
            FillUniquacPairDefault(estimator_.get(), *package_, *matrix_, structureIndex_, r_.data(), q_.data(), i, j,
                                   k);
        });
    }
    Refresh();
}

void TovUNIQUACLnGammaCond::OnCompoundDeleted(int) { Refresh(); }
void TovUNIQUACLnGammaCond::OnCompoundsExchanged(int, int) { Refresh(); }
void TovUNIQUACLnGammaCond::OnCompoundMoved(int, int) { Refresh(); }

double* TovUNIQUACLnGammaCond::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    // The arrays and the pair index j * m + i are laid out for n_ compounds, so a different count
    // ends the evaluation instead of reading with a wrong stride.
    if (n <= 0 || n != n_) return out;
    const double* x = package_->GetComposition();
    if (x == nullptr) return out;
    const size_t m = static_cast<size_t>(n);
    // Checked before the cache, so that every evaluation of such a liquid
    // tells the package why it has no value. A compound counts as present as
    // the model itself counts it (above 1e-38): a reactor's floor of 1e-38
    // for a species it did not form adds nothing to the sums.
    if (tov::RefuseUniquacWithoutConstants(*package_, Name(), nameIndex_, n, x, r_.data(), q_.data(), l_.data(),
                                           out)) {
        TOVProperty::Invalidate();  // the filled vector is no cached result
        return out;
    }
    if (!RefreshStamps(kDependsOnState)) return out;
    double* theta = package_->GetScratchBuffer(0);
    double* Phi = package_->GetScratchBuffer(1);
    double* S = package_->GetScratchBuffer(2);
    if (theta == nullptr || Phi == nullptr || S == nullptr) return out;
    const double invT = package_->GetInverseTemperature(), lnT = package_->GetLnTemperature();
    const std::vector<double>&a = panes_[0], &b = panes_[1], &c = panes_[2];
    for (size_t j = 0; j < m; ++j)
        for (size_t i = 0; i < m; ++i) {
            if (i == j) continue;
            const double u = a[j * m + i] + b[j * m + i] * invT + c[j * m + i] * lnT;
            if (std::fabs(u) > 1e-38) tau_[j * m + i] = BoundedExp(u);
        }
    if (!tov::UniquacLnGamma(n, x, r_.data(), q_.data(), l_.data(), tau_.data(), nullptr, theta, Phi, S, out)) {
        std::fill(out, out + n, kUndefinedValue);
        return out;
    }
    // A compound without constants gets this far only if it is not present in the mixture. It
    // alone is blanked; the others keep their values.
    for (size_t i = 0; i < m; ++i)
        if (missing_[i] != 0) out[i] = kUndefinedValue;
    if (water_ == kNotFound) return out;
    const size_t w = static_cast<size_t>(water_);
    const double rw = r_[w], qw = q_[w], lw = l_[w];
    // Subtracts the ln gamma that UNIQUAC gives compound i at infinite dilution in water, so that
    // the result tends to 0 there. It is the mixture formula at x_w = 1, where theta and Phi of i
    // vanish and only tau_wi and tau_iw remain. For water itself ratio is 1 and, with zero
    // diagonal entries, the parts cancel.
    for (size_t i = 0; i < m; ++i) {
        if (normalised_[i] == 0 || out[i] == kUndefinedValue) continue;
        // Without water's own constants there is no reference state, so flagged compounds lose
        // their values while the others keep theirs.
        if (missing_[w] != 0) {
            out[i] = kUndefinedValue;
            continue;
        }
        const size_t wi = w * m + i, iw = i * m + w;
        const double lnTauWi = a[wi] + b[wi] * invT + c[wi] * lnT;
        const double tauIw = std::exp(a[iw] + b[iw] * invT + c[iw] * lnT);
        const double ratio = r_[i] * tov::GuardedReciprocal(rw);
        out[i] -= tov::FlooredLog(ratio) +
                  5.0 * q_[i] * tov::FlooredLog(rw * q_[i] * tov::GuardedReciprocal(qw * r_[i])) + l_[i] - ratio * lw +
                  q_[i] * (1.0 - lnTauWi - tauIw);
    }
    return out;
}

// ---------------------------------------------------------------------------

TovSander::TovSander(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

// 298.15 K gives t = 25 and 1.131 + 0.033375 + 0.007275 = 1.17165.
double TovSander::DebyeHueckelParameter(double T)
{
    const double t = T - 273.15;
    return 1.131 + 0.001335 * t + 0.00001164 * t * t;
}

void TovSander::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        mwIndex_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
        chargeIndex_ = tov::LongRow(package_, "ElectricCharge");
        gIndex_ = tov::LongRow(package_, "GammaNormalization");
        casIndex_ = package_->GetStringConstantIndex("CASN");
        uniquac_ = package_->GetPropertyByName("TovUNIQUACLnGammaCond");
    }
    bound_ = 1;
}

double* TovSander::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || uniquac_ == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* gammaU = uniquac_->CalculateVector();
    const double* x = package_->GetComposition();
    if (gammaU == nullptr || x == nullptr) return out;
    // M is the solvent mass per mole of mixture, and a compound counts as solvent only if its flag
    // is exactly 0. With no solvent there is no molality, so the result is set to 0 rather than
    // divided by M.
    double M = 0.0;
    for (int j = 0; j < n; ++j)
        if (LongConstant(package_, gIndex_, j) == 0) M += package_->CompoundDoubleValue(j, mwIndex_) * x[j];
    if (M < 1e-38) {
        std::fill(out, out + n, 0.0);
        return out;
    }
    // With molar masses in g/mol, 1000 x_j / M is the molality. For M = 18 and x_j = 0.018 it is
    // 1, and a charge of 2 then adds 0.5 * 4 * 1 = 2 to I.
    double I = 0.0;
    for (int j = 0; j < n; ++j) {
        const double z = LongConstant(package_, chargeIndex_, j) == kNotFound ? 0.0 : LongConstant(package_, chargeIndex_, j);
        I += 0.5 * z * z * 1000.0 * x[j] / M;
    }
    A_ = DebyeHueckelParameter(package_->GetTemperature());
    const double b = kClosestApproach;
    const double root = std::sqrt(std::max(I, 0.0)), d = 1.0 + b * root;
    // Gibbs-Duhem counterpart of the ion term, shared by the uncharged compounds and scaled below
    // by the molar mass of each. At I = 0, d is 1 and the bracket 1 - 1 - 0 vanishes.
    const double solvent = (2.0 * A_ / (b * b * b)) * (d - 1.0 / d - 2.0 * std::log(d));
    for (int k = 0; k < n; ++k) {
        const int32_t zk = LongConstant(package_, chargeIndex_, k);
        const double z = zk == kNotFound ? 0.0 : zk;
        const double term =
            std::fabs(z) > 1e-38 ? -A_ * z * z * root / d : 0.001 * package_->CompoundDoubleValue(k, mwIndex_) * solvent;
        out[k] = gammaU[k] == kUndefinedValue ? kUndefinedValue : gammaU[k] + term;
    }
    return out;
}
