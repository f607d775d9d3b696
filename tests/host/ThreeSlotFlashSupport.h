#pragma once
// A feed flashed into a vapour and two liquid slots through the C interface,
// the bulk entropy of the result and a phase's temperature read back: the PT
// flash and the PS flash at its result's entropy.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace hosttest {

class ThreeSlotFlash {
public:
    static constexpr long kTemperature = -2, kEntropy = 9;
    static constexpr long kPT = 0, kPS = 9;

    void Start(const char* package, const std::vector<const char*>& compounds)
    {
        ASSERT_NO_FATAL_FAILURE(StartPackageWith(package, compounds, &pkg_));
        feed_ = Object(pkg_, "Feed");
        phases_ = {Object(pkg_, "Vapour"), Object(pkg_, "Liquid1"), Object(pkg_, "Liquid2")};
    }

    // Flashes the feed z defined at P and T; an entropy specification when S
    // is given.
    long Flash(long kind, double P, double T, const std::vector<double>& z, const double* S = nullptr)
    {
        if (Define(pkg_, feed_, 6, P, T, z) != 0) return -1000;
        long code = -1;
        if (S != nullptr) {
            const long one = 1;
            TovLetMultipleObjectDoubleValues(&pkg_, &feed_, &one, &kEntropy, S, &code);
            if (code != 0) return -1000;
        }
        fractions_ = {0.0, 0.0, 0.0};
        const long init = 0, liquids = 2, solid = 0, others = 0;
        code = 12345;
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liquids, &solid, &others, &feed_, phases_.data(),
                                  fractions_.data(), &code);
        return code;
    }

    double BulkEntropy()
    {
        const long liquids = 2, solid = 0, others = 0, one = 1, units = 0;
        double S = 0.0;
        long code = -1;
        TovGetMultipleBulkObjectDoubleValues(&pkg_, &liquids, &solid, &others, &feed_, phases_.data(),
                                             fractions_.data(), &one, &kEntropy, &S, &units, &code);
        EXPECT_EQ(code, 0) << Message();
        return S;
    }

    double PhaseTemperature(long obj)
    {
        const long one = 1;
        double T = 0.0;
        long code = -1;
        TovGetMultipleObjectDoubleValues(&pkg_, &obj, &one, &kTemperature, &T, &code);
        EXPECT_EQ(code, 0) << Message();
        return T;
    }

    long pkg_ = -1;
    long feed_ = -1;
    std::array<long, 3> phases_ = {-1, -1, -1};
    std::array<double, 3> fractions_ = {0.0, 0.0, 0.0};
};

}  // namespace hosttest
