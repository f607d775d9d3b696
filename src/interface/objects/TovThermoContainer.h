#pragma once
// The property package of one package handle together with the material
// objects registered with it. Compound changes go through here so that the
// package and every registered object stay in step; the objects' table and
// values are defined in RegisteredObjects.cpp.
#include <cstdint>
#include <string>
#include <vector>

class FlashPhase;
class ThermoCGlobals;
class TOVPropertyPackage;
struct CompoundCreationSpec;

// One requested database field of a compound: type 0 text, 1 integer, 2
// real, -1 a field the database does not define, -12321 not looked at.
struct CompoundPropertyValue {
    long type = -12321;
    std::string text;
    long integer = -12321;
    double real = -12321.0;
};

namespace tov {
struct RefPropFluid;
}

class TovThermoContainer {
public:
    // Composition-test results.
    static constexpr long kCompositionRefused = -200001;
    static constexpr long kCompositionTrace = 200001;
    static constexpr long kCompositionZeroSum = 200002;
    static constexpr int kObjectGrowthStep = 10;
    // Package type of a generic definition file.
    static constexpr long kGenericDefinitionType = -1;
    // Package type of a registered package named by its definition.
    static constexpr long kRegisteredNameType = -2;
    // Slots of an aggregate list: 7 phase groups of 10 package ids.
    static constexpr int kAggregateListLength = 70;
    static constexpr int kRefPropCompoundLimit = 20;
    static constexpr const char* kRefPropPackageName = "KYRRefProp";

    TovThermoContainer();
    virtual ~TovThermoContainer();
    TovThermoContainer(const TovThermoContainer&) = delete;
    TovThermoContainer& operator=(const TovThermoContainer&) = delete;

    // --- set-up ------------------------------------------------------------
    // Shares globals (not owned) and builds the package. 0 or E_FAIL.
    long SetUp(const std::string& definition, ThermoCGlobals* globals, long type, const long* aggregateList,
               std::string& message);
    // There is no database holder to build from: always E_FAIL.
    long SetUpWithoutGlobals(std::string& message);
    // Builds the package from a generic definition file (type -1), an
    // aggregate list (70 ids) or a registered name and type id. A package
    // already present is refused.
    long SetupThermoC(const long* aggregateList, const std::string& definition, long type, std::string& message);
    // A new package with the compounds of the current one, in their order;
    // on failure the current package stays.
    long ReplacePackage(const long* aggregateList, const std::string& definition, std::string& message, long type);

    // --- compounds ----------------------------------------------------------
    // Database index of a compound name with an optional "@index" suffix, the
    // name without the suffix written to bareName. -1 misplaced at sign, -2
    // index out of range or not a number, -3 in no database.
    long FindDatabaseOfCompound(const std::string& name, std::string& bareName) const;
    // Fills the value lists from the compound's database record.
    long FetchCompoundParameters(std::string& message, const std::string& name);
    long AddCompound(std::string& message, const std::string& name);
    // Indices are 0-based.
    long DeleteCompound(std::string& message, long i);
    long ExchangeCompounds(std::string& message, long i, long j);
    long MoveCompound(std::string& message, long i, long j);
    // 0, E_INVALIDARG (bad index) or E_FAIL (no package).
    long CheckCompoundIndex(long i, std::string& message) const;

    // --- compound queries and general compounds ----------------------------
    // Fills count records from the fields of the word list (comments in
    // braces skipped) of the compound's database record. Always 0; a compound
    // no database holds, or whose record is missing, is told in the message.
    long CompoundProperty(CompoundPropertyValue* values, long count, const std::string& name,
                          const std::string& fieldList, std::string& message);
    // A compound made from the named values, the rest estimated, added to
    // the package and to every registered object. 0 or E_FAIL; a failure
    // changes nothing.
    long AddGeneralCompound(const CompoundCreationSpec& spec, std::string& message);
    // Completes the caller's lists with the values of the database or
    // general compound of that name, the copy named "<name>*" unless the
    // caller gives a "Name". 0 or E_FAIL; a failure leaves the lists.
    long CloneGeneralCompound(const std::string& name, CompoundCreationSpec& spec, std::string& message);
    // Package information forwards; "No property package" and E_FAIL
    // without a package, else "OK" and 0.
    long GetPackageDescription(std::string& message, std::string& text) const;
    long GetBinaryPairInformation(std::string& text, const std::string& matrixName, long i, long j,
                                  std::string& message) const;
    long GetBinaryPairValue(double& value, long pane, const std::string& matrixName, long i, long j,
                            std::string& message) const;
    long GetPhysicalPropertyName(std::string& message, long id, long phase, std::string& text) const;
    long GetInteractionParameterMatrixNames(std::string& message, std::string& text) const;
    long GetKijNames(std::string& message, std::string& names, std::string& paneNames) const;
    // The databases' field-definition text; "" without a database holder.
    std::string GetDatabaseDefaultStructure() const;

