/*
 * Holds the data of one cut, converts it to and from tagged words, and evaluates its temperature
 * correlations. Two tables pair a tag with a pointer to member; Store and operator== walk them and
 * Recall searches them, so a real field entered in a table is written, read and compared without
 * further code. The texts, liqtconEq and the property lists are handled one by one in those three
 * methods and must be kept in step by hand. The correlation methods only read the fields and keep
 * no state between calls.
 */
#include "oil/KYROilCut.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"
#include "oil/OilText.h"

namespace {

struct CutRealField {
    const char* tag;
    double KYROilCut::*field;
};

// In the order of the stored text; "liqtconEq" sits between the two groups.
constexpr CutRealField kLeadingReals[] = {
    {"xmol", &KYROilCut::xmol},
    {"xweight", &KYROilCut::xweight},
    {"xvolume", &KYROilCut::xvolume},
    {"nbp", &KYROilCut::nbp},
    {"ld60", &KYROilCut::ld60},
    {"ld25", &KYROilCut::ld25},
    {"mw", &KYROilCut::mw},
    {"tc", &KYROilCut::tc},
    {"pc", &KYROilCut::pc},
    {"vc", &KYROilCut::vc},
    {"w", &KYROilCut::w},
    {"cpa", &KYROilCut::cpa},
    {"cpb", &KYROilCut::cpb},
    {"cpc", &KYROilCut::cpc},
    {"cpd", &KYROilCut::cpd},
    {"cpe", &KYROilCut::cpe},
    {"cptmin", &KYROilCut::cptmin},
    {"cptmax", &KYROilCut::cptmax},
    {"visca", &KYROilCut::visca},
    {"viscb", &KYROilCut::viscb},
    {"viscc", &KYROilCut::viscc},
    {"viscd", &KYROilCut::viscd},
    {"visctmin", &KYROilCut::visctmin},
    {"visctmax", &KYROilCut::visctmax},
    {"rackettA", &KYROilCut::rackettA},
    {"rackettB", &KYROilCut::rackettB},
    {"rackettN", &KYROilCut::rackettN},
    {"rackettTc", &KYROilCut::rackettTc},
    {"rackettTmin", &KYROilCut::rackettTmin},
    {"rackettTmax", &KYROilCut::rackettTmax},
    {"liqtconA", &KYROilCut::liqtconA},
    {"liqtconB", &KYROilCut::liqtconB},
    {"liqtconC", &KYROilCut::liqtconC},
    {"liqtconTmin", &KYROilCut::liqtconTmin},
    {"liqtconTmax", &KYROilCut::liqtconTmax},
};
// Kept apart from the leading table so that Store can put liqtconEq between the two loops; moving
// an entry changes the stored text, though Recall accepts the tags in any order.
constexpr CutRealField kTrailingReals[] = {
    {"surtenA", &KYROilCut::surtenA},
    {"surtenB", &KYROilCut::surtenB},
    {"surtenN", &KYROilCut::surtenN},
    {"surtenTmax", &KYROilCut::surtenTmax},
    {"surtenTmin", &KYROilCut::surtenTmin},
};

struct ListField {
    const char* tag;
    KYROilCut::NamedTexts KYROilCut::*field;
};
constexpr ListField kLists[] = {
    {"stringPropertySize", &KYROilCut::stringProperties},
    {"longPropertySize", &KYROilCut::longProperties},
    {"doublePropertySize", &KYROilCut::doubleProperties},
};

// Finds the real field that an opening word announces: "Begintc" leaves the tag "tc", which
// selects KYROilCut::tc. A word without the prefix, or with a tag in neither table, gives nullptr,
// and Recall then tries the property lists.
const CutRealField* FindReal(const std::string& word)
{
    // A word shorter than five characters compares unequal here, so substr(5) is reached only when
    // it cannot throw.
    if (word.compare(0, 5, "Begin") != 0) return nullptr;
    const std::string tag = word.substr(5);
    for (const CutRealField& f : kLeadingReals)
        if (tag == f.tag) return &f;
    for (const CutRealField& f : kTrailingReals)
        if (tag == f.tag) return &f;
    return nullptr;
}

}  // namespace

KYROilCut::KYROilCut() { OilDebug(kCutLoggerName, "KYROilCut::KYROilCut()"); }

KYROilCut::~KYROilCut() { OilDebug(kCutLoggerName, "KYROilCut::~KYROilCut()"); }

std::string KYROilCut::Store() const
{
    OilDebug(kCutLoggerName, "KYROilCut::Store");
    std::string text = tov::StoreKeyedText("name", name) + tov::StoreKeyedText("family", family);
    for (const CutRealField& f : kLeadingReals) text += tov::StoreKeyedReal(f.tag, this->*f.field);
    // Written through the real-number writer although the field is an int; Recall turns the word
    // back into an int with TruncatedIntWord.
    text += tov::StoreKeyedReal("liqtconEq", static_cast<double>(liqtconEq));
    for (const CutRealField& f : kTrailingReals) text += tov::StoreKeyedReal(f.tag, this->*f.field);
    text += tov::StoreKeyedText("formula", formula);
    for (const ListField& l : kLists) {
        const NamedTexts& pairs = this->*l.field;
        // The pairs follow their count with no closing tag of their own, so the count is what
        // tells Recall where the list ends.
        text += tov::StoreKeyedText(l.tag, tov::CFormat("%d", static_cast<int>(pairs.size())));
        for (const auto& [key, value] : pairs) text += tov::StoreWord(key) + tov::StoreWord(value);
    }
    return text;
}

