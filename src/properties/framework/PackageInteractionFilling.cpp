// Replacing or extending the pair records of a package's matrix from a
// binary database file given by the host.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/CLocale.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/BinaryPairDatabase.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

int TOVPropertyPackage::ModifyInteractionMatrix(const std::string& matrixName, const std::string& databaseFile,
                                                int mode, std::string* why)
{
    if (mode < 0 || mode > 2) return -1;
    const TOVProperty* property = GetPropertyAt(FindPropertyByMatrixName(matrixName));
    TOVInteractionMatrix* matrix = property != nullptr ? property->GetMatrix() : nullptr;
    if (matrix == nullptr) return -1;

    std::string physCtesPath;
    GetTovDBPathStringFromConst(physCtesPath, "bin", "PhysCtes");
    // An unreadable file must not pass for an empty database: mode 0 would
    // otherwise wipe every record and still report success.
    std::vector<std::unique_ptr<TOVInteractionMatrixData>> records;
    std::string fault;
    if (!LoadPairFileRecords(databaseFile, physCtesPath, records, &fault)) {
        // A file that is there but does not hold what it must is refused as
        // a bad value is, not passed over.
        if (fault.empty()) return -1;
        if (why != nullptr) *why = fault;
        return -2;
    }

    // Every record is checked before the matrix changes, so a refused file
    // leaves it as it was.
    for (const std::unique_ptr<TOVInteractionMatrixData>& record : records)
        for (double v : record->values)
            if (!std::isfinite(v) || std::fabs(v) > kMaxPairParameter) {
                if (why != nullptr)
                    *why = "the pair " + record->firstIdentifier + " / " + record->secondIdentifier + " has the value " +
                           tov::CFormat("%.17g", v) + ", not a finite number of magnitude at most 1e+10";
                return -2;
            }
    if (mode == 0) matrix->ClearRecords();
    for (std::unique_ptr<TOVInteractionMatrixData>& record : records) {
        const std::string& a = record->firstIdentifier;
        const std::string& b = record->secondIdentifier;
        if (mode == 1 && matrix->FindRecord(a, b) >= 0) continue;
        if (mode == 2)
            for (int r = matrix->FindRecord(a, b); r >= 0; r = matrix->FindRecord(a, b)) matrix->DeleteRecord(r);
        matrix->AppendRecord(std::move(record));
    }
    return 0;
}
