/*
 * Finds the species amounts of least Gibbs energy at fixed T and P under element balances.
 * AddSpecies gathers the feed, and Prepare freezes it and turns the formulas into independent
 * balance rows. NewtonSolve then solves for one multiplier per row together with the logarithms of
 * the amounts, held in x_ in an order that packing, unpacking and the matrix share. The solve
 * methods repeat this in passes, adjusting phases and species between them. Method 1 works from
 * the given potentials; methods 2 and 3 take the phase split and fugacity corrections from
 * FlashSplit.
 */
#include "reactions/GibbsReactor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "flash/BasicFlashObject.h"
#include "flash/FlashFluid.h"
#include "flash/FlashSettings.h"
#include "foundation/BoundedExp.h"
#include "foundation/numerics/LUWorkspace.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

constexpr double kGibbsTolerance = 1e-5;
constexpr double kAmountTolerance = 1e-8;
constexpr double kResidualTolerance = 1e-9;
constexpr int kNewtonLimit = 130;
const double kLogFloor = std::exp(-150.0);

// Zero and negative values also give -150, so a vanished amount adds a large finite term instead
// of minus infinity.
double LogOrFloor(double v) { return v < kLogFloor ? -150.0 : std::log(v); }

// Fraction-free echelon reduction of integer rows (totals carried along in
// doubles). Templated so that the 64-bit form can fall back to long double
// when a product would overflow.
template <class V>
struct Arith;

template <>
struct Arith<int64_t> {
    // Computes p*a - q*b; false reports overflow in either product or in the difference, and out
    // is then not to be used.
    static bool Combine(int64_t p, int64_t a, int64_t q, int64_t b, int64_t& out)
    {
        int64_t x = 0, y = 0;
        if (__builtin_mul_overflow(p, a, &x) || __builtin_mul_overflow(q, b, &y)) return false;
        return !__builtin_sub_overflow(x, y, &out);
    }
    static int64_t Gcd(int64_t a, int64_t b) { return std::gcd(a, b); }
    static bool IsZero(int64_t v) { return v == 0; }
    static int64_t Abs(int64_t v) { return v < 0 ? -v : v; }
};

template <>
struct Arith<long double> {
    static bool Combine(long double p, long double a, long double q, long double b, long double& out)
    {
        out = p * a - q * b;
        return std::isfinite(static_cast<double>(out));
    }
    // Euclid's method on whole-number values. Above 1e18 it returns 1, which leaves the row
    // unscaled.
    static long double Gcd(long double a, long double b)
    {
        a = std::fabs(a);
        b = std::fabs(b);
        if (a > 1e18L || b > 1e18L) return 1.0L;
        while (b != 0.0L) {
            const long double r = std::fmod(a, b);
            a = b;
            b = r;
        }
        return a;
    }
    static bool IsZero(long double v) { return v == 0.0L; }
    static long double Abs(long double v) { return std::fabs(v); }
};

// Brings A to echelon form, keeping b in step. For H2, O2 and H2O the H row is 2 0 2 and the O row
// 0 2 1; pivot 2 turns the O row into 0 4 2, and the common divisor 2 brings it back to 0 2 1,
// with its total doubled and halved likewise. On false both arguments are left half reduced, so
// the caller must restart from its own copy.
template <class V>
bool ReduceRows(std::vector<std::vector<V>>& A, std::vector<double>& b)
{
    using Ops = Arith<V>;
    size_t c = 0;
    for (size_t L = 0; L + 1 < A.size(); ++L) {
        const size_t width = A[L].size();
        size_t pivotColumn = width;
        size_t pivotRow = A.size();
        for (size_t cc = c; cc < width && pivotColumn == width; ++cc)
            for (size_t r = L; r < A.size(); ++r)
                if (!Ops::IsZero(A[r][cc])) {
                    pivotColumn = cc;
                    pivotRow = r;
                    break;
                }
        if (pivotColumn == width) break;
        if (pivotRow != L) {
            std::swap(A[L], A[pivotRow]);
            std::swap(b[L], b[pivotRow]);
        }
        const V p = A[L][pivotColumn];
        for (size_t r = L + 1; r < A.size();) {
            const V q = A[r][pivotColumn];
            bool zero = true;
            for (size_t k = 0; k < width; ++k) {
                V out{};
                if (!Ops::Combine(p, A[r][k], q, A[L][k], out)) return false;
                A[r][k] = out;
                zero = zero && Ops::IsZero(out);
            }
            b[r] = static_cast<double>(p) * b[r] - static_cast<double>(q) * b[L];
            // A row that comes out zero depends on the rows above, as when two elements occur in
            // one fixed ratio. It must go, because a dependent balance would make the Newton
            // matrix singular.
            if (zero) {
                A.erase(A.begin() + static_cast<std::ptrdiff_t>(r));
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(r));
                continue;
            }
            V d{};
            for (size_t k = 0; k < width; ++k) d = Ops::Gcd(d, Ops::Abs(A[r][k]));
            if (d > V(1)) {
                for (size_t k = 0; k < width; ++k) A[r][k] /= d;
                b[r] /= static_cast<double>(d);
            }
            ++r;
        }
        c = pivotColumn + 1;
    }
    return true;
}

}  // namespace

GibbsReactor::GibbsReactor(TOVPropertyPackage* package, BasicFlashObject* flash, FlashFluid* fluid,
                           FlashSettingOverrides* overrides, ArrangeHook arrange)
    : package_(package), flash_(flash), fluid_(fluid), overrides_(overrides), arrange_(std::move(arrange))
{
}

