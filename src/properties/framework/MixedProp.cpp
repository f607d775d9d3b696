/*
 * Blends the phase values of a flash result into one bulk value, with one Mix method per rule. The
 * sums run over product positions with a positive fraction and read their values through
 * GetPhasePropertyValue, which answers from the phase's record or evaluates the package and stores
 * the result. An unusable value stops the rule, which then returns a marker (kUndefinedValue or
 * kNotSetValue) instead of a partial sum. The two flex rules first collect volumes, masses and
 * water content with ScanForFlex and fall back to a simpler mean when no liquid value can be
 * formed. CreateMixingRule turns a rule code into the matching object.
 */
#include "properties/framework/MixedProp.h"

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "properties/framework/FlashPhase.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

#include <cmath>

namespace {

// Phase-kind hints of the evaluation of a phase of type 6.
constexpr int kHintVapourLike = 0;
constexpr int kHintLiquidLike = 1;

// A division by zero, an overflow or a fractional power of a negative number leaves a rule as
// kNotSetValue, not as a NaN or infinity.
inline double Finish(double value) { return std::isfinite(value) ? value : kNotSetValue; }

// The marker a rule passes on for a phase value it cannot use: the
// undefined value as itself (the model has none), any other as a failure.
inline double Missing(double value) { return value == kUndefinedValue ? kUndefinedValue : kNotSetValue; }

// The product phase at a position when its fraction is positive, else null.
inline FlashPhase* Product(const FlashPhaseSet& set, int position)
{
    FlashPhase* phase = set.At(position);
    return phase && phase->Fraction() > 0.0 ? phase : nullptr;
}

// Value of a standard id in a phase through the rule's slot for that id.
struct PhaseValue {
    int id;
    // Starting at -1 makes the first evaluation look up the package's index; the following phases
    // reuse it. One object therefore serves one id and one package.
    int slot = -1;
    explicit PhaseValue(int stdId) : id(stdId) {}
    double operator()(FlashPhase& phase, FlashPkgAccess& access, int hint = kHintLiquidLike)
    {
        return GetPhasePropertyValue(id, phase, access, slot, hint);
    }
};

// Σ β v / Σ β s over the product phases; s = 1 without a secondary id.
// -32767 when a value is missing or there is nothing to divide by.
double RatioOfMeans(const FlashPhaseSet& set, FlashPkgAccess& access, int valueId, int weightId,
                    bool weightInNumerator)
{
    PhaseValue value(valueId), weight(weightId);
    // A secondary id outside the record range, such as the -1 of MoleMixing, switches weighting
    // off: s stays 1 and the result is the mean by phase fraction.
    const bool weighted = weightId >= 0 && weightId < FlashPhase::kRecordCount;
    double num = 0.0, den = 0.0;
    for (int pos = 1; pos < set.Count(); ++pos) {
        FlashPhase* phase = Product(set, pos);
        if (!phase) continue;
        const double beta = phase->Fraction();
        const double v = value(*phase, access);
        if (!IsUsableValue(v)) return Missing(v);
        double s = 1.0;
        if (weighted) {
            s = weight(*phase, access);
            if (!IsUsableValue(s)) return Missing(s);
        }
        // With fractions 0.5 and 0.5, v 10 and 20, s 100 and 300, weighting on both sides gives
        // (500 + 3000) / (50 + 150) = 17.5. Without s in the numerator it is 15 / 200 = 0.075.
        num += beta * (weightInNumerator ? s : 1.0) * v;
        den += beta * s;
    }
    if (den == 0.0) return kNotSetValue;
    return Finish(num / den);
}

// (Σ β v^p / Σ β)^(1/p) over the product phases; -32767 when a value is
// missing or there is nothing to divide by. With undefinedStops an undefined
// value (-12321) is passed on as the result.
double PowerMean(const FlashPhaseSet& set, FlashPkgAccess& access, int valueId, double p, bool undefinedStops)
{
    PhaseValue value(valueId);
    double num = 0.0, den = 0.0;
    for (int pos = 1; pos < set.Count(); ++pos) {
        FlashPhase* phase = Product(set, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        if (undefinedStops && v == kUndefinedValue) return kUndefinedValue;
        if (!IsUsableValue(v)) return Missing(v);
        // With p = 0.5, equal fractions and values 4 and 16, the mean of the roots is (2 + 4) / 2
        // = 3 and the result 3^2 = 9. A negative v with a fractional p makes a NaN, which Finish
        // turns into kNotSetValue.
        num += phase->Fraction() * std::pow(v, p);
        den += phase->Fraction();
    }
    if (den == 0.0) return kNotSetValue;
    return Finish(std::pow(num / den, 1.0 / p));
}

// A den too close to zero is replaced by a multiplication with kHugeNumber that keeps the sign of
// the quotient. A den of exactly 0 counts as positive, and a num of 0 still gives 0.
inline double GuardedDivide(double num, double den)
{
    if (std::fabs(den) <= kTinyNumber) return den < 0.0 ? -num * kHugeNumber : num * kHugeNumber;
    return num / den;
}

// Properties of one phase that the flex rules read.
struct FlexPhase {
    // Volume and mass already contain the phase fraction, so they can be added across phases; the
    // other three are the phase's own values.
    double volume = 0.0;
    double mass = 0.0;
    double density = 0.0;
    double viscosity = 0.0;
    double conductivity = 0.0;
};

// What the flex rules learn of the liquids and the phase volumes and masses.
struct FlexScan {
    bool failed = false;      // a phase value is missing
    double totalWater = 0.0;  // Σ β x_w over the liquid positions
    int rich = -1;            // water-richest liquid position
    int poor = -1;            // water-poorest liquid position
    int single = -1;          // first liquid position with a positive volume
    double volumeSum = 0.0;
    double massSum = 0.0;
    // Filled for positions with a positive fraction. A liquid ranked rich or poor at fraction 0
    // leaves its entry at zeros, which the rules must allow for.
    FlexPhase solid, vapour, richLiquid, poorLiquid, singleLiquid;
};

// Scans the product positions. Liquids are ranked by water content whatever
// their fraction; phases with a positive fraction get their molecular
// weight, density, viscosity (and conductivity when asked) from the package
// without the phase cache.
void ScanForFlex(const FlashPhaseSet& set, FlashPkgAccess& access, int water, bool withConductivity,
                 FlexScan& scan)
{
    // leastWater holds the largest water-free share 1 - xw, not a water content. Both start at -1
    // so that the first liquid is taken even at a share of 0.
    double mostWater = -1.0, leastWater = -1.0;
    for (int pos = FlashPhaseSet::kFirstLiquid; pos < set.Count(); ++pos) {
        const FlashPhase* phase = set.At(pos);
        if (!phase) continue;
        const auto& x = phase->Composition();
        // A composition too short to reach the water index counts as water-free. The index itself
        // must not be negative; both callers check that before scanning.
        const double xw = water < static_cast<int>(x.size()) ? x[water] : 0.0;
        scan.totalWater += phase->Fraction() * xw;
        // The strict comparison lets the first liquid win a tie. A lone liquid, or several with
        // equal water content, thus ends as both rich and poor, which the rules recognise by rich
        // == poor.
        if (xw > mostWater) {
            mostWater = xw;
            scan.rich = pos;
        }
        if (1.0 - xw > leastWater) {
            leastWater = 1.0 - xw;
            scan.poor = pos;
        }
    }

    int mwSlot = -1, rhoSlot = -1, muSlot = -1, kSlot = -1;
    for (int pos = 1; pos < set.Count(); ++pos) {
        FlashPhase* phase = Product(set, pos);
        if (!phase) continue;
        auto eval = [&](int id, int& slot) {
            // An exception of the package becomes a marker, so a phase that cannot be evaluated
            // sets scan.failed below instead of throwing out of Mix.
            try {
                return EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(), nullptr,
                                             phase->Pressure(), phase->Temperature(), id,
                                             phase->CompositionData(), slot, access);
            } catch (...) {
                return kNotSetValue;
            }
        };
        FlexPhase p;
        const double mw = eval(kStdMolecularWeight, mwSlot);
        p.density = eval(kStdMassDensity, rhoSlot);
        p.viscosity = eval(kStdViscosity, muSlot);
        if (withConductivity) p.conductivity = eval(kStdThermalConductivity, kSlot);
        // Conductivity keeps its 0 when it was not asked for, so this test relies on 0 being a
        // usable value. After the early return the sums are incomplete, and callers must look at
        // failed first.
        if (!IsUsableValue(mw) || !IsUsableValue(p.density) || !IsUsableValue(p.viscosity) ||
            !IsUsableValue(p.conductivity)) {
            scan.failed = true;
            return;
        }
        p.mass = phase->Fraction() * mw;
        // A fraction of 0.4 with molecular weight 18 and density 900 gives mass 7.2 and volume 7.2
        // / 900 = 0.008.
        p.volume = p.mass / p.density;
        scan.volumeSum += p.volume;
        scan.massSum += p.mass;
        if (pos == FlashPhaseSet::kSolid) scan.solid = p;
        if (pos == FlashPhaseSet::kVapour) scan.vapour = p;
        if (pos == scan.rich) scan.richLiquid = p;
        if (pos == scan.poor) scan.poorLiquid = p;
        // This can be another position than rich: of two liquids with equal water content the
        // first may be empty, and then the second one supplies the properties.
        if (pos >= FlashPhaseSet::kFirstLiquid && scan.single < 0 && p.volume > 0.0) {
            scan.single = pos;
            scan.singleLiquid = p;
        }
    }
}

// Liquid viscosity of a water-rich (μw) and a water-poor (μo) liquid with
// oil volume share u.
double EmulsionViscosity(int mode, double u, double muW, double muO, double k)
{
    switch (mode) {
    case 1:
        // From an oil share of 0.33 on, the oil viscosity is the base, below it the water
        // viscosity. The factor is exp(0) = 1 at u = 1, leaving muO, and 1 at u = 0, leaving muW.
        if (u >= 0.33) return muO * std::exp(3.6 * (1.0 - u));
        return muW * (1.0 + 2.5 * u * (0.4 * muW + muO) / (muW + muO));
    case 2:
        if (u <= 0.4) return muW * (1.0 + 2.5 * u);
        if (u >= 0.6) return muO * (1.0 + 2.5 * (1.0 - u));
        // A straight line joins the two forms between 0.4 and 0.6. The factor 2 is 1 + 2.5 * 0.4,
        // which both reach at their ends, so the curve has no jump. With muW 1, muO 5 and u 0.5
        // the result is 2 + 8 * 0.5 = 6.
        return 2.0 * muW + (2.0 * muO - 2.0 * muW) * (u - 0.4) / 0.2;
    case 3:
        if (u <= 0.4) return muW * (1.0 + 2.5 * u + 14.1 * u * u);
        if (u >= 0.6) return muO * (1.0 + 2.5 * (1.0 - u) + 14.1 * (1.0 - u) * (1.0 - u));
        // The factor 4.256 is 1 + 2.5 * 0.4 + 14.1 * 0.16, the value of both outer forms at their
        // ends. It must be changed together with their coefficients or the limits 0.4 and 0.6.
        return 4.256 * muW + (4.256 * muO - 4.256 * muW) * (u - 0.4) / 0.2;
    // Mode 4 arrives here, as the caller admits modes 1 to 4. This is the one form that reads k,
    // the rule's second parameter.
    default: {
        if (u <= 0.4) return muW * std::exp(k * u);
        if (u >= 0.6) return muO * std::exp(k * (1.0 - u));
        // Both exponential forms reach the factor exp(0.4 k) at their ends, so the line between
        // them joins without a jump for any k.
        const double e = std::exp(0.4 * k);
        return e * muW + (e * muO - e * muW) * (u - 0.4) / 0.2;
    }
    }
}

// Restores a phase's fraction and presence state on every way out.
class FractionGuard {
public:
    // A null phase is allowed and leaves the guard with nothing to restore.
    explicit FractionGuard(FlashPhase* phase) : phase_(phase)
    {
        if (phase_) {
            fraction_ = phase_->Fraction();
            presence_ = phase_->PresenceState();
        }
    }
    ~FractionGuard() { Restore(); }
    void Restore()
    {
        if (phase_) {
            phase_->SetFraction(fraction_);
            phase_->SetPresenceState(presence_);
            // Dropping the pointer makes the restore happen once: after an explicit call the
            // destructor no longer overwrites what was set since.
            phase_ = nullptr;
        }
    }

private:
    FlashPhase* phase_;
    double fraction_ = 0.0;
    int presence_ = 0;
};

// The caller's span may be shorter than a rule's parameter list; values beyond its end are
// dropped.
inline void WriteParameter(std::span<double> parameters, size_t i, double value)
{
    if (i < parameters.size()) parameters[i] = value;
}

}  // namespace

