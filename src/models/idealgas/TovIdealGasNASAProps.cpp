/*
 * Computes ideal-gas enthalpy, entropy and heat capacity of a mixture and its compounds from
 * fixed-column NASA records, with the polynomial calculator filling in where a compound has no
 * record. Binding parses the built-in texts and moves the package to the formation basis; compound
 * changes only mark the mapping stale. Reading a result rebuilds the mapping if needed, fetches
 * the polynomial values, overrides them per compound and publishes all three results together. The
 * small reader classes at the end pick one result by name. The value -12321 marks a missing
 * number.
 */
#include "models/idealgas/TovIdealGasNASAProps.h"

#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "models/ModelConstants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovIdealGasNASAProps, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVNASAEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVNASAEntropy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVNASACp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TOVNASACv, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr TovNASARecordText kBuiltinRecords[] = {
#include "NasaRecordTexts.inc"
};

constexpr double kR = tov::kIdealGasR;
constexpr int kLineLength = 80;

// Columns from .. to (1-based, inclusive) of line m (1-based) of a record
// text; shorter where the text ends.
std::string Field(const std::string& text, int m, int from, int to)
{
    const size_t start = static_cast<size_t>((m - 1) * kLineLength + from - 1);
    if (start >= text.size()) return std::string();
    return text.substr(start, static_cast<size_t>(to - from + 1));
}

double Number(const std::string& text, int m, int from, int to) { return tov::CAtof(Field(text, m, from, to).c_str()); }
int Integer(const std::string& text, int m, int from, int to)
{
    return static_cast<int>(tov::CAtol(Field(text, m, from, to).c_str()));
}

}  // namespace

std::span<const TovNASARecordText> GetBuiltinNASARecordTexts() { return kBuiltinRecords; }

// --- record ------------------------------------------------------------------

TovNASARecord::TovNASARecord(const std::string& casText, const std::string& text) : cas(casText)
{
    // The integer division drops an unfinished last line: 400 characters give 5 lines, and so do
    // 479. Fewer than two lines leave only the CAS text set and no intervals, which makes the
    // evaluators return -12321.
    const int lines = static_cast<int>(text.size()) / kLineLength;
    if (lines < 2) return;
    name = Field(text, 1, 1, 16);
    // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    reference = Field(text, 1, 19, 80);
    intervalCount = Integer(text, 2, 1, 2);
    dateCode = Field(text, 2, 4, 9);
    formula = Field(text, 2, 11, 50);
    phase = Integer(text, 2, 51, 52);
    molecularWeight = Number(text, 2, 53, 65);
    enthalpyOfFormation = Number(text, 2, 66, 80);
    TovNASAInterval interval;
    // Each interval spans three lines, and state tells which is next: 0 the bounds and exponents,
    // 1 the first five coefficients, 2 the last two with the integration constants. An interval is
    // stored only once its third line is read.
    int state = 0;
    for (int m = 3; m <= lines; ++m) {
        if (state == 0) {
            interval = TovNASAInterval();
            interval.lower = Number(text, m, 1, 11);
            interval.upper = Number(text, m, 12, 22);
            interval.coefficientCount = Integer(text, m, 23, 23);
            for (int k = 0; k < 7; ++k) interval.exponents[k] = Number(text, m, 24 + 5 * k, 28 + 5 * k);
            interval.h298MinusH0 = Number(text, m, 66, 80);
            lowest = std::min(lowest, interval.lower);
            highest = std::max(highest, interval.upper);
            state = 1;
        } else if (state == 1) {
            for (int k = 0; k < 5; ++k) interval.a[k] = Number(text, m, 1 + 16 * k, 16 + 16 * k);
            state = 2;
        } else {
            interval.a[5] = Number(text, m, 1, 16);
            interval.a[6] = Number(text, m, 17, 32);
            interval.b1 = Number(text, m, 49, 64);
            interval.b2 = Number(text, m, 65, 80);
            intervals.push_back(interval);
            state = 0;
        }
    }
}

