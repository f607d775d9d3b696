/*
 * Supplies the routines that the flashes of this generation share: binding a package, making
 * flashes by class id, first K-values, and placing phases in the fluid's slots. Prepare sizes the
 * trial phase and the tester for the package's compounds, and PlaceByStability then uses both to
 * test a fluid and enter the phase found. The slot rules are common to the placing routines: the
 * vapour has its own slot, the liquids follow it, and myEqmVLPhases counts the vapour slot too, so
 * the last slot in use is that count plus one.
 */
#include "flash/legacy/v385_BasicFlashObject.h"

#include <cmath>
#include <memory>

#include "flash/FlashSettings.h"
#include "flash/PhaseBookkeeping.h"
#include "flash/legacy/v385_PhaseStability.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/numerics/SafeMath.h"
#include "models/water/WaterAuxiliary.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashPkgAccess.h"
#include "properties/framework/ObjPropVar.h"

namespace {

constexpr const char* kTrialPhaseName = "StabTestNewPhase";
constexpr int kBuiltInWater = 0;
constexpr int kBuiltInCarbonDioxide = 4;

}  // namespace

v385_BasicFlashObject::v385_BasicFlashObject(const FlashCreationContext* context, const std::string& name)
    : BasicFlashObject(context, name)
{
}

int v385_BasicFlashObject::Prepare(FlashPkgAccess* access)
{
    pkgAccess_ = access;
    // A null package or a negative count gives n_ = 0, and the loops over compounds then do
    // nothing. The old trial phase is dropped before the test on n_, so none sized for an earlier
    // package survives.
    n_ = access != nullptr ? std::max(access->CompoundCount(), 0) : 0;
    trialPhase_.reset();
    if (stability_ && n_ >= 1) {
        trialPhase_ = std::make_unique<FlashPhase>(n_, FlashPhase::kInternalObjectId, kTrialPhaseName, 1);
        // Sized here so that a stability test allocates nothing.
        stability_->Allocate(n_);
    }
    if (backup_ != nullptr) backup_->Prepare(access);
    flashComposition_ = nullptr;
    return 1;
}

void v385_BasicFlashObject::SetStabilitySettings(StabTestSettings*)
{
    if (!stability_) stability_ = std::make_unique<v385_PhaseStability>();
}

void v385_BasicFlashObject::CopySettingsTo(const FlashSettings& source)
{
    // The early return covers a source that already is this flash's record; there is nothing to
    // share then.
    if (&source == settings_) return;
    // The generation shares one record among a flash, its backup and its
    // helpers. The stability tester keeps its own defaults.
    ShareSettingsRecord(source);
    SetStabilitySettings(&settings_->stability);
}

void v385_BasicFlashObject::KeepOwnTester(std::unique_ptr<PhaseStability>& tester)
{
    // The cast also yields null for an empty pointer, so a missing tester is created as well as a
    // foreign one replaced. The assignment destroys the old tester, so pointers to it must not be
    // kept.
    if (dynamic_cast<v385_PhaseStability*>(tester.get()) == nullptr) tester = std::make_unique<v385_PhaseStability>();
}

BasicFlashObject* v385_BasicFlashObject::CreateFlashById(int classId, BasicFlashObject* parent)
{
    // Other classes share the registry's ids: only a flash class id makes a flash.
    if (!IsFlashClassId(classId)) return nullptr;
    int32_t version = -1;
    CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindLatestById(classId, version);
    // The factory's own type id is checked as well as the requested one, because the static_cast
    // below is valid only for an object that is a flash.
    if (factory == nullptr || !IsFlashClassId(factory->TypeId())) return nullptr;
    FlashCreationContext context{classId, kFlashVersion, parent};
    return static_cast<BasicFlashObject*>(factory->CreateInstance(&context));
}

