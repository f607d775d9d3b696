#pragma once
// Process-wide holder of the pure-compound databases and of the unit system.
// Start-up creates one from the preference paths; every thermo container
// shares it. The unit-conversion start-up may create one with no databases.
#include <memory>
#include <string>
#include <vector>

class KYRDataManager;
class TovUnitSystem;

class ThermoCGlobals {
public:
    // Loads the databases of the list (blank-separated, double quotes around
    // an item with blanks) and the unit system of unitFolder. A database
    // whose files cannot be read stays empty; a failed unit load leaves a
    // unit system whose look-ups refuse. Throws on unexpected errors.
    ThermoCGlobals(const std::string& databaseList, const std::string& unitFolder,
                   const std::string& physCtesPath = std::string(),
                   const std::string& readerFormatPath = std::string());
    ~ThermoCGlobals();
    ThermoCGlobals(const ThermoCGlobals&) = delete;
    ThermoCGlobals& operator=(const ThermoCGlobals&) = delete;

    // Creates and loads the unit system when there is none; returns it.
    TovUnitSystem* CreateUnitSystem(const std::string& unitFolder);
    TovUnitSystem* UnitSystem() const { return unitSystem_; }

    int DatabaseCount() const { return static_cast<int>(databases_.size()); }
    // Null outside 0 .. DatabaseCount() - 1.
    KYRDataManager* Database(int i) const;

    // Non-empty "Name" of every record of every database, in order; built on
    // first use and kept for the holder's life.
    std::vector<std::string> GetAllCompoundNames();
    long GlobalCompCount();

    // One row per record (at most limit rows): each field of the list as
    // text, a number as "%12.5e", a missing field or value as "-12321", each
    // followed by ";". A row keeps at most width - 1 characters and a NUL.
    // Returns the number of rows filled.
    long MakeCustomMenu(char** rows, long width, const std::string& fieldList, long limit);
    // One line per record, each after a line break: texts in double quotes,
    // numbers "%12.5e", missing "-12321", separated by ",". 1 when the file
    // cannot be opened, else 0.
    long WritePureComponentDB(const std::string& fieldList, const std::string& path);
    // "(keyword,field,format,unit,unit type)" per field definition of the
    // first database, separated by ";"; built once. "" without databases.
    std::string GetDefaultStructure();

    // (Re)loads the databases of the list into the holder.
    friend void SetGlobalsDBs(const std::string& physCtesPath, const std::string& readerFormatPath,
                              ThermoCGlobals* globals, const std::string& databaseList);

private:
    void ClearDatabases();

    std::vector<std::unique_ptr<KYRDataManager>> databases_;
    std::vector<std::string> nameCache_;
    bool nameCacheBuilt_ = false;
    std::string defaultStructure_;
    TovUnitSystem* unitSystem_ = nullptr;  // owned
};

void SetGlobalsDBs(const std::string& physCtesPath, const std::string& readerFormatPath, ThermoCGlobals* globals,
                   const std::string& databaseList);

// Blank-separated items ({...} comments skipped); an item opened by a double
// quote runs to the word that ends with one, the quotes removed. An item
// still open at the end is kept as read.
std::vector<std::string> SplitQuotedWordList(const std::string& text);
// Item i, or "" outside the list.
std::string GetListItem(long i, const std::vector<std::string>& list);