// Only the choice of interval is limited to the record's range; T itself is not, so outside the
// range the end interval's polynomial is extrapolated. With intervals 200 to 1000 and 1000 to
// 6000, T = 1000 takes the first, because both bounds are inclusive and the first match wins.
const TovNASAInterval* TovNASARecord::SelectInterval(double T) const
{
    if (intervals.empty()) return nullptr;
    if (T < lowest) return &intervals.front();
    if (T > highest) return &intervals.back();
    for (const TovNASAInterval& interval : intervals)
        if (interval.lower <= T && T <= interval.upper) return &interval;
    // Reached when T falls in a gap between intervals or is NaN, for which the comparisons above
    // are false.
    return &intervals.back();
}

double TovNASARecord::Cp(double T) const
{
    const TovNASAInterval* in = SelectInterval(T);
    if (in == nullptr) return -12321.0;
    double sum = 0.0;
    // Uses the exponents read from the record, whereas Enthalpy and Entropy have -2 to 4 written
    // into their terms. The three agree only for records listing the exponents in that order.
    for (int k = 0; k < 7; ++k) sum += in->a[k] * std::pow(T, in->exponents[k]);
    return kR * sum;
}

double TovNASARecord::Enthalpy(double T) const
{
    const TovNASAInterval* in = SelectInterval(T);
    if (in == nullptr) return -12321.0;
    const double* a = in->a;
    const double T2 = T * T;
    // Each term is the integral of a_k T^e divided by T, since R T stands in front: T^-1
    // integrates to ln T and so appears as ln T / T. The constant b1 already carries the formation
    // enthalpy, so enthalpyOfFormation is not added.
    return kR * T *
           (-a[0] / T2 + a[1] * std::log(T) / T + a[2] + a[3] * T / 2.0 + a[4] * T2 / 3.0 + a[5] * T2 * T / 4.0 +
            a[6] * T2 * T2 / 5.0 + in->b1 / T);
}

double TovNASARecord::Entropy(double T) const
{
    const TovNASAInterval* in = SelectInterval(T);
    if (in == nullptr) return -12321.0;
    const double* a = in->a;
    const double T2 = T * T;
    // Integral of Cp / T plus the constant b2. Pressure and mixing have no part here;
    // GetExtraResult accounts for them in the mixture value.
    return kR * (-a[0] / (2.0 * T2) - a[1] / T + a[2] * std::log(T) + a[3] * T + a[4] * T2 / 2.0 +
                 a[5] * T2 * T / 3.0 + a[6] * T2 * T2 / 4.0 + in->b2);
}

// --- record set --------------------------------------------------------------

TovNASARecordSet::TovNASARecordSet()
{
    records_.reserve(std::size(kBuiltinRecords));
    for (const TovNASARecordText& entry : kBuiltinRecords) records_.emplace_back(entry.cas, entry.text);
}

int TovNASARecordSet::Find(const std::string& cas) const
{
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].cas == cas) return static_cast<int>(i);
    // This marker has to equal kNotFound, against which GetExtraResult tests the stored position.
    return -12321;
}

// --- calculator --------------------------------------------------------------

TovIdealGasNASAProps::TovIdealGasNASAProps(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasCalculator(package, name)
{
}

TovIdealGasNASAProps::~TovIdealGasNASAProps() = default;

// The return without a package and the throw both leave bound_ at 0, so binding can be tried
// again. The polynomial calculator is bound from here, whatever its place in the property list.
void TovIdealGasNASAProps::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    if (owner_ == nullptr) return;
    polyIndex_ = owner_->GetPropertyIndex("TovIdealGasPolyProps");
    poly_ = dynamic_cast<TovIdealGasPolyProps*>(owner_->GetPropertyAt(polyIndex_));
    // Compounds without a record take the polynomial values: without the
    // polynomial calculator there is nothing to give them.
    if (poly_ == nullptr)
        throw KYRException("Property " + Name() + " needs the property TovIdealGasPolyProps in its package");
    poly_->Bind();
    records_ = std::make_unique<TovNASARecordSet>();
    for (int k = 0; k < 3; ++k) {
        const char* name = TovIdealGasPolyProps::kNamedResultNames[k];
        const int at = FindExtraResult(name);
        results_[k] = at == kNotFound ? AddExtraResult(name) : extraResults_[static_cast<size_t>(at)].get();
    }
    // Record enthalpies include the formation enthalpy, so the polynomial values must too, or the
    // mixture sum would combine two different zero points. The polynomial calculator notices the
    // new basis at its next read.
    owner_->SetEnthalpyBasis(1);
    owner_->InvalidateAllProperties();
    casColumn_ = owner_->GetStringConstantIndex("CASN");
    mappingCurrent_ = false;
    bound_ = 1;
}

