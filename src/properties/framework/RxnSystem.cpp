/*
 * Collects reactions and turns them into the phase layout and stoichiometric rows that a reactive
 * flash reads. Prepare does the work in a fixed order: it resolves species to compound indexes,
 * marks which phases they belong to, lays out the active phases and then tests the reactions for
 * independence. Definitions persist between calls, while the active phases are rebuilt from them.
 * Adding or clearing reactions resets the prepared flag, and a failed Prepare leaves it reset, so
 * the next call starts over.
 */
#include "properties/framework/RxnSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "compounds/TOVPureComponent.h"
#include "foundation/numerics/TovppLinearSystemSolver.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Only the first letter counts, in either case; an empty name or another letter gives -1, which
// LayOutActivePhases later rejects.
TokenLong TypeFromName(const std::string& name)
{
    if (name.empty()) return -1;
    switch (name[0]) {
    case 'G': case 'g': case 'V': case 'v': return RxnPhase::kVapour;
    case 'L': case 'l': return RxnPhase::kLiquid;
    case 'S': case 's': return RxnPhase::kSolid;
    default: return -1;
    }
}

std::string PhaseObjectName(const std::string& name)
{
    std::string text = "Phase(";
    text.append(name).push_back(')');
    return text;
}

}  // namespace

// --- RxnPhase ---------------------------------------------------------------------

RxnPhase::RxnPhase(const std::string& name, TokenLong phaseType, const std::string& alias)
    : TokenObj("RxnPhase", PhaseObjectName(name)),
      type(phaseType < 0 ? TypeFromName(name) : phaseType),
      displayName(alias.empty() ? name : alias),
      objectName(PhaseObjectName(name))
{
    RegisterVariables();
}

RxnPhase::~RxnPhase() = default;

void RxnPhase::RegisterVariables()
{
    AddLongVar("PhaseType", &type, -1, -1, false);
    AddLongVar("ThermoModel", &thermoModel, -1, -1, false);
    AddStringVar("KeyComp", &keyCompound, -1, -1, false);
}

// Starts from the private default constructor, so the variables have to be registered here: they
// are bound to the addresses of the copy's own fields, not to those of the source.
std::unique_ptr<RxnPhase> RxnPhase::CopyAs(const std::string& name) const
{
    std::unique_ptr<RxnPhase> copy(new RxnPhase());
    copy->type = type;
    copy->thermoModel = thermoModel;
    copy->keyCompound = keyCompound;
    copy->keyCompoundIndex = keyCompoundIndex;
    copy->displayName = displayName;
    copy->membership = membership;
    copy->objectName = name;
    copy->RegisterVariables();
    return copy;
}

// --- RxnReaction ------------------------------------------------------------------

RxnReaction::RxnReaction(const std::string& reactionName) : TokenObj("RxnReaction", reactionName), name(reactionName) {}

RxnReaction::~RxnReaction() = default;

// Outside the bounds ln K stays constant at its value on the bound: with Tmin = 300, a T of 250 is
// evaluated at 300. With no lower bound T must be positive, because of the division and the
// logarithm.
double RxnReaction::LnK(double T) const
{
    if (Tmin > 0.0 && T < Tmin) T = Tmin;
    if (Tmax > 0.0 && T > Tmax) T = Tmax;
    return A + B / T + C * std::log(T) + D * T;
}

// --- RxnSystem --------------------------------------------------------------------

RxnSystem::RxnSystem(TOVPropertyPackage* package, const std::string& name)
    : TokenObj("RxnSystem", name), package_(package)
{
}

RxnSystem::~RxnSystem() { ClearActivePhases(); }

// Children are removed before the vector is cleared, since active_ owns the phases and the key is
// built from each phase's own name. Phases that were not registered yet, such as after a layout
// that failed midway, go through the same call.
void RxnSystem::ClearActivePhases()
{
    for (auto& phase : active_)
        if (phase) RemoveChild(MakeChildKey(phase->objectName, -1));
    active_.clear();
}

