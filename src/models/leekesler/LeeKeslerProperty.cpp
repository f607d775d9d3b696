/*
 * Computes Lee-Kesler properties for two families that share the same code and differ through a
 * rules record. The Z-factor class turns the package's compound constants and pair matrix into a
 * core object, which the package then owns. The sibling class fetches that core, calls it at the
 * package's composition, temperature, pressure and phase type, and derives some values by small
 * pressure steps. Bind has to run before the first calculation, since it looks up the indexes used
 * here. A change of the compound list empties the core slot, and the next calculation that needs a
 * core fills it again.
 */
#include "models/leekesler/LeeKeslerProperty.h"

#include <cmath>
#include <memory>

#include "compounds/ChemicalFamilies.h"
#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRLKZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPZFactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPLnActCoef, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPdPdVt, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPSpeedOfSound, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPIsothermalCompressibility, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPLnFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPLnStdStateFug, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPPhaseId, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPdVdTp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRLKPStableDensity, TOVProperty, TOVPropertyPackage, 0, 0);

// Filled by position, so the order must follow the fields of LeeKeslerRules. At P = 100000 the
// dP/dV step of 1e-5 gives dP = 1; the second record's 1e-6 gives 0.1.
const LeeKeslerRules kLeeKeslerRules = {"KYRLKZFactor", 1.0, 1e-5, 1e-5, true, 1e-5, false, true, false};
const LeeKeslerRules kLeeKeslerPlockerRules = {"KYRLKPZFactor", 0.25, 1e-6, 1e-6, false, 1e-4, true, false, true};

// --- Z factor -----------------------------------------------------------------

LeeKeslerZFactor::LeeKeslerZFactor(TOVPropertyPackage* package, const std::string& name, const LeeKeslerRules& rules)
    : TOVProperty(package, name), rules_(rules)
{
}

LeeKeslerZFactor::~LeeKeslerZFactor() { DropCore(); }

// Pointers obtained earlier from EnsureCore must not be used after this call.
void LeeKeslerZFactor::DropCore()
{
    if (package_ != nullptr) package_->SetLeeKeslerCore(nullptr);
    coreBuilt_ = false;
}

void LeeKeslerZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"CriticalTemperature", "CriticalPressure", "AcentricFactor", "CriticalVolume"});
    // Mind the argument order at the reads: CompoundStringValue takes such an index first and the
    // compound second, CompoundDoubleValue the compound first and the row second.
    casIndex_ = package_->GetStringConstantIndex("CASN");
    familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
    pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
    omegaRow_ = package_->FindCompoundDoublePropIndex("AcentricFactor");
    vcRow_ = package_->FindCompoundDoublePropIndex("CriticalVolume");
    bound_ = 1;
}

void LeeKeslerZFactor::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    // Runs after the matrix has taken in the new compound and before the core is dropped, so the
    // next core is built over filled pairs.
    FillDefaultPairs();
    DropCore();
    Invalidate();
    bound_ = 1;
}

// A deletion creates no new pair, so no defaults are written; only the core, whose components
// follow the package's order, is out of date.
void LeeKeslerZFactor::OnCompoundDeleted(int)
{
    DropCore();
    Invalidate();
}

// Component i of the core stands for compound i, so a swap leaves the core with wrong constants
// although the set of compounds is unchanged.
void LeeKeslerZFactor::OnCompoundsExchanged(int, int)
{
    DropCore();
    Invalidate();
}

void LeeKeslerZFactor::OnCompoundMoved(int, int)
{
    DropCore();
    Invalidate();
}

void LeeKeslerZFactor::FillDefaultPairs()
{
    TOVInteractionMatrix* m = matrix_;
    if (m == nullptr || package_ == nullptr) return;
    const int n = package_->GetCompoundCount();
    const auto diagonal = [m](int i) {
        for (int k = 0; k < 3; ++k) m->SetParameter(i, i, k, 0.0, "Main Diagonal");
    };
    // Only a pair never set takes a default; a stored 0 stays.
    ForEachMissingPair(*m, n, diagonal, [&](int i, int j) {
        if (rules_.plockerDefaults) {
            FillPlockerPair(i, j);
            return;
        }
        // Both orders are written because (i, j) and (j, i) are separate entries. The pair then
        // reads 1, 0, 0 over its three panes.
        m->SetParameter(i, j, 0, 1.0, "Set to one as default");
        m->SetParameter(j, i, 0, 1.0, "Set to one as default");
        for (int k = 1; k < 3; ++k) {
            m->SetParameter(i, j, k, 0.0, "Set to zero as default");
            m->SetParameter(j, i, k, 0.0, "Set to zero as default");
        }
    });
}