GibbsReactor::~GibbsReactor() = default;

// Has no effect after Prepare. A negative or NaN amount counts as 0. A repeated name adds to the
// first entry, whose formula and potentials are kept, and joins the states: 2 as gas and 3 as
// liquid give 5 with both states. The species stays inert only if both entries are.
void GibbsReactor::AddSpecies(const std::string& formula, const std::string& name, int flags, double amount,
                              double gPure, double gLiquid, double gGas)
{
    if (prepared_) return;
    if (!(amount > 0.0)) amount = 0.0;
    const auto found = byName_.find(name);
    if (found != byName_.end()) {
        GibbsSpecies& s = *species_[found->second];
        s.feed += amount;
        const int states = (s.flags | flags) & (kGas | kLiquid | kPure | kCallerGas);
        s.flags = states | (s.flags & flags & kInert);
        return;
    }
    auto s = std::make_unique<GibbsSpecies>();
    s->formula = formula;
    s->name = name;
    s->flags = flags;
    s->feed = amount;
    s->gPure = gPure;
    s->gLiquid = gLiquid;
    s->gGas = gGas;
    byName_.emplace(name, species_.size());
    species_.push_back(std::move(s));
}

// Reads symbols of one capital and at most one small letter, each with an optional count, and sums
// repeats: CH3OH gives C 1, H 4, O 1. Brackets and charges return false, with elements perhaps
// partly filled. An empty formula is accepted with no elements.
bool GibbsReactor::ReadFormula(const std::string& formula, std::vector<std::pair<std::string, int64_t>>& elements)
{
    elements.clear();
    size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] < 'A' || formula[i] > 'Z') return false;
        std::string symbol(1, formula[i++]);
        if (i < formula.size() && formula[i] >= 'a' && formula[i] <= 'z') symbol += formula[i++];
        int64_t count = 0;
        bool digits = false;
        while (i < formula.size() && formula[i] >= '0' && formula[i] <= '9') {
            if (count > (std::numeric_limits<int64_t>::max() - 9) / 10) return false;
            count = count * 10 + (formula[i++] - '0');
            digits = true;
        }
        if (!digits) count = 1;
        auto at = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.first == symbol; });
        if (at == elements.end()) elements.emplace_back(symbol, count);
        else at->second += count;
    }
    return true;
}

// Builds one row per element and one column per species, reduces them to independent rows, and
// stores each in rows_ with its total in an extra last place. It reads and edits flags_ and
// amounts_, so Prepare must fill both first.
void GibbsReactor::BuildElementRows()
{
    const size_t n = species_.size();
    std::vector<std::string> symbols;
    std::vector<std::vector<int64_t>> rows;
    std::vector<double> totals;
    std::vector<std::pair<std::string, int64_t>> elements;
    for (size_t j = 0; j < n; ++j) {
        if ((flags_[j] & kInert) != 0) continue;
        // A formula outside the reader's forms contributes no element: the
        // species is taken as inert without feed.
        if (!ReadFormula(species_[j]->formula, elements)) {
            flags_[j] = kInert;
            species_[j]->feed = 0.0;
            amounts_[j] = 0.0;
            continue;
        }
        for (const auto& [symbol, count] : elements) {
            auto at = std::find(symbols.begin(), symbols.end(), symbol);
            size_t r = static_cast<size_t>(at - symbols.begin());
            if (at == symbols.end()) {
                symbols.push_back(symbol);
                rows.emplace_back(n, 0);
                totals.push_back(0.0);
            }
            rows[r][j] += count;
            totals[r] += static_cast<double>(count) * amounts_[j];
        }
    }
    // An element without feed whose species all carry it with one sign pins
    // them at zero; caught before the reduction too, which could mix its row
    // into others.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (totals[r] != 0.0) continue;
        const bool positive = std::any_of(rows[r].begin(), rows[r].end(), [](int64_t v) { return v > 0; });
        const bool negative = std::any_of(rows[r].begin(), rows[r].end(), [](int64_t v) { return v < 0; });
        if (positive && negative) continue;
        for (size_t j = 0; j < n; ++j)
            if (rows[r][j] != 0) {
                flags_[j] = kInert;
                // These species are held at zero, so their counts must leave the other elements'
                // rows too. Without N in the feed, NH3 goes inert and no longer appears in the H
                // row.
                for (auto& other : rows) other[j] = 0;
            }
    }
    std::vector<std::vector<double>> reduced;
    std::vector<double> reducedTotals = totals;
    // The 64-bit reduction works on a copy, so the long double retry can begin from untouched
    // rows.
    std::vector<std::vector<int64_t>> exact = rows;
    if (ReduceRows(exact, reducedTotals)) {
        for (const auto& row : exact) reduced.emplace_back(row.begin(), row.end());
    } else {
        std::vector<std::vector<long double>> wide;
        for (const auto& row : rows) wide.emplace_back(row.begin(), row.end());
        reducedTotals = totals;
        ReduceRows(wide, reducedTotals);
        for (const auto& row : wide) {
            reduced.emplace_back();
            for (long double v : row) reduced.back().push_back(static_cast<double>(v));
        }
    }
    // An inert species without feed loses its phase flags as well. One with feed keeps them and
    // gets a row of its own in Prepare.
    for (size_t j = 0; j < n; ++j)
        if ((flags_[j] & kInert) != 0 && amounts_[j] == 0.0) {
            flags_[j] = kInert;
            for (auto& row : reduced) row[j] = 0.0;
        }
    // Clearing one row's species can leave another zero-total row with a single sign, so the scan
    // restarts after each removal. A row such as 1, -1 with total 0 stays: it sets two amounts
    // equal and forces neither to zero.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t r = 0; r < reduced.size(); ++r) {
            if (reducedTotals[r] != 0.0) continue;
            bool positive = false, negative = false;
            for (double v : reduced[r]) {
                positive = positive || v > 0.0;
                negative = negative || v < 0.0;
            }
            if (positive && negative) continue;
            const std::vector<double> row = reduced[r];
            reduced.erase(reduced.begin() + static_cast<std::ptrdiff_t>(r));
            reducedTotals.erase(reducedTotals.begin() + static_cast<std::ptrdiff_t>(r));
            for (size_t j = 0; j < n; ++j)
                if (row[j] != 0.0) {
                    flags_[j] = kInert;
                    for (auto& other : reduced) other[j] = 0.0;
                }
            changed = true;
            break;
        }
    }
    rows_.clear();
    for (size_t r = 0; r < reduced.size(); ++r) {
        rows_.push_back(reduced[r]);
        rows_.back().push_back(reducedTotals[r]);
    }
}