// Builds the reaction aside and appends it only when all species are accepted, so a failure leaves
// the system unchanged. The returned id is the position in the list, which starts again at 0 after
// ClearReactions. A name that is not in the package is not noticed here but in Prepare.
int RxnSystem::AddReaction(const std::string& name, const std::vector<RxnSpeciesSpec>& species, double A, double B,
                           double C, double D, double Tmin, std::string& message)
{
    auto reaction = std::make_unique<RxnReaction>(name);
    const int nameIndex = package_ != nullptr ? package_->GetStringConstantIndex("Name") : -1;
    for (const RxnSpeciesSpec& s : species) {
        std::string compound = s.compound;
        if (package_ != nullptr && nameIndex >= 0) {
            const int byCas = package_->FindCompoundByCasn(s.compound);
            // Text that matches no CAS number is kept as given and treated as a name.
            if (byCas >= 0) compound = package_->CompoundStringValue(nameIndex, byCas);
        }
        if (compound.empty()) {
            message = "Compound " + s.compound + " of reaction " + name + " is not found in the property package.";
            return -1;
        }
        reaction->species.push_back(compound);
        reaction->speciesPhases.push_back(s.phase);
        reaction->coefficients.push_back(s.coefficient);
    }
    reaction->A = A;
    reaction->B = B;
    reaction->C = C;
    reaction->D = D;
    reaction->Tmin = Tmin;
    reactions_.push_back(std::move(reaction));
    prepared_ = 0;
    return ReactionCount() - 1;
}

// rows_ holds pointers into the reactions' row vectors, so both must be emptied together.
void RxnSystem::ClearReactions()
{
    reactions_.clear();
    rows_.clear();
    prepared_ = 0;
}

// Looks a definition up by its exact object name, so "L1" and "l1" are two definitions of the same
// type. The pointer stays valid when definitions_ grows, because each definition is allocated
// separately.
RxnPhase* RxnSystem::FindOrCreateDefinition(const std::string& phaseName)
{
    const std::string objectName = PhaseObjectName(phaseName);
    for (auto& d : definitions_)
        if (d->objectName == objectName) return d.get();
    definitions_.push_back(std::make_unique<RxnPhase>(phaseName, -1, ""));
    RxnPhase* d = definitions_.back().get();
    d->membership.assign(compoundNames_.size(), 0);
    return d;
}

int RxnSystem::Prepare(std::string& message)
{
    if (prepared_ != 0) return 0;
    const int nc = package_ != nullptr ? package_->GetCompoundCount() : 0;
    const int nameIndex = package_ != nullptr ? package_->GetStringConstantIndex("Name") : -1;
    compoundNames_.assign(static_cast<size_t>(nc), "Unknown");
    // Names are matched without regard to case: the species are looked up upper-cased.
    std::map<std::string, int> index;
    for (int i = 0; i < nc; ++i) {
        if (nameIndex >= 0) compoundNames_[static_cast<size_t>(i)] = package_->CompoundStringValue(nameIndex, i);
        // emplace keeps the first entry, so names that differ only in case resolve to the lowest
        // index.
        index.emplace(Upper(compoundNames_[static_cast<size_t>(i)]), i);
    }
    // Definitions survive from earlier calls; their marks are cleared and resized to the present
    // compound count before the reactions set them again.
    for (auto& d : definitions_) d->membership.assign(static_cast<size_t>(nc), 0);

    // With the flag set, an alias is replaced only if a child of that key exists and is an
    // RxnCompound; otherwise the text itself is looked up.
    auto resolve = [&](const std::string& alias, int aliasFlag) {
        if (aliasFlag == 0) return alias;
        TokenObj* def = FindChild(MakeChildKey(alias, -1));
        return def != nullptr && def->GetClassName() == "RxnCompound" ? def->GetName() : alias;
    };
    for (auto& r : reactions_) {
        r->row.assign(static_cast<size_t>(nc), 0.0);
        for (size_t j = 0; j < r->species.size(); ++j) {
            const std::string name = resolve(r->species[j], r->aliasFlag);
            RxnPhase* phase = r->speciesPhases[j].empty() ? nullptr : FindOrCreateDefinition(r->speciesPhases[j]);
            const auto found = index.find(Upper(name));
            if (found == index.end()) {
                message = "Compound " + name + " defined in reaction " + r->name +
                          " is not found in the proeprty package.";
                return -2;
            }
            if (phase != nullptr) phase->membership[static_cast<size_t>(found->second)] = 1;
            // For compounds A, B, C and species A -1, C 2 the row becomes -1, 0, 2.
            r->row[static_cast<size_t>(found->second)] = r->coefficients[j];
            if (r->coefficients[j] == 0.0) {
                message = "Stoichiometric coeff for " + name + " in reaction " + r->name + " = 0.0";
                return -2;
            }
        }
    }
    for (const RxnCompoundDef& def : compoundDefs_) {
        const auto found = index.find(Upper(def.name));
        // A definition for a compound outside the package is skipped, unlike an unknown species in
        // a reaction, which is an error.
        if (found == index.end()) continue;
        for (const std::string& p : def.phases)
            FindOrCreateDefinition(p)->membership[static_cast<size_t>(found->second)] = 1;
    }
    int code = LayOutActivePhases(message);
    if (code == 0) code = CheckReactions(message);
    if (code != 0) return code;
    // The row pointers are taken last, when every row has its final size.
    rows_.clear();
    for (auto& r : reactions_) rows_.push_back(r->row.data());
    prepared_ = 1;
    return 0;
}

