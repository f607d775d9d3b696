/*
 * Computes the mixture a and b of the Peng-Robinson equation, solves for Z, and forms the
 * Helmholtz terms that further blocks combine. Adding a compound stores its pure constants in the
 * package and fills missing interaction parameters; a calculation then runs from sqrt(alpha)
 * through the partial sums to a, joins b in Z, and ends in the logarithmic terms and the residual
 * Helmholtz energy. Blocks reach each other through the package, by indices or pointers taken in
 * Bind, so Bind has to precede both steps. Each kept result is tied to the parts of the state it
 * depends on, so a pressure change alone does not recompute a or b.
 */
#include "models/pengrobinson/TOVPRa.h"

#include <algorithm>
#include <cmath>

#include "foundation/Constants.h"
#include "foundation/numerics/SafeMath.h"
#include "models/cubic/CubicFamily.h"
#include "models/pengrobinson/CubicMixingSums.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TOVPRa, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRb, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRAlphaFunction, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRPartialSum, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRZ, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPR1, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPR2, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPR3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPRA, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// Text returns a reference, so the empty result needs an object that outlives the call.
const std::string kEmpty;

// The blocks' own pair defaults; a hydrocarbon's figures feed the
// correlations of a pair with one.
void GranularPairRule(const std::string& fi, const std::string& fj, const std::string& ci, const std::string& cj,
                      std::string& description, double& k0, double& k1, double& k2, double di, double dj, double tbi,
                      double tbj, double mwi, double mwj, double vci, double vcj, double wi, double wj, double tci,
                      double tcj)
{
    k1 = k2 = 0.0;
    const bool hi = tov::IsHydrocarbonFamily(fi);
    const bool hj = tov::IsHydrocarbonFamily(fj);
    const auto is = [&](int row) { return tov::PairHasCas(ci, cj, GetKnownCompoundCAS(row)); };
    // Cube root of the boiling point in degrees Rankine over relative density, taken from the
    // hydrocarbon of a mixed pair. With 400 K and 700 kg/m3: cbrt(720) = 8.963, divided by 0.7007,
    // gives 12.79, and the water branch below then yields k0 of about 0.46.
    const auto watson = [&] { return std::cbrt(1.8 * (hi ? tbi : tbj)) / ((hi ? di : dj) / 999.022); };
    // The first matching branch wins. Apart from two hydrocarbons, each correlation needs exactly
    // one hydrocarbon, so a pair without any falls through to zero.
    if ((hi && hj) || (hi != hj && (is(4) || is(12)))) {
        k0 = EstimateKijNishiumiAraiTakeuchi(fi, fj, ci, cj, description, mwi, mwj, vci, vcj, wi, wj);
    } else if (hi != hj && (is(5) || is(25) || is(24))) {
        k0 = EstimateKijWonBaltatuWalker(fi, ci, cj, description, di, dj, tbi, tbj, tci, tcj);
    } else if (hi != hj && is(0)) {
        description = "Internal Default for Hydrocarbon / Water";
        k0 = 0.0435176 * watson() - 0.0968428;
    } else if (hi != hj && is(1)) {
        description = "Internal Default for Hydrocarbon / Hydrogen";
        k0 = -0.17;
    } else if (hi != hj && is(28)) {
        description = "Internal Default for Hydrocarbon / TEG";
        k0 = 0.0124377 * watson() - 0.0359505;
    } else if (hi != hj && is(2)) {
        description = "Internal Default for Hydrocarbon / Helium";
        // Uses the molecular weight of the hydrocarbon, whichever side it is on; at 100 this gives
        // 1.1053 * 4.605 - 3.266 = 1.82.
        k0 = 1.1053 * SafeLog(hi ? mwi : mwj) - 3.266;
    } else {
        description = "Set To Zero by Default";
        k0 = 0.0;
    }
}

}  // namespace

