/*
 * Turns the cubic equation's molar volume into one corrected towards Rackett liquid volumes. Two
 * shift properties fit a value per compound at a reference state, store it in a package row and
 * later mix it by composition: one fits as each compound is added, the other on its first
 * evaluation after the compound list changes. The translated volume evaluates the package's Z
 * factor, then the second shift, and adds them. Row and property indices come from Bind, so it has
 * to run before a fit or evaluation can give a value. Results are cached against the package's
 * state stamps, and -12321.0 marks a missing value.
 */
#include "models/pengrobinson/TovTranslatedPengRobinsonV.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "models/cubic/CubicVolumetric.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/PackageStateGuard.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "models/transport/TovRackettVolume.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TOVPRPeneloux, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRPenelouxMathias, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovTranslatedPengRobinsonV, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr int kLiquidPhaseType = 1;
constexpr int kZFactorStdId = 1;

// First of the names that the package has.
int FirstProperty(TOVPropertyPackage* p, std::initializer_list<const char*> names)
{
    // The order of the names is the order of preference. Finding none is left to the caller to
    // judge.
    for (const char* name : names) {
        const int index = p->GetPropertyIndex(name);
        if (index != TOVProperty::kNotFound) return index;
    }
    return TOVProperty::kNotFound;
}

double Scalar(TOVPropertyPackage* p, int index)
{
    TOVProperty* property = p->GetPropertyAt(index);
    // An absent property gives -12321.0, the same marker the classes below return when they have
    // no result, so callers handle both cases with one test.
    return property != nullptr ? property->CalculateScalar() : -12321.0;
}

// Unit vector of compound k in a buffer of the package's state length.
const double* UnitVector(TOVPropertyPackage* p, std::vector<double>& unit, int k)
{
    // Sized to the larger of the two counts so that a reader going by either stays inside the
    // buffer. An index out of range leaves all entries zero. The returned pointer belongs to the
    // caller's vector and holds only until that vector is next assigned.
    unit.assign(static_cast<size_t>(std::max(p->GetStateArrayLength(), p->GetCompoundCount())), 0.0);
    if (k >= 0 && k < static_cast<int>(unit.size())) unit[static_cast<size_t>(k)] = 1.0;
    return unit.data();
}

}  // namespace

// --- constant Peneloux shift ---------------------------------------------------

void TOVPRPeneloux::Bind()
{
    // Without a package the indices stay kNotFound, which the other methods test before they read
    // a row.
    if (bound_ != 0 || package_ == nullptr) return;
    // Tc always; the boiling point only below Tc 350 K, judged per compound
    // where the shift is made.
    RequireConstants({"CriticalTemperature"});
    cRow_ = tov::RequireCompoundRow(package_, Name(), "PengRobinson_c");
    tcRow_ = tov::RequireCompoundRow(package_, Name(), "CriticalTemperature");
    tbRow_ = tov::RequireCompoundRow(package_, Name(), "NormalBoilingPoint");
    rackett_ = tov::RequirePropertyIndex(package_, Name(), "TovRackettVolume");
    z_ = tov::RequirePropertyIndex(package_, Name(), "TOVPRZ");
    bound_ = 1;
}

void TOVPRPeneloux::OnCompoundAdded(int k)
{
    if (package_ == nullptr || cRow_ == kNotFound) return;
    const double Tc = package_->CompoundDoubleValue(k, tcRow_);
    // A compound with Tc 300 K is fitted at its normal boiling point, one with Tc 500 K at the cap
    // of about 288.7 K, so a missing boiling point matters only to the first.
    const double Tref = Tc < 350.0 ? package_->CompoundDoubleValue(k, tbRow_) : kPenelouxReferenceTemperatureCap;
    double c = -12321.0;
    if (IsUsableValue(Tc) && IsUsableValue(Tref)) {
        // The guard lives only inside this block, so the caller's state is back before the shift
        // is stored below. The whole state must be set before the two evaluations, since both read
        // it from the package.
        tov::PackageStateGuard guard(package_, saved_);
        package_->SetComposition(UnitVector(package_, unit_, k));
        package_->SetTemperature(Tref);
        package_->SetPressure(kPenelouxReferencePressure);
        package_->SetPhaseType(kLiquidPhaseType);
        const double vr = Scalar(package_, rackett_);
        const double Zv = Scalar(package_, z_);
        // With Tref 288.7 K and Z 0.005 the equation's volume is 0.005 * 8.314 * 288.7 / 101.325 =
        // 0.1184; a Rackett volume of 0.115 then gives c = -0.0034 m3/kmol.
        c = vr - Zv * kGasConstant * Tref / kPenelouxReferencePressure;
    }
    // Stored even when no fit was possible: the marker overwrites any earlier value, and
    // CalculateScalar refuses a mixture in which that compound is present.
    package_->SetCompoundDoubleValue(k, cRow_, c);
    bound_ = 1;
    Invalidate();
}

