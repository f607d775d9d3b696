#pragma once
// The group-contribution tables of the standard UNIFAC model read from the
// keyed group database: UNIFAC subgroups, Joback groups, elements and
// group-pair interaction parameters. The files are those of the preference
// key "KYRUnifac" (base + "-aw.bin", "-jo.bin", "-ag.bin", "-u5.bin") and
// the constants file holding their keys.
#include <cstdint>
#include <string>
#include <vector>

// Every integer or real whose text holds no number is -12321; the records of
// a table never inherit values from the row before.
struct TovUnifacGroup {
    int32_t mainGroup = -12321;
    int32_t subGroup = -12321;
    double R = -12321.0;
    double Q = -12321.0;
    std::string mainName{}, subName{}, atomicStructure{}, example{}, jobackStructure{};
    // Read from two texts the files never fill.
    int32_t spare1 = -12321;
    int32_t spare2 = -12321;
};

struct TovJobackGroup {
    int32_t id = -12321;
    std::string name, atomicStructure;
    double Tc = -12321.0, Pc = -12321.0, Vc = -12321.0, Tb = -12321.0, Tf = -12321.0;
    double Hf = -12321.0, Gf = -12321.0;
    double Cpa = -12321.0, Cpb = -12321.0, Cpc = -12321.0, Cpd = -12321.0;
};

struct TovGroupElement {
    int32_t id = -12321;
    std::string symbol;
    double atomicWeight = -12321.0;  // the "JPCRD-531" field
    int32_t spare1 = -12321;
    int32_t spare2 = -12321;
};

struct TovUnifacGroupPair {
    int32_t firstGroup = -12321;
    int32_t secondGroup = -12321;
    double aij = -12321.0, aji = -12321.0, bij = -12321.0, bji = -12321.0, cij = -12321.0, cji = -12321.0;
};

inline constexpr int32_t kUnifacDatabaseFailed = -2147467259;  // 0x80004005 as a signed 32-bit value

// Appends the four tables, each in file order. 0 on success. When any of the
// four files is missing or does not parse, or the conversion throws, nothing
// is appended and the result is kUnifacDatabaseFailed with the message
// "Failed to access database " + databaseName (the name only names the
// request; the files are always those of "KYRUnifac"); fault (when given)
// then says why, naming the file, when any of the four is there, and is ""
// when none is (the model may take its other source only then).
int32_t LoadUnifacDatabase(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                           const std::string& databaseName, std::vector<TovGroupElement>& elements,
                           std::vector<TovUnifacGroupPair>& pairs, std::string& message,
                           std::string* fault = nullptr);

// The same from explicit paths (the preference look-up already done). The
// files are read once and their tables reused while every file holds the
// same bytes; a file changed since is read and checked again.
int32_t LoadUnifacDatabaseFromFiles(std::vector<TovUnifacGroup>& groups, std::vector<TovJobackGroup>& jobackGroups,
                                    const std::string& databaseName, std::vector<TovGroupElement>& elements,
                                    std::vector<TovUnifacGroupPair>& pairs, std::string& message,
                                    const std::string& groupBasePath, const std::string& physCtesPath,
                                    std::string* fault = nullptr);

// Why the group files of "KYRUnifac" are not what they must hold, naming
// the file; "" when they are, or when none of the four is there (the model
// then takes its other source). Start-up asks it, so a damaged file stops
// start-up instead of changing the results of the packages that use it; the
// tables read stay for the loads above.
std::string UnifacGroupFilesFault();

// Forgets the tables kept for the loads above (at shut-down).
void ClearUnifacTableCache();
