/*
 * Derives volume, entropy, enthalpy, heat capacities, compressibility, fugacity, activity and
 * sound speed from a Peng-Robinson solution held in other property objects. Bind turns block names
 * into indices or pointers and has to come first; after that a Calculate call pulls its inputs on
 * demand, so evaluation order follows the reads. Results are kept until the package state changes,
 * and Recalculate or VectorToFill decides whether the kept one still stands. GranularPRVolumetric
 * gathers T, P, a, b, Z and V once for the blocks derived from it.
 */
#include "models/pengrobinson/TOVPRV.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/SafeMath.h"
#include "models/LnFugFromLnFugCoef.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TOVPRV, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRS, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRH, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);

void TOVPRV::Bind() { BindBlocks({{&z_, "TOVPRZ"}, {&c_, "TOVPRPeneloux"}}); }

double TOVPRV::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const double v = BlockScalar(z_) * kGasConstant * package_->GetTemperature() / package_->GetPressure();
    return scalarResult_ = v + BlockScalar(c_);
}

void TOVPRS::Bind() { BindBlocks({{&a_, "TOVPRa"}, {&l_, "TOVPR1"}, {&g_, "TOVPR2"}, {&c_, "TOVPR3"}}); }

double TOVPRS::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    TOVProperty* a = Block(a_);
    // a' comes from the a block's derivative call, which works it out afresh each time.
    const double da = a != nullptr ? a->CalculateScalarDT() : 0.0;
    // Equals R ln(Z - B*) - a' L / (sqrt8 b): TOVPR2 carries a factor R T, so dividing by T leaves
    // R times the logarithm.
    return scalarResult_ = BlockScalar(g_) / package_->GetTemperature() - BlockScalar(c_) * BlockScalar(l_) * da;
}

void TOVPRH::Bind() { BindBlocks({{&A_, "TOVPRA"}, {&S_, "TOVPRS"}, {&z_, "TOVPRZ"}}); }

double TOVPRH::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const double T = package_->GetTemperature();
    // H = A + T S + (P V - R T), with P V written as Z R T, so the untranslated Z is used and the
    // volume shift does not enter.
    return scalarResult_ = BlockScalar(A_) + T * BlockScalar(S_) + kGasConstant * T * (BlockScalar(z_) - 1.0);
}

namespace tov {

void GranularPRVolumetric::Bind() { BindBlocks({{&a_, "TOVPRa"}, {&z_, "TOVPRZ"}, {&b_, "TOVPRb"}}); }

GranularPRVolumetric::State GranularPRVolumetric::Read() const
{
    State s{};
    s.T = package_->GetTemperature();
    s.P = package_->GetPressure();
    s.a = BlockScalar(a_);
    s.b = BlockScalar(b_);
    s.Z = BlockScalar(z_);
    // This V leaves out the shift that TOVPRV adds, because a and b belong to the cubic that was
    // solved for this Z.
    s.V = s.Z * kGasConstant * s.T / s.P;
    // The attraction term's denominator; for positive b it vanishes at V = (sqrt2 - 1) b, about
    // 0.414 b.
    s.D = s.V * s.V + 2.0 * s.b * s.V - s.b * s.b;
    return s;
}

double GranularPRVolumetric::Departure(int k)
{
    if (!Recalculate()) return scalarResult_;
    const State s = Read();
    TOVProperty* a = Block(a_);
    const double da = a->CalculateScalarDT();
    const double d2a = a->CalculateScalarDT2();
    double A, B, out[CubicThermal::kNamedResultCount];
    Reduced(s.a, s.b, A, B);
    // One call fills the whole set of departures and k picks one, so the Cp and Cv blocks run the
    // same evaluation and differ only in the index.
    CubicThermal::OwnRoundingDepartures(kPengRobinsonFamily, s.Z, s.a, s.b, B, s.T, s.P, da, d2a, out);
    return scalarResult_ = out[k];
}

}  // namespace tov

double TOVPRdPdVt::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const State s = Read();
    // Written as a negated comparison so that a NaN volume also ends in the undefined marker.
    if (!(s.V > s.b) || s.D == 0.0) return scalarResult_ = kUndefinedValue;
    return scalarResult_ = tov::CubicdPdV(s.a, s.b, s.V, s.T, kPengRobinsonFamily.u, kPengRobinsonFamily.w);
}

