/*
 * Predicts ln gamma from the groups a molecule is built of, as a combinatorial part from group
 * sizes and surfaces plus a residual part from group interactions. LoadParameters fills the tables
 * through SetTables, and it has to run before AddCompound, which looks up each subgroup there.
 * LnGamma calls BuildGroupTables when the table sizes do not fit the present compounds and groups,
 * then evaluates Residual for the mixture and for each pure compound. Apart from this path,
 * ParseText breaks a structure text down into Joback groups and elements and leaves the outcome in
 * parse_, which held_ can pin.
 */
#include "models/activity/TovStandardUNIFAC.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/DataFileText.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "foundation/WordReader.h"

namespace {

// Subgroup numbers, Joback ids and atomic numbers beyond this are refused
// before they size a table.
constexpr int kMaxTableNumber = 100000;
// About 7e-66. A sum of this size or smaller counts as zero, and no fraction is formed by dividing
// by it.
const double kTinySum = std::exp(-150.0);

std::unique_ptr<UnifacEstimatorModel> CreateModel() { return std::make_unique<TovStandardUNIFAC>(); }

// The variable exists for its initialiser, which registers the creator during static
// initialisation without a call from elsewhere.
const bool kInstalled = [] {
    tov::SetUnifacModelCreator(&CreateModel);
    return true;
}();

// Reads "count id" pairs of a text; false when a pair lacks its second number.
bool ReadPairs(const std::string& text, std::vector<int>& ids, std::vector<int>& counts)
{
    // The count comes first: "2 1 1 5" gives counts {2, 1} and ids {1, 5}. An empty text is valid
    // and gives no pairs. Results are appended to the two vectors, so callers pass empty ones.
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    for (;;) {
        const int32_t count = reader.ReadLong();
        if (count == -12321) return true;
        const int32_t id = reader.ReadLong();
        if (id == -12321) return false;
        counts.push_back(count);
        ids.push_back(id);
    }
}

}  // namespace

TovStandardUNIFAC::TovStandardUNIFAC() = default;
TovStandardUNIFAC::~TovStandardUNIFAC() = default;

std::string TovStandardUNIFAC::GetName() const { return "Standard UNIFAC - Aij Tables from Revision 5 1991"; }

std::string TovStandardUNIFAC::GetCredit() const
{
    return "UNIFAC revision 5 (Hansen et al., Ind. Eng. Chem. Res. 30 (1991) 2352) with Joback group contributions";
}

std::string TovStandardUNIFAC::GetDescription() const { return GetUsage(); }

std::string TovStandardUNIFAC::GetUsage() const
{
    return "CalculateR - TovAtomicStructure Variable - returns UNIQUAC R\n"
           "CalculateQ - TovAtomicStructure Variable - returns UNIQUAC Q\n"
           "CalculateL - TovAtomicStructure Variable - returns UNIQUAC L\n";
}

void TovStandardUNIFAC::SetTables(std::vector<TovUnifacGroup> subgroups, std::vector<TovJobackGroup> joback,
                                  std::vector<TovGroupElement> elements, std::vector<TovUnifacGroupPair> pairs)
{
    // Each table is placed by its own number so that entry k is number k + 1;
    // rows with a number outside 1..kMaxTableNumber are dropped.
    subgroups_.clear();
    for (TovUnifacGroup& g : subgroups) {
        if (g.subGroup < 1 || g.subGroup > kMaxTableNumber || g.mainGroup < 1 || g.mainGroup > kMaxTableNumber) continue;
        // A number beyond the present end grows the table, and skipped numbers stay as default
        // rows: subgroups 1 and 5 alone give five rows. If a number occurs twice, the later row
        // replaces the earlier one.
        if (static_cast<size_t>(g.subGroup) > subgroups_.size()) subgroups_.resize(static_cast<size_t>(g.subGroup));
        subgroups_[static_cast<size_t>(g.subGroup - 1)] = std::move(g);
    }
    joback_.clear();
    for (TovJobackGroup& j : joback) {
        if (j.id < 1 || j.id > kMaxTableNumber) continue;
        if (static_cast<size_t>(j.id) > joback_.size()) joback_.resize(static_cast<size_t>(j.id));
        joback_[static_cast<size_t>(j.id - 1)] = std::move(j);
    }
    elements_.clear();
    for (TovGroupElement& e : elements) {
        if (e.id < 1 || e.id > kMaxTableNumber) continue;
        if (static_cast<size_t>(e.id) > elements_.size()) elements_.resize(static_cast<size_t>(e.id));
        elements_[static_cast<size_t>(e.id - 1)] = std::move(e);
    }
    pairs_ = std::move(pairs);
}

