#pragma once
// The record of one pure compound as a property package holds it: four
// tables of named, typed variables whose names come from the package's
// component mapping, plus cached limits and bookkeeping. A package keeps one
// template record (names only); every compound copies its layout.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compounds/TOVVariables.h"
#include "foundation/TokenObj.h"

class Logger;
class WordReader;

// Position that was not found by a look-up by name.
inline constexpr int32_t kCompoundNotFound = -12321;

// The (name, value) lists a hypothetical compound was created from.
struct CompoundCreationSpec {
    std::vector<std::pair<std::string, std::string>> textPairs;
    std::vector<std::pair<std::string, int32_t>> longPairs;
    std::vector<std::pair<std::string, double>> doublePairs;
};

enum TOVVariableTableKind : int {
    kLongVariableTable = 0,
    kStringVariableTable = 1,
    kDoubleVariableTable = 2,
    kStructureVariableTable = 3,
};

// Growable table with a count and a capacity; entries between the two are
// constructed variables. Each variable lives in its own allocation so that
// token variables bound to a value stay valid while the table grows.
template <class Var>
class TOVVariableTable {
public:
    static constexpr int kGrowthStep = 20;

    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(slots_.size()); }
    bool Contains(int index) const { return index >= 0 && index < count_; }
    Var& operator[](int index) { return *slots_[static_cast<size_t>(index)]; }
    const Var& operator[](int index) const { return *slots_[static_cast<size_t>(index)]; }

    // Count n; when the capacity is below n + 1 it grows to
    // 20 * ((n + 1) / 20 + 1), the entries past the old count being fresh
    // variables. The capacity never shrinks; a negative n counts as 0.
    void Resize(int n)
    {
        if (n < 0) n = 0;
        if (Capacity() < n + 1) {
            const int capacity = kGrowthStep * ((n + 1) / kGrowthStep + 1);
            // Stale entries past the count become fresh; allocations are kept.
            for (int i = count_; i < Capacity(); ++i) *slots_[static_cast<size_t>(i)] = Var();
            slots_.reserve(static_cast<size_t>(capacity));
            while (Capacity() < capacity) slots_.push_back(std::make_unique<Var>());
        }
        count_ = n;
    }
    void Append(const Var& variable)
    {
        Resize(count_ + 1);
        (*this)[count_ - 1] = variable;
    }
    // First index whose name equals name byte for byte; kCompoundNotFound when none.
    int32_t Find(const std::string& name) const
    {
        for (int i = 0; i < count_; ++i)
            if (slots_[static_cast<size_t>(i)]->name == name) return i;
        return kCompoundNotFound;
    }

private:
    std::vector<std::unique_ptr<Var>> slots_;
    int count_ = 0;
};

class TOVPureComponent : public TokenObj {
public:
    // Empty record with room for 20 long, 20 string and 100 double variables.
    TOVPureComponent();
    // Empty record, then one component-mapping section read from reader;
    // unexpected words go to logger at info level (logger may be null).
    explicit TOVPureComponent(WordReader& reader, Logger* logger = nullptr);
    // Hypothetical compound: data source, component type and the long, string
    // and double variables of the template, and a copy of the creation request.
    TOVPureComponent(const TOVPureComponent& templateCompound,
                     const std::vector<std::pair<std::string, std::string>>& textPairs,
                     const std::vector<std::pair<std::string, int32_t>>& longPairs,
                     const std::vector<std::pair<std::string, double>>& doublePairs);
    ~TOVPureComponent() override;

    const char* RuntimeClassName() const override { return "TOVPureComponent"; }

    // Reads words up to and including "EndComponentMapping" and appends the
    // variables named there; unknown words are reported to logger.
    virtual void ReadComponentMapping(WordReader& reader, Logger* logger = nullptr);

    // Setters store the value and set `changed` when the index lies in the
    // table; they do nothing otherwise (by name: for an absent name).
    virtual void SetLongValueByName(const std::string& name, int32_t value);
    virtual void SetLongValue(int index, int32_t value);
    virtual void SetStringValueByName(const std::string& name, const std::string& value);
    virtual void SetStringValue(int index, const std::string& value);
    virtual void SetDoubleValueByName(const std::string& name, double value);
    virtual void SetDoubleValue(int index, double value);
    virtual void SetStructureValueByName(const std::string& name, const TOVFSStructureVariable& value);
    // Copies only the group list.
    virtual void SetStructureValue(int index, const TOVFSStructureVariable& value);
    virtual void SetLongSource(int index, const std::string& source);
    virtual void SetStringSource(int index, const std::string& source);
    virtual void SetDoubleSource(int index, const std::string& source);
    virtual void SetStructureSource(int index, const std::string& source);

    // Copy of the first variable of the name; a fresh variable (name "Unknown") when none.
    virtual TOVFSDoubleVariable GetDoubleVariable(const std::string& name) const;
    virtual TOVFSStructureVariable GetStructureVariable(const std::string& name) const;

