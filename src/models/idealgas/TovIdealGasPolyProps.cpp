/*
 * Evaluates ideal-gas enthalpy, entropy and Cp from a fourth-degree Cp polynomial per compound,
 * and holds the reader base class shared with the NASA readers. Compound changes reload the
 * coefficients and formation offsets; reading a named result then evaluates only if the state
 * counters or the enthalpy basis have moved. Evaluation has two stages: per-compound values, which
 * follow temperature, and mixture sums, which also follow composition and pressure. Readers bind
 * their calculator themselves and fetch one result by name. The reaction offset supplies, as a
 * separate property, the formation part that the enthalpy leaves out on a basis other than 1.
 */
#include "models/idealgas/TovIdealGasPolyProps.h"

#include <algorithm>
#include <cmath>

#include "models/CoveredCompounds.h"
#include "foundation/Constants.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TOVPolyEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPolyEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPolyCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasPolyProps, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovIdealGasPolyRxnOffset, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVPolyCv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kT0 = tov::kIdealGasT0;
constexpr double kT0Sq = kT0 * kT0;
constexpr double kT0Cube = kT0Sq * kT0;
constexpr double kT0Four = kT0Cube * kT0;
constexpr double kT0Five = kT0Four * kT0;
// The order matters: the first five are the coefficients by rising power, then formation enthalpy,
// then Gibbs energy. TovIdealGasPolyRxnOffset reads the first six by position.
const char* const kColumnNames[TovIdealGasPolyProps::kColumnCount] = {
    "Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE",
    "IdealGasEnthalpyOfFormation@298", "IdealGasGibbsFreeEnergyOfFormation@298"};

}  // namespace

namespace tov {

// Integral of Cp from 0 to T without any formation part; c holds five coefficients. With c = {30,
// 0, 0, 0, 0} and T = 300 it gives 9000. Evaluate has the same formulas written out with shared
// powers of T, so a change here must be made there too.
double PolyIdealGasEnthalpy(const double* c, double T)
{
    const double T2 = T * T;
    const double T3 = T2 * T;
    return c[0] * T + c[1] * T2 / 2.0 + c[2] * T3 / 3.0 + c[3] * T3 * T / 4.0 + c[4] * T3 * T2 / 5.0;
}

// Integral of Cp / T from 1 to T, which is why each power has 1 taken off: the result is 0 at T =
// 1. T must be positive for the logarithm.
double PolyIdealGasEntropy(const double* c, double T)
{
    const double T2 = T * T;
    const double T3 = T2 * T;
    return c[0] * std::log(T) + c[1] * (T - 1.0) + c[2] * (T2 - 1.0) / 2.0 + c[3] * (T3 - 1.0) / 3.0 +
           c[4] * (T3 * T - 1.0) / 4.0;
}

double PolyIdealGasCp(const double* c, double T)
{
    const double T2 = T * T;
    return c[0] + c[1] * T + c[2] * T2 + c[3] * T2 * T + c[4] * T2 * T2;
}

// Chosen so that PolyIdealGasEnthalpy plus this offset equals dHf at kT0. For a constant Cp of 30
// the offset is dHf - 30 kT0, and 10 K above kT0 the sum gives dHf + 300.
double PolyEnthalpyOffset(const double* c, double dHf)
{
    return dHf - (c[0] * kT0 + c[1] * kT0Sq / 2.0 + c[2] * kT0Cube / 3.0 + c[3] * kT0Four / 4.0 +
                  c[4] * kT0Five / 5.0);
}

double PolyEntropyOffset(const double* c, double dHf, double dGf)
{
    // From G = H - T S at kT0, so dHf and dGf must be in the same unit. The offset makes the
    // entropy at kT0 equal to dSf.
    const double dSf = (dHf - dGf) / kT0;
    return dSf - (c[0] * std::log(kT0) + c[1] * (kT0 - 1.0) + c[2] * (kT0Sq - 1.0) / 2.0 +
                  c[3] * (kT0Cube - 1.0) / 3.0 + c[4] * (kT0Four - 1.0) / 4.0);
}

}  // namespace tov

// ---------------------------------------------------------------------------
// Calculator