// Like the three handlers below, only marks the mapping stale. The rebuild waits for the next
// GetExtraResult, so several changes in a row cost one rebuild; until then RecordOfCompound and
// CompoundCount answer from the old mapping.
void TovIdealGasNASAProps::OnCompoundAdded(int index)
{
    mappingCurrent_ = false;
    TOVProperty::OnCompoundAdded(index);
}
void TovIdealGasNASAProps::OnCompoundDeleted(int index)
{
    mappingCurrent_ = false;
    TOVProperty::OnCompoundDeleted(index);
}
void TovIdealGasNASAProps::OnCompoundsExchanged(int i, int j)
{
    mappingCurrent_ = false;
    TOVProperty::OnCompoundsExchanged(i, j);
}
void TovIdealGasNASAProps::OnCompoundMoved(int from, int to)
{
    mappingCurrent_ = false;
    TOVProperty::OnCompoundMoved(from, to);
}

void TovIdealGasNASAProps::RebuildMapping()
{
    const int n = std::max(0, owner_->GetCompoundCount());
    recordOf_.assign(static_cast<size_t>(n), kNotFound);
    h_.assign(static_cast<size_t>(n), -12321.0);
    s_.assign(static_cast<size_t>(n), -12321.0);
    for (int i = 0; i < n; ++i) recordOf_[static_cast<size_t>(i)] = records_->Find(owner_->CompoundStringValue(casColumn_, i));
    // The assignments above may have moved h_ and s_, so the published pointers are cleared until
    // GetExtraResult sets them again.
    for (TovExtraResult* r : results_)
        if (r != nullptr) r->data = nullptr;
    mappingCurrent_ = true;
}

int TovIdealGasNASAProps::RecordOfCompound(int i) const
{
    return i >= 0 && i < static_cast<int>(recordOf_.size()) ? recordOf_[static_cast<size_t>(i)] : kNotFound;
}

