#pragma once
// One thermodynamic model instance: it owns its property objects, the records
// of the compounds added to it, the interaction matrices, the configuration
// engines, the reaction system and the oil manager, and it holds the state
// (temperature, pressure, composition, phase type) at which the properties
// are evaluated. Each state part has a change counter; property caches
// compare the counters with their own stamps and recompute only when one
// moved.
//
// Services are split over several sources: this one (members, state,
// lists), PackageCompoundList.cpp (compound-list operations and the compound
// constant table), PackageLookups.cpp (look-ups, configuration, fugacity
// tests); the definition reader, interaction-parameter services and special
// parameters add their own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TokenObj.h"
#include "properties/framework/OwnedHandle.h"
#include "properties/framework/PackagePointerArray.h"
#include "properties/framework/PkgConfigChanges.h"

class KYRThermoDistribution;
class MixedProp;
class OilManager;
class OilPackageAccess;
class PkgConfig;
class PropertyResultCache;
class ReactorProperty;
class RxnSystem;
class SpecialParameter;
class SpecialParameterIndex;
class TOVFSStringVariable;
class TOVInteractionMatrix;
class TOVProperty;
class TOVPureComponent;
class TOVPureComponentEstimator;
struct CompoundCreationSpec;
class WordReader;  // Definition text reading

// One interaction parameter changed through the package; undoing the changes
// puts the previous value and source back.
struct TovKijChange {
    std::string matrixName;
    std::string previousSource;
    int i = -12321;
    int j = -12321;
    int pane = 0;
    double previousValue = -12321.0;
};

// For each distinct attached-matrix name, the positions of the properties
// using it. Built on first use; every compound change clears `built`.
struct TovMatrixPropertyIndex {
    std::vector<std::string> names;
    std::vector<std::vector<int>> members;
    bool built = false;

    int GroupCount() const { return static_cast<int>(names.size()); }
    void Clear()
    {
        names.clear();
        members.clear();
        built = false;
    }
};

// A (CAS number, result slot) pair of ResolveCompoundIndicesByCasn.
struct TovCasnSlot {
    std::string cas;
    int* slot = nullptr;
};
// The same as a static table row of a property class.
struct TovCasnTableEntry {
    const char* cas;
    int* slot;
};

// Values every new package copies when it is built; the interface changes
// them for the packages created afterwards.
// A model core that several property classes of one package share. The
// family's Z-factor class creates it on demand and destroys it on every
// change of the compound list; the package frees whatever is left when it
// goes, so the core is freed once whichever goes first.
class PackageModelCore {
public:
    virtual ~PackageModelCore() = default;
};

struct TovPackageProcessDefaults {
    double exergyBasisTemperature = 298.15;
    double exergyBasisPressure = 101.325;
    double liquidVolumeBasisTemperature = 298.15;
    double liquidVolumeBasisPressure = 101.325;
    // Vapour plus the allowed liquids.
    int maxFluidPhases = 3;
};
TovPackageProcessDefaults& GetPackageProcessDefaults();

class TOVPropertyPackage : public TokenObj {
public:
    // A counter at this value is "reset": the next setter call of its kind
    // counts whatever the value.
    static constexpr int32_t kCounterReset = -12321;
    static constexpr int kNotFound = -12321;
    static constexpr double kStateTolerance = 1e-12;
    // Non-positive temperatures and pressures become this so their
    // logarithms stay finite.
    static constexpr double kSmallestState = 1e-150;
    static constexpr int kStdPropertyCount = 81;
    static constexpr int kScratchBufferCount = 20;
    static constexpr int kPhaseBlendOverrideCount = 90;
    static constexpr int kStandardConstantRowCount = 8;

    // Growth steps and minimum capacities of the lists.
    static constexpr int kPropertyGrowthStep = 20;
    static constexpr int kCompoundGrowthStep = 10;
    static constexpr int kMatrixGrowthStep = 5;
    static constexpr int kMappingGrowthStep = 5;
    static constexpr int kSpecialParameterGrowthStep = 2;

    // Rows of the compound constant table the package resolves by name.
    enum StandardConstantRow : int {
        kMolecularWeightRow,
        kNormalBoilingPointRow,
        kStandardLiquidDensityRow,
        kCriticalPressureRow,
        kCriticalVolumeRow,
        kCriticalTemperatureRow,
        kCriticalCompressibilityRow,
        kAcentricFactorRow,
    };

    // Default state: type "Activity", applicability "VL", no properties, no
    // compounds, every standard entry -12321, the reaction system entered as
    // token child "RxnSystem". The forms that read a definition are declared
    // with the definition reader below.
    TOVPropertyPackage();
    // Deletes, in this order: reaction system, estimator, compound mapping,
    // per-compound arrays, properties, compounds, matrices, estimator-database
    // mappings, special parameters, change records, matrix index, constant
    // table, distributions, phase blend overrides, configuration engines.
    ~TOVPropertyPackage() override;

    const char* RuntimeClassName() const override { return "TOVPropertyPackage"; }

    // --- virtual operations ---------------------------------------------------
    // Binds every property whose bound flag is clear, in list order (a
    // property appended while another binds is bound in the same pass), then
    // resets the counters and clears the reaction system's state word.
    virtual void InitializePropertyPackage();
    // Called after the compound object at index was appended: refreshes the
    // constant table and every per-compound array of package and properties.
    // An index outside the compound list is refused.
    virtual void AddCompound(int index);
    // Removes the compound at index with everything that refers to it.
    virtual void DeleteCompound(int index);
    // Both return -12321.
    virtual int ExchangeCompounds(int i, int j);
    virtual int MoveCompound(int from, int to);
    // The lists take ownership; a null pointer is ignored.
    virtual void AppendObjectD(tov::Owned<SpecialParameter> record);
    virtual void AppendObjectC(TOVFSStringVariable* mapping);
    virtual void AppendMatrix(TOVInteractionMatrix* matrix);
    virtual void AppendCompound(TOVPureComponent* compound);
    virtual void AppendProperty(TOVProperty* property);
    // A compound with the mapping's variable layout, appended to the list;
    // the caller fills it and calls AddCompound.
    virtual TOVPureComponent* NewCompound();
    // Nothing outside the list.
    virtual void RemoveCompoundObject(int index);
    virtual void SwapCompoundObjects(int i, int j);
    virtual void MoveCompoundObject(int from, int to);

