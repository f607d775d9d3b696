#pragma once
// Which model parameters each kind of experimental data adjusts in each
// property package: the interaction matrix a fit changes, or "Pure" /
// "Special" for data that adjusts none.
#include <string>
#include <utility>
#include <vector>

struct RegressionPkgMatrixRow {
    RegressionPkgMatrixRow(std::string package, std::string kind, std::string model)
        : packageName(std::move(package)), dataKind(std::move(kind)), modelName(std::move(model))
    {
    }
    std::string packageName;
    std::string dataKind;
    std::string modelName;
};

// The 393 rows in their fixed order, then the end row whose package name is
// "q"; built once, never changed.
const std::vector<RegressionPkgMatrixRow>& RegressionPkgMatrix();

// The model of the first row with this package name and data kind (exact,
// case-sensitive comparisons, the scan ends at the "q" row); false when none.
bool FindPackageMatrix(const std::string& packageName, const std::string& dataKind, std::string& modelName);

// Fourteen fields, each followed by ";": the models of the data kinds "VLE"
// (three times), "HE", "SE", "GE", "AE", "UE", "VE", "CpE", "CvE",
// "SoundSpeed", "MassDensity" and "Viscosity", "-12321" where none.
std::string PackageMatrixList(const std::string& packageName);