// The order matters: amounts and flags first, then the element rows, which may change both, then
// the constraints built from them. S_ sums the feeds as entered and later sets the width of the
// energy window in NewtonSolve.
void GibbsReactor::Prepare()
{
    prepared_ = true;
    tpValid_ = T > 0.0 && P > 0.0;
    const size_t n = species_.size();
    amounts_.assign(n, 0.0);
    flags_.assign(n, 0);
    S_ = 0.0;
    for (size_t j = 0; j < n; ++j) {
        amounts_[j] = species_[j]->feed;
        flags_[j] = species_[j]->flags;
        S_ += amounts_[j];
    }
    pureAbsent_.assign(n, 0);
    pure_.assign(n, 0.0);
    BuildElementRows();

    const double* gibbs = nullptr;
    // Values are matched to species by index, so the package must list the same compounds in
    // species order; only the count is compared. bound_ records success, and methods 2 and 3
    // refuse to run without it.
    if (package_ != nullptr && package_->GetCompoundCount() == static_cast<int>(n) && n > 0 && tpValid_) {
        TOVProperty* property = package_->GetStdProperty(kStdIdealGasGibbs);
        if (property != nullptr) {
            std::vector<double> x(n, 0.0);
            x[0] = 1.0;
            package_->SetTemperature(T);
            package_->SetPressure(kStandardPressure);
            package_->SetPhaseType(0);
            package_->SetComposition(x.data());
            gibbs = property->CalculateVector();
            bound_ = gibbs != nullptr;
        }
    }
    for (size_t j = 0; j < n; ++j) {
        GibbsSpecies& s = *species_[j];
        // The factor 0.001 brings the package value to the scale of the caller's potentials; gGas
        // is used as given.
        s.reference = (s.flags & kCallerGas) != 0 || gibbs == nullptr ? s.gGas : gibbs[j] * 0.001;
    }

    A_.clear();
    b_.clear();
    for (const auto& row : rows_) {
        A_.emplace_back(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(n));
        b_.push_back(row[n]);
    }
    for (size_t j = 0; j < n; ++j)
        if ((flags_[j] & kInert) != 0 && amounts_[j] != 0.0) {
            // Inert feed gets its own constraint: a feed of 3 adds a row with 1 in its column and
            // total 3. The extra multiplier can take any value, so the species ties no other
            // potential and does not react.
            A_.emplace_back(n, 0.0);
            A_.back()[j] = 1.0;
            b_.push_back(amounts_[j]);
        }
    lambda_.assign(A_.size(), 100.0);
    // A phase list already present is kept. Otherwise there is at most one gas and one liquid
    // mixture phase; pure phases are tracked per species in pure_.
    if (phaseType_.empty()) {
        const bool gas = std::any_of(flags_.begin(), flags_.end(), [](int f) { return (f & kGas) != 0; });
        const bool liquid = std::any_of(flags_.begin(), flags_.end(), [](int f) { return (f & kLiquid) != 0; });
        if (gas) phaseType_.push_back(kGas);
        if (liquid) phaseType_.push_back(kLiquid);
    }
    removed_.assign(phaseType_.size(), 0);
    std::fill(pure_.begin(), pure_.end(), 0.0);
}

double GibbsReactor::GasPressureTerm() const { return kR * T * LogOrFloor(P / kStandardPressure); }

// Method 1 puts the pressure into the gas potential here. The flash methods give both phase types
// one reference instead, because correction_ then already holds ln P; adding the pressure term as
// well would count it twice.
void GibbsReactor::SetStandardPotentials(int method)
{
    for (auto& s : species_) {
        s->muPure = s->gPure;
        if (method == 1) {
            s->muLiquid = s->gLiquid;
            s->muGas = s->gGas + GasPressureTerm();
        } else {
            s->muLiquid = s->muGas = s->reference;
        }
    }
}

double GibbsReactor::StandardPotential(int type, int j) const
{
    const GibbsSpecies& s = *species_[static_cast<size_t>(j)];
    switch (type) {
    case kGas: return s.muGas;
    case kLiquid: return s.muLiquid;
    case kPure: return s.muPure;
    default: return 0.0;
    }
}

double GibbsReactor::AdmittedTotal(int k) const
{
    double N = 0.0;
    for (int i = 0; i < SpeciesCount(); ++i)
        if (Admits(k, i)) N += n_[static_cast<size_t>(k)][static_cast<size_t>(i)];
    return N;
}

double GibbsReactor::ChemicalPotential(int k, int j) const { return ChemicalPotential(k, j, AdmittedTotal(k)); }