    // First index of the name (exact, case-sensitive); -12321 when none.
    virtual int32_t GetDoubleIndex(const std::string& name) const;
    virtual int32_t GetStringIndex(const std::string& name) const;
    virtual int32_t GetLongIndex(const std::string& name) const;
    virtual int32_t GetStructureIndex(const std::string& name) const;

    virtual void AppendStructureVariable(const TOVFSStructureVariable& variable);
    virtual void AppendDoubleVariable(const TOVFSDoubleVariable& variable);
    virtual void AppendStringVariable(const TOVFSStringVariable& variable);
    virtual void AppendLongVariable(const TOVFSLongVariable& variable);

    // Overwrite every member of the variable at index; ignored outside the table.
    virtual void ReplaceLongVariable(int index, const TOVFSLongVariable& variable);
    virtual void ReplaceDoubleVariable(int index, const TOVFSDoubleVariable& variable);
    // Sets the value without marking the record changed.
    virtual void StoreDoubleValue(int index, double value);
    virtual void ReplaceStringVariable(int index, const TOVFSStringVariable& variable);
    virtual void ReplaceStructureVariable(int index, const TOVFSStructureVariable& variable);

    virtual bool GetMarker() const { return marker_; }
    virtual void SetMarker(bool marker) { marker_ = marker; }

    // Gives this record the template's layout and values: data source and
    // component type (not the alternate data source) and every variable.
    void CopyLayoutFrom(const TOVPureComponent& templateCompound);
    // Caches MinT, MaxT, MinP, MaxP (-1.0 when absent) and rangeCheckExempt.
    void UpdateLimits();
    // P in kPa, T in K; bounds included, NaN outside. False while any limit is
    // the missing marker -12321 (unless the compound is exempt).
    bool IsWithinLimits(double P, double T) const;
    // Sets one table's count by the growth rule.
    void ResizeVariables(int table, int n);

    // Enters compound under package as a "TOVPureComponent" child named after
    // its "Name", exposing its string, long and double values as token
    // variables. Returns the result of TokenObj::AddChild (-1 for a null argument).
    static int RegisterCompoundAsTokenObj(TOVPureComponent* compound, TokenObj* package);

    // Variable at index, or the table's default variable outside the table.
    const TOVFSStringVariable& StringPropertyAt(int index) const;
    const TOVFSDoubleVariable& DoublePropertyAt(int index) const;
    const TOVFSLongVariable& LongPropertyAt(int index) const;
    const TOVFSStructureVariable& StructurePropertyAt(int index) const;
    // Value of the first string variable of the name; "Unknown" when none.
    std::string GetStringValueByName(const std::string& name) const;

    int LongCount() const { return longs_.Count(); }
    int StringCount() const { return strings_.Count(); }
    int DoubleCount() const { return doubles_.Count(); }
    int StructureCount() const { return structures_.Count(); }
    // Capacity of a table (0 for an unknown table kind).
    int TableCapacity(int table) const;
    int GrowthStep() const { return growthStep_; }

    const std::string& GetDataSource() const { return dataSource_; }
    void SetDataSource(const std::string& text) { dataSource_ = text; }
    const std::string& GetAlternateDataSource() const { return alternateDataSource_; }
    void SetAlternateDataSource(const std::string& text) { alternateDataSource_ = text; }
    const std::string& GetComponentType() const { return componentType_; }
    void SetComponentType(const std::string& text) { componentType_ = text; }

    // Null unless the record was built from a creation specification.
    const CompoundCreationSpec* GetCreationSpec() const { return creationSpec_.get(); }

    // Row of the special-compound table matching "CASN"; -1 until the estimator sets it.
    int32_t specialCompoundIndex = -1;
    // Set by the value setters; the estimator clears and tests it.
    bool changed = false;
    std::string estimationReport;
    double MinT = -1.0;
    double MaxT = -1.0;
    double MinP = -1.0;
    double MaxP = -1.0;
    bool rangeCheckExempt = false;

private:
    void ReserveDefaultRoom();

    TOVVariableTable<TOVFSLongVariable> longs_;
    TOVVariableTable<TOVFSStringVariable> strings_;
    TOVVariableTable<TOVFSDoubleVariable> doubles_;
    TOVVariableTable<TOVFSStructureVariable> structures_;
    int growthStep_ = TOVVariableTable<TOVFSLongVariable>::kGrowthStep;
    std::string dataSource_;
    std::string alternateDataSource_;
    std::string componentType_;
    bool marker_ = false;
    std::unique_ptr<CompoundCreationSpec> creationSpec_;
    TOVFSLongVariable defaultLong_;
    TOVFSStringVariable defaultString_;
    TOVFSDoubleVariable defaultDouble_;
    TOVFSStructureVariable defaultStructure_;
};
