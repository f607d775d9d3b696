/*
 * Computes ln phi, enthalpy and volume of urea synthesis mixtures whose ammonia and carbon dioxide
 * combine into carbamate. The reactor property solves that one reaction and returns a normalised
 * true composition, which the ln phi and Rackett volume classes fetch through the package and
 * convert back to the apparent basis. The enthalpy does not use the reactor: it adds pure-compound
 * values and an ammonia-water term. Several methods change the package composition during a
 * calculation, so they must restore it first and refresh their state stamps afterwards. Refresh
 * must run before a calculation because it sizes the work buffers and resolves the roles.
 */
#include "models/urea/TovUreaLnFugCoef3.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/FindRootBrent.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovUreaLnFugCoef3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaEnthalpy3, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaReactor, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaRackettVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFugCoef3a, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnActCoef3a, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnFug3a, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovUreaLnStdStateFug3a, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// A mixture counts as pure, or as one of the water binaries, when the fractions concerned add up
// to more than this.
constexpr double kPure = 0.9999;
// The generation's own soft limit of ln phi.
constexpr double kSoftStart = 145.0, kSoftLimit = 150.0;
// The water density of the other liquid phase types is this over T.
constexpr double kWaterOtherPhase = 219.54345117320696;

size_t At(int i) { return static_cast<size_t>(i); }

// A null package or a negative length gives 0, so buffers sized from it are empty and Usable then
// allows no compounds.
int StateLength(const TOVPropertyPackage* p) { return p != nullptr ? std::max(p->GetStateArrayLength(), 0) : 0; }

// The smallest of compound count, result length and buffer size, so one n is valid for indexing
// all three.
int Usable(const TOVPropertyPackage& p, const TOVProperty& self, size_t work)
{
    return std::max(0, std::min({p.GetCompoundCount(), self.GetCompoundArrayLength(), static_cast<int>(work)}));
}

// The lower bound rejects kNotFound, which is negative, so an absent compound reads as zero.
double Fraction(const double* x, int role, int n) { return role >= 0 && role < n ? x[role] : 0.0; }

}  // namespace

void Urea3Roles::Resolve(const TOVPropertyPackage& package)
{
    // Static storage keeps the c_str pointers valid. The table itself is rebuilt on each call
    // because it points to this object's members.
    static const std::string kCas[] = {GetKnownCompoundCAS(0),  GetKnownCompoundCAS(3),  GetKnownCompoundCAS(4),
                                       GetKnownCompoundCAS(29), GetKnownCompoundCAS(31), GetKnownCompoundCAS(32)};
    const TovCasnTableEntry table[] = {{kCas[0].c_str(), &water},    {kCas[1].c_str(), &ammonia},
                                       {kCas[2].c_str(), &carbonDioxide}, {kCas[3].c_str(), &urea},
                                       {kCas[4].c_str(), &carbamate}, {kCas[5].c_str(), &bicarbonate}};
    package.ResolveCompoundIndicesByCasnTable(table);
}

bool Urea3Roles::AllFilled() const
{
    for (int r : {water, ammonia, carbonDioxide, urea, carbamate, bicarbonate})
        if (r == TOVProperty::kNotFound) return false;
    return true;
}

// Returns the logarithm of the constant, built on the log of the water vapour pressure.
double UreaCO2HenryConstant(double T)
{
    // The cap keeps 1 - Tr positive; above the critical temperature the fractional power of a
    // negative number would be NaN.
    const double Tr = std::min(T / 647.13, 0.99999);
    return std::log(WaterVapourPressure(T)) - 9.4234 / Tr + 4.0087 * std::pow(1.0 - Tr, 0.355) / Tr +
           10.3199 * std::exp(1.0 - Tr) * std::pow(Tr, -0.41);
}

