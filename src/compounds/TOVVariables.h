#pragma once
// Typed, named variables of a compound record. Plain values: copying a
// variable copies every member.
#include <cstdint>
#include <string>
#include <vector>
#include "foundation/Constants.h"

// Value of every integer and double a compound does not (yet) have.
inline constexpr int32_t kCompoundMissingLong = -12321;
// Text of every text a compound does not (yet) have.
inline constexpr char kCompoundUnknownText[] = "Unknown";

class TOVVariable {
public:
    TOVVariable() = default;
    explicit TOVVariable(const std::string& variableName) : name(variableName) {}
    TOVVariable(const TOVVariable&) = default;
    TOVVariable& operator=(const TOVVariable&) = default;
    virtual ~TOVVariable();

    std::string name = kCompoundUnknownText;
    // Where the value came from ("User" for host-given values).
    std::string source = kCompoundUnknownText;
    // Carried along with the variable; nothing reads it.
    std::string comment = kCompoundUnknownText;
};

class TOVFSLongVariable : public TOVVariable {
public:
    static constexpr int kExtraCount = 5;

    TOVFSLongVariable() = default;
    explicit TOVFSLongVariable(const std::string& variableName) : TOVVariable(variableName) {}
    ~TOVFSLongVariable() override;

    int32_t value = kCompoundMissingLong;
    // Further numbers kept with the value and copied with it.
    int32_t extra[kExtraCount] = {kCompoundMissingLong, kCompoundMissingLong, kCompoundMissingLong,
                                  kCompoundMissingLong, kCompoundMissingLong};
};

class TOVFSDoubleVariable : public TOVVariable {
public:
    static constexpr int kExtraCount = 5;

    TOVFSDoubleVariable() = default;
    explicit TOVFSDoubleVariable(const std::string& variableName) : TOVVariable(variableName) {}
    ~TOVFSDoubleVariable() override;

    double value = kUndefinedValue;
    double extra[kExtraCount] = {kUndefinedValue, kUndefinedValue, kUndefinedValue,
                                 kUndefinedValue, kUndefinedValue};
};

class TOVFSStringVariable : public TOVVariable {
public:
    TOVFSStringVariable() = default;
    explicit TOVFSStringVariable(const std::string& variableName) : TOVVariable(variableName) {}
    // Used for the package's estimator-database mappings ("StandardUNIFAC" -> database).
    TOVFSStringVariable(const std::string& variableName, const std::string& text)
        : TOVVariable(variableName), value(text) {}
    ~TOVFSStringVariable() override;

    std::string value = kCompoundUnknownText;
};

// One group of a group structure: group number and how often it occurs.
struct TOVStructureGroup {
    int32_t group = 0;
    int32_t count = 0;
    bool operator==(const TOVStructureGroup&) const = default;
};

class TOVFSStructureVariable : public TOVVariable {
public:
    TOVFSStructureVariable() = default;
    explicit TOVFSStructureVariable(const std::string& variableName) : TOVVariable(variableName) {}
    ~TOVFSStructureVariable() override;

    std::vector<TOVStructureGroup> groups;
};
