// Tracer data, status, point store, results, complementary curve and report.
#include "envelopes/PTEnvelop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/Logger.h"
#include "properties/framework/FlashPkgAccess.h"

namespace {

Logger* const gEnvelopeLogger = Logger::GetOrCreateByText(kOrdinaryLogger, "kyrthermo.PTEnvelop");

const char* StatusText(int code)
{
    switch (code) {
    case 0: return "OK";
    case -1: return "Step size too small";
    case -2: return "P is out of range";
    case -3: return "T is out of range";
    case -4: return "composition is out of range";
    case -5: return "Max allowable point reached";
    case -6: return "Fluid is unstable";
    case -7: return "Failed to invert jacobian";
    case -8: return "Iteration loop failed to converge";
    case -9: return "UnhandledException";
    case -11: return "Converged to the trivial root";
    default: return "Unknown error";
    }
}

}  // namespace

PTEnvelop::PTEnvelop() : expMin_(std::exp(-150.0)), expMax_(std::exp(150.0)), logger_(gEnvelopeLogger)
{
    status_.SetCode(0);
    status_.SetMessage("OK");
    ResizeWorkArrays(-1);
    Initialize(0, 0.0, 0.0, 0.0, nullptr, nullptr);
    status_.SetMessage("OK");
}

PTEnvelop::~PTEnvelop()
{
    ResizeWorkArrays(0);
    FreeLUWorkspace(lu_);
}

// A null array leaves the entries at the -1.0 set by the resize, and a count of 0 or less empties
// the list. Zero and negative pressures fall below expMin_ and get -150, so no logarithm is taken
// of them; 100 kPa is stored as 4.605.
void PTEnvelop::SetSpecifiedPressures(int count, const double* values)
{
    ResizeEnvelopeSpecList(settings_, count);
    for (int i = 0; i < count && values != nullptr; ++i)
        settings_.SpecifiedLnP[static_cast<size_t>(i)] = values[i] < expMin_ ? -150.0 : std::log(values[i]);
}

// Code -2 with method "Trace" and value 5 gives "[Trace] P is out of range : 5", the number padded
// to 13 characters. A null method leaves the brackets empty.
void PTEnvelop::SetStatus(const char* note, double value, int code, const char* method)
{
    status_.SetCode(code);
    std::string text = "[";
    text += method != nullptr ? method : "";
    text += "] ";
    text += StatusText(code);
    if (value != kNoValue) {
        char buffer[40];
        std::snprintf(buffer, sizeof(buffer), "%13g", value);
        text += " : ";
        text += buffer;
    }
    if (note != nullptr) {
        text += "; ";
        text += note;
    }
    status_.SetMessage(text);
}

void PTEnvelop::ReportException(const char* note, double value, int code, const char* method)
{
    SetStatus(note, value, code, method);
    if (logger_ != nullptr && logger_->Enabled(2))
        Logger::Write(std::string("[Exception in ") + (method != nullptr ? method : "") + "] " + status_.what(),
                      logger_, 2);
}

