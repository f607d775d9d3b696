/*
 * Turns a property curve given over the distilled amount into one value per assay cut, and mixes
 * these values back into a single bulk value. CalculateParameters drives this: it sorts and
 * integrates the points, translates between the data basis and the mixing basis, fills cutRecords,
 * scales their values by the mixing rule and finally calls Mix. FitIndexScale and Mix work on
 * cutRecords, so the records must be filled before either is called. Store and Recall carry the
 * whole state, calculated records included, as tagged words, while Text and CurveText write
 * semicolon lists for queries.
 */
#include "oil/KYRDistributedProperty.h"

#include <cmath>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/numerics/KYRCurve.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"
#include "oil/OilText.h"

KYRDistributedProperty::KYRDistributedProperty(KYRAssay* owner) : assay(owner)
{
    // The number is the count before this object joins the list, so the first distribution of an
    // assay is UserDistribution0. Without an owner the number is 0 and the component table stays
    // empty.
    name = "UserDistribution" + tov::CFormat("%d", owner != nullptr ? static_cast<int>(owner->distributions.size()) : 0);
    if (owner != nullptr)
        for (const auto& light : owner->lights) components.emplace_back(light->name, "0.00000e+00");
}

KYRDistributedProperty::~KYRDistributedProperty() = default;

void KYRDistributedProperty::DeletePoint(long index)
{
    if (index < 0 || index >= static_cast<long>(points.size())) return;
    points.erase(points.begin() + index);
}

void KYRDistributedProperty::EditPoint(long index, double x, double y)
{
    if (index < 0 || index >= static_cast<long>(points.size())) return;
    points[static_cast<size_t>(index)] = {x, y};
}

void KYRDistributedProperty::EditComponentValue(long index, double value)
{
    if (index < 0 || index >= static_cast<long>(components.size())) return;
    // The table holds text, so digits beyond the five decimals of the exponent form are lost here.
    components[static_cast<size_t>(index)].second = tov::CFormatExponent3(value, 12, 5);
}

namespace {

std::string Real12DistributedProperty(double v) { return tov::CFormatExponent3(v, 12, 5); }

// name;value;name;value with no separator after the last value.
std::string TableText(const KYRDistributedProperty::NamedTexts& table)
{
    std::string text;
    for (const auto& [key, value] : table) {
        if (!text.empty()) text += ";";
        text += key + ";" + value;
    }
    return text;
}

}  // namespace

std::string KYRDistributedProperty::Text(const std::string& kind) const
{
    std::string text;
    if (kind == "Scalar") {
        // Position alone identifies a field in this text, so the order is part of the format.
        // Unlike the point and table texts, this one ends with a separator.
        for (const std::string* field : {&name, &oil, &assayName, &basis, &basisMixRule, &contentType, &type,
                                         &dimension, &report, &specialInstruction})
            text += *field + ";";
        text += "-12321;-12321;";
        for (double v : {bulkValue, e1, e2, temperature}) text += Real12DistributedProperty(v) + ";";
        text += bulkSpecified ? "1;" : "0;";
        text += process ? "Yes;" : "No;";
    } else if (kind == "Data") {
        for (const Point& p : points) {
            if (!text.empty()) text += ";";
            text += Real12DistributedProperty(p.x) + ";" + Real12DistributedProperty(p.y);
        }
    } else if (kind == "Pure") {
        text = TableText(components);
    } else if (kind == "Pseudo") {
        text = TableText(pseudoComponents);
    }
    return text;
}

bool KYRDistributedProperty::Matches(const KYRDistributedProperty& other) const
{
    // The exponents must be exactly equal. The data basis is not compared, so distributions given
    // on different data bases can still match.
    return name == other.name && type == other.type && basisMixRule == other.basisMixRule && e1 == other.e1 &&
           e2 == other.e2;
}

std::string KYRDistributedProperty::CurveText() const
{
    std::string text;
    // Sum of the widths already passed: records of width 0.2 and 0.3 are placed at 0.1 and 0.35.
    double before = 0.0;
    for (const CutRecord& r : cutRecords) {
        text += Real12DistributedProperty(before + r.width / 2.0) + ";" + Real12DistributedProperty(r.average) + ";";
        before += r.width;
    }
    return text;
}

