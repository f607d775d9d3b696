/*
 * Supplies thermodynamic and transport properties of a property package by calling the REFPROP
 * library. One class serves the different properties and branches on its kind: scalar kinds go
 * through CalculateScalar, the logarithmic fugacity and activity kinds through CalculateVector.
 * Before library calls, Prologue makes sure that the library's single global mixture is the one of
 * this package. Several kinds build on sibling properties found by index, so Bind must have run
 * first: density comes from the Z factor, and activity from fugacity coefficients.
 */
#include "models/refprop/KYRRefPropProperty.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "foundation/numerics/SafeMath.h"
#include "platform/RefPropLibrary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRRefPropZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropViscosity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropThermalCond, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropSurfaceTension, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRRefPropLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr int kSlots = tov::kRefPropMaxFluids;
// The library is told 255 while the buffer holds one byte more and starts zeroed, so the text
// keeps a terminator.
constexpr size_t kMessageLength = 255;

// Numbers start at 1 and are not reused, so a new object cannot be mistaken for an earlier one
// that lived at the same address.
uint64_t NextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

void LogRefusal(const std::string& message)
{
    Logger::Write(message, Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRRefProp"), kLogError);
}

// Refusals of the binding go to the package logger, once per reason.
[[maybe_unused]] const bool kSinkInstalled = [] {
    // Runs during static initialisation, before any property exists; the constant serves to
    // trigger the call and its value is not read.
    tov::SetRefPropLogSink(&LogRefusal);
    return true;
}();

struct Message {
    char text[kMessageLength + 1] = {};
};

}  // namespace

KYRRefPropProperty::KYRRefPropProperty(TOVPropertyPackage* package, const std::string& name, Kind kind)
    : TOVProperty(package, name), kind_(kind), serial_(NextSerial())
{
}

void KYRRefPropProperty::Bind()
{
    if (package_ == nullptr) return;
    // Indices are looked up by name once and used by the calculations afterwards.
    zIndex_ = package_->GetPropertyIndex("KYRRefPropZFactor");
    // These links form a chain: the standard-state fugacity rests on the fugacity, which rests on
    // the fugacity coefficient, as does the activity coefficient.
    const char* sibling = kind_ == kLnFug || kind_ == kLnActCoef ? "KYRRefPropLnFugCoef"
                          : kind_ == kLnStdStateFug              ? "KYRRefPropLnFug"
                                                                 : nullptr;
    if (sibling != nullptr) siblingIndex_ = package_->GetPropertyIndex(sibling);
    // The library returns full values, from which the ideal-gas part is subtracted; this index
    // tells which property supplies that part.
    if (kind_ == kEnthalpy) idealIndex_ = package_->GetStdPropertyIndex(kStdIdealGasEnthalpy);
    if (kind_ == kEntropy) idealIndex_ = package_->GetStdPropertyIndex(kStdIdealGasEntropy);
    if (kind_ == kCv || kind_ == kCp) idealIndex_ = package_->GetStdPropertyIndex(kStdIdealGasCp);
    ResizeArrays();
    // The Z factor records its package each time and leaves the bound flag alone.
    if (kind_ != kZFactor) bound_ = 1;
}

// Drops stored results as well as setting lengths: results become undefined and work arrays zero.
// Without a package the arrays are empty.
void KYRRefPropProperty::ResizeArrays()
{
    const size_t n = package_ != nullptr ? static_cast<size_t>(package_->GetCompoundCount()) : 0;
    liquid_.assign(n, kUndefinedValue);
    vapour_.assign(n, kUndefinedValue);
    saved_.assign(n, 0.0);
    mixture_.assign(n, 0.0);
    unit_.assign(n, 0.0);
}

void KYRRefPropProperty::OnCompoundAdded(int index)
{
    // The base class goes first; the arrays are then sized from the package's count, not from the
    // index.
    TOVProperty::OnCompoundAdded(index);
    ResizeArrays();
    if (kind_ == kZFactor || kind_ == kViscosity || kind_ == kThermalCond || kind_ == kSurfaceTension || kind_ == kLnFugCoef)
        bound_ = 1;
}
void KYRRefPropProperty::OnCompoundDeleted(int index) { OnCompoundAdded(index); }
// The number of compounds is unchanged, but the arrays are refilled so that no result stays under
// the wrong compound.
void KYRRefPropProperty::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    ResizeArrays();
}
void KYRRefPropProperty::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    ResizeArrays();
}

