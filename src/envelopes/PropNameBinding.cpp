/*
 * Links records to package compounds by comparing each compound's CASN text with the record keys
 * and storing the compound's index in the first match.
 */
#include "envelopes/PropNameBinding.h"

#include "properties/framework/TOVPropertyPackage.h"

void ResolvePropNameBindings(std::vector<PropNameBinding>& records, const TOVPropertyPackage& package, bool resetFirst,
                             std::vector<int>* positions)
{
    if (resetFirst)
        for (PropNameBinding& r : records) r.SetIndex(PropNameBinding::kNotFound);
    const int n = package.GetCompoundCount();
    if (positions != nullptr) positions->assign(static_cast<size_t>(n > 0 ? n : 0), PropNameBinding::kNotFound);
    const int casRow = package.GetStringConstantIndex("CASN");
    // Without a CASN row the records keep what the reset left, and positions is already sized and
    // filled with kNotFound.
    if (casRow < 0) return;
    for (int j = 0; j < n; ++j) {
        const std::string& cas = package.CompoundStringValue(casRow, j);
        for (size_t k = 0; k < records.size(); ++k)
            if (records[k].Key() == cas) {
                records[k].SetIndex(j);
                if (positions != nullptr) (*positions)[static_cast<size_t>(j)] = static_cast<int>(k);
                break;
            }
    }
}