    // --- registered objects (RegisteredObjects.cpp) -------------------------
    // Handles are 1-based slots of the object table.
    long RegisterObject(std::string& message, const std::string& name, long& handle);
    long UnregisterObject(std::string& message, long handle);
    // Takes back an object just registered (its definition was refused).
    void WithdrawObject(long handle);
    long ObjectGetHead(std::string& message) const;
    long ObjectGetTail(std::string& message) const;
    long ObjectGetNext(std::string& message, long handle) const;
    long ObjectGetPrev(std::string& message, long handle) const;
    bool IsValidObjectHandle(long handle) const;
    // Null for a handle that names no object.
    FlashPhase* GetObject(long handle) const;
    // "Unknown" for a handle that names no object.
    std::string GetObjectName(long handle) const;
    // True for a valid handle whose composition sums to (essentially) zero:
    // such an object was defined but cannot be flashed.
    bool ObjectCompositionIsEmpty(long handle) const;
    // The object's slot, or -1 for a bad handle.
    long ResetObjectCachedValues(std::string& message, long handle, int kind);
    // Pressure and temperature in the unit set (0: internal). A refused
    // composition leaves the object as it was.
    long DefineObject(long handle, const double* composition, long set, std::string& message, double pressure,
                      double temperature, long phaseType);
    // Temperature / pressure derivative of a scalar property; item is an id
    // or a standard variable name. dimension may be null.
    long GetObjectDoubleValuedT(long handle, const std::string& item, long& count, double& value, long* dimension,
                                std::string& message);
    long GetObjectDoubleValuedP(long handle, const std::string& item, long& count, double& value, long* dimension,
                                std::string& message);
    // values holds size doubles; at least the compound count are written.
    long GetObjectDoubleArrayValue2(long handle, long id, double* values, long size, int cache,
                                    std::string& message);
    long GetObjectDoubleArrayValuedT(long handle, long id, double* values, long size, std::string& message);
    long GetObjectDoubleArrayValuedP(long handle, long id, double* values, long size, std::string& message);
    long LetMultipleObjectDoubleValues(const double* values, long handle, long n, const long* ids, long set,
                                       std::string& message);
    long LetObjectDoubleArrayValue2(long handle, long id, const double* values, long size, std::string& message);
    long GetObjectConfigEngine(std::string& message, long handle, long& engine) const;
    long LetObjectConfigEngine(std::string& message, long engine, long handle);

    // Loads the object's pressure, temperature, composition, configuration
    // engine and phase type into the package. False without a package.
    bool LoadObjectState(const FlashPhase& object) const;

    // --- accessors ----------------------------------------------------------
    // Null until set-up succeeds.
    TOVPropertyPackage* Package() const { return package_; }
    ThermoCGlobals* Globals() const { return globals_; }
    // 0 without a package.
    int CompoundCount() const;
    // Number of slots of the object table (empty ones included) and the
    // slots themselves, for binding objects into a flash fluid.
    int ObjectSlotCount() const { return static_cast<int>(objects_.size()); }
    FlashPhase* const* ObjectTable() const { return objects_.empty() ? nullptr : objects_.data(); }

    // Values of the last compound fetched, in the component mapping's order.
    const std::vector<std::string>& CompoundTexts() const { return texts_; }
    const std::vector<int32_t>& CompoundIntegers() const { return integers_; }
    const std::vector<double>& CompoundReals() const { return reals_; }

    // The mixture set-up of the "KYRRefProp" package; replaceable so the
    // package logic can be driven without the outside library. Returns the
    // previous function.
    using RefPropSetupFunction = long (*)(const std::vector<tov::RefPropFluid>& fluids, const std::string& folder);
    static RefPropSetupFunction SetRefPropSetupFunction(RefPropSetupFunction function);

private:
    // Takes the compound just added off the package again when the package's
    // model cannot hold it (a fluid in the inert-solid package); true then,
    // with the reason in message.
    bool RefuseModelledOut(std::string& message);
    // Runs the REFPROP set-up for the package's compounds, plus the compound
    // of the value lists when withFetched is set.
    long RunRefPropSetup(bool withFetched) const;
    // Enters an object into the package's token tree under its name.
    void EnterObjectInPackageTree(FlashPhase& object) const;
    // Removes the package's token entry that refers to this object.
    void RemoveObjectFromPackageTree(const FlashPhase& object) const;
    // The part of DefineObject and LetObjectDoubleArrayValue2 that writes a
    // composition into an object.
    long WriteComposition(FlashPhase& object, const double* composition, std::string& message);

    TOVPropertyPackage* package_ = nullptr;  // owned
    std::vector<std::string> texts_;
    std::vector<int32_t> integers_;
    std::vector<double> reals_;
    std::vector<FlashPhase*> objects_;  // owned; empty slots are null
    ThermoCGlobals* globals_ = nullptr;
    bool ownsGlobals_ = false;
};
