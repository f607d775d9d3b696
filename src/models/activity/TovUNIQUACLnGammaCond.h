#pragma once
// UNIQUAC ln gamma with every compound condensable (no Henry term, no
// standard state) and the unsymmetric convention on request: a compound with
// "GammaNormalization" 1 is normalised to infinite dilution in water. And
// TovSander: that ln gamma plus a Debye-Hueckel long-range term for ions
// (molality per kg of the solvents, the compounds with "GammaNormalization" 0).
// A compound without its r, q or l has no ln gamma (-12321); when it is
// present its constants enter every compound's sums, so then none has one,
// and the package is told why (a flash on it fails with that text).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovStandardUNIFAC;

class TovUNIQUACLnGammaCond : public TOVProperty {
public:
    TovUNIQUACLnGammaCond(TOVPropertyPackage* package, const std::string& name);
    ~TovUNIQUACLnGammaCond() override;

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    double* CalculateVector() override;

private:
    void ReadConstants();
    void Refresh();

    int rIndex_ = kNotFound, qIndex_ = kNotFound, lIndex_ = kNotFound, gIndex_ = kNotFound;
    int casIndex_ = kNotFound, structureIndex_ = kNotFound, nameIndex_ = kNotFound;
    std::unique_ptr<TovStandardUNIFAC> estimator_;
    int n_ = 0, water_ = kNotFound;
    std::vector<double> r_, q_, l_;
    // 1 for a compound without its r, q or l.
    std::vector<uint8_t> missing_;
    std::vector<uint8_t> normalised_;
    std::vector<std::vector<double>> panes_ = std::vector<std::vector<double>>(3);
    std::vector<double> tau_;
};

class TovSander : public TOVProperty {
public:
    TovSander(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int) override {}
    void OnCompoundDeleted(int) override {}
    void OnCompoundsExchanged(int, int) override {}
    void OnCompoundMoved(int, int) override {}
    double* CalculateVector() override;

    // The Debye-Hueckel parameter of the last evaluation (-12321 before the first).
    double DebyeHueckelA() const { return A_; }
    // A(T) = 1.131 + 0.001335 t + 0.00001164 t^2, t = T - 273.15 (T in K).
    static double DebyeHueckelParameter(double T);

private:
    int mwIndex_ = kNotFound, chargeIndex_ = kNotFound, gIndex_ = kNotFound, casIndex_ = kNotFound;
    TOVProperty* uniquac_ = nullptr;
    double A_ = -12321.0;
    static constexpr double kClosestApproach = 1.5;
};