// Works through the compounds once with Pc / P * exp(5.42 (1 - Tc / T)), then corrects carbon
// dioxide once both indices are known. With Pc = 4000, P = 1000 and T = 0.8 Tc the exponent is
// 5.42 * -0.25 = -1.355 and K is about 1.03. A target without K or ln K storage, or a flash
// without a package, leaves everything unwritten.
void v385_BasicFlashObject::InitKFromWilson(FlashPhase& target, FlashPhase& other, int setLnK, const double* z,
                                            double P, double T)
{
    double* K = target.K();
    double* lnK = target.LnK();
    double* lnKOther = other.LnK();
    if (K == nullptr || lnK == nullptr || pkgAccess_ == nullptr) return;
    const double tolerance = Settings().compositionTolerance;
    int water = -1;
    int co2 = -1;
    for (int i = 0; i < n_; ++i) {
        double Tc = 0.0;
        double Pc = 0.0;
        pkgAccess_->GetCriticalTP(i, Tc, Pc);
        // Water and carbon dioxide by their built-in compound identity: the
        // critical constants of the shipped compounds (647.096 K / 22064 kPa,
        // 304.21 K / 7383 kPa) never met the generation's own constants, so
        // its water and carbon-dioxide rules could not apply.
        const int builtIn = BuiltInCompoundIndex(*pkgAccess_, i);
        // Only the first compound identified as water takes the vapour-pressure rule; a second one
        // with the same identity falls through to the general formula.
        const bool isWater = water < 0 && builtIn == kBuiltInWater;
        if (isWater) water = i;
        if (co2 < 0 && builtIn == kBuiltInCarbonDioxide) co2 = i;
        double Ki;
        // A compound at or below the composition tolerance gets K = 1, so ln K = 0, and favours
        // neither phase. Without z no compound counts as absent.
        if (z != nullptr && z[i] <= tolerance)
            Ki = 1.0;
        else if (isWater)
            Ki = WaterVapourPressure(T) / P;
        else
            Ki = Pc / P * BoundedExp(5.42 * (1.0 - Tc / T));
        K[i] = Ki;
        if (setLnK == 1) {
            if (lnKOther != nullptr) lnKOther[i] = 0.0;
            // The floor of -150 keeps a vanishing K from reaching the logarithm as zero.
            lnK[i] = Ki < kTinyNumber ? -150.0 : std::log(Ki);
        }
    }
    // Needs z, both compounds, and more than half water. At T = 300 and P = 1000 the value is
    // 20.057 - 8.137 - 6.908 = 5.012, a K of about 150.
    if (z != nullptr && water >= 0 && co2 >= 0 && z[water] > 0.5) {
        // CO2 over a water-rich liquid follows its solubility, not Wilson.
        const double value = 20.057 - 2440.98 / T - SafeLog(P);
        lnK[co2] = value;
        K[co2] = BoundedExp(value);
    }
}

int v385_BasicFlashObject::IsStableFluid(FlashFluid& fluid, int* replace)
{
    newPhaseSlot_ = PlaceByStability(*this, fluid, replace);
    return newPhaseSlot_;
}