TovIdealGasPolyProps::TovIdealGasPolyProps(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasCalculator(package, name)
{
    std::fill(std::begin(columns_), std::end(columns_), kNotFound);
    for (auto& stamps : resultStamps_) std::fill(std::begin(stamps), std::end(stamps), kInvalidStamp);
}

TovIdealGasPolyProps::~TovIdealGasPolyProps() = default;

// Loads no coefficients: that is left to the compound handlers. Without a package it still counts
// as bound, and GetExtraResult then returns the marker.
void TovIdealGasPolyProps::Bind()
{
    if (bound_ != 0) return;
    // What the class reads of every compound present; judged at the reads.
    RequireConstants({"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE"});
    owner_ = package_;
    for (int k = 0; k < kColumnCount; ++k)
        columns_[k] = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex(kColumnNames[k]) : kNotFound;
    nameIndex_ = owner_ != nullptr ? owner_->GetStringConstantIndex("Name") : kNotFound;
    cachedT_ = -12321.0;
    for (int k = 0; k < kNamedResultCount; ++k) {
        const int at = FindExtraResult(kNamedResultNames[k]);
        results_[k] =
            at == kNotFound ? AddExtraResult(kNamedResultNames[k]) : extraResults_[static_cast<size_t>(at)].get();
    }
    lastBasis_ = owner_ != nullptr ? owner_->GetEnthalpyBasis() : 0;
    bound_ = 1;
}

// Reloads everything for each kind of change, so no index has to be shifted by hand. Coefficients
// lie in one flat array, five per compound: those of compound 2 are at 10 to 14.
void TovIdealGasPolyProps::RebuildCompoundConstants()
{
    const int n = owner_ != nullptr ? std::max(0, owner_->GetCompoundCount()) : 0;
    const size_t size = static_cast<size_t>(n);
    coefficients_.assign(size * 5, -12321.0);
    h_.assign(size, -12321.0);
    s_.assign(size, -12321.0);
    cp_.assign(size, -12321.0);
    h0_.assign(size, -12321.0);
    s0_.assign(size, -12321.0);
    for (int i = 0; i < n; ++i) {
        // A parameter the mapping lacks reads as -12321 (the table refuses the row).
        double* c = &coefficients_[static_cast<size_t>(i) * 5];
        for (int k = 0; k < 5; ++k) c[k] = owner_->CompoundDoubleValue(i, columns_[k]);
        const double dHf = owner_->CompoundDoubleValue(i, columns_[kHf298]);
        const double dGf = owner_->CompoundDoubleValue(i, columns_[kGf298]);
        // One missing coefficient is enough to leave both offsets at the marker, as it would
        // otherwise be used as a number in the integral.
        if (std::find(c, c + 5, -12321.0) != c + 5) continue;  // no offsets either
        if (dHf != -12321.0) h0_[static_cast<size_t>(i)] = tov::PolyEnthalpyOffset(c, dHf);
        if (dHf != -12321.0 && dGf != -12321.0) s0_[static_cast<size_t>(i)] = tov::PolyEntropyOffset(c, dHf, dGf);
    }
    // The arrays moved: results point at them again at the next evaluation.
    for (TovExtraResult* r : results_)
        if (r != nullptr) r->data = nullptr;
    cachedT_ = -12321.0;
    Invalidate();
}

void TovIdealGasPolyProps::OnCompoundAdded(int) { RebuildCompoundConstants(); }
void TovIdealGasPolyProps::OnCompoundDeleted(int) { RebuildCompoundConstants(); }
void TovIdealGasPolyProps::OnCompoundsExchanged(int, int) { RebuildCompoundConstants(); }
void TovIdealGasPolyProps::OnCompoundMoved(int, int) { RebuildCompoundConstants(); }

// Clears the stamps but not cachedT_: the mixture sums are redone at the next read, while the
// per-compound values are reused if the temperature has not moved.
int TovIdealGasPolyProps::Invalidate()
{
    for (auto& stamps : resultStamps_) std::fill(std::begin(stamps), std::end(stamps), kInvalidStamp);
    return TOVProperty::Invalidate();
}

// Stamps are in the order temperature, pressure, composition. Pressure counts for entropy alone:
// after a change of pressure only, H and Cp are still current while S is not. The caller must have
// checked owner_.
bool TovIdealGasPolyProps::ResultCurrent(int i) const
{
    const int32_t* st = resultStamps_[i];
    if (st[0] != owner_->GetTemperatureCounter() || st[2] != owner_->GetCompositionCounter()) return false;
    return i != kEntropyResult || st[1] == owner_->GetPressureCounter();
}

void TovIdealGasPolyProps::Evaluate()
{
    const TOVPropertyPackage& p = *owner_;
    const int n = CoveredCompounds(owner_, static_cast<int>(h_.size()));
    const double T = p.GetTemperature();
    // The comparison is with the temperature last computed, not last seen, so a row of small steps
    // cannot drift past the tolerance unnoticed. The -12321 set elsewhere in cachedT_ is far from
    // any real temperature and so forces this branch.
    if (std::fabs(T - cachedT_) > p.GetTemperatureTolerance()) {
        const double lnT = p.GetLnTemperature();
        const double T2 = p.GetTemperatureSquared();
        const double T3 = T2 * T;
        const double T4 = T3 * T;
        const double T5 = T4 * T;
        const bool formation = lastBasis_ == 1;
        for (int i = 0; i < n; ++i) {
            const size_t u = static_cast<size_t>(i);
            const double* c = &coefficients_[u * 5];
            if (std::find(c, c + 5, -12321.0) != c + 5) {
                h_[u] = s_[u] = cp_[u] = -12321.0;
                continue;
            }
            double h = c[0] * T + c[1] * T2 / 2.0 + c[2] * T3 / 3.0 + c[3] * T4 / 4.0 + c[4] * T5 / 5.0;
            double s = c[0] * lnT + c[1] * (T - 1.0) + c[2] * (T2 - 1.0) / 2.0 + c[3] * (T3 - 1.0) / 3.0 +
                       c[4] * (T4 - 1.0) / 4.0;
            if (formation) {
                // A missing offset voids just its own value. On another basis the offsets are not
                // consulted, so a compound needs only its five coefficients.
                h = h0_[u] == -12321.0 ? -12321.0 : h + h0_[u];
                s = s0_[u] == -12321.0 ? -12321.0 : s + s0_[u];
            }
            h_[u] = h;
            s_[u] = s;
            cp_[u] = c[0] + c[1] * T + c[2] * T2 + c[3] * T3 + c[4] * T4;
        }
        cachedT_ = T;
    }
    const double* x = p.GetComposition();
    double H = 0.0;
    double S = 0.0;
    double Cp = 0.0;
    double mixing = 0.0;
    int lacking = -1;
    if (x != nullptr) {
        for (int i = 0; i < n; ++i) {
            const size_t u = static_cast<size_t>(i);
            if (x[i] <= kAbsentFraction) continue;  // adds nothing, with or without its constants
            if (h_[u] == -12321.0 || s_[u] == -12321.0 || cp_[u] == -12321.0) {
                if (lacking < 0) lacking = i;
                if (h_[u] == -12321.0) H = -12321.0;
                if (s_[u] == -12321.0) S = -12321.0;
                if (cp_[u] == -12321.0) Cp = -12321.0;
            }
            if (H != -12321.0) H += x[i] * h_[u];
            if (S != -12321.0) S += x[i] * s_[u];
            if (Cp != -12321.0) Cp += x[i] * cp_[u];
            mixing += x[i] * std::log(x[i]);
        }
    }
    // S falls as pressure rises: doubling it takes off R ln 2, about 0.693 R. The marker is left
    // alone, or it would become an ordinary-looking number.
    if (S != -12321.0) S -= tov::kIdealGasR * (p.GetLnPressure() + mixing - tov::kLnReferencePressure);
    if (lacking >= 0 && owner_ != nullptr)
        owner_->NoteModelFailure(
            Name() + ": compound " +
            (nameIndex_ != kNotFound ? owner_->CompoundStringValue(nameIndex_, lacking) : std::to_string(lacking)) +
            " has no ideal-gas Cp polynomial (Poly5IdealGasCpA to E)" +
            (lastBasis_ == 1 ? " or formation enthalpy and Gibbs energy" : "") +
            "; its ideal-gas enthalpy, entropy and Cp have no value (a host gives them with the compound)");

    const double values[kNamedResultCount] = {H, S, Cp};
    double* data[kNamedResultCount] = {h_.empty() ? nullptr : h_.data(), s_.empty() ? nullptr : s_.data(),
                                       cp_.empty() ? nullptr : cp_.data()};
    // All three results come from this one state, so they get the same stamps, and reading S right
    // after H does no new work.
    const int32_t now[3] = {p.GetTemperatureCounter(), p.GetPressureCounter(), p.GetCompositionCounter()};
    for (int k = 0; k < kNamedResultCount; ++k) {
        if (results_[k] != nullptr) {
            results_[k]->value = values[k];
            results_[k]->data = data[k];
        }
        std::copy(std::begin(now), std::end(now), resultStamps_[k]);
    }
    RefreshStamps(kDependsOnTemperature | kDependsOnPressure | kDependsOnComposition);
    scalarResult_ = H;
}

double TovIdealGasPolyProps::GetExtraResult(int i)
{
    if (i < 0 || i >= kNamedResultCount || owner_ == nullptr || results_[i] == nullptr) return -12321.0;
    // A switch of basis is compared separately, as ResultCurrent looks only at the temperature,
    // pressure and composition counters. The cached temperature is dropped too, because h_ and s_
    // hold the formation offsets inside them.
    const int basis = owner_->GetEnthalpyBasis();
    if (basis != lastBasis_) {
        lastBasis_ = basis;
        cachedT_ = -12321.0;
    } else if (ResultCurrent(i)) {
        return results_[i]->value;
    }
    Evaluate();
    return results_[i]->value;
}

void* TovIdealGasPolyProps::GetExtraResultData(int i)
{
    if (i < 0 || i >= kNamedResultCount || results_[i] == nullptr) return nullptr;
    GetExtraResult(i);
    return results_[i]->data;
}

// ---------------------------------------------------------------------------
// Thin readers

TovIdealGasPolyReader::TovIdealGasPolyReader(TOVPropertyPackage* package, const std::string& name,
                                             const char* calculatorClass, const char* resultName,
                                             unsigned dependencies)
    : TOVProperty(package, name),
      calculatorClass_(calculatorClass),
      resultName_(resultName),
      dependencies_(dependencies)
{
}

// Accepts either calculator through the common base class. If the class is not found the reader
// still becomes bound and its reads yield the marker; if the calculator's own Bind throws, bound_
// stays 0.
void TovIdealGasPolyReader::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    calculatorIndex_ = owner_ != nullptr ? owner_->GetPropertyIndex(calculatorClass_) : kNotFound;
    calculator_ = nullptr;
    resultPosition_ = kNotFound;
    if (owner_ != nullptr && calculatorIndex_ >= 0 && calculatorIndex_ < owner_->GetPropertyCount())
        calculator_ = dynamic_cast<TovIdealGasCalculator*>(owner_->GetPropertyAt(calculatorIndex_));
    if (calculator_ != nullptr) {
        // The results exist once the calculator is bound; it may come later in the list.
        calculator_->Bind();
        resultPosition_ = calculator_->FindExtraResult(resultName_);
    }
    bound_ = 1;
}

