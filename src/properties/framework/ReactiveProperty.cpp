/*
 * Evaluates a model at the composition a reactor reaches and differentiates the result numerically
 * in temperature or pressure. CalculateScalarAt and CalculateVectorAt enclose the model call
 * between ReactInPlace and Restore; the difference routines shift the package's temperature or
 * pressure and call them at each point. There is a single saved composition, so these pairs must
 * not nest on one object. Each difference routine evaluates its starting point last, which also
 * leaves the package at its original temperature or pressure.
 */
#include "properties/framework/ReactiveProperty.h"

#include <algorithm>

#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

ReactiveProperty::ReactiveProperty(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name)
{
}

void ReactiveProperty::ReactInPlace(double reactFlag)
{
    const int n = package_->GetStateArrayLength();
    if (static_cast<int>(saved_.size()) < n) saved_.resize(static_cast<size_t>(n));
    // Saved even when no reaction follows, so that Restore can run unconditionally.
    std::copy_n(package_->GetComposition(), n, saved_.begin());
    ReactorProperty* reactor = package_->GetReactor();
    // A NaN flag counts as "react", as any flag other than 0 does.
    if (reactor != nullptr && !(reactFlag == 0.0)) package_->OverwriteStateComposition(reactor->React(reactFlag));
}

void ReactiveProperty::Restore() { package_->OverwriteStateComposition(saved_.data()); }

double ReactiveProperty::CalculateScalarAt(double reactFlag)
{
    if (package_ == nullptr) return CalculateReactiveScalar();
    ReactInPlace(reactFlag);
    const double value = CalculateReactiveScalar();
    Restore();
    return value;
}

double* ReactiveProperty::CalculateVectorAt(double reactFlag)
{
    if (package_ == nullptr) return CalculateReactiveVector();
    ReactInPlace(reactFlag);
    double* values = CalculateReactiveVector();
    Restore();
    return values;
}

double ReactiveProperty::Variable(bool temperature) const
{
    return temperature ? package_->GetTemperature() : package_->GetPressure();
}

void ReactiveProperty::SetVariable(bool temperature, double value)
{
    if (temperature)
        package_->SetTemperature(value);
    else
        package_->SetPressure(value);
}

double ReactiveProperty::Step(bool temperature) const
{
    return temperature ? reactiveTemperatureStep_ : reactivePressureStep_;
}

double ReactiveProperty::ScalarFirst(double reactFlag, bool temperature)
{
    const double x0 = Variable(temperature), h = Step(temperature);
    SetVariable(temperature, x0 + h);
    const double f1 = CalculateScalarAt(reactFlag);
    SetVariable(temperature, x0);
    const double f0 = CalculateScalarAt(reactFlag);
    // For f = x², x0 = 3 and h = 0.5 this gives (12.25 - 9) / 0.5 = 6.5, where the exact slope is
    // 6; the error shrinks with h.
    return (f1 - f0) / h;
}

double ReactiveProperty::ScalarSecond(double reactFlag, bool temperature)
{
    const double x0 = Variable(temperature), h = Step(temperature);
    SetVariable(temperature, x0 + h);
    const double fPlus = CalculateScalarAt(reactFlag);
    SetVariable(temperature, x0 - h);
    const double fMinus = CalculateScalarAt(reactFlag);
    SetVariable(temperature, x0);
    const double f0 = CalculateScalarAt(reactFlag);
    // With the same f, x0 and h: (12.25 + 6.25 - 18) / 0.25 = 2.
    return (fPlus + fMinus - 2.0 * f0) / (h * h);
}

double* ReactiveProperty::VectorFirst(double reactFlag, bool temperature, double* out)
{
    if (out == nullptr) return nullptr;
    const int n = GetCompoundArrayLength();
    const double x0 = Variable(temperature), h = Step(temperature);
    SetVariable(temperature, x0 + h);
    const double* a = CalculateVectorAt(reactFlag);
    // Copied before the second evaluation, because the model may return the same array both times
    // and overwrite these values.
    if (a != nullptr) std::copy_n(a, n, out);
    SetVariable(temperature, x0);
    const double* b = CalculateVectorAt(reactFlag);
    for (int i = 0; i < n && a != nullptr && b != nullptr; ++i) out[i] = (out[i] - b[i]) / h;
    return out;
}

double* ReactiveProperty::VectorSecond(double reactFlag, bool temperature, double* out, double* first)
{
    if (out == nullptr) return nullptr;
    const int n = GetCompoundArrayLength();
    const double x0 = Variable(temperature), h = Step(temperature);
    SetVariable(temperature, x0 + h);
    // Inside this call the starting point is x0 + h, so it visits x0 + 2h and returns the package
    // to x0 + h, not x0. The result lies in first, which the next call reuses, hence the copy to
    // out; the two buffers must be distinct.
    const double* a = VectorFirst(reactFlag, temperature, first);
    if (a != nullptr) std::copy_n(a, n, out);
    SetVariable(temperature, x0);
    const double* d = VectorFirst(reactFlag, temperature, first);
    // For f = x², x0 = 3 and h = 0.5 the first differences are 7.5 and 6.5, giving (7.5 - 6.5) /
    // 0.5 = 2.
    for (int i = 0; i < n && a != nullptr && d != nullptr; ++i) out[i] = (out[i] - d[i]) / h;
    return out;
}

double ReactiveProperty::ReactiveScalarDT(double reactFlag) { return scalarDT_ = ScalarFirst(reactFlag, true); }
double ReactiveProperty::ReactiveScalarDT2(double reactFlag) { return scalarDT2_ = ScalarSecond(reactFlag, true); }
double ReactiveProperty::ReactiveScalarDP(double reactFlag) { return scalarDP_ = ScalarFirst(reactFlag, false); }
double ReactiveProperty::ReactiveScalarDP2(double reactFlag) { return scalarDP2_ = ScalarSecond(reactFlag, false); }

double* ReactiveProperty::ReactiveVectorDT(double reactFlag) { return VectorFirst(reactFlag, true, valuesDT_.get()); }
double* ReactiveProperty::ReactiveVectorDT2(double reactFlag)
{
    // The first-derivative array serves as the work buffer. The last inner difference starts at
    // the original temperature, so the array ends up holding the first derivative there.
    return VectorSecond(reactFlag, true, valuesDT2_.get(), valuesDT_.get());
}
double* ReactiveProperty::ReactiveVectorDP(double reactFlag) { return VectorFirst(reactFlag, false, valuesDP_.get()); }
double* ReactiveProperty::ReactiveVectorDP2(double reactFlag)
{
    return VectorSecond(reactFlag, false, valuesDP2_.get(), valuesDP_.get());
}