double TOVPRPeneloux::CalculateScalar()
{
    if (package_ == nullptr || cRow_ == kNotFound) return scalarResult_ = -12321.0;
    // The stored shifts do not vary with temperature or pressure, so only a change of composition
    // calls for a new sum.
    if (!RefreshStamps(kDependsOnComposition)) return scalarResult_;
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double c = 0.0;
    for (int i = 0; x != nullptr && i < n; ++i) {
        // Written as a negated test so that a NaN fraction is skipped as well as a zero or
        // negligible one.
        if (!(x[i] > 1e-38)) continue;
        // A compound whose shift could not be made (no boiling point) leaves
        // the mixture without one.
        const double ci = package_->CompoundDoubleValue(i, cRow_);
        if (!IsUsableValue(ci)) return scalarResult_ = -12321.0;
        c += x[i] * ci;
    }
    return scalarResult_ = c;
}

// --- Peneloux-Mathias shift ----------------------------------------------------

void TOVPRPenelouxMathias::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // What every compound's shift is made from; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "CriticalVolume", "NormalBoilingPoint"});
    mRow_ = tov::RequireCompoundRow(package_, Name(), "PengRobinson_m");
    tcRow_ = tov::RequireCompoundRow(package_, Name(), "CriticalTemperature");
    pcRow_ = tov::RequireCompoundRow(package_, Name(), "CriticalPressure");
    vcRow_ = tov::RequireCompoundRow(package_, Name(), "CriticalVolume");
    tbRow_ = tov::RequireCompoundRow(package_, Name(), "NormalBoilingPoint");
    casRow_ = package_->GetStringConstantIndex("CASN");
    rackett_ = tov::RequirePropertyIndex(package_, Name(), "TovRackettVolume");
    // Both lists name the families in the same order but are searched separately, so the pair
    // found need not belong together; PureReference checks that before it uses the pure entries.
    z_ = FirstProperty(package_, {"TovStdPengRobinsonZFactor", "KYRPengRobinsonHVZFactor", "TovGPAPengRobinsonZFactor",
                                  "TovWaterPengRobinsonZFactor", "KYRPhysicalSolventZFactor"});
    dPdV_ = FirstProperty(package_, {"TovStdPengRobinsondPdVt", "KYRPengRobinsonHVdPdVt", "TovGPAPengRobinsondPdVt",
                                     "TovWaterPengRobinsondPdVt", "KYRPhysicalSolventdPdVt"});
    if (z_ == kNotFound || dPdV_ == kNotFound)
        throw KYRException(Name() + " needs a Peng-Robinson Z factor and its dPdVt property, "
                                    "which the package does not have");
    bound_ = 1;
}

void TOVPRPenelouxMathias::Changed()
{
    // The arrays m_, vc_, vcEos_ and kind_ are indexed by compound position, so adding, deleting,
    // exchanging or moving a compound makes them stale. The next CalculateScalar refits them all.
    prepared_ = false;
    bound_ = 1;
    Invalidate();
}

void TOVPRPenelouxMathias::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    Changed();
}
void TOVPRPenelouxMathias::OnCompoundDeleted(int) { Changed(); }
void TOVPRPenelouxMathias::OnCompoundsExchanged(int, int) { Changed(); }
void TOVPRPenelouxMathias::OnCompoundMoved(int, int) { Changed(); }