double TovIdealGasPolyReader::CalculateScalar()
{
    // Without a calculator there is nothing to read: the missing-value marker.
    if (calculator_ == nullptr || resultPosition_ == kNotFound) return scalarResult_ = -12321.0;
    // dependencies_ must name all that the chosen result depends on: a false return here hands out
    // the stored scalar without asking the calculator.
    if (!RefreshStamps(dependencies_)) return scalarResult_;
    scalarResult_ = Adjust(calculator_->GetExtraResult(resultPosition_));
    return scalarResult_;
}

double* TovIdealGasPolyReader::CalculateVector()
{
    double* out = values_.get();
    const int length = GetCompoundArrayLength();
    if (out == nullptr) return out;
    const double* in = nullptr;
    if (calculator_ != nullptr && resultPosition_ != kNotFound) {
        // The reader's stamps are left alone: they guard its scalar, which
        // this call does not refresh.
        in = static_cast<const double*>(calculator_->GetExtraResultData(resultPosition_));
    }
    // CompoundCount is read after the data, since TovIdealGasNASAProps may resize its arrays
    // during that call. With length 5 and 3 compounds covered, slots 0 to 2 are read and 3 to 4
    // get the marker, so no older value is left in them.
    const int n = in != nullptr ? std::min(length, calculator_->CompoundCount()) : 0;
    for (int i = 0; i < n; ++i) out[i] = Adjust(in[i]);
    for (int i = n; i < length; ++i) out[i] = -12321.0;
    return out;
}

