/*
 * Keeps an assay's basic state consistent: its default slots and ranges, the three flows, the
 * links to blend parents, clearing and copying. Bulk values are held as text beside a "YES" or
 * "NO" flag, with "-12321" for not set, and the flow methods parse that text on each run.
 * FixUpFlows and RefreshFlows share one conversion but treat bad input differently. Clear reads
 * the flags to decide which slots return to their defaults.
 */
#include "oil/KYRAssay.h"

#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/WordTokenizer.h"
#include "foundation/numerics/KYRCurve.h"
#include "oil/OilText.h"

namespace {

// Every type but "MASS" and "MOLE" is a standard liquid volume.
void DeriveFlows(KYRAssay& a, const std::string& type, double F, double M, double D)
{
    // With F = 1000, M = 200 and D = 800, a mass basis gives 5 for the moles and 1.25 for the
    // volume.
    if (type == "MASS") {
        a.massFlow = F;
        a.moleFlow = F / M;
        a.volumeFlow = F / D;
    } else if (type == "MOLE") {
        a.moleFlow = F;
        // The mass must be set before the line that divides it: 5 moles at M = 200 give 1000, then
        // 1.25 at D = 800.
        a.massFlow = M * F;
        a.volumeFlow = a.massFlow / D;
    } else {
        a.volumeFlow = F;
        a.massFlow = D * F;
        a.moleFlow = a.massFlow / M;
    }
}

}  // namespace

KYRAssay::KYRAssay(KYROilNode* owner, bool recallMode) : oil(owner)
{
    OilDebug(kAssayLoggerName, "KYRAssay::KYRAssay");
    if (!recallMode) {
        for (int i = 0; i < kAssayBulkCount; ++i) {
            bulkValue[i] = AssayBulkDefaults[i];
            bulkSpecified[i] = "NO";
        }
        AddDefaultRanges();
    }
}

// Defined here because the header only forward-declares KYRCurve, and destroying the curve lists
// needs the complete type.
KYRAssay::~KYRAssay() { Clear(); }

void KYRAssay::AddDefaultRanges()
{
    // Each range starts where the one before ends, so the set has no gaps. The ranges are
    // appended, so a second call would duplicate them.
    ranges.push_back(std::make_unique<KYRRange>("Range-1", "28", "310.93", "700.15"));
    ranges.push_back(std::make_unique<KYRRange>("Range-2", "8", "700.15", "922.15"));
    ranges.push_back(std::make_unique<KYRRange>("Range-3", "4", "922.15", "1144.26"));
}

void KYRAssay::SetBulk(int slot, const std::string& value)
{
    bulkValue[slot] = value;
    // The comparison is textual: "-12321.0" would count as set.
    bulkSpecified[slot] = value == "-12321" ? "NO" : "YES";
}

void KYRAssay::FixUpFlows()
{
    const double F = tov::CAtof(bulkValue[kBulkFlowValue].c_str());
    // NaN needs its own test because NaN < 0.0 is false. The unset marker is negative and is
    // refused too, while a flow of 0 passes.
    if (F < 0.0 || std::isnan(F)) throw KYRException("Invalid Flow Value in  KYRAssay::FixUpFlows()");
    const std::string& type = bulkValue[kBulkFlowType];
    if (type != "MASS" && type != "MOLE" && type != "STDVOLUME")
        throw KYRException("Undefined flow type in KYRAssay::FixUpFlows()");
    const double M = tov::CAtof(bulkValue[kBulkMW].c_str());
    const double D = tov::CAtof(bulkValue[kBulkLD60].c_str());
    // A zero or unreadable MW or LD60 would give infinite flows.
    if (!(std::isfinite(M) && std::isfinite(D)) || M == 0.0 || D == 0.0)
        throw KYRException("Invalid Flow Value in  KYRAssay::FixUpFlows()");
    DeriveFlows(*this, type, F, M, D);
}

void KYRAssay::RefreshFlows()
{
    const double F = tov::CAtof(bulkValue[kBulkFlowValue].c_str());
    const double M = tov::CAtof(bulkValue[kBulkMW].c_str());
    const double D = tov::CAtof(bulkValue[kBulkLD60].c_str());
    // The three flows become undefined together, so no stale flow stays beside a marker.
    if (bulkValue[kBulkFlowValue] == "-12321" || M == -12321.0 || D == -12321.0) {
        moleFlow = massFlow = volumeFlow = -12321.0;
        return;
    }
    const std::string& type = bulkValue[kBulkFlowType];
    DeriveFlows(*this, type, F, M, D);
}

std::string KYRAssay::GetComponentComposition() const
{
    std::string text;
    for (const auto& light : lights) text += light->name + ";" + tov::CFormatExponent3(light->moleFraction, 14, 7) + ";";
    for (const auto& cut : cuts) text += cut->name + ";" + tov::CFormatExponent3(cut->xmol, 14, 7) + ";";
    return text;
}

void KYRAssay::MarkParentChanged(const std::string& assayName)
{
    if (FindTextIndex(parentAssays, assayName) >= 0) parentChanged = true;
}

void KYRAssay::RemoveParent(const std::string& assayName)
{
    const int found = FindTextIndex(parentAssays, assayName);
    if (found < 0) return;
    const auto k = static_cast<size_t>(found);
    parentAssays.erase(parentAssays.begin() + found);
    // The three parent lists run parallel by index, but the flow and basis lists may be shorter,
    // hence the size checks.
    if (k < parentFlows.size()) parentFlows.erase(parentFlows.begin() + found);
    if (k < parentBasis.size()) parentBasis.erase(parentBasis.begin() + found);
    parentChanged = true;
}

void KYRAssay::ClearCurves() { curves.clear(); }

void KYRAssay::Clear()
{
    tcurve.clear();
    mcurve.clear();
    dcurve.clear();
    lights.clear();
    chromo.clear();
    // The default ranges are not put back here; that takes a call to AddDefaultRanges.
    ranges.clear();
    cuts.clear();
    ClearCurves();
    workingCurves.clear();
    distributions.clear();
    densityVsT.clear();
    for (std::vector<double>* a : {&matter, &cumMatter, &nbp, &ald, &amw, &massFrac, &moleFrac, &volFrac, &cumVol,
                                   &cumMass, &cumMole})
        a->clear();
    boilingGaps.clear();
    cutBoundaries.clear();
    // Values computed into slots flagged "NO" are dropped, while those flagged "YES" survive.
    for (int i = 0; i < kAssayBulkCount; ++i)
        if (bulkSpecified[i] == "NO") bulkValue[i] = AssayBulkDefaults[i];
}

void KYRAssay::SetCutsOwner(const std::string& owner)
{
    if (cuts.empty()) return;
    const auto& first = cuts.front()->stringProperties;
    size_t p = 0;
    while (p < first.size() && first[p].first != "Owner") ++p;
    if (p == first.size()) return;
    // Every cut at the first cut's position, whatever it names there.
    for (auto& cut : cuts)
        if (p < cut->stringProperties.size()) cut->stringProperties[p].second = owner;
}

std::unique_ptr<KYRAssay> CopyAssay(const KYRAssay& source)
{
    // Recall mode leaves the shell without default ranges, which would otherwise precede the
    // recalled ones. Both assays point to the same oil node.
    auto copy = std::make_unique<KYRAssay>(source.oil, true);
    WordTokenizer reader(source.Store());
    copy->Recall(reader);
    return copy;
}
