/*
 * Creates, holds and frees the unit system, and logs each stage to its own logger. The constructor
 * calls CreateUnitSystem and turns unknown exceptions into a KYRException, while standard ones are
 * logged and passed on unchanged. The logger is obtained at load, or earlier if other load-time
 * code asks for it first.
 */
#include "interface/ThermoCGlobals.h"

#include <cerrno>
#include <exception>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"
#include "properties/framework/KYRException.h"
#include "units/TovUnitSystem.h"

namespace {

Logger* GlobalsLogger()
{
    static Logger* const logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.ThermoCGlobals");
    return logger;
}

[[maybe_unused]] Logger* const kGlobalsLoggerAtLoad = GlobalsLogger();

void Debug(const std::string& text)
{
    if (GlobalsLogger()->Enabled(kLogDebug)) Logger::Write(text, GlobalsLogger(), kLogDebug);
}

}  // namespace

ThermoCGlobals::ThermoCGlobals(const std::string& databaseList, const std::string& unitFolder,
                               const std::string& /*physCtesPath*/, const std::string& /*readerFormatPath*/)
{
    Debug("ThermoCGlobals(\"" + databaseList + "\", \"" + unitFolder + "\"...)");
    try {
        CreateUnitSystem(unitFolder);
    } catch (const std::exception& e) {
        // The destructor does not run for an object whose constructor throws, so a unit system
        // already allocated has to be freed here.
        delete unitSystem_;
        Logger::Write(e.what(), GlobalsLogger(), kLogError);
        throw;
    } catch (...) {
        delete unitSystem_;
        const std::string text =
            "Unknown error in ThermoCGlobals constructor, GetLastError()=" + tov::CFormat("%d", errno);
        Logger::Write(text, GlobalsLogger(), kLogError);
        throw KYRException(text);
    }
}

ThermoCGlobals::~ThermoCGlobals()
{
    Debug("entering ~ThermoCGlobals()");
    delete unitSystem_;
    unitSystem_ = nullptr;
    Debug("leaving ~ThermoCGlobals()");
}

TovUnitSystem* ThermoCGlobals::CreateUnitSystem(const std::string& unitFolder)
{
    // An existing unit system is returned as it is; the folder of a later call is then ignored.
    if (unitSystem_ == nullptr) {
        unitSystem_ = new TovUnitSystem();
        // The result stays in the unit system's status; its look-ups refuse
        // after a failed load.
        unitSystem_->Initialize(unitFolder);
    }
    return unitSystem_;
}
