#pragma once
// A package assembled from several registered definitions, one set per phase
// kind: its own definition first, then, for each phase row of the member
// table, the members' scripts read by a reduced reader that takes from each
// only what its phase needs. Every standard property becomes an
// AggregateProperty forwarding each evaluation to the member property of the
// phase type the package is evaluated at.
#include <string>

#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

class WordReader;

class AggregatePkg : public TOVPropertyPackage {
public:
    static constexpr int kPhaseRows = 7;
    static constexpr int kMembersPerRow = 10;
    static constexpr int kTableLength = kPhaseRows * kMembersPerRow;

    AggregatePkg();

    // Stores the type and the 70 member ids (row-major; negative = none),
    // reads the definition of id type (by name when type < 1) with its
    // members, binds, and names the package "Aggregate Pkg" of type "Dual".
    // Throws a standard exception with the set-up's text.
    void SetupAggregatePackage(const std::string& definitionName, int type, const long* memberTable);

    // The base reader, then (outermost text only) the standard properties
    // wrapped and every member script read for its row.
    void TOVReadPropertyPackage(WordReader& reader, int depth) override;

    int GetTypeCode() const { return typeCode_; }
    long Member(int row, int k) const;

private:
    int typeCode_ = -12321;
    long members_[kPhaseRows][kMembersPerRow];
};

// Name of phase link r: "Vapour", "Liquid", "HeavyLiquid", "Aqueous", "Solid",
// "Stable", and "Undefined" for every other index.
std::string GetPhaseLinkName(int r);

// For each standard id an AggregateProperty "Aggregate-<standard name>"
// appended to the package, linked through Vapour and Liquid to the property
// that served the id until now, takes over the table entry.
void WrapStandardProperties(TOVPropertyPackage& package);

// Reads one member definition for phase row r into the package. Throws
// KYRException "Error in '<keyword>': ..." on a failing keyword.
void ReadAlternatePkgScript(WordReader& reader, TOVPropertyPackage& package, int r);

// Forwards to the link of the package's phase type; phase type 6 blends the
// Vapour and Liquid scalars. Without a member: -12321 for scalars, null for
// vectors.
class AggregateProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

    void Bind() override;
    double CalculateScalar() override;
    double CalculateScalarDT() override;
    double CalculateScalarDT2() override;
    double* CalculateVector() override;
    double* CalculateVectorDT() override;
    double* CalculateVectorDT2() override;
    double CalculateScalarDP() override;
    double CalculateScalarDP2() override;
    double* CalculateVectorDP() override;
    double* CalculateVectorDP2() override;
    void CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType, int mode,
                                      double* dPOut, double* dTOut, double** compositionDerivativesOut,
                                      double* valueOut, int* phaseTypeOut, double* zOut, double* dZdTOut,
                                      double* dZdPOut, double* pressureTermOut) override;
    void SetActive(uint8_t active) override;

private:
    TOVProperty* Member() const { return package_ != nullptr ? GetPhaseLink(package_->GetPhaseType()) : nullptr; }
};
