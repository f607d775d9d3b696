#pragma once
// The catalogue of the flash classes: names and class ids of every class
// registered with the object factory (this library's algorithms, the
// reactive flashes and the older generations), the registration skeleton
// each flash source file uses, the severity of a flash result code, and the
// named loggers the flash sources make at load.
#include <cstdint>
#include <span>

#include "flash/BasicFlashObject.h"
#include "properties/framework/CObjectFactory.h"

// Registers a flash class under its own name and class id (version 0, static
// registrar). The class is built as ClassName(const FlashCreationContext*,
// const std::string& name); the factory passes the class name, so a flash's
// own name is its class name. Use once per class, at namespace scope.
#define TOV_REGISTER_FLASH_CLASS(ClassName, classId) \
    TOV_REGISTER_CLASS(ClassName, BasicFlashObject, FlashCreationContext, classId, 0)

// 0 for a code of 0 or above, 2 for -2 and -3 (the result is usable), 1 for
// every other failure.
int FlashReturnCodeSeverity(int code);

struct FlashClassEntry {
    const char* name;
    int32_t classId;
};

// Every catalogued flash class in class-id order.
std::span<const FlashClassEntry> FlashClassCatalogue();
// The catalogued name of a class id; null for an id no class carries
// (30031, 30034, 30036, 30044 and anything outside 30000 .. 30043).
const char* FlashClassName(int32_t classId);
// The class id of a catalogued name (exact); -1 when none.
int32_t FlashClassIdByName(const char* name);

// The loggers the flash sources make at load (ordinary type).
enum class FlashClassLogger : int {
    kLocalPHModel,     // "kyrthermo.LocalPHModel"
    kFlashDynPH,       // "kyrthermo.FlashDynPH"
    kTransportModels,  // "kyrthermo.Flash.FlashHV.TransportModels"
    kLocalPhase,       // "kyrthermo.LocalPhase"
    kLocalModel,       // "kyrthermo.LocalModel"
};
Logger* GetFlashClassLogger(FlashClassLogger which);