// Picks the pane 0 value by the type of pair: two hydrocarbons use a line in C, two others get 1,
// and a mixed pair is looked up by CAS number, with 1 as the fallback. The caller's i and j arrive
// here as j and i, which decides only the direction that carries source0; the numbers are the same
// both ways.
void LeeKeslerZFactor::FillPlockerPair(int j, int i)
{
    TOVInteractionMatrix* m = matrix_;
    const bool hcJ = IsHydrocarbonFamilyText(package_->CompoundStringValue(familyIndex_, j));
    const bool hcI = IsHydrocarbonFamilyText(package_->CompoundStringValue(familyIndex_, i));
    const double sizeJ = package_->CompoundDoubleValue(j, vcRow_) * package_->CompoundDoubleValue(j, tcRow_);
    const double sizeI = package_->CompoundDoubleValue(i, vcRow_) * package_->CompoundDoubleValue(i, tcRow_);
    // The larger over the smaller, one division whichever compound comes
    // first: 1 / (J / I) and I / J differ in the last digit.
    double C = sizeJ / sizeI;
    // With sizes 40 and 50 the first quotient is 0.8, so C becomes 50 / 40 = 1.25. The hydrocarbon
    // line below then gives 0.9894 + 0.03475 = 1.02415.
    if (C < 1.0) C = sizeI / sizeJ;
    const auto write = [&](double a, const char* source0, const char* sourceOther, const char* sourceZero) {
        m->SetParameter(j, i, 0, a, source0);
        m->SetParameter(i, j, 0, a, sourceOther);
        for (int k = 1; k < 3; ++k) {
            m->SetParameter(j, i, k, 0.0, sourceZero);
            m->SetParameter(i, j, k, 0.0, sourceZero);
        }
    };
    if (hcJ && hcI) {
        write(0.9894 + 0.0278 * C, "KYR LKP Default HC/HC interaction parameter", "KYR LKP HC/HC interaction parameter",
              "KYR LKP HC/HC interaction parameter");
        return;
    }
    // Two hydrocarbons have returned above, so equal flags here mean that neither is one.
    if (hcJ == hcI) {
        write(1.0, "Set to one as default", "Set to one as default", "Set to zero as default");
        return;
    }
    const std::string& casJ = package_->CompoundStringValue(casIndex_, j);
    const std::string& casI = package_->CompoundStringValue(casIndex_, i);
    // From here on exactly one of the two is a hydrocarbon, and the table concerns the other one.
    const auto either = [&](const char* cas) { return casJ == cas || casI == cas; };
    static const struct {
        const char* cas;
        double a;
        double perC;
        const char* source;
    } kRows[] = {
        {"7727-37-9", 0.935, 0.0285, "KYR LKP N2/HC interaction parameter"},
        {"124-38-9", 0.05, 0.0, "KYR LKP CO2/HC interaction parameter"},
        {"7783-06-4", 0.0, 0.0, "KYR LKP H2S/HC interaction parameter"},
        {"7732-18-5", 0.13, 0.0, "KYR LKP H2O/HC interaction parameter"},
        {"1333-74-0", 0.13, 0.0, "KYR LKP H2/HC interaction parameter"},
    };
    // The first matching row wins. Only the nitrogen row depends on C: at C = 1.25 it gives 0.935
    // + 0.035625 = 0.970625.
    for (const auto& row : kRows)
        if (either(row.cas)) {
            write(row.a + row.perC * C, row.source, row.source, row.source);
            return;
        }
    write(1.0, "Set to one as default", "Set to one as default", "Set to zero as default");
}

LeeKeslerCore* LeeKeslerZFactor::EnsureCore()
{
    if (package_ == nullptr) return nullptr;
    // The slot belongs to the package and can change without this object's flag following, so both
    // are tested.
    if (!coreBuilt_ || package_->GetLeeKeslerCore() == nullptr) {
        auto core = std::make_unique<LeeKeslerCore>(package_, matrix_, rules_.volumeExponent);
        const int n = package_->GetCompoundCount();
        for (int i = 0; i < n; ++i)
            core->AddComponent(package_->CompoundStringValue(casIndex_, i), package_->CompoundDoubleValue(i, tcRow_),
                               package_->CompoundDoubleValue(i, pcRow_), package_->CompoundDoubleValue(i, vcRow_),
                               package_->CompoundDoubleValue(i, omegaRow_));
        // Handed over once all compounds are in. The move leaves the local pointer empty, which is
        // why the return reads the slot again.
        package_->SetLeeKeslerCore(std::move(core));
        coreBuilt_ = true;
        Invalidate();
    }
    return static_cast<LeeKeslerCore*>(package_->GetLeeKeslerCore());
}

