/*
 * Runs the vapour pressure check on small tab-separated tables written to temporary folders and
 * asserts on both its verdict and its error text. Two builders derive the compound table and the
 * source points from the same correlation, so a shift in the first is the only disagreement
 * between them. A table of cases then crosses that shift with point tolerances and exception rows.
 * A second test replaces the files of one folder step by step to cover missing, malformed and
 * empty input.
 */
#include "tovdb/VapourPressureCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"

namespace {

// One compound whose correlation log10 P = A + B/T gives 101.325 kPa at 350 K
// with A written to enough digits; `shift` moves it by a factor 10^shift.
std::string CompoundTable(double shift, const char* tb = "350")
{
    const double b = -1500.0;
    // With no shift A is 2.005717 + 4.285714 = 6.291431, so at 350 K the B/T term cancels and
    // log10 P is log10 101.325.
    const double a = std::log10(101.325) - b / 350.0 + shift;
    char row[256];
    // Twelve digits keep the rounding of A far below the tightest tolerance used here, 1e-6. The
    // last three coefficients are zero, which leaves A + B/T.
    std::snprintf(row, sizeof row, "Probe\t1-00-0\t%s\t%.12g\t%.12g\t0\t0\t0\n", tb, a, b);
    return std::string("Name\tCASN\tNormalBoilingPoint\tAntoine5LogA\tAntoine5LogB\tAntoine5LogC\tAntoine5LogD\t"
                       "Antoine5LogE\n") +
           row;
}

// Source points of the unshifted correlation at 300, 350 and 400 K.
std::string PointTable(double tolerance)
{
    std::string text = "CASN\tName\tT\tP\tTolerance\tSource\n";
    for (double t : {300.0, 350.0, 400.0}) {
        char row[160];
        // At 350 K the two exponents cancel and P is 101.325 kPa; at 300 K the exponent is -5 +
        // 4.2857, giving about 19.56 kPa. This must stay the formula of CompoundTable without its
        // shift, or the unshifted cases stop passing.
        std::snprintf(row, sizeof row, "1-00-0\tProbe\t%.10g\t%.10g\t%g\tprobe source\n", t,
                      101.325 * std::pow(10.0, -1500.0 / t + 1500.0 / 350.0), tolerance);
        text += row;
    }
    return text;
}

// A header without rows is a valid table that excuses nothing; cases append their rows to it.
const char* const kNoExceptions = "CASN\tName\tCheck\tReason\n";

struct CheckCase {
    const char* label;
    double shift;        // log10 shift of the shipped correlation
    double tolerance;    // of the source points
    std::string exceptions;
    const char* errorPart;  // nullptr: the check passes
    // The default lets a case leave this out. When false, the points file is still written but
    // holds only its header, so the check meets a compound without points, not a missing file.
    bool withPoints = true;
};

TEST(VapourPressureCheck, BreachesNeedANamedExceptionAndExceptionsABreach)
{
    // Adding log10 1.01, about 0.00432, to A multiplies P by 1.01 at every temperature. The same 1
    // % therefore shows at the boiling point and at each source point: a tolerance of 0.02 admits
    // it there, 0.005 does not.
    const double onePercent = std::log10(1.01);
    const std::string header = kNoExceptions;
    // The two checks are excused separately. With tolerance 0.005 a "boiling point" row still
    // leaves the range breach standing, and only the case that adds a "range" row passes.
    const CheckCase cases[] = {
        {"correlation meets both checks", 0.0, 1e-6, header, nullptr},
        {"1 % off at Tb, no exception", onePercent, 0.02, header, "at its normal boiling point 350 K (+1.000 %"},
        {"1 % off at Tb, excused", onePercent, 0.02, header + "1-00-0\tProbe\tboiling point\tliquid range ends below\n",
         nullptr},
        {"excused though it meets the check", 0.0, 1e-6,
         header + "1-00-0\tProbe\tboiling point\tstale\n", "yet an exception names it"},
        {"off its source beyond the tolerance", onePercent, 0.005,
         header + "1-00-0\tProbe\tboiling point\tsublimes\n", "+1.000 % from its source at"},
        {"off its source, excused", onePercent, 0.005,
         header + "1-00-0\tProbe\tboiling point\tsublimes\n1-00-0\tProbe\trange\tanchored fit\n", nullptr},
        {"no source points", 0.0, 1e-6, header, "no source points", false},
        {"unknown check word", 0.0, 1e-6, header + "1-00-0\tProbe\tslope\twhy\n", "names the check \"slope\""},
        {"exception without a reason", onePercent, 0.02, header + "1-00-0\tProbe\tboiling point\t\n",
         "gives no reason"},
        {"exception of a compound not shipped", 0.0, 1e-6, header + "2-00-0\tOther\trange\twhy\n",
         "2-00-0 is no shipped compound"},
    };
    for (const CheckCase& c : cases) {
        // A fresh folder per case keeps the tables of one case from reaching the next.
        tov::test::TempFolder source("vpcheck");
        // The stream is a temporary, so it is flushed and closed at the end of the statement,
        // before the check reads the file.
        std::ofstream(source.Path() / "compounds.tsv") << CompoundTable(c.shift);
        std::ofstream(source.Path() / tov::kVapourPressurePointsFile)
            << (c.withPoints ? PointTable(c.tolerance) : "CASN\tName\tT\tP\tTolerance\tSource\n");
        std::ofstream(source.Path() / tov::kVapourPressureExceptionsFile) << c.exceptions;
        std::string error;
        const bool passed = tov::CheckVapourPressures(source.Path().string(), error);
        if (c.errorPart == nullptr) {
            EXPECT_TRUE(passed) << c.label << ": " << error;
        } else {
            EXPECT_FALSE(passed) << c.label;
            // Matching part of the message proves that the intended rule failed, since another
            // breach would also return false.
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.label << ": " << error;
        }
    }
}

// The steps share one folder and depend on their order: opening an ofstream truncates, so each
// write replaces the earlier table while the others stay in place.
TEST(VapourPressureCheck, MissingOrMalformedTablesFail)
{
    tov::test::TempFolder source("vpcheck");
    std::ofstream(source.Path() / "compounds.tsv") << CompoundTable(0.0);
    std::string error;
    EXPECT_FALSE(tov::CheckVapourPressures(source.Path().string(), error));
    EXPECT_NE(error.find(tov::kVapourPressurePointsFile), std::string::npos) << error;

    // The pressure "x" is the only bad field, so the error must come from parsing this row.
    std::ofstream(source.Path() / tov::kVapourPressurePointsFile) << "CASN\tName\tT\tP\tTolerance\tSource\n"
                                                                    "1-00-0\tProbe\t300\tx\t0.01\ts\n";
    std::ofstream(source.Path() / tov::kVapourPressureExceptionsFile) << kNoExceptions;
    EXPECT_FALSE(tov::CheckVapourPressures(source.Path().string(), error));
    EXPECT_NE(error.find("not a positive T, P and tolerance"), std::string::npos) << error;

    // A compound without a correlation is not checked; one with a broken coefficient is a breach.
    std::ofstream(source.Path() / tov::kVapourPressurePointsFile) << "CASN\tName\tT\tP\tTolerance\tSource\n";
    std::ofstream(source.Path() / "compounds.tsv")
        << "Name\tCASN\tNormalBoilingPoint\tAntoine5LogA\tAntoine5LogB\tAntoine5LogC\tAntoine5LogD\tAntoine5LogE\n"
           "Ion\t3-00-0\t\t\t\t\t\t\n";
    // The points table now has no rows, yet this passes because the compound has no coefficients;
    // one with a correlation would need points.
    EXPECT_TRUE(tov::CheckVapourPressures(source.Path().string(), error)) << error;
    std::ofstream(source.Path() / "compounds.tsv")
        << "Name\tCASN\tNormalBoilingPoint\tAntoine5LogA\tAntoine5LogB\tAntoine5LogC\tAntoine5LogD\tAntoine5LogE\n"
           "Probe\t1-00-0\t350\t6.3\tnan\t0\t0\t0\n";
    EXPECT_FALSE(tov::CheckVapourPressures(source.Path().string(), error));
    EXPECT_NE(error.find("not all numbers"), std::string::npos) << error;
}

}  // namespace