// The order of active_ is fixed and other steps index into it: 0 is the inert solid, 1 the vapour,
// 2 to 5 the liquids, and the pure solids follow from 6.
int RxnSystem::LayOutActivePhases(std::string& message)
{
    std::vector<const RxnPhase*> vapours, liquids, solids;
    for (const auto& d : definitions_) {
        if (d->type == RxnPhase::kVapour) vapours.push_back(d.get());
        else if (d->type == RxnPhase::kLiquid) liquids.push_back(d.get());
        else if (d->type == RxnPhase::kSolid) solids.push_back(d.get());
        else {
            message = "Undefined phase type for phase " + d->objectName;
            return -4;
        }
    }
    ClearActivePhases();
    const size_t nc = compoundNames_.size();
    auto create = [&](const std::string& name, TokenLong type) {
        active_.push_back(std::make_unique<RxnPhase>(name, type, ""));
        active_.back()->membership.assign(nc, 0);
    };
    create("InertSolid", RxnPhase::kSolid);
    if (vapours.size() >= 2) {
        message = "Multi-vapour phase is not supported.";
        return -4;
    }
    if (vapours.empty()) create("V", RxnPhase::kVapour);
    else active_.push_back(vapours[0]->CopyAs(vapours[0]->objectName));
    liquidCount_ = kLiquidPhaseCount;
    if (liquids.size() > static_cast<size_t>(kLiquidPhaseCount)) {
        message = "More liquid phases have been sepcified than the program can handle";
        return -4;
    }
    for (const RxnPhase* d : liquids) active_.push_back(d->CopyAs(d->objectName));
    // Fills up to four liquids, numbering from the count already defined: with one defined liquid
    // it adds L1, L2 and L3.
    for (int j = static_cast<int>(liquids.size()); j < kLiquidPhaseCount; ++j)
        create(std::string(1, 'L').append(std::to_string(j)), RxnPhase::kLiquid);

    pureSolidCount_ = 0;
    std::vector<size_t> byName(nc);
    for (size_t i = 0; i < nc; ++i) byName[i] = i;
    // Pure solids are laid out in name order rather than package order; the stable sort keeps
    // equal names in index order.
    std::stable_sort(byName.begin(), byName.end(),
                     [&](size_t a, size_t b) { return compoundNames_[a] < compoundNames_[b]; });
    // Each solid definition is split into one phase per member: "S" with members CaO and CaCO3
    // gives "S-CaCO3" and then "S-CaO", each holding a single compound.
    for (const RxnPhase* d : solids) {
        for (size_t i : byName) {
            if (d->membership[i] < 1) continue;
            const std::string display = d->displayName + "-" + compoundNames_[i];
            auto copy = d->CopyAs(PhaseObjectName(display));
            copy->membership.assign(nc, 0);
            copy->membership[i] = 1;
            copy->displayName = display;
            active_.push_back(std::move(copy));
            ++pureSolidCount_;
        }
    }
    for (size_t k = 0; k < nc; ++k) {
        bool assigned = false;
        // Membership in one phase is enough to keep a compound out of the default assignment, so a
        // species tied to the vapour is not added to the liquids.
        for (const auto& p : active_) assigned = assigned || p->membership[k] >= 1;
        if (assigned) continue;
        if (package_->CompoundFamilyFlag(static_cast<int>(k))) {
            active_[0]->membership[k] = 1;
        } else {
            // Positions 1 to 5 are the vapour and the four liquids.
            for (size_t p = 1; p <= 5 && p < active_.size(); ++p) active_[p]->membership[k] = 1;
        }
    }
    std::map<std::string, int> index;
    for (size_t i = 0; i < nc; ++i) index.emplace(Upper(compoundNames_[i]), static_cast<int>(i));
    // Starts at 1 because the inert solid may be empty; it is also not registered as a child.
    for (size_t k = 1; k < active_.size(); ++k) {
        RxnPhase& p = *active_[k];
        const int members = static_cast<int>(std::count_if(p.membership.begin(), p.membership.end(),
                                                           [](int m) { return m >= 1; }));
        // This also catches default phases: if every compound is tied to named phases or is an
        // inert solid, an added liquid has no members and the layout fails.
        if (members == 0) {
            message = "Phase " + p.displayName + " is not associated with any compounds in the property package.";
            return -4;
        }
        if (p.type == RxnPhase::kSolid && members > 1) {
            message = "Active pure solid phase " + p.displayName + " is associated with multiple compounds.";
            return -4;
        }
        if (!p.keyCompound.empty()) {
            const auto found = index.find(Upper(p.keyCompound));
            if (found == index.end()) {
                message = "Key compound " + p.keyCompound + " specified for phase " + p.displayName +
                          " is not found in the property package.";
                return -4;
            }
            p.keyCompoundIndex = found->second;
        }
        // The child list gets the address only; active_ stays the owner, which is why
        // ClearActivePhases must unregister it.
        if (AddChild(&p, "RxnPhase", p.objectName, -1) < 0) {
            message = "Internal consistency error, failed to register phase " + p.objectName;
            return -4;
        }
    }
    return 0;
}