    // --- definition reading (PackageDefinitionReader.cpp) ------------------
    // Definition text reading
    // Default state, then the definition file <name>.dsc of the data folder
    // is read, the properties bound and the estimator created. A file that
    // cannot be opened, or any reading error, throws KYRException.
    explicit TOVPropertyPackage(const std::string& name);
    // Default state, then SetupPropertyPackage(*this, name, id).
    TOVPropertyPackage(const std::string& name, int id);
    // Reads a definition text into the package; depth is 0 for the outermost
    // text and one more per nested Include. Throws KYRException.
    virtual void TOVReadPropertyPackage(WordReader& reader, int depth);
    // The reader makes its objects through these: a new property of the
    // class (the object factory's class of that name; null when none), and a
    // new, empty interaction matrix of this package. The caller owns both.
    virtual TOVProperty* CreatePropertyObject(const std::string& className);
    virtual TOVInteractionMatrix* NewInteractionMatrix();
    // A type word of a definition text: stored at any depth; a type matching
    // "equationofstate" sets the equation-of-state flag, another never clears it.
    void ReadPropertyPackageType(const std::string& type);
    // End of definition text reading

    // --- interaction-parameter services (PackageInteractionServices.cpp) ---
    // Interaction-parameter services
    // Services address a matrix by its matrix name (not its data-set name).
    // Position of the first property of the group whose attached-matrix name
    // equals the name without ASCII case; -12321 when none. Builds the
    // properties-by-matrix index when needed.
    int FindPropertyByMatrixName(const std::string& matrixName);
    // Interaction-parameter filling
    // Replaces (mode 0), adds missing (1) or replaces matching (2) pair
    // records of the matrix from a binary database file. 0, or -1 for a bad
    // mode, an unknown matrix or a file that gives no database, -2 for a
    // record value that is not finite or larger than kMaxPairParameter in
    // magnitude, or a file that is there but does not parse or holds no
    // number where a record must (why tells the pair or the file); the
    // records stay as they were in both. The panes are not touched.
    int ModifyInteractionMatrix(const std::string& matrixName, const std::string& databaseFile, int mode,
                                std::string* why = nullptr);
    // First matrix of the list whose data-set name equals the name without
    // ASCII case; index -1 and false when none.
    virtual bool FindMatrix(const std::string& dataSetName, int& index) const;
    // Sends "<property>->Initialize kij changes" (code 3) to the host callback
    // when one is registered and invalidates each property, then resets the
    // counters and marks the matrix index for rebuilding. Returns -12321.
    virtual int InitializeKijChanges();
    // -12321 when no property uses the matrix name or it has no matrix; 0 for
    // an index outside the matrix.
    double GetBinaryCoeff(const std::string& matrixName, int i, int j, int pane);
    // Sets the pair and records the previous value and source; nothing (and
    // no record) when the name is unknown or the matrix refuses the indexes.
    void LetBinaryCoeff(const std::string& matrixName, int i, int j, int pane, const std::string& source,
                        double value);
    // Whether writing value over old is a change worth recording: a relative
    // difference above 1e-6.
    static bool IsBinaryCoeffChange(double old, double value);
    // Replays the change records newest first; the records stay.
    void ResetInteractionParameters();
    // count -12321 when no property with a matrix uses the name.
    void GetNumberOfPanes(const std::string& matrixName, int& count, std::string& message);
    // Whole-matrix copies in the matrix's layouts: values[(k * n + i) * n + j]
    // and sources[i * n + j] (empty sources: none). Refused with a message
    // unless name, n, pane count and buffer sizes fit; true on success.
    bool GetInteractionMatrixAll(const std::string& matrixName, std::span<double> values,
                                 std::span<std::string> sources, int n, int paneCount, std::string& message);
    // With sources the flag must be 1 (take the given texts) or 2 ("User
    // Specified" where value or text changed). Only cells whose value or
    // text changes are recorded, so repeated writes do not grow the records.
    bool LetInteractionMatrixAll(std::span<const double> values, std::span<const std::string> sources, int flag,
                                 const std::string& matrixName, int n, int paneCount, std::string& message);
    // The pair's pane-0 source text, or "This Physical Property Does Not
    // Support Interaction Parameters" when no property with a matrix uses the name.
    std::string GetBinaryPairInformation(const std::string& matrixName, int i, int j);
    // Pairs of compound a with the others that have all-zero parameters in
    // either direction, as "<data set>:<other>-<a>" joined by ", " into text
    // (which is replaced). Returns their count; 0 for an a outside the list.
    int ListMissingInteractionPairs(std::string& text, int a) const;
    // Compound a's export text followed by all its binary pair values;
    // nothing for an a outside the list.
    void ExportCompoundWithPairs(int a, std::ostream& out) const;

    // --- special parameters (SpecialParameters.cpp) -------------------------
    // Special parameters
    // Statuses kSpecialParameterSuccess / kSpecialParameterFailure
    // (SpecialParameters.h); each writes its message.
    // Every property's stamps to -12322, the counters reset, the
    // special-parameter index rebuilt from the records.
    void InvalidateAllProperties();
    // InvalidateAllProperties, then every property's notice of the change:
    // a model that derives its set-up from the parameters redoes it now,
    // not at its next evaluation, so that no read sees the set-up of before.
    void NotifySpecialParametersChanged();
    // Copies all arrays (the two of a pair share the shorter count); always succeeds.
    long AddSpecialParameter(const std::string& name, std::span<const int> compoundIndexes,
                             std::span<const double> values, std::span<const std::string> keys,
                             std::span<const std::string> texts, std::span<const std::string> integerNames,
                             std::span<const int> integers, std::span<const std::string> realNames,
                             std::span<const double> reals, std::string& message);
    // Copies nothing unless all five lengths equal the record's; then the
    // name and every non-null output array (each holding its length) are
    // filled.
    long CheckSpecialParameter(int index, std::string& name, int compoundIndexCount, int* compoundIndexes,
                               int valueCount, double* values, int keyedTextCount, std::string* keys,
                               std::string* texts, int namedIntegerCount, std::string* integerNames,
                               int* integers, int namedRealCount, std::string* realNames, double* reals,
                               std::string& message);
    // All five 0 for an index outside the list.
    long GetSpecialParameterLengths(int index, int& compoundIndexCount, int& valueCount, int& keyedTextCount,
                                    int& namedIntegerCount, int& namedRealCount, std::string& message);
    // Later records move down by one.
    long DeleteSpecialParameter(int index, std::string& message);
    // text "-12321" for an index outside the list.
    long SpecialParameterDisplayString(int index, int sectionMask, int precision, std::string& text,
                                       std::string& message);
    // size must equal the number of distinct names; names holds size entries.
    long ListSpecialParameterNames(std::string* names, int size, std::string& message);
    long CountSpecialParameterIdsFromName(const std::string& name, int& count, std::string& message);
    // size must equal the count for the name; ids holds size entries.
    long ListSpecialParameterIdsFromName(const std::string& name, int size, int* ids, std::string& message);
    // Text of record i under the key (ASCII case ignored); "-12321" when
    // either is absent.
    std::string GetSpecialParameterText(int i, const std::string& key) const;

