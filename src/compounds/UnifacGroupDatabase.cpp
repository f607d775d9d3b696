#include "compounds/UnifacGroupDatabase.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "compounds/KYRDataManager.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/DataFileText.h"
#include "foundation/FileStamp.h"
#include "foundation/PkgPreferences.h"
#include "platform/PathUtils.h"

namespace {

constexpr int32_t kMissingInteger = -12321;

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
    return end == text.c_str() ? kUndefinedValue : value;
}

constexpr const char* kGroupFileSuffixes[] = {"-aw.bin", "-jo.bin", "-ag.bin", "-u5.bin"};

// Whether any of the four group files is there: with none, the model takes
// its other source; with any, they must hold their tables.
bool AnyGroupFile(const std::string& groupBasePath)
{
    return std::any_of(std::begin(kGroupFileSuffixes), std::end(kGroupFileSuffixes), [&](const char* suffix) {
        return tov::platform::FileExists(tov::platform::ResolveCaseInsensitive(groupBasePath + suffix));
    });
}

// The four tables as converted once, with the stamps of the files they came
// from; later loads copy them while no file changed. The stamps move on as
// they are checked (under the cache lock).
struct ParsedUnifacTables {
    mutable std::vector<FileStamp> stamps;
    std::vector<TovUnifacGroup> groups;
    std::vector<TovJobackGroup> joback;
    std::vector<TovGroupElement> elements;
    std::vector<TovUnifacGroupPair> pairs;
};

std::vector<FileStamp> StampsOf(const std::string& groupBasePath, const std::string& physCtesPath)
{
    std::vector<FileStamp> stamps{StampOfFile(physCtesPath)};
    for (const char* suffix : kGroupFileSuffixes) stamps.push_back(StampOfFile(groupBasePath + suffix));
    return stamps;
}

bool StampsStillMatch(std::vector<FileStamp>& stamps, const std::string& groupBasePath,
                      const std::string& physCtesPath)
{
    if (stamps.size() != 1 + std::size(kGroupFileSuffixes) || !FileStillMatches(stamps[0], physCtesPath)) return false;
    for (size_t k = 0; k < std::size(kGroupFileSuffixes); ++k)
        if (!FileStillMatches(stamps[k + 1], groupBasePath + kGroupFileSuffixes[k])) return false;
    return true;
}

std::mutex& UnifacCacheLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::pair<std::string, std::string>, std::shared_ptr<const ParsedUnifacTables>>& UnifacCache()
{
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const ParsedUnifacTables>> cache;
    return cache;
}

// Why the four tables read are not what the group files must hold, naming
// the file: a table without records, or a number field whose text is no
// number (an empty one reads as the missing marker); "" when they are.
std::string GroupTablesFault(const KYRDataManager& manager, const std::string& groupBasePath)
{
    const auto file = [&](int k) { return "the group file " + groupBasePath + kGroupFileSuffixes[k]; };
    const auto real = [](const std::string* text) { return text->empty() || IsWholeFiniteNumber(*text); };
    const auto integer = [](const std::string* text) { return text->empty() || IsWholeInteger(*text); };
    const auto record = [](std::size_t r) { return " in record " + tov::CFormat("%zu", r + 1); };
    const std::size_t sizes[] = {manager.Elements().size(), manager.JobackGroups().size(),
                                 manager.UnifacGroups().size(), manager.UnifacBinaries().size()};
    for (int k = 0; k < 4; ++k)
        if (sizes[k] == 0) return file(k) + " holds no records";
    for (std::size_t r = 0; r < sizes[0]; ++r) {
        const ElementRecord& e = manager.Elements()[r];
        if (!integer(&e.ID) || !real(&e.JPCRD531)) return file(0) + " holds no number where one is read" + record(r);
    }
    for (std::size_t r = 0; r < sizes[1]; ++r) {
        const JobackRecord& j = manager.JobackGroups()[r];
        const std::string* const values[] = {&j.Tc, &j.Pc, &j.Vc, &j.Tb, &j.Tf, &j.Hf, &j.Gf,
                                             &j.Cpa, &j.Cpb, &j.Cpc, &j.Cpd};
        if (!integer(&j.JobackID) || !std::all_of(std::begin(values), std::end(values), real))
            return file(1) + " holds no number where one is read" + record(r);
    }
    for (std::size_t r = 0; r < sizes[2]; ++r) {
        const UnifacGroupRecord& g = manager.UnifacGroups()[r];
        if (!integer(&g.MainGroup) || !integer(&g.SubGroup) || !real(&g.Rvalue) || !real(&g.Qvalue))
            return file(2) + " holds no number where one is read" + record(r);
    }
    for (std::size_t r = 0; r < sizes[3]; ++r) {
        const BinaryRecord& p = manager.UnifacBinaries()[r];
        const std::string* const values[] = {&p.aij, &p.aji, &p.bij, &p.bji, &p.cij, &p.cji};
        if (!integer(&p.Name1) || !integer(&p.Name2) || !std::all_of(std::begin(values), std::end(values), real))
            return file(3) + " holds no number where one is read" + record(r);
    }
    return {};
}