// Phase type, temperature and pressure come straight from the phase, other ids from its record or,
// failing that, from the package. kNotSetValue means no record, an exception or an unusable value;
// kUndefinedValue means that the model has no value or a present compound lacks a needed constant.
// Neither marker is stored.
double GetPhasePropertyValue(int id, FlashPhase& phase, FlashPkgAccess& access, int& packageIndexSlot,
                             int phaseKindHint)
{
    switch (id) {
    case kStdPhaseType: return phase.PhaseType();
    case kStdTemperature: return phase.Temperature();
    case kStdPressure: return phase.Pressure();
    default: break;
    }
    CachedPropValue* record = phase.Record(id);
    if (!record) return kNotSetValue;
    // A kept marker is no value: it is computed afresh, and a marker the
    // model answers is passed on without being stored.
    if (record->State() != CachedPropValue::kNotComputed && IsUsableValue(record->GetDouble()))
        return record->GetDouble();
    // The record does not keep which hint produced its value, and a stored value is returned above
    // whatever the hint. A caller that wants both kinds has to reset the record in between, as
    // SpeedOfSoundMixing does.
    const int type = phase.PhaseType() == FlashPhase::kTypeUseHint ? phaseKindHint : phase.PhaseType();
    double value;
    try {
        value = EvaluatePhaseProperty(type, phase.Configuration(), &phase.Cache(), phase.Pressure(),
                                      phase.Temperature(), id, phase.CompositionData(), packageIndexSlot,
                                      access);
    } catch (...) {
        return kNotSetValue;
    }
    if (value == kUndefinedValue) return kUndefinedValue;
    if (!IsUsableValue(value)) return kNotSetValue;
    // A number made from a constant a present compound lacks is none.
    if (TOVPropertyPackage* package = access.GetPackage()) {
        const std::string lack = package->LackingConstantTextForId(id, phase.CompositionData(), phase.CompoundCount());
        if (!lack.empty()) {
            package->NoteModelFailure(lack);
            return kUndefinedValue;
        }
    }
    // Stored last, after the check for lacking constants, because a later call returns the
    // record's value without repeating that check.
    record->SetDouble(value, CachedPropValue::kComputed);
    return value;
}

double MoleMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    return RatioOfMeans(phases, access, propertyId_, -1, false);
}

// The secondary value weighs both sums, so with the molecular weight as secondary id each phase
// counts by its mass.
double MassMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    return RatioOfMeans(phases, access, propertyId_, secondaryId_, true);
}

double PowerMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    return PowerMean(phases, access, propertyId_, parameter_, false);
}

void PowerMixing::GetInfo(int& code, std::span<double> parameters) const
{
    code = code_;
    WriteParameter(parameters, 0, parameter_);
}

// Harmonic mean: equal fractions with values 2 and 6 give 1 / (0.25 + 0.0833) = 3. A phase value
// of 0 makes den infinite and the result 0.
double InverseMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    PhaseValue value(propertyId_);
    double num = 0.0, den = 0.0;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        if (!IsUsableValue(v)) return Missing(v);
        num += phase->Fraction();
        den += phase->Fraction() / v;
    }
    if (num == 0.0) return kNotSetValue;
    return Finish(num / den);
}

double DensityMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    // The secondary value enters the divisor alone. Equal fractions with values 20 and 40 and
    // secondary values 0.02 and 0.04 give 30 / 0.03 = 1000.
    return RatioOfMeans(phases, access, propertyId_, secondaryId_, false);
}

double SurTenMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    if (phases.Count() < 2) return kUndefinedValue;
    PhaseValue value(propertyId_);
    double num = 0.0, den = 0.0;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        // The vapour adds neither value nor fraction, so 0.6 vapour with 0.4 of one liquid gives
        // that liquid's value undiluted.
        if (pos == FlashPhaseSet::kVapour) continue;
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        if (!IsUsableValue(v)) return Missing(v);
        num += phase->Fraction() * v;
        den += phase->Fraction();
    }
    // Without a condensed phase the answer is kUndefinedValue, not kNotSetValue: there is no value
    // to have, as opposed to one that failed.
    if (!(den > 0.0)) return kUndefinedValue;
    return Finish(num / den);
}

double SpeedOfSoundMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    FlashPhase* feed = phases.At(FlashPhaseSet::kFeed);
    if (!feed) return kNotSetValue;
    // The feed's record doubles as scratch space, because the reads below store their result in
    // it.
    CachedPropValue* record = feed->Record(propertyId_);
    if (!record) return kNotSetValue;
    const FlashPhase* solid = phases.At(FlashPhaseSet::kSolid);
    const FlashPhase* vapour = phases.At(FlashPhaseSet::kVapour);
    const double betaS = solid ? solid->Fraction() : 0.0;
    const double betaV = vapour ? vapour->Fraction() : 0.0;  // no vapour position: all liquid-like

    PhaseValue value(propertyId_);
    if (betaS == 1.0) return 0.0;
    // With practically no vapour, or below with practically no liquid, the feed is evaluated once
    // as a single phase and no blend is made.
    if (betaV < 1e-8) return value(*feed, access, kHintLiquidLike);
    if (betaV > 0.99999999 - betaS) return value(*feed, access, kHintVapourLike);

    // A liquid-like value already in the record is taken as it is.
    const double cL = value(*feed, access, kHintLiquidLike);
    // Without this reset the vapour-like read below would return the liquid-like value just
    // stored.
    ResetCachedPropValue(*record);
    if (!IsUsableValue(cL)) return kNotSetValue;
    const double cV = value(*feed, access, kHintVapourLike);
    // The vapour-like value must not stay in the record either, since the rule may still return
    // without storing a blend.
    ResetCachedPropValue(*record);
    if (!IsUsableValue(cV)) return kNotSetValue;
    // Dividing by 1 - betaS takes the solid out of the weights. With betaV 0.3, betaS 0.2, cL 1500
    // and cV 400 the result is (750 + 120) / 0.8 = 1087.5.
    const double c = Finish(((1.0 - betaV - betaS) * cL + betaV * cV) / (1.0 - betaS));
    if (!IsUsableValue(c)) return kNotSetValue;
    record->SetDouble(c, CachedPropValue::kComputed);
    return c;
}