// An unchanged positive count keeps arrays and points as they are. Zero or a new count releases
// everything first, stored points included, so results must be read before the compound count
// changes.
void PTEnvelop::ResizeWorkArrays(int n)
{
    if (n < 0) n = 0;
    if (n == 0 || n != n_) {
        for (auto* v : {&X_, &r_, &dXdS_, &a0_, &a1_, &a2_, &a3_, &prevX_, &prevD_, &maxStep_, &slope_, &work1_,
                        &work2_, &jacobian_, &gx_, &gy_, &lnPhiX_, &dTX_, &dPX_, &lnPhiY_, &dTY_, &dPY_, &x_, &y_,
                        &z_, &K_, &u_, &v_, &w_}) {
            v->clear();
            v->shrink_to_fit();
        }
        jacobianRows_.clear();
        gxRows_.clear();
        gyRows_.clear();
        points_.clear();
        points_.shrink_to_fit();
        pointCount_ = 0;
        n_ = 0;
    }
    if (n > 0 && n_ != n) {
        // (n + 2)^2 doubles per matrix must be addressable.
        const size_t N = static_cast<size_t>(n) + 2;
        if (N > static_cast<size_t>(std::numeric_limits<int>::max() / 2) ||
            N > std::numeric_limits<size_t>::max() / (N * sizeof(double)))
            throw EnvelopException(-9, "compound count too large");
        for (auto* v : {&X_, &r_, &dXdS_, &a0_, &a1_, &a2_, &a3_, &prevX_, &prevD_, &maxStep_, &slope_, &work1_,
                        &work2_})
            v->assign(N + 1, 0.0);  // one spare entry for the 1-based back substitution
        for (auto* v : {&lnPhiX_, &dTX_, &dPX_, &lnPhiY_, &dTY_, &dPY_, &x_, &y_, &z_, &K_, &u_, &v_, &w_})
            v->assign(static_cast<size_t>(n), 0.0);
        for (auto* m : {&jacobian_, &gx_, &gy_}) m->assign(N * N, 0.0);
        // Row pointers refer to the matrices' own storage, so they are rebuilt whenever a matrix
        // is reassigned.
        for (auto [m, rows] : {std::pair{&jacobian_, &jacobianRows_}, {&gx_, &gxRows_}, {&gy_, &gyRows_}}) {
            rows->resize(N);
            for (size_t i = 0; i < N; ++i) (*rows)[i] = m->data() + i * N;
        }
        n_ = n;
    }
    // For n_ = 3 the variables are ln K at 0 to 2, ln T at 3 and ln P at 4, so N_ = 5.
    N_ = n_ + 2;
    iT_ = n_;
    iP_ = n_ + 1;
    // Overwrites a limit set by the user, and does so even if n_ has not changed; three compounds
    // give 0.4.
    if (n_ > 0) settings_.ResidualLimit = (n_ + 1) * 0.1;
}

void PTEnvelop::AddPoint(int type, const double* K, int iterations, int retries, double T, double P, double factor)
{
    if (pointCount_ >= static_cast<int>(points_.size())) {
        // Records are added in blocks of MaxPoints, held between 1 and 100; 250 adds 100 at a
        // time. MaxPoints does not stop the store from growing here. Records past pointCount_ are
        // reused, not allocated again.
        const int block = std::max(1, std::min(settings_.MaxPoints, 100));
        if (static_cast<int>(points_.size()) > std::numeric_limits<int>::max() - block)
            throw EnvelopException(-5, "point store full");
        const size_t grown = points_.size() + static_cast<size_t>(block);
        points_.reserve(grown);
        while (points_.size() < grown) points_.push_back(std::make_unique<EnvelopePoint>());
    }
    points_[static_cast<size_t>(pointCount_)]->Set(n_, type, K, iterations, retries, T, P, factor, recordedSpec_);
    ++pointCount_;
}

int PTEnvelop::FindCriticalPointIndex() const
{
    if (pointCount_ <= 2) return -1;
    for (int i = 2; i < pointCount_; ++i)
        if (points_[static_cast<size_t>(i)]->type == EnvelopePoint::kCritical) return i;
    return -1;
}

void PTEnvelop::StartComplementaryCurve(const PTEnvelop& main)
{
    CopySpecifiedPressures(settings_, main.settings_);
    settings_.StopAtCritical = 1;
    Debug("*=*=*=*=* Complementary curve *=*=*=*=*\n");
}