// Standard potential plus RT times the correction and the log of the mole fraction; amounts 1 and
// 3 give the first ln 0.25. An amount of exactly 0 returns 0, a marker and not a real potential. N
// is passed in so that loops over a phase sum it once.
double GibbsReactor::ChemicalPotential(int k, int j, double N) const
{
    const double nkj = n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
    if (nkj == 0.0) return 0.0;
    const double ratio = N > 0.0 ? nkj / N : 0.0;
    return StandardPotential(phaseType_[static_cast<size_t>(k)], j) +
           kR * T * (correction_[static_cast<size_t>(k)][static_cast<size_t>(j)] + LogOrFloor(ratio));
}

double GibbsReactor::TotalGibbsEnergy() const
{
    double G = 0.0;
    for (int j = 0; j < SpeciesCount(); ++j)
        if (PureActive(j)) G += pure_[static_cast<size_t>(j)] * species_[static_cast<size_t>(j)]->muPure;
    for (int k = 0; k < PhaseCount(); ++k) {
        const double N = AdmittedTotal(k);
        for (int j = 0; j < SpeciesCount(); ++j)
            if (Admits(k, j)) G += ChemicalPotential(k, j, N) * n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
    }
    return G;
}

// The potential the balance multipliers imply for species j; at a solution the potential of each
// amount in play equals it. It also exists for an absent pure phase, which makes it the yardstick
// for readmission and removal.
double GibbsReactor::MultiplierPotential(int j) const
{
    double c = 0.0;
    for (size_t i = 0; i < A_.size(); ++i) c -= A_[i][static_cast<size_t>(j)] * lambda_[i];
    return c;
}

// Puts a species' whole feed in its active pure phase, otherwise in the first listed phase that
// admits it. A pure amount left from an earlier pass is kept. Also clears correction_, so
// FlashSplit must fill that afterwards.
void GibbsReactor::InitialiseAmounts()
{
    const size_t n = species_.size();
    n_.assign(phaseType_.size(), std::vector<double>(n, 0.0));
    for (size_t j = 0; j < n; ++j) {
        bool placed = false;
        if (PureActive(static_cast<int>(j))) {
            if (pure_[j] == 0.0) pure_[j] = species_[j]->feed;
            placed = true;
        } else {
            pure_[j] = 0.0;
        }
        for (int k = 0; k < PhaseCount() && !placed; ++k)
            if (Admits(k, static_cast<int>(j))) {
                n_[static_cast<size_t>(k)][j] = species_[j]->feed;
                placed = true;
            }
    }
    correction_.assign(phaseType_.size(), std::vector<double>(n, 0.0));
    CountUnknowns();
    PackVariables();
    residual_ = previousResidual_ = gibbs_ = previousGibbs_ = 0.0;
}

// One unknown per balance row, active pure phase and admitted phase-species pair: 2 rows and 3 gas
// species make 5. Must run again when flags or phases change, and before packing, since it zeroes
// x_.
void GibbsReactor::CountUnknowns()
{
    size_t u = A_.size();
    for (int j = 0; j < SpeciesCount(); ++j) u += PureActive(j) ? 1 : 0;
    for (int k = 0; k < PhaseCount(); ++k)
        for (int j = 0; j < SpeciesCount(); ++j) u += Admits(k, j) ? 1 : 0;
    x_.assign(u, 0.0);
}

// Writes multipliers, then pure amounts, then phases one by one. A zero amount is itself raised to
// exp(-40), about 4e-18, since a logarithmic unknown cannot start from nothing.
void GibbsReactor::PackVariables()
{
    size_t u = 0;
    for (double l : lambda_) x_[u++] = l;
    auto pack = [&](double& amount) {
        if (amount == 0.0) {
            amount = std::exp(-40.0);
            x_[u++] = -40.0;
        } else {
            x_[u++] = LogOrFloor(amount);
        }
    };
    for (int j = 0; j < SpeciesCount(); ++j)
        if (PureActive(j)) pack(pure_[static_cast<size_t>(j)]);
    for (int k = 0; k < PhaseCount(); ++k)
        for (int j = 0; j < SpeciesCount(); ++j)
            if (Admits(k, j)) pack(n_[static_cast<size_t>(k)][static_cast<size_t>(j)]);
}

void GibbsReactor::UnpackVariables(const std::vector<double>& x)
{
    size_t u = 0;
    for (double& l : lambda_) l = x[u++];
    for (int j = 0; j < SpeciesCount(); ++j)
        if (PureActive(j)) pure_[static_cast<size_t>(j)] = BoundedExp(x[u++]);
    for (int k = 0; k < PhaseCount(); ++k)
        for (int j = 0; j < SpeciesCount(); ++j)
            if (Admits(k, j)) n_[static_cast<size_t>(k)][static_cast<size_t>(j)] = BoundedExp(x[u++]);
}