    // --- property list ---------------------------------------------------------
    int GetPropertyCount() const { return properties_.Count(); }
    // Null outside 0 .. count - 1.
    TOVProperty* GetPropertyAt(int i) const { return properties_.At(i); }
    TOVProperty* GetProperty(int i) const { return properties_.At(i); }
    int GetPropertyCapacity() const { return properties_.Capacity(); }
    // First property whose name equals name without regard to ASCII case.
    TOVProperty* GetPropertyByName(const std::string& name) const;
    // GetPropertyByName(name) for a name asked on every flash: the answer is
    // kept with the property list's change count. The slot is the caller's,
    // one per name.
    struct KeptPropertyLookup {
        unsigned changes = 0;
        bool known = false;
        TOVProperty* property = nullptr;
    };
    TOVProperty* GetPropertyByNameKept(const std::string& name, KeptPropertyLookup& kept) const;
    KeptPropertyLookup& StartSplitLookup() const { return startSplitLookup_; }
    // A model that cannot evaluate (its data failed to load) says why here, so
    // that a failed flash on the package can report it.
    void NoteModelFailure(const std::string& text) { modelFailureText_ = text; }
    // Before an evaluation whose failure a caller reads: no text, no string built.
    void ClearModelFailure() { modelFailureText_.clear(); }
    const std::string& ModelFailureText() const { return modelFailureText_; }
    int GetPropertyIndex(const std::string& name) const;
    // Name of the property's attached matrix, or "NoMatrixAttached".
    static std::string PropertyMatrixName(const TOVProperty* property);
    bool AllPropertiesBound() const { return allBound_ != 0; }

    // --- standard-property table (ids 0 .. 80) ------------------------------
    // Index of the property serving the id; -12321 when none or id outside.
    int GetStdPropertyIndex(int id) const
    {
        const int index = id >= 0 && id < kStdPropertyCount ? stdProperties_[id] : kNotFound;
        if (bindingProperty_ >= 0) NotePartner(index);
        return index;
    }
    // The first compound present in x (n entries) lacking a constant that
    // the property at index, or any partner it looked up while binding,
    // declares: the message naming compound and constant, or empty. What a
    // read checks before it answers a value. entryLocal (when given) tells
    // whether the class that lacks it reads it for that compound's own entry
    // of a per-compound result alone (RequiredConstants::EntryLocal).
    // A dispatcher's per-phase classes are judged for phaseType: the
    // package's own phase type (kPackagePhaseType, what a read is of), one
    // given type, or every phase (kEveryPhaseType, what a flash may form).
    static constexpr int kPackagePhaseType = -2;
    static constexpr int kEveryPhaseType = -1;
    std::string LackingConstantText(int index, const double* x, int n, bool* entryLocal = nullptr,
                                    int phaseType = kPackagePhaseType) const
    {
        if (entryLocal != nullptr) *entryLocal = false;
        if (NothingLacksKnown()) return {};
        return FindLackingConstantText(index, x, n, entryLocal, phaseType);
    }
    // True when no compound lacks a constant any class of the package
    // declares: every read's answer without a walk, refreshed with the
    // constants stamp.
    bool NothingLacks() const;
    // NothingLacks' answer when it is known true and still stands: the test
    // every read makes, inline.
    bool NothingLacksKnown() const;
    std::string LackingConstantTextForId(int id, const double* x, int n, bool* entryLocal = nullptr,
                                         int phaseType = kPackagePhaseType) const
    {
        return LackingConstantText(id >= 0 && id < kStdPropertyCount ? stdProperties_[id] : kNotFound, x, n,
                                   entryLocal, phaseType);
    }
    // The message naming a constant compound i lacks that the fugacities
    // (or a partner they read) declare, or empty: what every flash of a feed
    // holding the compound refuses on.
    std::string LackingConstantTextForCompound(int i) const;
    std::string FindLackingConstantText(int index, const double* x, int n, bool* entryLocal = nullptr,
                                        int phaseType = kPackagePhaseType) const;
    // The serving property; null when none.
    TOVProperty* GetStdProperty(int id) const { return properties_.At(GetStdPropertyIndex(id)); }
    // Refused (false) for an id outside 0 .. 80 or an index that is neither
    // -12321 nor a position in the property list.
    bool SetStdPropertyIndex(int id, int propertyIndex);
    // Every entry back to -12321.
    void ClearStdProperties();
    // Sets the completeness flag from the table and returns it.
    bool UpdateStandardPropertiesComplete();
    bool StandardPropertiesComplete() const { return stdPropertiesComplete_ != 0; }
    const int* StdPropertyTable() const { return stdProperties_; }

    // --- compound list -----------------------------------------------------------
    int GetCompoundCount() const { return compounds_.Count(); }
    int GetCompoundCapacity() const { return compounds_.Capacity(); }
    // Null outside 0 .. count - 1.
    TOVPureComponent* GetCompoundAt(int i) const { return compounds_.At(i); }
    // The template compound (variable layout of this package's compounds);
    // the package owns it. Null until a definition is read.
    TOVPureComponent* GetCompoundMapping() const { return compoundMapping_; }
    void SetCompoundMapping(TOVPureComponent* mapping);

