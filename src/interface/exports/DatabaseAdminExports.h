#pragma once
// Administration of the compound databases for hosts: pair parameters
// loaded from a database file into a package's matrix, the default database
// structure, compound rows with chosen fields (as menu rows or as a file),
// and a composition carried from one component list to another. One method
// per C export, same name.
#include <string>

namespace tov {

// Mode 0 replaces the matrix's pairs, 1 adds the missing ones, 2 replaces
// the pairs the file holds; another mode changes nothing (0, "OK"). A file
// that cannot be read gives E_FAIL and leaves the matrix.
long TovModifyInteractionMatrix(long pkgHandle, const std::string& matrixName, const std::string& path, long mode,
                                std::string& message);
long TovDatabaseDefaultStructure(long pkgHandle, std::string& structure, std::string& message);
// At most maxRows rows, each cut to rowSize - 1 characters and terminated.
long TovMakeCustomMenu(const std::string& fieldNames, char** rows, long maxRows, long rowSize, std::string& message);
// Writes the file at the caller's path: one line per compound.
long TovWritePureComponentDB(const std::string& path, const std::string& fieldNames, std::string& message);
long TovMakeUserPureComponentDatabase(const std::string& first, const std::string& second, std::string& message);
long TovCompositionMapper(long pkgHandle, long sourceCount, const char* const* sourceNames,
                          const char* const* sourceTypes, const double* sourceAmounts, const double* sourceKeys,
                          long targetCount, const char* const* targetNames, const char* const* targetTypes,
                          double* targetAmounts, const double* targetKeys, long sortFlag, std::string& message);

}  // namespace tov