namespace {

std::string StoreTable(const char* sizeTag, const KYRDistributedProperty::NamedTexts& table)
{
    // The count comes first, because the entries have no closing tag of their own. Keys are framed
    // by tags, while a value is a single bare word.
    std::string text = tov::StoreKeyedText(sizeTag, tov::CFormat("%d", static_cast<int>(table.size())));
    for (const auto& [key, value] : table) text += tov::StoreKeyedText("cmpName", key) + tov::StoreWord(value);
    return text;
}

// The stored entries replace what the table held (the constructor's zero
// entries of the light ends), so that a recalled table is the stored one.
void RecallTable(WordTokenizer& reader, const std::string& endTag, KYRDistributedProperty::NamedTexts& table)
{
    // The count only limits the loop; a text that ends early gives a shorter table.
    const long count = ReadCount(reader, endTag);
    table.clear();
    for (long i = 0; i < count && reader.HasWords(); ++i) {
        reader.NextWord();  // "BegincmpName"
        std::string key = tov::ReadStoredValue(reader, "EndcmpName");
        std::string value = reader.NextWord();
        table.emplace_back(std::move(key), std::move(value));
    }
}

}  // namespace

std::string KYRDistributedProperty::Store() const
{
    using tov::StoreKeyedReal;
    using tov::StoreKeyedText;
    using tov::StoreRealWord;
    // Each tag must also be known to Recall, which looks fields up by tag, so the order of the
    // single fields is free. A counted list, however, has to follow directly after its count.
    std::string text = StoreKeyedText("name", name) + StoreKeyedText("oil", oil) + StoreKeyedText("assay", assayName) +
                       StoreKeyedText("basis", basis) + StoreKeyedText("basismr", basisMixRule) +
                       StoreKeyedText("ContType", contentType) + StoreKeyedText("type", type) +
                       StoreKeyedText("dimension", dimension) + StoreKeyedText("report", report) +
                       StoreKeyedText("specialType", specialInstruction) + StoreKeyedReal("bulkValue", bulkValue) +
                       StoreKeyedText("bulkSpec", YesNo(bulkSpecified)) + StoreKeyedText("processMe", YesNo(process)) +
                       StoreKeyedReal("t", temperature) + StoreKeyedReal("e1", e1) + StoreKeyedReal("e2", e2);
    text += StoreKeyedText("dataSize", tov::CFormat("%d", static_cast<int>(points.size())));
    for (const Point& p : points) text += StoreRealWord(p.x) + StoreRealWord(p.y);
    text += StoreTable("cmpSize", components) + StoreTable("pseudoSize", pseudoComponents);
    text += StoreKeyedText("myTableSize", tov::CFormat("%d", static_cast<int>(cutRecords.size())));
    for (const CutRecord& r : cutRecords)
        text += StoreRealWord(r.width) + StoreRealWord(r.average) + StoreRealWord(r.value) + StoreRealWord(r.fraction);
    return text;
}