double TOVPRIsothermalCompressibility::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const State s = Read();
    double A, B;
    Reduced(s.a, s.b, A, B);
    // A* and B* are proportional to P at fixed T, so A / P and B / P are their pressure
    // derivatives. If Z stays at 1, the result is 1/P, or 0.01 at 100 kPa.
    return scalarResult_ = 1.0 / s.P - tov::PengRobinsonZDerivative(s.Z, A, B, A / s.P, B / s.P) / s.Z;
}

void TOVPRFugCoef::Bind()
{
    BindBlocks({{&a_, "TOVPRa"}, {&b_, "TOVPRb"}, {&z_, "TOVPRZ"}, {&l_, "TOVPR1"}, {&S_, "TOVPRPartialSum"},
                {&s_, "TOVPRAlphaFunction"}},
               {{&sqrtAcRow_, "PengRobinson_sqrtac"}, {&bRow_, "PengRobinson_b"}});
    // A pointer is kept besides the index because CalculateVector also needs the Z block's phase
    // index.
    zBlock_ = Block(z_);
}

double* TOVPRFugCoef::CalculateVector()
{
    double* out = zBlock_ != nullptr ? VectorToFill() : nullptr;
    if (out == nullptr) return values_.get();
    const double a = BlockScalar(a_);
    const double b = BlockScalar(b_);
    const double Z = zBlock_->CalculateScalar();
    // Must follow the Z calculation above, which is what sets the phase index copied here.
    SetPhaseIndex(zBlock_->GetPhaseIndex());
    const double L = BlockScalar(l_);
    const double* S = BlockVector(S_);
    const double* s = BlockVector(s_);
    if (S == nullptr || s == nullptr) return out;
    double A, B;
    Reduced(a, b, A, B);
    const double Q = (A / B) / std::sqrt(8.0);
    const double G = SafeLog(Z - B);
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    for (int i = 0; i < n; ++i) {
        const double beta = package_->CompoundDoubleValue(i, bRow_) / b;
        // L is negative for positive Z and B*, hence the leading minus. For a pure compound beta
        // is 1 and the last term is 2, so the bracket is -1 and the line gives Z - 1 - G + L Q.
        out[i] = beta * (Z - 1.0) - G -
                 L * Q * (beta - 2.0 * package_->CompoundDoubleValue(i, sqrtAcRow_) * s[i] * S[i] / a);
    }
    return out;
}

void TOVPRLnActCoef::Bind()
{
    // Checked once, ahead of the shared Bind, so a missing ln phi block is reported under this
    // block's name.
    if (bound_ == 0 && package_ != nullptr) tov::RequirePropertyByName(package_, Name(), "TOVPRFugCoef");
    CubicLnActCoef::Bind();
}

void TOVPRLnFug::Bind()
{
    int lnPhi = kNotFound;
    BindBlocks({{&lnPhi, "TOVPRFugCoef"}});
    // On a repeated Bind the index stays kNotFound, since BindBlocks returns early, and the
    // pointer from the first Bind is kept.
    if (lnPhi != kNotFound) lnPhi_ = Block(lnPhi);
}

double* TOVPRLnFug::CalculateVector()
{
    double* out = lnPhi_ != nullptr ? VectorToFill() : nullptr;
    if (out == nullptr) return values_.get();
    LnFugFromLnFugCoef(*package_, lnPhi_, out,
                       std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength()}));
    return out;
}

void TOVPRSpeedOfSound::Bind() { BindBlocks({{&v_, "TOVPRV"}, {&dPdV_, "TOVPRdPdVt"}}); }

double TOVPRSpeedOfSound::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    TOVProperty* cpP = package_->GetStdProperty(10);
    TOVProperty* cvP = package_->GetStdProperty(11);
    TOVProperty* mwP = package_->GetStdProperty(0);
    // These three are looked up at calculation time, not in Bind, so a missing one gives the
    // undefined marker here and does not fail the binding.
    if (cpP == nullptr || cvP == nullptr || mwP == nullptr) return scalarResult_ = kUndefinedValue;
    const double cp = cpP->CalculateScalar(), cv = cvP->CalculateScalar(), mw = mwP->CalculateScalar();
    // v includes the volume shift while dP/dV comes from the unshifted volume; a shift that is
    // constant at fixed T leaves that derivative unchanged.
    const double v = BlockScalar(v_), dpdv = BlockScalar(dPdV_);
    return scalarResult_ = tov::SpeedOfSoundFromParts(cp, cv, mw, v, dpdv);
}