// f is the ammonia share of the ammonia-water pair, and the result is per mole of that pair. It is
// zero at f = 0 and f = 1, where the cross terms drop out.
double AmmoniaWaterExcessEnthalpy(double T, double f)
{
    // Component 0 is ammonia, 1 water.
    constexpr double A[2][2] = {{0.0, -5976.074292}, {18992.3294, 0.0}};
    constexpr double B[2][2] = {{0.0, 343.557109}, {-429.8497233, 0.0}};
    constexpr double C[2][2] = {{0.0, -17.77929755}, {44.25893558, 0.0}};
    constexpr double alpha = -0.003809219;
    const double x[2] = {f, 1.0 - f}, lnT = std::log(T);
    double sum = 0.0;
    for (int i = 0; i < 2; ++i) {
        double N = 0.0, D = 0.0, dN = 0.0, dD = 0.0;
        for (int j = 0; j < 2; ++j) {
            const double tau = i == j ? 0.0 : A[i][j] / T + B[i][j] + C[i][j] * lnT;
            // The temperature derivative of tau: A/T gives -A/T^2 and C ln T gives C/T.
            const double dTau = i == j ? 0.0 : C[i][j] / T - A[i][j] / (T * T);
            const double G = std::exp(-alpha * tau), dG = -alpha * G * dTau;
            N += x[j] * tau * G;
            D += x[j] * G;
            dN += x[j] * (dTau * G + tau * dG);
            dD += x[j] * dG;
        }
        // Quotient rule for N/D. D is a weighted sum of exponentials and stays positive.
        sum += x[i] * (dN * D - N * dD) / (D * D);
    }
    return kGasConstant * T * T * sum;
}

// --- reactor --------------------------------------------------------------------

void TovUreaReactor::Bind()
{
    if (bound_ != 0) return;
    reactionOn_ = 1;
    // Bind calls Refresh itself, so the buffers and roles are ready before the first calculation.
    Refresh();
    bound_ = 1;
}

void TovUreaReactor::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
    const size_t n = At(StateLength(package_));
    for (auto* v : {&n_, &previous_, &lnGamma_, &nu_, &normalised_, &saved_}) v->assign(n, 0.0);
    Invalidate();
}

// Alternates between finding the reaction extent and measuring how far the amounts moved, until
// the sum of squared changes is below 1e-12. The caller must have loaded n_ and previous_ and
// checked the roles, because indexes are not tested here. Returns false when the iterations run
// out.
bool TovUreaReactor::Solve(int n, double T)
{
    const int a = roles_.ammonia, c = roles_.carbonDioxide, m = roles_.carbamate;
    // Starts from one mole in total, which expects fractions that add up to 1.
    total_ = 1.0;
    for (int it = 0; it < kMaxIterations; ++it) {
        // Carbamate alone is enough to enter, since the reaction can also run backwards.
        if (reactionOn_ != 0 && (std::fabs(n_[At(a)]) >= kAbsentFraction || std::fabs(n_[At(c)]) >= kAbsentFraction ||
                                 std::fabs(n_[At(m)]) >= kAbsentFraction)) {
            std::fill(nu_.begin(), nu_.end(), 0.0);
            // Two ammonia and one CO2 make one carbamate, so the total falls by 2 per unit of
            // extent: from 1.0, an extent of 0.1 leaves 0.8.
            nu_[At(a)] = -2.0;
            nu_[At(c)] = -1.0;
            nu_[At(m)] = 1.0;
            // root_ borrows these buffers and does not own them; its total must be set again on
            // each pass because the extent changes it.
            root_.amounts = n_.data();
            root_.lnGamma = lnGamma_.data();
            root_.nu = nu_.data();
            root_.compoundCount = n;
            root_.total = total_;
            root_.lnK = kA / T + kD;
            // Must come before the search, which takes its bracket from root_.lower and
            // root_.upper.
            ComputeReactionExtentLimits(root_);
            bool found = false;
            double xi = FindRootBrent(root_.lower, root_.upper, 1e-12, &found, root_);
            success_ = found ? 1 : 0;
            // With no root the amounts stay as they were, so the change is zero and Solve still
            // returns true; success_ is what records the miss.
            if (!found) xi = 0.0;
            total_ = 0.0;
            // Applies the extent and adds up the new total in the same pass.
            for (int i = 0; i < n; ++i) total_ += (n_[At(i)] += xi * nu_[At(i)]);
        }
        double S = 0.0;
        for (int i = 0; i < n; ++i) S += n_[At(i)];
        change_ = 0.0;
        for (int i = 0; i < n; ++i) {
            // Filled before the convergence test, so normalised_ matches n_ when Solve returns
            // true.
            normalised_[At(i)] = n_[At(i)] / S;
            const double d = n_[At(i)] - previous_[At(i)];
            change_ += d * d;
        }
        if (change_ < 1e-12) return true;
        std::copy_n(n_.begin(), n, previous_.begin());
    }
    return false;
}

