/*
 * Serves the compressibility factor, residual and derivative properties and fugacity vectors of a
 * fluid package from one shared mixture core. Binding the Z factor creates the core and leaves it
 * with the package; compounds added later go to the core and to the interaction matrix, which gets
 * default pair values. A read takes the package's state, turns it into the core's units, runs a
 * core routine and converts the answer back, and the result is kept until the state stamps report
 * a change. The Z factor must therefore be bound before compounds are added, and the core's
 * compound order must stay that of the package.
 */
#include "models/bwr/BWRProperty.h"

#include <cmath>
#include <memory>

#include "compounds/ChemicalFamilies.h"
#include "foundation/Constants.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

// Sixteen classes are registered for each family, the second sixteen repeating the first under
// BWRS names.
TOV_REGISTER_CLASS(KYRBWRZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWREntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWREnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBWRSStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);

// The rule sets live for the whole run because BWRZFactor holds a reference to one of them, not a
// copy. Apart from the core's mode and the text they differ for one pair: hydrogen with a
// hydrocarbon stays at 0 under the first set and gets 0.02 under the second.
const BWRFamilyRules kBWRRules = {1, "KYR BWR", false};
const BWRFamilyRules kBWRSRules = {0, "KYR BWRS", true};

namespace {

// Package units to the core's: K -> R, kPa -> psia, and back.
constexpr double kToRankine = 1.8;
constexpr double kToPsia = 0.1450777202042471;
// A core volume of 400 becomes 400 / 16.018 = 24.97 m3/kmol.
constexpr double kVolumeToPackage = 1.0 / 16.018;
constexpr double kEntropyToPackage = 4.1868;
// Smaller than the entropy factor by about the 1.8 between K and R, since an enthalpy is not per
// degree: 4.1868 / 1.8 = 2.326.
constexpr double kEnthalpyToPackage = 2.3256;
// Roughly the pressure factor over the volume factor: 6.893 x 16.018 = 110.4.
constexpr double kdPdVToPackage = 110.4433427;
// Added to a logarithm where a pressure would be multiplied; it equals -ln(kToPsia). For 100 kPa,
// ln 14.5078 = 2.67468, and adding 1.93049 gives 4.60517 = ln 100.
constexpr double kLnPsiaToKPa = 1.930485679;

// One evaluation's state in the core's units; x is a bare pointer, indexed in the package's
// compound order.
struct CoreState {
    double T, P;
    const double* x;
    int phase;
};

CoreState StateOf(const TOVPropertyPackage& package)
{
    // 300 K and 100 kPa go in as 540 R and 14.5078 psia; composition and phase pass unchanged.
    return {kToRankine * package.GetTemperature(), kToPsia * package.GetPressure(), package.GetComposition(),
            package.GetPhaseType()};
}

// The cast is unchecked, so the package's slot must hold a BWRMixtureCore or null. Null means that
// no bound Z factor stands behind the package, and the callers test for it.
BWRMixtureCore* CoreOf(const TOVPropertyPackage* package)
{
    return package != nullptr ? static_cast<BWRMixtureCore*>(package->GetBWRCore()) : nullptr;
}

}  // namespace

// --- Z factor -----------------------------------------------------------------

BWRZFactor::BWRZFactor(TOVPropertyPackage* package, const std::string& name, const BWRFamilyRules& rules)
    : TOVProperty(package, name), rules_(rules)
{
}

// An instance that was never bound put no core into the package, so it leaves the slot alone.
// After a bound one goes, the siblings find no core.
BWRZFactor::~BWRZFactor()
{
    if (package_ != nullptr && bound_ != 0) package_->SetBWRCore(nullptr);
}

BWRMixtureCore* BWRZFactor::Core() const { return CoreOf(package_); }

// Takes effect once. The indices looked up here are the ones OnCompoundAdded and FillDefaultPairs
// read by, so they are set before there is a core to feed.
void BWRZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "AcentricFactor", "CriticalVolume"});
    tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    vcRow_ = package_->FindCompoundDoublePropIndex("CriticalVolume");
    // Not required: without them a root's Cv goes unjudged.
    const char* const cpNames[] = {"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD",
                                   "Poly5IdealGasCpE"};
    for (size_t k = 0; k < idealGasCpRows_.size(); ++k)
        idealGasCpRows_[k] = package_->FindCompoundDoublePropIndex(cpNames[k]);
    familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    // Ownership passes to the package, through which the siblings reach the core. The parameter
    // mode given here is what makes the core work as one family or the other.
    package_->SetBWRCore(std::make_unique<BWRMixtureCore>(package_, matrix_, rules_.parameterMode));
    bound_ = 1;
}

