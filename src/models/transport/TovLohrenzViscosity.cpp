/*
 * Estimates viscosity, surface tension and thermal conductivity from compound constants, with
 * separate correlations for water where they apply. Bind looks up the database rows, and the
 * compound notices then locate water by CAS number and re-read the steam option. Each calculation
 * returns its kept value while the state stamps are unchanged; otherwise it reads the state, works
 * through the compounds and mixes their values. In the vapour, the conductivity calculation also
 * replaces the package's composition for a while and puts it back before mixing.
 */
#include "models/transport/TovLohrenzViscosity.h"

#include <algorithm>
#include <cmath>

#include "foundation/BoundedExp.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"
#include "models/water/WaterPropertyBridge.h"
#include "models/water/WaterTransport.h"
#include "properties/framework/TOVPropertyPackage.h"

using tov::kMissingIndex;

namespace {
constexpr int kThermalConductivityCode = 19;
}

// Water starts as missing because no compound is scanned here; the compound notices fill the index
// in.
void TovCriticalStatesTransport::BindCommon()
{
    casRow_ = tov::StringRow(package_, "CASN");
    waterIndex_ = kMissingIndex;
    steam97Package_ = tov::IsSteam97Package(package_);
    bound_ = 1;
}

void TovCriticalStatesTransport::OnCompoundAdded(int index)
{
    bound_ = 1;
    // Just the new compound is tested, so an index found earlier stays when the newcomer is not
    // water.
    if (tov::CompoundHasCas(package_, casRow_, index, tov::WaterCas().c_str())) waterIndex_ = index;
    steam97Package_ = tov::IsSteam97Package(package_);
    CompoundsChanged();
    Invalidate();
}

void TovCriticalStatesTransport::OnCompoundDeleted(int)
{
    // Positions may have shifted, so the list is searched again instead of correcting the old
    // index. Exchange and move notices come through here too, for the same reason.
    waterIndex_ = tov::LastCompoundWithCas(package_, casRow_, tov::WaterCas().c_str());
    steam97Package_ = tov::IsSteam97Package(package_);
    CompoundsChanged();
    Invalidate();
}

void TovCriticalStatesTransport::OnCompoundsExchanged(int, int)
{
    // The argument is ignored by OnCompoundDeleted, so 0 names no particular compound.
    OnCompoundDeleted(0);
}
void TovCriticalStatesTransport::OnCompoundMoved(int, int)
{
    OnCompoundDeleted(0);
}

// ---------------------------------------------------------------------------

void TovLohrenzViscosity::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
    vcRow_ = tov::DoubleRow(package_, "CriticalVolume");
    mwRow_ = tov::DoubleRow(package_, "MolecularWeight");
    volumeIndex_ = package_->GetStdPropertyIndex(tov::kStdVolume);
    BindCommon();
}

// Recomputes a compound's dilute-gas viscosity when T or one of its constants differs from those
// the kept value was made with. The comparison is exact, so a slot that now belongs to another
// compound refreshes itself and the list needs no clearing on compound changes. The caller must
// have sized dilute_ beyond i.
double TovLohrenzViscosity::Dilute(int i, double T, double M, double Tc, double Pc)
{
    DiluteViscosity& kept = dilute_[static_cast<size_t>(i)];
    if (kept.T != T || kept.M != M || kept.Tc != Tc || kept.Pc != Pc)
        kept = {T, M, Tc, Pc, stielThodos_.Estimate(T, M, Tc, Pc)};
    return kept.mu;
}

