/*
 * Holds the points of a curve, turns them into an interpolator and answers y for x, x for y and
 * the area between two x. Points go in through addpoint or Recall, are put in ascending x by the
 * caller, and BuildInterpolation then takes a snapshot of them as the interpolator and the x and y
 * range. Evaluate compares x with that range and goes either to the interpolator or to the
 * extrapolation mode of the end concerned. Points added or sorted later reach the interpolator and
 * the range only after another build, although linear and probability extrapolation read the point
 * list directly.
 */
#include "foundation/numerics/KYRCurve.h"

#include <algorithm>
#include <cmath>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/StoredText.h"
#include "foundation/WordTokenizer.h"

namespace {

// Compared with x after scaling, so with a scale of 100 it amounts to 1e-10 in the percentages
// handed to addpoint.
constexpr double kDuplicateX = 1e-12;
constexpr double kZeroCurveReach = 1e-6;

// Interpolator code of a method name; -1 for a name not known.
int MethodCode(const std::string& method)
{
    if (method == "CUBIC" || method == "CATMULL") return kSplineCentralCubic;
    if (method == "QUADRATIC") return kSplineQuadratic;
    if (method == "LINEAR") return kSplineLinear;
    if (method == "RATIONAL") return kSplineRational;
    return -1;
}

// Tells whether x values carrying this unit must be divided by 100 before they can serve as
// probabilities.
bool IsPercentUnit(const std::string& unit)
{
    return unit == "VOLUMEPCT" || unit == "MASSPCT" || unit == "MOLEPCT";
}

}  // namespace

KYRCurve::KYRCurve() = default;

KYRCurve::~KYRCurve() = default;

void KYRCurve::addpoint(double x, double y)
{
    // The scale is applied on entry, so SetBasis has to come before the points: after "MASSPCT" an
    // x of 25 is stored as 0.25. Points already present are not rescaled.
    const double scaled = x / xScale_;
    // The first of two points at the same x wins and the later y is dropped silently. The whole
    // list is searched because it need not be sorted yet.
    for (const Point& p : points_)
        if (std::fabs(p.x - scaled) <= kDuplicateX) return;
    points_.push_back({scaled, y});
}

void KYRCurve::getpoint(int i, double& x, double& y) const
{
    if (i < 0 || i >= PointCount()) throw KYRException("Invalid point index in KYRCurve::addpoint");
    x = points_[i].x;
    y = points_[i].y;
}

void KYRCurve::ClearPoints()
{
    points_.clear();
    interpolator_.reset();
    built_ = false;
}

void KYRCurve::SetBasis(const std::string& basis)
{
    // Only the percent names touch the scale; "MASS" or "MOLE" leaves whatever scale was set
    // before. The unit stored below is the plain name even for percentages, because the stored x
    // values are then fractions.
    if (basis == "MASSPCT" || basis == "MOLEPCT" || basis == "VOLUMEPCT") xScale_ = 100.0;
    if (basis == "MASSPCT" || basis == "MASS") {
        basis_ = xUnit_ = "MASS";
    } else if (basis == "MOLEPCT" || basis == "MOLE") {
        basis_ = xUnit_ = "MOLE";
    } else {
        basis_ = "VOLUME";
    }
}

void KYRCurve::SortPointsByX()
{
    std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
}

void KYRCurve::SortPointsByY()
{
    std::sort(points_.begin(), points_.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
}

bool KYRCurve::IsMonotonic() const
{
    if (points_.empty()) return true;
    // A first y of zero or less also fails, so a true result for a curve with points means every y
    // is positive as well as non-decreasing.
    if (points_.front().y < 1e-38) return false;
    for (size_t i = 1; i < points_.size(); ++i)
        if (points_[i].y < points_[i - 1].y) return false;
    return true;
}

void KYRCurve::BuildInterpolation(const std::string& method)
{
    const int n = PointCount();
    if (n < 2) return;
    methodName_ = method;
    // Both end pairs are divided by their x distance below, so coincident ends stop the build
    // here. The method name has changed by then, but the interpolator, the range and the built
    // flag stay as they were.
    if (std::fabs(points_[1].x - points_[0].x) <= kDuplicateX ||
        std::fabs(points_[n - 1].x - points_[n - 2].x) <= kDuplicateX)
        return;

    // The end slopes come from the outermost pair at each end and are handed to the interpolator.
    // With two points both slopes describe the same pair.
    const double lowSlope = (points_[1].y - points_[0].y) / (points_[1].x - points_[0].x);
    const double highSlope = (points_[n - 1].y - points_[n - 2].y) / (points_[n - 1].x - points_[n - 2].x);
    const int code = MethodCode(method);
    if (code >= 0) {
        std::vector<double> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = points_[i].x;
            ys[i] = points_[i].y;
        }
        interpolator_ = std::make_unique<SplineInterpolator>(xs.data(), ys.data(), n, code, lowSlope, highSlope);
    }
    // The range is read from the first and last points without a search, so it is right only when
    // the points are already in ascending x.
    xMin_ = points_.front().x;
    yMin_ = points_.front().y;
    xMax_ = points_.back().x;
    yMax_ = points_.back().y;
    built_ = true;
}