// Tries the database first and turns to the text file when that load fails without reporting a
// fault. Damaged data in either source throws before SetTables runs, so the tables loaded earlier
// stay as they were.
bool TovStandardUNIFAC::LoadParameters(const std::string& dataSetName)
{
    std::vector<TovUnifacGroup> subgroups;
    std::vector<TovJobackGroup> joback;
    std::vector<TovGroupElement> elements;
    std::vector<TovUnifacGroupPair> pairs;
    std::string message, fault;
    if (LoadUnifacDatabase(subgroups, joback, dataSetName, elements, pairs, message, &fault) >= 0) {
        SetTables(std::move(subgroups), std::move(joback), std::move(elements), std::move(pairs));
        return true;
    }
    // Group files that are there but fail their check stop whatever needs
    // the model: the text below would stand in for them unnoticed.
    if (!fault.empty()) throw KYRException(fault);
    // The text file names the subgroups only: no interactions, no Joback groups.
    // The name comes from a package text: only a bare file name in the data
    // folder is opened, never a path it steers elsewhere.
    subgroups.clear();
    const bool bareName = !dataSetName.empty() && dataSetName.find_first_of("/\\:") == std::string::npos &&
                          dataSetName.find("..") == std::string::npos;
    std::string path;
    if (bareName) GetTovDBPathStringFromConst(path, "txt", dataSetName);
    std::ifstream in;
    if (bareName) in.open(path);
    if (in) {
        WordReader reader(in, Logger::GetOrCreate(1, "kyrthermo.TovStandardUNIFAC"));
        for (;;) {
            // A record is six words in fixed order: main group name, subgroup name, main group
            // number, subgroup number, R and Q.
            std::string words[6];
            for (std::string& word : words) word = reader.NextWord();
            // A record cut short by the end of the text is dropped.
            if (reader.status == -1 && words[5].empty()) break;
            // A number read from the start of a damaged word would pass for
            // the group's.
            if (!IsWholeInteger(words[2]) || !IsWholeInteger(words[3]) || !IsWholeFiniteNumber(words[4]) ||
                !IsWholeFiniteNumber(words[5]))
                throw KYRException("the group text " + path + " holds no number where one is read in record " +
                                   std::to_string(subgroups.size() + 1));
            TovUnifacGroup g;
            g.mainName = words[0];
            g.subName = words[1];
            g.mainGroup = static_cast<int32_t>(tov::CStrtol(words[2].c_str()));
            g.subGroup = static_cast<int32_t>(tov::CStrtol(words[3].c_str()));
            g.R = tov::CStrtod(words[4].c_str());
            g.Q = tov::CStrtod(words[5].c_str());
            subgroups.push_back(std::move(g));
        }
    }
    // Without pair records BuildGroupTables leaves the interactions at 0. Every psi is then 1 and
    // the residual part vanishes, so ln gamma rests on the combinatorial part unless parameters
    // are set afterwards.
    SetTables(std::move(subgroups), {}, {}, {});
    return true;
}

const TovUnifacGroup* TovStandardUNIFAC::Subgroup(int s) const
{
    // Numbers start at 1 while rows start at 0. A row without a main group number is a gap in the
    // table and is answered like a number out of range, with null.
    if (s < 1 || static_cast<size_t>(s) > subgroups_.size()) return nullptr;
    const TovUnifacGroup& g = subgroups_[static_cast<size_t>(s - 1)];
    return g.mainGroup >= 1 ? &g : nullptr;
}

int TovStandardUNIFAC::CompoundPairCount(int i) const
{
    return i >= 0 && i < CompoundCount() ? static_cast<int>(compounds_[static_cast<size_t>(i)].subgroups.size()) : 0;
}

