#include "properties/framework/BinaryPairDatabase.h"

#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "compounds/KYRDataManager.h"
#include "foundation/CLocale.h"
#include "foundation/DataFileText.h"
#include "foundation/FileStamp.h"
#include "foundation/PkgPreferences.h"
#include "properties/framework/TOVInteractionMatrix.h"

namespace {

// Leading integer of the text; 0 when it holds none (as a failed extraction).
int ReadInteger(const std::string& text)
{
    const char* end = nullptr;
    const long value = tov::CStrtol(text.c_str(), &end);
    if (end == text.c_str()) return 0;
    if (value > 2147483647L || value < -2147483647L) return 0;
    return static_cast<int>(value);
}

// Leading real of the text; the target keeps its value when there is none.
void ReadReal(const std::string& text, double& target)
{
    const char* end = nullptr;
    const double value = tov::CStrtod(text.c_str(), &end);
    if (end != text.c_str()) target = value;
}

// A database or pair file as parsed once: what a matrix takes from it.
// Packages made later copy it instead of reading the files again; it stands
// while neither file changed. The stamps move on as they are checked (under
// the cache lock). A pair file has no kij definition: panes stays 0.
struct ParsedPairDatabase {
    mutable FileStamp database;
    mutable FileStamp physCtes;
    int panes = 0;
    std::string name;
    std::string paneNames;
    int symmetry[TOVInteractionMatrix::kSymmetryFlagCount] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<TOVInteractionMatrixData>> records;
};

std::mutex& PairCacheLock()
{
    static std::mutex lock;
    return lock;
}

// A package's own database, with its kij definition, or a host's pair file.
enum class PairSource { Database, PairFile };

using PairCacheKey = std::tuple<PairSource, std::string, std::string>;

std::map<PairCacheKey, std::shared_ptr<const ParsedPairDatabase>>& PairCache()
{
    static std::map<PairCacheKey, std::shared_ptr<const ParsedPairDatabase>> cache;
    return cache;
}

void TakeRecords(const KYRDataManager& manager, ParsedPairDatabase& parsed)
{
    const int count = static_cast<int>(manager.Binaries().size());
    parsed.records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) parsed.records.push_back(KYRDataManager::MakeInteractionData(manager, i));
}

// Why the records read from path are not what a pair database holds: a
// record without its two identifiers, or a value the pane count reads, or a
// reference number, whose text is no finite number; "" when they are.
std::string PairRecordsFault(const KYRDataManager& manager, int panes, const std::string& path, bool finite)
{
    // A host's pair file may hold an infinite value: the value rule of the
    // load refuses it with the pair named.
    const auto number = [finite](const std::string& text) {
        if (text.empty() || IsWholeFiniteNumber(text)) return true;
        const char* end = nullptr;
        tov::CStrtod(text.c_str(), &end);
        return !finite && end != text.c_str() && text.find_first_not_of(" \t\r\n", static_cast<std::size_t>(end - text.c_str())) == std::string::npos;
    };
    const auto& binaries = manager.Binaries();
    for (std::size_t r = 0; r < binaries.size(); ++r) {
        const BinaryRecord& b = binaries[r];
        const std::string record = "record " + tov::CFormat("%zu", r + 1);
        if (NormalisePairIdentifier(b.Name1).empty() || NormalisePairIdentifier(b.Name2).empty())
            return "the pair database " + path + " holds a " + record + " without its two identifiers";
        const std::string* const values[] = {&b.aij, &b.aji, &b.bij, &b.bji, &b.cij, &b.cji, &b.dij, &b.dji,
                                             &b.lij, &b.lji, &b.Tmin, &b.Tmax, &b.Pmin, &b.Pmax,
                                             &b.DP,  &b.DY1, &b.DK1, &b.DF1};
        const int read = panes >= 1 && panes <= 5 ? 2 * panes : 0;
        for (std::size_t v = 0; v < std::size(values); ++v)
            if ((v < static_cast<std::size_t>(read) || v >= 10) && !number(*values[v]))
                return "the pair database " + path + " holds \"" + values[v]->substr(0, 40) +
                       "\", " + (finite ? "no finite number" : "no number") + ", in " + record + " (" + b.Name1 + " / " + b.Name2 + ")";
    }
    return {};
}

