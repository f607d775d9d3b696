/*
 * Splits the package's composition into an ammonia-water pair and the remaining compounds, and
 * blends a reference-fluid Z for the pair with a Peng-Robinson Z for the rest. Split publishes the
 * pair fraction and both compositions as extra results, which sibling properties read after
 * calling CalculateVector. The compound positions are cached and looked up again after any change
 * to the compound list. CalculateScalar also stores Z times R, so it has to run before that
 * product is read.
 */
#include "models/kalina/KYRKalinaZFactor.h"

#include "foundation/StringFunctions.h"
#include "models/referencefluids/MixHMX.h"
#include "models/referencefluids/Mixture.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Bind adds these in this order and Split fills them by id, so names and ids have to stay paired.
constexpr const char* kExtraNames[] = {"nh3", "h2o", "kFraction", "xbuffer", "xnh3", "xh2o", "xoriginal"};

}  // namespace

KYRKalinaZFactor::KYRKalinaZFactor(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

KYRKalinaZFactor::~KYRKalinaZFactor() = default;

void KYRKalinaZFactor::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    prIndex_ = package_->GetPropertyIndex("TovStdPengRobinsonZFactor");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    mixture_ = std::make_unique<Mixture>();
    auto* model = new MixHMX;
    mixture_->form = model;
    model->owner = mixture_.get();
    // Ammonia goes in first and water second; pair_ and the ln phi arrays rely on this order, and
    // both fluids must be present before Initialize.
    mixture_->AddComponentFluid(ParseCASNumber("7664417"));
    mixture_->AddComponentFluid(ParseCASNumber("7732185"));
    mixture_->Initialize();
    for (const char* name : kExtraNames) AddExtraResult(name);
    found_ = false;
    bound_ = 1;
}

void KYRKalinaZFactor::OnCompoundAdded(int index)
{
    TOVProperty::OnCompoundAdded(index);
    found_ = false;
}

void KYRKalinaZFactor::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    found_ = false;
}

void KYRKalinaZFactor::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    // The pair may have changed places, so its cached positions are dropped.
    found_ = false;
}

void KYRKalinaZFactor::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    found_ = false;
}

TOVProperty* KYRKalinaZFactor::PengRobinsonZ() const
{
    return package_ != nullptr ? package_->GetPropertyAt(prIndex_) : nullptr;
}

// Also sizes the split arrays to the compound count, on which Split relies. A missing compound
// keeps kNotFound.
void KYRKalinaZFactor::FindPair()
{
    const int n = package_->GetCompoundCount();
    saved_.assign(static_cast<size_t>(n), 0.0);
    other_.assign(static_cast<size_t>(n), 0.0);
    nh3_ = h2o_ = kNotFound;
    if (casIndex_ == kNotFound) casIndex_ = package_->GetStringConstantIndex("CASN");
    for (int i = 0; i < n && (nh3_ == kNotFound || h2o_ == kNotFound); ++i) {
        const std::string& cas = casIndex_ != kNotFound ? package_->CompoundStringValue(casIndex_, i) : std::string();
        if (cas == "7664-41-7") nh3_ = i;
        if (cas == "7732-18-5") h2o_ = i;
    }
    found_ = true;
}

// For fractions of 0.3 ammonia, 0.1 water and 0.6 of a third compound, k is 0.4, the pair becomes
// 0.75 and 0.25, and the rest becomes 0, 0 and 1.
void KYRKalinaZFactor::Split()
{
    if (package_ == nullptr) return;
    if (!found_) FindPair();
    const int n = static_cast<int>(saved_.size());
    const double* x = package_->GetComposition();
    for (int i = 0; i < n; ++i) saved_[i] = other_[i] = x != nullptr ? x[i] : 0.0;
    k_ = 0.0;
    pair_[0] = pair_[1] = 0.0;
    for (int c = 0; c < 2; ++c) {
        const int i = c == 0 ? nh3_ : h2o_;
        if (i < 0 || i >= n) continue;
        k_ += saved_[i];
        pair_[c] = saved_[i];
        other_[i] = 0.0;
    }
    const bool present = k_ > 0.0;
    if (!present) {
        // Without ammonia or water the fraction is tiny but not zero, and the even pair keeps the
        // fluid's input a valid composition.
        k_ = 1e-38;
        pair_[0] = pair_[1] = 0.5;
    } else if (k_ >= 0.999) {
        // So little is left beside the pair that dividing by 1 - k would be ill-conditioned, so
        // the rest takes the full composition.
        other_ = saved_;
    } else {
        for (double& v : other_) v /= 1.0 - k_;
    }
    // The even placeholder pair must not be divided by 1e-38.
    if (present) {
        pair_[0] /= k_;
        pair_[1] /= k_;
    }
    SetExtraResultValue(kNh3, nh3_);
    SetExtraResultValue(kH2o, h2o_);
    SetExtraResultValue(kFraction, k_);
    SetExtraResultData(kXBuffer, other_.data());
    SetExtraResultValue(kXnh3, pair_[0]);
    SetExtraResultValue(kXh2o, pair_[1]);
    SetExtraResultData(kXOriginal, saved_.data());
}

