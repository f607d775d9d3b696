/*
 * Finds the true composition of a reacting liquid and the activity coefficients of its species, by
 * UNIQUAC or Margules. Text commands fill lists of components, reactions and pair values; SetUp
 * turns them into tables in which package compounds come first and pushed components after them.
 * Solve reads the package state, picks starting extents and runs Equilibrate, whose outer passes
 * renew the activity sums and whose inner Newton loop solves the extents at those sums. Rows of
 * nu_ follow the order of reactions_, while xi_ follows active_, so a row is reached through
 * active_.
 */
#include "models/amines/TovExtendedReactor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "compounds/ChemicalFamilies.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/TovppLinearSystemSolver.h"
#include "models/ModelConstants.h"
#include "models/transport/TransportSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovExtendedReactor, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kReactorR = 8.31439;
constexpr const char* kWaterCas = "7732-18-5";
// Change of the activity sums, relative to their size, below which the
// outer passes are at the rounding floor.
constexpr double kActivityFloor = 1e-13;

// Next non-empty word; false once the text has ended.
bool NextWord(WordReader& reader, std::string& word)
{
    for (;;) {
        word = reader.NextWord();
        if (!word.empty()) return true;
        if (reader.status == -1) return false;
    }
}

// A number at the start of the next word. Unlike WordReader::ReadDouble a
// missing or non-numeric word is a failure, not -12321: a short command line
// must not write a made-up value.
bool NextDouble(WordReader& reader, double& value)
{
    std::string word;
    if (!NextWord(reader, word)) return false;
    const char* end = nullptr;
    value = tov::CStrtod(word.c_str(), &end);
    return end != word.c_str() && std::isfinite(value);
}

// Reads only the leading digits, so 2.7 gives 2 and 12x gives 12; a word without a leading number
// fails.
bool NextLong(WordReader& reader, long& value)
{
    std::string word;
    if (!NextWord(reader, word)) return false;
    char* end = nullptr;
    value = std::strtol(word.c_str(), &end, 10);
    return end != word.c_str();
}

// Floor for logarithms and divisions: an amount of 0 or less gives ln 1e-16, about -36.8, instead
// of infinity or no number.
double Positive(double v) { return v > 0.0 ? v : 1e-16; }

}  // namespace

TovExtendedReactor::TovExtendedReactor(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name), lu_(std::make_unique<TovppLinearSystemSolverUsingLU>())
{
}

TovExtendedReactor::~TovExtendedReactor() = default;

void TovExtendedReactor::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        qRow_ = package_->FindCompoundDoublePropIndex("UNIQUACQ");
        rRow_ = package_->FindCompoundDoublePropIndex("UNIQUACR");
        lRow_ = package_->FindCompoundDoublePropIndex("UNIQUACL");
        mwRow_ = package_->FindCompoundDoublePropIndex("MolecularWeight");
        normRow_ = tov::LongRow(package_, "GammaNormalization");
        chargeRow_ = tov::LongRow(package_, "ElectricCharge");
        casRow_ = package_->GetStringConstantIndex("CASN");
        familyRow_ = package_->GetStringConstantIndex("ChemicalFamily");
    }
    bound_ = 1;
}

// Returns the first match. Compounds stand before pushed components, so a component named like a
// compound's CAS number is hidden by it.
int TovExtendedReactor::FindSpecies(const std::string& name) const
{
    for (int s = 0; s < N_; ++s)
        if (names_[static_cast<size_t>(s)] == name) return s;
    return -1;
}

// ---- command language ---------------------------------------------------