void KYRCurve::SetExtrapolation(const std::string& low, const std::string& high)
{
    lowMode_ = low;
    highMode_ = high;
}

double KYRCurve::InterpolatedValue(double x)
{
    return interpolator_ ? interpolator_->Evaluate(x) : kUndefinedValue;
}

// Called by Evaluate for x outside the range. The mode text is compared here at each call, so
// SetExtrapolation takes effect on Evaluate without a rebuild.
double KYRCurve::ExtrapolatedValue(const std::string& mode, double x, bool low)
{
    if (mode == "CURVE") return InterpolatedValue(x);
    if (mode == "PROBABILITY") return ProbabilityExtrapolate(x, low);
    if (mode == "LINEAR") return LinearExtrapolate(x, low);
    if (mode == "ZEROCURVE") {
        // Distance past the end, positive on either side. Up to 1e-6 the curve itself still
        // answers, which absorbs rounding at the ends: with xMax_ at 1.0, x = 1.0000005 gives the
        // curve and x = 1.01 gives 0.
        const double beyond = low ? xMin_ - x : x - xMax_;
        return beyond > kZeroCurveReach ? 0.0 : InterpolatedValue(x);
    }
    return -1.0;
}

double KYRCurve::Evaluate(double x)
{
    if (!built_) return kUndefinedValue;
    if (x < xMin_) return ExtrapolatedValue(lowMode_, x, true);
    if (x > xMax_) return ExtrapolatedValue(highMode_, x, false);
    return InterpolatedValue(x);
}

double KYRCurve::LinearExtrapolate(double x, bool low) const
{
    const int n = PointCount();
    if (n < 2) return kUndefinedValue;
    const Point& p1 = low ? points_[0] : points_[n - 2];
    const Point& p2 = low ? points_[1] : points_[n - 1];
    if (std::fabs(p2.x - p1.x) < 1e-38) return p1.y;
    // For low end points (0.1, 100) and (0.3, 140) the slope is 200, so x = 0 gives 100 + 200 * (0
    // - 0.1) = 80.
    return p1.y + (p2.y - p1.y) / (p2.x - p1.x) * (x - p1.x);
}

double KYRCurve::ProbabilityCoordinate(double x) const
{
    return NormalDeviateFromProbability(IsPercentUnit(xUnit_) ? x / 100.0 : x);
}

double KYRCurve::ProbabilityExtrapolate(double x, bool low) const
{
    const int n = PointCount();
    if (n < 2) return kUndefinedValue;
    const Point& p1 = low ? points_[0] : points_[n - 2];
    const Point& p2 = low ? points_[1] : points_[n - 1];
    const double z1 = ProbabilityCoordinate(p1.x);
    // The same straight line as in LinearExtrapolate, but drawn against the probability
    // coordinate. All three x values must go through the same conversion, or the line would miss
    // the end points.
    return p1.y + (ProbabilityCoordinate(x) - z1) * (p2.y - p1.y) / (ProbabilityCoordinate(p2.x) - z1);
}

double KYRCurve::InverseEvaluate(double y)
{
    if (!interpolator_) return kUndefinedValue;
    // SetExtrapolation stores the modes in the curve alone, so they are passed on before each
    // inversion; otherwise the interpolator would work with earlier ones.
    interpolator_->SetLowExtrapolation(lowMode_);
    interpolator_->SetHighExtrapolation(highMode_);
    return InvertSplineOverRange(*interpolator_, y);
}

