#include "compounds/UnifacGroupDatabase.h"

#include <cstddef>

#include "compounds/KYRDataManager.h"
#include "foundation/CLocale.h"
#include "foundation/PkgPreferences.h"

namespace {

constexpr int32_t kMissingInteger = -12321;
constexpr double kMissingReal = -12321.0;

// Leading integer of the text; the missing marker when it holds none or one
// beyond 32 bits.
int32_t ReadInteger(const std::string& text)
{
    const char* end = nullptr;
    const long value = tov::CStrtol(text.c_str(), &end);
    if (end == text.c_str() || value > 2147483647L || value < -2147483647L) return kMissingInteger;
    return static_cast<int32_t>(value);
}

double ReadReal(const std::string& text)
{
    const char* end = nullptr;
    const double value = tov::CStrtod(text.c_str(), &end);
    return end == text.c_str() ? kMissingReal : value;
}

}  // namespace

int32_t LoadUnifacDatabaseFromFiles(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                                    const std::string& databaseName, std::vector<TovGroupElement>& elements,
                                    std::vector<TovUnifacGroupPair>& pairs, std::string& message,
                                    const std::string& groupBasePath, const std::string& physCtesPath)
{
    try {
        KYRDataManager manager;
        KYRDataManager::ReadPhysCtesFile(physCtesPath, manager);
        // A missing table would leave the model with groups but no
        // parameters (or none at all) while reporting success; the caller
        // must learn of it and take its other source.
        if (!KYRDataManager::LoadGroupDatabases(manager, groupBasePath)) {
            message = "Failed to access database " + databaseName;
            return kUnifacDatabaseFailed;
        }

        // Converted into local tables first, so that a failure appends nothing.
        std::vector<TovUnifacGroup> newGroups;
        newGroups.reserve(manager.UnifacGroups().size());
        for (const UnifacGroupRecord& r : manager.UnifacGroups()) {
            TovUnifacGroup g;
            g.mainGroup = ReadInteger(r.MainGroup);
            g.subGroup = ReadInteger(r.SubGroup);
            g.R = ReadReal(r.Rvalue);
            g.Q = ReadReal(r.Qvalue);
            g.mainName = r.MainName;
            g.subName = r.SubName;
            g.atomicStructure = r.AtomicStr;
            g.example = r.Example;
            g.jobackStructure = r.JobackStr;
            g.spare1 = ReadInteger(r.Spare1);
            g.spare2 = ReadInteger(r.Spare2);
            newGroups.push_back(std::move(g));
        }
        std::vector<TovJobackGroup> newJoback;
        newJoback.reserve(manager.JobackGroups().size());
        for (const JobackRecord& r : manager.JobackGroups()) {
            TovJobackGroup j;
            j.id = ReadInteger(r.JobackID);
            j.name = r.GroupName;
            j.atomicStructure = r.AtomicStr;
            j.Tc = ReadReal(r.Tc);
            j.Pc = ReadReal(r.Pc);
            j.Vc = ReadReal(r.Vc);
            j.Tb = ReadReal(r.Tb);
            j.Tf = ReadReal(r.Tf);
            j.Hf = ReadReal(r.Hf);
            j.Gf = ReadReal(r.Gf);
            j.Cpa = ReadReal(r.Cpa);
            j.Cpb = ReadReal(r.Cpb);
            j.Cpc = ReadReal(r.Cpc);
            j.Cpd = ReadReal(r.Cpd);
            newJoback.push_back(std::move(j));
        }
        std::vector<TovGroupElement> newElements;
        newElements.reserve(manager.Elements().size());
        for (const ElementRecord& r : manager.Elements()) {
            TovGroupElement e;
            e.id = ReadInteger(r.ID);
            e.symbol = r.Symbol;
            e.atomicWeight = ReadReal(r.JPCRD531);
            e.spare1 = ReadInteger(r.Spare1);
            e.spare2 = ReadInteger(r.Spare2);
            newElements.push_back(std::move(e));
        }
        std::vector<TovUnifacGroupPair> newPairs;
        newPairs.reserve(manager.UnifacBinaries().size());
        for (const BinaryRecord& r : manager.UnifacBinaries()) {
            TovUnifacGroupPair p;
            p.firstGroup = ReadInteger(r.Name1);
            p.secondGroup = ReadInteger(r.Name2);
            p.aij = ReadReal(r.aij);
            p.aji = ReadReal(r.aji);
            p.bij = ReadReal(r.bij);
            p.bji = ReadReal(r.bji);
            p.cij = ReadReal(r.cij);
            p.cji = ReadReal(r.cji);
            newPairs.push_back(p);
        }

        groups.reserve(groups.size() + newGroups.size());
        jobackGroups.reserve(jobackGroups.size() + newJoback.size());
        elements.reserve(elements.size() + newElements.size());
        pairs.reserve(pairs.size() + newPairs.size());
        for (TovUnifacGroup& g : newGroups) groups.push_back(std::move(g));
        for (TovJobackGroup& j : newJoback) jobackGroups.push_back(std::move(j));
        for (TovGroupElement& e : newElements) elements.push_back(std::move(e));
        pairs.insert(pairs.end(), newPairs.begin(), newPairs.end());
        return 0;
    } catch (...) {
        message = "Failed to access database " + databaseName;
        return kUnifacDatabaseFailed;
    }
}

int32_t LoadUnifacDatabase(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                           const std::string& databaseName, std::vector<TovGroupElement>& elements,
                           std::vector<TovUnifacGroupPair>& pairs, std::string& message)
{
    std::string basePath;
    std::string physCtesPath;
    GetTovDBPathStringFromConst(basePath, "", "KYRUnifac");
    GetTovDBPathStringFromConst(physCtesPath, "bin", "PhysCtes");
    return LoadUnifacDatabaseFromFiles(groups, jobackGroups, databaseName, elements, pairs, message, basePath,
                                       physCtesPath);
}
