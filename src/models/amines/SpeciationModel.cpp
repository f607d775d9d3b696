/*
 * Keeps the per-compound data of a speciating liquid and applies user parameter rows to it, to the
 * reaction list, to the solver and to a host matrix. SetKnownCompounds loads the built-in table,
 * ResizeForCompounds and ClassifyCompounds then tie the package's compounds to it, and the
 * parameter blocks are read last, over the defaults. knownIndex and saltIndex are positions in
 * known, so they hold only while that table stays unchanged. Matrix writes pass through
 * HostRowWrites, which records the former values so that they can be put back.
 */
#include "models/amines/SpeciationModel.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordTokenizer.h"
#include "foundation/numerics/SafeMath.h"
#include "models/activity/TovNonCondesableIdentifier.h"
#include "models/amines/SpeciationReactionList.h"
#include "models/amines/SpeciationSolver.h"
#include "properties/framework/SpecialParameters.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

Logger* SpeciationModelLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.SpeciationModel"); }

}  // namespace

void BuiltInCompound::ResetToDefaults()
{
    volumeType = defaultVolumeType;
    dielectricType = defaultDielectricType;
    std::copy(defaultVolume, defaultVolume + 5, volume);
    std::copy(defaultDielectric, defaultDielectric + 5, dielectric);
}

double BuiltInCompound::MolarVolume(double T, double waterVolume, double fallback) const
{
    // Type 2 borrows water's volume, type 1 uses the compound's own density correlation, and any
    // other type keeps the caller's fallback.
    if (volumeType == 2) return waterVolume;
    if (volumeType != 1 || volume[4] == 0.0) return fallback;
    const double* c = volume;
    // Holding T at c[4] keeps the base of the inner power from going negative. At or above c[4]
    // that power is 0, so the density stays at c[0]; with c[0] = 0.3 and c[3] = 60 the volume is
    // 60 / 0.3 / 1000 = 0.2.
    const double rho = c[0] * SafePow(c[1], -SafePow(1.0 - std::min(T, c[4]) / c[4], c[2]));
    return rho > 0.0 ? c[3] / rho / 1000.0 : fallback;
}

double BuiltInCompound::DielectricConstant(double T, double waterEpsilon) const
{
    if (dielectricType == 1) {
        // dielectric[4] shifts the origin: with -0.0025, u is 0 at 400 K and dielectric[0] is the
        // value there. Above dielectric[3] the result stays constant.
        const double u = dielectric[4] + 1.0 / std::min(T, dielectric[3]);
        return dielectric[0] + dielectric[1] * u + dielectric[2] * u * u;
    }
    if (dielectricType == 2) {
        // Type 2 follows water's temperature trend from a known value at dielectric[1]: a value of
        // 40 where water has 80 becomes 30 where water has 60. A zero reference falls back to
        // water's own constant.
        const double reference = WaterDielectricConstant(dielectric[1], &SpeciationModel::kWaterDielectricLimit);
        return reference != 0.0 ? dielectric[0] * waterEpsilon / reference : waterEpsilon;
    }
    return waterEpsilon;
}

SpeciationModel::SpeciationModel() { InitWaterSatLiquidDensityCoeffs(water); }

void SpeciationModel::SetKnownCompounds(std::span<const AmineKnownCompoundInfo> table, SpeciesAliasTable& aliases)
{
    known.clear();
    for (const AmineKnownCompoundInfo& info : table) {
        aliases.Add(info.cas, info.shortName);
        BuiltInCompound k;
        k.cas = info.cas;
        k.shortName = info.shortName;
        k.roles = info.roles;
        k.defaultVolumeType = info.volumeType;
        k.defaultDielectricType = info.dielectricType;
        std::copy(info.volume, info.volume + 5, k.defaultVolume);
        std::copy(info.dielectric, info.dielectric + 5, k.defaultDielectric);
        // Has to follow the copies above, because it fills the active values from the defaults.
        k.ResetToDefaults();
        known.push_back(std::move(k));
    }
}