int TovExtendedReactor::CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text)
{
    if (!MatchKeyword("kyrthermo", "KYRTHERMO", owner) ||
        !MatchKeyword("tovextendedreactor", "TOVEXTENDEDREACTOR", keyword))
        return 0;
    try {
        std::istringstream in(text);
        WordReader reader(in, nullptr);
        std::string word;
        // Commands run in order until END or the end of the text. A refused one stops the reading,
        // and those before it stay in force.
        while (NextWord(reader, word)) {
            if (word == "END") return 1;
            if (ReadCommand(reader, word) == 0) return 0;
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

// One command whose keyword was read; 0 refuses it. Every argument is read
// before anything is stored, so a refused command leaves no trace.
int TovExtendedReactor::ReadCommand(WordReader& reader, const std::string& word)
{
    if (word == "PUSHCOMPONENT") {
        ExtendedReactorComponent c;
        long normalization = 0;
        if (!NextWord(reader, c.name) || !NextDouble(reader, c.r) || !NextDouble(reader, c.q) ||
            !NextLong(reader, normalization) || !NextDouble(reader, c.charge) || !NextDouble(reader, c.molecularWeight))
            return 0;
        c.normalization = normalization;
        // Compounds and components share kMaxSpecies places, so a component is refused once both
        // together fill them.
        const int compounds = package_ != nullptr ? package_->GetCompoundCount() : 0;
        if (compounds + static_cast<int>(components_.size()) >= kMaxSpecies) return 0;
        components_.push_back(std::move(c));
        return 1;
    }
    // The text is a name, pairs of species and coefficient up to END, the four ln K coefficients,
    // then optionally one word that is dropped and KEYS with names up to END. All of it goes into
    // the local r first, so a text that breaks off before the fourth coefficient stores nothing.
    if (word == "PUSHREACTION") {
        if (static_cast<int>(reactions_.size()) >= kMaxReactions) return 0;
        ExtendedReactorReaction r;
        if (!NextWord(reader, r.name)) return 0;
        std::string name;
        for (;;) {
            if (!NextWord(reader, name)) return 0;
            if (name == "END") break;
            double coefficient = 0.0;
            if (!NextDouble(reader, coefficient)) return 0;
            r.species.emplace_back(name, coefficient);
        }
        if (!NextDouble(reader, r.A) || !NextDouble(reader, r.B) || !NextDouble(reader, r.C) ||
            !NextDouble(reader, r.D))
            return 0;
        std::string skipped, keys;
        if (NextWord(reader, skipped) && NextWord(reader, keys) && keys == "KEYS") {
            std::string key;
            while (NextWord(reader, key) && key != "END") r.keys.push_back(key);
        }
        reactions_.push_back(std::move(r));
        return 1;
    }
    // position counts reactions in push order from 0. Solve reads dV directly, so the value works
    // without a new SetUp.
    if (word == "DELTAV") {
        long position = 0;
        double value = 0.0;
        if (!NextLong(reader, position) || !NextDouble(reader, value)) return 0;
        if (position < 0 || position >= static_cast<long>(reactions_.size())) return 0;
        reactions_[static_cast<size_t>(position)].dV = value;
        return 1;
    }
    if (word == "PUSHAIJVALUE") {
        ExtendedReactorPairValue p;
        if (!NextWord(reader, p.i) || !NextWord(reader, p.j)) return 0;
        for (double& v : p.values)
            if (!NextDouble(reader, v)) return 0;
        pairValues_.push_back(std::move(p));
        return 1;
    }
    if (word == "SOLVENT") {
        std::string name;
        if (!NextWord(reader, name)) return 0;
        solventName_ = std::move(name);
        return 1;
    }
    if (word == "UNSYMMETRIC") {
        std::string name;
        if (!NextWord(reader, name)) return 0;
        unsymmetric_.push_back(std::move(name));
        return 1;
    }
    // An unknown model name is accepted and leaves the model as it was.
    if (word == "GAMMAMODEL") {
        std::string model;
        if (NextWord(reader, model)) {
            if (model == "UNIQUAC") gammaModel_ = 0;
            else if (model == "MARGULES") gammaModel_ = 1;
        }
        return 1;
    }
    if (word == "VLE") {
        std::string ignored;
        long i = 0, j = 0, k = 0;
        double value = 0.0;
        if (!NextWord(reader, ignored) || !NextLong(reader, i) || !NextLong(reader, j) || !NextLong(reader, k) ||
            !NextDouble(reader, value))
            return 0;
        // The indices are species positions, so N_ and the pair tables must exist first. The value
        // goes into pair_ itself and not into pairValues_, so a further SetUp would clear it.
        if (!setUp_) SetUp();
        if (i < 0 || i >= N_ || j < 0 || j >= N_) return 0;
        if (k >= 0 && k <= 2) pair_[k][Cell(static_cast<int>(i), static_cast<int>(j))] = value;
        return 1;
    }
    if (word == "KEQ") {
        std::string name;
        if (!NextWord(reader, name)) return 1;
        auto it = std::find_if(reactions_.begin(), reactions_.end(),
                               [&](const ExtendedReactorReaction& r) { return r.name == name; });
        // An unknown name leaves k and the value to be read as the next words.
        if (it == reactions_.end()) return 1;
        long k = 0;
        double value = 0.0;
        if (!NextLong(reader, k) || !NextDouble(reader, value)) return 0;
        double* coefficient[4] = {&it->A, &it->B, &it->C, &it->D};
        if (k >= 0 && k <= 3) *coefficient[k] = value;
        return 1;
    }
    return 0;
}

// ---- set-up ---------------------------------------------------------------

void TovExtendedReactor::AllocateTables()
{
    // Clears the pair parameters too, so this has to run before defaults and given values are
    // filled in. nu_ gets one row of N_ for each pushed reaction, active or not.
    const size_t N = static_cast<size_t>(N_);
    names_.assign(N, std::string());
    for (auto* v : {&r_, &q_, &l_, &mw_, &z_, &f_, &n_, &previous_, &x_, &lnGamma_, &qx_, &rx_, &phi_, &theta_, &S_})
        v->assign(N, 0.0);
    flag_.assign(N, 0);
    for (auto& p : pair_) p.assign(N * N, 0.0);
    tau_.assign(N * N, 1.0);
    nu_.assign(reactions_.size() * N, 0.0);
}

// The order matters: tables first, then compounds, pair defaults and components, then the given
// pair values, which need all the names and overrule the defaults. Reactions follow once all
// species are known.
void TovExtendedReactor::SetUp()
{
    nc_ = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // Compounds added after the components were pushed can crowd them out:
    // the components beyond the capacity are left out (their reactions go inactive).
    const int pushed = std::min(static_cast<int>(components_.size()), std::max(0, kMaxSpecies - nc_));
    N_ = nc_ + pushed;
    AllocateTables();

    for (int c = 0; c < nc_; ++c) {
        const size_t s = static_cast<size_t>(c);
        names_[s] = casRow_ != kAbsentIndex ? package_->CompoundStringValue(casRow_, c) : std::string();
        r_[s] = package_->CompoundDoubleValue(c, rRow_);
        q_[s] = package_->CompoundDoubleValue(c, qRow_);
        l_[s] = package_->CompoundDoubleValue(c, lRow_);
        mw_[s] = package_->CompoundDoubleValue(c, mwRow_);
        const int32_t norm = normRow_ != kAbsentIndex ? tov::CompoundLong(package_, normRow_, c) : kAbsentIndex;
        const int32_t charge = chargeRow_ != kAbsentIndex ? tov::CompoundLong(package_, chargeRow_, c) : kAbsentIndex;
        flag_[s] = norm == kAbsentIndex ? 0 : norm;
        z_[s] = charge == kAbsentIndex ? 0.0 : charge;
    }
    // Water-hydrocarbon pair defaults.
    for (int w = 0; w < nc_; ++w) {
        if (names_[static_cast<size_t>(w)] != kWaterCas) continue;
        for (int i = 0; i < nc_; ++i) {
            if (i == w || familyRow_ == kAbsentIndex ||
                !IsHydrocarbonFamilyText(package_->CompoundStringValue(familyRow_, i)))
                continue;
            // With the second and third coefficients at 0, these defaults do not change with
            // temperature.
            pair_[0][Cell(w, i)] = 5.136678;
            pair_[0][Cell(i, w)] = 9.110768;
            for (int k = 1; k < 3; ++k) pair_[k][Cell(w, i)] = pair_[k][Cell(i, w)] = 0.0;
        }
    }
    for (int p = 0; p < pushed; ++p) {
        const ExtendedReactorComponent& c = components_[static_cast<size_t>(p)];
        const size_t s = static_cast<size_t>(nc_ + p);
        names_[s] = c.name;
        r_[s] = c.r;
        q_[s] = c.q;
        // The UNIQUAC l with a coordination number of 10, of which half is the 5. For r = 2 and q
        // = 1.5 it is 5 * 0.5 - 1 = 1.5.
        l_[s] = 5.0 * (c.r - c.q) - (c.r - 1.0);
        mw_[s] = c.molecularWeight;
        flag_[s] = c.normalization == kAbsentIndex ? 0 : static_cast<int>(c.normalization);
        z_[s] = c.charge == kUndefinedValue ? 0.0 : c.charge;
    }
    ApplyPairValues();

    // Stoichiometry, keys and the active list.
    active_.clear();
    for (size_t k = 0; k < reactions_.size(); ++k) {
        ExtendedReactorReaction& r = reactions_[k];
        r.active = true;
        r.position = static_cast<int>(k);
        for (const auto& [name, coefficient] : r.species) {
            const int s = FindSpecies(name);
            // An unknown species makes the whole reaction inactive. A species named twice keeps
            // its last coefficient; the two are not added.
            if (s < 0) r.active = false;
            else nu_[k * N_ + s] = coefficient;
        }
        for (const std::string& key : r.keys) {
            const int s = FindSpecies(key);
            // Keys have to be package compounds, so a pushed component as key also switches the
            // reaction off.
            if (s < 0 || s >= nc_) r.active = false;
        }
        if (!r.active) continue;
        // Change in moles per unit of extent; A + B to C gives -1 - 1 + 1 = -1.
        r.dnu = 0.0;
        for (int s = 0; s < N_; ++s) r.dnu += nu_[k * N_ + s];
        active_.push_back(static_cast<int>(k));
    }
    m_ = static_cast<int>(active_.size());
    const size_t m = static_cast<size_t>(m_);
    for (auto* v : {&xi_, &step_, &residual_, &rhs_, &lnK_, &activitySum_, &savedXi_}) v->assign(m, 0.0);
    trial_.assign(static_cast<size_t>(N_), 0.0);
    jacobian_.assign(m * m, 0.0);
    jacobianRows_.assign(m, nullptr);
    // The rows point into jacobian_, so they must be set again whenever that vector is resized.
    for (size_t a = 0; a < m; ++a) jacobianRows_[a] = jacobian_.data() + a * m;
    if (m_ > 0) lu_->SetSize(m_);

    for (const std::string& name : unsymmetric_) {
        const int s = FindSpecies(name);
        if (s >= 0) flag_[static_cast<size_t>(s)] = 1;
    }
    solvent_ = solventName_.empty() ? -1 : FindSpecies(solventName_);
    setUp_ = true;
}

void TovExtendedReactor::ApplyPairValues()
{
    // Later entries overwrite earlier ones for the same pair, and a pair with an unknown name is
    // passed over.
    for (const ExtendedReactorPairValue& p : pairValues_) {
        const int i = FindSpecies(p.i), j = FindSpecies(p.j);
        if (i < 0 || j < 0) continue;
        for (int k = 0; k < 3; ++k) {
            // Values come in twos, i to j and then j to i, for each of the three coefficients. An
            // undefined one leaves what the table holds, such as a default.
            if (p.values[2 * k] != kUndefinedValue) pair_[k][Cell(i, j)] = p.values[2 * k];
            if (p.values[2 * k + 1] != kUndefinedValue) pair_[k][Cell(j, i)] = p.values[2 * k + 1];
        }
    }
}

// Uses the stored temperature, so T_ and lnT_ have to be set first. Coefficients 1, 300 and 0 at T
// = 300 give 1 + 300 / 300 = 2.
double TovExtendedReactor::PairValue(int i, int j) const
{
    const size_t c = Cell(i, j);
    return pair_[0][c] + pair_[1][c] / T_ + pair_[2][c] * lnT_;
}

// ---- evaluation -------------------------------------------------------------

void TovExtendedReactor::SetSpeciesState(const double* x)
{
    if (x != nullptr) std::copy(x, x + N_, x_.begin());
}

double* TovExtendedReactor::GetVector(int mode)
{
    // Mode 1 takes the package composition, with 0 for pushed components; mode 2 keeps the species
    // state already in x_ and renews only the temperature. Another mode hands out the stored ln
    // gamma without computing it.
    if ((mode == 1 || mode == 2) && package_ != nullptr) {
        if (mode == 1) {
            if (!setUp_) SetUp();
            const double* x = package_->GetComposition();
            for (int s = 0; s < N_; ++s) x_[static_cast<size_t>(s)] = s < nc_ && x != nullptr ? x[s] : 0.0;
        }
        T_ = package_->GetTemperature();
        lnT_ = package_->GetLnTemperature();
        ComputeLnGamma();
    }
    double* out = GetValueArray();
    const int n = std::min({nc_, GetCompoundArrayLength(), static_cast<int>(lnGamma_.size())});
    if (out != nullptr)
        for (int i = 0; i < n; ++i) out[i] = lnGamma_[static_cast<size_t>(i)];
    return out;
}

// Returns the true fractions of all N_ species, while the value array holds ln gamma of the
// compounds. The pointer leads into x_, which the next evaluation overwrites.
double* TovExtendedReactor::GetExtraVector()
{
    if (package_ == nullptr) return GetValueArray();
    if (!setUp_) SetUp();
    Solve();
    return x_.empty() ? GetValueArray() : x_.data();
}

void TovExtendedReactor::ComputeLnGamma()
{
    if (gammaModel_ == 1) MargulesLnGamma();
    else UniquacLnGamma();
}

void TovExtendedReactor::Amounts(double* n) const
{
    for (int s = 0; s < N_; ++s) {
        double v = f_[static_cast<size_t>(s)];
        for (int a = 0; a < m_; ++a) v += nu_[static_cast<size_t>(active_[a]) * N_ + s] * xi_[a];
        n[s] = v;
    }
}

// Treats the composition as one mole of feed: ResidualNorm and BuildJacobian start their total at
// 1, so the fractions must sum to 1.
void TovExtendedReactor::Solve()
{
    T_ = package_->GetTemperature();
    lnT_ = package_->GetLnTemperature();
    const double P = package_->GetPressure();
    const double* x = package_->GetComposition();
    for (int s = 0; s < N_; ++s) {
        const size_t k = static_cast<size_t>(s);
        f_[k] = x_[k] = previous_[k] = n_[k] = s < nc_ && x != nullptr ? x[s] : 0.0;
        lnGamma_[k] = 0.0;
    }
    if (m_ == 0) {
        ComputeLnGamma();
        return;
    }
    for (int a = 0; a < m_; ++a) {
        const ExtendedReactorReaction& r = reactions_[static_cast<size_t>(active_[a])];
        // The pressure term is 0 at 101.325 and lowers ln K above that for a positive dV.
        lnK_[a] = r.A + r.B / T_ + r.C * lnT_ + r.D * T_ + r.dV * (101.325 - P) / (kReactorR * T_);
    }
    // Every liquid starts from its own state's extents, never the last
    // liquid's: a solve from another start ends within rounding of the
    // answer but on other bits, and a read would depend on the one before.
    std::fill(activitySum_.begin(), activitySum_.end(), 0.0);
    // With activity sums of 0, the first pass solves an ideal liquid.
    InitialExtents();
    const bool converged = Equilibrate();
    // ln gamma is handed out below even without convergence; scalarResult_ tells the two cases
    // apart.
    scalarResult_ = converged ? 1.0 : 0.0;
    double* out = GetValueArray();
    const int n = std::min(nc_, GetCompoundArrayLength());
    if (out != nullptr)
        for (int i = 0; i < n; ++i) out[i] = lnGamma_[static_cast<size_t>(i)];
}

bool TovExtendedReactor::Equilibrate()
{
    // The activity sums of a converged liquid still move by some 1e-15
    // between passes (rounding): the passes also end at that floor rather
    // than run to their limit.
    bool settled = false;
    for (int j = 0; j < 100; ++j) {
        // A change and a scale of 1 keep the ideal first pass from counting as settled. Later,
        // sums of 3 and -6 give a scale of 10 and so a limit of 1e-12.
        double d = 1.0, scale = 1.0;
        if (j > 0) {
            ComputeLnGamma();
            d = 0.0;
            for (int a = 0; a < m_; ++a) {
                const size_t row = static_cast<size_t>(active_[a]) * N_;
                double sum = 0.0;
                for (int s = 0; s < N_; ++s)
                    if (nu_[row + s] != 0.0) sum += nu_[row + s] * lnGamma_[static_cast<size_t>(s)];
                d += std::fabs(sum - activitySum_[a]);
                scale += std::fabs(sum);
                activitySum_[a] = sum;
            }
        }
        // One Newton step past the residual test: the answer lies at the
        // rounding floor, not anywhere within the test's width.
        bool polished = false;
        for (int it = 0; it < 100; ++it) {
            if (const double r = ResidualNorm(); r < 1e-8) {
                if (polished || r == 0.0) break;
                polished = true;
            }
            // ResidualNorm has just filled rhs_ at these extents, and the Jacobian must belong to
            // the same ones.
            BuildJacobian();
            lu_->SetMatrix(jacobianRows_.data(), m_);
            lu_->SetRightHandSide(rhs_.data());
            lu_->Solve(step_.data());
            if (DampedStep() < 1e-16) break;
        }
        // Tested after the Newton loop, so the final extents were solved with the newest activity
        // sums.
        if (d < 1e-16 || d < kActivityFloor * scale) {
            settled = true;
            break;
        }
    }
    // This also renews residual_ and trial_, which LnKMet reads; the last DampedStep may have
    // moved the extents since they were computed.
    ResidualNorm();  // the true fractions of the final extents
    // The loops end on small steps as well as on the residual: only a liquid
    // whose passes settled and whose every ln K is met has converged.
    return settled && LnKMet();
}

// Sum of the negative amounts, 0 when there are none: 0.3, -0.02 and -0.01 give -0.03. A compound
// absent from the feed is not counted when it falls below zero, but a pushed component is.
double TovExtendedReactor::NegativeAmountSum()
{
    Amounts(trial_.data());
    double sum = 0.0;
    for (int s = 0; s < N_; ++s) {
        double& n = trial_[static_cast<size_t>(s)];
        if (s < nc_ && f_[static_cast<size_t>(s)] <= 0.0 && n < 0.0) n = 0.0;
        if (n < 0.0) sum += n;
    }
    return sum;
}

// Starts the extents at 1e-8 and improves one at a time, for up to m_ rounds, until no counted
// amount is negative. The start is not 0, as SearchExtent takes its step from 1 % of the value.
void TovExtendedReactor::InitialExtents()
{
    std::fill(xi_.begin(), xi_.end(), 1e-8);
    for (int pass = 0; pass < m_; ++pass) {
        // SearchExtent leaves its last trial in xi_[k], so the value it returns has to be written
        // back.
        for (int k = 0; k < m_; ++k) xi_[k] = SearchExtent(xi_[k], k);
        if (NegativeAmountSum() >= 0.0) break;
    }
}

// Moves one extent in the direction that raises the negative sum toward 0, at distances that
// double, and returns the last value that still improved it. From 1e-8 the upward trials are
// 1.01e-8, 1.02e-8, 1.04e-8 and so on.
double TovExtendedReactor::SearchExtent(double xi0, int k)
{
    xi_[k] = xi0;
    double d = NegativeAmountSum();
    const double b = 0.01 * xi0;
    double e = 1.0, c = 1.0, accepted = xi0;
    xi_[k] = xi0 + e * b;
    const double first = NegativeAmountSum();
    // A step up that makes the sum worse turns the search around; no change at all means the
    // extent has no effect here, and it stays as it is.
    if (first < d) {
        e = -1.0;
        d = first;
    } else if (first == d) {
        xi_[k] = xi0;
        return xi0;
    }
    double probe = xi0;
    for (int i = 0; i < 100; ++i) {
        probe = xi0 + e * b * c;
        xi_[k] = probe;
        const double sum = NegativeAmountSum();
        if (sum <= d) return accepted;
        accepted = probe;
        d = sum;
        c *= 2.0;
    }
    return probe;
}

// Returns the sum of |ln Q - ln K| over the active reactions with the activity sums held fixed. It
// also leaves x_, trial_, residual_ and rhs_ at the present extents, which Equilibrate and LnKMet
// rely on.
double TovExtendedReactor::ResidualNorm()
{
    double nT = 1.0;
    for (int a = 0; a < m_; ++a) nT += reactions_[static_cast<size_t>(active_[a])].dnu * xi_[a];
    Amounts(trial_.data());
    for (int s = 0; s < N_; ++s) x_[static_cast<size_t>(s)] = trial_[static_cast<size_t>(s)] / nT;
    double norm = 0.0;
    for (int a = 0; a < m_; ++a) {
        const size_t row = static_cast<size_t>(active_[a]) * N_;
        double F = activitySum_[a] - lnK_[a];
        for (int s = 0; s < N_; ++s)
            if (nu_[row + s] != 0.0) F += nu_[row + s] * std::log(Positive(x_[static_cast<size_t>(s)]));
        residual_[a] = F;
        rhs_[a] = -F;
        norm += std::fabs(F);
    }
    return norm;
}

bool TovExtendedReactor::LnKMet() const
{
    // Each |ln Q - ln K| within 1e-8 plus what doubles resolve of a trace
    // species: its amount is a difference of extents far larger than itself.
    for (int a = 0; a < m_; ++a) {
        const size_t row = static_cast<size_t>(active_[a]) * N_;
        double tolerance = kLnKTolerance;
        for (int s = 0; s < N_; ++s) {
            const double nu = nu_[row + s];
            if (nu == 0.0) continue;
            double scale = std::fabs(f_[static_cast<size_t>(s)]);
            for (int b = 0; b < m_; ++b) scale += std::fabs(nu_[static_cast<size_t>(active_[b]) * N_ + s] * xi_[b]);
            // With a coefficient of 1, an amount of 1e-12 built from terms of size 1 adds about 4
            // * 2.2e-16 / 1e-12, or 9e-4.
            tolerance += std::fabs(nu) * 4.0 * DBL_EPSILON * scale / Positive(trial_[static_cast<size_t>(s)]);
        }
        // Written as a negation so that a residual that is not a number fails.
        if (!(std::fabs(residual_[a]) <= tolerance)) return false;
    }
    return true;
}

// The activity sums count as constants here, since they change only between outer passes.
void TovExtendedReactor::BuildJacobian()
{
    double nT = 1.0;
    for (int a = 0; a < m_; ++a) nT += reactions_[static_cast<size_t>(active_[a])].dnu * xi_[a];
    Amounts(trial_.data());
    for (int i = 0; i < m_; ++i) {
        const size_t rowI = static_cast<size_t>(active_[i]) * N_;
        for (int j = 0; j < m_; ++j) {
            const size_t rowJ = static_cast<size_t>(active_[j]) * N_;
            const double dnuJ = reactions_[static_cast<size_t>(active_[j])].dnu;
            double v = 0.0;
            for (int s = 0; s < N_; ++s) {
                const double ns = trial_[static_cast<size_t>(s)];
                if (nu_[rowJ + s] == 0.0 || ns <= 0.0) continue;
                v += nu_[rowI + s] * (nu_[rowJ + s] / ns - dnuJ / nT);
            }
            jacobianRows_[i][j] = v;
        }
    }
}

double TovExtendedReactor::DampedStep()
{
    // The longest step, up to the full Newton step, that takes every amount
    // at most 99 % of the way to zero: halving until nothing is negative
    // could end on a step that still left an amount below zero.
    std::copy(xi_.begin(), xi_.end(), savedXi_.begin());
    Amounts(trial_.data());
    lambda_ = 1.0;
    for (int s = 0; s < N_; ++s) {
        const size_t k = static_cast<size_t>(s);
        // The same exemption as in NegativeAmountSum: a compound without feed does not shorten the
        // step.
        if (s < nc_ && f_[k] <= 0.0) continue;
        double dn = 0.0;
        for (int a = 0; a < m_; ++a) dn += nu_[static_cast<size_t>(active_[a]) * N_ + s] * step_[a];
        if (dn >= 0.0) continue;
        // An amount of 0.2 falling by 0.5 allows 0.99 * 0.4 = 0.396 of the step, which leaves
        // 0.002. One at 0 or below that would fall further stops the whole step.
        lambda_ = trial_[k] > 0.0 ? std::min(lambda_, 0.99 * trial_[k] / -dn) : 0.0;
    }
    for (int a = 0; a < m_; ++a) xi_[a] = savedXi_[a] + lambda_ * step_[a];
    Amounts(n_.data());
    for (int s = 0; s < N_; ++s)
        if (s < nc_ && f_[static_cast<size_t>(s)] <= 0.0 && n_[static_cast<size_t>(s)] < 0.0)
            n_[static_cast<size_t>(s)] = 0.0;
    double change = 0.0;
    for (int s = 0; s < N_; ++s) {
        const size_t k = static_cast<size_t>(s);
        // Measured against the amounts of the last step, or the feed at first; Equilibrate ends
        // its Newton loop when the sum is below 1e-16.
        change += std::fabs(n_[k] - previous_[k]);
        previous_[k] = n_[k];
    }
    return change;
}