// Null when the files hold no usable kij definition (a database) or the file
// cannot be read (a pair file), with the fault when a file is there but does
// not hold what it must; throws as the readers do.
std::shared_ptr<const ParsedPairDatabase> ParsePairDatabase(PairSource source, const std::string& databasePath,
                                                            const std::string& physCtesPath, std::string& fault)
{
    auto parsed = std::make_shared<ParsedPairDatabase>();
    // Stamped before reading: a file changed while it is read is read again next time.
    parsed->database = StampOfFile(databasePath);
    parsed->physCtes = StampOfFile(physCtesPath);
    KYRDataManager manager;
    // A damaged constants file would open a keyed database as noise.
    fault = KYRDataManager::ReadCheckedPhysCtesFile(physCtesPath, manager);
    if (!fault.empty()) return nullptr;
    const bool keyed = source == PairSource::Database || !manager.GetFileKey(StripDirectory(databasePath)).empty();
    if (!KYRDataManager::LoadBinaryDatabase(keyed, manager, databasePath)) {
        if (parsed->database.exists)
            fault = "the pair database " + databasePath + " does not parse: " + manager.LastErrorText() + " at line " +
                    tov::CFormat("%d", manager.LastErrorLine());
        if (source == PairSource::PairFile || parsed->database.exists) return nullptr;
    }
    if (source == PairSource::Database) {
        if (manager.KijDefinitions().empty()) return nullptr;
        const KijDefinitionRecord& definition = manager.KijDefinitions().front();
        parsed->panes = ReadInteger(definition.NumbPanes);
        if (parsed->panes < 1 || parsed->panes > TOVInteractionMatrix::kMaxPanes) {
            fault = "the pair database " + databasePath + " gives the pane count \"" +
                    definition.NumbPanes.substr(0, 40) + "\", not 1 to " +
                    tov::CFormat("%d", TOVInteractionMatrix::kMaxPanes);
            return nullptr;
        }
        parsed->name = definition.Name;
        parsed->paneNames = definition.PaneNames;
        const std::string* const symmetry[] = {&definition.SymType1, &definition.SymType2, &definition.SymType3,
                                               &definition.SymType4};
        for (int k = 0; k < parsed->panes && k < TOVInteractionMatrix::kSymmetryFlagCount; ++k)
            parsed->symmetry[k] = ReadInteger(*symmetry[k]);
    }
    const int panes = manager.KijDefinitions().empty() ? 0 : ReadInteger(manager.KijDefinitions().front().NumbPanes);
    fault = PairRecordsFault(manager, panes, databasePath, source == PairSource::Database);
    if (!fault.empty()) return nullptr;
    TakeRecords(manager, *parsed);
    return parsed;
}

// The parse of the two files, from the cache while they are unchanged.
std::shared_ptr<const ParsedPairDatabase> SharedPairDatabase(PairSource source, const std::string& databasePath,
                                                             const std::string& physCtesPath, std::string& fault)
{
    const std::lock_guard<std::mutex> guard(PairCacheLock());
    auto& cache = PairCache();
    const PairCacheKey key{source, databasePath, physCtesPath};
    const auto found = cache.find(key);
    if (found != cache.end() && found->second->database.exists &&
        FileStillMatches(found->second->database, databasePath) &&
        FileStillMatches(found->second->physCtes, physCtesPath))
        return found->second;
    std::shared_ptr<const ParsedPairDatabase> parsed = ParsePairDatabase(source, databasePath, physCtesPath, fault);
    if (parsed != nullptr)
        cache[key] = parsed;
    else
        cache.erase(key);
    return parsed;
}

}  // namespace

void ClearPairDatabaseCache()
{
    const std::lock_guard<std::mutex> guard(PairCacheLock());
    PairCache().clear();
}

std::string NormalisePairIdentifier(const std::string& text)
{
    std::string name = text;
    const std::size_t brace = name.find('{');
    if (brace != std::string::npos && brace > 0) name.erase(brace);
    const std::size_t last = name.find_last_not_of(' ');
    name.erase(last == std::string::npos ? 0 : last + 1);
    return name;
}