double LeeKeslerZFactor::CalculateScalar()
{
    // Comes before the stamp check on purpose: building a core invalidates this object, so a
    // result from an earlier core is not returned below.
    LeeKeslerCore* core = EnsureCore();
    if (core == nullptr) return scalarResult_ = kUndefinedValue;
    if (!RefreshStateStamps()) return scalarResult_;
    return scalarResult_ = core->ZFactor(package_->GetComposition(), package_->GetTemperature(),
                                         package_->GetPressure(), package_->GetPhaseType());
}

// --- siblings -----------------------------------------------------------------

LeeKeslerProperty::LeeKeslerProperty(TOVPropertyPackage* package, const std::string& name, const LeeKeslerRules& rules,
                                     Kind kind)
    : TOVProperty(package, name), rules_(rules), kind_(kind)
{
}

void LeeKeslerProperty::Bind()
{
    if (bound_ != 0) return;
    // Looked up while binding, so that a read of this class is judged by the
    // constants the Z factor, which builds the shared core, declares.
    if (package_ != nullptr) zFactorIndex_ = package_->GetPropertyIndex(rules_.zFactorName);
    if (kind_ == kSpeedOfSound && package_ != nullptr) {
        mwIndex_ = package_->GetStdPropertyIndex(kStdMolecularWeight);
        cpIndex_ = package_->GetStdPropertyIndex(kStdCp);
        cvIndex_ = package_->GetStdPropertyIndex(kStdCv);
    }
    bound_ = 1;
}

// Goes through the Z factor only when the slot is empty. Gives null without a package or when
// zFactorIndex_ does not lead to a LeeKeslerZFactor; the callers turn that into kUndefinedValue.
LeeKeslerCore* LeeKeslerProperty::Core()
{
    if (package_ == nullptr) return nullptr;
    if (package_->GetLeeKeslerCore() == nullptr) {
        auto* z = dynamic_cast<LeeKeslerZFactor*>(package_->GetPropertyAt(zFactorIndex_));
        if (z == nullptr) return nullptr;
        z->EnsureCore();
    }
    return static_cast<LeeKeslerCore*>(package_->GetLeeKeslerCore());
}

double LeeKeslerProperty::CalculateScalar()
{
    if (kind_ == kConstant) return scalarResult_;
    const bool uncached = kind_ == kIsothermalCompressibility && !rules_.compressibilityCached;
    // The stamps are refreshed even for the uncached kind, because && evaluates its left side
    // first; swapping the operands would skip that.
    if (!RefreshStateStamps() && !uncached) return scalarResult_;
    LeeKeslerCore* core = Core();
    return scalarResult_ = core != nullptr ? Compute(*core) : kUndefinedValue;
}