// Null, with the fault, when a file is missing, does not parse or does not
// hold its tables; throws as the readers do.
std::shared_ptr<const ParsedUnifacTables> ParseUnifacTables(const std::string& groupBasePath,
                                                           const std::string& physCtesPath, std::string& fault)
{
    auto parsed = std::make_shared<ParsedUnifacTables>();
    // Stamped before reading: a file changed while it is read is read again next time.
    parsed->stamps = StampsOf(groupBasePath, physCtesPath);
    KYRDataManager manager;
    // A damaged constants file would open the keyed group files as noise.
    fault = KYRDataManager::ReadCheckedPhysCtesFile(physCtesPath, manager);
    if (!fault.empty()) return nullptr;
    if (!KYRDataManager::LoadGroupDatabases(manager, groupBasePath)) {
        fault = manager.LoadFault();
        return nullptr;
    }
    fault = GroupTablesFault(manager, groupBasePath);
    if (!fault.empty()) return nullptr;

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

    parsed->groups = std::move(newGroups);
    parsed->joback = std::move(newJoback);
    parsed->elements = std::move(newElements);
    parsed->pairs = std::move(newPairs);
    return parsed;
}

// The tables of the files, from the cache while no file changed.
std::shared_ptr<const ParsedUnifacTables> SharedUnifacTables(const std::string& groupBasePath,
                                                            const std::string& physCtesPath, std::string& fault)
{
    const std::lock_guard<std::mutex> guard(UnifacCacheLock());
    auto& cache = UnifacCache();
    const auto key = std::make_pair(groupBasePath, physCtesPath);
    const auto found = cache.find(key);
    if (found != cache.end() && StampsStillMatch(found->second->stamps, groupBasePath, physCtesPath))
        return found->second;
    std::shared_ptr<const ParsedUnifacTables> parsed = ParseUnifacTables(groupBasePath, physCtesPath, fault);
    if (parsed != nullptr)
        cache[key] = parsed;
    else
        cache.erase(key);
    return parsed;
}

}  // namespace

void ClearUnifacTableCache()
{
    const std::lock_guard<std::mutex> guard(UnifacCacheLock());
    UnifacCache().clear();
}

int32_t LoadUnifacDatabaseFromFiles(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                                    const std::string& databaseName, std::vector<TovGroupElement>& elements,
                                    std::vector<TovUnifacGroupPair>& pairs, std::string& message,
                                    const std::string& groupBasePath, const std::string& physCtesPath,
                                    std::string* fault)
{
    if (fault != nullptr) fault->clear();
    try {
        // A missing table would leave the model with groups but no
        // parameters (or none at all) while reporting success; the caller
        // must learn of it, and of why when the files are there.
        std::string why;
        const std::shared_ptr<const ParsedUnifacTables> parsed = SharedUnifacTables(groupBasePath, physCtesPath, why);
        if (parsed == nullptr) {
            message = "Failed to access database " + databaseName;
            if (fault != nullptr && AnyGroupFile(groupBasePath)) *fault = why;
            return kUnifacDatabaseFailed;
        }
        groups.insert(groups.end(), parsed->groups.begin(), parsed->groups.end());
        jobackGroups.insert(jobackGroups.end(), parsed->joback.begin(), parsed->joback.end());
        elements.insert(elements.end(), parsed->elements.begin(), parsed->elements.end());
        pairs.insert(pairs.end(), parsed->pairs.begin(), parsed->pairs.end());
        return 0;
    } catch (const std::exception& e) {
        message = "Failed to access database " + databaseName;
        if (fault != nullptr && AnyGroupFile(groupBasePath))
            *fault = "the group files " + groupBasePath + "-*.bin cannot be read: " + e.what();
        return kUnifacDatabaseFailed;
    }
}

namespace {

void UnifacPaths(std::string& basePath, std::string& physCtesPath)
{
    // The base name is no file: each group file's own name is matched to
    // the disk when it is opened, so the base is not looked up (a look-up
    // of a missing name lists the folder, on every package made).
    std::string folder;
    GetTovDBPathStringFromConst(folder, nullptr, "KYRUnifac");
    basePath = tov::platform::JoinPath(folder, "KYRUnifac");
    GetTovDBPathStringFromConst(physCtesPath, "bin", "PhysCtes");
}

}  // namespace

std::string UnifacGroupFilesFault()
{
    std::string basePath, physCtesPath;
    UnifacPaths(basePath, physCtesPath);
    if (!AnyGroupFile(basePath)) return {};
    try {
        std::string fault;
        SharedUnifacTables(basePath, physCtesPath, fault);
        return fault;
    } catch (const std::exception& e) {
        return "the group files " + basePath + "-*.bin cannot be read: " + e.what();
    }
}

int32_t LoadUnifacDatabase(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                           const std::string& databaseName, std::vector<TovGroupElement>& elements,
                           std::vector<TovUnifacGroupPair>& pairs, std::string& message, std::string* fault)
{
    std::string basePath, physCtesPath;
    UnifacPaths(basePath, physCtesPath);
    return LoadUnifacDatabaseFromFiles(groups, jobackGroups, databaseName, elements, pairs, message, basePath,
                                       physCtesPath, fault);
}