void KYRDistributedProperty::Recall(WordTokenizer& reader)
{
    struct TextField {
        const char* tag;
        std::string KYRDistributedProperty::*field;
    };
    // Ties each stored tag to the field it fills. A field whose tag is absent from the text keeps
    // the value it had.
    static const TextField kTexts[] = {
        {"name", &KYRDistributedProperty::name},          {"oil", &KYRDistributedProperty::oil},
        {"assay", &KYRDistributedProperty::assayName},    {"basis", &KYRDistributedProperty::basis},
        {"basismr", &KYRDistributedProperty::basisMixRule}, {"ContType", &KYRDistributedProperty::contentType},
        {"type", &KYRDistributedProperty::type},          {"dimension", &KYRDistributedProperty::dimension},
        {"report", &KYRDistributedProperty::report},      {"specialType", &KYRDistributedProperty::specialInstruction},
    };
    struct RealField {
        const char* tag;
        double KYRDistributedProperty::*field;
    };
    static const RealField kReals[] = {
        {"bulkValue", &KYRDistributedProperty::bulkValue},
        {"t", &KYRDistributedProperty::temperature},
        {"e1", &KYRDistributedProperty::e1},
        {"e2", &KYRDistributedProperty::e2},
    };
    // Only the end word stops the reading; the end of the text does too.
    for (std::string word = reader.NextWord(); !reader.AtEnd() || !word.empty(); word = reader.NextWord()) {
        if (word == "EndDistribution") break;
        // Words that open no field are passed over, so the contents of an unknown field are
        // skipped word by word.
        if (word.compare(0, 5, "Begin") != 0) continue;
        // The closing word is built from the opening one: "Begindimension" gives the key
        // "dimension" and the end "Enddimension".
        const std::string key = word.substr(5);
        const std::string end = "End" + key;
        bool handled = false;
        for (const TextField& f : kTexts)
            if (key == f.tag) {
                this->*f.field = tov::ReadStoredValue(reader, end);
                handled = true;
            }
        for (const RealField& f : kReals)
            if (key == f.tag) {
                this->*f.field = tov::CAtof(reader.ReadUntil(end).c_str());
                handled = true;
            }
        if (handled) continue;
        if (key == "bulkSpec") {
            bulkSpecified = reader.ReadUntil(end) == "YES";
        } else if (key == "processMe") {
            process = reader.ReadUntil(end) == "YES";
        } else if (key == "oilIdx" || key == "assayIdx") {
            // These fields are accepted and dropped; reading up to their end word keeps the reader
            // in step.
            reader.ReadUntil(end);
        } else if (key == "dataSize") {
            const long count = ReadCount(reader, end);
            // Recalled points replace the present ones instead of joining them.
            points.clear();
            for (long i = 0; i < count && reader.HasWords(); ++i) {
                const double x = tov::CAtof(reader.NextWord().c_str());
                const double y = tov::CAtof(reader.NextWord().c_str());
                points.push_back({x, y});
            }
        } else if (key == "cmpSize") {
            RecallTable(reader, end, components);
        } else if (key == "pseudoSize") {
            RecallTable(reader, end, pseudoComponents);
        } else if (key == "myTableSize") {
            const long count = ReadCount(reader, end);
            // The four numbers of a record are read in the order in which Store writes them.
            cutRecords.clear();
            for (long i = 0; i < count && reader.HasWords(); ++i) {
                CutRecord r{};
                r.width = tov::CAtof(reader.NextWord().c_str());
                r.average = tov::CAtof(reader.NextWord().c_str());
                r.value = tov::CAtof(reader.NextWord().c_str());
                r.fraction = tov::CAtof(reader.NextWord().c_str());
                cutRecords.push_back(r);
            }
        }
    }
}

// ------------------------------------------------------------ calculation

double SolveIndexProperty(double e1, double e2, double target, const IndexSearchTexts& texts)
{
    // The root of this function is the wanted property: with e1 = e2 = 1 and target 11 it is P =
    // 1, as 10 + 1 - 11 = 0.
    auto f = [&](double p) { return std::pow(10.0, e2 * p) + e1 * p - target; };
    try {
        double p0 = 0.0, f0 = f(p0), p1 = p0 + 0.1;
        for (int step = 0; step < 100; ++step) {
            const double f1 = f(p1);
            // Secant step through the last two points. Equal function values divide by zero, and
            // the result is caught as not finite on the next line.
            double p2 = p1 - f1 * (p1 - p0) / (f1 - f0);
            if (!std::isfinite(p2)) throw KYRException(texts.failure);
            if (std::fabs(p1 - p2) < 1e-4) return p1;
            // Limits growth to a tenth per step, so that the power of ten does not overflow, and
            // keeps the sign of p1. With e1 = e2 = 1 and target 11 the first step would jump from
            // 0.1 to about 2.8 and is cut to 0.11.
            if (std::fabs(p2) > 1.1 * std::fabs(p1)) p2 = 1.1 * p1;
            p0 = p1;
            f0 = f1;
            p1 = p2;
        }
        throw KYRException(texts.stepLimit);
    } catch (const std::exception&) {
        // Failures raised inside the search end here too, so the caller receives one text whatever
        // the reason.
        throw KYRException(texts.failure);
    }
}

