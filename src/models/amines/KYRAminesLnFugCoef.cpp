/*
 * Calculates ln phi for mixtures of amines, acid gases and water by blending two descriptions of
 * the liquid: a molecular one from NRTL at the feed composition, and a speciated one from a
 * chemical equilibrium solve. Bind finds the helper properties, SetUpSpeciation builds the
 * reaction list and solver, and Evaluate runs them for the current state. Changes of compounds or
 * special parameters repeat the set-up, which also writes into matrices owned by other properties.
 * Package compounds come first in the species list, so one index serves both.
 */
#include "models/amines/KYRAminesLnFugCoef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/BoundedExp.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordTokenizer.h"
#include "foundation/numerics/SafeMath.h"
#include "models/ModelConstants.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/amines/AmineDefinitionTexts.h"
#include "models/amines/SpeciationModel.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/SpecialParameters.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRAminesLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr int kRoleBits[4] = {1, 2, 4, 8};
enum Role { kKnownRole, kAcidRole, kAmineRole, kSolventRole };
constexpr double kWaterTc = 647.13;

Logger* AmineLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.KYRAminesLnFugCoef"); }

// Linear in the logarithm, from 0 at lo to 1 at hi. It does not clip below lo, so callers floor l
// at lo to keep the result from going negative.
double MolecularFormRamp(double l, double lo, double hi)
{
    return l >= hi ? 1.0 : (l - lo) / (hi - lo);
}

}  // namespace

// Returns the share of the molecular form, 1 meaning no speciation. Each argument gives a ramp and
// the smallest one sets the speciated share, so one scarce ingredient is enough to switch the
// chemistry off smoothly. With a = 1e-5 and the other ramps at 1, w1 is halfway between ln 1e-6
// and ln 1e-4, and the result is 0.5.
double AmineMolecularFormWeight(double a, double b, double c, double d, double e)
{
    const auto L = [](double v) { return v > 1e-6 ? std::log(v) : std::log(1e-6); };
    const double lo = std::log(1e-6), hi = std::log(1e-4);
    const double w1 = MolecularFormRamp(L(a), lo, hi);
    const double w2 = MolecularFormRamp(d > 1e-12 ? std::log(d) : std::log(1e-12), std::log(1e-12), std::log(1e-6));
    // The solvent sum c must reach 0.4 before this term leaves zero; at c = 0.45 it is ln(1.125) /
    // ln(1.25), about 0.53. From 0.5 upwards b takes over, which brings the term down again as the
    // liquid nears pure solvent.
    double w3 = 0.0;
    const double lc = L(c);
    if (lc >= std::log(0.5)) w3 = MolecularFormRamp(L(b), lo, hi);
    else if (lc > std::log(0.4)) w3 = (lc - std::log(0.4)) / (std::log(0.5) - std::log(0.4));
    const double w4 = MolecularFormRamp(L(e), lo, hi);
    const double w = std::min({w1, w2, w3, w4});
    const double v = std::max(1.0 - w, 0.0);
    return v + w == 0.0 ? v : v / (v + w);
}

KYRAminesLnFugCoef::KYRAminesLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    InitWaterSatLiquidDensityCoeffs(water_);
}

SpeciationReactionList* KYRAminesLnFugCoef::Definition() const
{
    return static_cast<SpeciationReactionList*>(GetSpeciationReactionList());
}

// Null from the moment SetUpSpeciation drops the old solver until BuildSolver stores the next one.
SpeciationSolver* KYRAminesLnFugCoef::Solver() const
{
    return static_cast<SpeciationSolver*>(GetSpeciationSolver());
}

void KYRAminesLnFugCoef::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
    nrtlProperty_ = package_->GetPropertyByName("TovNRTLLnFugCoef");
    liquidVolume_ = package_->GetPropertyByName("TovRackettVolume");
    vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
    henryProperty_ = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
    massDensity_ = package_->GetPropertyByName("TovStdMassDensity");
    molWeight_ = package_->GetPropertyByName("TovStdMolWeight");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    familyIndex_ = package_->GetStringConstantIndex("ChemicalFamily");
    nameIndex_ = package_->GetStringConstantIndex("Name");
    primaryCapability_ = 0;
    secondaryCapability_ = 0;
    thirdCapability_ = 1;

    // The aliases go in before a definition text is parsed, so that SetUpSpeciation can call the
    // same list again and again with the names in place.
    auto* list = new SpeciationReactionList();
    for (const auto& info : kAmineKnownCompounds) list->Aliases().Add(info.cas, info.shortName);
    SetSpeciationReactionList(list);

    nrtlMatrix_ = nrtlProperty_ != nullptr ? nrtlProperty_->GetMatrix() : nullptr;
    henryMatrix_ = henryProperty_ != nullptr ? henryProperty_->GetMatrix() : nullptr;
    TOVProperty* z = package_->GetPropertyByName("TovStdPengRobinsonZFactor");
    kijMatrix_ = z != nullptr ? z->GetMatrix() : nullptr;
    // The order fixes the numbers 0 to 5 by which CalculateVector and Evaluate write these
    // results, so a new one belongs at the end.
    for (const char* result : {"lng", "x_hco3", "x_hs", "x_h2o", "x_co2", "x_h2s"}) AddExtraResult(result);
    MapKnownCompounds();
    bound_ = 1;
}