TOVPolyEnthalpy::TOVPolyEnthalpy(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasPolyProps", "IdealGasEnthalpy",
                            kDependsOnTemperature | kDependsOnComposition)
{
}

// Pressure is listed for the ln P term, which H and Cp do not have.
TOVPolyEntropy::TOVPolyEntropy(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasPolyProps", "IdealGasEntropy",
                            kDependsOnTemperature | kDependsOnPressure | kDependsOnComposition)
{
}

TOVPolyCp::TOVPolyCp(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasPolyProps", "IdealGasCp",
                            kDependsOnTemperature | kDependsOnComposition)
{
}

TOVPolyCv::TOVPolyCv(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasPolyProps", "IdealGasCp",
                            kDependsOnTemperature | kDependsOnComposition)
{
}

// ---------------------------------------------------------------------------
// Reaction-basis offset

TovIdealGasPolyRxnOffset::TovIdealGasPolyRxnOffset(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
    std::fill(std::begin(columns_), std::end(columns_), kNotFound);
}

void TovIdealGasPolyRxnOffset::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    // Six columns suffice: the Gibbs energy enters only the entropy offset.
    for (int k = 0; k < 6; ++k)
        columns_[k] = owner_ != nullptr ? owner_->FindCompoundDoublePropIndex(kColumnNames[k]) : kNotFound;
    offsets_.clear();
    bound_ = 1;
}