// A single reaction passes without a test. For more, species must not repeat within a reaction,
// and the rank of the coefficient matrix must equal the number of reactions.
int RxnSystem::CheckReactions(std::string& message)
{
    const int n = ReactionCount();
    if (n < 2) return 0;
    for (const auto& r : reactions_) {
        std::set<std::string> seen;
        for (const std::string& s : r->species) {
            if (!seen.insert(s).second) {
                message = "duplicated compound " + s + " in reaction " + r->name;
                return -5;
            }
        }
    }
    const int nc = static_cast<int>(compoundNames_.size());
    std::vector<const double*> all;
    for (const auto& r : reactions_) all.push_back(r->row.data());
    TovppLinearSystemSolverUsingLU solver;
    const int rank = solver.MatrixRank(all.data(), n, nc);
    if (rank == n) return 0;
    std::ostringstream text;
    text << "Reaction Count = " << n << ", rank of the stoichiomatrix coeff matrix = " << rank << ".  ";
    // With exactly one dependency, a reaction takes part in it if the others still have rank n - 1
    // without it. For rows (-1, 1, 0), (-2, 2, 0) and (0, -1, 1), leaving out 0 or 1 keeps rank 2,
    // but leaving out 2 gives rank 1, so 0 and 1 are listed. The positions count from 0.
    if (std::abs(rank - n) == 1) {
        text << "Offensive reactions are:";
        for (int i = 0; i < n; ++i) {
            std::vector<const double*> others;
            for (int j = 0; j < n; ++j)
                if (j != i) others.push_back(all[static_cast<size_t>(j)]);
            if (solver.MatrixRank(others.data(), n - 1, nc) == n - 1) text << " " << i << " ";
        }
    } else {
        // With several dependencies only their number is given: four reactions of rank 2 report 2.
        text << (n - rank) << " of the reactions are linearly dependent.";
    }
    message = text.str();
    return -5;
}