double TovLohrenzViscosity::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int phase = package_->GetPhaseType();
    const double* x = package_->GetComposition();
    const double xw = tov::MoleFraction(package_, waterIndex_);

    double muNonWater = kUndefinedValue;
    // Pure water skips this block, which would divide by a water-free fraction of 0, and leaves
    // muNonWater at the marker that the final blend tests for.
    if (xw < 1.0) {
        const double volume = tov::PropertyScalar(package_, volumeIndex_);
        // No volume (a phase type the equation has no root for): no viscosity.
        if (volume == kUndefinedValue) return scalarResult_ = kUndefinedValue;
        // This is the molar density of the whole phase, water included.
        const double rho = 1.0 / volume;
        double s1 = 0.0, s2 = 0.0, sVc = 0.0, sTc = 0.0, sM = 0.0, sPc = 0.0;
        if (dilute_.size() < static_cast<size_t>(n)) dilute_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (i == waterIndex_) continue;
            const double M = tov::CompoundValue(package_, i, mwRow_);
            const double Tc = tov::CompoundValue(package_, i, tcRow_);
            const double Pc = tov::CompoundValue(package_, i, pcRow_);
            const double mu = Dilute(i, T, M, Tc, Pc);
            const double rootM = SafeSqrt(M);
            s1 += x[i] * mu * rootM;
            s2 += x[i] * rootM;
            sVc += x[i] * tov::CompoundValue(package_, i, vcRow_);
            sTc += x[i] * Tc;
            sM += x[i] * M;
            // Critical pressure goes from kPa to atmospheres, the unit the xi expression below is
            // built on.
            sPc += x[i] * Pc / 101.325;
        }
        // Dividing by the water-free fraction turns the sums into averages over the other
        // compounds. With xw = 0.2 and fractions 0.5 and 0.3, the weights become 0.625 and 0.375.
        // The ratio s1 / s2 needs no such step, as the factor cancels.
        const double m = 1.0 - xw;
        const double Mm = sM / m, Pcm = sPc / m, Tcm = sTc / m, Vcm = sVc / m;
        const double muStar = s1 / s2;
        const double xi = SafePow(Tcm, 1.0 / 6.0) * SafePow(Mm, -0.5) * SafePow(Pcm, -2.0 / 3.0);
        const double r = rho * Vcm;
        const double q = 0.1023 + 0.023364 * r + 0.058533 * r * r - 0.040758 * r * r * r + 0.0093324 * r * r * r * r;
        // The fourth power of q inverts the Lohrenz-Bray-Clark fit, and the factor 0.1 / 100 takes
        // mPa s to Pa s. At r = 0, q is 0.1023 and its fourth power 1.095e-4, so the bracket is
        // about 9.5e-9 and the result stays close to the dilute value muStar.
        muNonWater = (q * q * q * q * 0.1 / 100.0 - 1e-7) / xi + muStar;
    }
    if (xw <= 0.0) return scalarResult_ = muNonWater;

    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    // The water routines know liquid (1) and vapour; every phase type but
    // the vapour is a condensed phase here.
    const int waterPhase = phase == 0 ? 0 : 1;
    double muWater = kUndefinedValue;
    if (method.steam97)
        muWater = WaterViscosityIAPWS85(waterPhase, T, P, water_);
    else if (method.iapws95)
        muWater = WaterViscosityAtTP(waterPhase, T, P, water_);
    // The DIPPR fit serves both when no steam option is chosen and when the chosen routine
    // returned no value.
    if (muWater == kUndefinedValue) muWater = WaterViscosityDIPPR(waterPhase, T);
    // Blending logarithms gives a weighted geometric mean: at xw = 0.5, 1e-3 and 1e-5 mix to 1e-4.
    // For pure water the non-water term is left out, since the marker has no logarithm.
    const double lnMu =
        muNonWater == kUndefinedValue ? SafeLog(muWater) : xw * SafeLog(muWater) + (1.0 - xw) * SafeLog(muNonWater);
    return scalarResult_ = BoundedExp(lnMu);
}

// ---------------------------------------------------------------------------

void TovHaddenSurfaceTension::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
    tbRow_ = tov::DoubleRow(package_, "NormalBoilingPoint");
    BindCommon();
}

