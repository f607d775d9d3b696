#pragma once
// Braun K10 liquid: ln K10_i(T) = c0 + c1/T + ... + c5/T^5 from a built-in
// table of light hydrocarbons, or a cubic in 1/T fitted to the compound's
// Antoine-5 vapour pressure over 10 psia; a pressure correction gives the
// K-value at P, used as the liquid ln phi against an ideal vapour (vapour 0).
// Outside the Antoine range the cubic is continued as a straight line in 1/T:
// far below Tmin it turns and makes a heavy compound volatile again.
#include <string>
#include <vector>

#include "models/activity/KYRKValueLnFugCoef.h"

class KYRBK10LnFugCoef : public KValueLnFugCoef {
public:
    using KValueLnFugCoef::KValueLnFugCoef;
    void Bind() override;
    double* CalculateVector() override;

    // 10 psia in kPa, with the library's psia factor 0.1450777202042471.
    static constexpr double kReferencePressure = 68.92857143;
    // ln K10 of compound i at T (after the set-up).
    double LnK10(int i, double T) const;

protected:
    void Refresh() override;

private:
    void SetUp();

    int antoine_[7] = {kNotFound, kNotFound, kNotFound, kNotFound, kNotFound, kNotFound, kNotFound};
    std::vector<double> c_;      // six per compound
    // 1/Tmax and 1/Tmin per compound; a table row has no 1/Tmax (0) and its
    // 1/Tmin where its polynomial turns (0 when it does not).
    std::vector<double> range_;
    bool ready_ = false;
};