namespace tov {

int GranularPRBlock::RequireBlock(const char* name) const
{
    // The package's look-up ignores case, and "TOVPRa" and "TOVPRA" are two
    // blocks: an exact match is taken first.
    int index = kNotFound;
    for (int i = 0; package_ != nullptr && i < package_->GetPropertyCount() && index == kNotFound; ++i) {
        const TOVProperty* p = package_->GetPropertyAt(i);
        if (p != nullptr && p->Name() == name) index = i;
    }
    // Reached without an exact match, this falls back on the package's own look-up, which also
    // raises the failure for a missing block.
    return index == kNotFound && package_ != nullptr ? tov::RequirePropertyIndex(package_, Name(), name) : index;
}

void GranularPRBlock::BindBlocks(std::initializer_list<Slot> blocks, std::initializer_list<Slot> rows)
{
    // Later binds change nothing, and a bind without a package leaves the block unbound so that it
    // can still bind later.
    if (bound_ != 0 || package_ == nullptr) return;
    for (const Slot& s : blocks) *s.first = RequireBlock(s.second);
    for (const Slot& s : rows) *s.first = RequireDouble(s.second);
    // Set last, once every slot has its index.
    bound_ = 1;
}

bool GranularPRBlock::Recalculate(unsigned stamps)
{
    if (package_ != nullptr) return RefreshStamps(stamps);
    // The marker replaces any earlier result, so a caller that returns scalarResult_ on false
    // hands out the marker and not an old number.
    scalarResult_ = kUndefinedValue;
    return false;
}

double* GranularPRBlock::VectorToFill(unsigned stamps)
{
    // RefreshStamps is tested last, so the stamps are not touched when there is no package or
    // vector to fill.
    return package_ != nullptr && values_ != nullptr && RefreshStamps(stamps) ? values_.get() : nullptr;
}

int GranularPRBlock::RequireDouble(const char* name) const
{
    return package_ != nullptr ? tov::RequireCompoundRow(package_, Name(), name) : kNotFound;
}

TOVProperty* GranularPRBlock::Block(int index) const
{
    return package_ != nullptr && index != kNotFound ? package_->GetPropertyAt(index) : nullptr;
}

double GranularPRBlock::BlockScalar(int index) const
{
    TOVProperty* p = Block(index);
    // Reading a block evaluates it, and that block reads its own inputs in turn; an unbound index
    // gives the undefined marker.
    return p != nullptr ? p->CalculateScalar() : kUndefinedValue;
}

const double* GranularPRBlock::BlockVector(int index) const
{
    TOVProperty* p = Block(index);
    return p != nullptr ? p->CalculateVector() : nullptr;
}

void GranularPRBlock::Reduced(double a, double b, double& A, double& B) const
{
    // Reads the package without a null check, so callers first pass Recalculate or VectorToFill,
    // which stop when there is no package.
    const double RT = kGasConstant * package_->GetTemperature();
    A = a * package_->GetPressure() / (RT * RT);
    B = b * package_->GetPressure() / RT;
}

}  // namespace tov

// --- a ---------------------------------------------------------------------------

void TOVPRa::Bind()
{
    if (package_ == nullptr) return;
    // The names follow the order of the Row enum. Only the first nine entries are set; the loop
    // stops at kFamily because the last two rows are text and are looked up separately.
    const char* names[kRowCount] = {"CriticalTemperature", "CriticalPressure", "CriticalVolume",
                                    "MolecularWeight",     "NormalBoilingPoint", "StandardLiquidDensity",
                                    "AcentricFactor",      "PengRobinson_ac",    "PengRobinson_sqrtac"};
    for (int r = 0; r < kFamily; ++r) rows_[r] = RequireDouble(names[r]);
    // Unlike the numeric rows, these may be absent: Text then returns an empty string.
    rows_[kFamily] = package_->GetStringConstantIndex("ChemicalFamily");
    rows_[kCas] = package_->GetStringConstantIndex("CASN");
    // This block and the partial sums refer to each other. It causes no endless evaluation,
    // because the partial sums take only the interaction matrix from here and not the value of a.
    partialSum_ = RequireBlock("TOVPRPartialSum");
    alpha_ = RequireBlock("TOVPRAlphaFunction");
    omegaA_ = 0.457235528921;
}

double TOVPRa::Constant(int c, int row) const { return package_->CompoundDoubleValue(c, rows_[row]); }