    // Compound constant table: value of double variable v of compound c at
    // v * row length + c; rebuilt on compound changes only.
    const double* CompoundConstantTable() const { return constantTable_.get(); }
    int GetConstantTableRowLength() const { return constantRowLength_; }
    int GetConstantTableRowCount() const { return constantRowCount_; }
    // Row r, compound c; -12321 when either is outside the table.
    // Inline: the models read their constants through it on every evaluation.
    double CompoundDoubleValue(int c, int r) const
    {
        if (c < 0 || c >= compounds_.Count() || c >= constantRowLength_ || r < 0 || r >= constantRowCount_ ||
            !constantTable_)
            return -12321.0;
        return constantTable_[static_cast<size_t>(r) * constantRowLength_ + static_cast<size_t>(c)];
    }
    // Writes the table entry and the compound's variable; refused (false)
    // outside the table.
    bool SetCompoundDoubleValue(int c, int r, double value);
    // Row of a double variable of the mapping by name (exact); -12321 when absent.
    int FindCompoundDoublePropIndex(const std::string& name) const;
    // One of the eight standard rows; null when the mapping lacks it.
    const double* StandardConstantRowValues(int row) const
    {
        return row >= 0 && row < kStandardConstantRowCount ? standardRows_[row] : nullptr;
    }
    const double* MolecularWeights() const { return standardRows_[kMolecularWeightRow]; }
    const double* NormalBoilingPoints() const { return standardRows_[kNormalBoilingPointRow]; }
    const double* StandardLiquidDensities() const { return standardRows_[kStandardLiquidDensityRow]; }
    const double* CriticalPressures() const { return standardRows_[kCriticalPressureRow]; }
    const double* CriticalVolumes() const { return standardRows_[kCriticalVolumeRow]; }
    const double* CriticalTemperatures() const { return standardRows_[kCriticalTemperatureRow]; }
    const double* CriticalCompressibilities() const { return standardRows_[kCriticalCompressibilityRow]; }
    const double* AcentricFactors() const { return standardRows_[kAcentricFactorRow]; }
    // The rows of the ideal-gas heat capacity's lowest (0) and highest (1)
    // temperature; null when the mapping lacks them. Found with the table,
    // so the range judged after every flash looks up no names.
    const double* IdealGasCpLimitRow(int which) const
    {
        return which == 0 || which == 1 ? idealGasCpLimitRows_[which] : nullptr;
    }
    void ResizeCompoundConstantTable();
    void RefreshCompoundConstantTable();

    // 1 for a compound of family code "TOV1"; false outside the list.
    bool CompoundFamilyFlag(int index) const;
    // The flags as of the last compound change, one per compound.
    const int* GetChemicalFamilyFlags() const { return familyFlags_.get(); }

    // Refused outside the compound list.
    void SetSingleKeyComponent(int index);
    int GetKeyComponentCount() const { return static_cast<int>(keyComponents_.size()); }
    const std::vector<int>& GetKeyComponents() const { return keyComponents_; }

    bool GetCompoundBufferSize(int& size, std::string& message) const;
    bool LetCompoundBufferSize(int size, std::string& message);
    // Room in every interaction matrix for n compounds, before compounds
    // whose number is known are added one by one; nothing else changes.
    void ReserveMatrixRoom(int n);

    // --- compound look-ups -----------------------------------------------------
    // First compound whose CASN equals cas exactly; -12321 when none.
    int FindCompoundByCasn(const std::string& cas) const;
    int GetWaterIndex() const;
    // Every slot to -12321, then for every compound in order each pair of its
    // CAS number gets the compound (the last match wins). Null slots are skipped.
    void ResolveCompoundIndicesByCasn(std::span<const TovCasnSlot> pairs) const;
    void ResolveCompoundIndicesByCasnTable(std::span<const TovCasnTableEntry> table) const;
    // Position of a string variable of the mapping (exact); -12321 when absent.
    int GetStringConstantIndex(const std::string& name) const;
    // String variable k of compound i; the compound's default string for a k
    // outside its table, "Unknown" for an i outside the list. The reference
    // stays valid until the compound list changes.
    const std::string& CompoundStringValue(int k, int i) const;

    // --- estimator-database mappings ---------------------------------------
    int GetEstimatorDatabaseCount() const { return mappings_.Count(); }
    TOVFSStringVariable* GetEstimatorDatabaseAt(int i) const { return mappings_.At(i); }
    // Exact (case-sensitive) name; -12321 when absent.
    int GetStdEstimatorDatabaseIndex(const std::string& name) const;

    // --- interaction matrices and parameter changes ------------------------
    int GetMatrixCount() const { return matrices_.Count(); }
    TOVInteractionMatrix* GetMatrixAt(int i) const { return matrices_.At(i); }
    TovMatrixPropertyIndex& MatrixPropertyIndex() { return matrixIndex_; }
    const TovMatrixPropertyIndex& MatrixPropertyIndex() const { return matrixIndex_; }
    // Owned change records in order of change.
    std::vector<std::unique_ptr<TovKijChange>>& KijChanges() { return kijChanges_; }
    const std::vector<std::unique_ptr<TovKijChange>>& KijChanges() const { return kijChanges_; }

    // --- the posted result: the last report a property or a package command
    // posted (an ion composition, an exported compound) and who posted it;
    // the last post wins.
    void SetExtraOutputText(const std::string& source, const std::string& text)
    {
        postedResultName_ = source;
        postedResultText_ = text;
    }
    const std::string& GetPostedResultName() const { return postedResultName_; }
    const std::string& GetPostedResultText() const { return postedResultText_; }

    // --- special-parameter storage ------------------------------------------
    int GetSpecialParameterCount() const { return specialParameterCount_; }
    int GetSpecialParameterCapacity() const { return static_cast<int>(specialParameters_.size()); }
    // Null outside 0 .. count - 1.
    SpecialParameter* GetSpecialParameter(int i) const
    {
        return i >= 0 && i < specialParameterCount_ ? specialParameters_[static_cast<size_t>(i)].get() : nullptr;
    }
    // Capacity step * (n / step + 1) (0 for a negative n); the count becomes
    // max(n, 0) and every record past it is destroyed.
    void ResizeSpecialParameters(int n);
    // Destroys record i, moves the later ones down and shrinks the count by
    // one; false outside the list.
    bool RemoveSpecialParameter(int i);
    SpecialParameterIndex* GetSpecialParameterIndex() const { return specialParameterIndex_.get(); }
    void SetSpecialParameterIndex(tov::Owned<SpecialParameterIndex> index);