// The set-up writes the model's kij into the Peng-Robinson matrix: done at
// once, so that no read sees the shipped kij before the first ln phi and the
// model's after it.
void KYRAminesLnFugCoef::ResetSetUp()
{
    setUp_ = false;
    MapKnownCompounds();
    try {
        SetUpSpeciation();
    } catch (...) {
        // A set-up that throws is left marked as not done, and the next evaluation tries it again.
        setUp_ = false;
    }
}

// A compound change moves the matrix cells: the recorded ones name other pairs.
void KYRAminesLnFugCoef::OnCompoundAdded(int) { CompoundsChanged(); }
void KYRAminesLnFugCoef::OnCompoundDeleted(int) { CompoundsChanged(); }
void KYRAminesLnFugCoef::OnCompoundsExchanged(int, int) { CompoundsChanged(); }
void KYRAminesLnFugCoef::OnCompoundMoved(int, int) { CompoundsChanged(); }

void KYRAminesLnFugCoef::CompoundsChanged()
{
    // Forgotten, not undone: writing the old values back now would put them into the cells of
    // other pairs.
    hostWrites_.Forget();
    ResetSetUp();
}
// The parameter blocks are read by the set-up, over the cells as they were without them.
void KYRAminesLnFugCoef::OnSpecialParametersChanged()
{
    // Before Bind there is no reaction list to fill and nothing to redo.
    if (bound_ == 0) return;
    hostWrites_.Undo();
    ResetSetUp();
}

// Links the fixed table of known compounds to package positions by CAS number; if two compounds
// share a number, the later one is kept. Each role list then receives the positions whose role bit
// is set, so a roles value of 5 enters lists 0 and 2. Absent compounds are entered too, as
// kAbsentIndex, which is why loops over the lists check the range.
void KYRAminesLnFugCoef::MapKnownCompounds()
{
    if (package_ == nullptr) return;
    n_ = package_->GetCompoundCount();
    for (auto& k : known_) k.index = kAbsentIndex;
    for (int c = 0; c < n_; ++c) {
        const std::string& cas = package_->CompoundStringValue(casIndex_, c);
        for (int k = 0; k < kAmineKnownCount; ++k) {
            if (cas == kAmineKnownCompounds[k].cas) {
                known_[k].index = c;
                break;
            }
        }
    }
    for (int r = 0; r < 4; ++r) {
        roleLists_[r].clear();
        for (int k = 0; k < kAmineKnownCount; ++k)
            if (kAmineKnownCompounds[k].roles & kRoleBits[r]) roleLists_[r].push_back(known_[k].index);
    }
}

double KYRAminesLnFugCoef::Sum(int role, const double* x) const
{
    double s = 0.0;
    for (int i : roleLists_[role])
        if (i >= 0 && i < n_) s += x[i];
    return s;
}

// True when there is nothing to react: no amine or no solvent in x. The comparison with exact zero
// is meant for absent compounds; traces are handled by AmineMolecularFormWeight. The set-up comes
// first because the role lists have to match the present compounds.
bool KYRAminesLnFugCoef::MolecularOnly(const double* x)
{
    if (!setUp_) SetUpSpeciation();
    return Sum(kAmineRole, x) == 0.0 || Sum(kSolventRole, x) == 0.0;
}