void TOVPRPenelouxMathias::Prepare()
{
    if (package_ == nullptr || mRow_ == kNotFound) return;
    const int n = std::max(package_->GetCompoundCount(), 0);
    const size_t sz = static_cast<size_t>(n);
    m_.assign(sz, 0.0);
    vc_.assign(sz, 0.0);
    vcEos_.assign(sz, 0.0);
    kind_.assign(sz, kOrdinary);
    {
        // Only the temperature moves: each compound's reference volume, Z and
        // dP/dV come from pure entries by argument where every one has them.
        tov::TemperatureRestorer restoreT(*package_);
        // Declared after restoreT and therefore destroyed before it. The guard is created when the
        // temperature is already a reference one, so restoreT must act last to bring back the
        // caller's temperature.
        std::optional<tov::PackageStateGuard> excursion;
        for (int i = 0; i < n; ++i) {
            const double tb = package_->CompoundDoubleValue(i, tbRow_);
            const double Ti = tb < kPenelouxReferenceTemperatureCap ? tb : kPenelouxReferenceTemperatureCap;
            package_->SetTemperature(Ti);
            double vr = 0.0, Zv = 0.0, dpdv = 0.0;
            if (!PureReference(i, vr, Zv, dpdv)) {
                // A rule without a pure entry: compound i at the unit composition.
                if (!excursion) {
                    // Made once, for the first compound that needs it, and kept until the loop
                    // ends. Pressure and phase type therefore stay at the reference for later
                    // compounds, which change only temperature and composition.
                    excursion.emplace(package_, saved_);
                    package_->SetPressure(kPenelouxReferencePressure);
                    package_->SetPhaseType(kLiquidPhaseType);
                }
                package_->SetComposition(UnitVector(package_, unit_, i));
                vr = Scalar(package_, rackett_);
                Zv = Scalar(package_, z_);
                dpdv = Scalar(package_, dPdV_);
            }
            const double V = Zv * kGasConstant * Ti / kPenelouxReferencePressure;
            // Weight of the critical-volume term, from the slope of the isotherm. A flat isotherm
            // (dP/dV = 0) gives 1, an ideal gas with dP/dV = -RT/V^2 gives 0.41 / 1.41 = 0.291,
            // and a stiff liquid gives nearly 0. CalculateScalar repeats the expression and
            // constant for the mixture, so change both together.
            const double delta = 0.41 / (0.41 - dpdv * V * V / (kGasConstant * Ti));
            const double Tc = package_->CompoundDoubleValue(i, tcRow_);
            const double Pc = package_->CompoundDoubleValue(i, pcRow_);
            const double Vc = package_->CompoundDoubleValue(i, vcRow_);
            vc_[i] = Vc;
            vcEos_[i] = 3.946 * 0.646859542 * Tc / Pc;
            // A reference without a value (no Rackett constants) leaves the
            // compound without a shift, not one made from the marker.
            const bool usable = IsUsableValue(vr) && IsUsableValue(Zv) && IsUsableValue(dpdv);
            // Solves the return expression of CalculateScalar for s, so that the pure compound
            // meets its Rackett volume at the reference state. With vr 0.10, V 0.11, delta 0.01
            // and Vc - vcEos = -0.02, m = (-0.01 + 0.0002) / 0.99 = -0.0099, and the shift comes
            // back as -0.0099 + 0.01 * (-0.02 + 0.0099) = -0.01.
            const double m = usable ? (vr - V - delta * (Vc - vcEos_[i])) / (1.0 - delta) : kUndefinedValue;
            package_->SetCompoundDoubleValue(i, mRow_, m);
        }
    }
    for (int i = 0; i < n; ++i) {
        m_[i] = package_->CompoundDoubleValue(i, mRow_);
        const std::string cas = casRow_ != kNotFound ? package_->CompoundStringValue(casRow_, i) : std::string();
        kind_[i] = cas == GetKnownCompoundCAS(0)    ? kWater
                   : cas == GetKnownCompoundCAS(26) ? kEG
                   : cas == GetKnownCompoundCAS(27) ? kDEG
                   : cas == GetKnownCompoundCAS(28) ? kTEG
                                                    : kOrdinary;
    }
    if (matrix_ != nullptr && matrix_->GetMatrixCount() >= 1) {
        const int nm = std::min(n, matrix_->GetCompoundCount());
        const auto diagonal = [this](int j) {
            for (int p = 0; p < 2; ++p) matrix_->SetParameter(j, j, p, 0.0, "Main Diagonal");
        };
        // Only pairs without a value are filled, so entered parameters survive a refit. Both
        // directions are written because the excess sum reads (i, j) and (j, i) separately. A zero
        // makes the exponential 1 and adds no excess.
        ForEachMissingPair(*matrix_, nm, diagonal, [this](int j, int k) {
            for (int p = 0; p < 2; ++p) {
                matrix_->SetParameter(j, k, p, 0.0, "Set To Zero by Default");
                matrix_->SetParameter(k, j, p, 0.0, "Set To Zero by Default");
            }
        });
    }
    prepared_ = true;
}

