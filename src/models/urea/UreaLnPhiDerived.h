#pragma once
// The ln gamma, ln f and ln f0 classes of the urea and sulfuric-acid
// families, all built on the family's ln phi class (looked up by name at
// bind): ln gamma_i = ln phi_i(x) - ln phi_i(pure i); ln f_i = ln P + ln x_i
// + ln phi_i, or ln 1e-38 for x_i <= 1e-38; ln f0_i = ln P + ln phi_i(pure
// i). The pure-compound evaluations move the package composition through the
// unit vectors and back, and evaluate ln phi once more at the mixture so that
// its cache holds the mixture again.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class UreaLnPhiDerived : public TOVProperty {
public:
    enum Kind { kLnActCoef, kLnFug, kLnStdStateFug };
    // ln 1e-38 as these families store it.
    static constexpr double kLnTrace = -87.49823353;

    UreaLnPhiDerived(TOVPropertyPackage* package, const std::string& name, const char* lnPhiClass, Kind kind,
                     double lnTrace);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    double* CalculateVector() override;

private:
    void Resize();

    const char* lnPhiClass_;
    Kind kind_;
    double lnTrace_;
    TOVProperty* lnPhi_ = nullptr;
    std::vector<double> saved_, unit_, mixture_;
};

// lnTrace: the ln f written for a trace compound.
#define TOV_UREA_LNPHI_DERIVED(ClassName, LnPhiClass, Kind, LnTrace)                                        \
    class ClassName : public UreaLnPhiDerived {                                                            \
    public:                                                                                                \
        ClassName(TOVPropertyPackage* package, const std::string& name)                                    \
            : UreaLnPhiDerived(package, name, LnPhiClass, UreaLnPhiDerived::Kind, LnTrace)                 \
        {                                                                                                  \
        }                                                                                                  \
    }
