/*
 * Answers lookups between flash class names and ids from a constant table, grades result codes,
 * and hands out a fixed set of named loggers. The lookups scan the table and need no set-up, while
 * the loggers are created once, at load or on an earlier first request.
 */
#include "flash/FlashCatalogue.h"

#include <cstring>

#include "foundation/Logger.h"

namespace {

// Kept in ascending id order by hand, because FlashClassCatalogue exposes the table as it stands.
// Ids have gaps, so an entry's position cannot be worked out from its id. Names and ids must stay
// unique, since both lookups return the first match.
constexpr FlashClassEntry kCatalogue[] = {
    {"FlashPTn", 30000},
    {"BisectionPV", 30001},
    {"FlashTB3", 30002},
    {"FlashTD2", 30003},
    {"BisectionPHn", 30004},
    {"BisectionTV", 30005},
    {"FlashPBo", 30006},
    {"FlashPDo", 30007},
    {"FlashHV", 30008},
    {"FlashPS", 30009},
    {"FlashRxPT2", 30010},
    {"FlashRxPB2", 30011},
    {"FlashDynPH", 30012},
    {"FlashRxPTn", 30013},
    {"FlashFrozenPH", 30014},
    {"FlashFrozenPS", 30015},
    {"BisectionTHn", 30016},
    {"FlashEnvelop", 30017},
    {"FlashFluidStability", 30018},
    {"v385_FlashPTn", 30019},
    {"v385_BisectionPV", 30020},
    {"v385_FlashTB3", 30021},
    {"v385_FlashTD2", 30022},
    {"v385_BisectionPHn", 30023},
    {"v385_BisectionTV", 30024},
    {"v385_FlashPBo", 30025},
    {"v385_FlashPDo", 30026},
    {"v385_FlashHV", 30027},
    {"v385_FlashPS", 30028},
    {"v385_FlashDynPH", 30029},
    {"v385_BisectionTHn", 30030},
    {"Flash2PhasePT", 30032},
    {"FlashPT2", 30033},
    {"FlashTB2", 30035},
    {"v385_FlashPT2", 30037},
    {"v385_FlashTB2", 30038},
    {"v2_FlashPHn", 30039},
    {"v2_FlashPTn", 30040},
    {"FlashDynamicsStability", 30041},
    {"FlashFixedKPT", 30042},
    {"FlashRxnPT", 30043},
};

// The order must match FlashClassLogger, whose values index this list; a new logger needs an entry
// at the same position in both.
constexpr const char* kClassLoggerNames[] = {
    "kyrthermo.LocalPHModel", "kyrthermo.FlashDynPH", "kyrthermo.Flash.FlashHV.TransportModels",
    "kyrthermo.LocalPhase",   "kyrthermo.LocalModel",
};
constexpr int kClassLoggerCount = static_cast<int>(sizeof kClassLoggerNames / sizeof kClassLoggerNames[0]);

// Made when the library loads, like the loggers of the flash sources.
struct ClassLoggers {
    Logger* loggers[kClassLoggerCount];
    ClassLoggers()
    {
        for (int i = 0; i < kClassLoggerCount; ++i) loggers[i] = Logger::GetOrCreate(kOrdinaryLogger, kClassLoggerNames[i]);
    }
};

// The function-local static is built on the first call, so a caller that runs during static
// initialisation still gets filled pointers.
ClassLoggers& Loggers()
{
    static ClassLoggers loggers;
    return loggers;
}

// Forces that first call while the library loads, even if nobody asks for a logger.
[[maybe_unused]] const ClassLoggers& gMadeAtLoad = Loggers();

}  // namespace

int FlashReturnCodeSeverity(int code)
{
    if (code >= 0) return 0;
    if (code == kFlashUnstableAtPhaseLimit || code == kFlashIterationLimit) return 2;
    return 1;
}

std::span<const FlashClassEntry> FlashClassCatalogue() { return kCatalogue; }

const char* FlashClassName(int32_t classId)
{
    for (const FlashClassEntry& entry : kCatalogue)
        if (entry.classId == classId) return entry.name;
    return nullptr;
}

int32_t FlashClassIdByName(const char* name)
{
    if (name == nullptr) return -1;
    for (const FlashClassEntry& entry : kCatalogue)
        if (std::strcmp(entry.name, name) == 0) return entry.classId;
    return -1;
}

Logger* GetFlashClassLogger(FlashClassLogger which)
{
    const int i = static_cast<int>(which);
    // The range check covers enum values made by a cast; they give null instead of reading past
    // the array.
    return i >= 0 && i < kClassLoggerCount ? Loggers().loggers[i] : nullptr;
}