// Rebuilds everything that depends on the compound list, in a fixed order: species, reactions,
// NRTL values, solver, work vectors, model defaults and last the special parameter blocks, which
// override what came before. setUp_ turns true at the very end, so a throw on the way leaves the
// object marked as not ready.
void KYRAminesLnFugCoef::SetUpSpeciation()
{
    MapKnownCompounds();
    // The solver was created from the list that is emptied next, so it is dropped first.
    SetSpeciationSolver(nullptr);
    SpeciationReactionList& list = *Definition();
    list.Destroy();

    solute_.assign(static_cast<size_t>(n_), 0);
    std::vector<std::string> names(static_cast<size_t>(n_));
    std::vector<int> types(static_cast<size_t>(n_));
    for (int c = 0; c < n_; ++c) {
        names[c] = package_->CompoundStringValue(casIndex_, c);
        // Solutes are described by Henry constants and the remaining compounds by vapour pressure.
        // solute_ keeps the same split for MixedSolventLnHenry.
        const bool solute = c == known_[kAmineCO2].index || c == known_[kAmineH2S].index ||
                            tov::IsNonCondensableCasNumber(names[c]);
        solute_[c] = solute ? 1 : 0;
        types[c] = solute ? kSpeciesSolute : kSpeciesSolvent;
    }
    // Added before the definition texts are parsed, so species 0 to n_ - 1 are the package
    // compounds in package order. Evaluate and the report index by this rule.
    list.AddSpecies(n_, names.data(), types.data());
    for (int k : {kAmineMEA, kAmineDEA, kAmineTEA, kAmineDGA, kAmineMDEA, kAmineDIPA, kAmineAMP, kAmineK2CO3, kAminePIP})
        if (known_[k].index >= 0) list.Parse(AmineDefinitionTextOf(kAmineKnownCompounds[k].shortName));
    list.Prepare(true);

    // Generic NRTL fill between package compounds; the acid-gas rows stay zero.
    const int co2 = known_[kAmineCO2].index, h2s = known_[kAmineH2S].index;
    // Panes the NRTL matrix does not have, or a missing matrix, are read as zero.
    const int panes = nrtlMatrix_ != nullptr ? nrtlMatrix_->GetMatrixCount() : 0;
    for (int i = 0; i < n_; ++i) {
        if (i == co2 || i == h2s) continue;
        for (int j = 0; j < n_; ++j) {
            for (int k = 0; k < 4; ++k) {
                double v;
                // Towards an acid gas the first three panes are zero and the fourth is 0.3, stored
                // in pairMatrices[8].
                if (j == co2 || j == h2s) v = k == 3 ? 0.3 : 0.0;
                else v = k < panes ? nrtlMatrix_->GetValue(k, i, j) : 0.0;
                list.pairMatrices[5 + k][i][j] = v;
            }
        }
    }
    int knownIndex[kAmineKnownCount];
    for (int k = 0; k < kAmineKnownCount; ++k) knownIndex[k] = known_[k].index;
    // Comes after the generic fill, which would otherwise overwrite these values, and before the
    // solver is created from the list.
    ApplyAmineElectrolyteDefaults(list, knownIndex);

    BuildSolver();

    // Evaluate writes these vectors by index without resizing them, so their length must follow
    // n_.
    for (auto* v : {&apparent_, &molecular_, &trueX_, &speciated_, &lnH_, &lnGammaSum_, &lnPsat_, &auxiliary_, &restore_})
        v->assign(static_cast<size_t>(n_), 0.0);
    auxiliaryValue_ = 1.0;

    ApplyAmineBinaryDefaults(*package_, kijMatrix_, henryMatrix_, knownIndex, casIndex_, familyIndex_);
    // Copying the table values again on each set-up clears what an earlier Amine_v or Amine_es row
    // had put there.
    for (int k = 0; k < kAmineKnownCount; ++k) {
        const auto& info = kAmineKnownCompounds[k];
        known_[k].volumeType = info.volumeType;
        known_[k].dielectricType = info.dielectricType;
        std::copy(info.volume, info.volume + 5, known_[k].volume);
        std::copy(info.dielectric, info.dielectric + 5, known_[k].dielectric);
    }
    hco3_ = list.IndexOf("HCO3-");
    hs_ = list.IndexOf("HS-");
    // Needs the solver and the defaults in place, because its rows change both.
    ReadParameterBlocks();
    setUp_ = true;
}

void KYRAminesLnFugCoef::BuildSolver()
{
    SetSpeciationSolver(SpeciationSolver::Create(*Definition(), 0));
}

