/*
 * Reads three tables from one folder, evaluates each compound's correlation with
 * Antoine5LogPressure and compares the results with the boiling point and the source points. An
 * unreadable table or a missing required column ends the check at once, whereas faults in the data
 * gather in one list. Points and exceptions are indexed by CASN before the compounds are walked,
 * because each compound looks itself up in both. The set of CASNs met on that walk then shows
 * which points and exceptions belong to no checked compound.
 */
#include "VapourPressureCheck.h"
#include "TsvTable.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "foundation/CLocale.h"
#include "platform/PathUtils.h"

namespace tov {
namespace {

using platform::JoinPath;

using VpTable = TsvTable;

// Accepts a field only when the whole of it is one finite number: "12.5" passes, while "12.5 K"
// stops at the space and fails. On false, value may be untouched or hold a partial result, so
// callers must not use it.
bool VpNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    const char* end = nullptr;
    value = CStrtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value);
}

// Takes a fraction, not a percentage, and keeps the sign: 0.00271 becomes "+0.271 %".
std::string VpPercent(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.3f %%", 100.0 * fraction);
    return text;
}

std::string VpFigure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Temperature is in K and pressure in kPa, to match Antoine5LogPressure. Tolerance is a fraction
// of the source pressure, so 0.02 allows 2 % either way.
struct VpSourcePoint {
    double temperature;
    double pressure;
    double tolerance;
};

// The Check column must hold exactly one of these two texts; they are also the keys looked up in
// excused, so changing one means changing the exceptions table.
const char* const kVpBoilingCheck = "boiling point";
const char* const kVpRangeCheck = "range";

}  // namespace

// Needs t above zero for the division and the logarithm; both callers below test that first. With
// A = 5, B = -1000 and the rest 0, 500 K gives 10^(5 - 2) = 1000 kPa.
double Antoine5LogPressure(const double (&c)[5], double t)
{
    return std::pow(10.0, c[0] + c[1] / t + c[2] * std::log10(t) + c[3] * t + c[4] * t * t);
}