void SpeciationModel::ResizeForCompounds(int n)
{
    // An unchanged count keeps the old contents, so exchanged compounds are only seen after
    // ClassifyCompounds runs again. A negative count empties the arrays and is stored as 0.
    if (n == allocatedCount) return;
    auxiliaryValue = 0.0;
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    kindCode.assign(size, 0);
    casText.assign(size, std::string());
    knownIndex.assign(size, SpeciationModel::kAbsent);
    saltIndex.assign(size, SpeciationModel::kAbsent);
    for (auto* v : {&apparent, &trueFractions, &lnGamma, &auxiliaryVector}) v->assign(size, 0.0);
    allocatedCount = n > 0 ? n : 0;
}

void SpeciationModel::ClassifyCompounds(TOVPropertyPackage& package, int casIndex)
{
    compoundCount = std::min(package.GetCompoundCount(), allocatedCount);
    for (int i = 0; i < compoundCount; ++i) {
        casText[i] = package.CompoundStringValue(casIndex, i);
        // The non-condensable test gives the starting kind, and the built-in table may override it
        // below.
        kindCode[i] = tov::IsNonCondensableCasNumber(casText[i]) ? kSpeciesOwnerCompound : kSpeciesSolvent;
        knownIndex[i] = saltIndex[i] = SpeciationModel::kAbsent;
        for (size_t k = 0; k < known.size(); ++k) {
            if (!EqualNoCase(known[k].cas, casText[i])) continue;
            const int r = known[k].roles;
            if (r & kKnownRole) knownIndex[i] = static_cast<int>(k);
            // The later tests win: an entry marked both acid gas and base ends up as a solvent.
            if (r & kAcidGasRole) kindCode[i] = kSpeciesOwnerCompound;
            if (r & kBaseRole) kindCode[i] = kSpeciesSolvent;
            if (r & kSolventRole) kindCode[i] = kSpeciesSolvent;
            if (r & kSaltRole) saltIndex[i] = static_cast<int>(k);
            // The first entry with the same CAS number decides; later duplicates are ignored.
            break;
        }
    }
}

int SpeciationModel::FindKnownCompound(std::string_view name) const
{
    for (size_t k = 0; k < known.size(); ++k)
        if (EqualNoCase(known[k].shortName, name)) return static_cast<int>(k);
    return SpeciationModel::kAbsent;
}

// Relies on knownIndex, so a compound whose table entry lacks kKnownRole is reported as not held
// even when it is in the package.
bool SpeciationModel::HasKnownCompound(std::string_view name) const
{
    const int r = FindKnownCompound(name);
    if (r == SpeciationModel::kAbsent) return false;
    for (int i = 0; i < compoundCount; ++i)
        if (knownIndex[i] == r) return true;
    return false;
}

// Compounds with a zero amount do not count, so the answer depends on the composition and not just
// on the compound list.
bool SpeciationModel::HoldsRole(const double* x, int role) const
{
    for (int i = 0; i < compoundCount; ++i)
        if (x[i] != 0.0 && knownIndex[i] != kAbsent && (known[static_cast<size_t>(knownIndex[i])].roles & role) != 0)
            return true;
    return false;
}

void SpeciationModel::ResetKnownCompounds()
{
    for (BuiltInCompound& k : known) k.ResetToDefaults();
}

void SpeciationModel::SpeciesVolumes(double T, const double* rackett, double* volume, double* epsilon) const
{
    const double epsW = WaterDielectricConstant(T, &kWaterDielectricLimit);
    const double rhoW = WaterSatLiquidDensity(T, water);
    const double vW = rhoW > 0.0 ? 0.018015 / rhoW : 1.0;
    for (int i = 0; i < compoundCount; ++i) {
        // Every compound first gets a general value, Rackett or else water's, and water's
        // dielectric constant. Known compounds then pass that volume on as the fallback of their
        // own correlation, so an unusable correlation leaves it in place.
        volume[i] = rackett != nullptr ? rackett[i] / 1000.0 : vW;
        epsilon[i] = epsW;
        const int k = knownIndex[i];
        if (k == SpeciationModel::kAbsent) continue;
        volume[i] = known[static_cast<size_t>(k)].MolarVolume(T, vW, volume[i]);
        epsilon[i] = known[static_cast<size_t>(k)].DielectricConstant(T, epsW);
    }
}

