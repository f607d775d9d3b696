#pragma once
// Per-compound correlations of pure-compound Peng-Robinson quantities that
// need no equation-of-state solve: ln phi at saturation as a function of the
// reduced temperature, and the pure-liquid reference-state ln f as a
// function of the reduced temperature and Pr/Tr. Ordinary compounds use
// acentric-factor forms; nine polar or associating compounds have fitted
// records, recognised by CAS text.
#include <string>
#include <vector>

#include "models/pengrobinson/PengRobinsonSupport.h"
#include "properties/framework/TOVProperty.h"

class TovStdPengRobinsonLnSatFugCoef : public tov::CompoundListFollower<TOVProperty> {
public:
    using CompoundListFollower::CompoundListFollower;
    void Bind() override;
    double* CalculateVector() override;

    // Record of compound i, -12321 when it has none.
    int RecordIndex(int i) const;

private:
    void FindCompounds() override;

    int casRow_ = kNotFound;
    int tcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    std::vector<int> recordOf_;
};

class TovStdPengRobinsonPureLiqRefStateLnFug : public tov::CompoundListFollower<TOVProperty> {
public:
    static constexpr int kCoefficientCount = 18;

    using CompoundListFollower::CompoundListFollower;
    void Bind() override;
    double* CalculateVector() override;

    void RebuildCoefficients();
    void UpdateTemperatureTerms();
    bool CoefficientsReady() const { return ready_; }
    // Times the temperature terms were computed (they follow T only).
    int TemperatureTermUpdates() const { return termUpdates_; }
    // Coefficient k (A1 .. A5, B1 .. B5, C1 .. C5, D1 .. D3) of compound i.
    double Coefficient(int i, int k) const;

private:
    // A compound change only marks the coefficients stale; the next evaluation rebuilds them.
    void FindCompounds() override { ready_ = false; }

    int casRow_ = kNotFound;
    int tcRow_ = kNotFound;
    int pcRow_ = kNotFound;
    int omegaRow_ = kNotFound;
    std::vector<int> recordOf_;
    // kCoefficientCount rows of coefficients, then c3, c2, c1, c0: one
    // double per compound each.
    std::vector<double> block_;
    int count_ = 0;
    double lastT_ = 12321.0;
    bool ready_ = false;
    int termUpdates_ = 0;
};