// A Z factor returns itself. Other kinds get null when the index leads to nothing or to an object
// of another class, and callers test for that.
KYRRefPropZFactor* KYRRefPropProperty::Z() const
{
    if (kind_ == kZFactor) return static_cast<KYRRefPropZFactor*>(const_cast<KYRRefPropProperty*>(this));
    return package_ != nullptr ? dynamic_cast<KYRRefPropZFactor*>(package_->GetPropertyAt(zIndex_)) : nullptr;
}

bool KYRRefPropProperty::Prologue()
{
    if (package_ == nullptr) return false;
    const int n = package_->GetCompoundCount();
    // The composition arrays hold 20 values: more compounds are never passed.
    if (n > kSlots || n < 1) return false;
    KYRRefPropZFactor* z = Z();
    // The Z factor's serial stands for the whole package, so its properties share one set-up.
    // Without a Z factor the object's own serial is used.
    const uint64_t serial = z != nullptr ? z->Serial() : serial_;
    tov::RefPropConfiguration& last = tov::RefPropLastConfiguration();
    // The library holds one mixture for the process. Evaluating two packages in turn therefore
    // sets it up again at every switch, while repeated calls within one package skip this work.
    if (last.serial != serial || last.count != n) {
        std::vector<tov::RefPropFluid> fluids;
        const int cas = package_->GetStringConstantIndex("CASN"), name = package_->GetStringConstantIndex("Name");
        for (int i = 0; i < n; ++i) fluids.push_back({package_->CompoundStringValue(cas, i), package_->CompoundStringValue(name, i)});
        std::string dbPath;
        GetTovDBPathStringFromConst(dbPath, nullptr, "DBPath");
        tov::SetupRefPropMixture(fluids, dbPath);
        // Recorded whatever the outcome: a failed set-up waits for the next change.
        last.serial = serial;
        last.count = n;
    }
    // Callers dereference the entry table right after a true result, so this must be called, and
    // its result tested, before any library call.
    return tov::RefPropEntries() != nullptr;
}

void KYRRefPropProperty::Composition(double* z) const
{
    // The library reads the full fixed-length array, so the slots beyond the compound count must
    // be zero.
    std::fill(z, z + kSlots, 0.0);
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), kSlots);
    for (int i = 0; i < n && x != nullptr; ++i) z[i] = x[i];
}

// REFPROP numbers the phases 1 for liquid and 2 for vapour, while the package uses 0 for vapour.
int KYRRefPropProperty::PhaseCode() const { return package_->GetPhaseType() != 0 ? 1 : 2; }

bool KYRRefPropProperty::DensityFromZ(double& D)
{
    KYRRefPropZFactor* z = Z();
    if (z == nullptr) return false;
    // Evaluates the Z factor at the current state, which includes a density solution by the
    // library. A failure there comes back as the undefined value.
    const double Zv = z->CalculateScalar();
    // An undefined Z never becomes a negative density passed to the library.
    if (Zv == kUndefinedValue || !(Zv > 0.0)) return false;
    // From Z = P / (D R T). With Z = 1, P = 100 and R T = 2500 the density is 0.04.
    D = package_->GetPressure() / (Zv * kR * package_->GetTemperature());
    return true;
}

