#pragma once
// Which flash class carries out a flash: a table of class ids by flash
// version (0 .. 3) and flash type (0 .. 21), and for each flash class the
// class of its backup flash. Flash objects are made only through the object
// factory, by class id, with a creation context naming type, version and
// parent.
#include <cstdint>
#include <string>
#include "foundation/PowInt.h"

class BasicFlashObject;

inline constexpr int kFlashVersionCount = 4;
inline constexpr int kFlashTypeCount = 22;
inline constexpr int32_t kFirstFlashClassId = 30000;
inline constexpr int32_t kLastFlashClassId = 30043;
inline constexpr int kFlashClassCount = kLastFlashClassId - kFirstFlashClassId + 1;  // 44
// A table entry for a type that has no flash in that version.
inline constexpr int32_t kNoFlashClass = -32767;

inline bool IsFlashClassId(int32_t id) { return id >= kFirstFlashClassId && id <= kLastFlashClassId; }

// Handed to a flash class's creator as its context. A flash class registers
// with TovCreateRegisteredClass<T, BasicFlashObject, FlashCreationContext>
// under its class id and version 0.
struct FlashCreationContext {
    int32_t type = 0;   // the flash type, or the class id when one was asked for directly
    int32_t version = 0;
    BasicFlashObject* parent = nullptr;
};

// Built-in tables, then the table file at path (missing or unreadable parts
// are skipped silently). Only the built-in backup pairs are used when the
// file cannot be opened.
void LoadFlashTypeTables(const std::string& path);
// Why the table file at path is not what it must hold, naming it: a title
// line and four counts, then every row and pair the counts announce, each
// entry readable (a number where the first count is 0); "" when it is, or
// when there is no file. Start-up refuses on it; the load above stays as
// tolerant as it is.
std::string FlashTypeTablesFault(const std::string& path);
// The built-in values, as at load.
void ResetFlashTypeTables();

// Class id for (version, type); kNoFlashClass or another non-class value
// when there is none. Version and type outside the table give kNoFlashClass.
int32_t FlashTypeTableEntry(int version, int type);
// Backup class of a flash class id; -1 (or kNoFlashClass) when none.
int32_t BackupFlashClass(int32_t classId);

// A new flash object, or null. A version outside 0 .. 3 means the default
// flash version; a type of 0 .. 21 is looked up in the table, a larger type
// is itself a class id. Only registrations under flash class ids are used.
BasicFlashObject* CreateFlashObject(int version, int type, BasicFlashObject* parent);

// The backup flash of a flash of class classId, created for (type, version)
// with the flash as parent; null when the class has no usable backup. The
// flash base class calls it with its own id, type and version.
BasicFlashObject* CreateBackupFlashObject(int32_t classId, int32_t type, int32_t version, BasicFlashObject* parent);

