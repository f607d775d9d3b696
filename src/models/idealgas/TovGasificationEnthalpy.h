#pragma once
// Enthalpy, entropy and heat capacities of gasification feeds that hold
// gases, liquids and solids in one package. A vapour takes the NASA
// ideal-gas values; in any other phase each compound takes a gas-like value
// above its normal boiling point, a liquid polynomial between its freezing
// and boiling points and a mean solid Cp below, with constants that keep H
// and S continuous across both phase changes (less the heats of
// vaporisation and fusion). The entropy carries the ideal mixing and
// pressure terms in every phase: a condensed phase without them stood above
// the vapour it boils to wherever R ln(P/P0) exceeds DHvb/Tb (hydrogen above
// about 20 MPa), and S fell with T along an isobar. The tables are built
// lazily from the compound constants and the NASA values at the boiling
// points.
#include <string>
#include <vector>

#include "models/transport/TovYawsDHV.h"
#include "properties/framework/TOVProperty.h"

class TovGasificationThermalBase : public TOVProperty {
public:
    enum Kind : int { kEnthalpyKind, kEntropyKind, kCpKind };
    enum Row : int {
        kCasRow, kTcRow, kTbRow, kTfRow, kLiquidA, kLiquidB, kLiquidC, kLiquidD, kVapA, kVapB, kVapN, kFusionRow,
        kSolidA, kSolidB, kSolidC, kLiquidTmin, kLiquidTmax, kSolidTmin, kSolidTmax, kRowCount
    };

    ~TovGasificationThermalBase() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;

    bool TablesReady() const { return tablesReady_; }
    // Per-compound table values after the tables are built.
    double BoilingPoint(int i) const { return At(tb_, i); }
    double FreezingPoint(int i) const { return At(tf_, i); }
    double HeatOfVaporisation(int i) const { return At(dhvb_, i); }
    double HeatOfFusion(int i) const { return At(dhf_, i); }
    double MeanSolidCp(int i) const { return At(cs_, i); }

    // Heat of vaporisation at Tb from A tau^N, tau = 1 - Tb/B; the entropy
    // form gives 0 wherever tau <= 0, the enthalpy form A when N is 0.
    static double HeatOfVaporisationAtTb(double Tb, double A, double B, double N, bool entropyForm);
    // (A dT + B d(T^2)/2 + C d(T^3)/3)/dT over [T1, T2].
    static double MeanSolidHeatCapacity(double A, double B, double C, double T1, double T2);

protected:
    TovGasificationThermalBase(TOVPropertyPackage* package, const std::string& name, Kind kind,
                               const char* nasaClass);
    // Builds the tables when they are stale (the package temperature is
    // moved to each Tb and back for the enthalpy and entropy).
    void EnsureTables();
    // Hook for the second generation: called at the end of a table build.
    virtual void PrepareExtraTables() {}
    // The first-generation per-compound value of compound i at T in a
    // condensed phase; nasa is the NASA vector at the state.
    double CondensedValue(int i, double T, const double* nasa) const;
    // -R (ln P/P0 + sum x ln x) at the package state, over the first n compounds.
    double IdealEntropyTerms(const double* x, int n) const;
    double Constant(int i, int r) const;
    static double At(const std::vector<double>& v, int i)
    {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : -12321.0;
    }

    Kind kind_;
    const char* nasaClass_;
    TOVPropertyPackage* owner_ = nullptr;
    int rows_[kRowCount];
    int nasaIndex_ = kNotFound;
    TOVProperty* nasa_ = nullptr;
    bool tablesReady_ = false;
    // Tb, Tf, DHvb, DHf, the liquid polynomial of the kind, mean solid Cp,
    // and the liquid and solid constants.
    std::vector<double> tb_, tf_, dhvb_, dhf_, a_, b_, c_, d_, cs_, cl_, csConst_;
    // Per compound, the constant groups the database gives (bits of Given).
    enum Given : unsigned { kTbGiven = 1, kTfGiven = 2, kLiquidGiven = 4, kVapGiven = 8, kFusionGiven = 16,
                            kSolidGiven = 32 };
    std::vector<unsigned> given_;
};

class TovGasificationEnthalpy : public TovGasificationThermalBase {
public:
    TovGasificationEnthalpy(TOVPropertyPackage* package, const std::string& name)
        : TovGasificationThermalBase(package, name, kEnthalpyKind, "TOVNASAEnthalpy")
    {
    }
};

class TovGasificationEntropy : public TovGasificationThermalBase {
public:
    TovGasificationEntropy(TOVPropertyPackage* package, const std::string& name)
        : TovGasificationThermalBase(package, name, kEntropyKind, "TOVNASAEntropy")
    {
    }
};

class TovGasificationCp : public TovGasificationThermalBase {
public:
    TovGasificationCp(TOVPropertyPackage* package, const std::string& name)
        : TovGasificationThermalBase(package, name, kCpKind, "TOVNASACp")
    {
    }
};

// sum x_i Cp_i ("Yaws1" on the HeatCapacity fields) - ideal-gas Cp - R.
class TovGasificationCv : public TovYawsResidualLiquidCv {
public:
    TovGasificationCv(TOVPropertyPackage* package, const std::string& name);
};

// Cv of the gasification packages: the ideal gas's in a vapour; in a
// condensed phase, whose enthalpy depends on temperature alone, the
// package's Cp (nothing makes Cp - Cv = T V alpha^2 / kappa positive there).
class TovGasificationPhaseCv : public TOVProperty {
public:
    TovGasificationPhaseCv(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    double CalculateScalar() override;

private:
    int cpIndex_ = kNotFound;
    TOVProperty* idealGasCv_ = nullptr;
};