// A quotient of sums, not a mean of quotients: equal fractions with values 10 and 30 and divisors
// 2 and 3 give 20 / 2.5 = 8, where the mean of the quotients would be 7.5.
double MoleDivisionMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    PhaseValue value(propertyId_), divisor(secondaryId_);
    double num = 0.0, den = 0.0;
    // Separates "no phase present" from a divisor sum of 0, which GuardedDivide answers with a
    // huge number.
    bool any = false;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        const double s = divisor(*phase, access);
        // When both are unusable, the marker of the value is passed on, not that of the divisor.
        if (!IsUsableValue(v) || !IsUsableValue(s)) return Missing(IsUsableValue(v) ? s : v);
        num += phase->Fraction() * v;
        den += phase->Fraction() * s;
        any = true;
    }
    if (!any) return kNotSetValue;
    return Finish(GuardedDivide(num, den));
}

void MoleDivisionMixing::GetInfo(int& code, std::span<double> parameters) const
{
    code = code_;
    WriteParameter(parameters, 0, propertyId_);
    WriteParameter(parameters, 1, secondaryId_);
}

double ViscosityFlexMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    const int water = access.FindWaterIndex();
    // The emulsion forms need the liquids' volumes; mode 0 and the modes
    // without a form go straight to the power mean.
    if (water >= 0 && mode_ >= 1 && mode_ <= 4) {
        FlexScan scan;
        ScanForFlex(phases, access, water, false, scan);
        // A missing phase value ends the rule here. The power mean at the end is for cases where
        // no liquid viscosity could be formed, not for failed evaluations.
        if (scan.failed) return kNotSetValue;
        // totalWater counts the liquid positions alone; a mixture whose liquids hold practically
        // no water goes to the power mean.
        if (scan.totalWater > 1e-38 && scan.rich >= 0 && scan.poor >= 0 && scan.volumeSum > 0.0) {
            const double total = scan.volumeSum;
            bool formed = false;
            double muL = 0.0, liquidShare = 0.0;
            if (scan.rich == scan.poor) {
                if (scan.single >= 0) {
                    muL = scan.singleLiquid.viscosity;
                    liquidShare = scan.singleLiquid.volume / total;
                    formed = true;
                }
            } else {
                const double phiW = scan.richLiquid.volume / total;
                const double phiO = scan.poorLiquid.volume / total;
                if (phiW + phiO > 0.0) {
                    // The oil share refers to the two liquids alone: volume shares of 0.3
                    // water-rich and 0.1 water-poor give u = 0.25 whatever vapour or solid is
                    // present.
                    const double u = phiO / (phiO + phiW);
                    muL = EmulsionViscosity(mode_, u, scan.richLiquid.viscosity, scan.poorLiquid.viscosity,
                                            secondParameter_);
                    liquidShare = phiO + phiW;
                    formed = true;
                }
            }
            if (formed) {
                const double phiS = scan.solid.volume / total;
                // Suspended solid thickens the liquid by the Einstein factor: a solid volume share
                // of 0.1 multiplies muL by 1.25.
                if (phiS > 0.0) muL *= 1.0 + 2.5 * phiS;
                const double phiV = scan.vapour.volume / total;
                if (!(phiV > 0.0)) return Finish(muL);
                const double p = parameter_;
                // Dividing by phiV + liquidShare keeps the solid's volume out of the weights, as
                // it already acts through muL. With p 0.5, equal shares and viscosities 4 and
                // 0.01, the mean is (2 + 0.1) / 2 = 1.05 and the result 1.05^2 = 1.1025.
                const double mean = (std::pow(muL, p) * liquidShare + std::pow(scan.vapour.viscosity, p) * phiV) /
                                    (phiV + liquidShare);
                return Finish(std::pow(mean, 1.0 / p));
            }
        }
    }

    // This mean weighs by phase fraction, not by volume as the emulsion branch does. It also
    // serves packages without water.
    return PowerMean(phases, access, propertyId_, parameter_, true);
}