// Sets up and solves one Newton step in the multipliers and log amounts. The first m rows are the
// balances, then one row per active pure phase, then one per admitted species of each phase; the
// columns run in the same order, with the right side last. Also leaves the balance error in
// residual_ for IsConverged.
bool GibbsReactor::BuildNewtonSystem(std::vector<double>& step)
{
    const size_t u = x_.size();
    const size_t m = A_.size();
    const int n = SpeciesCount();
    if (system_.size() != u || (u > 0 && system_[0].size() != u + 1)) {
        system_.assign(u, std::vector<double>(u + 1, 0.0));
        systemRows_.resize(u);
        for (size_t r = 0; r < u; ++r) systemRows_[r] = system_[r].data();
    } else {
        for (auto& row : system_) std::fill(row.begin(), row.end(), 0.0);
    }
    N_.assign(phaseType_.size(), 0.0);
    for (int k = 0; k < PhaseCount(); ++k)
        for (int j = 0; j < n; ++j) N_[static_cast<size_t>(k)] += n_[static_cast<size_t>(k)][static_cast<size_t>(j)];

    const double RT = kR * T;
    residual_ = 0.0;
    for (size_t i = 0; i < m; ++i) {
        std::vector<double>& row = system_[i];
        size_t col = m;
        double held = 0.0;
        for (int j = 0; j < n; ++j)
            if (PureActive(j)) {
                // The unknown is ln n, and the derivative of n with respect to ln n is n itself: 3
                // mol of CO2 put 2 * 3 = 6 in the O row.
                row[col++] = A_[i][static_cast<size_t>(j)] * pure_[static_cast<size_t>(j)];
                held += A_[i][static_cast<size_t>(j)] * pure_[static_cast<size_t>(j)];
            }
        for (int k = 0; k < PhaseCount(); ++k)
            for (int j = 0; j < n; ++j)
                if (Admits(k, j)) {
                    const double nkj = n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
                    row[col++] = A_[i][static_cast<size_t>(j)] * nkj;
                    held += A_[i][static_cast<size_t>(j)] * nkj;
                }
        row[u] = b_[i] - held;
        residual_ += row[u] * row[u];
    }
    // With this factor the limit of 1e-9 allows a summed squared error of 1e-12, or 1e-6 in a
    // single balance.
    residual_ *= 1000.0;
    size_t r = m;
    auto stationarity = [&](int j, double mu) {
        std::vector<double>& row = system_[r];
        double sum = 0.0;
        for (size_t i = 0; i < m; ++i) {
            row[i] = A_[i][static_cast<size_t>(j)];
            sum += lambda_[i] * A_[i][static_cast<size_t>(j)];
        }
        row[u] = -mu - sum;
    };
    for (int j = 0; j < n; ++j)
        if (PureActive(j)) {
            // A pure phase has a constant potential, so its row is empty in the amount columns and
            // its diagonal is zero; the solution depends on pivoting.
            stationarity(j, species_[static_cast<size_t>(j)]->muPure);
            ++r;
        }
    // The rows of a phase take the whole derivative of mu_kj in the phase's
    // log amounts, RT (delta_ij - n_ki / N_k): with the diagonal alone the
    // iteration can settle into a lasting two-cycle.
    for (int k = 0; k < PhaseCount(); ++k) {
        const size_t first = r;
        const double Nk = N_[static_cast<size_t>(k)];
        const double admitted = AdmittedTotal(k);
        for (int j = 0; j < n; ++j)
            if (Admits(k, j)) {
                stationarity(j, ChemicalPotential(k, j, admitted));
                size_t col = first;
                for (int i = 0; i < n; ++i)
                    if (Admits(k, i)) {
                        const double nki = n_[static_cast<size_t>(k)][static_cast<size_t>(i)];
                        // With amounts 1 and 3 the two rows are RT times 0.75, -0.75 and -0.25,
                        // 0.25. Each sums to zero because scaling a whole phase leaves its
                        // potentials unchanged.
                        system_[r][col++] = Nk != 0.0 ? RT * ((i == j ? 1.0 : 0.0) - nki / Nk) : (i == j ? RT : 0.0);
                    }
                ++r;
            }
    }
    if (u > static_cast<size_t>(std::numeric_limits<int16_t>::max())) return false;
    // LU with partial pivoting on the square part (the right-hand side is the
    // last column): the Gauss-Jordan solution at a third of the work; a zero
    // row or pivot fails the step as a zero Gauss-Jordan pivot would.
    step.resize(u);
    for (size_t r = 0; r < u; ++r) step[r] = system_[r][u];
    double parity = 1.0;
    if (SolveLUWithLog(lu_.w, systemRows_.data(), static_cast<int>(u), &parity, step.data(), nullptr) != 0) return false;
    for (double v : step)
        if (!std::isfinite(v)) return false;
    return true;
}

// Shifts gibbs_ to previousGibbs_, so it must run exactly once per iteration. Energy change,
// balance error and the change of each amount must all be within limits; the multipliers are not
// tested. residual_ was measured before the step just taken.
bool GibbsReactor::IsConverged(const std::vector<double>& change)
{
    previousGibbs_ = gibbs_;
    gibbs_ = TotalGibbsEnergy();
    if (std::fabs(gibbs_ - previousGibbs_) > kGibbsTolerance || std::fabs(residual_) > kResidualTolerance) return false;
    for (size_t j = A_.size(); j < change.size(); ++j)
        if (std::fabs(change[j]) > kAmountTolerance) return false;
    return true;
}