// Checks the constants of the compounds present first, then sums mole fraction times surface
// tension. A vapour has no surface of its own here and gives 0.
double TovHaddenSurfaceTension::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr || package_->GetPhaseType() == 0) return scalarResult_ = 0.0;
    const int n = tov::StateCompoundCount(package_);
    const double T = package_->GetTemperature();
    const double* x = package_->GetComposition();
    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // With a steam option on, water's value comes from a water routine, so its Brock-Bird
        // constants are not required.
        if (i == waterIndex_ && (method.iapws95 || method.steam97)) continue;
        // Checking before summing makes a lacking constant an undefined result with a noted
        // reason, rather than a sum that silently omits a compound. Fractions up to 1e-38 count as
        // absent.
        if (x[i] > 1e-38 && !needs_.Has(*package_, i)) {
            package_->NoteModelFailure(needs_.LackingText(*package_, i, Name()));
            return scalarResult_ = kUndefinedValue;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (i == waterIndex_ && (method.iapws95 || method.steam97)) {
            const double sigma = method.iapws95 ? WaterSurfaceTensionAtT(T) : WaterSurfaceTensionIAPWS(T, water_);
            if (sigma != kUndefinedValue) sum += x[i] * sigma;
            continue;
        }
        const double sigma =
            brockBird_.Estimate(T, tov::CompoundValue(package_, i, tbRow_), tov::CompoundValue(package_, i, tcRow_),
                                tov::CompoundValue(package_, i, pcRow_));
        if (sigma != kUndefinedValue) sum += x[i] * sigma;
    }
    return scalarResult_ = sum;
}

// ---------------------------------------------------------------------------

void TovAPINonPolarTCond::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    tcRow_ = tov::DoubleRow(package_, "CriticalTemperature");
    pcRow_ = tov::DoubleRow(package_, "CriticalPressure");
    tbRow_ = tov::DoubleRow(package_, "NormalBoilingPoint");
    mwRow_ = tov::DoubleRow(package_, "MolecularWeight");
    densityRow_ = tov::DoubleRow(package_, "StandardLiquidDensity");
    // Only the ideal-gas Cp is a partner: the viscosity's constants are not this class's.
    idealGasCpIndex_ = package_->GetStdPropertyIndex(tov::kStdIdealGasCp);
    BindCommon();
}

// Sizes the work arrays to the compound count, and the two composition arrays to at least the
// package's state array length. Runs on compound notices, and from CalculateScalar when the sizes
// no longer fit.
void TovAPINonPolarTCond::ResizeWorkArrays()
{
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    workSize_ = n;
    for (std::vector<double>* v : {&k_, &mu_, &s_}) v->assign(static_cast<size_t>(n), 0.0);
    // The composition arrays hold what the package's setter reads.
    const int m = package_ != nullptr ? std::max(n, package_->GetStateArrayLength()) : 0;
    for (std::vector<double>* v : {&saved_, &unit_}) v->assign(static_cast<size_t>(m), 0.0);
    // Every pair is written before it is read: resized, not cleared, so a
    // change of the compound list costs O(n) here.
    a_.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
    weightRatio_.resize(a_.size());
    weightRatioOf_.resize(static_cast<size_t>(n));
    // No compound count equals -1, so the next vapour calculation refills the weight-ratio table,
    // whose entries no longer belong to the right pairs after a resize.
    weightRatioCount_ = -1;
}

// Returns the marker when no steam option is on or the IAPWS-95 evaluation reports a non-zero
// status; the callers then use their own fits in T.
double TovAPINonPolarTCond::WaterConductivity(int phase, double T, double P, const tov::WaterMethod& method)
{
    if (method.iapws95) {
        const int code = kThermalConductivityCode;
        double k = kUndefinedValue;
        if (EvaluateWaterProperties(water_, phase, 1, &code, &k, 0, T, P) == 0) return k;
        return kUndefinedValue;
    }
    if (method.steam97) return WaterThermalConductivityIAPWS85(T, P, phase, water_);
    return kUndefinedValue;
}