// Finds the reaction by its mole balance, not by a name, and replaces its four ln K coefficients.
// The two texts are read in step, word against number, up to the end of the shorter one. False
// means that the row was unusable or fitted no reaction, and the list is then unchanged.
bool ApplyLnKRow(SpeciationReactionList& list, const SpecialParameter& row)
{
    const std::string& speciesText = row.GetTextValue("MoleBalanceSpecies");
    const std::string& valuesText = row.GetTextValue("MoleBalanceValues");
    if (speciesText == kUndefinedText || valuesText == kUndefinedText || row.ValueCount() < 4) return false;
    std::vector<std::string> words;
    std::vector<double> nu;
    size_t a = 0, b = 0;
    for (int k = 0; k < 100000; ++k) {
        std::string s = WordTokenizer::NextWord(speciesText, a);
        std::string v = WordTokenizer::NextWord(valuesText, b);
        if (s.empty() || v.empty()) break;
        words.push_back(std::move(s));
        nu.push_back(tov::CStrtod(v.c_str()));
    }
    if (words.empty()) return false;
    const SpeciesAliasTable& aliases = list.Aliases();
    // A word may be the species name itself or its partner in the alias table, looked up in both
    // directions.
    auto names = [&](const std::string& w, const std::string& species) {
        return EqualNoCase(w, species) || EqualNoCase(aliases.AliasOf(w), species) ||
               EqualNoCase(aliases.NameOf(w), species);
    };
    for (auto& record : list.reactionRecords) {
        bool match = true;
        const int count = std::min(record->componentCount, static_cast<int>(record->coefficients.size()));
        for (int c = 0; c < count && match; ++c) {
            if (record->coefficients[c] == 0.0) continue;
            size_t k = 0;
            while (k < words.size() && !names(words[k], record->componentNames[c])) ++k;
            // Coefficients must be equal, sign and scale included: a reaction stored as -2, 1, 1
            // is not found by a row that gives -1, 0.5, 0.5 or the reversed signs.
            match = k < words.size() && nu[k] == record->coefficients[c];
        }
        if (!match) continue;
        const auto values = row.Values();
        // Only the first four values are used, which the count test at the top guarantees to
        // exist; further reactions are not searched.
        record->lnKCoefficients.assign(values.begin(), values.begin() + 4);
        return true;
    }
    return false;
}

// Gives an empty list when the package has no parameter index, and leaves out ids without a
// parameter, so callers can use the pointers unchecked.
std::vector<const SpecialParameter*> SpecialParameterRows(const TOVPropertyPackage& package, const char* block)
{
    std::vector<const SpecialParameter*> out;
    if (const SpecialParameterIndex* index = package.GetSpecialParameterIndex())
        for (int id : index->GetIds(block))
            if (const SpecialParameter* p = package.GetSpecialParameter(id)) out.push_back(p);
    return out;
}

// Returns the usable type or -1. The value count must match exactly, because the caller copies all
// values into arrays of five. A missing type means 1, which needs five values; a dielectric row of
// type 2 needs two, and the remaining cases must have none.
int CorrelationRowType(const SpecialParameter& row, bool dielectric)
{
    int type = row.GetIntValue("Type");
    if (type == SpeciationModel::kAbsent) type = 1;
    if (type < 0 || type > 2) return -1;
    const int needed = type == 1 ? 5 : (dielectric && type == 2 ? 2 : 0);
    return row.ValueCount() == needed ? type : -1;
}

