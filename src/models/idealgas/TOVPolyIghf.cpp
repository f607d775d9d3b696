/*
 * Computes ideal-gas enthalpies and Gibbs energies of formation per compound at the package
 * temperature, with their mole-fraction totals. Enthalpies come from a quadratic in T, except for
 * carbon, which has its own polynomial. Gibbs energies come from curves that are parsed once from
 * built-in texts and shared by all packages, or from a quadratic for compounds without a curve.
 * Both classes react to edits of the compound list, one by forgetting carbon's position, the other
 * by reassigning curve rows. CalculateVector also sets the total, which becomes -12321 when a
 * present compound has no value.
 */
#include "models/idealgas/TOVPolyIghf.h"

#include <algorithm>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"
#include "models/CoveredCompounds.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TOVPolyIghf, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPolyIggf, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// The index is the power of T that the column multiplies: constant, linear, quadratic.
const char* const kEnthalpyColumns[3] = {"IdealGasEnthalpyOfFormationA", "IdealGasEnthalpyOfFormationB",
                                         "IdealGasEnthalpyOfFormationC"};
const char* const kGibbsColumns[3] = {"IdealGasGibbsFreeEnergyOfFormationA", "IdealGasGibbsFreeEnergyOfFormationB",
                                      "IdealGasGibbsFreeEnergyOfFormationC"};

// A compound above this fraction needs its coefficients (as the models count it present).
constexpr double kPresentFormationFraction = 1e-38;

// Above this the disulfur row is the reference state itself.
constexpr double kDisulfurReferenceT = 900.0;

}  // namespace

// ---------------------------------------------------------------------------
// Enthalpy of formation

TOVPolyIghf::TOVPolyIghf(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name), required_{kEnthalpyColumns[0], kEnthalpyColumns[1], kEnthalpyColumns[2]}
{
    std::fill(std::begin(columns_), std::end(columns_), kNotFound);
}

void TOVPolyIghf::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        for (int k = 0; k < 3; ++k) columns_[k] = owner_->FindCompoundDoublePropIndex(kEnthalpyColumns[k]);
        casRow_ = owner_->GetStringConstantIndex("CASN");
    }
    bound_ = 1;
}

// The carbon index is a position in the compound list, so each change of the list drops it; the
// search itself waits for the next CalculateVector.
void TOVPolyIghf::Forget()
{
    carbonKnown_ = false;
    carbonIndex_ = kNotFound;
}

void TOVPolyIghf::OnCompoundAdded(int index)
{
    Forget();
    TOVProperty::OnCompoundAdded(index);
}
void TOVPolyIghf::OnCompoundDeleted(int index)
{
    Forget();
    TOVProperty::OnCompoundDeleted(index);
}
void TOVPolyIghf::OnCompoundsExchanged(int i, int j)
{
    Forget();
    TOVProperty::OnCompoundsExchanged(i, j);
}
void TOVPolyIghf::OnCompoundMoved(int from, int to)
{
    Forget();
    TOVProperty::OnCompoundMoved(from, to);
}

double TOVPolyIghf::CarbonEnthalpyOfFormation(double T)
{
    // Carbon vapour against graphite, kJ/mol, as a polynomial in T.
    const double c[7] = {712.078, 0.0208741, -0.0000202013, 8.49154e-9, -1.94541e-12, 2.31685e-16, -1.12512e-20};
    double sum = 0.0;
    // Horner's scheme from the highest power down. At T = 1000 the terms add up to about 719.517,
    // returned as about 719517 after the factor 1000 from kJ/mol to kJ/kmol.
    for (int k = 6; k >= 0; --k) sum = sum * T + c[k];
    return 1000.0 * sum;
}