bool TOVPRPenelouxMathias::PureReference(int i, double& vr, double& Zv, double& dpdv)
{
    // The temperature as the package holds it (a missing boiling point is
    // stored as the smallest state).
    const double T = package_->GetTemperature();
    auto* rackett = dynamic_cast<TovRackettVolume*>(package_->GetPropertyAt(rackett_));
    auto* z = dynamic_cast<CubicZFactor*>(package_->GetPropertyAt(z_));
    const auto* dPdV = dynamic_cast<const CubicdPdVt*>(package_->GetPropertyAt(dPdV_));
    const int count = std::max(package_->GetStateArrayLength(), package_->GetCompoundCount());
    CubicZFactor::PureCompound p;
    // The pure entries are used only if dP/dV is built on this very Z factor, since p carries that
    // factor's pure result into PureValue. On false the outputs are untouched and Prepare
    // evaluates at a unit composition instead.
    if (rackett == nullptr || z == nullptr || dPdV == nullptr || dPdV->ZFactor() != z || i >= count ||
        !z->EvaluatePureCompound(i, kPenelouxReferencePressure, kLiquidPhaseType, p))
        return false;
    vr = rackett->VolumeAt(UnitVector(package_, unit_, i), T, kPenelouxReferencePressure, kLiquidPhaseType);
    Zv = p.Z;
    dpdv = dPdV->PureValue(p, T, kPenelouxReferencePressure);
    return true;
}

void TOVPRPenelouxMathias::NoteLackingShift(int i)
{
    // A compound without the constants of its own reference spoils every
    // compound's (the pure Z sums keep its terms at a fraction of 0); else
    // compound i's reference volume names what it lacks.
    RequiredConstants* own = Requirements();
    const int n = package_->GetCompoundCount();
    const int first = own != nullptr ? own->FirstLacking(*package_, nullptr, n) : -1;
    if (first >= 0) {
        package_->NoteModelFailure(own->LackingText(*package_, first, Name()));
        return;
    }
    auto* rackett = dynamic_cast<TovRackettVolume*>(package_->GetPropertyAt(rackett_));
    const double vr = rackett != nullptr ? rackett->VolumeAt(UnitVector(package_, unit_, i), package_->GetTemperature(),
                                                             kPenelouxReferencePressure, kLiquidPhaseType)
                                         : kUndefinedValue;
    // The general message is added when the Rackett volume is usable, and so does not explain the
    // lack, or when no reason is on record; otherwise the recorded text stands.
    if (IsUsableValue(vr) || package_->ModelFailureText().empty())
        package_->NoteModelFailure(Name() + ": compound at position " + std::to_string(i) +
                                   " has no volume shift (its reference liquid has no volume, Z or dP/dV)");
}