    // --- descriptive members ------------------------------------------------------
    // The listing of names, properties with their phase links and the class
    // serving every standard property; nothing is written when the file
    // cannot be opened. Whether the whole listing was written.
    virtual bool PrintPackage(const std::string& path) const;
    // Class serving standard property id in phase 0 (vapour), 1 (liquid) or
    // 4 (solid), or a fixed text for bad arguments.
    virtual std::string GetPropertyDescription(int phase, int id) const;
    // "property matrix panes pane names ; " for every property with a matrix.
    virtual std::string DescribeMatrices() const;
    virtual void GetMatrixNames(std::string& names, std::string& details) const;
    std::string GetPropertyPackageName() const { return packageName_; }
    // The same without a copy, for the tests made on every flash.
    const std::string& PropertyPackageName() const { return packageName_; }
    void SetPropertyPackageName(const std::string& name) { packageName_ = name; }
    const std::string& GetDataSource() const { return dataSource_; }
    void SetDataSource(const std::string& source) { dataSource_ = source; }
    const std::string& GetPropertyPackageType() const { return packageType_; }
    // Also sets the equation-of-state flag when the type matches
    // "equationofstate" without case.
    void SetPropertyPackageType(const std::string& type);
    bool IsEquationOfState() const { return equationOfState_ != 0; }
    const std::string& GetPropertyPackageDescription() const { return description_; }
    void SetPropertyPackageDescription(const std::string& text) { description_ = text; }
    const std::string& GetPropertyPackagePhaseApplicability() const { return phaseApplicability_; }
    void SetPropertyPackagePhaseApplicability(const std::string& text) { phaseApplicability_ = text; }

    // --- owned parts -----------------------------------------------------------------
    RxnSystem* GetReactionSystem() const { return reactionSystem_; }
    // Not owned; null after construction.
    TOVProperty* GetReactorProperty() const { return reactorProperty_; }
    void SetReactorProperty(TOVProperty* property) { reactorProperty_ = property; }
    // The reactor of record as a reactor; null without one.
    ReactorProperty* GetReactor() const;
    OilManager& GetOilManager() { return *oilManager_; }
    const OilManager& GetOilManager() const { return *oilManager_; }
    // May be null (not every package has one).
    TOVPureComponentEstimator* GetEstimator() const { return estimator_.get(); }
    void SetEstimator(tov::Owned<TOVPureComponentEstimator> estimator);
    std::vector<tov::Owned<KYRThermoDistribution>>& UserDistributions() { return distributions_; }
    const std::vector<tov::Owned<KYRThermoDistribution>>& UserDistributions() const { return distributions_; }

    // --- user distributions (PackageUserDistributions.cpp) ------------------
    // Copies every distribution of assay j of oil i of the oil manager into a
    // record holding one value per compound (0 where the assay has none),
    // after removing the records of that oil and assay. 0, or -1 on any error
    // (the records made so far stay).
    int AddOilUserDistributions(int oil, int assay);
    // Deletes the records of oil i, assay j; throws KYRException when the oil
    // manager does not know a record's oil or assay.
    void RemoveDistributions(int oil, int assay);
    // "name;oil;assay" of every record, joined by ";".
    std::string GetUserDistributionNames() const;
    // Positions of the oil and assay in the oil manager and of the record in
    // this package's list; all -12321 and false when either list lacks it.
    bool FindUserDistribution(const std::string& oil, const std::string& assay, const std::string& distribution,
                              int& oilPosition, int& assayPosition, int& entryPosition) const;
    // The three positions as "%d;%d;%d".
    std::string GetUserDistributionIndexes(const std::string& oil, const std::string& assay,
                                           const std::string& distribution) const;
    // The record of these names as text; empty when there is none.
    std::string GetUserDistributionData(const std::string& oil, const std::string& assay,
                                        const std::string& distribution) const;
    // Value k of a record (by its position in this package's list, or by
    // its names); nothing for a record or k outside the lists.
    void EditUserDistribution(int entry, int k, double value);
    void EditUserDistribution(const std::string& oil, const std::string& assay, const std::string& distribution,
                              int k, double value);
    // The mixture value of the distribution for amounts (one per compound of
    // the package) and total; -12321 when absent or not computable.
    double CalculateUserDistribution(const std::string& assay, const std::string& distribution,
                                     const std::string& oil, const double* amounts, double total) const;
    // The record of these names in this package's list; null when absent.
    KYRThermoDistribution* FindDistributionRecord(const std::string& oil, const std::string& assay,
                                                  const std::string& distribution) const;
    // Override of the phase blending rule of standard id 0 .. 89; null = none.
    MixedProp* GetPhaseBlendOverride(int id) const;
    // Refused (false, the rule deleted) outside 0 .. 89; replaces any previous one.
    bool SetPhaseBlendOverride(int id, std::unique_ptr<MixedProp> rule);

    // --- compound creation (PackageCompoundCreation.cpp) --------------------
    // A compound given by its values in layout order: text k goes to string
    // variable k, integer k to long variable k, double k to double variable
    // k; values beyond a table are ignored and variables beyond a list stay
    // missing. The estimator (when the package has one) fills what it can
    // and its report stays in the compound's estimationReport; then the
    // compound is added and entered in the token tree. When the estimator
    // throws, the new compound is taken off the list again and the exception
    // passes on. True once added.
    bool AddGeneralCompound(std::span<const std::string> texts, std::span<const int32_t> integers,
                            std::span<const double> doubles);
    // A new compound with the package's layout and a copy of spec, appended
    // to the compound list (not yet added to the properties).
    TOVPureComponent* CreateHypotheticalCompoundObject(const CompoundCreationSpec& spec);
    // A compound given by named values: texts and integers go to the
    // variables of their names (the first pair of a name wins), doubles
    // likewise, and pairs "ExtAntoine0" ... "ExtAntoine7" (extended-Antoine
    // coefficients, then Tmin and Tmax) are converted into the Antoine5Log
    // variables unless an Antoine5 variable is given directly. A double pair
    // that names no variable is discarded with a warning on the package
    // logger. Then estimated and added as AddGeneralCompound does.
    bool AddHypotheticalCompound(const CompoundCreationSpec& spec);
    // Every compound whose "Owner" equals oldOwner exactly gets newOwner;
    // nothing when the mapping has no "Owner".
    void ReplaceCompoundOwner(const std::string& newOwner, const std::string& oldOwner);