void ViscosityFlexMixing::GetInfo(int& code, std::span<double> parameters) const
{
    code = code_;
    WriteParameter(parameters, 0, mode_);
    // The second slot is the coefficient of the exponential emulsion form; the power mean's
    // exponent is not reported.
    WriteParameter(parameters, 1, secondParameter_);
}

double TCondFlexMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    const int water = access.FindWaterIndex();
    if (water >= 0 && mode_ == 1) {
        FlexScan scan;
        ScanForFlex(phases, access, water, true, scan);
        if (scan.failed) return kNotSetValue;
        if (scan.totalWater > 1e-38 && scan.rich >= 0 && scan.poor >= 0 && scan.massSum > 0.0) {
            const double total = scan.massSum;
            bool formed = false;
            double kL = 0.0, liquidShare = 0.0;
            const FlexPhase& w = scan.richLiquid;
            const FlexPhase& o = scan.poorLiquid;
            if (scan.rich != scan.poor && w.mass > 0.0 && o.mass > 0.0) {
                // Each viscosity is divided by the root of the density relative to water before
                // the ratio r is formed, so r compares the liquids with their densities taken into
                // account.
                const double rw = w.viscosity / std::sqrt(w.density / kWaterDensity60F);
                const double ro = o.viscosity / std::sqrt(o.density / kWaterDensity60F);
                const double r = rw / ro;
                // r sets which liquid dominates: a large r tends to w.conductivity, a small r to
                // o.conductivity. At r = 1 it is the harmonic mean, so 0.6 and 0.12 give 0.144 /
                // 0.72 = 0.2.
                kL = w.conductivity * o.conductivity * (1.0 + r) / (r * o.conductivity + w.conductivity);
                liquidShare = (w.mass + o.mass) / total;
                formed = true;
            } else if (scan.rich != scan.poor && (w.mass > 0.0 || o.mass > 0.0)) {
                // One of the two liquids holds no material: the other is the liquid.
                const FlexPhase& only = w.mass > 0.0 ? w : o;
                kL = only.conductivity;
                liquidShare = only.mass / total;
                formed = true;
            } else if (scan.rich == scan.poor && scan.single >= 0) {
                kL = scan.singleLiquid.conductivity;
                liquidShare = scan.singleLiquid.mass / total;
                formed = true;
            }
            if (formed) {
                const double wV = scan.vapour.mass / total;
                const double wS = scan.solid.mass / total;
                if (!(wV > 0.0) && !(wS > 0.0)) return Finish(kL);
                // Vapour and solid join by their share of the total mass: 0.5 liquid at 0.2 and
                // 0.5 vapour at 0.03 give 0.1 + 0.015 = 0.115.
                double k = kL * liquidShare;
                if (wV > 0.0) k += wV * scan.vapour.conductivity;
                if (wS > 0.0) k += wS * scan.solid.conductivity;
                return Finish(k);
            }
        }
    }

    PhaseValue value(propertyId_), weight(secondaryId_);
    const bool weighted = secondaryId_ >= 0 && secondaryId_ < FlashPhase::kRecordCount;
    double num = 0.0, den = 0.0;
    bool any = false;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        const double s = weighted ? weight(*phase, access) : 1.0;
        if (!IsUsableValue(v) || !IsUsableValue(s)) return Missing(IsUsableValue(v) ? s : v);
        num += v * s * phase->Fraction();
        den += s * phase->Fraction();
        any = true;
    }
    if (!any) return kNotSetValue;
    const double p = parameter_;
    // An exponent near zero would make 1 / p overflow, so q takes a huge number of the same sign.
    const double q = std::fabs(p) <= kTinyNumber ? (p < 0.0 ? -kHugeNumber : kHugeNumber) : 1.0 / p;
    const double m = GuardedDivide(num, den);
    // The negated comparison also catches NaN, which is a failure. A zero or negative mean gives
    // 0, because the logarithm below needs a positive argument.
    if (!(m > 0.0)) return std::isnan(m) ? kNotSetValue : 0.0;
    // Within these limits a positive q keeps the power below 100^20 = 1e40. Larger cases go
    // through the logarithm and BoundedExp: m 200 with q 2 becomes exp(10.597), about 40000.
    if (m < 100.0 && q < 20.0) return Finish(std::pow(m, q));
    return Finish(BoundedExp(std::log(m) * q));
}