// Gives each compound the same enthalpy offset that TovIdealGasPolyProps adds on basis 1. It is
// computed at compound changes only, as it does not depend on the state.
void TovIdealGasPolyRxnOffset::RebuildOffsets()
{
    const int n = owner_ != nullptr ? std::max(0, owner_->GetCompoundCount()) : 0;
    offsets_.assign(static_cast<size_t>(n), -12321.0);
    for (int i = 0; i < n; ++i) {
        double c[5];
        for (int k = 0; k < 5; ++k) c[k] = owner_->CompoundDoubleValue(i, columns_[k]);
        const double dHf = owner_->CompoundDoubleValue(i, columns_[5]);
        // A compound without its polynomial or formation enthalpy keeps the marker.
        if (std::any_of(c, c + 5, [](double v) { return !IsUsableValue(v); }) || !IsUsableValue(dHf)) continue;
        offsets_[static_cast<size_t>(i)] = tov::PolyEnthalpyOffset(c, dHf);
    }
    Invalidate();
}

void TovIdealGasPolyRxnOffset::OnCompoundAdded(int) { RebuildOffsets(); }
void TovIdealGasPolyRxnOffset::OnCompoundDeleted(int) { RebuildOffsets(); }
void TovIdealGasPolyRxnOffset::OnCompoundsExchanged(int, int) { RebuildOffsets(); }
void TovIdealGasPolyRxnOffset::OnCompoundMoved(int, int) { RebuildOffsets(); }

// Sum of the offsets weighted by composition, worked out anew at each call. Offsets of -1000 and
// 500 at x = 0.4 and 0.6 give -400 + 300 = -100.
double TovIdealGasPolyRxnOffset::CalculateScalar()
{
    if (owner_ == nullptr) return scalarResult_ = -12321.0;
    // On basis 1 the enthalpy already contains the formation part, so anything but 0 would count
    // it twice.
    if (owner_->GetEnthalpyBasis() == 1) return scalarResult_ = 0.0;
    const double* x = owner_->GetComposition();
    const int n = CoveredCompounds(owner_, static_cast<int>(offsets_.size()));
    double sum = 0.0;
    for (int i = 0; x != nullptr && i < n; ++i) {
        if (x[i] <= kAbsentFraction) continue;
        // One present compound without an offset voids the total, as a partial sum would look
        // valid.
        if (offsets_[static_cast<size_t>(i)] == -12321.0) return scalarResult_ = -12321.0;
        sum += x[i] * offsets_[static_cast<size_t>(i)];
    }
    return scalarResult_ = sum;
}