double TOVPRPenelouxMathias::CalculateScalar()
{
    if (package_ == nullptr || mRow_ == kNotFound) return scalarResult_ = -12321.0;
    // Comes before the stamp check because the fit moves the package temperature, and possibly the
    // whole state, and rewrites the stored shifts.
    if (!prepared_) Prepare();
    if (!RefreshStateStamps()) {
        // Each evaluation without a value says why, cached or not: the
        // reason is asked once, in Prepare, and the caller may have cleared it.
        if (lacking_ >= 0) NoteLackingShift(lacking_);
        return scalarResult_;
    }
    lacking_ = -1;
    const double* x = package_->GetComposition();
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(),
                            static_cast<int>(m_.size())});
    if (x == nullptr) return scalarResult_ = -12321.0;
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    double s = 0.0, vcMix = 0.0, vcEosMix = 0.0;
    for (int i = 0; i < n; ++i) {
        double m = m_[i];
        // For these four compounds a function of temperature replaces the fitted value, even one
        // that could not be made. Water at 300 K gets 0.650892 / 300 - 0.00527731 = -0.00311.
        // Their critical volumes still enter the sums below.
        switch (kind_[i]) {
        case kWater: m = 0.650892 / T - 0.00527731; break;
        case kEG: m = 0.00050847 - 1.51853 / T; break;
        case kDEG: m = -0.011102 - 1.65768 / T; break;
        case kTEG: m = 0.00538985 - 4.77257 / T; break;
        default: break;
        }
        if (!IsUsableValue(m)) {
            // An absent compound without a shift does no harm; a present one leaves the whole
            // mixture without a value, and its position is kept so that cached calls can repeat
            // the reason.
            if (!(x[i] > 1e-38)) continue;
            lacking_ = i;
            NoteLackingShift(i);
            return scalarResult_ = kUndefinedValue;
        }
        s += x[i] * m;
        vcMix += x[i] * vc_[i];
        vcEosMix += x[i] * vcEos_[i];
    }
    if (matrix_ != nullptr && matrix_->GetMatrixCount() >= 1) {
        static const double kTiny = std::exp(-150.0);
        const int nm = std::min(n, matrix_->GetCompoundCount());
        const bool twoPanes = matrix_->GetMatrixCount() >= 2;
        const double* block = matrix_->ValueBlock();
        const int rs = matrix_->RowStride();
        const int bs = matrix_->BlockStride();
        for (int i = 0; i < nm; ++i) {
            if (!(x[i] > 1e-38)) continue;
            double sum = 0.0;
            for (int j = 0; j < nm; ++j) {
                const int c = j + i * rs;
                // Row i, column j: the first pane holds the constant part and the second, if there
                // is one, the part divided by temperature.
                const double e = block[c] + (twoPanes ? block[c + bs] / T : 0.0);
                sum += x[j] * (e == 0.0 ? 1.0 : BoundedExp(e));
            }
            // Adds x_i ln(sum_j x_j exp(e_ij)). Two compounds at 0.5 with both cross terms 0.02
            // give sums of 1.0101 and add 0.01005 in all. The tolerance keeps rounding in the
            // fractions from adding a false excess, and the floor of -150 bounds the logarithm of
            // a vanishing sum.
            if (std::fabs(sum - 1.0) > 1e-14) s += x[i] * (sum < kTiny ? -150.0 : std::log(sum));
        }
    }
    const double Zv = Scalar(package_, z_);
    const double V = Zv * kGasConstant * T / P;
    const double dpdv = Scalar(package_, dPdV_);
    const double delta = 0.41 / (0.41 - dpdv * V * V / (kGasConstant * T));
    // Blends the two shifts: s alone when delta is 0, the critical-volume difference vcMix -
    // vcEosMix alone when delta is 1.
    return scalarResult_ = s + delta * (vcMix - vcEosMix - s);
}

// --- translated volume -----------------------------------------------------------

void TovTranslatedPengRobinsonV::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    z_ = package_->GetStdPropertyIndex(kZFactorStdId);
    // The shift is optional, unlike the partners of the classes above: without it CalculateScalar
    // returns the plain equation volume.
    shift_ = package_->GetPropertyIndex("TOVPRPenelouxMathias");
    bound_ = 1;
}

void TovTranslatedPengRobinsonV::OnCompoundAdded(int) { MatrixCompoundAdded(); }

double TovTranslatedPengRobinsonV::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    // The association table may be filled after this class was bound.
    if (z_ == kNotFound) z_ = package_->GetStdPropertyIndex(kZFactorStdId);
    // Looked up ahead of the stamp check, so a package without a Z factor gets the marker rather
    // than a cached volume.
    TOVProperty* z = package_->GetPropertyAt(z_);
    if (z == nullptr) return scalarResult_ = -12321.0;
    if (!RefreshStateStamps()) return scalarResult_;
    const double Zv = z->CalculateScalar();
    if (Zv == -12321.0) return scalarResult_ = -12321.0;
    const double v = Zv * kGasConstant * package_->GetTemperature() / package_->GetPressure();
    TOVProperty* shift = package_->GetPropertyAt(shift_);
    if (shift == nullptr) return scalarResult_ = v;
    const double c = shift->CalculateScalar();
    // A shift without a value leaves the volume without one.
    if (!IsUsableValue(c)) return scalarResult_ = kUndefinedValue;
    const double translated = v + c;
    // A volume of 0.02 with a shift of -0.03 would come out at -0.01, so 0.02 is returned
    // unshifted.
    return scalarResult_ = translated > 0.0 ? translated : v;
}