// Appends the complementary points from its critical point, or its last point if it has none, back
// to its first. The joined curve thus runs from this tracer's start, through the junction, to the
// other's start.
void PTEnvelop::MergeComplementaryCurve(const PTEnvelop& c)
{
    if (c.pointCount_ <= 0 || (pointCount_ > 0 && c.n_ != n_)) return;
    auto append = [this, &c](int i) {
        const EnvelopePoint& p = c.Point(i);
        AddPoint(p.type, p.K.get(), p.iterations, p.retries, p.T, p.P, p.reductionFactor);
    };
    if (pointCount_ <= 0) {
        if (n_ != c.n_) ResizeWorkArrays(c.n_);
        for (int i = 0; i < c.pointCount_; ++i) append(i);
        return;
    }
    const EnvelopePoint& mine = Point(pointCount_ - 1);
    const EnvelopePoint& theirs = c.Point(c.pointCount_ - 1);
    // Ends more than 2500 kPa or 100 K apart are not taken for the same place on the curve, and
    // nothing is joined.
    if (std::fabs(mine.P - theirs.P) > 2500.0 || std::fabs(mine.T - theirs.T) > 100.0) return;
    int i = c.FindCriticalPointIndex();
    if (i < 0 && FindCriticalPointIndex() < 0) {
        // SetSpecVar ignores an index of -1, the initial value, and spec_ then stays as it was.
        SetSpecVar(savedMaxLnKIndex_);
        // A critical point is interpolated only if every compound is absent or has ln K or its
        // slope of opposite sign, or zero, at the two ends. With firstPoint_ set the count stays 0
        // and none is added.
        int count = 0;
        if (!firstPoint_)
            for (int j = 0; j < n_; ++j)
                if (z_[j] == 0.0 || a0_[j] * c.a0_[j] <= 0.0 || a1_[j] * c.a1_[j] <= 0.0) ++count;
        if (pureIndex_ < 0 && count == n_ && n_ > 0) InterpolateCriticalPoint(c.a0_.data());
    }
    if (i < 0) i = c.pointCount_ - 1;
    for (; i >= 0; --i) append(i);
}

// Fits each variable with a quadratic that has value a0_ and slope a1_ at t = 0 and meets the
// target at t = -D. With a0_ = 6, a1_ = 0.1, D = 0.5 and target 5.9, a2_ is (5.9 - 6 + 0.05) /
// 0.25 = -0.2, and 6 - 0.05 - 0.05 gives 5.9 again. a3_ is zeroed so that Extrapolate adds no
// cubic term.
void PTEnvelop::InterpolateCriticalPoint(const double* v)
{
    const int s = spec_;
    const double D = a0_[s] - v[s];
    for (int j = 0; j < N_; ++j) {
        const double target = j < n_ ? -v[j] : v[j];
        a3_[j] = 0.0;
        // Coinciding ends give no quadratic: the tangent alone.
        a2_[j] = D != 0.0 ? (target - a0_[j] + D * a1_[j]) / (D * D) : 0.0;
    }
    DebugCoefficients("[Critical Point InterpolationCoeffs] spec Var = ", " ");
    const double b = a2_[s];
    const double c = a1_[s];
    // The point is sought where the quadratic of variable s is zero. Without curvature the line's
    // zero -a0_ / a1_ is used, and without a positive discriminant t stays 0.5.
    const double disc = c * c - 4.0 * b * a0_[s];
    double t = 0.5;
    if (disc > 0.0 && b != 0.0)
        t = (std::sqrt(disc) - c) / (2.0 * b);
    else if (disc > 0.0 && c != 0.0)
        t = -a0_[s] / c;
    Extrapolate(work1_.data(), t);
    double T = 0.0;
    double P = 0.0;
    ToNaturalValues(work1_.data(), T, P);
    AddPoint(EnvelopePoint::kCritical, work1_.data(), 0, 0, T, P, 1.0);
}

void PTEnvelop::ReversePoints()
{
    // Only the owning pointers change places; with an odd count the middle point stays.
    for (int i = 0; i < pointCount_ / 2; ++i)
        std::swap(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(pointCount_ - 1 - i)]);
}

