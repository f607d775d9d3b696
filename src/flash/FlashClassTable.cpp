#include "flash/FlashClassTable.h"

#include <cstdio>
#include <cstring>

#include "flash/FlashSettings.h"
#include "foundation/CLocale.h"
#include "platform/PathUtils.h"
#include "properties/framework/CObjectFactory.h"

namespace {

using Row = int32_t[kFlashTypeCount];

// Versions 0 and 3 share the first column; version 1 holds the older
// generation, version 2 the bisection pressure-enthalpy flash.
constexpr int32_t kBuiltinVersion0[kFlashTypeCount] = {
    30000, 30001, 30002, 30003, 30039, 30005, 30006, 30007, 30008, 30009, 30010,
    30011, 30012, 30013, 30014, 30015, 30016, 30017, 30018, 30033, 30035, 30041};
constexpr int32_t kBuiltinVersion1[kFlashTypeCount] = {
    30019, 30020, 30021, 30022, 30023, 30024, 30025, 30026, 30027, 30028, 30010,
    30011, 30029, 30013, 30030, 30015, 30016, 30017, 30018, 30037, 30038, 30041};
constexpr int32_t kBuiltinVersion2[kFlashTypeCount] = {
    30000, 30001, 30002, 30003, 30004, 30005, 30006, 30007, 30008, 30009, 30010,
    30011, 30012, 30013, 30014, 30015, 30016, 30017, 30018, 30033, 30035, 30041};

constexpr int32_t kBuiltinBackups[][2] = {
    {30000, 30040}, {30040, 30000}, {30039, 30004}, {30004, 30039}, {30033, 30032},
    {30002, 30001}, {30003, 30001}, {30021, 30020}, {30022, 30020}};

struct Tables {
    int32_t types[kFlashVersionCount][kFlashTypeCount];
    int32_t backups[kFlashClassCount];
};

constexpr Tables BuiltinTables(bool withBackups)
{
    Tables t{};
    for (int i = 0; i < kFlashTypeCount; ++i) {
        t.types[0][i] = kBuiltinVersion0[i];
        t.types[1][i] = kBuiltinVersion1[i];
        t.types[2][i] = kBuiltinVersion2[i];
        t.types[3][i] = kBuiltinVersion0[i];
    }
    for (int32_t& b : t.backups) b = -1;
    if (withBackups)
        for (const auto& pair : kBuiltinBackups) t.backups[pair[0] - kFirstFlashClassId] = pair[1];
    return t;
}

// Filled when the library loads, so a flash made before start-up reads the
// built-in classes rather than zeros.
constinit Tables gTables = BuiltinTables(true);

// The most rows, columns or pairs a table file may announce; a real file
// holds 22 rows, 4 columns and at most 44 pairs.
constexpr long kMaxAnnouncedCount = 1024;

// Whitespace-separated tokens of the table file.
class TokenFile {
public:
    explicit TokenFile(std::FILE* file) : file_(file) {}

    // Once a read has met the end of the file every further read fails: the
    // loops stop there instead of counting out what the header announced.
    bool AtEnd() const { return std::feof(file_) != 0 || std::ferror(file_) != 0; }

    bool SkipLine()
    {
        char line[1025];
        return std::fgets(line, sizeof line, file_) != nullptr;
    }

    bool Next(std::string& token)
    {
        char buffer[1025];
        if (std::fscanf(file_, "%1024s", buffer) != 1) return false;
        token = buffer;
        return true;
    }

    bool NextLong(long& value)
    {
        std::string token;
        if (!Next(token)) return false;
        const char* end = nullptr;
        value = tov::CStrtol(token.c_str(), &end);
        return end != token.c_str() && *end == '\0';
    }

private:
    std::FILE* file_;
};

// Class id of a registered name; -1 when the factory does not know it.
int32_t IdOfName(const std::string& name)
{
    const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
    return factory != nullptr ? factory->TypeId() : -1;
}

// One entry (a name or a number); false when it could not be read.
bool ReadEntry(TokenFile& in, bool names, long& entry)
{
    if (!names) return in.NextLong(entry);
    std::string token;
    if (!in.Next(token)) return false;
    entry = IdOfName(token);
    return true;
}

BasicFlashObject* Create(int32_t classId, int32_t type, int32_t version, BasicFlashObject* parent)
{
    if (!IsFlashClassId(classId)) return nullptr;
    int32_t registeredVersion = -1;
    CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindLatestById(classId, registeredVersion);
    if (factory == nullptr || !IsFlashClassId(factory->TypeId())) return nullptr;
    FlashCreationContext context{type, version, parent};
    return static_cast<BasicFlashObject*>(factory->CreateInstance(&context));
}

}  // namespace

void ResetFlashTypeTables() { gTables = BuiltinTables(true); }