    // Package commands
    // Number of properties that accepted the message (a property that throws
    // accepts nothing). A "user" to "kyrproppkg" message (either case)
    // "exportcompound <i>" for a compound position i also counts and posts
    // compound i's export text with its pairs as the result "exportcompound".
    // Never throws.
    int SendKyrMessage(const std::string& sender, const std::string& target, const std::string& text);
    // Splits text at every character of separator (empty runs dropped) into
    // the command words; throws KYRException "Invalid length" for an empty text.
    void TokenizeCommand(const std::string& text, const std::string& separator);
    const std::vector<std::string>& GetCommandWords() const { return commandWords_; }
    // 0 or -1; the five commands the interface performs only set the action.
    int OilCommand(const std::string& text, std::string& out, std::string& action);
    // Package-family options asked by number; -12321 for an unknown code.
    int GetPackageSpecificOption(int code);
    // Queries (code < 0) or replaces the blending override of standard id
    // 0 .. 89; parameters holds n values (n <= 0: none are read or written).
    void PhaseBlendRule(int& code, int id, int n, double* parameters);

    // --- configuration ------------------------------------------------------------
    // Two child engines of the given global ones, owned by this package.
    void CreatePkgConfigs(PkgConfig& globalEngine0, PkgConfig& globalEngine2);
    // Exchanges both engines with the other package's; each engine's owner
    // becomes the package now holding it.
    void SwapPkgConfigs(TOVPropertyPackage& other);
    // Engine 0 or 2 of the package; null before CreatePkgConfigs.
    PkgConfig* GetPkgConfig(int engine) const;
    // The engine answering the accessors: the package's own for the active
    // configuration, the global engine of that type before CreatePkgConfigs.
    const PkgConfig& ActivePkgConfig() const;
    // 0 or 2; other values are ignored.
    void SetActiveConfiguration(int configuration)
    {
        if ((configuration == 0 || configuration == 2) && configuration != activeConfiguration_)
            ChangeActiveConfiguration(configuration);
    }
    int GetActiveConfiguration() const { return activeConfiguration_; }
    // Asked on every cubic evaluation: the answer is kept until a setting of
    // any engine changes, an engine comes, goes or moves to another package,
    // or the active configuration moves (tov::pkgConfigChanges counts each).
    bool UsePseudoVolumeRoot() const
    {
        return pseudoRootChanges_ == tov::pkgConfigChanges ? pseudoRootValue_ : ResolvePseudoVolumeRoot();
    }
    bool UseAsme95() const;
    bool UseAsme97() const;
    int GetHeatOfReactionMethod() const;
    bool HeatOfReactionMultipliersEnabled() const;
    double GetHeatOfReactionMultiplierVal1() const;
    double GetHeatOfReactionMultiplierVal2() const;
    double GetHeatOfReactionMultiplierVal3() const;
    int GetPhaseIdSinglePropEnum() const;
    int GetVapOrderSinglePropEnum() const;
    int GetLiqOrderSinglePropEnum() const;
    int GetSolOrderSinglePropEnum() const;
    int GetStabTestInitFlag() const;

    // --- fugacity-model tests ---------------------------------------------------
    // True when the entry is -12321; otherwise the serving property and its
    // Vapour and Liquid links (when set) all have the primary flag.
    bool StdPropertyChainHasPrimaryFlag(int id) const;
    bool LnFugCoefChainHasPrimaryFlag() const;
    bool LnFugCoefChainHasSecondaryFlag() const;
    bool IsReactingSystem() const;
    // Sets the state, evaluates the LnFugacityCoefficient property and
    // returns its phase index. A package without that property, or a state
    // that cannot be set, gives kMissingFugacityModel and evaluates nothing.
    static constexpr int kMissingFugacityModel = -32767;
    int ComputeLnFugCoefAtState(double P, double T, int phaseType, const double* composition, int engine);

    // --- state setters -------------------------------------------------------------
    // Counts a change unless the counter is set and T lies within 1e-12 of
    // the stored value (compared before a non-positive T becomes 1e-150).
    // The setters run on every evaluation: what they compare is inline, the
    // change out of line.
    void SetTemperature(double T)
    {
        // Written so that a NaN difference also counts.
        if (temperatureCounter_ != kCounterReset && !(std::fabs(temperature_ - T) > temperatureTolerance_)) return;
        ChangeTemperature(T);
    }
    // A non-positive P becomes 1e-150 first; then as SetTemperature, but
    // below 1 kPa the tolerance is relative: a heavy compound's standard
    // state sits at its vapour pressure, 1e-15 kPa and less, where a change
    // within 1e-12 kPa still moves ln P by tens.
    void SetPressure(double P)
    {
        if (P <= 0.0) P = kSmallestState;
        if (pressureCounter_ != kCounterReset && PressureWithinTolerance(P)) return;
        ChangePressure(P);
    }
    bool PressureWithinTolerance(double P) const
    {
        // Written so that a NaN difference counts as a change.
        const double scale = std::min(1.0, std::max(std::fabs(pressure_), std::fabs(P)));
        return std::fabs(pressure_ - P) <= pressureTolerance_ * scale;
    }
    // As SetPressure but stores P as given; the logarithms are 0 when P <= 0.
    void SetPressureUnclamped(double P);
    // Always counts. Copies one value per compound into both composition
    // arrays and sums them; a null array leaves the arrays and gives sum 0.
    void SetComposition(const double* x);
    // Copies the values into the state composition only: no counter moves,
    // the tracked copy and the stored sum stay. A reacted composition is put
    // in place this way for one evaluation and taken back the same way.
    void OverwriteStateComposition(const double* x)
    {
        for (int i = 0; x != nullptr && i < stateLength_; ++i) composition_[static_cast<size_t>(i)] = x[i];
    }
    // Counts when the counter is reset or the type differs.
    void SetPhaseType(int type)
    {
        if (phaseTypeCounter_ != kCounterReset && type == phaseType_) return;
        ChangePhaseType(type);
    }
    // Every operation that changes results without changing the state calls
    // this, so the next setter of each kind counts.
    void ResetChangeCounters();