// A compound that arrives before Bind finds no core and is left out of it, hence the order of
// calls.
void BWRZFactor::OnCompoundAdded(int index)
{
    BWRMixtureCore* core = Core();
    if (core == nullptr) return;
    // Mind the argument order: the numeric lookup takes the compound first and the constant
    // second, the string lookup the other way round.
    core->AddCompound(package_->CompoundDoubleValue(index, tcRow_), package_->CompoundDoubleValue(index, pcRow_),
                      package_->CompoundDoubleValue(index, vcRow_), package_->CompoundDoubleValue(index, omegaRow_),
                      package_->CompoundStringValue(casIndex_, index));
    std::array<double, 5> cp{};
    for (size_t k = 0; k < cp.size(); ++k) cp[k] = package_->CompoundDoubleValue(index, idealGasCpRows_[k]);
    // Addresses the compound by index, so it follows AddCompound.
    core->SetIdealGasCp(index, cp);
    // The matrix takes in the new compound before the defaults are written, because
    // FillDefaultPairs runs up to the package's compound count.
    MatrixCompoundAdded();
    FillDefaultPairs();
    bound_ = 1;
    Invalidate();
}

void BWRZFactor::OnCompoundDeleted(int index)
{
    // Deletions, exchanges and moves are passed on so that an index means the same compound in the
    // core as in the package; the composition array and the per-compound results depend on it.
    if (BWRMixtureCore* core = Core()) core->DeleteCompound(index);
}

void BWRZFactor::OnCompoundsExchanged(int i, int j)
{
    if (BWRMixtureCore* core = Core()) core->SwapCompounds(i, j);
}

void BWRZFactor::OnCompoundMoved(int from, int to)
{
    if (BWRMixtureCore* core = Core()) core->MoveCompound(from, to);
}

// Goes through the whole lower triangle at each added compound, but fills only pairs that have no
// value yet. Both (i, j) and (j, i) are written, so the defaults hold whether or not the pane is
// symmetric.
void BWRZFactor::FillDefaultPairs()
{
    TOVInteractionMatrix* m = matrix_;
    if (m == nullptr) return;
    const int n = package_->GetCompoundCount();
    const std::string prefix = rules_.textPrefix;
    const auto hydrocarbon = [&](int i) {
        return IsHydrocarbonFamilyText(package_->CompoundStringValue(familyIndex_, i));
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            if (j == i) {
                for (int k = 0; k < 3; ++k) m->SetParameter(i, i, k, 0.0, "Main Diagonal");
                continue;
            }
            // Only parameter 0 of (j, i) is tested. A value there, whatever its source, keeps the
            // whole pair from being rewritten, parameters 1 and 2 included.
            if (m->GetValue(0, j, i) != kUndefinedValue) continue;
            const double Vj = package_->CompoundDoubleValue(j, vcRow_), Vi = package_->CompoundDoubleValue(i, vcRow_);
            // Geometric over arithmetic mean of the cube roots of the critical volumes: 1 for
            // equal sizes, less as they part. Volumes in the ratio 1 to 8 give 2 x 1.4142 / (1 +
            // 2) = 0.9428.
            const double r = 2.0 * std::pow(Vj * Vi, 1.0 / 6.0) / (std::cbrt(Vj) + std::cbrt(Vi));
            const bool hcJ = hydrocarbon(j), hcI = hydrocarbon(i);
            const std::string& casJ = package_->CompoundStringValue(casIndex_, j);
            const std::string& casI = package_->CompoundStringValue(casIndex_, i);
            const auto either = [&](const char* cas) { return casJ == cas || casI == cas; };
            // Stays 0, with the default text, for two non-hydrocarbons and for a hydrocarbon with
            // a partner not listed below.
            double k = 0.0;
            std::string source = "Set to zero as default";
            std::string first;
            if (hcJ && hcI) {
                // Equal volumes give r = 1 and so k = 0; r = 0.9428 gives k = 0.0768.
                k = 10.94315706 * (1.0 - std::pow(r, 0.119583936));
                first = prefix + " Default HC/HC interaction parameter";
                source = prefix + " HC/HC interaction parameter";
            } else if (hcJ != hcI) {
                // Exactly one of the two is a hydrocarbon here, so a match on either side
                // identifies the partner. With r = 0.9428 nitrogen gets 6.4514 x 0.0572 = 0.369.
                if (either("7727-37-9")) {
                    k = 6.451356234 * (1.0 - r);
                    source = prefix + " N2/HC interaction parameter";
                } else if (either("124-38-9")) {
                    k = 0.05;
                    source = prefix + " CO2/HC interaction parameter";
                } else if (either("7783-06-4")) {
                    // k keeps its 0; the branch only gives the pair a text of its own.
                    source = prefix + " H2S/HC interaction parameter";
                } else if (either("7732-18-5")) {
                    k = 0.13;
                    source = prefix + " H2O/HC interaction parameter";
                } else if (rules_.hydrogenPair && either("1333-74-0")) {
                    k = 0.02;
                    source = "KYR BWRS HC/H2 interaction parameter";
                }
            }
            if (first.empty()) first = source;
            // (i, j) first: on a symmetric pane the later (j, i) text wins.
            m->SetParameter(i, j, 0, k, source);
            m->SetParameter(j, i, 0, k, first);
            for (int p = 1; p < 3; ++p) {
                m->SetParameter(i, j, p, 0.0, source);
                m->SetParameter(j, i, p, 0.0, source);
            }
        }
}

