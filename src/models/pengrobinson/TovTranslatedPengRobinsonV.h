#pragma once
// Volume translations of the Peng-Robinson families. TOVPRPeneloux is the
// constant per-compound shift of the granular blocks; TOVPRPenelouxMathias
// the temperature- and density-dependent shift fitted to the Rackett volume
// (with built-in functions for water and the glycols and an excess term from
// its two-pane matrix); TovTranslatedPengRobinsonV adds the latter to the
// volume of the package's Z factor. Every fit restores the package state on
// every way out.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

// Reference state of the fits.
inline constexpr double kPenelouxReferencePressure = 101.325;
inline constexpr double kPenelouxReferenceTemperatureCap = 288.7055555555555;

class TOVPRPeneloux : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Throws KYRException when TovRackettVolume, TOVPRZ or "PengRobinson_c" is missing.
    void Bind() override;
    // Fits c_k = V_Rackett - Z R T / P of the pure compound k.
    void OnCompoundAdded(int index) override;
    // sum x_i c_i.
    double CalculateScalar() override;

private:
    int cRow_ = kNotFound;
    int tcRow_ = kNotFound;
    int tbRow_ = kNotFound;
    int rackett_ = kNotFound;
    int z_ = kNotFound;
    std::vector<double> saved_, unit_;
};

class TOVPRPenelouxMathias : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    // Throws KYRException when TovRackettVolume, a Peng-Robinson Z factor or
    // dP/dV class, or a needed compound parameter is missing.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // The shift (m3/kmol) at the package state.
    double CalculateScalar() override;

    // Fits "PengRobinson_m" of every compound and fills the undefined pairs of the matrix.
    void Prepare();
    bool IsPrepared() const { return prepared_; }

private:
    void Changed();
    // Compound i's Rackett volume, liquid Z and dP/dV at the package
    // temperature and the reference pressure through the partners' pure
    // entries, the composition, pressure and phase type of the package left
    // alone; false where one has none.
    bool PureReference(int i, double& vr, double& Zv, double& dpdv);
    // Notes why present compound i has no shift.
    void NoteLackingShift(int i);
    enum Kind : char { kOrdinary, kWater, kEG, kDEG, kTEG };

    int mRow_ = kNotFound, tcRow_ = kNotFound, pcRow_ = kNotFound, vcRow_ = kNotFound, tbRow_ = kNotFound,
        casRow_ = kNotFound;
    int rackett_ = kNotFound;
    int z_ = kNotFound;
    int dPdV_ = kNotFound;
    bool prepared_ = false;
    int lacking_ = -1;  // the present compound without a shift at the cached state
    std::vector<double> saved_, unit_, m_, vc_, vcEos_;
    std::vector<char> kind_;
};

class TovTranslatedPengRobinsonV : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    // Forwards the compound to an attached matrix only.
    void OnCompoundAdded(int index) override;
    // Z R T / P + shift; Z R T / P when that is not positive or the package
    // has no TOVPRPenelouxMathias; no value where the shift has none.
    double CalculateScalar() override;

private:
    int z_ = kNotFound;
    int shift_ = kNotFound;
};