// Status, rows and columns are set even if nothing can be written, so a call with maxRows 0 asks
// for the size. rows is the stored count, which may exceed the rows written.
void PTEnvelop::GetResults(int maxRows, int& status, double* out, int width, int& rows, int& columns,
                           bool extended) const
{
    status = status_.Code();
    rows = pointCount_;
    columns = n_ + (extended ? 7 : 3);
    const int r = std::min(maxRows, pointCount_);
    // With n_ = 5, width 6 and extended off, three K-values fit after type, P and T; with width 10
    // all five are written and a row takes 8 values, not 10.
    const int k = std::max(0, std::min(n_, width - (extended ? 7 : 3)));
    if (r <= 0 || width <= 2 || out == nullptr) return;
    size_t at = 0;
    for (int i = 0; i < r; ++i) {
        const EnvelopePoint& p = Point(i);
        out[at++] = p.type;
        if (extended) {
            out[at++] = p.iterations;
            out[at++] = p.specifiedVariable;
            out[at++] = p.retries;
            out[at++] = p.reductionFactor;
        }
        out[at++] = p.P;
        out[at++] = p.T;
        for (int j = 0; j < k; ++j) out[at++] = p.K ? p.K[j] : 1.0;
    }
}

void PTEnvelop::PrintResult(std::ostream& out) const
{
    out << "\n\n [PrintResult] " << status_.what() << " ";
    out << "\n\n retCode = " << status_.Code() << ", rows = " << pointCount_ << ", cols = " << n_ + 7
        << " \n i, (iter, spec, retry, reductionFactor), type, T[K], P[kPa], ln(K)\n";
    if (pointCount_ <= 0) return;
    char line[256];
    for (int i = 0; i < pointCount_; ++i) {
        const EnvelopePoint& p = Point(i);
        const char* name = PointTypeName(p.type);
        // Blanks take the place of the solver counts for special points, and of the retry columns
        // for points without retries, which keeps the columns aligned.
        if (p.type != EnvelopePoint::kNormal)
            std::snprintf(line, sizeof(line), "\n%3d %s %10s %13g %13g", i, "                  ", name, p.T, p.P);
        else if (p.retries != 0)
            std::snprintf(line, sizeof(line), "\n%3d (%3ld%3ld%3ld%7.4f) %10s %13g %13g", i,
                          static_cast<long>(p.iterations), static_cast<long>(p.specifiedVariable),
                          static_cast<long>(p.retries), p.reductionFactor, name, p.T, p.P);
        else
            std::snprintf(line, sizeof(line), "\n%3d (%3ld%3ld%s) %10s %13g %13g", i, static_cast<long>(p.iterations),
                          static_cast<long>(p.specifiedVariable), "          ", name, p.T, p.P);
        out << line;
        for (int j = 0; j < n_; ++j) {
            std::snprintf(line, sizeof(line), "%13g", p.K ? p.K[j] : 1.0);
            out << line;
        }
    }
}

std::string PTEnvelop::SpecVarName(int i) const
{
    if (i >= 0 && i < n_) return "lnK(" + (access_ != nullptr ? access_->GetCompoundName(i) : std::to_string(i)) + ")";
    if (i == iT_) return "ln(T)";
    if (i == iP_) return "ln(P)";
    return "Unknown";
}

bool PTEnvelop::Debugging() const { return logger_ != nullptr && logger_->Enabled(4); }

void PTEnvelop::Debug(const std::string& text) const
{
    if (Debugging()) Logger::Write(text, logger_, 4);
}

void PTEnvelop::DebugCoefficients(const char* heading, const char* indent) const
{
    if (!Debugging()) return;
    Debug(heading + std::to_string(spec_) + ": " + SpecVarName(spec_));
    const std::vector<double>* coefficients[] = {&a0_, &a1_, &a2_, &a3_};
    for (int k = 0; k < 4; ++k)
        DebugVector((std::string(indent) + "Extrapolation Coeff " + std::to_string(k + 1)).c_str(),
                    coefficients[k]->data(), N_);
}

void PTEnvelop::Debug(const char* text) const
{
    if (Debugging()) Logger::Write(text, logger_, 4);
}

void PTEnvelop::DebugVector(const char* title, const double* values, int count) const
{
    if (Debugging()) LogVector(title, count, values, logger_, 4);
}
