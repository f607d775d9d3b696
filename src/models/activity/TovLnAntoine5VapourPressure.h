#pragma once
// ln of each compound's vapour pressure (kPa) from the five-coefficient
// Antoine correlation log10 P = A + B/T + C log10 T + D T + E T^2, extended
// outside its temperature range by the tangent lines ln P = A_x + B_x/T in
// 1/T, which meet the correlation at the range ends with equal value and
// slope. The lines are written back into each compound's
// "Antoine5Log{A,B}Extrap{Min,Max}" constants whenever the compound list
// changes.
//
// A compound without all five coefficients has no vapour pressure: its ln P
// is -12321, and the bubble-pressure sum of a mixture holding it too.
//
// While active (the default), a light gas above its critical temperature
// gets ln P = 0; activity models switch that off when they bind because they
// treat those gases by Henry's law.
#include <cstdint>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovLnAntoine5VapourPressure : public TOVProperty {
public:
    // Natural-log coefficients and the range actually used, per compound.
    struct Coefficients {
        double a = 0.0, b = 0.0, c = 0.0, d = 0.0, e = 0.0;
        double tLow = 0.0, tHigh = 0.0;
        double aMin = 0.0, bMin = 0.0, aMax = 0.0, bMax = 0.0;
        double tc = -12321.0;
        uint8_t nonCondensable = 0;
        // A missing A to E: no vapour pressure (-12321) and no tangent lines.
        uint8_t missing = 0;
    };

    TovLnAntoine5VapourPressure(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    int Invalidate() override;
    // A change of the flag changes the light-gas results: the cache is dropped.
    void SetActive(uint8_t active) override;
    // ln P_i^sat at the package temperature (cached on the temperature counter).
    double* CalculateVector() override;
    // d ln P_i^sat / dT at T on the branch CalculateVector takes there;
    // -12321 for a compound without a vapour pressure.
    double LnPDT(int i, double T) const;
    // ln of the Raoult bubble pressure sum x_i P_i^sat over x_i > 1e-38;
    // -12321 when that sum is not positive.
    double CalculateScalar() override;

    // Null outside the compound list as of the last refresh.
    const Coefficients* GetCoefficients(int i) const
    {
        return i >= 0 && i < static_cast<int>(coefficients_.size()) ? &coefficients_[static_cast<size_t>(i)] : nullptr;
    }

    // ln P and the tangent line at t of a compound's correlation.
    static double CorrelationLnP(const Coefficients& k, double T);
    static void TangentLine(const Coefficients& k, double t, double& A, double& B);

private:
    void Refresh();

    enum Row { kA, kB, kC, kD, kE, kTmin, kTmax, kAMin, kBMin, kAMax, kBMax, kTc, kRowCount };
    int rows_[kRowCount];
    int casIndex_ = kNotFound;
    std::vector<Coefficients> coefficients_;
    int32_t scalarTemperatureStamp_ = kInvalidStamp;
    int32_t scalarCompositionStamp_ = kInvalidStamp;
};