double TovIdealGasNASAProps::GetExtraResult(int i)
{
    if (i < 0 || i >= 3 || owner_ == nullptr || poly_ == nullptr || results_[i] == nullptr) return -12321.0;
    if (!mappingCurrent_) RebuildMapping();
    const double* polyH = static_cast<const double*>(poly_->GetExtraResultData(0));
    const double* polyS = static_cast<const double*>(poly_->GetExtraResultData(1));
    const double* polyCp = static_cast<const double*>(poly_->GetExtraResultData(2));
    double* cp = values_.get();
    const double* x = owner_->GetComposition();
    int n = std::min({static_cast<int>(h_.size()), GetCompoundArrayLength(), owner_->GetStateArrayLength()});
    if (polyH == nullptr || polyS == nullptr || polyCp == nullptr || cp == nullptr || x == nullptr) n = 0;
    n = std::min(n, poly_->CompoundCount());
    const double T = owner_->GetTemperature();
    double H = 0.0;
    double S = 0.0;
    double Cp = 0.0;
    double mixing = 0.0;
    int lacking = -1;
    for (int c = 0; c < n; ++c) {
        const size_t u = static_cast<size_t>(c);
        // x ln x tends to 0 as x does, but computing it at x = 0 gives NaN, hence the test.
        if (x[c] > kAbsentFraction) mixing += x[c] * std::log(x[c]);
        double hc = polyH[c];
        double sc = polyS[c];
        double cpc = polyCp[c];
        if (recordOf_[u] != kNotFound) {
            const TovNASARecord& record = records_->Record(recordOf_[u]);
            cpc = record.Cp(T);
            hc = record.Enthalpy(T);
            sc = record.Entropy(T);
        }
        h_[u] = hc;
        s_[u] = sc;
        cp[c] = cpc;
        // A present compound without a record takes the polynomial's values,
        // which lack what the compound lacks (its Cp polynomial, or its
        // formation values on this package's formation basis): that total
        // has no value rather than one made of the marker.
        if (x[c] > kAbsentFraction && (hc == -12321.0 || sc == -12321.0 || cpc == -12321.0) && lacking < 0)
            lacking = c;
        // Each total turns into the marker by itself and then stays so, as the additions below
        // skip it. A compound on the polynomial that lacks only its Gibbs energy voids S; H and Cp
        // keep their values.
        if (x[c] > kAbsentFraction && hc == -12321.0) H = -12321.0;
        if (x[c] > kAbsentFraction && sc == -12321.0) S = -12321.0;
        if (x[c] > kAbsentFraction && cpc == -12321.0) Cp = -12321.0;
        if (H != -12321.0) H += x[c] * hc;
        if (S != -12321.0) S += x[c] * sc;
        if (Cp != -12321.0) Cp += x[c] * cpc;
    }
    // For x = 0.5 and 0.5 the mixing sum is about -0.693, which raises S by 0.693 R at the
    // reference pressure.
    if (S != -12321.0) S -= kR * (mixing + owner_->GetLnPressure() - tov::kLnReferencePressure);
    if (lacking >= 0) {
        const int name = owner_->GetStringConstantIndex("Name");
        owner_->NoteModelFailure(
            Name() + ": compound " +
            (name != kNotFound ? owner_->CompoundStringValue(name, lacking) : std::to_string(lacking)) +
            " has no ideal-gas record, and its ideal-gas Cp polynomial (Poly5IdealGasCpA to E) or its formation "
            "enthalpy and Gibbs energy at 298 K (IdealGasEnthalpyOfFormation@298, "
            "IdealGasGibbsFreeEnergyOfFormation@298) are missing; its ideal-gas values have none (a host gives "
            "them with the compound)");
    }
    const double values[3] = {H, S, Cp};
    double* data[3] = {h_.empty() ? nullptr : h_.data(), s_.empty() ? nullptr : s_.data(), cp};
    for (int k = 0; k < 3; ++k) {
        results_[k]->value = values[k];
        results_[k]->data = data[k];
    }
    return values[i];
}

void* TovIdealGasNASAProps::GetExtraResultData(int i)
{
    if (i < 0 || i >= 3 || results_[i] == nullptr) return nullptr;
    GetExtraResult(i);
    return results_[i]->data;
}

// --- thin readers ------------------------------------------------------------

TOVNASAEnthalpy::TOVNASAEnthalpy(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasNASAProps", "IdealGasEnthalpy",
                            kDependsOnTemperature | kDependsOnComposition)
{
}

// Pressure is a dependency here because the mixture entropy holds the ln P term.
TOVNASAEntropy::TOVNASAEntropy(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasNASAProps", "IdealGasEntropy",
                            kDependsOnTemperature | kDependsOnPressure | kDependsOnComposition)
{
}

TOVNASACp::TOVNASACp(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasNASAProps", "IdealGasCp",
                            kDependsOnTemperature | kDependsOnComposition)
{
}

// Reads the Cp result; the override of Adjust subtracts R to give Cv.
TOVNASACv::TOVNASACv(TOVPropertyPackage* package, const std::string& name)
    : TovIdealGasPolyReader(package, name, "TovIdealGasNASAProps", "IdealGasCp",
                            kDependsOnTemperature | kDependsOnComposition)
{
}