// Gives each solute the mean ln H over the solvents, weighted by their fractions in y: two
// solvents at 0.6 and 0.2 count 0.75 and 0.25. Non-solutes are left at zero. lnPsat_ must be
// filled beforehand, since it stands in when hardly any solvent is present.
void KYRAminesLnFugCoef::MixedSolventLnHenry(double T, const double* y, double* lnH)
{
    const double solventSum = Sum(kSolventRole, y);
    // Amines count as solvents for the gases when the solvent role is nearly empty, so that an
    // almost dry amine still has something to average over.
    const bool amineSolvents = !(solventSum > 1e-4);
    std::vector<uint8_t>& solute = solute_;
    auto isAmine = [&](int j) {
        for (int a : roleLists_[kAmineRole])
            if (a == j) return true;
        return false;
    };
    auto isSolvent = [&](int j) { return solute[j] == 0 && (amineSolvents || !isAmine(j)); };
    const double lnT = std::log(T);
    auto pane = [&](int k, int r, int c) {
        return henryMatrix_ != nullptr && k < henryMatrix_->GetMatrixCount() ? henryMatrix_->GetValue(k, r, c) : 0.0;
    };
    double y0 = 0.0;
    for (int i = 0; i < n_; ++i) {
        lnH[i] = 0.0;
        if (solute[i] != 0) {
            // For solute i in solvent j the form is A + B / T + C ln T + D T. A and C sit in cell
            // (j, i) of panes 1 and 0, D and B in cell (i, j) of the same panes, so swapping the
            // indexes changes the formula.
            for (int j = 0; j < n_; ++j)
                if (isSolvent(j))
                    lnH[i] += y[j] * (pane(1, j, i) + pane(0, i, j) / T + pane(0, j, i) * lnT + pane(1, i, j) * T);
        } else if (isSolvent(i)) {
            y0 += y[i];
        }
    }
    if (y0 >= 1e-12) {
        for (int i = 0; i < n_; ++i) lnH[i] /= (y0 + 1e-38);
    } else {
        // With y0 this small the mean has no meaning, and the solute's own vapour pressure is used
        // in place of a Henry constant.
        for (int i = 0; i < n_; ++i)
            if (solute[i] != 0) lnH[i] = lnPsat_[i];
    }
}

// Hands the long-range term a molar volume and a dielectric constant for each package compound at
// T. Each starts from the general value, the Rackett volume and water's dielectric constant, and a
// known compound with its own correlation then replaces them.
void KYRAminesLnFugCoef::SetElectrolyteVolumes(double T)
{
    SpeciationSolver& solver = *Solver();
    const double epsW = WaterDielectricConstant(T, &kWaterTc);
    const double rhoW = WaterSatLiquidDensity(T, water_);
    const double vW = rhoW > 0.0 ? 0.018015 / rhoW : 1.0;
    const double* rackett = liquidVolume_ != nullptr ? liquidVolume_->CalculateVector() : nullptr;
    for (int i = 0; i < n_; ++i) {
        // The division by 1000 puts the Rackett volume on the per-mole basis of vW, where a water
        // density of 1000 gives 1.8015e-5.
        solver.longRange->molarVolume[i] = rackett != nullptr ? rackett[i] / 1000.0 : vW;
        solver.longRange->dielectricConstant[i] = epsW;
    }
    for (const auto& k : known_) {
        if (k.index < 0 || k.index >= n_) continue;
        if (k.volumeType == 1) {
            const double* c = k.volume;
            // Capping T at c[4] keeps the base of the inner power from going negative above that
            // temperature.
            const double rho = c[0] * SafePow(c[1], -SafePow(1.0 - std::min(T, c[4]) / c[4], c[2]));
            if (rho > 0.0) solver.longRange->molarVolume[k.index] = c[3] / rho / 1000.0;
        } else if (k.volumeType == 2) {
            solver.longRange->molarVolume[k.index] = vW;
        }
        if (k.dielectricType == 1) {
            const double* c = k.dielectric;
            // Here too T is capped, at c[3]. The polynomial runs in e, which is zero where 1 / T
            // equals -c[4]: with c[4] = -0.0025 and T = 400 the result is c[0].
            const double e = c[4] + 1.0 / std::min(T, c[3]);
            solver.longRange->dielectricConstant[k.index] = c[0] + c[1] * e + c[2] * e * e;
        } else if (k.dielectricType == 2) {
            // One known value, dielectric[0] at temperature dielectric[1], is moved to T in
            // proportion to water's own change; at T = dielectric[1] it comes back unchanged.
            solver.longRange->dielectricConstant[k.index] =
                k.dielectric[0] * epsW / WaterDielectricConstant(k.dielectric[1], &kWaterTc);
        }
    }
}

// Returns the held values while the state is unchanged and the set-up stands; otherwise it
// evaluates afresh.
double* KYRAminesLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    if (!RefreshStamps(kDependsOnState) && setUp_) return out;
    // The ion activities are cleared first, because the vapour and molecular paths return without
    // writing them.
    SetExtraResultValue(1, 0.0);
    SetExtraResultValue(2, 0.0);
    try {
        Evaluate();
    } catch (...) {
        // Hosts get the values held; the count and the log line let a failed
        // speciation be found.
        ++failedEvaluations_;
        Logger::Write("KYRAminesLnFugCoef: evaluation failed, values kept", AmineLog(), kLogDebug);
    }
    SetExtraResultData(0, out);
    return out;
}