std::unique_ptr<TOVInteractionMatrixData> KYRDataManager::MakeInteractionData(const KYRDataManager& manager,
                                                                              std::int32_t i)
{
    const auto& binaries = manager.Binaries();
    if (i < 0 || static_cast<std::size_t>(i) >= binaries.size()) return nullptr;
    const BinaryRecord& source = binaries[static_cast<std::size_t>(i)];
    int panes = manager.KijDefinitions().empty() ? 0 : ReadInteger(manager.KijDefinitions().front().NumbPanes);
    // The count comes from the file: never let it size an allocation unchecked.
    if (panes < 0 || panes > TOVInteractionMatrix::kMaxPanes) panes = 0;

    auto data = std::make_unique<TOVInteractionMatrixData>(panes);
    data->firstIdentifierKind = source.Type1;
    data->secondIdentifierKind = source.Type2;
    data->firstIdentifier = NormalisePairIdentifier(source.Name1);
    data->secondIdentifier = NormalisePairIdentifier(source.Name2);
    const std::string* const texts[] = {&source.aij, &source.aji, &source.bij, &source.bji, &source.cij,
                                        &source.cji, &source.dij, &source.dji, &source.lij, &source.lji};
    if (panes >= 1 && panes <= 5)
        for (int v = 0; v < 2 * panes; ++v) ReadReal(*texts[v], data->values[static_cast<std::size_t>(v)]);
    const std::string* const references[] = {&source.Tmin, &source.Tmax, &source.Pmin, &source.Pmax,
                                             &source.DP,   &source.DY1,  &source.DK1,  &source.DF1};
    for (int r = 0; r < TOVInteractionMatrixData::kReferenceCount; ++r)
        ReadReal(*references[r], data->referenceNumbers[r]);
    data->bibliography = source.Bibliography;
    return data;
}

void SetPaneNamesFromText(const std::string& text, TOVInteractionMatrix& matrix)
{
    int k = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at >= text.size()) break;
        const std::size_t end = text.find(' ', at);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        matrix.SetPaneName(k++, text.substr(at, stop - at));  // refused beyond the pane count
        at = stop;
    }
}

std::int32_t LoadInteractionMatrixFromFiles(std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records,
                                            std::string& message, const std::string& databaseName,
                                            const std::string& databasePath, const std::string& physCtesPath,
                                            TOVInteractionMatrix& matrix, std::string* why)
{
    try {
        std::string fault;
        const std::shared_ptr<const ParsedPairDatabase> parsed =
            SharedPairDatabase(PairSource::Database, databasePath, physCtesPath, fault);
        if (parsed == nullptr) {
            if (why != nullptr) *why = fault;
            return kPairDatabaseFailed;
        }

        matrix.SetNumberOfPanes(parsed->panes);
        matrix.SetMatrixName(parsed->name);
        SetPaneNamesFromText(parsed->paneNames, matrix);
        for (int k = 0; k < parsed->panes && k < TOVInteractionMatrix::kSymmetryFlagCount; ++k)
            matrix.SetSymmetryFlag(k, parsed->symmetry[k]);

        records.clear();
        records.reserve(parsed->records.size());
        for (const auto& record : parsed->records)
            records.push_back(record != nullptr ? std::make_unique<TOVInteractionMatrixData>(*record) : nullptr);
        return 0;
    } catch (const std::exception&) {
        message = "Failed to access binary database " + databaseName;
        return kPairDatabaseFailed;
    }
}

bool LoadPairFileRecords(const std::string& filePath, const std::string& physCtesPath,
                         std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records, std::string* fault)
{
    std::string why;
    const std::shared_ptr<const ParsedPairDatabase> parsed =
        SharedPairDatabase(PairSource::PairFile, filePath, physCtesPath, why);
    if (parsed == nullptr) {
        if (fault != nullptr) *fault = why;
        return false;
    }
    records.clear();
    records.reserve(parsed->records.size());
    for (const auto& record : parsed->records)
        if (record != nullptr) records.push_back(std::make_unique<TOVInteractionMatrixData>(*record));
    return true;
}

std::int32_t LoadInteractionMatrixFromDatabase(std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records,
                                               std::string& message, const std::string& databaseName,
                                               TOVInteractionMatrix& matrix, std::string* why)
{
    std::string databasePath;
    std::string physCtesPath;
    GetTovDBPathStringFromConst(databasePath, "bin", databaseName);
    GetTovDBPathStringFromConst(physCtesPath, "bin", "PhysCtes");
    return LoadInteractionMatrixFromFiles(records, message, databaseName, databasePath, physCtesPath, matrix, why);
}
