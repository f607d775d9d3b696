#pragma once
// Ideal gas in which formic, acetic and propionic acid dimerise (2 A = A2
// with K = exp(a/T - b) in 1/kPa). The acids are found by their CAS text;
// every other compound behaves as ideal gas. Meant for the vapour of an
// aggregate package whose liquid comes from an activity model.
#include <algorithm>
#include <string>
#include <vector>

#include "models/idealgas/TovIdealGasZFactor.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/TOVProperty.h"

namespace tov {
// Dimerisation constant of an acid, 1/kPa.
double DimerisationConstant(double a, double b, double T);
// sqrt(1/(1 + 4 K P)); 0 when the radicand is negative.
double DimerFraction(double K, double P);
}  // namespace tov

// Positions of the three acids in the package's compound list, rebuilt at the
// next evaluation after any compound-list change.
class TovIdealGasDimerAcids : public TOVProperty {
public:
    enum Acid : int { kFormic, kAcetic, kPropionic, kAcidCount };

    using TOVProperty::TOVProperty;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;

    // Compound index of the acid; -12321 when absent. Brings the indices up to date.
    int AcidIndex(int acid);

protected:
    void RefreshAcids();

    int casColumn_ = kNotFound;
    int acids_[kAcidCount] = {kNotFound, kNotFound, kNotFound};
    bool acidsCurrent_ = false;
};

// Z = sum of the non-acid fractions + sum over acids 0.5 x_a (2 - e_a);
// recomputed on every call.
class TovIdealGasDimerZFactor : public TovIdealGasDimerAcids {
public:
    using TovIdealGasDimerAcids::TovIdealGasDimerAcids;
    double CalculateScalar() override;
};

// ln phi_a = ln((2 - 2 e_a)/(2 - e_a)) for an acid present (at least -150),
// 0 for every other compound; recomputed on every call.
class TovIdealGasDimerLnFugCoef : public TovIdealGasDimerAcids {
public:
    using TovIdealGasDimerAcids::TovIdealGasDimerAcids;
    double* CalculateVector() override;
};

// The ideal-gas volume R T / P: the dimerisation does not enter it.
class TovIdealGasDimerVolume : public TovIdealGasVolume {
public:
    using TovIdealGasVolume::TovIdealGasVolume;
};

// ln f_i = ln P + ln phi_i + ln x_i (ln 1e-38 for x_i <= 1e-38), cached
// against the four counters. Binding fails (KYRException) without the
// package's TovIdealGasDimerLnFugCoef.
class TovIdealGasDimerLnFug : public TOVProperty {
public:
    using TOVProperty::TOVProperty;
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVProperty* lnPhi_ = nullptr;  // not owned
};

// Base of the classes that evaluate a partner at unit compositions: the
// package composition is saved, moved and always restored, an exception
// included.
class TovIdealGasDimerPureCompoundProperty : public TOVProperty {
public:
    TovIdealGasDimerPureCompoundProperty(TOVPropertyPackage* package, const std::string& name, const char* partner);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;

protected:
    void SizeWork();
    // The shared loop: at the real composition before(n) runs; then, for
    // each compound i, the package is put at the unit composition of i and
    // out[i] = entry(i). The composition is restored however the loop ends,
    // the partner evaluated once more at it and the result stamped with the
    // restored state. The cached vector when nothing moved.
    template <class Before, class Entry>
    double* OverUnitCompositions(Before before, Entry entry);

    TOVProperty* partner_ = nullptr;  // not owned
    std::vector<double> unit_;
    std::vector<double> saved_;

private:
    const char* partnerClass_;
};

// ln gamma_i = ln phi_i(mixture) - ln phi_i(pure i).
class TovIdealGasDimerLnActCoef : public TovIdealGasDimerPureCompoundProperty {
public:
    TovIdealGasDimerLnActCoef(TOVPropertyPackage* package, const std::string& name);
    double* CalculateVector() override;

private:
    std::vector<double> mixture_;
};

// ln f0_j = ln f_j of pure j.
class TovIdealGasDimerLnStdStateFug : public TovIdealGasDimerPureCompoundProperty {
public:
    TovIdealGasDimerLnStdStateFug(TOVPropertyPackage* package, const std::string& name);
    double* CalculateVector() override;
};

template <class Before, class Entry>
double* TovIdealGasDimerPureCompoundProperty::OverUnitCompositions(Before before, Entry entry)
{
    double* out = values_.get();
    if (out == nullptr || partner_ == nullptr || !RefreshStateStamps()) return out;
    const double* x = package_->GetComposition();
    const int n = std::min({GetCompoundArrayLength(), package_->GetCompoundCount(), package_->GetStateArrayLength(),
                            static_cast<int>(saved_.size()), partner_->GetCompoundArrayLength()});
    if (x == nullptr || n <= 0) return out;
    std::copy(x, x + n, saved_.begin());
    {
        tov::CompositionRestorer restore(*package_, saved_.data());
        before(n);
        for (int i = 0; i < n; ++i) {
            std::fill(unit_.begin(), unit_.end(), 0.0);
            unit_[static_cast<size_t>(i)] = 1.0;
            package_->SetComposition(unit_.data());
            out[i] = entry(i);
        }
    }
    partner_->CalculateVector();
    RefreshStateStamps();
    return out;
}