void HostRowWrites::Set(TOVInteractionMatrix& matrix, int i, int j, int k, double value, const std::string& source)
{
    // Both cells are read before the write, since SetParameter may change the mirror cell as well.
    const double before = matrix.GetValue(k, i, j), mirror = matrix.GetValue(k, j, i);
    const std::string beforeSource = matrix.GetParameterSource(i, j), mirrorSource = matrix.GetParameterSource(j, i);
    // A refused write is not recorded, so Undo has nothing to restore for it.
    if (!matrix.SetParameter(i, j, k, value, source)) return;
    cells_.push_back({&matrix, i, j, k, before, value, beforeSource});
    // A symmetric pane wrote the mirror too.
    if (i != j && matrix.GetValue(k, j, i) == value && mirror != value)
        cells_.push_back({&matrix, j, i, k, mirror, value, mirrorSource});
}

void HostRowWrites::Undo()
{
    // Newest first, so repeated writes to a cell unwind fully: 0 to 1 to 2 goes back to 1 and then
    // 0, whereas oldest first would stop at 1. A cell that no longer holds the recorded value was
    // changed by someone else and is left alone.
    for (auto c = cells_.rbegin(); c != cells_.rend(); ++c)
        if (c->matrix->GetValue(c->k, c->i, c->j) == c->written)
            c->matrix->SetParameter(c->i, c->j, c->k, c->before, c->source);
    cells_.clear();
}

// All checks come before the first write, so a rejected row leaves the matrix as it was. The
// indexes are package compounds, limited by n, and the first three values go to panes 0 to 2.
bool ApplyPairParameterRow(TOVInteractionMatrix& matrix, const SpecialParameter& row, int n, HostRowWrites& writes)
{
    if (row.CompoundIndexCount() < 2 || row.ValueCount() < 3) return false;
    const int i = row.CompoundIndexes()[0], j = row.CompoundIndexes()[1];
    if (i < 0 || i >= n || j < 0 || j >= n) return false;
    const std::string& given = row.GetTextValue("Reference");
    const std::string source = given == kUndefinedText ? std::string("User Defined.") : given;
    const bool mirror = row.GetIntValue("Symmetric") == 1 && i != j;
    for (int k = 0; k < 3; ++k) {
        writes.Set(matrix, i, j, k, row.Values()[static_cast<size_t>(k)], source);
        if (mirror) writes.Set(matrix, j, i, k, row.Values()[static_cast<size_t>(k)], source);
    }
    return true;
}

bool ApplyQuadraticPairRow(SpeciationReactionList& list, const SpecialParameter& row)
{
    const int i = list.IndexOfName(row.GetTextValue("Name1"));
    const int j = list.IndexOfName(row.GetTextValue("Name2"));
    const int species = list.SpeciesCount();
    if (i < 0 || i >= species || j < 0 || j >= species || row.ValueCount() < 5) return false;
    // The quadratic term is symmetric, so both halves are set whatever the row says. The names are
    // looked up among all species, so the pair is not limited to package compounds.
    for (int k = 0; k < 5; ++k) list.pairMatrices[k][i][j] = list.pairMatrices[k][j][i] = row.Values()[static_cast<size_t>(k)];
    return true;
}