    // --- state readers (read on every property evaluation) ------------------
    double GetTemperature() const { return temperature_; }
    double GetLnTemperature() const { return lnTemperature_; }
    double GetInverseTemperature() const { return inverseTemperature_; }
    double GetLog10Temperature() const { return log10Temperature_; }
    double GetTemperatureSquared() const { return temperatureSquared_; }
    double GetPressure() const { return pressure_; }
    double GetLnPressure() const { return lnPressure_; }
    double GetLog10Pressure() const { return log10Pressure_; }
    // One double per compound; null while there are no compounds.
    const double* GetComposition() const { return composition_.get(); }
    // The second copy of the composition: -12321 in every entry from a
    // compound-list change until the next SetComposition.
    const double* GetTrackedComposition() const { return trackedComposition_.get(); }
    // Length of the per-compound state arrays (the compound count as of the
    // last compound change).
    int GetStateArrayLength() const { return stateLength_; }
    double GetCompositionSum() const { return compositionSum_; }
    int GetPhaseType() const { return phaseType_; }
    // Work array k (0 .. 19) of one double per compound, for one evaluation
    // at a time; null outside or without compounds.
    double* GetScratchBuffer(int k) const
    {
        return k >= 0 && k < kScratchBufferCount ? scratch_[k].get() : nullptr;
    }
    int GetScratchBufferCount() const { return kScratchBufferCount; }

    // Moves whenever a compound constant may have changed (the list, or a
    // value written): classes that judge the constants compare it.
    uint32_t GetConstantsStamp() const { return constantsStamp_; }
    int32_t GetTemperatureCounter() const { return temperatureCounter_; }
    int32_t GetPressureCounter() const { return pressureCounter_; }
    int32_t GetCompositionCounter() const { return compositionCounter_; }
    int32_t GetPhaseTypeCounter() const { return phaseTypeCounter_; }
    double GetTemperatureTolerance() const { return temperatureTolerance_; }
    double GetPressureTolerance() const { return pressureTolerance_; }

    // --- further state ------------------------------------------------------------
    int GetEnthalpyBasis() const { return enthalpyBasis_; }
    void SetEnthalpyBasis(int basis) { enthalpyBasis_ = basis; }
    int GetMaxFluidPhases() const { return maxFluidPhases_; }
    void SetMaxFluidPhases(int count) { maxFluidPhases_ = count; }
    double GetExergyBasisTemperature() const { return exergyBasisT_; }
    double GetExergyBasisPressure() const { return exergyBasisP_; }
    void SetExergyBasis(double T, double P)
    {
        exergyBasisT_ = T;
        exergyBasisP_ = P;
    }
    double GetLiquidVolumeBasisTemperature() const { return liquidVolumeBasisT_; }
    double GetLiquidVolumeBasisPressure() const { return liquidVolumeBasisP_; }
    void SetLiquidVolumeBasis(double T, double P)
    {
        liquidVolumeBasisT_ = T;
        liquidVolumeBasisP_ = P;
    }
    // Set by the flash access layer for one evaluation; not owned.
    PropertyResultCache* GetEvaluationHint() const { return evaluationHint_; }
    void SetEvaluationHint(PropertyResultCache* hint) { evaluationHint_ = hint; }
    int GetCachedCO2Index() const { return cachedCO2Index_; }
    void SetCachedCO2Index(int index) { cachedCO2Index_ = index; }
    // Free for the model families that use them.
    std::vector<std::string>& TextItems() { return textItems_; }

    // The Lee-Kesler and BWR core slots; null until a Z-factor class fills one.
    PackageModelCore* GetLeeKeslerCore() const { return leeKeslerCore_.get(); }
    void SetLeeKeslerCore(std::unique_ptr<PackageModelCore> core) { leeKeslerCore_ = std::move(core); }
    PackageModelCore* GetBWRCore() const { return bwrCore_.get(); }
    void SetBWRCore(std::unique_ptr<PackageModelCore> core) { bwrCore_ = std::move(core); }
    // The gasification formation-data slot; null until a class fills it.
    PackageModelCore* GetFormationData() const { return formationData_.get(); }
    void SetFormationData(std::unique_ptr<PackageModelCore> data) { formationData_ = std::move(data); }

    // The table of integer settings, zeroed with the package; 0 outside it.
    static constexpr int kIntegerSettingCount = 20;
    int GetIntegerSetting(int i) const
    {
        return i >= 0 && i < kIntegerSettingCount ? integerSettings_[i] : 0;
    }
    // Refused (false) outside the table.
    bool SetIntegerSetting(int i, int value)
    {
        if (i < 0 || i >= kIntegerSettingCount) return false;
        integerSettings_[i] = value;
        return true;
    }
    int extraInteger0 = 0;
    int extraInteger1 = 0;

    TOVPropertyPackage(const TOVPropertyPackage&) = delete;
    TOVPropertyPackage& operator=(const TOVPropertyPackage&) = delete;

private:
    // The changes of the setters: count and store.
    void ChangeTemperature(double T);
    void ChangePressure(double P);
    void ChangePhaseType(int type);
    void ChangeActiveConfiguration(int configuration);
    void StorePressure(double P);
    // Re-allocates the per-compound arrays for the current compound count and
    // recomputes the family flags.
    void RefreshPerCompoundArrays();
    void RecomputeFamilyFlags();
    void ReleasePerCompoundArrays();
    // Removes the change records naming compound index.
    void DropKijChangesOf(int index);
    void ExchangeKijChangePairs(int i, int j);

    // Held by pointer so the oil data model stays out of this header.
    std::unique_ptr<OilManager> oilManager_;
    // The manager's view of this package (its `package`).
    std::unique_ptr<OilPackageAccess> oilAccess_;
    std::vector<std::string> commandWords_;
    TovMatrixPropertyIndex matrixIndex_;
    tov::PackagePointerArray<TOVProperty> properties_{kPropertyGrowthStep, kPropertyGrowthStep};
    tov::PackagePointerArray<TOVPureComponent> compounds_{kCompoundGrowthStep, kCompoundGrowthStep};
    tov::PackagePointerArray<TOVInteractionMatrix> matrices_{kMatrixGrowthStep, kMatrixGrowthStep};
    tov::PackagePointerArray<TOVFSStringVariable> mappings_{kMappingGrowthStep, kMappingGrowthStep};
    // Capacity = size; records at and past the count are null.
    std::vector<tov::Owned<SpecialParameter>> specialParameters_;
    int specialParameterCount_ = 0;