double* TOVPolyIghf::CalculateVector()
{
    scalarResult_ = 0.0;
    double* h = values_.get();
    if (owner_ == nullptr || h == nullptr) return h;
    const int n = std::min(owner_->GetCompoundCount(), GetCompoundArrayLength());
    // Searched once per compound list. If two compounds carry carbon's CAS number, the later one
    // becomes carbonIndex_ and the other uses its constants.
    if (!carbonKnown_) {
        carbonIndex_ = kNotFound;
        for (int i = 0; i < n; ++i)
            if (owner_->CompoundStringValue(casRow_, i) == kCarbonCas) carbonIndex_ = i;
        carbonKnown_ = true;
    }
    const double T = owner_->GetTemperature();
    const double* x = owner_->GetComposition();
    const int covered = x != nullptr ? CoveredCompounds(owner_, n) : 0;
    int lacking = -1;
    for (int i = 0; i < n; ++i) {
        // Carbon needs no constants, as its value comes from the built-in polynomial. Of the
        // compounds that lack theirs, the first present one is remembered for the message; an
        // absent one gets the marker but leaves the total valid.
        if (i != carbonIndex_ && !required_.Has(*owner_, i)) {
            h[i] = -12321.0;
            if (i < covered && x[i] > kPresentFormationFraction && lacking < 0) lacking = i;
            continue;
        }
        // A = -80000, B = -50 and C = 0.02 at T = 300 give -80000 - 15000 + 1800 = -93200.
        h[i] = i == carbonIndex_ ? CarbonEnthalpyOfFormation(T)
                                 : owner_->CompoundDoubleValue(i, columns_[0]) +
                                       owner_->CompoundDoubleValue(i, columns_[1]) * T +
                                       owner_->CompoundDoubleValue(i, columns_[2]) * T * T;
        if (i < covered) scalarResult_ += x[i] * h[i];
    }
    if (lacking >= 0) {
        scalarResult_ = -12321.0;
        owner_->NoteModelFailure(required_.LackingText(*owner_, lacking, Name()));
    }
    return h;
}

double TOVPolyIghf::CalculateScalar()
{
    // The total is a by-product of the vector pass, so it is recomputed at every call and follows
    // temperature and composition.
    CalculateVector();
    return scalarResult_;
}

// ---------------------------------------------------------------------------
// Gibbs energy of formation

TOVPolyIggf::TOVPolyIggf(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name), required_{kGibbsColumns[0], kGibbsColumns[1], kGibbsColumns[2]}
{
    std::fill(std::begin(columns_), std::end(columns_), kNotFound);
}

namespace {

TovGibbsFormationCurves BuildGibbsFormationCurves()
{
    TovGibbsFormationCurves table;
    for (int r = 0; r < tov::kGibbsRowCount; ++r) {
        table.keys.emplace_back(tov::GibbsFormationKey(r));
        // Here -12321 stands for not found yet, so the first disulfur row is kept.
        if (table.keys.back() == tov::kDisulfurKey && table.disulfurRow == -12321) table.disulfurRow = r;
    }
    table.curves.assign(static_cast<size_t>(tov::kGibbsRowCount), tov::ChordCubicSpline());

    std::vector<double> grid;
    const std::string gridText = tov::GibbsFormationGridText();
    size_t at = 0;
    for (std::string word = WordTokenizer::NextWord(gridText, at); !word.empty() && word != "q";
         word = WordTokenizer::NextWord(gridText, at))
        grid.push_back(tov::CAtof(word.c_str()));

    const std::string rowsText = tov::GibbsFormationRowsText();
    // Reset once for the new text. Inside the loop it runs on, so each curve begins after the q
    // that closed the one before.
    at = 0;
    for (tov::ChordCubicSpline& curve : table.curves) {
        size_t k = 0;
        // Words pair with the grid by position: grid 300, 400, 500 and row 1 2 q give the points
        // (300, 1) and (400, 2). Words beyond the grid are read but dropped, which keeps the next
        // row aligned.
        for (std::string word = WordTokenizer::NextWord(rowsText, at); !word.empty() && word != "q";
             word = WordTokenizer::NextWord(rowsText, at), ++k)
            if (k < grid.size()) curve.AddPoint(grid[k], tov::CAtof(word.c_str()));
        curve.Build();
    }
    return table;
}

}  // namespace

void TOVPolyIggf::BuildTable()
{
    // The same texts for every package: parsed on first use only.
    static const TovGibbsFormationCurves table = BuildGibbsFormationCurves();
    // The function-local static lives until the program ends, so table_ is a plain pointer that
    // nobody has to release.
    table_ = &table;
}

void TOVPolyIggf::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ != nullptr) {
        casRow_ = owner_->GetStringConstantIndex("CASN");
        for (int k = 0; k < 3; ++k) columns_[k] = owner_->FindCompoundDoublePropIndex(kGibbsColumns[k]);
    }
    // Has to precede AssignRows, which leaves the rows at kNotFound while table_ is null.
    BuildTable();
    // Compounds added before binding get their rows now.
    AssignRows();
    bound_ = 1;
}

