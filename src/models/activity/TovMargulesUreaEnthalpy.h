#pragma once
// Thermal and volumetric properties of the Margules urea-system liquid. In
// the liquid, NH3 and CO2 form ammonium carbamate (the equilibrium extent xi
// per mole of feed) and urea takes its own enthalpy and volume terms; the
// vapour is an ideal gas. Enthalpies are on the formation basis (basis 1),
// whatever basis the package holds. T in K, P in kPa, kJ/kmol, m3/kmol.
#include <string>

#include "models/activity/TovMargulesUreaLnFugCoef.h"
#include "properties/framework/TOVProperty.h"

// What the six classes share: bind-once look-ups by class name and the
// liquid/vapour split of the package phase type.
class MargulesUreaProperty : public TOVProperty {
public:
    using TOVProperty::TOVProperty;

protected:
    TOVProperty* Find(const char* className) const;
    bool IsVapour() const;
};

// The liquid after the carbamate equilibrium: true composition z (in the
// package's first scratch vector), extent, total and the two heat terms.
struct UreaCarbamateState {
    bool formed = false;
    double extent = 0.0, total = 1.0, carbamateTerm = 0.0, ureaTerm = 0.0;
    const double* z = nullptr;
};

// Enthalpy and volume: role indices and the root finder's flag.
class MargulesUreaCarbamateProperty : public MargulesUreaProperty {
public:
    using MargulesUreaProperty::MargulesUreaProperty;

    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

protected:
    void BindRoles();
    // The carbamate equilibrium of the liquid at the package state; formed
    // is false when NH3 or CO2 is missing or at trace level, or the
    // equilibrium fails.
    UreaCarbamateState Carbamate();

    int casIndex_ = kNotFound;
    UreaRoles roles_;
    bool rootFinderOk_ = false;
};

class TovMargulesUreaEnthalpy : public MargulesUreaCarbamateProperty {
public:
    using MargulesUreaCarbamateProperty::MargulesUreaCarbamateProperty;
    void Bind() override;
    // Recomputed on every call: the basis switch invalidates the package.
    double CalculateScalar() override;

private:
    // Runs f with the package on enthalpy basis 1, restoring the basis after.
    template <class F>
    void OnFormationBasis(F f);

    TOVProperty* idealGas_ = nullptr;
    TOVProperty* vaporisation_ = nullptr;
};

class TovMargulesUreaVolume : public MargulesUreaCarbamateProperty {
public:
    using MargulesUreaCarbamateProperty::MargulesUreaCarbamateProperty;
    void Bind() override;
    double CalculateScalar() override;

    // Molar volume of dissolved urea and of carbamate per unit extent, m3/kmol.
    static constexpr double kUreaVolume = 0.0452958801;
    static constexpr double kCarbamateVolume = 0.037492565;

private:
    TOVProperty* idealGas_ = nullptr;
    TOVProperty* rackett_ = nullptr;
};

// Liquid H/T, vapour ideal-gas entropy.
class TovMargulesUreaEntropy : public MargulesUreaProperty {
public:
    using MargulesUreaProperty::MargulesUreaProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
};

// Liquid dH/dT, vapour ideal-gas Cp.
class TovMargulesUreaCp : public MargulesUreaProperty {
public:
    using MargulesUreaProperty::MargulesUreaProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
    TOVProperty* idealGas_ = nullptr;
};

// dH/dT - R in every phase.
class TovMargulesUreaCv : public MargulesUreaProperty {
public:
    using MargulesUreaProperty::MargulesUreaProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* enthalpy_ = nullptr;
};

// P V / (R T) with V of the urea-system volume.
class TovMargulesUreaZFactor : public MargulesUreaProperty {
public:
    using MargulesUreaProperty::MargulesUreaProperty;
    void Bind() override;
    double CalculateScalar() override;

private:
    TOVProperty* volume_ = nullptr;
};
