// User distributions of the oils of the package: records made from the oil
// manager's assays, listed, edited and mixed.
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVPureComponent.h"
#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "oil/OilManager.h"
#include "properties/framework/KYRThermoDistribution.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {
constexpr int kPackageUserDistributionsNotFound = -12321;
}  // namespace

// Makes one record per distribution of the assay, giving it the names the other look-ups match on
// and one value per compound of the package. Returns 0, also for an assay without distributions,
// and -1 when a std::exception stops the work.
int TOVPropertyPackage::AddOilUserDistributions(int oil, int assay)
{
    try {
        // Clearing the old records first makes a repeated call replace them instead of listing
        // them twice.
        RemoveDistributions(oil, assay);
        const auto& oils = oilManager_->Oils();
        if (oil < 0 || oil >= static_cast<int>(oils.size())) throw KYRException("Invalid oil position");
        const auto& assays = oils[static_cast<size_t>(oil)]->assays;
        if (assay < 0 || assay >= static_cast<int>(assays.size())) throw KYRException("Invalid assay position");
        const KYRAssay& source = *assays[static_cast<size_t>(assay)];
        for (const auto& d : source.distributions) {
            auto* record = new KYRThermoDistribution();
            tov::Owned<KYRThermoDistribution> owned = tov::MakeOwned(record);
            record->name = d->name;
            record->oilName = oils[static_cast<size_t>(oil)]->name;
            record->assayName = source.Name();
            record->basis = d->basis;
            record->mixingRule = d->type;
            record->parameterA = d->e1;
            record->parameterB = d->e2;
            record->package = this;
            for (int c = 0; c < GetCompoundCount(); ++c) {
                record->compoundNames.push_back(GetCompoundAt(c)->GetStringValueByName("Name"));
                record->values.push_back(0.0);
            }
            // Matches by name, since the assay's components need not follow the package's order.
            // Compounds the distribution does not mention keep 0, and components the package does
            // not hold are dropped.
            for (size_t k = 0; k < record->compoundNames.size(); ++k)
                for (const auto& [component, value] : d->components)
                    if (component == record->compoundNames[k]) {
                        record->values[k] = tov::CAtof(value.c_str());
                        break;
                    }
            distributions_.push_back(std::move(owned));
        }
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Records are matched by their names: a record of an oil deleted since has
// no position to compare.
void TOVPropertyPackage::RemoveDistributions(int oil, int assay)
{
    const auto& oils = oilManager_->Oils();
    if (oil < 0 || oil >= static_cast<int>(oils.size())) return;
    const KYROilNode& node = *oils[static_cast<size_t>(oil)];
    if (assay < 0 || assay >= static_cast<int>(node.assays.size())) return;
    const std::string assayName = node.assays[static_cast<size_t>(assay)]->Name();
    std::erase_if(distributions_, [&](const tov::Owned<KYRThermoDistribution>& record) {
        return record->oilName == node.name && record->assayName == assayName;
    });
}

namespace {

// Pads the record to count entries with the names of the package's compounds
// and 0 (a record made before compounds were appended is shorter).
void PadRecord(KYRThermoDistribution& record, const TOVPropertyPackage& package, int count)
{
    // The next missing index is the present length: a record of 3 values padded to 5 gets the
    // compounds at 3 and 4. A record already long enough is left alone.
    while (static_cast<int>(record.values.size()) < count) {
        const int c = static_cast<int>(record.values.size());
        const TOVPureComponent* compound = package.GetCompoundAt(c);
        // Brings the names to the length of the values first, so that the name pushed next lands
        // at the same index as its value.
        record.compoundNames.resize(record.values.size());
        record.compoundNames.push_back(compound != nullptr ? compound->GetStringValueByName("Name") : std::string());
        record.values.push_back(0.0);
    }
}

}  // namespace

// Run once the new compound is in the package at index, because the padding reads its name from
// there. Records that already reach past index do not change.
void DistributionsCompoundAdded(TOVPropertyPackage& package, int index)
{
    for (tov::Owned<KYRThermoDistribution>& record : package.UserDistributions()) PadRecord(*record, package, index + 1);
}

// Takes entry index out of the values and the names so that later entries move down with the
// compounds. The two lists are checked separately, and a record too short to hold the entry stays
// as it is.
void DistributionsCompoundDeleted(TOVPropertyPackage& package, int index)
{
    for (tov::Owned<KYRThermoDistribution>& record : package.UserDistributions()) {
        if (index < static_cast<int>(record->values.size())) record->values.erase(record->values.begin() + index);
        if (index < static_cast<int>(record->compoundNames.size()))
            record->compoundNames.erase(record->compoundNames.begin() + index);
    }
}

void DistributionsCompoundsSwapped(TOVPropertyPackage& package, int i, int j)
{
    // Both positions must exist before the swap: for 1 and 4 a record is padded to 5 entries.
    // Padded names are read from the package by position and then swapped, so they come out right
    // only while the package still has its old order. Neither index may be negative.
    const int reach = std::max(i, j) + 1;
    for (tov::Owned<KYRThermoDistribution>& record : package.UserDistributions()) {
        PadRecord(*record, package, reach);
        std::swap(record->values[static_cast<size_t>(i)], record->values[static_cast<size_t>(j)]);
        std::swap(record->compoundNames[static_cast<size_t>(i)], record->compoundNames[static_cast<size_t>(j)]);
    }
}

// Three fields per record with no separator at the end, so two records give six fields and no
// records give empty text.
std::string TOVPropertyPackage::GetUserDistributionNames() const
{
    std::string text;
    for (size_t i = 0; i < distributions_.size(); ++i) {
        const KYRThermoDistribution& r = *distributions_[i];
        text += r.name + ";" + r.oilName + ";" + r.assayName;
        if (i + 1 < distributions_.size()) text += ";";
    }
    return text;
}

// Needs the distribution both in the oil list and among the package's records. The oil and assay
// positions refer to the oil manager's lists, the entry position to the package's own. On failure
// all three stay at -12321.
bool TOVPropertyPackage::FindUserDistribution(const std::string& oil, const std::string& assay,
                                              const std::string& distribution, int& oilPosition,
                                              int& assayPosition, int& entryPosition) const
{
    oilPosition = assayPosition = entryPosition = kPackageUserDistributionsNotFound;
    bool listed = false;
    for (const auto& o : oilManager_->Oils()) {
        if (o->name != oil) continue;
        for (const auto& a : o->assays) {
            if (a->Name() != assay) continue;
            for (const auto& d : a->distributions) listed = listed || d->name == distribution;
        }
    }
    if (!listed) return false;
    // The entry is the package's own record: an assay that was never
    // installed has none.
    for (size_t r = 0; r < distributions_.size(); ++r) {
        const KYRThermoDistribution& record = *distributions_[r];
        if (record.oilName != oil || record.assayName != assay || record.name != distribution) continue;
        oilPosition = oilManager_->FindOil(oil);
        assayPosition = oilManager_->FindAssay(oilPosition, assay);
        entryPosition = static_cast<int>(r);
        return true;
    }
    return false;
}

std::string TOVPropertyPackage::GetUserDistributionIndexes(const std::string& oil, const std::string& assay,
                                                           const std::string& distribution) const
{
    int o, a, e;
    // The result can be ignored because the positions hold -12321 on failure, giving
    // -12321;-12321;-12321.
    FindUserDistribution(oil, assay, distribution, o, a, e);
    return tov::CFormat("%d;%d;%d", o, a, e);
}

// The oil list says where a distribution comes from; the record itself is
// found by its names, since positions in the two lists need not agree.
KYRThermoDistribution* TOVPropertyPackage::FindDistributionRecord(const std::string& oil, const std::string& assay,
                                                                  const std::string& distribution) const
{
    for (const tov::Owned<KYRThermoDistribution>& r : distributions_)
        if (r->oilName == oil && r->assayName == assay && r->name == distribution) return r.get();
    return nullptr;
}

// Seven fields (three names, basis, mixing rule and two parameters), then a name and a value per
// entry; two compounds give 11 fields. Empty text means not found, also when the record remains
// but the oil list no longer has the distribution.
std::string TOVPropertyPackage::GetUserDistributionData(const std::string& oil, const std::string& assay,
                                                        const std::string& distribution) const
{
    int o, a, e;
    if (!FindUserDistribution(oil, assay, distribution, o, a, e)) return "";
    const KYRThermoDistribution* r = FindDistributionRecord(oil, assay, distribution);
    if (r == nullptr) return "";
    std::string text = r->name + ";" + r->oilName + ";" + r->assayName + ";" + r->basis + ";" + r->mixingRule + ";" +
                       tov::CFormat("%12.5e;", r->parameterA) + tov::CFormat("%12.5e;", r->parameterB);
    for (size_t k = 0; k < r->values.size(); ++k) {
        const std::string name = k < r->compoundNames.size() ? r->compoundNames[k] : std::string();
        text += name + ";" + tov::CFormat(k + 1 < r->values.size() ? "%12.5e;" : "%12.5e", r->values[k]);
    }
    return text;
}

namespace {

// Both EditUserDistribution overloads end here. A null record or an index outside the values is
// ignored; otherwise the record is marked changed, even if the value is the same.
void EditRecord(KYRThermoDistribution* record, int k, double value)
{
    if (record == nullptr || k < 0 || k >= static_cast<int>(record->values.size())) return;
    record->values[k] = value;
    record->changed = 1;
}

}  // namespace

// entry is the third position from GetUserDistributionIndexes; it shifts when records before it
// are removed, so it has to be looked up again after that.
void TOVPropertyPackage::EditUserDistribution(int entry, int k, double value)
{
    if (entry < 0 || entry >= static_cast<int>(distributions_.size())) return;
    EditRecord(distributions_[entry].get(), k, value);
}

void TOVPropertyPackage::EditUserDistribution(const std::string& oil, const std::string& assay,
                                              const std::string& distribution, int k, double value)
{
    // Goes by the record's names alone, so unlike GetUserDistributionData it still works for an
    // oil no longer listed.
    EditRecord(FindDistributionRecord(oil, assay, distribution), k, value);
}

// Turns molar amounts into shares on the record's basis, scales them for a flow basis and hands
// them to the record's Mix. -12321 means no amounts, no such distribution or a zero sum to divide
// by.
double TOVPropertyPackage::CalculateUserDistribution(const std::string& assay, const std::string& distribution,
                                                     const std::string& oil, const double* amounts,
                                                     double total) const
{
    int o, a, e;
    if (amounts == nullptr || !FindUserDistribution(oil, assay, distribution, o, a, e)) return -12321.0;
    const KYRThermoDistribution* r = FindDistributionRecord(oil, assay, distribution);
    if (r == nullptr) return -12321.0;
    const int weightRow = FindCompoundDoublePropIndex("MolecularWeight");
    const int densityRow = FindCompoundDoublePropIndex("LiquidDensity@298");

    const std::string& basis = r->basis;
    const bool mass = basis == "MASS" || basis == "MASSFLOW";
    const bool volume = basis == "VOLUME" || basis == "VOLUMEFLOW";
    // amounts holds one value per compound of the package now; values it
    // does not reach count as no amount.
    const int n = static_cast<int>(r->values.size());
    const int given = GetCompoundCount();
    std::vector<double> s(n, 0.0);
    double sumA = 0.0, sumB = 0.0, sumC = 0.0;
    for (int i = 0; i < n && i < given; ++i) {
        const double x = amounts[i];
        const double m = CompoundDoubleValue(i, weightRow);
        const double rho = CompoundDoubleValue(i, densityRow);
        if (mass) {
            // With amounts 0.5 and 0.5 and weights 20 and 60, s becomes 10 and 30 and sumA 40, so
            // the shares are 0.25 and 0.75. For MASSFLOW with total 2 the scale is 80, giving 20
            // and 60.
            s[i] = m * x;
            sumA += s[i];
            sumB += s[i];
            sumC += m * x / rho;
        } else if (volume) {
            s[i] = m * x / rho;
            sumA += s[i];
            sumC += s[i];
            sumB += m * x;
        } else {
            // Any other basis takes the amounts as given; nothing is normalised.
            s[i] = x;
        }
    }
    if (mass || volume) {
        if (sumA == 0.0) return -12321.0;
        for (double& v : s) v /= sumA;
    }
    const double totalMass = total * sumB;
    const double totalVolume = sumB != 0.0 ? totalMass * sumC / sumB : 0.0;
    const double scale = basis == "MOLEFLOW"     ? total
                         : basis == "MASSFLOW"   ? totalMass
                         : basis == "VOLUMEFLOW" ? totalVolume
                                                 : 1.0;
    for (double& v : s) v *= scale;
    return r->Mix(s.data());
}
