#pragma once
// Loading the binary-interaction parameters of a named interaction matrix
// from its keyed binary database ("<name>.bin" beside the constants file).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOVInteractionMatrix;
class TOVInteractionMatrixData;

inline constexpr std::int32_t kPairDatabaseFailed = -2147467259;  // 0x80004005 as a signed 32-bit value

// Reads the database named databaseName (folder from the preference key of
// that name or DBPath) with the constants file, sets the matrix's panes,
// name, pane names and symmetry flags, and replaces records by the
// database's pair records. 0 on success; kPairDatabaseFailed with no message
// when there is no kij definition or its pane count is below 1 or above
// TOVInteractionMatrix::kMaxPanes, or a record holds no number where it must
// (the matrix and records untouched; why, when given, names the file and
// what is wrong when the file is there), and with
// "Failed to access binary database " + databaseName when the conversion throws.
std::int32_t LoadInteractionMatrixFromDatabase(std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records,
                                               std::string& message, const std::string& databaseName,
                                               TOVInteractionMatrix& matrix, std::string* why = nullptr);

// Same, from explicit file paths (the preference look-up already done). The
// files are parsed once and the parse reused while both hold the same
// bytes.
std::int32_t LoadInteractionMatrixFromFiles(std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records,
                                            std::string& message, const std::string& databaseName,
                                            const std::string& databasePath, const std::string& physCtesPath,
                                            TOVInteractionMatrix& matrix, std::string* why = nullptr);

// The pair records of a host's pair file (keyed when the constants file
// names it), parsed once while neither file changes; records that do not
// convert are left out. False when the file cannot be read or a record holds
// no number where it must (fault, when given, then says why); throws as the
// readers do.
bool LoadPairFileRecords(const std::string& filePath, const std::string& physCtesPath,
                         std::vector<std::unique_ptr<TOVInteractionMatrixData>>& records,
                         std::string* fault = nullptr);

// Forgets the parses kept for the loads above (at shut-down).
void ClearPairDatabaseCache();

// Names the matrix's panes from a blank-separated list, pane 0 first; names
// beyond the pane count are ignored.
void SetPaneNamesFromText(const std::string& text, TOVInteractionMatrix& matrix);

// Identifier of a database pair record: cut before the first "{" (unless it
// is the first character), then stripped of trailing blanks.
std::string NormalisePairIdentifier(const std::string& text);