// Types 0 and 1 decide by themselves. For other types a single existing root is taken, a negative
// Z meaning none; with no root, or with both under a type other than 5, the answer is vapour.
bool KYRKalinaZFactor::PairOnLiquidRoot(const double* pair)
{
    const int type = package_->GetPhaseType();
    if (type == 0 || type == 1) return type == 1;
    const double T = package_->GetTemperature(), P = package_->GetPressure();
    const bool vapour = mixture_->ZFactorAtTP(false, T, P, pair) >= 0.0;
    const bool liquid = mixture_->ZFactorAtTP(true, T, P, pair) >= 0.0;
    if (vapour != liquid) return liquid;
    if (!vapour || type != 5) return false;
    // Both roots: the one of lower residual Gibbs energy, sum x ln phi.
    double g[2] = {0.0, 0.0};
    for (int root = 0; root < 2; ++root) {
        const double* lnphi = mixture_->LnFugCoefAtTP(root == 1, T, P, pair);
        for (int c = 0; c < 2; ++c)
            if (pair[c] > 0.0) g[root] += pair[c] * lnphi[c];
    }
    // For an even pair, ln phi of -0.1 and -0.3 in the vapour sums to -0.2, and -0.4 and -0.6 in
    // the liquid to -0.5, so the liquid is chosen. A tie goes to the vapour.
    return g[1] < g[0];
}

// Only refreshes the split; the returned array is not filled here.
double* KYRKalinaZFactor::CalculateVector()
{
    Split();
    return values_.get();
}

double KYRKalinaZFactor::CalculateScalar()
{
    // When the state has not moved, the stored Z times R still belongs to the returned Z.
    if (!RefreshStateStamps()) return scalarResult_;
    TOVProperty* pr = PengRobinsonZ();
    zr_ = -12321.0;
    if (package_ == nullptr || pr == nullptr) return scalarResult_ = -12321.0;
    Split();
    // Kept apart from the split, which a nested evaluation may redo.
    savedForZ_ = saved_;
    otherForZ_ = other_;
    const double k = k_;
    const double pair[2] = {pair_[0], pair_[1]};
    // The Peng-Robinson Z is to be that of the other compounds alone; the full composition is put
    // back at the end on every branch.
    package_->SetComposition(otherForZ_.data());
    double Z = 0.0;
    if (k > kPairThreshold) {
        const bool liquid = PairOnLiquidRoot(pair);
        const double Zpair = mixture_->ZFactorAtTP(liquid, package_->GetTemperature(), package_->GetPressure(), pair);
        // The constant the pair's Z was formed with (its equation's own).
        const double Rpair = mixture_->gasConstant;
        // Others below the threshold weigh nothing, as the pair below it.
        const bool others = 1.0 - k > kPairThreshold;
        const double Zother = others ? pr->CalculateScalar() : 0.0;
        // Written as a negated test so that a NaN is refused along with zero and negative values.
        if (others && !(Zother > 0.0)) {
            // The other compounds have no root of the phase type.
            Z = zr_ = -12321.0;
        } else if (Zpair < 0.0 && others) {
            // The pair alone lacks the root (water in a gas far below its
            // boiling point, say): the phase is Peng-Robinson's.
            package_->SetComposition(savedForZ_.data());
            Z = pr->CalculateScalar();
            zr_ = Z > 0.0 ? Z * kR : -12321.0;
            if (!(Z > 0.0)) Z = -12321.0;
        } else if (Zpair < 0.0) {
            // Ammonia and water alone: without the pair's root the phase has none.
            Z = zr_ = -12321.0;
        } else {
            // With k = 0.4, 0.9 for the others and 0.5 for the pair, Z is 0.54 + 0.2 = 0.74, while
            // zr_ multiplies 0.54 by kR and 0.2 by the pair's own constant.
            const double w = others ? 1.0 - k : 0.0;
            Z = w * Zother + k * Zpair;
            zr_ = w * Zother * kR + k * Zpair * Rpair;
        }
    } else {
        Z = pr->CalculateScalar();
        zr_ = Z * kR;
    }
    package_->SetComposition(savedForZ_.data());
    return scalarResult_ = Z;
}