double* TovUreaReactor::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr) return out;
    if (!RefreshStateStamps()) return out;
    TOVPropertyPackage& p = *package_;
    compoundCount_ = p.GetCompoundCount();
    const int n = Usable(p, *this, saved_.size());
    const double* x = p.GetComposition();
    // Solve indexes the roles directly, so all six must exist and lie below n. A mixture without
    // ammonia or CO2 is also returned unreacted, even if it holds carbamate.
    if (!roles_.AllFilled() || std::max({roles_.water, roles_.ammonia, roles_.carbonDioxide, roles_.urea,
                                         roles_.carbamate, roles_.bicarbonate}) >= n ||
        x[roles_.ammonia] < kAbsentFraction || x[roles_.carbonDioxide] < kAbsentFraction) {
        std::copy_n(x, n, out);
        return out;
    }
    // x belongs to the package, so the solver works on copies: n_ is changed, previous_ is the
    // reference for the first step, and saved_ keeps the apparent composition.
    std::copy_n(x, n, n_.begin());
    std::copy_n(x, n, previous_.begin());
    std::copy_n(x, n, saved_.begin());
    // Zero logs make the activity coefficients 1, so the equilibrium is solved with ideal
    // activities.
    std::fill(lnGamma_.begin(), lnGamma_.end(), 0.0);
    const bool converged = Solve(n, p.GetTemperature());
    // Without convergence, or with the reaction off, the result is the apparent composition.
    const std::vector<double>& result = converged && reactionOn_ != 0 ? normalised_ : saved_;
    std::copy_n(result.begin(), n, out);
    p.SetComposition(saved_.data());
    // Taken after SetComposition, so that the stamps describe the state this result belongs to.
    RefreshStateStamps();
    return out;
}

// --- ln phi -----------------------------------------------------------------------

UreaLnFugCoef3Body::UreaLnFugCoef3Body(TOVPropertyPackage* package, const std::string& name, bool variant3a)
    : UreaFamilyProperty(package, name), variant3a_(variant3a)
{
}

// The 3a variant skips the low-pressure Margules property and the two settings made by command.
// Refresh runs before the class is marked bound, so a first calculation finds sized buffers.
void UreaLnFugCoef3Body::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        reactor_ = package_->GetPropertyByName("TovUreaReactor");
        margulesGamma_ = package_->GetPropertyByName("TovCondMargules4LnGamma");
        pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonLnFugCoef");
        antoine_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
        if (!variant3a_) margules_ = package_->GetPropertyByName("TovMargules4LnFugCoef");
    }
    // The correlation value at every temperature, not 0 above a compound's range.
    if (antoine_ != nullptr) antoine_->SetActive(0);
    if (!variant3a_) {
        switchPressure_ = kDefaultSwitchPressure;
        rxn1_ = 1;
    }
    Refresh();
    bound_ = 1;
}

void UreaLnFugCoef3Body::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    bound_ = 1;
}

void UreaLnFugCoef3Body::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
    const size_t n = At(StateLength(package_));
    for (auto* v : {&x_, &G_, &lnPsat_}) v->assign(n, 0.0);
    Invalidate();
}

// Share of the Henry form in the ammonia and CO2 terms, falling in a straight line over 40 K: 1 at
// 373.15 K, 0.5 at 393.15 K, 0 at 413.15 K. The line meets both constant parts, so there is no
// jump.
double UreaLnFugCoef3Body::HenryWeight(double T)
{
    if (T < 373.15) return 1.0;
    if (T > 413.15) return 0.0;
    return 1.0 - 0.025 * (T - 373.15);
}