// Mode 0 reads the text as subgroups and expands them to Joback groups; other modes read it as
// Joback groups directly. Counts multiply on the way down: 2 of a subgroup made of one Joback
// group, itself holding "1 6 3 1", give 2 of element 6 and 6 of element 1. Equal ids are not
// merged, so a reader of the lists must add them up. A failed parse can leave partly filled lists;
// ok is set after the last level.
bool TovStandardUNIFAC::ParseText(int mode, const std::string& text, Parse& parse) const
{
    parse = Parse{};
    std::vector<int> ids, counts;
    if (!ReadPairs(text, ids, counts)) return false;
    if (mode == 0) {
        parse.subgroups = ids;
        parse.subgroupCounts = counts;
        for (size_t k = 0; k < ids.size(); ++k) {
            const TovUnifacGroup* g = Subgroup(ids[k]);
            if (g == nullptr) return false;
            std::vector<int> jIds, jCounts;
            if (!ReadPairs(g->jobackStructure, jIds, jCounts)) return false;
            // A subgroup without a Joback structure does not fail the parse. It clears the flag
            // that PrepareJoback tests, because the Joback lists then describe part of the
            // molecule.
            if (jIds.empty()) parse.jobackCovered = false;
            for (size_t m = 0; m < jIds.size(); ++m) {
                parse.joback.push_back(jIds[m]);
                parse.jobackCounts.push_back(jCounts[m] * counts[k]);
            }
        }
    } else {
        parse.joback = ids;
        parse.jobackCounts = counts;
    }
    for (size_t k = 0; k < parse.joback.size(); ++k) {
        const int id = parse.joback[k];
        // The range test alone would accept a gap in the table, so the row must also carry the id
        // it was asked for.
        if (id < 1 || static_cast<size_t>(id) > joback_.size() || joback_[static_cast<size_t>(id - 1)].id != id)
            return false;
        std::vector<int> eIds, eCounts;
        if (!ReadPairs(joback_[static_cast<size_t>(id - 1)].atomicStructure, eIds, eCounts)) return false;
        for (size_t m = 0; m < eIds.size(); ++m) {
            parse.elements.push_back(eIds[m]);
            parse.elementCounts.push_back(eCounts[m] * parse.jobackCounts[k]);
        }
    }
    parse.ok = true;
    return true;
}

bool TovStandardUNIFAC::ParseAndHold(int mode, const std::string& structure)
{
    // While a parse is held, a new structure text is ignored here and in Prepare, and the callers
    // keep working on the first one. AddCompound releases the hold.
    if (held_) return true;
    held_ = ParseText(mode, structure, parse_);
    return held_;
}

bool TovStandardUNIFAC::Prepare(const std::string& structure) { return held_ || ParseText(0, structure, parse_); }

bool TovStandardUNIFAC::PrepareJoback(const std::string& structure)
{
    return Prepare(structure) && parse_.jobackCovered;
}

// A compound is appended even when its text cannot be read or names an unknown subgroup. It then
// has no groups, but later compounds keep the positions the caller expects; the return value tells
// the two cases apart.
bool TovStandardUNIFAC::AddCompound(const std::string& structure)
{
    held_ = false;
    Compound c;
    std::vector<int> ids, counts;
    bool ok = ReadPairs(structure, ids, counts);
    for (size_t k = 0; ok && k < ids.size(); ++k) ok = Subgroup(ids[k]) != nullptr;
    if (ok) {
        c.subgroups = ids;
        c.counts = counts;
        for (size_t k = 0; k < ids.size(); ++k) {
            const TovUnifacGroup* g = Subgroup(ids[k]);
            // Sizes add up by count: two groups with R = 0.9 and one with R = 0.7 give r = 2.5.
            c.r += counts[k] * g->R;
            c.q += counts[k] * g->Q;
            c.total += counts[k];
        }
    }
    compounds_.push_back(std::move(c));
    return ok;
}

void TovStandardUNIFAC::DeleteCompound(int index)
{
    if (index >= 0 && index < CompoundCount()) compounds_.erase(compounds_.begin() + index);
}

// Drops the compounds and what was derived from them. The loaded group and pair tables stay, so
// new compounds can be added without loading again.
void TovStandardUNIFAC::ClearCompounds()
{
    compounds_.clear();
    groups_.clear();
    for (auto* v : {&a_, &b_, &c_, &groupCounts_, &psi_, &xMix_, &xPure_, &lnGammaMix_, &lnGammaPure_, &theta_,
                    &denominators_, &lengths_})
        v->clear();
}