double KYRRefPropProperty::CalculateScalar()
{
    // Relies on the order of the kinds: those from kLnFugCoef on have vector results, and for them
    // the stored scalar is returned unchanged.
    if (kind_ >= kLnFugCoef) return scalarResult_;
    // A vapour has no surface tension: 0, with or without the library.
    if (kind_ == kSurfaceTension && package_ != nullptr && package_->GetPhaseType() == 0) return scalarResult_ = 0.0;
    if (!Prologue()) return scalarResult_ = kUndefinedValue;
    const tov::RefPropEntryPoints& e = *tov::RefPropEntries();
    double T = package_->GetTemperature(), P = package_->GetPressure();
    double z[kSlots];
    Composition(z);
    double D = 0.0;
    Message m;
    auto tprho = [&]() {
        // The error code starts nonzero, so a call that leaves it unwritten counts as failed. The
        // guess flag 0 tells the library that D holds no starting value.
        int kph = PhaseCode(), guess = 0, ierr = -191;
        e.TPRHOdll(&T, &P, z, &kph, &guess, &D, &ierr, m.text, kMessageLength);
        return ierr == 0;
    };
    auto ideal = [&]() {
        TOVProperty* p = package_->GetPropertyAt(idealIndex_);
        // A missing ideal-gas property counts as 0, and the library's full value is then returned.
        return p != nullptr ? p->CalculateScalar() : 0.0;
    };
    switch (kind_) {
    case kZFactor:
        // The Z factor must solve for the density itself: DensityFromZ would call this same object
        // again without end.
        if (!tprho()) return scalarResult_ = kUndefinedValue;
        return scalarResult_ = P / (D * kR * T);
    case kVolume: {
        KYRRefPropZFactor* zf = Z();
        const double Zv = zf != nullptr ? zf->CalculateScalar() : kUndefinedValue;
        // Volume needs no density call of its own, since V = Z R T / P.
        return scalarResult_ = Zv == kUndefinedValue ? kUndefinedValue : Zv * kR * T / P;
    }
    case kEnthalpy: {
        if (!tprho()) return scalarResult_ = kUndefinedValue;
        double h = 0.0;
        e.ENTHALdll(&T, &D, z, &h);
        return scalarResult_ = h - ideal();
    }
    default:
        break;
    }
    // The kinds left over take their density from the Z factor, so they agree with the phase and
    // state it solved.
    if (!DensityFromZ(D)) return scalarResult_ = kUndefinedValue;
    switch (kind_) {
    case kEntropy: {
        double s = 0.0;
        e.ENTROdll(&T, &D, z, &s);
        return scalarResult_ = s - ideal();
    }
    case kCv:
    case kCp: {
        double cv = 0.0, cp = 0.0;
        e.CVCPdll(&T, &D, z, &cv, &cp);
        return scalarResult_ = (kind_ == kCv ? cv : cp) - ideal();
    }
    case kdPdVt: {
        double dPdD = 0.0;
        e.DPDDdll(&T, &D, z, &dPdD);
        // With V = 1/D the chain rule gives dP/dV = -D² dP/dD; for D = 2 and dP/dD = 3 that is
        // -12.
        return scalarResult_ = -SafePow(D, 2.0) * dPdD;
    }
    case kdVdTp: {
        double dDdT = 0.0;
        e.DDDTdll(&T, &D, z, &dDdT);
        // The same rule for the volume: D = 2 and dD/dT = -0.1 give 0.025, an expansion on
        // heating.
        return scalarResult_ = -dDdT / SafePow(D, 2.0);
    }
    case kSpeedOfSound: {
        // The routine fills the whole set of values at once; the speed of sound is the one kept.
        double p, u, h, s, cv, cp, w = 0.0, jt;
        e.THERMdll(&T, &D, z, &p, &u, &h, &s, &cv, &cp, &w, &jt);
        return scalarResult_ = w;
    }
    case kIsothermalCompressibility: {
        double out[10] = {};
        e.THERM3dll(&T, &D, z, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9]);
        // The first output is the isothermal compressibility; the other nine have to be supplied
        // with storage.
        return scalarResult_ = out[0];
    }
    case kViscosity:
    case kThermalCond: {
        double eta = 0.0, lambda = 0.0;
        int ierr = -191;
        e.TRNPRPdll(&T, &D, z, &eta, &lambda, &ierr, m.text, kMessageLength);
        if (ierr != 0) return scalarResult_ = kUndefinedValue;
        // The library gives viscosity in 1e-6 Pa s, so 50 becomes 5e-5 Pa s. Conductivity passes
        // through unscaled.
        return scalarResult_ = kind_ == kViscosity ? eta / SafePow(10.0, 6.0) : lambda;
    }
    case kSurfaceTension: {
        double sigma = 0.0;
        int ierr = -191;
        e.SURFTdll(&T, &D, z, &sigma, &ierr, m.text, kMessageLength);
        return scalarResult_ = ierr != 0 ? kUndefinedValue : sigma;
    }
    default:
        return scalarResult_ = kUndefinedValue;
    }
}

// Copies into the property's output array, up to the shorter of its length and the compound count.
// The returned pointer refers to that array, so the next evaluation overwrites it.
double* KYRRefPropProperty::VectorResult(const double* values)
{
    double* out = values_.get();
    if (out == nullptr) return out;
    const int n = std::min(GetCompoundArrayLength(), package_ != nullptr ? package_->GetCompoundCount() : 0);
    for (int i = 0; i < n; ++i) out[i] = values != nullptr ? values[i] : kUndefinedValue;
    return out;
}