// Z = PV/(RT) is formed entirely in the core's units and has no dimension, so nothing is converted
// back. A failed solve is tested for first, since the marker would otherwise be multiplied into an
// ordinary-looking number.
double BWRZFactor::CalculateScalar()
{
    BWRMixtureCore* core = Core();
    if (core == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStateStamps()) return scalarResult_;
    const CoreState s = StateOf(*package_);
    const double V = core->SolveDensity(s.phase, s.T, s.P, s.x);
    return scalarResult_ = V == kUndefinedValue ? kUndefinedValue : s.P * V / (BWRMixtureCore::kR * s.T);
}

// --- siblings -----------------------------------------------------------------

BWRProperty::BWRProperty(TOVPropertyPackage* package, const std::string& name, Kind kind)
    : TOVProperty(package, name), kind_(kind)
{
}

void BWRProperty::Bind()
{
    if (bound_ != 0) return;
    // Speed of sound is the one kind that reads other properties of the package. Their indices are
    // found once, and the objects are fetched by index at each evaluation.
    if (kind_ == kSpeedOfSound && package_ != nullptr) {
        mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
        cpIndex_ = package_->GetStdPropertyIndex(kStdCp);
        cvIndex_ = package_->GetStdPropertyIndex(kStdCv);
    }
    bound_ = 1;
}

double BWRProperty::CalculateScalar()
{
    // Returned ahead of the stamps and the core: this kind reports whatever scalarResult_ holds.
    if (kind_ == kConstant) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    BWRMixtureCore* core = CoreOf(package_);
    if (core == nullptr) return scalarResult_ = kUndefinedValue;
    const CoreState s = StateOf(*package_);
    return scalarResult_ = Compute(*core, s.T, s.P, s.x, s.phase);
}