// Iterates from the current amounts: build the system, limit the step, find a factor that keeps
// the energy inside a window, apply it and test. Returns false on an unsolvable system or after
// 130 iterations, and writes amounts_ only on success. The factor e carries over between
// iterations.
bool GibbsReactor::NewtonSolve()
{
    const size_t m = A_.size();
    const size_t u = x_.size();
    double e = 1.0;
    PackVariables();
    std::vector<double> d, trial(u), change(u);
    // This is a wide window and not a descent test: with a feed of 10, a step may raise the energy
    // by 20 or lower it by 50.
    auto inRange = [&](double G, double G0) { return !(G > G0 + 2.0 * S_ || G < G0 - 5.0 * S_); };
    for (int it = 0; it < kNewtonLimit; ++it) {
        previousResidual_ = residual_;
        if (!BuildNewtonSystem(d)) return false;
        for (size_t j = m; j < u; ++j) {
            if (x_[j] + d[j] > 10.0) d[j] = 10.0;
            if (d[j] < -150.0) d[j] = -150.0;
        }
        auto tooLarge = [&] {
            for (size_t j = m; j < u; ++j)
                if (e * d[j] > 10.0 && e * d[j] + x_[j] > 10.0) return true;
            return false;
        };
        while (tooLarge() && e > 1e-300) e *= 0.5;
        UnpackVariables(x_);
        const double G0 = TotalGibbsEnergy();
        auto tryStep = [&] {
            for (size_t j = 0; j < u; ++j) trial[j] = x_[j] + e * d[j];
            UnpackVariables(trial);
            return TotalGibbsEnergy();
        };
        // A factor cut earlier may grow back, to at most 1. From 0.25 it tries 0.5 and then 1; if
        // 0.5 already leaves the window it stops there, and the loop below halves it again.
        if (e < 1.0) {
            bool exceeded = false;
            double G = G0;
            do {
                e *= 2.0;
                for (size_t j = 0; j < u; ++j) trial[j] = x_[j] + e * d[j];
                exceeded = false;
                for (size_t j = m; j < u; ++j) exceeded = exceeded || trial[j] > 10.0;
                UnpackVariables(trial);
                G = TotalGibbsEnergy();
            } while (!exceeded && e < 1.0 && G < G0 + 2.0 * S_ && G > G0 - 5.0 * S_);
            if (e > 1.0) e *= 0.5;
        }
        e *= 2.0;
        double G = 0.0;
        do {
            e *= 0.5;
            G = tryStep();
        } while (!inRange(G, G0) && e > 1e-300);
        for (size_t j = 0; j < u; ++j) {
            d[j] *= e;
            x_[j] += d[j];
            // For amounts this is new minus old, written with the updated x_: growth from 1 to 2
            // has d = ln 2 and gives 2 * (1 - 0.5) = 1.
            change[j] = j < m ? d[j] : BoundedExp(x_[j]) * (1.0 - BoundedExp(-d[j]));
        }
        UnpackVariables(x_);
        // The first step is never taken as converged: from the start point a
        // species without feed can move by orders of magnitude while its
        // amount, and the Gibbs energy, change by less than the tolerances.
        if (IsConverged(change) && it > 0) {
            for (int j = 0; j < SpeciesCount(); ++j) {
                double total = PureActive(j) ? pure_[static_cast<size_t>(j)] : 0.0;
                for (int k = 0; k < PhaseCount(); ++k)
                    if (Admits(k, j)) total += n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
                amounts_[static_cast<size_t>(j)] = total;
            }
            return true;
        }
    }
    return false;
}

// A dropped pure phase returns when its own potential is below the one the multipliers imply,
// since forming it would then lower the energy. Only the mark is cleared here; the next pass gives
// it an amount. True means the solution just found is not final.
bool GibbsReactor::ReadmitPurePhases()
{
    bool back = false;
    for (int j = 0; j < SpeciesCount(); ++j)
        if ((flags_[static_cast<size_t>(j)] & kPure) != 0 && pureAbsent_[static_cast<size_t>(j)] != 0 &&
            species_[static_cast<size_t>(j)]->muPure < MultiplierPotential(j)) {
            pureAbsent_[static_cast<size_t>(j)] = 0;
            back = true;
        }
    return back;
}

// Removes at most one phase, pure or mixture: the one with the least total, and only if that is
// below 1e-16 times the species count, or 1e-15 for 10 species.
bool GibbsReactor::DropSmallestPhase()
{
    double smallest = std::numeric_limits<double>::infinity();
    int pure = -1, phase = -1;
    for (int j = 0; j < SpeciesCount(); ++j)
        if (PureActive(j) && pure_[static_cast<size_t>(j)] < smallest) {
            smallest = pure_[static_cast<size_t>(j)];
            pure = j;
        }
    for (int k = 0; k < PhaseCount(); ++k) {
        if (removed_[static_cast<size_t>(k)] != 0) continue;
        double sum = 0.0;
        for (int j = 0; j < SpeciesCount(); ++j)
            if (Admits(k, j)) sum += n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
        if (sum < smallest) {
            smallest = sum;
            phase = k;
            pure = -1;
        }
    }
    if (pure < 0 && phase < 0) return false;
    if (!(static_cast<double>(SpeciesCount()) * 1e-16 > smallest)) return false;
    if (phase >= 0) {
        removed_[static_cast<size_t>(phase)] = 1;
        std::fill(n_[static_cast<size_t>(phase)].begin(), n_[static_cast<size_t>(phase)].end(), 0.0);
    } else {
        pureAbsent_[static_cast<size_t>(pure)] = 1;
        pure_[static_cast<size_t>(pure)] = 0.0;
    }
    return true;
}

// Removes the first phase whose potentials are strictly higher than in every other present phase
// for the species they share. One equal or lower value saves it, and a lone phase stays.
bool GibbsReactor::DropDominatedPhase()
{
    std::vector<int> present;
    for (int k = 0; k < PhaseCount(); ++k)
        if (removed_[static_cast<size_t>(k)] == 0) present.push_back(k);
    if (present.size() < 2) return false;
    for (int i : present) {
        bool dominated = true;
        for (int l : present) {
            if (l == i) continue;
            for (int j = 0; j < SpeciesCount() && dominated; ++j)
                if (Admits(i, j) && Admits(l, j) && !(ChemicalPotential(i, j) > ChemicalPotential(l, j)))
                    dominated = false;
        }
        if (dominated) {
            removed_[static_cast<size_t>(i)] = 1;
            std::fill(n_[static_cast<size_t>(i)].begin(), n_[static_cast<size_t>(i)].end(), 0.0);
            return true;
        }
    }
    return false;
}