// Rebuilds the map from compound position to curve row from scratch, since an edit of the compound
// list can shift positions. The first matching key wins; a compound without one keeps kNotFound
// and later falls back to its quadratic.
void TOVPolyIggf::AssignRows()
{
    disulfurIndex_ = kNotFound;
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    rows_.assign(static_cast<size_t>(std::max(n, 0)), kNotFound);
    if (table_ == nullptr || table_->keys.empty()) return;
    const int casRow = package_->GetStringConstantIndex("CASN");
    for (int i = 0; i < n; ++i) {
        const std::string& cas = package_->CompoundStringValue(casRow, i);
        for (int r = 0; r < static_cast<int>(table_->keys.size()); ++r) {
            if (cas != table_->keys[static_cast<size_t>(r)]) continue;
            rows_[static_cast<size_t>(i)] = r;
            if (cas == tov::kDisulfurKey) disulfurIndex_ = i;
            break;
        }
    }
}

void TOVPolyIggf::OnCompoundAdded(int index)
{
    AssignRows();
    TOVProperty::OnCompoundAdded(index);
}
void TOVPolyIggf::OnCompoundDeleted(int index)
{
    AssignRows();
    TOVProperty::OnCompoundDeleted(index);
}
void TOVPolyIggf::OnCompoundsExchanged(int i, int j)
{
    AssignRows();
    TOVProperty::OnCompoundsExchanged(i, j);
}
void TOVPolyIggf::OnCompoundMoved(int from, int to)
{
    AssignRows();
    TOVProperty::OnCompoundMoved(from, to);
}

int TOVPolyIggf::RowOf(int i) const
{
    return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(i)] : kNotFound;
}

double TOVPolyIggf::TableValue(int row, double T) const
{
    if (table_ == nullptr || row < 0 || row >= static_cast<int>(table_->curves.size())) return -12321.0;
    return table_->curves[static_cast<size_t>(row)].Evaluate(T);
}

int TOVPolyIggf::TablePointCount(int row) const
{
    return table_ != nullptr && row >= 0 && row < static_cast<int>(table_->curves.size())
               ? table_->curves[static_cast<size_t>(row)].PointCount()
               : 0;
}

double* TOVPolyIggf::CalculateVector()
{
    scalarResult_ = 0.0;
    double* g = values_.get();
    if (owner_ == nullptr || g == nullptr) return g;
    const int n = std::min({owner_->GetCompoundCount(), GetCompoundArrayLength(), static_cast<int>(rows_.size())});
    const double T = owner_->GetTemperature();
    const double* x = owner_->GetComposition();
    const int covered = x != nullptr ? CoveredCompounds(owner_, n) : 0;
    int lacking = -1;
    for (int i = 0; i < n; ++i) {
        const int row = rows_[static_cast<size_t>(i)];
        // A compound with a curve row needs no constants of its own.
        if (row == kNotFound && !required_.Has(*owner_, i)) {
            g[i] = -12321.0;
            if (i < covered && x[i] > kPresentFormationFraction && lacking < 0) lacking = i;
            continue;
        }
        // The curve has priority over the constants. The disulfur row gives exactly 0 above 900 K,
        // while at 900 K itself the curve is still read; curve values are scaled by 1000.
        if (row == kNotFound)
            g[i] = owner_->CompoundDoubleValue(i, columns_[0]) + owner_->CompoundDoubleValue(i, columns_[1]) * T +
                   owner_->CompoundDoubleValue(i, columns_[2]) * T * T;
        else if (table_ != nullptr && row == table_->disulfurRow && T > kDisulfurReferenceT)
            g[i] = 0.0;
        else if (const double v = TableValue(row, T); v != -12321.0)
            g[i] = 1000.0 * v;
        else
            g[i] = -12321.0;
        // Catches a curve value that came back as the marker, which would otherwise enter the sum
        // as x * -12321.
        if (g[i] == -12321.0) {
            if (i < covered && x[i] > kPresentFormationFraction && lacking < 0) lacking = i;
            continue;
        }
        if (i < covered) scalarResult_ += x[i] * g[i];
    }
    if (lacking >= 0) {
        scalarResult_ = -12321.0;
        owner_->NoteModelFailure(required_.LackingText(*owner_, lacking, Name()));
    }
    return g;
}

double TOVPolyIggf::CalculateScalar()
{
    // Has to run first, as it writes scalarResult_, including the marker for a lacking compound.
    CalculateVector();
    return scalarResult_;
}