namespace {

constexpr IndexSearchTexts kIndexTexts = {
    "Error during convergence of index calculation in KYRDistributedProperty::CalculateIndexProperty",
    "Convergence Failure in Index property Calculation KYRDistributedProperty::CalculateIndexProperty",
};
constexpr char kNoContributions[] = "Individual component contributions to index could not be calculated";

// The percent words select the same fraction as the plain ones; only the x values of the data
// points are divided by 100, in CalculateParameters.
bool IsMassBasis(const std::string& b) { return b == "MASS" || b == "MASSPCT"; }
bool IsVolumeBasis(const std::string& b) { return b == "VOLUME" || b == "VOLUMEPCT"; }
bool IsMoleBasis(const std::string& b) { return b == "MOLE" || b == "MOLEPCT"; }

// The cut's share on a basis word; an unknown word keeps the previous share.
double ShareOf(const KYROilCut& c, const std::string& b, double Vt, double Wt, double Mt, double previous)
{
    if (IsMassBasis(b)) return c.xweight / Wt;
    if (IsVolumeBasis(b)) return c.xvolume / Vt;
    if (IsMoleBasis(b)) return c.xmol / Mt;
    return previous;
}

// Symbol of a distribution whose cut integrals feed the cut formulas.
const char* ElementSymbol(const std::string& name)
{
    // Names are matched exactly, case included. Any other name gives a null pointer, and the cut
    // formulas are then left alone.
    static const char* const kElements[][2] = {
        {"Carbon", "C"}, {"Hydrogen", "H"}, {"Oxygen", "O"}, {"Nitrogen", "N"}, {"Sulphur", "S"}};
    for (const auto& e : kElements)
        if (name == e[0]) return e[1];
    return nullptr;
}

// Never returns, so the logarithms after the checks in CalculateParameters are reached only with
// valid arguments.
[[noreturn]] void MixTwoFailure(std::string& report, const char* why)
{
    report = std::string(kNoContributions) + " - " + why;
    throw KYRException(std::string("Impossible mixing rule specification in KYRDistributedProperty::CalculateParameters - ") + why);
}

}  // namespace

double KYRDistributedProperty::CalculateIndexProperty(double index) const
{
    return SolveIndexProperty(e1, e2, index, kIndexTexts);
}

double KYRDistributedProperty::Mix(const double* fractions) const
{
    // The records' value is mixed, not their average, so the values must have been set by the rule
    // first.
    return MixByRule(type, e1, e2, cutRecords.size(), [&](size_t k) { return cutRecords[k].value; }, fractions,
                     kIndexTexts);
}

bool KYRDistributedProperty::FitIndexScale()
{
    std::vector<double> w;
    for (const CutRecord& r : cutRecords) w.push_back(r.fraction);
    // Every trial overwrites the values of all records, so after the search they belong to the
    // last factor tried.
    auto scaled = [&](double s) {
        for (CutRecord& r : cutRecords) r.value = r.average * s;
        return Mix(w.data()) - bulkValue;
    };
    const size_t n = assay != nullptr ? assay->cuts.size() : 0;
    try {
        // Secant search for the factor s at which the mixture of average * s equals bulkValue,
        // started from 1.0 and 1.1. The wanted bulkValue must therefore be set before the call.
        double s0 = 1.0, g0 = scaled(s0), s1 = s0 + 0.1;
        for (int pass = 0; pass < 100; ++pass) {
            const double g1 = scaled(s1);
            const double s2 = s1 - g1 * (s1 - s0) / (g1 - g0);
            if (std::fabs(s1 - s2) < 0.0001) {
                // The records already hold the values for s1, which is within 0.0001 of the next
                // estimate. Entries are appended, so the caller has to empty the pseudo table
                // beforehand.
                for (size_t i = 0; i < n && i < cutRecords.size(); ++i)
                    pseudoComponents.emplace_back(assay->cuts[i]->name, Real12DistributedProperty(cutRecords[i].value));
                return true;
            }
            // A step that would change the factor by more than a tenth is taken only to a tenth:
            // from 1.1 towards 2.1 the next trial is 1.2.
            const double next = std::fabs((s2 - s1) / (s1 + 1e-12)) > 0.1 ? s1 + 0.1 * (s2 - s1) : s2;
            g0 = g1;
            s0 = s1;
            s1 = next;
        }
    } catch (...) {
    }
    // Reached both after an exception and after 100 passes without agreement; the failure is told
    // by the return value and report, not thrown.
    report = kNoContributions;
    for (size_t i = 0; i < n; ++i) pseudoComponents.emplace_back(assay->cuts[i]->name, Real12DistributedProperty(-12321.0));
    return false;
}