// Numbers the distinct subgroups in the order they first appear and lays out the matrices by those
// numbers. Compounds with subgroups {1, 2} and {2, 15} give three groups, and row i of
// groupCounts_ starts at 3 * i. It relies on the tables still holding the subgroups that
// AddCompound found there.
void TovStandardUNIFAC::BuildGroupTables()
{
    groups_.clear();
    const size_t n = compounds_.size();
    std::vector<std::vector<std::pair<size_t, int>>> members(n);  // per compound: (group, count)
    for (size_t i = 0; i < n; ++i) {
        const Compound& c = compounds_[i];
        for (size_t k = 0; k < c.subgroups.size(); ++k) {
            const int s = c.subgroups[k];
            size_t g = 0;
            while (g < groups_.size() && groups_[g].subgroup != s) ++g;
            if (g == groups_.size()) {
                const TovUnifacGroup* rec = Subgroup(s);
                Group group;
                group.subgroup = s;
                // Pair records count main groups from 0, so main group 5 is matched as 4.
                group.mainIndex = rec->mainGroup - 1;
                group.R = rec->R;
                group.Q = rec->Q;
                groups_.push_back(group);
            }
            groups_[g].total += c.counts[k];
            members[i].emplace_back(g, c.counts[k]);
        }
    }
    const size_t m = groups_.size();
    groupCounts_.assign(n * m, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (const auto& [g, count] : members[i]) groupCounts_[i * m + g] = count;
    // Pairs without a record keep 0, which makes their psi 1. The diagonal is not visited below
    // and keeps 0 too.
    a_.assign(m * m, 0.0);
    b_.assign(m * m, 0.0);
    c_.assign(m * m, 0.0);
    for (size_t p = 0; p < m; ++p)
        for (size_t q = p + 1; q < m; ++q)
            for (const TovUnifacGroupPair& rec : pairs_) {
                const int A = groups_[p].mainIndex, B = groups_[q].mainIndex;
                bool forward = rec.firstGroup == A && rec.secondGroup == B;
                const bool backward = rec.firstGroup == B && rec.secondGroup == A;
                if (!forward && !backward) continue;
                if (forward && backward) forward = true;
                const size_t pq = p * m + q, qp = q * m + p;
                // A record may name the two groups in either order, so a backward match swaps its
                // values. With record (0, 4), aij = 60 and aji = 10, a p of index 4 and a q of
                // index 0 receive a_[pq] = 10 and a_[qp] = 60.
                a_[pq] = forward ? rec.aij : rec.aji;
                a_[qp] = forward ? rec.aji : rec.aij;
                b_[pq] = forward ? rec.bij : rec.bji;
                b_[qp] = forward ? rec.bji : rec.bij;
                c_[pq] = forward ? rec.cij : rec.cji;
                c_[qp] = forward ? rec.cji : rec.cij;
            }
    // lengths_ is indexed by compound and the other work vectors by group, so one size that covers
    // both counts serves them all.
    const size_t w = std::max(m, n);
    psi_.assign(m * m, 1.0);
    for (auto* v : {&xMix_, &xPure_, &lnGammaMix_, &lnGammaPure_, &theta_, &denominators_, &lengths_})
        v->assign(w, 0.0);
}

// Gives ln Gamma of each group for the group fractions X, using the psi_ values LnGamma has just
// set for its temperature. theta_ and denominators_ are overwritten by each call, so nothing may
// be kept in them between the mixture and the pure compounds.
void TovStandardUNIFAC::Residual(const double* X, double* lnG)
{
    const size_t m = groups_.size();
    double sigma = 0.0;
    for (size_t k = 0; k < m; ++k) sigma += groups_[k].Q * X[k];
    const bool spread = std::fabs(sigma) > kTinySum;
    // Without any group surface the fractions cannot be formed. Setting them to 1 keeps the
    // denominators positive and their logarithms finite.
    for (size_t k = 0; k < m; ++k) theta_[k] = spread ? groups_[k].Q * X[k] / sigma : 1.0;
    // denominators_[k] = sum over m of theta_m psi_mk
    for (size_t k = 0; k < m; ++k) {
        double s = 0.0;
        for (size_t j = 0; j < m; ++j) s += theta_[j] * psi_[j * m + k];
        denominators_[k] = s;
    }
    for (size_t k = 0; k < m; ++k) {
        // A group with Q = 0 has a zero factor in the formula, so it gets 0 without taking a
        // logarithm.
        if ((X[k] <= 1e-38 && groups_[k].total < 1.0) || groups_[k].Q == 0.0) {
            lnG[k] = 0.0;
            continue;
        }
        double last = 0.0;
        if (spread)
            for (size_t j = 0; j < m; ++j)
                // An absent group adds nothing, even where its denominator is 0.
                if (theta_[j] != 0.0) last += theta_[j] * psi_[k * m + j] / denominators_[j];
        // With two groups of Q = 1, equal theta of 0.5 and both cross psi at 0.5, the denominators
        // are 0.75 and last is 1, so the result is -ln 0.75 = 0.288. A single group alone gives 0.
        lnG[k] = ClampLnGamma(groups_[k].Q * (1.0 - std::log(denominators_[k]) - last));
    }
}

bool TovStandardUNIFAC::LnGamma(double T, const double* x, double* lnGamma)
{
    const size_t n = compounds_.size(), m = groups_.size();
    if (n == 0) return true;
    if (lengths_.size() < std::max(n, m) || groupCounts_.size() != n * m) BuildGroupTables();
    // T divides the exponent and must not be 0. With a = 300, b = c = 0 and T = 300, psi is
    // exp(-1) = 0.368. It is recomputed on each call because neither T nor edited parameters are
    // tracked.
    for (size_t p = 0; p < m * m; ++p) psi_[p] = std::exp(-(a_[p] + b_[p] * T + c_[p] * T * T) / T);

    // Mixture group fractions.
    double S = 0.0;
    for (size_t k = 0; k < m; ++k) {
        double X = 0.0;
        for (size_t i = 0; i < n; ++i) X += x[i] * groupCounts_[i * m + k];
        xMix_[k] = X;
        S += X;
    }
    for (size_t k = 0; k < m; ++k) xMix_[k] = std::fabs(S) > kTinySum ? xMix_[k] / S : 0.0;

    // Combinatorial part.
    double rx = 1e-38, qx = 1e-38, lx = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const Compound& c = compounds_[i];
        // For r = 2.5 and q = 2.3 this is 5 * 0.2 - 1.5 = -0.5. The factor 5 also stands in the
        // logarithm term below, and the two must change together.
        lengths_[i] = 5.0 * (c.r - c.q) - (c.r - 1.0);
        rx += c.r * x[i];
        qx += c.q * x[i];
        lx += x[i] * lengths_[i];
    }
    for (size_t i = 0; i < n; ++i) {
        const Compound& c = compounds_[i];
        lnGamma[i] = 0.0;
        // At a mole fraction of 0 both phi / x and theta / phi would be 0 / 0, so the
        // combinatorial part stays 0 there. The residual part is still added below.
        if (x[i] > 1e-38 && !c.subgroups.empty()) {
            const double phi = c.r * x[i] / rx, theta = c.q * x[i] / qx;
            lnGamma[i] = std::log(phi / x[i]) + 5.0 * c.q * std::log(theta / phi) + lengths_[i] - phi / x[i] * lx;
        }
    }

    // Residual part: the mixture once, then each pure compound.
    Residual(xMix_.data(), lnGammaMix_.data());
    for (size_t i = 0; i < n; ++i) {
        const double total = compounds_[i].total;
        // Group fractions of the compound by itself; one without groups gets zeros in place of a
        // division by 0.
        for (size_t k = 0; k < m; ++k) xPure_[k] = total > 1e-38 ? groupCounts_[i * m + k] / total : 0.0;
        Residual(xPure_.data(), lnGammaPure_.data());
        double residual = 0.0;
        // Subtracting the pure value makes the residual 0 when the liquid is that compound alone.
        // Groups the compound does not hold have count 0 and drop out.
        for (size_t k = 0; k < m; ++k) residual += groupCounts_[i * m + k] * (lnGammaMix_[k] - lnGammaPure_[k]);
        lnGamma[i] = ClampLnGamma(lnGamma[i] + residual);
    }
    return true;
}

