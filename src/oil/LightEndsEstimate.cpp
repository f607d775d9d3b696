/*
 * Fits unknown light-compound amounts to the cumulative curve of a set of slices. The slices
 * become a normalised linear curve, the candidates are viewed through an index order, and a
 * simplex varies one logarithm per "OIL" candidate while the other amounts stay fixed. The
 * objective turns logarithms into amounts, so the same conversion serves the search and the final
 * answer.
 */
#include "oil/LightEndsEstimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/numerics/KYRCurve.h"
#include "foundation/numerics/NelderMeadSimplex.h"

namespace {

// A logarithm below this counts as an amount of exactly zero.
constexpr double kSmallestLog = -87.49823353;

// Squared differences between the cumulative amount of the slices and of
// the candidates, both "LINEAR" against temperature, at every candidate.
class LightEndsObjective : public TovObjectiveFunction {
public:
    // The curve and the temperatures are held by reference and must outlive the objective; fixed
    // supplies the amounts that are not free.
    LightEndsObjective(KYRCurve& target, const std::vector<double>& temperatures, std::vector<size_t> free,
                       std::vector<double> fixed, double share)
        : target_(target), temperatures_(temperatures), free_(std::move(free)), amounts_(std::move(fixed)), share_(share)
    {
    }

    // Amounts of all candidates for the free logarithms p.
    const std::vector<double>& Amounts(const double* p)
    {
        // Scaling by the sum makes the free amounts add up to share_ whatever p is, so only
        // differences between logarithms matter. With share 0.5, p = {ln 1, ln 3} gives 0.125 and
        // 0.375. The returned reference is overwritten by the next call.
        double sum = 0.0;
        for (size_t k = 0; k < free_.size(); ++k) sum += p[k] < kSmallestLog ? 0.0 : std::exp(p[k]);
        for (size_t k = 0; k < free_.size(); ++k)
            amounts_[free_[k]] = sum > 0.0 ? share_ * (p[k] < kSmallestLog ? 0.0 : std::exp(p[k])) / sum : 0.0;
        return amounts_;
    }

    double Evaluate(const double* p) override
    {
        const std::vector<double>& a = Amounts(p);
        double cum = 0.0, f = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            // The running sum follows the order of the candidates, so with sort false the caller's
            // order decides what is accumulated at each temperature.
            cum += a[i];
            const double d = target_.Evaluate(temperatures_[i]) - cum;
            f += d * d;
        }
        return f;
    }

private:
    KYRCurve& target_;
    const std::vector<double>& temperatures_;
    std::vector<size_t> free_;
    std::vector<double> amounts_;
    double share_;
};

}  // namespace

std::vector<double> EstimateLightEndsFromTBP(std::vector<LightEndsSlice> slices,
                                             const std::vector<LightEndsSlice>& candidates, bool sort)
{
    // Position k in the fit stands for candidate order[k]; the caller's list itself is not
    // rearranged.
    std::vector<size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (sort) {
        std::stable_sort(slices.begin(), slices.end(),
                         [](const auto& a, const auto& b) { return a.temperature < b.temperature; });
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return candidates[a].temperature < candidates[b].temperature;
        });
    }
    // Cumulative slice amount against temperature, from 0 at the first slice.
    KYRCurve target;
    double total = 0.0;
    for (const auto& s : slices) total += s.amount;
    double cum = 0.0;
    // A zero one degree below the first slice lets the curve rise to that slice's amount.
    target.addpoint(slices.empty() ? 0.0 : slices.front().temperature - 1.0, 0.0);
    for (const auto& s : slices) {
        // Slice amounts 2, 3 and 5 give 0.2, 0.5 and 1.0; a total that is not positive leaves the
        // amounts undivided.
        cum += s.amount / (total > 0.0 ? total : 1.0);
        target.addpoint(s.temperature, cum);
    }
    target.SortPointsByX();
    target.BuildInterpolation("LINEAR");
    target.SetExtrapolation("LINEAR", "LINEAR");

    std::vector<double> temperatures, fixed;
    std::vector<size_t> free;
    double held = 0.0;
    for (size_t k = 0; k < order.size(); ++k) {
        const LightEndsSlice& c = candidates[order[k]];
        temperatures.push_back(c.temperature);
        // An amount given for an "OIL" candidate is ignored. The others are taken as fractions of
        // 1, because the remaining share is 1 - held.
        fixed.push_back(c.family == "OIL" ? 0.0 : c.amount);
        if (c.family == "OIL")
            free.push_back(k);
        else
            held += c.amount;
    }
    std::vector<double> result(candidates.size(), 0.0);
    std::vector<double> sorted = fixed;
    if (!free.empty()) {
        LightEndsObjective objective(target, temperatures, free, fixed, 1.0 - held);
        // Starts from equal shares, for example ln 0.25 for each of four free candidates.
        std::vector<double> start(free.size(), std::log(1.0 / static_cast<double>(free.size())));
        const std::vector<double> best =
            NelderMeadBestVertex(&objective, start.data(), static_cast<int>(free.size()), 1e-6, 1e-6, 0.25, 1000);
        // Converts the best vertex again, since the objective's buffer holds the last trial, which
        // need not be the best.
        sorted = objective.Amounts(best.data());
    }
    // Undoes the sorting, so each amount returns to its candidate's original position.
    for (size_t k = 0; k < order.size(); ++k) result[order[k]] = sorted[k];
    return result;
}