// Takes a species out of a phase type when its amount is below 1e-38 and its potential there
// exceeds the one the multipliers imply, so nothing drives it back.
bool GibbsReactor::RemoveVanishedSpecies()
{
    bool removed = false;
    for (int j = 0; j < SpeciesCount(); ++j) {
        if (flags_[static_cast<size_t>(j)] == kInert) continue;
        const double c = MultiplierPotential(j);
        for (int k = 0; k < PhaseCount(); ++k) {
            if (!Admits(k, j)) continue;
            if (!(c < ChemicalPotential(k, j) && n_[static_cast<size_t>(k)][static_cast<size_t>(j)] < 1e-38)) continue;
            const int type = phaseType_[static_cast<size_t>(k)];
            // The flag covers all phases of one type, so a second liquid holding more than 1e-9
            // keeps the species in both.
            bool held = false;
            for (int l = 0; l < PhaseCount(); ++l)
                held = held || (phaseType_[static_cast<size_t>(l)] == type &&
                                n_[static_cast<size_t>(l)][static_cast<size_t>(j)] > 1e-9);
            if (held) continue;
            flags_[static_cast<size_t>(j)] &= ~type;
            for (int l = 0; l < PhaseCount(); ++l)
                if (phaseType_[static_cast<size_t>(l)] == type) n_[static_cast<size_t>(l)][static_cast<size_t>(j)] = 0.0;
            removed = true;
        }
    }
    return removed;
}

// Each pass starts again from the feed but keeps the multipliers, the removals and nonzero pure
// amounts. After a failed solve or a readmission, reductions are tried in order until one
// succeeds: smallest phase, dominated phase, vanished species.
bool GibbsReactor::SolveEquilibMethod1()
{
    if (!prepared_) Prepare();
    if (!tpValid_) return false;
    SetStandardPotentials(1);
    for (int pass = 0; pass < 128; ++pass) {
        InitialiseAmounts();
        if (NewtonSolve() && !ReadmitPurePhases()) return true;
        if (!DropSmallestPhase() && !DropDominatedPhase()) RemoveVanishedSpecies();
    }
    return false;
}

// Alternates flash and Newton solve until two successful solves agree within 1e-4 in each amount.
// Active pure phases are refused. A failed solve goes on to the next flash from the amounts it
// reached.
bool GibbsReactor::SolveEquilibMethod2()
{
    if (species_.empty()) return false;
    if (!prepared_) Prepare();
    if (!tpValid_ || !bound_) return false;
    for (int j = 0; j < SpeciesCount(); ++j)
        if (PureActive(j)) return false;
    SetStandardPotentials(2);
    std::vector<double> previous;
    for (int pass = 0; pass < 60; ++pass) {
        // The first flash keeps phases of zero fraction, so the Newton solve can still fill them.
        if (!FlashSplit(pass == 0)) return false;
        PackVariables();
        if (!NewtonSolve()) continue;
        bool same = previous.size() == x_.size();
        for (size_t j = A_.size(); j < x_.size() && same; ++j)
            same = std::fabs(BoundedExp(x_[j]) - BoundedExp(previous[j])) <= 1e-4;
        if (same) return true;
        previous = x_;
    }
    return false;
}

// Like method 2, but with pure phases and with removals between flash and solve. The agreement
// test compares logarithms, so 1e-4 means about 0.01 percent of each amount, traces included.
bool GibbsReactor::SolveEquilibMethod3()
{
    if (!prepared_) Prepare();
    if (!tpValid_ || !bound_) return false;
    SetStandardPotentials(3);
    std::vector<double> previous;
    for (int pass = 0; pass < 128; ++pass) {
        if (!FlashSplit(false)) return false;
        // FlashSplit rebuilds the phase list and clears removed_, so removals have to follow it;
        // they change the set of unknowns, hence the new count before packing.
        if (pass > 0 && !DropSmallestPhase()) RemoveVanishedSpecies();
        CountUnknowns();
        PackVariables();
        if (NewtonSolve()) {
            const bool back = ReadmitPurePhases();
            bool same = !back && previous.size() == x_.size();
            for (size_t j = A_.size(); j < x_.size() && same; ++j) same = std::fabs(x_[j] - previous[j]) <= 1e-4;
            if (same) return true;
        } else {
            DropSmallestPhase();
        }
        previous = x_;
    }
    return false;
}

