#pragma once
// Ideal-gas enthalpy and Gibbs energy of formation as functions of T, per
// compound and for the mixture: quadratics of the compound parameters, a
// fixed polynomial for carbon, and for the compounds of the built-in table a
// spline through tabulated Gibbs energies. Nothing is cached.
#include <array>
#include <string>
#include <vector>

#include "models/idealgas/ChordCubicSpline.h"
#include "models/idealgas/GibbsFormationTable.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVProperty.h"

class TOVPolyIghf : public TOVProperty {
public:
    static constexpr const char* kCarbonCas = "7440-44-0";

    TOVPolyIghf(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // dHf_i(T) = A + B T + C T^2 (kJ/kmol); carbon by its own polynomial.
    double* CalculateVector() override;
    // sum x_i dHf_i(T); 0 without compounds. A compound without A, B, C has
    // the marker, and so has the sum while it is present.
    double CalculateScalar() override;

    // kJ/kmol.
    static double CarbonEnthalpyOfFormation(double T);
    int CarbonIndex() const { return carbonIndex_; }

private:
    void Forget();

    TOVPropertyPackage* owner_ = nullptr;
    int columns_[3];
    int casRow_ = kNotFound;
    int carbonIndex_ = kNotFound;
    bool carbonKnown_ = false;
    RequiredConstants required_;
};

// The tabulated Gibbs energies of formation as splines, built once from the
// compiled-in texts and shared read-only by every package.
struct TovGibbsFormationCurves {
    int disulfurRow = -12321;
    std::vector<std::string> keys;
    std::vector<tov::ChordCubicSpline> curves;
};

class TOVPolyIggf : public TOVProperty {
public:
    TOVPolyIggf(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // dGf_i(T) in kJ/kmol: 1000 times the table row's spline for a tabulated
    // compound (0 for disulfur above 900 K), else A + B T + C T^2.
    double* CalculateVector() override;
    double CalculateScalar() override;

    // Table row (0-based) of compound i; -12321 for none or outside the list.
    int RowOf(int i) const;
    int DisulfurIndex() const { return disulfurIndex_; }
    // The row's curve at T, kJ/mol; -12321 outside the table.
    double TableValue(int row, double T) const;
    int TablePointCount(int row) const;

private:
    void BuildTable();
    void AssignRows();

    TOVPropertyPackage* owner_ = nullptr;
    int columns_[3];
    int casRow_ = kNotFound;
    // The last disulfur compound of the list; every compound on the disulfur
    // row is 0 above 900 K, found by row so that a second one is too.
    int disulfurIndex_ = kNotFound;
    const TovGibbsFormationCurves* table_ = nullptr;  // shared, never freed
    std::vector<int> rows_;
    RequiredConstants required_;
};