    std::string dataSource_;
    std::string packageName_;
    std::string packageType_ = "Activity";
    uint8_t equationOfState_ = 0;
    std::string description_;
    std::string phaseApplicability_ = "VL";

    int phaseType_ = -12321;
    double temperature_ = 0.0;
    double lnTemperature_ = 0.0;
    double inverseTemperature_ = 0.0;
    double log10Temperature_ = 0.0;
    double temperatureSquared_ = 0.0;
    double pressure_ = 0.0;
    double lnPressure_ = 0.0;
    double log10Pressure_ = 0.0;

    int stateLength_ = 0;
    std::unique_ptr<double[]> composition_;
    std::unique_ptr<double[]> trackedComposition_;
    std::unique_ptr<double[]> scratch_[kScratchBufferCount];
    double compositionSum_ = 0.0;

    uint32_t constantsStamp_ = 0;
    // While a property binds: its index, so that the partners it looks up are
    // recorded as its edges; the partner lists and, per property, the
    // properties it reaches (built at the first judgement after binding).
    void NotePartner(int index) const;
    mutable int bindingProperty_ = -1;
    mutable KeptPropertyLookup startSplitLookup_;
    mutable std::vector<std::vector<int>> partnerEdges_;
    mutable std::vector<std::vector<int>> reachedCache_;
    // Per read property: the per-phase links (phase, property index) of the
    // dispatchers it reaches, judged for the phase of each read.
    mutable std::vector<std::vector<std::pair<int, int>>> linkedCache_;
    mutable int linkDepth_ = 0;
    mutable std::vector<uint8_t> reachedKnown_;
    // NothingLacks' answer and what it was found for.
    mutable bool nothingLacks_ = false;
    mutable uint32_t nothingLacksStamp_ = 0;
    mutable int nothingLacksShape_[2] = {-1, -1};
    mutable uint32_t nothingLacksDeclarations_ = 0;
    int32_t temperatureCounter_ = kCounterReset;
    int32_t pressureCounter_ = kCounterReset;
    int32_t compositionCounter_ = kCounterReset;
    int32_t phaseTypeCounter_ = kCounterReset;

    std::unique_ptr<int[]> familyFlags_;
    TOVPureComponent* compoundMapping_ = nullptr;  // owned
    // Estimates the compound at index (already on the list), then adds it to
    // the properties and the token tree; on an exception the compound is
    // taken off the list again.
    // requireWeight: a compound without a molecular weight after estimation is refused.
    bool CompleteNewCompound(int index, bool requireWeight = false);

    tov::Owned<TOVPureComponentEstimator> estimator_;
    uint8_t allBound_ = 0;
    int stdProperties_[kStdPropertyCount];
    uint8_t stdPropertiesComplete_ = 0;

    double temperatureTolerance_ = kStateTolerance;
    double pressureTolerance_ = kStateTolerance;

    TOVProperty* reactorProperty_ = nullptr;
    int enthalpyBasis_ = 0;
    int maxFluidPhases_ = -1;
    std::vector<int> keyComponents_;
    std::vector<std::unique_ptr<TovKijChange>> kijChanges_;
    PropertyResultCache* evaluationHint_ = nullptr;

    std::unique_ptr<double[]> constantTable_;
    int constantRowLength_ = 0;
    int constantRowCount_ = 0;
    double* standardRows_[kStandardConstantRowCount] = {nullptr, nullptr, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr};
    double* idealGasCpLimitRows_[2] = {nullptr, nullptr};

    std::vector<tov::Owned<KYRThermoDistribution>> distributions_;
    tov::Owned<SpecialParameterIndex> specialParameterIndex_;
    std::unique_ptr<MixedProp> phaseBlendOverrides_[kPhaseBlendOverrideCount];

    double exergyBasisT_ = 298.15;
    double exergyBasisP_ = 101.325;
    double liquidVolumeBasisT_ = 298.15;
    double liquidVolumeBasisP_ = 101.325;

    int activeConfiguration_ = 0;
    std::unique_ptr<PkgConfig> config0_;
    std::unique_ptr<PkgConfig> config2_;
    bool ResolvePseudoVolumeRoot() const;
    mutable unsigned pseudoRootChanges_ = 0;  // 0: no answer kept
    mutable bool pseudoRootValue_ = false;

    std::string postedResultName_;
    std::string postedResultText_;
    std::string modelFailureText_;
    int cachedCO2Index_ = -12321;
    RxnSystem* reactionSystem_ = nullptr;  // owned
    std::vector<std::string> textItems_;
    std::unique_ptr<PackageModelCore> leeKeslerCore_;
    std::unique_ptr<PackageModelCore> bwrCore_;
    std::unique_ptr<PackageModelCore> formationData_;
    int integerSettings_[kIntegerSettingCount] = {};
};

// The stamp checks of the property models, inline: they run on every
// evaluation. Same results as RefreshStamps with the same mask.
#include "properties/framework/TOVProperty.h"

inline bool TOVPropertyPackage::NothingLacksKnown() const
{
    return nothingLacks_ && nothingLacksStamp_ == constantsStamp_ && nothingLacksShape_[0] == properties_.Count() &&
           nothingLacksShape_[1] == compounds_.Count() &&
           nothingLacksDeclarations_ == RequiredConstants::DeclarationCount();
}

inline bool TOVProperty::RefreshStateStamps()
{
    if (package_ == nullptr) return true;
    const int32_t t = package_->GetTemperatureCounter();
    const int32_t p = package_->GetPressureCounter();
    const int32_t c = package_->GetCompositionCounter();
    const int32_t y = package_->GetPhaseTypeCounter();
    if (stamps_[0] == t && stamps_[1] == p && stamps_[2] == c && stamps_[3] == y) return false;
    stamps_[0] = t;
    stamps_[1] = p;
    stamps_[2] = c;
    stamps_[3] = y;
    return true;
}

inline bool TOVProperty::RefreshTemperatureStamp()
{
    if (package_ == nullptr) return true;
    const int32_t t = package_->GetTemperatureCounter();
    if (stamps_[0] == t) return false;
    stamps_[0] = t;
    return true;
}