// Chooses between the Peng-Robinson values, zeros, the Margules property and the reactive model by
// phase, pressure and composition. A nested call while one is running gets the values array as it
// stands, which stops endless recursion.
double* UreaLnFugCoef3Body::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || busy_) return out;
    if (!RefreshStateStamps()) return out;
    // The destructor clears the flag on each return path, including an exception.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(busy_);
    TOVPropertyPackage& p = *package_;
    const int n = Usable(p, *this, x_.size());
    const double* x = p.GetComposition();
    const double xW = Fraction(x, roles_.water, n), xA = Fraction(x, roles_.ammonia, n);
    const double xC = Fraction(x, roles_.carbonDioxide, n);
    // A pure compound among the three also passes this test, since the other fraction may be zero.
    // Ammonia with CO2 but no water does not.
    const bool binary = xA + xW > kPure || xW + xC > kPure;
    const bool anyPure = xW > kPure || xA > kPure || xC > kPure;
    auto copyFrom = [&](TOVProperty* source) {
        const double* v = source != nullptr ? source->CalculateVector() : nullptr;
        for (int i = 0; i < n; ++i) out[i] = v != nullptr ? v[i] : 0.0;
        return out;
    };
    // In the vapour the water binaries use Peng-Robinson and other mixtures are ideal, ln phi 0.
    // The base variant also treats a pure compound as ideal; 3a does not.
    if (GetPhaseIndex() == 0) {
        if (binary && (variant3a_ || !anyPure)) return copyFrom(pengRobinson_);
        std::fill(out, out + n, 0.0);
        return out;
    }
    // At or below the switch pressure the base variant uses the Margules property, except for the
    // water binaries, which go through the reactive model at any pressure.
    if (!variant3a_ && p.GetPressure() <= switchPressure_ && !binary) return copyFrom(margules_);
    Reactive(out, n);
    return out;
}

// Builds ln phi as ln(G/x) + ln gamma + L - ln P, where G is the reacted composition, x the
// apparent one and L the log of the reference fugacity. G and x differ only in basis, so the
// result applies to the apparent fractions.
void UreaLnFugCoef3Body::Reactive(double* out, int n)
{
    TOVPropertyPackage& p = *package_;
    const double T = p.GetTemperature(), P = p.GetPressure(), lnP = p.GetLnPressure();
    const double* psat = antoine_ != nullptr ? antoine_->CalculateVector() : nullptr;
    for (int i = 0; i < n; ++i) lnPsat_[At(i)] = psat != nullptr ? psat[i] : 0.0;
    // The composition is replaced below, so the apparent values must be held in a copy.
    std::copy_n(p.GetComposition(), n, x_.begin());
    const double* x = x_.data();
    {
        // The apparent composition is back in the package however this ends.
        tov::CompositionRestorer restore(p, x_.data());
        p.SetComposition(x_.data());
        const double* g = reactor_ != nullptr ? reactor_->CalculateVector() : nullptr;
        // Copied because the array belongs to the reactor. Without a reactor the mixture is taken
        // as unreacted.
        std::copy_n(g != nullptr ? g : x, n, G_.begin());
        // With this set, a reactor result that lowers carbamate or urea is dropped and the
        // apparent composition used. The base variant with rxn1 on accepts such a decomposition.
        const bool keepSalts = variant3a_ || rxn1_ == 0;
        if (keepSalts && (Fraction(x, roles_.carbamate, n) > Fraction(G_.data(), roles_.carbamate, n) ||
                          Fraction(x, roles_.urea, n) > Fraction(G_.data(), roles_.urea, n)))
            std::copy_n(x, n, G_.begin());
        // The activity coefficients have to be taken at the reacted composition, so it must be set
        // before the Margules call.
        p.SetComposition(G_.data());
        const double* lnGamma = margulesGamma_ != nullptr ? margulesGamma_->CalculateVector() : nullptr;

        const double w = HenryWeight(T), t = T - 273.15;
        const double xW = Fraction(x, roles_.water, n), xA = Fraction(x, roles_.ammonia, n);
        const double xC = Fraction(x, roles_.carbonDioxide, n), xU = Fraction(x, roles_.urea, n);
        // Extra ammonia term for the ternary without urea, base variant only. It is zero up to
        // about 377 K and reaches 0.94 at 450 K.
        double Q = 0.0;
        if (!variant3a_ && xW > kAbsentFraction && xA > kAbsentFraction && xC > kAbsentFraction && xU < kAbsentFraction)
            Q = std::max(0.0, 5.8052 - 2189.7 / T);
        for (int i = 0; i < n; ++i) {
            const double xi = x[i], Gi = G_[At(i)];
            // Guards the logarithm and the division below; an absent compound gets ln phi 0.
            if (xi <= kAbsentFraction || Gi <= kAbsentFraction) {
                out[i] = 0.0;
                continue;
            }
            // The vapour pressure is the reference for compounds not treated below. In the base
            // variant it also serves nearly pure ammonia or CO2, where a Henry form would not fit.
            double L = lnPsat_[At(i)];
            if (i == roles_.ammonia && (variant3a_ || xi <= kPure)) {
                const double lnH = 9.30537 + 1671.98 / T - 916583.0 / (T * T) + 59176200.0 / (T * T * T);
                const double g = Gi, E = std::exp(1.8 * g), a = 0.00616 * t - 0.13;
                // The last term is (1 - g) times the g-derivative of the two terms before it,
                // which makes V a partial molar volume. A change to those two terms must be
                // carried into it.
                const double V = (17.95 + 0.008774 * t - 2.834e-05 * t * t + 2.73e-07 * t * t * t + 1.9 * (E - 1.0) +
                                  a * (E - 1.0) * (E - 1.0) + 1.8 * E * (1.0 - g) * (1.9 + 2.0 * a * (E - 1.0))) /
                                 1000.0;
                // Blends two logarithms: the Henry form with its pressure correction V * P / (R *
                // T), and a high-temperature correlation. Q is added in full, whatever the weight.
                L = w * (lnH + V * P / (kGasConstant * T)) + (1.0 - w) * (16.9649 - 3099.26 / T) + Q;
            } else if (i == roles_.carbonDioxide && (variant3a_ || xi <= kPure)) {
                L = w * UreaCO2HenryConstant(T) + (1.0 - w) * (25321.4 / T - 6492930.0 / (T * T) - 11.3834);
            }
            // ln(G/x) carries the change of basis: an apparent 0.2 that reacts to 0.125
            // contributes ln 0.625 = -0.47.
            const double v = std::log(Gi / xi) + (lnGamma != nullptr ? lnGamma[i] : 0.0) + L - lnP;
            out[i] = SmoothClamp(v, kSoftStart, kSoftLimit);
        }
    }
    // Back at the apparent composition under a new composition counter.
    RefreshStateStamps();
}

