// The user distributions of an assay (look-ups by name, texts, calculation)
// and the cut formulas estimated from the element distributions among them.
#include <algorithm>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/WordTokenizer.h"
#include "oil/KYRAssay.h"

// Entries without the process flag are skipped and keep whatever they hold.
void KYRAssay::CalculateDistributions()
{
    for (auto& d : distributions)
        if (d->process) d->CalculateParameters();
}

// The pointer is borrowed from the list, which keeps ownership; it is null when no entry has the
// name.
KYRDistributedProperty* KYRAssay::FindDistribution(const std::string& name) const
{
    const int k = FindDistributionIndex(name);
    return k < 0 ? nullptr : distributions[static_cast<size_t>(k)].get();
}

// Names are compared exactly, case included, and the first of several equal names wins. Callers
// test for a negative index.
int KYRAssay::FindDistributionIndex(const std::string& name) const
{
    for (size_t i = 0; i < distributions.size(); ++i)
        if (distributions[i]->name == name) return static_cast<int>(i);
    return -12321;
}

// Takes out just the first match, so a later entry of the same name becomes the one found; an
// unknown name changes nothing.
void KYRAssay::DeleteDistribution(const std::string& name)
{
    const int k = FindDistributionIndex(name);
    if (k >= 0) distributions.erase(distributions.begin() + k);
}

bool KYRAssay::HasMatchingDistribution(const KYRDistributedProperty& d) const
{
    return std::any_of(distributions.begin(), distributions.end(), [&](const auto& own) { return own->Matches(d); });
}

// A semicolon follows each name, the last one too: names A and B give "A;B;".
std::string KYRAssay::DistributionNames(const std::string& filter) const
{
    std::string names;
    for (const auto& d : distributions)
        if (filter == "All" || d->specialInstruction == filter) names += d->name + ";";
    return names;
}

std::string KYRAssay::DistributionText(const std::string& kind, const std::string& name) const
{
    const KYRDistributedProperty* d = FindDistribution(name);
    return d != nullptr ? d->Text(kind) : std::string();
}

std::string KYRAssay::DistributionCurveText(const std::string& name) const
{
    const KYRDistributedProperty* d = FindDistribution(name);
    return d != nullptr && d->process ? d->CurveText() : std::string();
}

namespace {

struct Element {
    const char* symbol;
    double atomicWeight;
};

// In the order the formulas are written.
constexpr Element kElements[] = {{"C", 12.011}, {"H", 1.0079}, {"N", 14.0067}, {"O", 15.9994}, {"S", 32.06}};
constexpr int kElementCount = 5;

}  // namespace

// The formula field comes in as words of element symbol and mass amount and goes out as a formula
// scaled to the cut's molecular weight. C 84 H 14 gives 6.994 and 13.890 moles, so 1.986 H per C
// and W = 14.013; at mw 140.13 k is 10, hence C 10 and H 19.86.
void KYRAssay::EstimateFormulas()
{
    if (bulkValue[kBulkEstimateFormula] != "YES") {
        for (auto& cut : cuts) cut->formula.clear();
        return;
    }
    for (auto& cut : cuts) {
        // -1 marks an element the text does not mention; the tests for n > 0 below then skip it.
        double n[kElementCount] = {-1.0, -1.0, -1.0, -1.0, -1.0};
        double total = 0.0;
        size_t at = 0;
        for (std::string word = WordTokenizer::NextWord(cut->formula, at); !word.empty();
             word = WordTokenizer::NextWord(cut->formula, at)) {
            for (int e = 0; e < kElementCount; ++e)
                if (word == kElements[e].symbol) {
                    // Reading the amount here moves at past it, so the outer loop goes on with the
                    // next symbol.
                    n[e] = tov::CAtof(WordTokenizer::NextWord(cut->formula, at).c_str()) / kElements[e].atomicWeight;
                    total += n[e];
                }
        }
        if (!(total > 0.0)) continue;
        // Carbon is the reference atom when the cut has any; a carbon amount
        // of 0 would divide every count by zero.
        double r = n[0];
        if (!(r > 0.0))
            for (double v : n) r = v > r ? v : r;
        double W = 0.0;
        for (int e = 0; e < kElementCount; ++e)
            if (n[e] > 0.0) W += n[e] * kElements[e].atomicWeight / r;
        // W is the mass per reference atom, so k is the number of reference atoms in one molecule.
        const double k = cut->mw / W;
        std::string formula;
        for (int e = 0; e < kElementCount; ++e)
            if (n[e] > 0.0) formula += kElements[e].symbol + tov::CFormatExponent3(n[e] / r * k, 14, 7);
        cut->formula = formula;
    }
}