void LoadFlashTypeTables(const std::string& path)
{
    gTables = BuiltinTables(false);
    std::FILE* file = std::fopen(tov::platform::ResolveCaseInsensitive(path).c_str(), "r");
    if (file == nullptr) {
        gTables = BuiltinTables(true);
        return;
    }
    TokenFile in(file);
    long header[4] = {};
    bool ok = in.SkipLine();
    for (int h = 0; ok && h < 4; ++h) ok = in.NextLong(header[h]);
    // A count past the ceiling is a header that does not make sense, and
    // is refused like one that cannot be read.
    for (int h = 1; ok && h < 4; ++h) ok = header[h] <= kMaxAnnouncedCount;
    if (!ok) {
        std::fclose(file);
        return;
    }
    const bool names = header[0] != 0;
    const long columns = header[1];
    const long rows = header[2];
    const long pairs = header[3];

    for (long i = 0; i < rows && !in.AtEnd(); ++i) {
        std::string label;
        if (!in.Next(label)) continue;
        for (long k = 0; k < columns && !in.AtEnd(); ++k) {
            long entry = 0;
            if (!ReadEntry(in, names, entry)) continue;
            if (k >= kFlashVersionCount || i >= kFlashTypeCount) continue;
            // Anything that does not name a flash class falls back to the
            // row's version-0 class; a class id of 0 would otherwise pick a
            // property class from the factory.
            if (entry != kNoFlashClass && !IsFlashClassId(static_cast<int32_t>(entry)))
                entry = gTables.types[0][i];
            gTables.types[k][i] = static_cast<int32_t>(entry);
        }
        if (i >= kFlashTypeCount) continue;
        for (long k = columns < 0 ? 0 : columns; k < kFlashVersionCount; ++k)
            gTables.types[k][i] = gTables.types[0][i];
    }

    for (long p = 0; p < pairs && !in.AtEnd(); ++p) {
        long cls = 0;
        long backup = 0;
        const bool readClass = ReadEntry(in, names, cls);
        const bool readBackup = readClass && ReadEntry(in, names, backup);
        if (!readBackup) continue;
        const long index = cls >= kFirstFlashClassId ? cls - kFirstFlashClassId : cls;
        if (cls == backup || index < 0 || index >= kFlashClassCount) continue;
        gTables.backups[index] = static_cast<int32_t>(backup);
    }
    std::fclose(file);
}

std::string FlashTypeTablesFault(const std::string& path)
{
    const std::string resolved = tov::platform::ResolveCaseInsensitive(path);
    std::FILE* file = std::fopen(resolved.c_str(), "r");
    if (file == nullptr) return {};
    TokenFile in(file);
    const std::string name = "the flash type table " + path;
    std::string fault;
    long header[4] = {};
    bool ok = in.SkipLine();
    for (int h = 0; ok && h < 4; ++h) ok = in.NextLong(header[h]);
    for (int h = 1; ok && h < 4; ++h) ok = header[h] >= 0 && header[h] <= kMaxAnnouncedCount;
    if (!ok)
        fault = name + " has no title line and four counts (each 0 to " + tov::CFormat("%ld", kMaxAnnouncedCount) +
                ")";
    const bool names = header[0] != 0;
    const auto entry = [&]() {
        long value = 0;
        std::string token;
        return names ? in.Next(token) : in.NextLong(value);
    };
    for (long i = 0; fault.empty() && i < header[2]; ++i) {
        std::string label;
        bool read = in.Next(label);
        for (long k = 0; read && k < header[1]; ++k) read = entry();
        if (!read)
            fault = name + " ends or holds an entry that is no " + (names ? "name" : "number") + " in row " +
                    tov::CFormat("%ld", i + 1) + " of the " + tov::CFormat("%ld", header[2]) + " it announces";
    }
    for (long p = 0; fault.empty() && p < header[3]; ++p)
        if (!entry() || !entry())
            fault = name + " ends or holds an entry that is no " + (names ? "name" : "number") + " in pair " +
                    tov::CFormat("%ld", p + 1) + " of the " + tov::CFormat("%ld", header[3]) + " it announces";
    std::fclose(file);
    return fault;
}

int32_t FlashTypeTableEntry(int version, int type)
{
    if (version < 0 || version >= kFlashVersionCount || type < 0 || type >= kFlashTypeCount) return kNoFlashClass;
    return gTables.types[version][type];
}

int32_t BackupFlashClass(int32_t classId)
{
    if (!IsFlashClassId(classId)) return -1;
    return gTables.backups[classId - kFirstFlashClassId];
}

BasicFlashObject* CreateFlashObject(int version, int type, BasicFlashObject* parent)
{
    if (version < 0 || version >= kFlashVersionCount) version = FlashOptions().defaultFlashVersion;
    // The default can be set to anything through a flash setting.
    if (version < 0 || version >= kFlashVersionCount) version = 0;
    int32_t classId;
    if (type >= 0 && type < kFlashTypeCount)
        classId = gTables.types[version][type];
    else if (IsFlashClassId(type))
        classId = type;
    else
        return nullptr;
    return Create(classId, type, version, parent);
}

BasicFlashObject* CreateBackupFlashObject(int32_t classId, int32_t type, int32_t version, BasicFlashObject* parent)
{
    if (!IsFlashClassId(classId)) return nullptr;
    const int32_t backup = gTables.backups[classId - kFirstFlashClassId];
    return Create(backup, type, version, parent);
}