// Returns 0 when the owner or keyword does not match, so nothing is changed. Otherwise it reads
// words such as "rxn1 off pswitch 500 END", skips words it does not know, and returns 1.
int TovUreaLnFugCoef3::CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text)
{
    if (!MatchKeyword("hysys", "HYSYS", owner) || !MatchKeyword("ureon", "Ureon", keyword)) return 0;
    std::istringstream in(text);
    WordReader reader(in, nullptr);
    for (;;) {
        const std::string word = reader.NextWord();
        // The status test ends the loop when the text runs out without an END.
        if (reader.status == -1 || word == "END") break;
        if (MatchKeyword("rxn1", "RXN1", word)) {
            const std::string value = reader.NextWord();
            // A value that is neither on nor off is consumed and leaves the setting alone.
            if (MatchKeyword("on", "ON", value)) rxn1_ = 1;
            else if (MatchKeyword("off", "OFF", value)) rxn1_ = 0;
        } else if (MatchKeyword("pswitch", "PSWITCH", word)) {
            const double value = reader.ReadDouble();
            // The reader's marker for a word that is not a number.
            if (value != -12321.0) switchPressure_ = value > 0.0 ? value : kDefaultSwitchPressure;
        }
    }
    // These settings are not part of the package state, so the stored result must be dropped by
    // hand.
    Invalidate();
    return 1;
}

// --- enthalpy ---------------------------------------------------------------------

double TovUreaEnthalpy3::UreaLiquidEnthalpy(double T)
{
    // The exponential has died out at process temperatures, leaving a straight line: about 13878
    // at 400 K, crossing zero near 285.7 K.
    return 10658.446 * (1.0 - std::exp(-0.05 * T)) + 121.4172 * T - 45347.606;
}

double TovUreaEnthalpy3::SaltLiquidEnthalpy(double T)
{
    // Same form as for urea and used for both carbamate and bicarbonate; at 400 K it gives about
    // 3941.
    return 14967.8 * (1.0 - std::exp(-0.05 * T)) + 130.20637 * T - 63109.259;
}

void TovUreaEnthalpy3::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) enthalpy_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    Refresh();
    bound_ = 1;
}

void TovUreaEnthalpy3::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    bound_ = 1;
}

void TovUreaEnthalpy3::Refresh()
{
    if (package_ != nullptr) roles_.Resolve(*package_);
    const size_t n = At(StateLength(package_));
    saved_.assign(n, 0.0);
    unit_.assign(n, 0.0);
    Invalidate();
}