// Computes ln phi in stages, each able to finish early: the vapour, a liquid without chemistry, a
// liquid whose blend weight is fully molecular, and the full speciation. In the last stage the
// package composition is changed for a while and put back before the blend.
void KYRAminesLnFugCoef::Evaluate()
{
    double* out = values_.get();
    if (!setUp_) SetUpSpeciation();
    const int n = std::min(n_, GetCompoundArrayLength());
    if (n <= 0 || pengRobinson_ == nullptr) return;
    const double T = package_->GetTemperature();
    const double lnP = package_->GetLnPressure();
    const double* x = package_->GetComposition();
    const double sAmine = Sum(kAmineRole, x);
    const double sSolvent = Sum(kSolventRole, x);
    const double sAcid = Sum(kAcidRole, x);
    const int water = known_[kAmineH2O].index;
    const double xw = water >= 0 ? x[water] : 0.0;
    const bool molecularOnly = MolecularOnly(x);
    secondaryCapability_ = molecularOnly ? 1 : 0;
    thirdCapability_ = molecularOnly ? 0 : 1;
    const double e = tov::LnPhiClampThreshold();
    const double f = tov::LnPhiClampLimit();
    const int k2co3 = known_[kAmineK2CO3].index;

    const double* pr = pengRobinson_->CalculateVector();
    if (GetPhaseIndex() == 0) {
        std::copy(pr, pr + n, out);
        // With chemistry active the known compounds get phi = 1 in this phase, matching the liquid
        // expressions below, which use vapour pressure over P without a vapour correction.
        if (!molecularOnly)
            for (int i : roleLists_[kKnownRole])
                if (i >= 0 && i < n) out[i] = 0.0;
        std::copy(x, x + n, auxiliary_.begin());
        auxiliaryValue_ = 1.0;
        PostIonCompositionReport(2);
        return;
    }

    std::copy(x, x + n, apparent_.begin());
    const double* lnPsat = vapourPressure_ != nullptr ? vapourPressure_->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) lnPsat_[i] = lnPsat != nullptr ? lnPsat[i] : 0.0;
    // Copied because the Peng-Robinson property is run again later at another composition, and its
    // result may then no longer be this one. Compounds outside the known and acid lists keep this
    // value in the molecular form.
    std::copy(pr, pr + n, molecular_.begin());
    std::copy(pr, pr + n, out);
    std::copy(x, x + n, auxiliary_.begin());
    auxiliaryValue_ = 1.0;
    if (k2co3 >= 0) out[k2co3] = molecular_[k2co3] = kLnAbsentFraction;
    if (molecularOnly) {
        PostIonCompositionReport(1);
        return;
    }

    SpeciationReactionList& list = *Definition();
    SpeciationSolver& solver = *Solver();
    MixedSolventLnHenry(T, x, lnH_.data());
    list.SetFeedAmounts(n, x);
    solver.nrtl->CalculateLnGamma(T, list.feedAmounts.data());
    // Saved before the solve, since the same NRTL object is read again afterwards for the
    // speciated liquid.
    for (int i = 0; i < n; ++i) lnGammaSum_[i] = solver.nrtl->lnGamma[i];
    // ln phi = ln gamma + ln Psat - ln P: with 0.1, 8 and 11.5 this is -3.4 before clamping. Gases
    // below have ln H in the place of ln Psat.
    for (int c : roleLists_[kKnownRole])
        if (c >= 0 && c < n) molecular_[c] = SmoothClamp(lnPsat_[c] - lnP + lnGammaSum_[c], e, f);
    for (int c : roleLists_[kAcidRole])
        if (c >= 0 && c < n) molecular_[c] = SmoothClamp(lnGammaSum_[c] + lnH_[c] - lnP, e, f);
    if (k2co3 >= 0) molecular_[k2co3] = kLnAbsentFraction;

    // 0.5 - |s - 0.5| is the distance from s to the nearer of 0 and 1, so a sum of 0.9 enters as
    // 0.1. Speciation thus fades out both when an ingredient vanishes and when it is nearly all
    // there is.
    const double m = AmineMolecularFormWeight(0.5 - std::fabs(sAmine - 0.5), 0.5 - std::fabs(sSolvent - 0.5), sSolvent,
                                              0.5 - std::fabs(sAcid - 0.5), xw);
    const double w = std::max(1.0 - m, 0.0);
    PostIonCompositionReport(1);
    // m is exactly 1 when a ramp is at zero, for instance with a water fraction of 1e-6 or less.
    // The solve is then skipped, as its result would have no weight.
    if (m == 1.0) {
        std::copy(molecular_.begin(), molecular_.begin() + n, out);
        return;
    }

    // Volumes, dielectric constants and ln K all depend on T and must be current before Solve.
    SetElectrolyteVolumes(T);
    list.EvaluateLnK(T);
    solver.Solve(T, list.feedAmounts.data(), list.lnK.data());
    const std::vector<double>& xt = solver.reactionSet->moleFractions;
    auto lng = [&](int s) { return solver.longRange->lnGamma[s] + solver.pairTerm->lnGamma[s] + solver.nrtl->lnGamma[s]; };
    // Activity as gamma times true mole fraction, zero for a species the list does not hold, such
    // as an ion whose amine is missing.
    auto activity = [&](int s) { return s >= 0 && s < list.SpeciesCount() ? BoundedExp(lng(s)) * xt[s] : 0.0; };
    SetExtraResultValue(1, activity(hco3_));
    SetExtraResultValue(2, activity(hs_));
    SetExtraResultValue(3, activity(water));
    SetExtraResultValue(4, activity(known_[kAmineCO2].index));
    SetExtraResultValue(5, activity(known_[kAmineH2S].index));

    double g = 0.0;
    // g is the part of the true mixture made up of package compounds, ions left out. Scaling by 1
    // / g gives Peng-Robinson fractions that sum to one. r is that part multiplied by the solver's
    // total: a total of 0.95 and g = 0.8 give 0.76.
    for (int i = 0; i < n; ++i) g += trueX_[i] = xt[i];
    const double r = solver.reactionSet->total * g;
    const double scale = std::fabs(g) > kTinyNumber ? 1.0 / g : kHugeNumber;
    for (int i = 0; i < n; ++i) trueX_[i] *= scale;

    std::vector<double>& restore = restore_;
    // From here on the feed is read from this copy, because the package composition is about to
    // change.
    std::copy(x, x + n, restore.begin());
    package_->SetComposition(trueX_.data());
    const double* prTrue = pengRobinson_->CalculateVector();
    // Refers the true ln phi to the feed fraction, so that feed fraction times phi equals true
    // fraction times true phi. A compound at 0.10 in the feed and 0.02 in the solved liquid gets
    // ln 0.2, about -1.61, added.
    for (int i = 0; i < n; ++i)
        speciated_[i] = (restore[i] != 0.0 && trueX_[i] != 0.0) ? SafeLog(trueX_[i] / restore[i]) + prTrue[i] : prTrue[i];
    MixedSolventLnHenry(T, trueX_.data(), lnH_.data());
    // Back to the unscaled fractions, which the ratios and the reported composition below are
    // based on.
    for (int i = 0; i < n; ++i) trueX_[i] = xt[i];
    PostIonCompositionReport(0);
    // Zero marks a ratio whose logarithm cannot be taken, including one that underflows.
    auto ratio = [&](int c) {
        return (restore[c] != 0.0 && trueX_[c] != 0.0 && trueX_[c] / restore[c] != 0.0) ? trueX_[c] / restore[c] : 0.0;
    };
    // Known compounds replace the Peng-Robinson value with all three activity terms and their
    // vapour pressure. Without a usable ratio the NRTL term stands alone.
    for (int c : roleLists_[kKnownRole]) {
        if (c < 0 || c >= n) continue;
        lnGammaSum_[c] = lng(c);
        const double q = ratio(c);
        if (q != 0.0) {
            speciated_[c] = std::log(q) + lng(c) + lnPsat_[c] - lnP;
        } else {
            lnGammaSum_[c] = solver.nrtl->lnGamma[c];
            speciated_[c] = lnGammaSum_[c] + lnPsat_[c] - lnP;
        }
        speciated_[c] = SmoothClamp(speciated_[c], e, f);
    }
    for (int c : roleLists_[kAcidRole]) {
        if (c < 0 || c >= n) continue;
        const double q = ratio(c);
        // lnH_ belongs to the true composition by now, while lnGammaSum_ of a gas outside the
        // known list is still the NRTL value at the feed.
        speciated_[c] = SmoothClamp((q != 0.0 ? std::log(q) : 0.0) + lnGammaSum_[c] + lnH_[c] - lnP, e, f);
    }
    // Must follow the report above, whose density and molar weight are evaluated while the true
    // composition is set.
    package_->SetComposition(restore.data());

    for (int i = 0; i < n; ++i) {
        // The blend is made in ln phi: with w = 0.25, a quarter comes from the speciated value and
        // three quarters from the molecular one.
        out[i] = w * speciated_[i] + (1.0 - w) * molecular_[i];
        auxiliary_[i] = w * trueX_[i] + (1.0 - w) * restore[i];
    }
    // Set once more, because the blend has just overwritten it.
    if (k2co3 >= 0) out[k2co3] = kLnAbsentFraction;
    auxiliaryValue_ = (1.0 - w) + w * r;
}