// The blocks are read in a fixed order: compound correlations, ln K, NRTL pairs, host matrix
// pairs, quadratic pairs. The ln K block may replace the solver, so the pair changes that are sent
// to a solver have to come after it.
void SpeciationModel::ReadParameterBlocks(TOVProperty& owner, TOVInteractionMatrix* apr)
{
    TOVPropertyPackage* package = owner.GetPackage();
    auto* list = static_cast<SpeciationReactionList*>(owner.GetSpeciationReactionList());
    const SpecialParameterIndex* index = package != nullptr ? package->GetSpecialParameterIndex() : nullptr;
    if (index == nullptr || list == nullptr) return;
    // Rows are checked against the values and indexes they actually hold: a
    // short row is skipped, never read past its data, and an index must lie
    // inside the species or compound range.
    auto rows = [&](const char* block) { return SpecialParameterRows(*package, block); };
    const int species = list->SpeciesCount();
    auto speciesOf = [&](const std::string& name) {
        const int i = list->IndexOfName(name);
        return i >= 0 && i < species ? i : SpeciationModel::kAbsent;
    };

    for (int pass = 0; pass < 2; ++pass) {
        for (const SpecialParameter* p : rows(pass == 0 ? "Amine_v" : "Amine_es")) {
            const int type = CorrelationRowType(*p, pass == 1);
            const int k = FindKnownCompound(p->GetTextValue("Name"));
            if (type < 0 || k == SpeciationModel::kAbsent) continue;
            BuiltInCompound& c = known[static_cast<size_t>(k)];
            const auto values = p->Values();
            if (pass == 0) {
                c.volumeType = type;
                // A type without values copies nothing and leaves the old numbers, which
                // MolarVolume does not read for types 0 and 2.
                std::copy(values.begin(), values.end(), c.volume);
            } else {
                c.dielectricType = type;
                std::copy(values.begin(), values.end(), c.dielectric);
            }
        }
    }

    try {
        bool changed = false;
        // The call stands to the left of the or, so it runs for every row; the other way round,
        // rows after the first match would be skipped.
        for (const SpecialParameter* p : rows("Amine_lnK_Rxn")) changed = ApplyLnKRow(*list, *p) || changed;
        if (changed) {
            // The solver was created from the former coefficients, so the list is prepared again
            // and a new solver takes its place. If this block throws, the remaining blocks are
            // still read.
            list->Prepare(false);
            owner.SetSpeciationSolver(SpeciationSolver::Create(*list, 1));
        }
    } catch (...) {
        Logger::Write("SpeciationModel: Amine_lnK_Rxn block abandoned", SpeciationModelLog(), kLogDebug);
    }
    // Fetched only now, because a pointer taken earlier could be to the solver replaced above.
    auto* solver = static_cast<SpeciationSolver*>(owner.GetSpeciationSolver());
    if (solver == nullptr) return;

    bool nrtlChanged = false;
    for (const SpecialParameter* p : rows("Amine_NRTL")) {
        if (p->ValueCount() < 4) continue;
        int i, j;
        // A row names its pair either by two indexes, which count species here and not just
        // compounds, or by two species names. Unknown names and indexes out of range skip that row
        // only.
        if (p->CompoundIndexCount() == 2) {
            i = p->CompoundIndexes()[0];
            j = p->CompoundIndexes()[1];
            if (i < 0 || i >= species || j < 0 || j >= species) continue;
        } else {
            i = speciesOf(p->GetTextValue("Name1"));
            j = speciesOf(p->GetTextValue("Name2"));
            if (i == SpeciationModel::kAbsent || j == SpeciationModel::kAbsent) continue;
        }
        const auto v = p->Values();
        // NRTL parameters are directional: (i, j) and (j, i) differ unless the row asks for
        // symmetry.
        const bool mirror = p->GetIntValue("Symmetric") == 1 && i != j;
        for (int k = 0; k < 4; ++k) {
            list->pairMatrices[5 + k][i][j] = v[static_cast<size_t>(k)];
            if (mirror) list->pairMatrices[5 + k][j][i] = v[static_cast<size_t>(k)];
        }
        nrtlChanged = true;
    }
    // The rows changed only the list, so the solver is given the new matrices once, after the last
    // row.
    if (nrtlChanged) solver->SetPairMatrices(*list);

    // These cells lie in a matrix owned by another property and outlast a set-up, so the writes
    // are recorded in aprWrites to be undone before the next reading.
    if (apr != nullptr)
        for (const SpecialParameter* p : rows("Amine_APR")) ApplyPairParameterRow(*apr, *p, compoundCount, aprWrites);

    bool pairsChanged = false;
    for (const SpecialParameter* p : rows("Amine_MR")) pairsChanged = ApplyQuadraticPairRow(*list, *p) || pairsChanged;
    // Sent once after all rows, and only if at least one was accepted.
    if (pairsChanged) solver->SetSymmetricPairs(*list);
}