namespace {

// A fluid always conducts heat: a sum of 0 (every compound above its
// critical temperature in the liquid correlation, which then gives 0) or one
// that is not a positive number is no conductivity, and reads as missing.
double ConductivityOrMissing(double k) { return std::isfinite(k) && k > 0.0 ? k : kUndefinedValue; }

}  // namespace

// Computes each compound's conductivity, restores the composition, then mixes by Wassiljewa for
// the vapour or by Li's rule for other phases.
double TovAPINonPolarTCond::CalculateScalar()
{
    if (!RefreshStamps(kDependsOnState)) return scalarResult_;
    if (package_ == nullptr) return scalarResult_ = kUndefinedValue;
    if (workSize_ != package_->GetCompoundCount() || static_cast<int>(saved_.size()) < package_->GetStateArrayLength())
        ResizeWorkArrays();
    const int n = std::min(tov::StateCompoundCount(package_), workSize_);
    if (n <= 0) return scalarResult_ = 0.0;
    const bool gas = package_->GetPhaseType() == 0;
    if (!(gas ? gasNeeds_ : liquidNeeds_).Check(*package_, package_->GetComposition(), n, Name()))
        return scalarResult_ = kUndefinedValue;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const tov::WaterMethod method = tov::SelectWaterMethod(package_, steam97Package_);
    // The full state array is saved, not just the first n entries, because the vapour loop hands
    // arrays of that length to SetComposition.
    std::copy(package_->GetComposition(), package_->GetComposition() + package_->GetStateArrayLength(), saved_.begin());
    TOVProperty* idealGasCp = package_->GetPropertyAt(idealGasCpIndex_);
    auto value = [this](int i, int row) { return tov::CompoundValue(package_, i, row); };

    double vSum = 0.0;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double M = value(i, mwRow_), Tc = value(i, tcRow_), Pc = value(i, pcRow_);
        if (package_->GetPhaseType() == 0) {
            // The ideal-gas Cp property works on the package's composition, so the package is set
            // to pure compound i to obtain that compound's own Cp.
            std::fill(unit_.begin(), unit_.end(), 0.0);
            unit_[k] = 1.0;
            package_->SetComposition(unit_.data());
            const double cp = idealGasCp != nullptr ? idealGasCp->CalculateScalar() : kUndefinedValue;
            if (i == waterIndex_) {
                // Pure water here: the partial pressure is P itself.
                double kw = WaterConductivity(0, T, P * tov::MoleFraction(package_, i), method);
                if (kw == kUndefinedValue) kw = 0.0021606 * SafePow(T, 0.76839) / (1.0 + 3940.5 / T - 445340.0 / (T * T));
                k_[k] = kw;
            } else {
                k_[k] = gasConductivity_.Estimate(T, M, Tc, Pc, cp);
            }
            mu_[k] = stielThodos_.Estimate(T, M, Tc, Pc);
            // Sutherland constant as 1.5 times the boiling point: 373.15 K gives 559.7 K.
            s_[k] = 1.5 * value(i, tbRow_);
        } else {
            const double density = value(i, densityRow_);
            if (i == waterIndex_) {
                double kw = WaterConductivity(1, T, P, method);
                if (kw == kUndefinedValue) {
                    // Outside 273.15 to 633.15 K the cubic is replaced by constants close to its
                    // end values; at 273.15 K it gives about 0.567, next to 0.56688092.
                    if (T < 273.15)
                        kw = 0.56688092;
                    else if (T > 633.15)
                        kw = 0.427492609;
                    else
                        kw = -0.432 + 0.0057255 * T - 8.078e-6 * T * T + 1.861e-9 * T * T * T;
                }
                k_[k] = kw;
            } else {
                k_[k] = liquidConductivity_.Estimate(T, 1.001, 0.001676, density, M, Tc);
            }
            // Sums the molar volumes weighted by mole fraction, the divisor for the volume
            // fractions in Li's rule below.
            vSum += saved_[k] * M / density;
        }
    }
    // Must come before mixing and before any return past the loop, or the package would be left at
    // the last pure compound. From here on the fractions are read from the saved copy.
    package_->SetComposition(saved_.data());
    const double* x = saved_.data();

    double sum = 0.0;
    if (package_->GetPhaseType() == 0) {
        // The table is reused only if the count and each molecular weight match those it was built
        // from, so edited constants also trigger a rebuild. For weights 16 and 32, the entry with
        // i = 16 and j = 32 is 2 to the power 0.75, about 1.68.
        bool same = weightRatioCount_ == n;
        for (int i = 0; i < n && same; ++i) same = weightRatioOf_[static_cast<size_t>(i)] == value(i, mwRow_);
        if (!same) {
            for (int i = 0; i < n; ++i) {
                weightRatioOf_[static_cast<size_t>(i)] = value(i, mwRow_);
                for (int j = 0; j < n; ++j)
                    weightRatio_[static_cast<size_t>(i) * n + j] = SafePow(value(j, mwRow_) / value(i, mwRow_), 0.75);
            }
            weightRatioCount_ = n;
        }
        for (int i = 0; i < n; ++i) {
            const size_t ki = static_cast<size_t>(i);
            for (int j = 0; j < n; ++j) {
                const size_t kj = static_cast<size_t>(j);
                // Lindsay-Bromley interaction factor. For i = j the ratios are 1, so root is 2,
                // 0.25 * 2 * 2 is 1 and the Sutherland terms cancel: the factor is 1, and a pure
                // gas keeps its own conductivity.
                const double root = 1.0 + SafeSqrt((mu_[ki] / mu_[kj]) * weightRatio_[ki * n + kj] *
                                                   (1.0 + s_[ki] / T) / (1.0 + s_[kj] / T));
                a_[ki * n + kj] = 0.25 * root * root * (1.0 + SafeSqrt(s_[ki] * s_[kj]) / T) / (1.0 + s_[ki] / T);
            }
        }
        for (int i = 0; i < n; ++i) {
            // Skipping absent compounds avoids 0 / 0 terms; for a present one the denominator
            // includes its own fraction times 1.
            if (!(x[i] > 1e-38)) continue;
            double denominator = 0.0;
            for (int j = 0; j < n; ++j) denominator += a_[static_cast<size_t>(i) * n + j] * x[j];
            sum += x[i] * k_[static_cast<size_t>(i)] / denominator;
        }
        return scalarResult_ = ConductivityOrMissing(sum);
    }
    // An absent compound adds nothing, whatever its constants give (none, say).
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0.0) continue;
        // Volume fraction of compound i. Equal mole fractions with molar volumes 0.1 and 0.3 give
        // 0.25 and 0.75.
        const double phiI = x[i] * (value(i, mwRow_) / value(i, densityRow_)) / vSum;
        const double ki = k_[static_cast<size_t>(i)];
        for (int j = 0; j < n; ++j) {
            if (x[j] == 0.0) continue;
            const double phiJ = x[j] * (value(j, mwRow_) / value(j, densityRow_)) / vSum;
            const double kj = k_[static_cast<size_t>(j)];
            double kij;
            // Pairs mix by the harmonic mean: 0.1 and 0.2 give 0.133. If one conductivity is not
            // positive the other stands in for the pair, which keeps the reciprocals away from
            // zero.
            if (ki > 1e-38 && kj > 1e-38)
                kij = 2.0 / (1.0 / ki + 1.0 / kj);
            else if (!(ki > 1e-38))
                kij = kj;
            else
                kij = ki;
            sum += phiI * phiJ * kij;
        }
    }
    return scalarResult_ = ConductivityOrMissing(sum);
}