// groupA and groupB are main group numbers counted from 0, and kind picks a, b or c. The call
// returns false until BuildGroupTables has made the matrices and both groups occur in them. A
// later rebuild refills the matrices from pairs_, so a value set here lasts until then.
bool TovStandardUNIFAC::SetInteractionParameter(int groupA, int groupB, int kind, double value)
{
    if (kind < 0 || kind > 2) return false;
    std::vector<double>& row = kind == 0 ? a_ : (kind == 1 ? b_ : c_);
    const size_t m = groups_.size();
    if (row.size() != m * m) return false;
    for (size_t p = 0; p < m; ++p) {
        if (groups_[p].mainIndex != groupA) continue;
        for (size_t q = 0; q < m; ++q)
            if (groups_[q].mainIndex == groupB) {
                row[p * m + q] = value;
                return true;
            }
    }
    return false;
}

// An unknown kind and a group that no compound uses both give kUndefinedValue, whereas a pair in
// use without a record reads as 0.
double TovStandardUNIFAC::GetInteractionParameter(int groupA, int groupB, int kind) const
{
    if (kind < 0 || kind > 2) return kUndefinedValue;
    const std::vector<double>& row = kind == 0 ? a_ : (kind == 1 ? b_ : c_);
    const size_t m = groups_.size();
    if (row.size() != m * m) return kUndefinedValue;
    for (size_t p = 0; p < m; ++p) {
        if (groups_[p].mainIndex != groupA) continue;
        for (size_t q = 0; q < m; ++q)
            if (groups_[q].mainIndex == groupB) return row[p * m + q];
    }
    return kUndefinedValue;
}