void TCondFlexMixing::GetInfo(int& code, std::span<double> parameters) const
{
    code = code_;
    WriteParameter(parameters, 0, mode_);
}

double DpDvMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    PhaseValue kappa(kStdIsothermalCompressibility), mw(kStdMolecularWeight), rho(kStdMassDensity);
    double sum = 0.0;
    bool any = false;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double k = kappa(*phase, access);
        const double m = mw(*phase, access);
        const double d = rho(*phase, access);
        // Unlike the rules that use Missing, this one reports an undefined phase value as
        // kNotSetValue too.
        if (!IsUsableValue(k) || !IsUsableValue(m) || !IsUsableValue(d)) return kNotSetValue;
        // Fraction times m / d is the phase's volume, and k times that is its volume response to
        // pressure. These responses add up over the phases, whereas the slopes dP/dV do not, hence
        // the sum first and the inverse at the end.
        sum += k * phase->Fraction() * m / d;
        any = true;
    }
    if (!any) return kNotSetValue;
    return Finish(1.0 / sum);
}

double VolumeMixing::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    PhaseValue value(propertyId_), mw(kStdMolecularWeight), rho(kStdMassDensity);
    double num = 0.0, den = 0.0;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        const double m = mw(*phase, access);
        const double d = rho(*phase, access);
        if (!IsUsableValue(v) || !IsUsableValue(m) || !IsUsableValue(d)) return kNotSetValue;
        // The weight is the phase's volume: fraction 0.5, m 20 and d 10 give w = 1. With a second
        // phase of w = 3, values 10 and 20 mix to 70 / 4 = 17.5.
        const double w = phase->Fraction() * m / d;
        num += w * v;
        den += w;
    }
    if (den == 0.0) return kNotSetValue;
    return Finish(num / den);
}