// Runs the tester and, on an unstable answer, finds a slot for the trial phase by its type. A
// fluid not found unstable returns kNoSlot with its phases unplaced. On entry replace = 1 permits
// a liquid to give way; on exit it is rewritten to 1 or 0, so a caller that loops must set it
// again.
int v385_BasicFlashObject::PlaceByStability(BasicFlashObject& flash, FlashFluid& fluid, int* replace)
{
    if (flash.StabilityTester() == nullptr || flash.TrialPhase() == nullptr) flash.EnsureStabilityTest();
    PhaseStability* tester = flash.StabilityTester();
    FlashPkgAccess* access = flash.PkgAccess();
    int index = kNoSlot;
    int replaced = 0;
    FlashPhase* trial = flash.TrialPhase();
    if (trial != nullptr && tester != nullptr && access != nullptr &&
        tester->TestStability(*access, fluid, *trial, nullptr) == PhaseStability::kUnstable) {
        FlashPhase* target = nullptr;
        FlashPhase* vapour = fluid.Phase(FlashFluid::kVapour);
        const FlashPhase* reference = fluid.GetReferencePhase();
        const double* xRef = reference != nullptr ? reference->CompositionData() : nullptr;
        const int lastLiquid = FlashFluid::kFirstLiquid + fluid.myMaxLiqPhases - 1;
        if (trial->PhaseType() == FlashPhase::kTypeVapour) {
            target = vapour;
            index = FlashFluid::kVapour;
            // A vapour already present has to move to an empty liquid slot first, since the trial
            // phase is going to be written into the vapour slot. The first liquid slot is
            // preferred; slot 4 is considered only if the liquid limit reaches it. The phase count
            // is raised to cover the chosen slot: at least 2 for the first liquid, 3 for slot 4.
            if (vapour != nullptr && vapour->Fraction() > 0.0) {
                int slot = -1;
                FlashPhase* third = fluid.Phase(FlashFluid::kFirstLiquid);
                FlashPhase* fourth = lastLiquid >= 4 ? fluid.Phase(4) : nullptr;
                if (third != nullptr && !(third->Fraction() > 0.0)) {
                    slot = FlashFluid::kFirstLiquid;
                    fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, 2);
                } else if (fourth != nullptr && !(fourth->Fraction() > 0.0)) {
                    slot = 4;
                    fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, 3);
                }
                // The reference phase's slot is left alone, because xRef points into its
                // composition and a swap would change the values under it.
                if (slot > 0 && slot != fluid.myRefPhase) {
                    FlashPhase* candidate = fluid.Phase(slot);
                    candidate->Swap(*vapour);
                    candidate->InitFromParent(*candidate, xRef, candidate->Fraction(), 0.0);
                    // The types are set after the swap, so each slot ends with the label that
                    // belongs to it whatever the swap brought along.
                    candidate->SetPhaseType(FlashPhase::kTypeLiquid);
                    vapour->SetPhaseType(FlashPhase::kTypeVapour);
                    if (flash.DebugMode())
                        Logger::Write("Found an unstable vapour, relocate existing vap as liq", flash.GetLogger(),
                                      kLogDebug);
                }
            }
        } else {
            int n = fluid.myEqmVLPhases;
            if (vapour != nullptr) --n;
            // After the vapour is taken off, n is the number of liquid slots in use and n + 2 the
            // last of them. With three phases n is 2 and slots 4 and 3 are tried in that order.
            // Reusing an empty slot leaves the phase count unchanged.
            for (int slot = n + 2; slot >= FlashFluid::kFirstLiquid && target == nullptr; --slot) {
                FlashPhase* phase = slot <= lastLiquid ? fluid.Phase(slot) : nullptr;
                if (phase != nullptr && phase->Fraction() == 0.0) {
                    target = phase;
                    index = slot;
                    if (replace != nullptr && *replace == 1) replaced = 1;
                }
            }
            // No slot in use is empty, so a new one is opened while the liquid limit allows: with
            // n = 1 and a limit of 2 the trial phase goes to slot 4 and the count rises from 2 to
            // 3.
            if (target == nullptr && n + 1 <= fluid.myMaxLiqPhases) {
                index = n + 3;
                target = fluid.Phase(index);
                if (target != nullptr) ++fluid.myEqmVLPhases;
            } else if (target == nullptr && trial->PhaseType() == FlashPhase::kTypeLiquid && replace != nullptr &&
                       *replace == 1) {
                // At the liquid limit the liquid picked by the tester gives way. The index is here
                // a liquid index, and adding kVapour turns it into a slot; the returned value is
                // therefore not a slot in this case.
                index = tester->LiquidWithLargestGibbs(fluid);
                if (index != kNoSlot) {
                    replaced = 1;
                    target = fluid.Phase(index + FlashFluid::kVapour);
                }
            }
        }
        // The code is set even when no slot was found, so instability is reported although the
        // fluid could not take the phase.
        flash.SetReturnCode(kFlashUnstableAtPhaseLimit);
        if (target != nullptr) {
            target->InitFromParent(*trial, xRef, 0.0, 0.0);
            if (reference != nullptr)
                for (int slot = FlashFluid::kVapour; slot <= fluid.myEqmVLPhases + 1; ++slot) {
                    FlashPhase* phase = fluid.Phase(slot);
                    if (phase != nullptr) phase->InitFromParent(*phase, xRef, phase->Fraction(), 0.0);
                }
        }
    }
    if (replace != nullptr) *replace = replaced;
    return index;
}

void NormaliseSum(double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += v[i];
    if (sum != 0.0)
        for (int i = 0; i < n; ++i) v[i] /= sum;
}