const std::string& TOVPRa::Text(int c, int row) const
{
    return rows_[row] == kNotFound ? kEmpty : package_->CompoundStringValue(rows_[row], c);
}

void TOVPRa::OnCompoundAdded(int k)
{
    if (package_ == nullptr || rows_[kAc] == kNotFound) return;
    const double Tc = Constant(k, kTc);
    // The long factor is R^2 in this block's own rounding. With Tc = 200 K and Pc = 5000 kPa, ac
    // is 0.457236 * 69.1291 * 40000 / 5000 = 252.87 and its root is 15.90.
    const double ac = omegaA_ * 69.12908107209999 * Tc * Tc / Constant(k, kPc);
    package_->SetCompoundDoubleValue(k, rows_[kAc], ac);
    // The root is stored as well, since the mixing sums and ln phi read sqrt(ac) and not ac.
    package_->SetCompoundDoubleValue(k, rows_[kSqrtAc], std::sqrt(ac));
    bound_ = 1;
    MatrixCompoundAdded();
    if (matrix_ != nullptr && matrix_->GetMatrixCount() >= 1) {
        // The smaller count keeps the pair indices inside both the package and the matrix.
        const int n = std::min(package_->GetCompoundCount(), matrix_->GetCompoundCount());
        ForEachMissingPair(
            *matrix_, n, [this](int i) { FillDefaultPair(i, i); }, [this](int i, int j) { FillDefaultPair(i, j); });
    }
    // Any kept a was formed without this compound or its pair parameters.
    Invalidate();
}

void TOVPRa::FillDefaultPair(int i, int j)
{
    if (i == j) {
        // A compound has no interaction with itself, so all three parameters are zero and its 1 -
        // k factor is 1.
        for (int p = 0; p < 3; ++p) matrix_->SetParameter(i, i, p, 0.0, "Main Diagonal");
        return;
    }
    // A pair that already has a k0 keeps it, and its k1 and k2 are left alone too.
    if (matrix_->GetValue(0, i, j) != kUndefinedValue) return;
    for (int p = 1; p < 3; ++p) {
        matrix_->SetParameter(i, j, p, 0.0, "Set To Zero by Default");
        matrix_->SetParameter(j, i, p, 0.0, "Set To Zero by Default");
    }
    double k = 0.0, k1 = 0.0, k2 = 0.0;
    // Only k is stored afterwards. The k1 and k2 results are dropped, which agrees with the zeros
    // written above because the rule sets both to zero.
    EstimateKijFromPresentFigures(&GranularPairRule, Text(i, kFamily), Text(j, kFamily), Text(i, kCas), Text(j, kCas),
                                  description_, k, k1, k2, Constant(i, kDensity), Constant(j, kDensity),
                                  Constant(i, kTb), Constant(j, kTb), Constant(i, kMw), Constant(j, kMw),
                                  Constant(i, kVc), Constant(j, kVc), Constant(i, kOmega), Constant(j, kOmega),
                                  Constant(i, kTc), Constant(j, kTc));
    // Stored in both directions, since the partial sums read the element in row i and column j for
    // either order of a pair.
    matrix_->SetParameter(i, j, 0, k, description_);
    matrix_->SetParameter(j, i, 0, k, description_);
}

double TOVPRa::CalculateScalar()
{
    if (!Recalculate(kDependsOnTemperature | kDependsOnComposition)) return scalarResult_;
    // Clamped at zero because a negative count would turn into a huge size when cast for resize.
    const int n = std::max(std::min(package_->GetCompoundCount(), package_->GetStateArrayLength()), 0);
    const double* s = BlockVector(alpha_);
    const double* S = BlockVector(partialSum_);
    sqrtAc_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sqrtAc_[i] = package_->CompoundDoubleValue(i, rows_[kSqrtAc]);
    return scalarResult_ = tov::CubicAMixSum(n, package_->GetComposition(), sqrtAc_.data(), s, S);
}