double KYRCurve::InverseEvaluateInRange(double y, double xLow, double xHigh)
{
    if (!interpolator_) return kUndefinedValue;
    interpolator_->SetLowExtrapolation(lowMode_);
    interpolator_->SetHighExtrapolation(highMode_);
    return InvertSpline(*interpolator_, y, xLow, xHigh);
}

double KYRCurve::Integrate(double a, double b)
{
    constexpr int kSteps = 50;
    // With b below a the step is negative and the integral changes sign. From 0 to 1 the step is
    // 0.02. The curve must be built first, as the undefined value from Evaluate would be summed
    // like any other.
    const double h = (b - a) / kSteps;
    double x = a, sum = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        sum += (Evaluate(x) + Evaluate(x + h)) * h / 2.0;
        x += h;
    }
    return sum;
}

std::string KYRCurve::Store() const
{
    using tov::StoreKeyedReal;
    using tov::StoreKeyedText;
    // The point count is written last of the keyed values because Recall reads it and then takes
    // the x and y words that follow directly. The x values go out as stored, already scaled.
    std::string text = StoreKeyedText("name", name_) + StoreKeyedText("owner", owner_) +
                       StoreKeyedText("lowExtrap", lowMode_) + StoreKeyedText("highExtrap", highMode_) +
                       StoreKeyedReal("xmin", xMin_) + StoreKeyedReal("xmax", xMax_) +
                       StoreKeyedReal("ymin", yMin_) + StoreKeyedReal("ymax", yMax_) +
                       StoreKeyedText("splineType", methodName_) +
                       StoreKeyedText("pointSize", tov::CFormat("%d", PointCount()));
    for (const Point& p : points_)
        text += tov::StoreRealWord(p.x) + tov::StoreRealWord(p.y);
    return text;
}

void KYRCurve::Recall(const std::string& text, size_t& position)
{
    using tov::ReadStoredText;
    // Keys may come in any order and unknown words are skipped. A key that is absent leaves its
    // member as it was.
    for (;;) {
        const std::string word = WordTokenizer::NextWord(text, position);
        if (word.empty()) {
            if (position >= text.size()) break;
            continue;  // a stored "NULL"
        }
        if (word == "EndCurve") break;
        if (word == "Beginname") {
            name_ = ReadStoredText(text, position, "Endname");
        } else if (word == "Beginowner") {
            owner_ = ReadStoredText(text, position, "Endowner");
        } else if (word == "BeginlowExtrap") {
            lowMode_ = ReadStoredText(text, position, "EndlowExtrap");
        } else if (word == "BeginhighExtrap") {
            highMode_ = ReadStoredText(text, position, "EndhighExtrap");
        } else if (word == "BeginsplineType") {
            methodName_ = ReadStoredText(text, position, "EndsplineType");
        } else if (word == "Beginxmin") {
            xMin_ = tov::CAtof(ReadStoredText(text, position, "Endxmin").c_str());
        } else if (word == "Beginxmax") {
            xMax_ = tov::CAtof(ReadStoredText(text, position, "Endxmax").c_str());
        } else if (word == "Beginymin") {
            yMin_ = tov::CAtof(ReadStoredText(text, position, "Endymin").c_str());
        } else if (word == "Beginymax") {
            yMax_ = tov::CAtof(ReadStoredText(text, position, "Endymax").c_str());
        } else if (word == "BeginpointSize") {
            // A count of 3 is followed by six words, x before y for each point.
            const long count = tov::CAtol(ReadStoredText(text, position, "EndpointSize").c_str());
            // A count beyond the words present stops at the end of the text.
            for (long i = 0; i < count && position < text.size(); ++i) {
                const double x = tov::CAtof(WordTokenizer::NextWord(text, position).c_str());
                const double y = tov::CAtof(WordTokenizer::NextWord(text, position).c_str());
                // Added directly instead of through addpoint, which would apply the x scale a
                // second time and drop close points. Points already in the curve stay, so start
                // from an empty one.
                points_.push_back({x, y});
            }
        }
    }
    // Building waits until the whole text is read, since it needs both method and points. When it
    // succeeds, the range is recomputed from the points and replaces the values read.
    if (xMin_ != kUndefinedValue) BuildInterpolation(methodName_);
}
