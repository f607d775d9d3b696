#pragma once
// Fugacity coefficients at a caller's state, temperature and pressure
// derivatives of an object's per-compound property, and the package's
// phase blend rule of a property.
#include <string>
#include <vector>

namespace tov {

// The arrays hold size doubles (size at least n); the matrix, written with
// flag 8 only, needs size >= n * n. Null outputs are not computed.
long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, int phaseType,
                         const double* composition, double* lnPhi, double* dLnPhidT, double* dLnPhidP,
                         double* dLnPhidN, long size, std::string& message);
// The composition holds one value per compound; lnPhi and the derivatives
// are sized to n (the matrix to n * n, with flag 8 only); size is not read.
long TovGetFugacityCoeff(long pkgHandle, long flags, double pressure, double temperature, int phaseType,
                         std::vector<double>& composition, std::vector<double>& lnPhi,
                         std::vector<double>& dLnPhidT, std::vector<double>& dLnPhidP,
                         std::vector<double>& dLnPhidN, long size, std::string& message);
long TovGetObjectDoubleArrayValuedT(long pkgHandle, long objId, long id, std::vector<double>& values,
                                    std::string& message);
long TovGetObjectDoubleArrayValuedP(long pkgHandle, long objId, long id, std::vector<double>& values,
                                    std::string& message);
// A negative rule code is a query (0: no override).
long PhaseBlendRule(long pkgHandle, long id, long* rule, long count, double* parameters, std::string& message);

}  // namespace tov