// Flashes the summed mixture phases at T and P and replaces the phase list, amounts and
// corrections with the result. A code that is still nonzero after the acceptance check gives false
// and leaves those three as they were.
bool GibbsReactor::FlashSplit(bool force)
{
    const int n = SpeciesCount();
    if (!bound_ || package_ == nullptr || flash_ == nullptr || fluid_ == nullptr || package_->GetCompoundCount() != n)
        return false;
    FlashPhase* feed = fluid_->Phase(FlashFluid::kFeed);
    if (feed == nullptr || feed->CompoundCount() != n) return false;
    std::vector<double> s(static_cast<size_t>(n), 0.0);
    double total = 0.0;
    for (int j = 0; j < n; ++j) {
        // While n_ is empty the feed is used, without the species that have a pure state.
        for (int k = 0; k < PhaseCount(); ++k) s[static_cast<size_t>(j)] += n_.empty() ? 0.0 : n_[static_cast<size_t>(k)][static_cast<size_t>(j)];
        if (n_.empty() && (flags_[static_cast<size_t>(j)] & kPure) == 0) s[static_cast<size_t>(j)] = species_[static_cast<size_t>(j)]->feed;
        total += s[static_cast<size_t>(j)];
    }
    if (!(total > 0.0)) return false;
    for (int j = 0; j < n; ++j) feed->Composition()[static_cast<size_t>(j)] = s[static_cast<size_t>(j)] / total;
    feed->SetTemperature(T);
    feed->SetPressure(P);

    const bool overridden = overrides_ != nullptr && overrides_->count > 0;
    if (overridden)
        FlashSettings::ApplySettingList(overrides_->values, flash_->Settings(), overrides_->count, overrides_->ids);
    int code = flash_->Flash(*fluid_, 0);
    if (overridden)
        FlashSettings::ApplySettingList(overrides_->values, flash_->Settings(), overrides_->count, overrides_->ids);
    // A negative code that the settings accept counts as success from here on and is stored as 0.
    if (code < 0 && flash_->Settings().IsAcceptedCode(code) == 1) code = 0;
    flash_->SetReturnCode(code);

    constexpr int kSlots[3] = {FlashFluid::kVapour, FlashFluid::kFirstLiquid, FlashFluid::kFirstLiquid + 1};
    double fractions[3] = {0.0, 0.0, 0.0};
    double sum = 0.0;
    for (int p = 0; p < 3; ++p) {
        const FlashPhase* phase = fluid_->Phase(kSlots[p]);
        double f = phase != nullptr ? phase->Fraction() : 0.0;
        // The negated test also turns NaN into 0.
        if (!(f >= kLogFloor)) f = 0.0;
        fractions[p] = std::min(1.0, f);
        sum += fractions[p];
    }
    // Scales the fractions to sum to 1: 0.6, 0.6 and 0 become 0.5, 0.5 and 0. If all are zero,
    // each gets one third.
    for (double& f : fractions) f = std::fabs(sum) < 1e-38 ? 1.0 / 3.0 : f / sum;
    if (code < 0) {
        if (arrange_) arrange_(fractions);
        for (int p = 0; p < 3; ++p)
            if (FlashPhase* phase = fluid_->Phase(kSlots[p])) {
                phase->SetFraction(fractions[p]);
                phase->SetPresenceState(2);
            }
        return false;
    }
    if (code > 0) return false;

    std::vector<int> slots;
    phaseType_.clear();
    for (int p = 0; p < 3; ++p) {
        if (fluid_->Phase(kSlots[p]) == nullptr || !(fractions[p] != 0.0 || force)) continue;
        phaseType_.push_back(p == 0 ? kGas : kLiquid);
        slots.push_back(p);
    }
    // The new phase list must be in place first, as it sets the size of n_ and correction_. The
    // mixture amounts put in here are overwritten below, while the pure ones stay.
    removed_.assign(phaseType_.size(), 0);
    InitialiseAmounts();
    bool added = false;
    const double lnP = LogOrFloor(P);
    TOVProperty* lnPhiProperty = package_->GetStdProperty(kStdLnFugacityCoefficient);
    TOVProperty* lnF0Property = package_->GetStdProperty(kStdLnStandardStateFugacity);
    for (size_t k = 0; k < slots.size(); ++k) {
        const FlashPhase* phase = fluid_->Phase(kSlots[slots[k]]);
        const double* x = phase->CompositionData();
        for (int j = 0; j < n; ++j) {
            // Back to moles: a total of 5 with fraction 0.4 and x = 0.5 gives 1.
            n_[k][static_cast<size_t>(j)] = total * fractions[slots[k]] * x[j];
            // The flash may place a species in a phase type its flags did not list. The flag is
            // added and the unknowns are counted again at the end, so that this amount gets its
            // own unknown.
            if (x[j] != 0.0 && (flags_[static_cast<size_t>(j)] & phaseType_[k]) == 0) {
                flags_[static_cast<size_t>(j)] |= phaseType_[k];
                added = true;
            }
        }
        package_->SetComposition(x);
        package_->SetPressure(P);
        package_->SetTemperature(T);
        package_->SetPhaseType(phaseType_[k] == kGas ? 0 : 1);
        const double* lnPhi = lnPhiProperty != nullptr ? lnPhiProperty->CalculateVector() : nullptr;
        // The values are copied before the package is moved to the standard state for the second
        // property. Without a property ln phi is 0, and x only lends the vector its length.
        std::vector<double> phi(lnPhi != nullptr ? lnPhi : x, (lnPhi != nullptr ? lnPhi : x) + n);
        if (lnPhi == nullptr) std::fill(phi.begin(), phi.end(), 0.0);
        // The correction is ln(phi P / f0), which makes the potential the reference plus RT ln(x
        // phi P / f0). An ideal gas at ten times the standard pressure gets ln 10 = 2.303 when f0
        // is that pressure.
        package_->SetPressure(kStandardPressure);
        package_->SetPhaseType(0);
        const double* lnF0 = lnF0Property != nullptr ? lnF0Property->CalculateVector() : nullptr;
        // Without a standard-state property the reference is the ideal gas at 101.325 kPa.
        for (int j = 0; j < n; ++j)
            correction_[k][static_cast<size_t>(j)] =
                lnP + phi[static_cast<size_t>(j)] - (lnF0 != nullptr ? lnF0[j] : std::log(kStandardPressure));
    }
    if (added) CountUnknowns();
    return true;
}