// Runs the calculation first so that the vector fits the current state. The pointer leads to a
// member that the next evaluation rewrites; before a set-up has sized it the answer is null.
double* KYRAminesLnFugCoef::GetAuxiliaryVector()
{
    CalculateVector();
    return auxiliary_.empty() ? nullptr : auxiliary_.data();
}

double KYRAminesLnFugCoef::GetAuxiliaryValue()
{
    GetAuxiliaryVector();
    return auxiliaryValue_;
}

// Returns 1 when the command was handled and 0 for foreign keywords or a failure. reporting_ is
// lowered on both ways out, so ordinary calculations write no text.
int KYRAminesLnFugCoef::CustomCommand(const std::string& owner, const std::string& keyword, const std::string&)
{
    if (!MatchKeyword("kyrthermo", "KYRTHERMO", owner) || !MatchKeyword("ioncomposition", "IONCOMPOSITION", keyword))
        return 0;
    try {
        reporting_ = true;
        CalculateVector();
        reporting_ = false;
        return 1;
    } catch (...) {
        reporting_ = false;
        return 0;
    }
}

// Writes one text of fields ended by semicolons: the species count, the names, then mole
// fractions, amounts per kilogram of water and amounts per volume for each species, and last the
// sum of charge squared times fraction. Three species give 14 fields. Kind 0 reports the solved
// liquid, kind 1 the feed with ions at zero, and kind 2 fills the numbers with -12321.
void KYRAminesLnFugCoef::PostIonCompositionReport(int kind)
{
    lastKind_ = kind;
    if (!reporting_ || package_ == nullptr) return;
    const SpeciationReactionList* list = Definition();
    const SpeciationSolver* solver = Solver();
    const int species = list != nullptr && list->SpeciesCount() > 0 ? list->SpeciesCount() : n_;
    std::string text;
    char buffer[64];
    auto number = [&](double v) {
        std::snprintf(buffer, sizeof buffer, "%12.5e;", v);
        text += buffer;
    };
    std::snprintf(buffer, sizeof buffer, "%d;", species);
    text += buffer;
    for (int s = 0; s < species; ++s)
        text += (s < n_ ? package_->CompoundStringValue(nameIndex_, s) : list->speciesNames[s]) + ";";
    const bool speciated = kind == 0 && solver != nullptr && solver->reactionSet;
    const double* xt = speciated ? solver->reactionSet->moleFractions.data() : nullptr;
    const double* x = package_->GetComposition();
    for (int s = 0; s < species; ++s)
        number(kind == 0 ? xt[s] : kind == 1 ? (s < n_ ? x[s] : 0.0) : -12321.0);
    const int water = known_[kAmineH2O].index;
    // Moles per kilogram of water: a fraction of 0.01 beside water at 0.9 gives 10 / 16.2135,
    // about 0.617.
    for (int s = 0; s < species; ++s)
        number(speciated && water >= 0 ? xt[s] * 1000.0 / (18.015 * xt[water]) : -12321.0);
    const double rho = speciated && massDensity_ != nullptr ? massDensity_->CalculateScalar() : 0.0;
    const double mw = speciated && molWeight_ != nullptr ? molWeight_->CalculateScalar() : 0.0;
    for (int s = 0; s < species; ++s)
        number(speciated && water >= 0 && mw != 0.0 ? xt[s] * rho / mw : -12321.0);
    double strength = 0.0;
    if (speciated)
        for (int s = 0; s < species; ++s) strength += list->chargeTable[s] * list->chargeTable[s] * xt[s];
    number(kind == 0 ? strength : kind == 1 ? 0.0 : -12321.0);
    package_->SetExtraOutputText("KYRAminesLnFugCoef", text);
}

