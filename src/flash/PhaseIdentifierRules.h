#pragma once
// Rules that decide which physical phase of a flash result sits in which
// fluid slot. A key-compound rule makes a chosen liquid slot hold the phase
// richer in a named compound; a package-configuration rule classifies the
// phases vapour-like or liquid-like by a property and orders vapour and
// liquids by a property, optionally sending the water-rich liquid last.
// Rules live in one process-wide list (one thread, no lock).
#include <string>

class FlashFluid;
class FlashPkgAccess;

class FlashPhaseIdentifier {
public:
    static constexpr int kKeyCompRule = 1;
    static constexpr int kPkgConfigRule = 2;

    // Appends the rule to the tail of the global list.
    FlashPhaseIdentifier(int packageFilter, int phaseA, int phaseB, double threshold, int type,
                         const std::string& keyName, int useLimit);
    // Unlinks the rule from the global list.
    virtual ~FlashPhaseIdentifier();
    FlashPhaseIdentifier(const FlashPhaseIdentifier&) = delete;
    FlashPhaseIdentifier& operator=(const FlashPhaseIdentifier&) = delete;

    // 1 when phases were exchanged, 0 otherwise.
    virtual int IdentifyPhases(FlashFluid& fluid, FlashPkgAccess& access) = 0;

    FlashPhaseIdentifier* Previous() const { return previous_; }
    FlashPhaseIdentifier* Next() const { return next_; }
    int PackageFilter() const { return packageFilter_; }
    int UseLimit() const { return useLimit_; }
    int UseCount() const { return useCount_; }
    void CountUse() { ++useCount_; }
    int RuleType() const { return ruleType_; }
    int PhaseA() const { return phaseA_; }
    int PhaseB() const { return phaseB_; }
    const std::string& KeyName() const { return keyName_; }
    double Threshold() const { return threshold_; }

    static FlashPhaseIdentifier* Head();
    static FlashPhaseIdentifier* Tail();

private:
    FlashPhaseIdentifier* previous_ = nullptr;
    FlashPhaseIdentifier* next_ = nullptr;

protected:
    int packageFilter_;
    int useLimit_;
    int useCount_ = 0;
    int ruleType_;
    int phaseA_;
    int phaseB_;
    std::string keyName_;
    double threshold_;
};

class KeyCompRule : public FlashPhaseIdentifier {
public:
    KeyCompRule(int packageFilter, int phaseA, int phaseB, double threshold, const std::string& keyName,
                int useLimit)
        : FlashPhaseIdentifier(packageFilter, phaseA, phaseB, threshold, kKeyCompRule, keyName, useLimit)
    {
    }
    int IdentifyPhases(FlashFluid& fluid, FlashPkgAccess& access) override;
};

class PkgConfigRule : public FlashPhaseIdentifier {
public:
    static constexpr int kMaxEntries = 7;

    struct Entry {
        int phase = 0;
        double value = 0.0;
    };
    struct EntryList {
        int count = 0;
        Entry entries[kMaxEntries];
        void Add(int phase)
        {
            if (count < kMaxEntries) entries[count++] = Entry{phase, 0.0};
        }
    };

    PkgConfigRule(int packageFilter, double threshold, int useLimit)
        : FlashPhaseIdentifier(packageFilter, 0, 0, threshold, kPkgConfigRule, std::string(), useLimit)
    {
    }
    int IdentifyPhases(FlashFluid& fluid, FlashPkgAccess& access) override;

private:
    // Exchanges the phases of two entries' slots (and what the rule knows of
    // them); false when the phases cannot be exchanged.
    bool SwapRuleEntries(FlashFluid& fluid, Entry& a, Entry& b);
    void SetValues(EntryList& list, int position);
    Entry* FindEntryByIndex(int phase);
    Entry* FindVapourSlotEntry();

    // V+, L+, V0, L0; then C+ and C0.
    EntryList vapourPresent_, liquidPresent_, vapourAbsent_, liquidAbsent_, combinedPresent_, combinedAbsent_;
    int propertyCount_ = 0;
    int properties_[kMaxEntries] = {};
    double values_[kMaxEntries][kMaxEntries] = {};  // [property position][slot]
};

// limit 0 removes the first rule of that type and package filter; otherwise
// type 1 adds a key-compound rule and type 2 a package-configuration rule
// (which ignores the phase indices, name and threshold). Other types do
// nothing. Returns 1 when a rule was added or removed, else 0.
int SetPhaseIdentifierRule(int packageFilter, int phaseA, int phaseB, double threshold, int type,
                           const std::string& keyName, int limit);
// Runs every rule that applies to the package handle, counting uses and
// deleting rules at their limit. Returns the number of rules that moved phases.
int ApplyPhaseIdentifierRules(int packageHandle, FlashFluid& fluid, FlashPkgAccess& access);
// Shut-down: deletes every rule.
void DeleteAllPhaseIdentifierRules();
int PhaseIdentifierRuleCount();