double TOVPRa::CalculateScalarDT()
{
    // Cleared before the early returns, so that CalculateScalarDT2 gives 0 after them and not the
    // value of an earlier state.
    d2adT2_ = 0.0;
    if (package_ == nullptr) return 0.0;
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    TOVProperty* alpha = Block(alpha_);
    if (n <= 0 || alpha == nullptr) return 0.0;
    // There is no stamp check here: the derivatives are worked out on every call, and the kept
    // value of a is left as it is.
    sqrtAc_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) sqrtAc_[i] = package_->CompoundDoubleValue(i, rows_[kSqrtAc]);
    const double* s = alpha->CalculateVector();
    const double* ds = alpha->CalculateVectorDT();
    const double* d2s = alpha->CalculateVectorDT2();
    double da = 0.0;
    // Both derivatives come from one pass. The matrix and T go in because the interaction
    // parameters may themselves vary with temperature.
    tov::CubicAMixTDerivatives(n, package_->GetComposition(), sqrtAc_.data(), s, ds, d2s, matrix_,
                               package_->GetTemperature(), da, d2adT2_);
    return da;
}

double TOVPRa::CalculateScalarDT2()
{
    // Called for its side effect of refreshing d2adT2_; the first derivative is discarded, so
    // callers need not ask for it beforehand.
    CalculateScalarDT();
    return d2adT2_;
}

// --- b ---------------------------------------------------------------------------

void TOVPRb::Bind()
{
    // Set ahead of BindBlocks because OnCompoundAdded needs it to compute b.
    omegaB_ = 0.0777960739039;
    BindBlocks({}, {{&tcRow_, "CriticalTemperature"}, {&pcRow_, "CriticalPressure"}, {&bRow_, "PengRobinson_b"}});
}

void TOVPRb::OnCompoundAdded(int k)
{
    if (package_ == nullptr || bRow_ == kNotFound) return;
    // The shared constants routine, for b alone: the a block keeps its own rounding of R^2.
    tov::StoreCubicConstants(*package_, k, 0.0, omegaB_, package_->CompoundDoubleValue(k, tcRow_),
                             package_->CompoundDoubleValue(k, pcRow_), kNotFound, kNotFound, bRow_);
    bound_ = 1;
    Invalidate();
}

double TOVPRb::CalculateScalar()
{
    // b has no temperature or pressure term, so only a composition change makes it stale.
    if (!Recalculate(kDependsOnComposition)) return scalarResult_;
    const int n = std::max(std::min(package_->GetCompoundCount(), package_->GetStateArrayLength()), 0);
    bi_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) bi_[i] = package_->CompoundDoubleValue(i, bRow_);
    return scalarResult_ = tov::CubicBMixSum(n, package_->GetComposition(), bi_.data());
}

// --- sqrt(alpha) ------------------------------------------------------------------

void TOVPRAlphaFunction::Bind()
{
    // The returned rows are not kept; the calls serve to fail the first binding under this block's
    // name before the shared Bind runs.
    if (bound_ == 0 && package_ != nullptr)
        for (const char* row : {"PengRobinson_fw", "CriticalTemperature", "AcentricFactor"})
            tov::RequireCompoundRow(package_, Name(), row);
    CubicAlpha::Bind();
}

// --- partial sums -------------------------------------------------------------------

void TOVPRPartialSum::Bind()
{
    int alpha = kNotFound, a = kNotFound;
    BindBlocks({{&alpha, "TOVPRAlphaFunction"}, {&a, "TOVPRa"}}, {{&sqrtAcRow_, "PengRobinson_sqrtac"}});
    // The indices are local because only the pointers are used later. A repeated Bind leaves both
    // at kNotFound and so keeps the pointers already taken.
    if (alpha != kNotFound) alpha_ = Block(alpha);
    if (a != kNotFound) a_ = Block(a);
}