// Six kinds need a single core value and return from the first switch. The others go on to a
// volume derivative and the molar volume, which the second switch combines.
double BWRProperty::Compute(BWRMixtureCore& core, double T, double P, const double* x, int phase)
{
    // A failed density solve stays the missing marker through the conversion.
    const auto scaled = [](double v, double factor) { return v == kUndefinedValue ? kUndefinedValue : factor * v; };
    switch (kind_) {
    case kVolume:
        return scaled(core.SolveDensity(phase, T, P, x), kVolumeToPackage);
    case kEntropy:
        return scaled(core.ResidualEntropy(x, T, P, phase), kEntropyToPackage);
    case kEnthalpy:
        return scaled(core.ResidualEnthalpy(x, T, P, phase), kEnthalpyToPackage);
    case kCp:
        return scaled(core.Cp(x, T, P, phase), kEntropyToPackage);
    case kCv:
        return scaled(core.Cv(x, T, P, phase), kEntropyToPackage);
    case kdPdVt:
        return scaled(core.dPdVt(x, T, P, phase), kdPdVToPackage);
    default:
        break;
    }
    // Vector kinds read as scalars also pass here and end at the undefined marker below.
    const double d = kind_ == kdVdTp ? core.dVdTp(x, T, P, phase) : core.dPdVt(x, T, P, phase);
    if (d == kUndefinedValue) return kUndefinedValue;
    const double V = core.SolveDensity(phase, T, P, x);
    switch (kind_) {
    case kIsothermalCompressibility:
        // -1/(V dP/dV), with the factor turning 1/psi into 1/kPa; the volume unit cancels.
        return 1.0 / (d * V * (-6.892857143));
    case kdVdTp:
        // The derivative is relative to the volume, so only the degree needs converting: a change
        // per R is 1.8 times as large per K.
        return 1.8 * d / V;
    case kSpeedOfSound: {
        TOVProperty* mw = package_->GetPropertyAt(mwIndex_);
        TOVProperty* cp = package_->GetPropertyAt(cpIndex_);
        TOVProperty* cv = package_->GetPropertyAt(cvIndex_);
        if (mw == nullptr || cp == nullptr || cv == nullptr) return kUndefinedValue;
        const double M = mw->CalculateScalar(), Cp = cp->CalculateScalar(), Cv = cv->CalculateScalar();
        // The siblings' evaluations leave the core at another state: solve again.
        const double dPdV = core.dPdVt(x, T, P, phase);
        const double Vs = core.SolveDensity(phase, T, P, x);
        if (dPdV == kUndefinedValue) return kUndefinedValue;
        return tov::SpeedOfSoundFromParts(Cp, Cv, M, Vs * kVolumeToPackage, kdPdVToPackage * dPdV);
    }
    default:
        return kUndefinedValue;
    }
}

// Fills values_ for the logarithmic kinds. Scalar kinds, an unchanged state or an absent core
// return the array as it stands.
double* BWRProperty::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || kind_ < kLnFugCoef || kind_ == kConstant) return out;
    if (!RefreshStateStamps()) return out;
    BWRMixtureCore* core = CoreOf(package_);
    if (core == nullptr) return out;
    int n = package_->GetCompoundCount();
    // n is held to the output's length, and a core with fewer compounds than n is not read at all.
    if (GetCompoundArrayLength() < n) n = GetCompoundArrayLength();
    if (core->Count() < n) return out;
    const CoreState s = StateOf(*package_);
    const double* v = nullptr;
    switch (kind_) {
    case kLnFugCoef:
        v = core->LnFugCoef(s.x, s.T, s.P, s.phase);
        break;
    case kLnActCoef:
        v = core->LnActCoef(s.x, s.T, s.P, s.phase);
        break;
    case kLnFug:
        // ln f from the clamped ln phi the flashes equilibrate, so that the
        // two reads agree where the clamp bites (heavy liquids far below
        // their bubble point).
        v = core->LnFugCoef(s.x, s.T, s.P, s.phase);
        break;
    case kLnStdStateFug:
        v = core->LnStdStateFug(s.x, s.T, s.P, s.phase);
        break;
    default:
        break;
    }
    // A failed density solve has no values: the previous state's would pass for this one's.
    if (v == nullptr) {
        for (int i = 0; i < n; ++i) out[i] = kUndefinedValue;
        return out;
    }
    // A compound absent from the phase keeps the core's own ln f.
    const double* absent = nullptr;
    // Only ln f needs this, and one successful call serves all absent compounds. The negated test
    // also counts a NaN fraction as absent, in step with the choice made below.
    for (int i = 0; i < n && kind_ == kLnFug && absent == nullptr; ++i)
        if (!(s.x[i] > 1e-38)) absent = core->LnFugacity(s.x, s.T, s.P, s.phase);
    for (int i = 0; i < n; ++i) {
        switch (kind_) {
        case kLnFugCoef:
            out[i] = SmoothClamp(v[i], 145.0, 150.0);
            break;
        case kLnFug:
            // ln f = ln x + ln phi + ln P, with ln P from the package and therefore without the
            // psia shift. The threshold keeps the logarithm away from zero; the core's own ln f is
            // in psia and does get the shift.
            out[i] = s.x[i] > 1e-38 ? std::log(s.x[i]) + SmoothClamp(v[i], 145.0, 150.0) + package_->GetLnPressure()
                                    : (absent != nullptr ? absent[i] + kLnPsiaToKPa : kUndefinedValue);
            break;
        case kLnStdStateFug:
            out[i] = v[i] + kLnPsiaToKPa;
            break;
        default:
            out[i] = v[i];
        }
    }
    return out;
}