double SpeedOfSoundFromDpDv::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    PhaseValue dpdv(kStdDPdVt);
    double num = 0.0, den = 0.0, pressure = 0.0, temperature = 0.0;
    // Starting at the vapour position keeps earlier positions out of the mean; the solid is
    // blended in at the end.
    for (int pos = FlashPhaseSet::kVapour; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double d = dpdv(*phase, access);
        if (!IsUsableValue(d)) return kNotSetValue;
        num += phase->Fraction() * d;
        den += phase->Fraction();
        // The last phase visited supplies pressure and temperature, which presumes that the phases
        // share them.
        pressure = phase->Pressure();
        temperature = phase->Temperature();
    }
    if (!(den > 0.0)) return kNotSetValue;
    const double meanDpDv = num / den;

    // The bulk values are those of the fluid phases: the solid is taken out
    // for their duration and blended in afterwards.
    FlashPhase* solid = Product(phases, FlashPhaseSet::kSolid);
    const double betaS = solid ? solid->Fraction() : 0.0;
    // The guard must be built before the fraction is zeroed, since it saves what it finds. It also
    // puts the solid back when a bulk evaluation throws.
    FractionGuard guard(solid);
    if (solid) {
        solid->SetFraction(0.0);
        solid->SetPresenceState(FlashPhase::kPresentWhenFractionPositive);
    }
    auto bulk = [&](int id) {
        const ObjPropVar* var = GetStdPropertyVar(id);
        return var ? ObjPropVar::GetBulkValue(*var, access, phases) : kNotSetValue;
    };
    const double cp = bulk(kStdCp);
    const double z = bulk(kStdZFactor);
    const double cv = bulk(kStdCv);
    const double mw = bulk(kStdMolecularWeight);
    // Restored as soon as the bulk values are read, so that the returns and the solid's own
    // evaluation below see the phase set unchanged. betaS was read before the zeroing and stays
    // valid.
    guard.Restore();
    if (!IsUsableValue(cp) || !IsUsableValue(z) || !IsUsableValue(cv) || !IsUsableValue(mw)) return kNotSetValue;

    // Molar volume from the bulk Z-factor. The next step uses c^2 = -(cp / cv) v^2 (dP/dv) / M,
    // where fabs keeps the root real whichever sign the slope carries.
    const double v = z * kGasConstant * temperature / pressure;
    // 1000 converts kPa to Pa.
    const double c = Finish(std::sqrt(std::fabs(-1000.0 * cp / cv * v * v * meanDpDv / mw)));
    if (!IsUsableValue(c) || !solid) return c;
    int slot = -1;
    const double cS = GetPhasePropertyValue(kStdSpeedOfSound, *solid, access, slot, kHintLiquidLike);
    if (!IsUsableValue(cS)) return kNotSetValue;
    // Blended by phase fraction: betaS 0.2 with cS 3000 and c 1000 gives 600 + 800 = 1400.
    return Finish(betaS * cS + (1.0 - betaS) * c);
}

double MaxPhaseValue::Mix(const FlashPhaseSet& phases, FlashPkgAccess& access) const
{
    if (phases.Count() <= 1) return kNotSetValue;
    PhaseValue value(propertyId_);
    double best = kNotSetValue;
    bool any = false;
    for (int pos = 1; pos < phases.Count(); ++pos) {
        FlashPhase* phase = Product(phases, pos);
        if (!phase) continue;
        const double v = value(*phase, access);
        if (!IsUsableValue(v)) return Missing(v);
        // The first value is taken through any, not by comparison, so the marker in best does not
        // compete with real values.
        if (!any || v > best) best = v;
        any = true;
    }
    return any ? Finish(best) : kNotSetValue;
}

// The three arguments go to each rule whether its Mix reads them or not; DpDvMixing, for one,
// reads none. A new rule needs its case here, and callers must expect null for an unknown code.
std::unique_ptr<MixedProp> CreateMixingRule(int code, int propertyId, int secondaryId, double parameter)
{
    switch (code) {
    case MixedProp::kMoleMixing: return std::make_unique<MoleMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kMassMixing: return std::make_unique<MassMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kPowerMixing: return std::make_unique<PowerMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kInverseMixing: return std::make_unique<InverseMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kDensityMixing: return std::make_unique<DensityMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kSurTenMixing: return std::make_unique<SurTenMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kSpeedOfSoundMixing:
        return std::make_unique<SpeedOfSoundMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kMoleDivisionMixing:
        return std::make_unique<MoleDivisionMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kViscosityFlexMixing:
        return std::make_unique<ViscosityFlexMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kTCondFlexMixing:
        return std::make_unique<TCondFlexMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kDpDvMixing: return std::make_unique<DpDvMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kVolumeMixing: return std::make_unique<VolumeMixing>(propertyId, secondaryId, parameter);
    case MixedProp::kSpeedOfSoundFromDpDv:
        return std::make_unique<SpeedOfSoundFromDpDv>(propertyId, secondaryId, parameter);
    case MixedProp::kMaxPhaseValue: return std::make_unique<MaxPhaseValue>(propertyId, secondaryId, parameter);
    default: return nullptr;
    }
}