bool CheckVapourPressures(const std::string& sourceFolder, std::string& error)
{
    VpTable compounds, points, exceptions;
    if (!ReadTsvTable(JoinPath(sourceFolder, "compounds.tsv"), compounds, error) ||
        !ReadTsvTable(JoinPath(sourceFolder, kVapourPressurePointsFile), points, error) ||
        !ReadTsvTable(JoinPath(sourceFolder, kVapourPressureExceptionsFile), exceptions, error))
        return false;
    // A negative index marks an absent column. The boiling-point and coefficient columns may be
    // absent; the others are tested before any row is indexed with them.
    const int casn = compounds.Column("CASN"), name = compounds.Column("Name");
    const int tb = compounds.Column("NormalBoilingPoint");
    const int coef[5] = {compounds.Column("Antoine5LogA"), compounds.Column("Antoine5LogB"),
                         compounds.Column("Antoine5LogC"), compounds.Column("Antoine5LogD"),
                         compounds.Column("Antoine5LogE")};
    const int pCas = points.Column("CASN"), pT = points.Column("T"), pP = points.Column("P");
    const int pTol = points.Column("Tolerance");
    const int eCas = exceptions.Column("CASN"), eCheck = exceptions.Column("Check");
    const int eReason = exceptions.Column("Reason");
    if (casn < 0 || name < 0) {
        error = "compounds.tsv lacks the column CASN or Name";
        return false;
    }
    if (pCas < 0 || pT < 0 || pP < 0 || pTol < 0) {
        error = std::string(kVapourPressurePointsFile) + " lacks one of the columns CASN, T, P, Tolerance";
        return false;
    }
    if (eCas < 0 || eCheck < 0 || eReason < 0) {
        error = std::string(kVapourPressureExceptionsFile) + " lacks one of the columns CASN, Check, Reason";
        return false;
    }

    std::vector<std::string> breaches;
    std::map<std::string, std::vector<VpSourcePoint>> sourcePoints;
    // A rejected point is not stored, so a compound whose points are all rejected is later
    // reported as having no source points too. A tolerance of zero is allowed.
    for (const auto& row : points.rows) {
        VpSourcePoint p{};
        if (!VpNumber(row[pT], p.temperature) || !VpNumber(row[pP], p.pressure) || !VpNumber(row[pTol], p.tolerance) ||
            p.temperature <= 0.0 || p.pressure <= 0.0 || p.tolerance < 0.0)
            breaches.push_back(std::string(kVapourPressurePointsFile) + ": " + row[pCas] +
                               " has a point that is not a positive T, P and tolerance");
        else
            sourcePoints[row[pCas]].push_back(p);
    }
    // Holds only well-formed exceptions, so a row with an unknown check or no reason excuses
    // nothing.
    std::set<std::pair<std::string, std::string>> excused;
    for (const auto& row : exceptions.rows) {
        if (row[eCheck] != kVpBoilingCheck && row[eCheck] != kVpRangeCheck)
            breaches.push_back(std::string(kVapourPressureExceptionsFile) + ": " + row[eCas] + " names the check \"" +
                               row[eCheck] + "\" (\"" + kVpBoilingCheck + "\" or \"" + kVpRangeCheck + "\")");
        else if (row[eReason].empty())
            breaches.push_back(std::string(kVapourPressureExceptionsFile) + ": " + row[eCas] + " gives no reason");
        else
            excused.emplace(row[eCas], row[eCheck]);
    }

    const bool hasCorrelation = coef[0] >= 0 && coef[1] >= 0 && coef[2] >= 0 && coef[3] >= 0 && coef[4] >= 0;
    std::set<std::string> checked;
    for (const auto& row : compounds.rows) {
        // An empty first coefficient means the compound has no correlation, and it stays out of
        // checked.
        if (!hasCorrelation || row[coef[0]].empty()) continue;
        const std::string& cas = row[casn];
        const std::string& who = row[name];
        // Recorded before the coefficients are parsed, so a compound with a malformed one is not
        // also reported below as having no correlation.
        checked.insert(cas);
        double c[5];
        bool numbers = true;
        for (int k = 0; k < 5; ++k) numbers = VpNumber(row[coef[k]], c[k]) && numbers;
        if (!numbers) {
            breaches.push_back(who + ": Antoine5LogA..E are not all numbers");
            continue;
        }

        double boiling = 0.0;
        if (tb >= 0 && VpNumber(row[tb], boiling) && boiling > 0.0) {
            const double p = Antoine5LogPressure(c, boiling);
            // Relative deviation: 101.6 kPa gives +0.271 % and meets the 0.3 % limit, 101.7 kPa
            // gives +0.370 % and does not.
            const double off = p / kNormalBoilingPressureKPa - 1.0;
            const bool meets = std::fabs(off) <= kBoilingPointTolerance;
            const bool isExcused = excused.count({cas, kVpBoilingCheck}) != 0;
            if (!meets && !isExcused)
                breaches.push_back(who + ": " + VpFigure(p) + " kPa at its normal boiling point " + row[tb] + " K (" +
                                   VpPercent(off) + " from 101.325 kPa) and no \"" + kVpBoilingCheck + "\" exception");
            if (meets && isExcused)
                breaches.push_back(who + ": meets the boiling-point check (" + VpPercent(off) +
                                   "), yet an exception names it");
        }

        const auto found = sourcePoints.find(cas);
        const bool rangeExcused = excused.count({cas, kVpRangeCheck}) != 0;
        // With no points there is nothing to follow, so a range exception counts as needed here
        // and the test for a superfluous one is skipped.
        if (found == sourcePoints.end()) {
            if (!rangeExcused) breaches.push_back(who + ": no source points in " + kVapourPressurePointsFile);
            continue;
        }
        // The worst point is the one furthest beyond its own tolerance, not the one with the
        // largest deviation: 1 % off with 0.5 % allowed outranks 2 % off with 3 % allowed. Only
        // that point is reported.
        double worstExcess = -1.0, worstOff = 0.0, worstT = 0.0, worstTol = 0.0;
        for (const VpSourcePoint& p : found->second) {
            const double off = Antoine5LogPressure(c, p.temperature) / p.pressure - 1.0;
            if (std::fabs(off) - p.tolerance > worstExcess) {
                worstExcess = std::fabs(off) - p.tolerance;
                worstOff = off;
                worstT = p.temperature;
                worstTol = p.tolerance;
            }
        }
        const bool follows = worstExcess <= 0.0;
        if (!follows && !rangeExcused)
            breaches.push_back(who + ": " + VpPercent(worstOff) + " from its source at " + VpFigure(worstT) +
                               " K (tolerance " + VpFigure(100.0 * worstTol) + " %) and no \"" + kVpRangeCheck +
                               "\" exception");
        if (follows && rangeExcused)
            breaches.push_back(who + ": follows its source within the tolerance, yet an exception names it");
    }
    // A compound with exceptions for both checks gives two lines here, since the set is keyed by
    // CASN and check together.
    for (const auto& [cas, check] : excused)
        if (checked.count(cas) == 0)
            breaches.push_back(std::string(kVapourPressureExceptionsFile) + ": " + cas +
                               " is no shipped compound with a vapour-pressure correlation");
    for (const auto& [cas, list] : sourcePoints)
        if (checked.count(cas) == 0)
            breaches.push_back(std::string(kVapourPressurePointsFile) + ": " + cas +
                               " is no shipped compound with a vapour-pressure correlation");
    if (breaches.empty()) return true;
    error = "vapour pressures break the shipped-data rule:";
    for (const std::string& b : breaches) error += "\n  " + b;
    return false;
}

}  // namespace tov
