#pragma once
// Compound constants for hosts: database fields of a compound by name, the
// constants of a package compound by position, the browse queries of the
// selected database by identification number, and constants by their
// CAPE-OPEN identifiers. One method per C export, same name.
#include <string>
#include <vector>

namespace tov {

// --- database fields of a compound --------------------------------------------------
// One value per word of names (count values written); -12321 where a word
// gives no number. Code 0 for a good handle, whatever was found.
long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                               double* values, long count, std::string& message);
long TovCompoundDoubleProperty(long pkgHandle, const std::string& compoundName, const std::string& names,
                               std::vector<double>& values, std::string& message);
// A field that is not text gives E_FAIL and an empty value.
long TovCompoundStringProperty(long pkgHandle, const std::string& compoundName, const std::string& fieldName,
                               std::string& value, std::string& message);

// --- constants of a package compound ---------------------------------------------
long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                       double* values, long count, std::string& message);
long TovSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const std::string& names,
                                       std::vector<double>& values, std::string& message);
long TovSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const std::string& name,
                                       std::string& value, std::string& message);

// --- the selected database by identification number ---------------------------
// "Database not open" and E_FAIL when the selection names no loaded
// database; otherwise 0 with the message left as it was.
long TovGetCompoundName(long id, std::string& name, std::string& message);
long TovGetCompoundFormula(long id, std::string& formula, std::string& message);
long TovGetCompoundCASN(long id, std::string& casNumber, std::string& message);
long TovGetNumberOfSynonyms(long id, long* count, std::string& message);
long TovGetCompoundSynonym(long id, long k, std::string& synonym, std::string& message);

// --- CAPE-OPEN constants ----------------------------------------------------------
// One value per identifier of the list the constant table knows, in the
// standard's SI units; at most capacity values are written. Returns the
// database query's code and the number written in *written.
long CompoundDoublePropertyCapeOpen(long pkgHandle, const std::string& compoundName, const std::string& identifiers,
                                    double* values, long capacity, long* written, std::string& message);
// 0-based position of the first word of the list equal to word; the word
// count when none is.
long CapeOpenWordPosition(const std::string& list, const std::string& word);

}  // namespace tov
