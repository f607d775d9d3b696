#pragma once
// Binary interaction parameters of a package for hosts: the matrices by
// name, single pairs with their source texts, whole matrices, the undo of
// every recorded change, and the group coefficients of the package's
// UNIFAC estimator. One method per C export, same name.
#include <string>

namespace tov {

long TovGetInteractionParameterMatrixNames(long pkgHandle, std::string& description, std::string& message);
// The matrix and pane names of a package made from its name for the call
// only; it takes no handle and does not count as a live package.
long TovPkgKijNamesNames(const std::string& packageName, std::string& matrixNames, std::string& paneNames,
                         std::string& message);
// The matrix the regression uses per data kind, "-12321" for none, each
// followed by ";".
long TovPkgMatrixForRegression(const std::string& packageName, std::string& matrixList, std::string& message);
long TovGetNumberOfPanes(long pkgHandle, const std::string& matrixName, long& panes, std::string& message);
long TovResetAijChanged(long pkgHandle, std::string& message);
long TovResetInteractionParameters(long pkgHandle, std::string& message);
long TovGetBinaryPairInformation(long pkgHandle, const std::string& matrixName, long i, long j,
                                 std::string& sourceText, std::string& message);
long TovGetBinaryPairValue(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double* value,
                           std::string& message);
// A relative change up to 1e-6, or the value -12321, changes nothing.
long TovLetBinaryCoeff(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                       std::string& message);
long TovLetBinaryCoeff2(long pkgHandle, const std::string& matrixName, long i, long j, long pane, double value,
                        const std::string& sourceText, std::string& message);
long TovGetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double* value, std::string& message);
long TovLetUNIFACCoeff(long pkgHandle, long group1, long group2, long kind, double value, std::string& message);

// Whole matrices: values[pane][i][j] and one source text per pair,
// sourceTexts[i][j] (null for none). Wrong sizes are told by the message
// alone, with code 0 and the caller's arrays untouched.
long TovGetInteractionMatrixAll(long pkgHandle, const std::string& matrixName, double*** values,
                                std::string** sourceTexts, long nComp, long nPanes, std::string& message);
long TovLetInteractionMatrixAll(long pkgHandle, long controlFlag, const std::string& matrixName,
                                double*** values, std::string** sourceTexts, long nComp, long nPanes,
                                std::string& message);

}  // namespace tov