// Dispatches on each opening word, so the fields may come in any order and one whose tag is absent
// keeps its present value. Words that match nothing are skipped one at a time.
void KYROilCut::Recall(WordTokenizer& reader)
{
    OilDebug(kCutLoggerName, "KYROilCut::Recall");
    for (std::string word = reader.NextWord(); !word.empty() && word != "EndCmp"; word = reader.NextWord()) {
        if (word == "Beginname") {
            name = tov::ReadStoredValue(reader, "Endname");
        } else if (word == "Beginfamily") {
            family = tov::ReadStoredValue(reader, "Endfamily");
        } else if (word == "Beginformula") {
            formula = tov::ReadStoredValue(reader, "Endformula");
        } else if (word == "BeginliqtconEq") {
            liqtconEq = TruncatedIntWord("liqtconEq", reader.ReadUntil("EndliqtconEq"));
        } else if (const CutRealField* f = FindReal(word)) {
            // A cut's numbers become compound data when it is installed:
            // none may be NaN or infinite.
            this->*f->field = FiniteWord(f->tag, reader.ReadUntil(std::string("End") + f->tag));
        } else {
            for (const ListField& l : kLists) {
                if (word != std::string("Begin") + l.tag) continue;
                const long count = ReadCount(reader, std::string("End") + l.tag);
                // Remembers the size before reading, so that the check below covers only the pairs
                // from this position on.
                const size_t first = (this->*l.field).size();
                ReadNamedPairs(reader, count, this->*l.field);
                // Only this list has values that must be finite numbers. The result of FiniteWord
                // is dropped because the pairs stay stored as text; the call serves purely as a
                // check.
                if (l.field == &KYROilCut::doubleProperties)
                    for (size_t i = first; i < doubleProperties.size(); ++i)
                        FiniteWord(doubleProperties[i].first, doubleProperties[i].second);
                break;
            }
        }
    }
}

// With rackettA 300, rackettB 0.25, rackettN 0.5 and rackettTc 400, T = 300 gives x = 0.25, the
// power 0.5 and the result 300 * 0.25^-0.5 = 600. The negated comparisons in the guard also turn
// away NaN fields.
double KYROilCut::LiquidDensityAt(double T) const
{
    // Unset fields (-12321) would give a NaN.
    if (!(rackettTc > 0.0) || !(rackettA > 0.0) || !(rackettB > 0.0)) return -12321.0;
    const double x = 1.0 - T / rackettTc;
    // A negative x raised to a fractional rackettN would be NaN, so the value for x = 0 is held
    // from rackettTc upwards.
    if (x <= 0.0) return rackettA;
    return rackettA * std::pow(rackettB, -std::pow(x, rackettN));
}

double KYROilCut::LiquidThermalConductivity(double T, double a, double b, double c) const
{
    const double A = a * liqtconA, B = b * liqtconB, C = c * liqtconC;
    auto k = [&](double t) { return A + t * (B + t * C); };
    double value;
    // Outside the limits the value at the limit is extended with the slope there, B + 2 C t. With
    // A = 1, B = -0.002, C = 0.000001 and liqtconTmax = 500, the limit gives 0.25 and slope
    // -0.001, so T = 600 yields 0.15.
    if (T < liqtconTmin)
        value = k(liqtconTmin) + (B + 2.0 * C * liqtconTmin) * (T - liqtconTmin);
    else if (T > liqtconTmax)
        value = k(liqtconTmax) + (B + 2.0 * C * liqtconTmax) * (T - liqtconTmax);
    else
        value = k(T);
    // The tangent can run below zero far from the limits: in the same example T = 800 gives -0.05,
    // returned as 0.
    return value < 0.0 ? 0.0 : value;
}

// Nested form of the quartic, which needs no powers of T. T is not limited to cptmin and cptmax
// here.
double KYROilCut::IdealGasHeatCapacityAt(double T) const
{
    return cpa + T * (cpb + T * (cpc + T * (cpd + T * cpe)));
}

// Reals are compared exactly, without tolerance, so a NaN in one of them makes a cut unequal even
// to itself. The property lists compare as text and in order: "1" and "1.0" differ.
bool KYROilCut::operator==(const KYROilCut& other) const
{
    if (name != other.name || family != other.family || formula != other.formula) return false;
    if (liqtconEq != other.liqtconEq) return false;
    for (const CutRealField& f : kLeadingReals)
        if (!(this->*f.field == other.*f.field)) return false;
    for (const CutRealField& f : kTrailingReals)
        if (!(this->*f.field == other.*f.field)) return false;
    return stringProperties == other.stringProperties && longProperties == other.longProperties &&
           doubleProperties == other.doubleProperties;
}