double* KYRRefPropProperty::CalculateVector()
{
    if (kind_ < kLnFugCoef || package_ == nullptr) return values_.get();
    const int n = package_->GetCompoundCount();
    // Catches a compound count that no longer fits the arrays, before the loops index them up to
    // n.
    if (static_cast<int>(saved_.size()) != n) ResizeArrays();
    std::vector<double>& result = PhaseCode() == 1 ? liquid_ : vapour_;
    // Filled first so that each early return below reports undefined values instead of those of
    // the previous state.
    std::fill(result.begin(), result.end(), kUndefinedValue);
    const double* x = package_->GetComposition();
    const double P = package_->GetPressure();
    if (kind_ == kLnFugCoef) {
        if (!Prologue()) return VectorResult(result.data());
        const tov::RefPropEntryPoints& e = *tov::RefPropEntries();
        double T = package_->GetTemperature(), Pv = P, D = 0.0, z[kSlots], f[kSlots] = {};
        Composition(z);
        int kph = PhaseCode(), guess = 0, ierr = -191;
        Message m;
        e.TPRHOdll(&T, &Pv, z, &kph, &guess, &D, &ierr, m.text, kMessageLength);
        if (ierr != 0) return VectorResult(result.data());
        e.FGCTYdll(&T, &D, z, f);
        for (int i = 0; i < n; ++i) {
            // The order of the tests matters: a negative fugacity gives 0 even for an absent
            // compound. The second test keeps the logarithm away from a zero fraction.
            if (f[i] < 0.0) result[i] = 0.0;
            else if (x[i] <= 1e-38) result[i] = kLnAbsentFraction;
            else result[i] = SafeLog(f[i]) - std::log(x[i]) - SafeLog(P);
        }
        return VectorResult(result.data());
    }
    TOVProperty* sibling = package_->GetPropertyAt(siblingIndex_);
    if (sibling == nullptr) return VectorResult(result.data());
    if (kind_ == kLnFug) {
        KYRRefPropZFactor* zf = Z();
        // The returned value is not used; the call brings the Z factor's stored result to the
        // current state.
        if (zf != nullptr) zf->CalculateScalar();
        // The inverse of the relation above, ln f = ln P + ln x + ln phi; undefined coefficients
        // stay undefined.
        const double* phi = sibling->CalculateVector();
        for (int i = 0; i < n && phi != nullptr; ++i)
            result[i] = phi[i] == kUndefinedValue
                            ? kUndefinedValue
                            : SafeLog(P) + (x[i] <= 1e-38 ? kLnAbsentFraction : std::log(x[i])) + phi[i];
        return VectorResult(result.data());
    }
    // Activity coefficients and standard-state fugacities: the composition is
    // switched to each pure compound and restored, the sibling evaluated once
    // more at the restored state.
    for (int i = 0; i < n; ++i) saved_[i] = x[i];
    const double* mix = sibling->CalculateVector();
    // The copy is necessary because the pure-compound evaluations reuse the sibling's output
    // array. With three compounds the sibling runs five times: once for the mixture, three times
    // pure and once after the restore.
    for (int i = 0; i < n; ++i) mixture_[i] = mix != nullptr ? mix[i] : kUndefinedValue;
    for (int i = 0; i < n; ++i) {
        std::fill(unit_.begin(), unit_.end(), 0.0);
        unit_[i] = 1.0;
        package_->SetComposition(unit_.data());
        const double* pure = sibling->CalculateVector();
        const double value = pure != nullptr ? pure[i] : kUndefinedValue;
        // The standard state is the pure compound's own value. The activity coefficient is the
        // difference of two logarithms: 0.05 in the mixture and -0.15 pure give 0.2.
        if (kind_ == kLnStdStateFug) result[i] = value;
        else
            result[i] =
                value == kUndefinedValue || mixture_[i] == kUndefinedValue ? kUndefinedValue : mixture_[i] - value;
    }
    // Must come before the last evaluation; otherwise the sibling would keep results for the last
    // pure compound while the package is back at the mixture.
    package_->SetComposition(saved_.data());
    sibling->CalculateVector();
    return VectorResult(result.data());
}