void KYRDistributedProperty::RefreshComponentTable()
{
    NamedTexts table;
    if (assay != nullptr)
        for (const auto& light : assay->lights) {
            std::string value = "0.00000e+00";
            // The search does not stop at the first hit, so of several entries with one name the
            // last gives the value.
            for (const auto& [key, text] : components)
                if (key == light->name) value = text;
            table.emplace_back(light->name, value);
        }
    // Entries whose name is not that of a light end are dropped, and without an owner the table
    // becomes empty.
    components = std::move(table);
}

void KYRDistributedProperty::CalculateParameters()
{
    try {
        pseudoComponents.clear();
        cutRecords.clear();
        // Lets the code below run over an empty list when there is no owner, without a null check
        // at each use.
        static const std::vector<std::unique_ptr<KYROilCut>> kNoCuts;
        const auto& cuts = assay != nullptr ? assay->cuts : kNoCuts;
        // Percent data is brought to fractions, so x = 50 becomes 0.5 and the whole oil always
        // spans 0 to 1.
        const double divisor = basis == "VOLUMEPCT" || basis == "MASSPCT" || basis == "MOLEPCT" ? 100.0 : 1.0;
        KYRCurve data;
        for (const Point& p : points) data.addpoint(p.x / divisor, p.y);
        // Points edited out of order would make no curve.
        data.SortPointsByX();
        data.BuildInterpolation("LINEAR");
        // The points need not reach 0 and 1; the missing ends of the integral come from the
        // prolonged end segments.
        data.SetExtrapolation("LINEAR", "LINEAR");

        double Vt = 0.0, Wt = 0.0, Mt = 0.0;
        for (const auto& c : cuts) Vt += c->xvolume, Wt += c->xweight, Mt += c->xmol;

        // Cumulative share on the mixing basis to cumulative share on the
        // data basis, through the cut midpoints. One cut spans both wholly.
        KYRCurve map;
        if (cuts.size() < 2) {
            map.addpoint(0.0, 0.0);
            map.addpoint(1.0, 1.0);
        } else {
            // F and G are the totals before the cut, f and g its own shares. They live outside the
            // loop because ShareOf hands back the previous share for an unknown word.
            double F = 0.0, G = 0.0, f = 0.0, g = 0.0;
            for (const auto& c : cuts) {
                f = ShareOf(*c, basis, Vt, Wt, Mt, f);
                g = ShareOf(*c, basisMixRule, Vt, Wt, Mt, g);
                // If the first cut has 0.2 of the mixing basis and 0.3 of the data basis, it gives
                // (0.1, 0.15); a second with 0.4 and 0.3 gives (0.4, 0.45).
                map.addpoint(G + g / 2.0, F + f / 2.0);
                F += f, G += g;
            }
        }
        map.BuildInterpolation("LINEAR");
        map.SetExtrapolation("LINEAR", "LINEAR");

        // As the range has length 1, this integral is also the mean property of the whole oil on
        // the data basis.
        const double D = data.Integrate(0.0, 1.0);
        const char* symbol = ElementSymbol(name);
        double G = 0.0, g = 0.0, S = 0.0;
        for (const auto& c : cuts) {
            g = ShareOf(*c, basisMixRule, Vt, Wt, Mt, g);
            // The cut's limits are known on the mixing basis and translated to the data basis,
            // where the curve can be integrated.
            const double lo = map.Evaluate(G), hi = map.Evaluate(G + g);
            const double I = data.Integrate(lo, hi);
            // A cut of no width takes the curve's value where it sits.
            const double average = std::fabs(hi - lo) > 1e-14 ? I / (hi - lo) : data.Evaluate(lo);
            cutRecords.push_back({0.0, average, 0.0, g});
            G += g;
            if (type == "MIX1") S += std::pow(average, e1) * g;
            // The formula takes the integral over the cut, its contribution to the whole, and not
            // the average. The text is appended to what the cut's formula already holds.
            if (symbol != nullptr) c->formula += std::string(symbol) + " " + tov::CFormatExponent3(I, 14, 7) + " ";
        }

        // Chosen so that mixing the scaled averages gives D again. With e1 = e2 = 1, D = 10 and
        // averages 8 and 16 at equal shares, S is 12 and K 0.833, so the values 6.67 and 13.33 mix
        // to 10. Neither exponent may be zero.
        const double K = type == "MIX1" ? std::pow(std::pow(D, e1) / e2 / S, 1.0 / e1) : 1.0;
        // Records and cuts share their index, since exactly one record was added per cut in the
        // same order.
        auto addPseudo = [&](size_t i) { pseudoComponents.emplace_back(cuts[i]->name, Real12DistributedProperty(cutRecords[i].value)); };
        if (type == "MIX1" || type == "MIX2") {
            for (size_t i = 0; i < cutRecords.size(); ++i) {
                cutRecords[i].value = type == "MIX1" ? cutRecords[i].average * K : cutRecords[i].average;
                addPseudo(i);
            }
        } else if (type == "MIX3") {
            FitIndexScale();
        } else if (type == "MIX4" || type == "MIX5") {
            // The square root of a product grows in proportion to a common factor, so scaling by
            // bulkValue / Q makes the mixture equal bulkValue as it stood on entry. Averages 4 and
            // 9 at equal shares give Q = 6.25, and a bulkValue of 12.5 doubles both.
            double Q = 0.0;
            for (const CutRecord& a : cutRecords)
                for (const CutRecord& b : cutRecords) Q += std::sqrt(a.average * b.average) * a.fraction * b.fraction;
            for (size_t i = 0; i < cutRecords.size(); ++i) {
                cutRecords[i].value = cutRecords[i].average * bulkValue / Q;
                addPseudo(i);
            }
        }

        if (type == "MIX2") {
            if (D <= 0.0) MixTwoFailure(report, "Dmix is negative and mixing rule is ln based");
            // ln D is raised to the power e1 below, so it has to be positive, which means D above
            // 1.
            if (std::log(D) <= 0.0) MixTwoFailure(report, "lnDmix is negative and mixing rule is ln based with e1");
            // The MIX2 rule solved for its weighted sum: once the sum of ln(value * s)^e1 reaches
            // T, the mixture is D.
            const double T = std::pow(std::log(D), e1) / e2;
            double s = 1.0;
            bool settled = false;
            for (int k = 0; k < 100 && !settled; ++k) {
                double h = 0.0, dh = 0.0;
                for (const CutRecord& r : cutRecords) {
                    const double l = std::log(r.value * s);
                    h += std::pow(l, e1) * r.fraction;
                    // Derivative of the sum by s, needed for the Newton step: ln(value * s) itself
                    // has the derivative 1 / s.
                    dh += std::pow(l, e1 - 1.0) * (e1 / s) * r.fraction;
                }
                double next = s - (h - T) / dh;
                // A negative factor would have no logarithm, so the step falls back to half the
                // present factor: from 1.0 to 0.5.
                if (next < 0.0) next = s / 2.0;
                if (std::fabs(s - next) < 1e-6) {
                    for (size_t i = 0; i < cutRecords.size(); ++i) {
                        cutRecords[i].value *= s;
                        // The table was filled above with the unscaled averages, one entry per
                        // record, so the same index reaches the matching entry.
                        pseudoComponents[i].second = Real12DistributedProperty(cutRecords[i].value);
                    }
                    settled = true;
                } else {
                    s = next;
                }
            }
            // A step that turned into NaN fails both comparisons and uses up the passes, so it
            // ends here as well.
            if (!settled) MixTwoFailure(report, "results did not converge in 100 iterations");
        }

        RefreshComponentTable();
        std::vector<double> w;
        for (const CutRecord& r : cutRecords) w.push_back(r.fraction);
        // The bulk value is always recomputed from the final cut values. For an unknown rule Mix
        // returns 0, which then replaces the former value.
        bulkValue = Mix(w.data());
    } catch (const std::exception& e) {
        // The report keeps the bare message, while the exception carries it with the place
        // appended.
        report = e.what();
        throw KYRException(report + "in KYRDistributedProperty::CalculateParameters");
    } catch (...) {
        report = "Numerical error processing distribution " + name;
        throw KYRException(report + "in KYRDistributedProperty::CalculateParameters");
    }
}

void SetDistributionsOwner(KYRAssay& assay, const std::string& owner)
{
    if (assay.distributions.empty()) return;
    // The first distribution decides for the whole assay: if it has no such entry, nothing is
    // changed in the others either.
    const auto& first = assay.distributions.front()->components;
    bool named = false;
    for (const auto& entry : first) named = named || entry.first == "Owner";
    if (!named) return;
    for (auto& d : assay.distributions)
        for (auto& entry : d->components)
            if (entry.first == "Owner") {
                entry.second = owner;
                // Only the first such entry of each distribution is set, and a distribution
                // without one gets none added.
                break;
            }
}