double LeeKeslerProperty::Compute(LeeKeslerCore& core)
{
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int r = package_->GetPhaseType();
    // The phase type serves as the root index, and only 0 and 1 are accepted. The Z factor passes
    // it on without this test.
    if (r != 0 && r != 1) return kUndefinedValue;
    switch (kind_) {
    case kVolume:
        return core.MolarVolume(x, T, P, r);
    case kEnthalpy:
        return core.ResidualEnthalpy(x, T, P, r);
    case kEntropy:
        return core.ResidualEntropy(x, T, P, r);
    case kCp:
        return core.ResidualCp(x, T, P, r);
    case kCv:
        return core.ResidualCv(x, T, P, r);
    case kdPdVt: {
        // Forward difference of V, inverted at the end because the core gives V at a known P. V0 =
        // 2.0, V1 = 1.9 and dP = 0.5 give 1 / (-0.2) = -5.
        const double dP = rules_.dPdVtStep * P;
        const double V0 = core.MolarVolume(x, T, P, r);
        const double V1 = core.MolarVolume(x, T, P + dP, r);
        // Failed volumes are caught before the subtraction, which could otherwise turn a marker
        // into a plausible slope.
        if (IsMarkerValue(V0) || IsMarkerValue(V1)) return kUndefinedValue;
        return 1.0 / ((V1 - V0) / dP);
    }
    case kdVdTp: {
        const double dVdT = core.MolarVolumeDT(x, T, P, r);
        const double V = core.MolarVolume(x, T, P, r);
        if (IsMarkerValue(dVdT) || IsMarkerValue(V)) return kUndefinedValue;
        return rules_.expansivitySafeDivide ? SafeDivide(dVdT, V) : dVdT / V;
    }
    case kIsothermalCompressibility: {
        const double dP = rules_.compressibilityStep * P;
        const double V0 = core.MolarVolume(x, T, P, r);
        const double V1 = core.MolarVolume(x, T, P + dP, r);
        if (IsMarkerValue(V0) || IsMarkerValue(V1)) return kUndefinedValue;
        // With V0 = 2.0, V1 = 1.9 and dP = 0.5 this is 0.2 / 1.95, about 0.1026; the form below
        // reaches the same as 0.1 / 0.975.
        if (rules_.compressibilityCached) return -((V1 - V0) / dP) / ((V0 + V1) / 2.0);
        const double w = (V0 + V1) / 2.0 * dP;
        if (std::fabs(w) > kTinyNumber) return -(V1 - V0) / w;
        // Where w is too small to divide by, kHugeNumber stands in for 1 / |w| and the sign of w
        // is applied afterwards; w = 0 counts as positive.
        const double guarded = -(V1 - V0) * kHugeNumber;
        return w < 0.0 ? -guarded : guarded;
    }
    case kSpeedOfSound: {
        TOVProperty* mw = package_->GetPropertyAt(mwIndex_);
        TOVProperty* cp = package_->GetPropertyAt(cpIndex_);
        TOVProperty* cv = package_->GetPropertyAt(cvIndex_);
        if (mw == nullptr || cp == nullptr || cv == nullptr) return kUndefinedValue;
        // Cp and Cv come from the package's standard properties, whereas the kCp and kCv cases
        // above return residual values.
        const double M = mw->CalculateScalar();
        const double Cp = cp->CalculateScalar();
        const double Cv = cv->CalculateScalar();
        const double dP = rules_.speedOfSoundStep * P;
        const double V0 = core.MolarVolume(x, T, P, r);
        const double V1 = core.MolarVolume(x, T, P + dP, r);
        if (IsMarkerValue(V0) || IsMarkerValue(V1)) return kUndefinedValue;
        const double V = rules_.speedOfSoundMeanVolume ? (V0 + V1) / 2.0 : V0;
        return tov::SpeedOfSoundFromParts(Cp, Cv, M, V, dP / (V1 - V0));
    }
    default:
        return kUndefinedValue;
    }
}

double* LeeKeslerProperty::CalculateVector()
{
    double* out = values_.get();
    // The vector kinds lie between kLnFugCoef and kConstant, so this test depends on the order of
    // the enum. For the other kinds the buffer goes back untouched.
    if (out == nullptr || package_ == nullptr || kind_ < kLnFugCoef || kind_ == kConstant) return out;
    if (!RefreshStateStamps()) return out;
    int n = package_->GetCompoundCount();
    if (GetCompoundArrayLength() < n) n = GetCompoundArrayLength();
    LeeKeslerCore* core = Core();
    const double* x = package_->GetComposition();
    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const int r = package_->GetPhaseType();
    const double* v = nullptr;
    // v stays null when the core is missing, the phase type is neither 0 nor 1, or the core has
    // fewer components than the loop will read; every entry up to n then becomes undefined.
    if (core != nullptr && (r == 0 || r == 1) && core->ComponentCount() >= n) {
        switch (kind_) {
        case kLnFugCoef:
            v = core->LnFugacityCoefficients(x, T, P, r);
            break;
        case kLnActCoef:
            v = core->LnActivityCoefficients(x, T, P, r);
            break;
        case kLnFug:
            v = core->LnFugacities(x, T, P, r);
            break;
        case kLnStdStateFug:
            v = core->LnStandardStateFugacities(T, P, r);
            break;
        default:
            break;
        }
    }
    // Entries made of a compound's pure state need that compound's constants,
    // present in the mixture or not.
    const bool pure = kind_ == kLnStdStateFug || kind_ == kLnActCoef;
    const TOVProperty* z = package_->GetPropertyAt(zFactorIndex_);
    // The Z factor declares the constants the core is built from, so its list is the one to ask.
    // Without a list this check is skipped.
    RequiredConstants* needs = z != nullptr ? z->Requirements() : nullptr;
    for (int i = 0; i < n; ++i) {
        if (v == nullptr || IsMarkerValue(v[i]) || (pure && needs != nullptr && !needs->Has(*package_, i)))
            out[i] = kUndefinedValue;
        else
            out[i] = kind_ == kLnFugCoef ? SmoothClamp(v[i], 145.0, 150.0) : v[i];
    }
    return out;
}