// Returns a position in known_, not a package index, and also finds compounds the package does not
// contain.
int KYRAminesLnFugCoef::FindKnownCompound(const std::string& shortName) const
{
    for (int k = 0; k < kAmineKnownCount; ++k)
        if (shortName == kAmineKnownCompounds[k].shortName) return k;
    return kAbsentIndex;
}

// Applies the special parameter rows over the defaults. The equilibrium constants come before the
// blocks that write into the solver, because a change there replaces the solver and would lose
// what had been written to it.
void KYRAminesLnFugCoef::ReadParameterBlocks()
{
    const SpecialParameterIndex* index = package_->GetSpecialParameterIndex();
    if (index == nullptr) return;
    SpeciationReactionList& list = *Definition();
    // Every row is checked against the number of values and indexes it
    // actually holds: a short row is skipped, never read past its data.
    auto rows = [&](const char* block) { return SpecialParameterRows(*package_, block); };
    auto compound = [&](const SpecialParameter& p, int k) {
        const int i = p.CompoundIndexes()[static_cast<size_t>(k)];
        return i >= 0 && i < n_ ? i : kAbsentIndex;
    };
    auto reference = [](const SpecialParameter& p) {
        const std::string& r = p.GetTextValue("Reference");
        return r == kUndefinedText ? std::string("User Defined.") : r;
    };

    for (int pass = 0; pass < 2; ++pass) {
        for (const SpecialParameter* p : rows(pass == 0 ? "Amine_v" : "Amine_es")) {
            // A negative type rejects the row. An accepted type is stored and later picks the
            // formula in SetElectrolyteVolumes.
            const int type = CorrelationRowType(*p, pass == 1);
            const int k = FindKnownCompound(p->GetTextValue("Name"));
            if (type < 0 || k == kAbsentIndex) continue;
            const auto values = p->Values();
            if (pass == 0) {
                known_[k].volumeType = type;
                std::copy(values.begin(), values.end(), known_[k].volume);
            } else {
                known_[k].dielectricType = type;
                std::copy(values.begin(), values.end(), known_[k].dielectric);
            }
        }
    }

    try {
        bool changed = false;
        // The row is applied on the left of the || so that it runs even when an earlier row has
        // already set the flag.
        for (const SpecialParameter* p : rows("Amine_lnK_Rxn")) changed = ApplyLnKRow(list, *p) || changed;
        if (changed) {
            list.Prepare(false);
            SetSpeciationSolver(nullptr);
            BuildSolver();
        }
    } catch (...) {
        Logger::Write("KYRAminesLnFugCoef: Amine_lnK_Rxn block ignored", AmineLog(), kLogDebug);
    }
    SpeciationSolver& current = *Solver();  // rebuilt above when a reaction changed

    bool nrtlChanged = false;
    for (const SpecialParameter* p : rows("Amine_NRTL")) {
        // These names are looked up in the species list, so ions can be named as well as package
        // compounds.
        const int i = list.IndexOfName(p->GetTextValue("Name1"));
        const int j = list.IndexOfName(p->GetTextValue("Name2"));
        if (i < 0 || j < 0 || p->ValueCount() < 4) continue;
        const auto v = p->Values();
        // A symmetric row fills both directions with the same values; on the diagonal there is no
        // second cell to fill.
        const bool mirror = p->GetIntValue("Symmetric") == 1 && i != j;
        for (int k = 0; k < 4; ++k) {
            list.pairMatrices[5 + k][i][j] = v[static_cast<size_t>(k)];
            if (mirror) list.pairMatrices[5 + k][j][i] = v[static_cast<size_t>(k)];
        }
        nrtlChanged = true;
    }
    // The solver was built before these edits and receives the matrices once, after the last row.
    if (nrtlChanged) current.SetPairMatrices(list);

    // These writes and the Henry ones below go through hostWrites_, which lets
    // OnSpecialParametersChanged take them back before the blocks are read again.
    if (kijMatrix_ != nullptr)
        for (const SpecialParameter* p : rows("Amine_APR")) ApplyPairParameterRow(*kijMatrix_, *p, n_, hostWrites_);

    bool pairsChanged = false;
    for (const SpecialParameter* p : rows("Amine_MR")) pairsChanged = ApplyQuadraticPairRow(list, *p) || pairsChanged;
    if (pairsChanged) current.SetSymmetricPairs(list);

    for (const SpecialParameter* p : rows("Amine_lnH")) {
        if (henryMatrix_ == nullptr || p->CompoundIndexCount() < 2 || p->ValueCount() < 4) continue;
        const int i = compound(*p, 0), j = compound(*p, 1);
        if (i == kAbsentIndex || j == kAbsentIndex) continue;
        const std::string source = reference(*p);
        const auto v = p->Values();
        // With i the solute and j the solvent, v[0] to v[3] are the factors of 1 / T, ln T and T
        // and the constant, in the cells MixedSolventLnHenry reads.
        hostWrites_.Set(*henryMatrix_, i, j, 0, v[0], source);
        hostWrites_.Set(*henryMatrix_, j, i, 0, v[1], source);
        hostWrites_.Set(*henryMatrix_, i, j, 1, v[2], source);
        hostWrites_.Set(*henryMatrix_, j, i, 1, v[3], source);
    }
}