// Vapour takes the helper's value directly. A liquid is the fraction-weighted sum of pure-compound
// enthalpies, with correlations for urea and the salts, plus the ammonia-water term.
double TovUreaEnthalpy3::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    if (enthalpy_ == nullptr) return scalarResult_ = -12321.0;
    if (GetPhaseIndex() == 0) return scalarResult_ = enthalpy_->CalculateScalar();
    TOVPropertyPackage& p = *package_;
    const int n = Usable(p, *this, saved_.size());
    const double T = p.GetTemperature();
    // The loop replaces the package composition, so the fractions are read from this copy.
    std::copy_n(p.GetComposition(), n, saved_.begin());
    std::fill(unit_.begin(), unit_.end(), 0.0);
    const double* x = saved_.data();
    double H = 0.0;
    {
        tov::CompositionRestorer restore(p, saved_.data());
        for (int i = 0; i < n; ++i) {
            if (i == roles_.urea) {
                H += x[i] * UreaLiquidEnthalpy(T);
            } else if (i == roles_.carbamate || i == roles_.bicarbonate) {
                H += x[i] * SaltLiquidEnthalpy(T);
            } else if (x[i] != 0.0) {
                // Asks the helper for the pure compound by setting its fraction to 1. The entry
                // must go back to zero afterwards, or the next compound would be evaluated as a
                // mixture.
                unit_[At(i)] = 1.0;
                p.SetComposition(unit_.data());
                H += x[i] * enthalpy_->CalculateScalar();
                unit_[At(i)] = 0.0;
            }
        }
    }
    // Runs after the restorer's block has ended, so the stamps belong to the apparent composition.
    RefreshStateStamps();
    const double xW = Fraction(x, roles_.water, n), xA = Fraction(x, roles_.ammonia, n);
    // The test avoids dividing by zero when neither compound is present.
    const double f = xW + xA >= kAbsentFraction ? xA / (xW + xA) : 0.0;
    // Scales the per-pair value to the mixture: 0.3 ammonia and 0.5 water give f = 0.375 and a
    // factor of 0.8.
    if (xA > kAbsentFraction && xW > kAbsentFraction) H += (xW + xA) * AmmoniaWaterExcessEnthalpy(T, f);
    return scalarResult_ = H;
}

// --- Rackett volume ---------------------------------------------------------------

TovUreaRackettVolume::TovUreaRackettVolume(TOVPropertyPackage* package, const std::string& name)
    : UreaFamilyProperty(package, name)
{
    InitWaterSatLiquidDensityCoeffs(water_);
}

void TovUreaRackettVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        // The order must match the row constants used to index param_. The rows are looked up
        // before Refresh because it reads the values through them.
        const char* names[kRows] = {"RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN",
                                    "RackettLiquidDensityTc", "MolecularWeight"};
        for (int r = 0; r < kRows; ++r) rows_[r] = package_->FindCompoundDoublePropIndex(names[r]);
        reactor_ = package_->GetPropertyByName("TovUreaReactor");
        volume_ = package_->GetPropertyByName("TovStdPengRobinsonVolume");
    }
    Refresh();
    bound_ = 1;
}

void TovUreaRackettVolume::OnCompoundAdded(int index)
{
    UreaFamilyProperty::OnCompoundAdded(index);
    bound_ = 1;
}

void TovUreaRackettVolume::Refresh()
{
    if (package_ == nullptr) return;
    roles_.Resolve(*package_);
    const int n = StateLength(package_), count = std::min(n, package_->GetCompoundCount());
    for (int r = 0; r < kRows; ++r) {
        // The marker stays for a missing row and for entries beyond the compound count.
        param_[r].assign(At(n), -12321.0);
        if (rows_[r] == kNotFound) continue;
        for (int i = 0; i < count; ++i) param_[r][At(i)] = package_->CompoundDoubleValue(i, rows_[r]);
    }
    Invalidate();
}

bool TovUreaRackettVolume::Mapped() const
{
    return std::none_of(std::begin(rows_), std::end(rows_), [](int r) { return r == kNotFound; });
}

// Computes A * B^(-(1 - T/Tc)^N) for compounds other than water. T should be below Tc, since a
// negative base with a fractional N gives NaN; at Tc the density is A.
double TovUreaRackettVolume::Density(int i, double T, int phase) const
{
    if (i == roles_.water) return phase == 1 ? WaterSatLiquidDensity(T, water_) : kWaterOtherPhase / T;
    const double Tc = param_[kTc][At(i)];
    return param_[kA][At(i)] * std::pow(param_[kB][At(i)], -std::pow(1.0 - T / Tc, param_[kN][At(i)]));
}