double* TOVPRPartialSum::CalculateVector()
{
    double* out = alpha_ != nullptr ? VectorToFill(kDependsOnTemperature | kDependsOnComposition) : nullptr;
    if (out == nullptr) return values_.get();
    const double* x = package_->GetComposition();
    const double* s = alpha_->CalculateVector();
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(), GetCompoundArrayLength()});
    const TOVInteractionMatrix* kij = a_ != nullptr ? a_->GetMatrix() : nullptr;
    const double T = package_->GetTemperature();
    for (int i = 0; x != nullptr && s != nullptr && i < n; ++i) {
        // S_i = sum over j of x_j sqrt(ac_j) s_j (1 - k_ij). With x = 0.5 and 0.5, products
        // sqrt(ac) s of 10 and 20, and k_12 = 0.1, S_1 = 5 + 9 = 14 and S_2 = 4.5 + 10 = 14.5;
        // weighting by x_i times the product gives a = 70 + 145 = 215.
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += x[j] * package_->CompoundDoubleValue(j, sqrtAcRow_) * s[j] * (1.0 - tov::CubicPairKij(kij, i, j, T));
        out[i] = sum;
    }
    return out;
}

// --- Z and the Helmholtz pieces -----------------------------------------------------

void TOVPRZ::Bind()
{
    // The root record is set up only before the first bind, so binding again does not discard the
    // roots of the last solution.
    if (bound_ == 0) roots_ = tov::PengRobinsonRootRecord();
    BindBlocks({{&a_, "TOVPRa"}, {&b_, "TOVPRb"}});
}

double TOVPRZ::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const double a = BlockScalar(a_);
    const double b = BlockScalar(b_);
    double A, B;
    Reduced(a, b, A, B);
    const int phase = package_->GetPhaseType();
    scalarResult_ = SolveCubicZFactor(phase, package_->UsePseudoVolumeRoot() ? 1 : 0, A, B, a, b,
                                      package_->GetTemperature(), roots_);
    // Read after the solver has filled roots_. With fewer than two roots there is no choice
    // between phases, so 98 replaces the requested phase; the ln phi block copies this index.
    SetPhaseIndex(roots_.rootCount < 2 ? 98 : phase);
    return scalarResult_;
}

void TOVPR1::Bind() { BindBlocks({{&b_, "TOVPRb"}, {&z_, "TOVPRZ"}}); }

double TOVPR1::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const double Z = BlockScalar(z_);
    // Formed directly because Reduced would also need a, which this term does not use.
    const double B = BlockScalar(b_) * package_->GetPressure() / (kGasConstant * package_->GetTemperature());
    const double r8 = std::sqrt(8.0);
    // With Z = 0.9 and B* = 0.05 the ratio is 1.7586 / 2.0414 = 0.8614, so L = -0.149. It is 0
    // when B* is 0 and negative for positive Z and B*.
    return scalarResult_ = SafeLog((2.0 * Z + (2.0 - r8) * B) / (2.0 * Z + (2.0 + r8) * B));
}

void TOVPR2::Bind() { BindBlocks({{&b_, "TOVPRb"}, {&z_, "TOVPRZ"}}); }

double TOVPR2::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    const double RT = kGasConstant * package_->GetTemperature();
    const double Z = BlockScalar(z_);
    const double B = BlockScalar(b_) * package_->GetPressure() / RT;
    // The factor R T stays in, so the Helmholtz block can subtract this as an energy while the
    // entropy block divides it by T. For Z = 0.9 and B* = 0.05 the logarithm is ln 0.85 = -0.163.
    return scalarResult_ = RT * SafeLog(Z - B);
}

void TOVPR3::Bind() { BindBlocks({{&b_, "TOVPRb"}}); }

double TOVPR3::CalculateScalar()
{
    if (!Recalculate(kDependsOnComposition)) return scalarResult_;
    return scalarResult_ = 1.0 / (std::sqrt(8.0) * BlockScalar(b_));
}

void TOVPRA::Bind() { BindBlocks({{&a_, "TOVPRa"}, {&l_, "TOVPR1"}, {&g_, "TOVPR2"}, {&c_, "TOVPR3"}}); }

double TOVPRA::CalculateScalar()
{
    if (!Recalculate()) return scalarResult_;
    // The first product is the attraction part, negative when a and b are positive because L is.
    // With L = 0 and Z - B* = 1, the ideal-gas limit, both terms vanish.
    return scalarResult_ = BlockScalar(c_) * BlockScalar(a_) * BlockScalar(l_) - BlockScalar(g_);
}
