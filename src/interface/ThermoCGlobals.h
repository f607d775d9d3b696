#pragma once
// Process-wide holder of the global databases and of the unit system. For now
// it holds the unit system only; the compound databases join it later.
#include <memory>
#include <string>

class TovUnitSystem;

class ThermoCGlobals {
public:
    // Loads the databases of the list (none yet) and creates the unit system
    // from the unit folder. A failed unit load leaves a unit system whose
    // look-ups refuse; it does not make construction fail. Throws on
    // unexpected errors.
    ThermoCGlobals(const std::string& databaseList, const std::string& unitFolder,
                   const std::string& physCtesPath = std::string(),
                   const std::string& readerFormatPath = std::string());
    ~ThermoCGlobals();
    ThermoCGlobals(const ThermoCGlobals&) = delete;
    ThermoCGlobals& operator=(const ThermoCGlobals&) = delete;

    // Creates and loads the unit system when there is none; returns it.
    TovUnitSystem* CreateUnitSystem(const std::string& unitFolder);
    TovUnitSystem* UnitSystem() const { return unitSystem_; }

private:
    TovUnitSystem* unitSystem_ = nullptr;  // owned
};