double RmsCompositionDifference(const double* reference, const double* a, const double* b, int n, int* count,
                                double x)
{
    double sum = 0.0;
    int present = 0;
    for (int i = 0; i < n; ++i) {
        if (reference != nullptr && reference[i] < x) continue;
        const double d = b[i] - a[i];
        sum += d * d;
        if (b[i] > 1e-10) ++present;
    }
    if (count != nullptr) *count = present;
    // Divides by the full n, not by the compounds counted: differences of 0.1 and -0.1 with n = 4
    // give sqrt(0.02 / 4), about 0.071, where dividing by two would give 0.1.
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

bool IsLegacyTrivialResult(FlashPkgAccess* access, const double* reference, const double* x, const double* y, int n,
                           double threshold)
{
    if (access == nullptr || !access->LnFugCoefIsPrimary()) return false;
    int count = 0;
    const double d = RmsCompositionDifference(reference, x, y, n, &count, threshold);
    // More than one compound must be present in y, because two phases of a single compound have
    // equal compositions without being a trivial solution.
    return d < 0.0001 && count > 1;
}

void v385_BasicFlashObject::SelectVapourPhase(FlashFluid& fluid, int n)
{
    if (pkgAccess_ == nullptr) return;
    FlashPhase* vapourSlot = fluid.Phase(FlashFluid::kVapour);
    if (vapourSlot == nullptr) return;
    int best = -1;
    int densitySlot = -1;
    for (int slot = FlashFluid::kVapour; slot <= n + 1; ++slot) {
        FlashPhase* phase = fluid.Phase(slot);
        // An answer of 0 from IdentifyPhaseLegacy makes a phase a candidate. Among several
        // candidates the one with the lowest mass density wins.
        if (phase == nullptr || pkgAccess_->IdentifyPhaseLegacy(*phase, phase->PhaseType()) != 0) continue;
        if (best < 0) {
            best = slot;
            // With two phases and a vapour-like phase already in the vapour slot, the density
            // comparison is skipped and the slots stay as they are.
            if (n == 2 && slot == FlashFluid::kVapour) break;
            continue;
        }
        FlashPhase* current = fluid.Phase(best);
        // The best candidate so far is evaluated at the pressure and temperature of the phase it
        // is compared with, so both densities belong to one state.
        const double bestDensity = EvaluatePhaseProperty(FlashPhase::kTypeVapour, current->Configuration(),
                                                         current->ResultCache(), phase->Pressure(),
                                                         phase->Temperature(), kStdMassDensity,
                                                         current->CompositionData(), densitySlot, *pkgAccess_);
        const double ownDensity = EvaluatePhaseProperty(phase->PhaseType(), phase->Configuration(),
                                                        phase->ResultCache(), phase->Pressure(), phase->Temperature(),
                                                        kStdMassDensity, phase->CompositionData(), densitySlot,
                                                        *pkgAccess_);
        if (bestDensity > ownDensity) best = slot;
    }
    if (best == FlashFluid::kVapour) return;
    int other = best;
    // No phase looks like a vapour. A present phase in the vapour slot is then moved to an empty
    // liquid slot, 4 before 3 and within the liquid limit; if none is empty, nothing changes.
    if (best < 0) {
        if (!(vapourSlot->Fraction() > 0.0)) return;
        for (int slot : {4, 3}) {
            FlashPhase* phase = slot < FlashFluid::kFirstLiquid + fluid.myMaxLiqPhases ? fluid.Phase(slot) : nullptr;
            if (phase != nullptr && phase->Fraction() == 0.0) {
                other = slot;
                break;
            }
        }
        if (other < 0) return;
    }
    FlashPhase* phase = fluid.Phase(other);
    vapourSlot->Swap(*phase);
    vapourSlot->SetPhaseType(FlashPhase::kTypeVapour);
    phase->SetPhaseType(FlashPhase::kTypeLiquid);
    if (best < 0) {
        // The phase moved into slot other must lie within the counted slots: slot 4 needs a count
        // of at least 3.
        fluid.myEqmVLPhases = std::max(fluid.myEqmVLPhases, other - 1);
        if (debug_)
            Logger::Write(tov::CFormat("Swap phase 0 <-> %d (VLEqmPhaseCount=%%d%d)", other - 2, fluid.myEqmVLPhases),
                          logger_, kLogDebug);
    } else if (debug_) {
        Logger::Write(tov::CFormat("Swap phase 0 <-> %d", other - 2), logger_, kLogDebug);
    }
}
