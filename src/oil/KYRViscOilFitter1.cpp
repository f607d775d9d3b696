/*
 * Scores trial multipliers by blending the cuts' viscosity correlations at each point and summing
 * the squared misfits.
 */
#include "oil/KYRViscOilFitter1.h"

#include "oil/KYROilCut.h"

KYRViscOilFitter1::KYRViscOilFitter1(std::vector<std::pair<double, double>> points, std::vector<KYROilCut*> cuts,
                                     int mode)
    : points_(std::move(points)), cuts_(std::move(cuts)), mode_(mode)
{
    // Shrinks the parameter, so p[2] = 3 means C = 0.03.
    if (mode_ > 2) scaleC_ = 0.01;
    if (mode_ == 4) scaleD_ = 0.0001;
}

double KYRViscOilFitter1::Evaluate(const double* p)
{
    double sum = 0.0;
    for (const auto& [T, y] : points_) {
        double L = 0.0, m = 0.0;
        bool haveMinimum = false;
        for (const KYROilCut* cut : cuts_) {
            // Above its tc a cut keeps its value at tc.
            const double Ti = T < cut->tc ? T : cut->tc;
            const double A = p[0] * cut->visca;
            const double B = mode_ >= 2 ? p[1] * cut->viscb : cut->viscb;
            const double C = mode_ >= 3 ? scaleC_ * p[2] : 0.0;
            const double D = mode_ == 4 ? scaleD_ * p[3] : 0.0;
            const double w = A + B / Ti + C * Ti + D * Ti * Ti;
            L += cut->xmol * w;
            // The left side is the slope of w in Ti. The 100 goes into L before squaring, so one
            // violation on an otherwise exact point adds 10000.
            if (C - B / (Ti * Ti) + 2.0 * D * Ti >= 0.0) L += 100.0;
            if (haveMinimum && w < m) {
                L += 100.0;
                m = w;
            }
            if (!haveMinimum) m = w, haveMinimum = true;
        }
        sum += (L - y) * (L - y);
    }
    return sum;
}
