#pragma once
// The compound constants a property class reads, declared once by the class
// and judged when the package's constants change (never per evaluation): an
// evaluation only asks whether a compound present in its composition lacks
// one. A class answers the missing marker for such a state, and the message
// it leaves on the package names the compound, the constant and how a host
// supplies it; a compound that is absent (x <= 1e-38) needs nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class TOVPropertyPackage;

class RequiredConstants {
public:
    RequiredConstants() = default;
    RequiredConstants(std::initializer_list<const char*> fields) { Declare(fields); }

    // The double fields of the compound table the class reads (its names).
    void Declare(std::initializer_list<const char*> fields);
    // Compounds (flag 1) the class gives by another rule, which need none of
    // the fields; set again at every compound-list change.
    void Exempt(const std::vector<uint8_t>& flags);
    // The fields enter only the lacking compound's own entry of the class's
    // per-compound result: a read marks that entry, not every one.
    void MarkEntryLocal() { entryLocal_ = true; }
    bool EntryLocal() const { return entryLocal_; }
    // The class reads the fields for no phase of this type (a vapour its
    // rule gives without them): a read of that type needs none.
    void SkipPhaseType(int type)
    {
        if (type >= 0 && type < 32) skippedTypes_ |= 1u << type;
    }
    // Negative: every phase type a flash may form.
    bool AppliesTo(int phaseType) const
    {
        return phaseType < 0 || phaseType >= 32 || (skippedTypes_ & (1u << phaseType)) == 0;
    }
    // Counts every declaration made in the process, so an answer drawn from
    // all declarations (a package's "nothing lacks") knows when to look again.
    static uint32_t DeclarationCount() { return declarations_; }

    // The first compound present in x lacking a declared constant, or -1.
    // n is the number of entries of x the caller reads.
    int FirstLacking(const TOVPropertyPackage& package, const double* x, int n);

    // Whether compound i has every declared constant (for per-compound results).
    bool Has(const TOVPropertyPackage& package, int i);

    // FirstLacking, noting the message on the package when one lacks:
    // false means the class answers the marker.
    bool Check(TOVPropertyPackage& package, const double* x, int n, const std::string& who);

    // The message for compound i (empty when it lacks nothing).
    std::string LackingText(const TOVPropertyPackage& package, int i, const std::string& who);

private:
    void Refresh(const TOVPropertyPackage& package);

    std::vector<std::string> fields_;
    std::vector<uint8_t> exempt_;
    const TOVPropertyPackage* seen_ = nullptr;
    uint32_t stamp_ = 0;
    bool fresh_ = false;
    bool entryLocal_ = false;
    uint32_t skippedTypes_ = 0;
    std::vector<int> missing_;   // per compound: the first declared field it lacks, -1 when none
    std::vector<int> lacking_;   // the compounds that lack one, in list order
    static inline uint32_t declarations_ = 0;
};