double TovUreaRackettVolume::DensityDT(int i, double T, int phase) const
{
    if (i == roles_.water)
        return phase == 1 ? WaterSatLiquidDensityDerivative(T, water_) : -kWaterOtherPhase / (T * T);
    const double Tc = param_[kTc][At(i)], N = param_[kN][At(i)];
    // The chain rule turns the exponent into ln B * (N / Tc) * (1 - T/Tc)^(N - 1), multiplied by
    // the density itself.
    return std::log(param_[kB][At(i)]) * Density(i, T, phase) * (N / Tc) * std::pow(1.0 - T / Tc, N - 1.0);
}

// Adds up the volume of the reacted liquid and converts it to one apparent mole through the
// masses. A missing constant or helper gives -12321.
double TovUreaRackettVolume::CalculateScalar()
{
    if (package_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const int phase = GetPhaseIndex();
    if (phase == 0) return scalarResult_ = volume_ != nullptr ? volume_->CalculateScalar() : -12321.0;
    if (!Mapped() || reactor_ == nullptr) return scalarResult_ = -12321.0;
    TOVPropertyPackage& p = *package_;
    const int n = Usable(p, *this, param_[kMW].size());
    const double* r = reactor_->CalculateVector();
    // The reactor sets the package composition again, so the stamps taken at the top are out of
    // date by now.
    RefreshStateStamps();
    if (r == nullptr) return scalarResult_ = -12321.0;
    const double* x = p.GetComposition();
    const double T = p.GetTemperature();
    double sum = 0.0, Mt = 0.0, Ma = 0.0;
    for (int i = 0; i < n; ++i) {
        // Compounds absent before and after the reaction are skipped, so their missing constants
        // do not spoil the result.
        if (r[i] == 0.0 && x[i] == 0.0) continue;
        const double MW = param_[kMW][At(i)];
        // Keeps T just below the critical temperature so that the power stays real.
        const double rho = Density(i, std::min(T, param_[kTc][At(i)] - 0.0001), phase);
        // A compound present without its constants has no volume to give.
        if (!(MW > 0.0) || !(rho > 0.0) || !std::isfinite(rho)) return scalarResult_ = -12321.0;
        sum += r[i] * MW / rho;
        Mt += r[i] * MW;
        Ma += x[i] * MW;
    }
    if (roles_.water != kNotFound && roles_.water < n) {
        // Water with urea and water with carbamate share one coefficient for the volume of mixing.
        if (roles_.urea != kNotFound && roles_.urea < n) sum += 0.0053606 * r[roles_.water] * r[roles_.urea];
        if (roles_.carbamate != kNotFound && roles_.carbamate < n)
            sum += 0.0053606 * r[roles_.water] * r[roles_.carbamate];
    }
    if (!(Mt > 0.0)) return scalarResult_ = -12321.0;
    // sum / Mt is volume per mass, and reaction conserves mass, so multiplying by the apparent
    // molar mass gives volume per apparent mole. For 0.4 ammonia, 0.2 CO2 and 0.4 water with 0.1
    // carbamate formed, Ma / Mt = 22.8 / 28.5 = 0.8, the ratio of true to apparent moles.
    return scalarResult_ = Ma * sum / Mt;
}

// Holds the reacted composition fixed and calculates afresh on each call, without a stamp test.
double TovUreaRackettVolume::CalculateScalarDT()
{
    if (package_ == nullptr) return scalarDT_;
    if (!Mapped() || reactor_ == nullptr) return scalarDT_ = -12321.0;
    TOVPropertyPackage& p = *package_;
    const int n = Usable(p, *this, param_[kMW].size());
    const double* r = reactor_->CalculateVector();
    if (r == nullptr) return scalarDT_ = -12321.0;
    const int phase = GetPhaseIndex();
    const double T = p.GetTemperature();
    double d = 0.0;
    for (int i = 0; i < n; ++i) {
        // At or above its critical temperature a compound adds nothing, in line with the
        // temperature cap in CalculateScalar.
        if (r[i] == 0.0 || !(T < param_[kTc][At(i)])) continue;
        const double rho = Density(i, T, phase);
        // The derivative of MW / rho is -MW * rho' / rho^2, hence the subtraction.
        d -= r[i] * param_[kMW][At(i)] * DensityDT(i, T, phase) / (rho * rho);
    }
    return scalarDT_ = d;
}
