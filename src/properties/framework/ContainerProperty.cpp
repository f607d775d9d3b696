/*
 * Lets an extension object supply a property's values and derivatives while the host sees an
 * ordinary property. Host requests pass through AskScalar or AskVector, which hand over the
 * package's current state and turn a refusal into kUndefinedValue. In the other direction, the
 * extension reads properties of the same package through the container calls at the end, which all
 * finish in ScalarOf or VectorOf. Plain values are reused while the state stamps hold; derivatives
 * are not.
 */
#include "properties/framework/ContainerProperty.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/InterfaceSettings.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Status 1 and negative ones mean no value was given; 0 and anything from 2 up count as success.
bool NoResult(int status) { return status == 1 || status < 0; }

}  // namespace

ContainerProperty::ContainerProperty(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name), packageHandle_(tov::GetPendingPackageHandle())
{
    // The cast to the container interface must come before the conversion to void*, because that
    // base may lie at another address than this object and a void* can only be cast back to the
    // type it came from. For the same reason a factory's override has to return an
    // IKyrExtnProperty*. A factory that keeps the base version returns null, and the property then
    // runs without an extension.
    CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(name);
    if (factory != nullptr)
        extension_ = static_cast<IKyrExtnProperty*>(
            factory->CreateExtensionInstance(static_cast<IKyrPropertyContainer*>(this)));
}

ContainerProperty::~ContainerProperty()
{
    if (extension_ != nullptr) extension_->Release();
}

void ContainerProperty::Bind()
{
    if (extension_ != nullptr) extension_->Bind();
    bound_ = 1;
}

void ContainerProperty::OnCompoundAdded(int index)
{
    // The base class handles the change before the extension hears of it, so an extension that
    // reads back through the container meets a host side already updated. The other three compound
    // notifications keep this order.
    TOVProperty::OnCompoundAdded(index);
    if (extension_ != nullptr) extension_->CompoundAdded(index);
}

void ContainerProperty::OnCompoundDeleted(int index)
{
    TOVProperty::OnCompoundDeleted(index);
    if (extension_ != nullptr) extension_->CompoundDeleted(index);
}

void ContainerProperty::OnCompoundsExchanged(int i, int j)
{
    TOVProperty::OnCompoundsExchanged(i, j);
    if (extension_ != nullptr) extension_->CompoundsExchanged(i, j);
}

void ContainerProperty::OnCompoundMoved(int from, int to)
{
    TOVProperty::OnCompoundMoved(from, to);
    if (extension_ != nullptr) extension_->CompoundMoved(from, to);
}

int ContainerProperty::Invalidate()
{
    // The host's cache goes too, so the next value request asks the extension.
    TOVProperty::Invalidate();
    // The base's own result is dropped: the caller sees the extension's answer, or 0 without one.
    return extension_ != nullptr ? extension_->Invalidate() : 0;
}

int ContainerProperty::CustomCommand(const std::string&, const std::string&, const std::string&) { return 0; }
ReactorProperty* ContainerProperty::AsReactorProperty() { return nullptr; }
ReactiveProperty* ContainerProperty::AsReactiveProperty() { return nullptr; }

int ContainerProperty::AuxiliaryCall() { return extension_ != nullptr ? extension_->AuxiliaryCall() : 0; }

void ContainerProperty::FillSpecs(KyrSpecs& specs) const
{
    // Without a package the specs stay as they were constructed.
    if (package_ == nullptr) return;
    specs.phaseType = package_->GetPhaseType();
    specs.pressure = package_->GetPressure();
    specs.temperature = package_->GetTemperature();
    specs.composition = package_->GetComposition();
    specs.phaseTypeCounter = package_->GetPhaseTypeCounter();
    specs.pressureCounter = package_->GetPressureCounter();
    specs.temperatureCounter = package_->GetTemperatureCounter();
    specs.compositionCounter = package_->GetCompositionCounter();
}

double ContainerProperty::AskScalar(ScalarSlot slot)
{
    if (extension_ == nullptr) return kUndefinedValue;
    KyrSpecs specs;
    FillSpecs(specs);
    // Starting from kUndefinedValue covers an extension that reports success without writing; the
    // status check covers one that writes and then refuses. The specs live on the stack, so the
    // extension may not keep their address after the call.
    double value = kUndefinedValue;
    const int status = (extension_->*slot)(&specs, &value);
    return NoResult(status) ? kUndefinedValue : value;
}

double* ContainerProperty::AskVector(ScalarSlot slot, double* out)
{
    const int length = GetCompoundArrayLength();
    if (out == nullptr) return out;
    // The extension writes one value per compound: the array must hold them.
    const int n = package_ != nullptr ? package_->GetCompoundCount() : 0;
    // The status stays -1 when the extension is not asked. With 6 compounds and an array of 5 the
    // call is skipped and all 5 places become undefined, which also wipes anything a refusing
    // extension had written. A null slot is how the derivative methods request this fill.
    int status = -1;
    if (extension_ != nullptr && slot != nullptr && n <= length) {
        KyrSpecs specs;
        FillSpecs(specs);
        status = (extension_->*slot)(&specs, out);
    }
    if (NoResult(status)) std::fill(out, out + length, kUndefinedValue);
    return out;
}

double ContainerProperty::CalculateScalar()
{
    // A false answer means the stored result still fits the present state. A refusal is stored
    // too, so kUndefinedValue is returned again until the stamps call for a new calculation.
    if (!RefreshStateStamps()) return scalarResult_;
    return scalarResult_ = AskScalar(&IKyrExtnProperty::CalculateScalar);
}

double* ContainerProperty::CalculateVector()
{
    // The extension writes straight into values_, so the returned pointer is the cache itself and
    // its contents change with the next calculation.
    if (!RefreshStateStamps()) return values_.get();
    return AskVector(&IKyrExtnProperty::CalculateVector, values_.get());
}

// Derivatives: asked every time; a request nested in one of this property's
// own derivative requests gets the missing value.
double ContainerProperty::CalculateScalarDT()
{
    // One depth counter serves all eight derivative methods. If the extension, while working out
    // the temperature derivative, asks for this property's pressure derivative, that request gets
    // kUndefinedValue too, which stops the two from calling each other without end.
    if (derivativeDepth_ > 0) return scalarDT_ = kUndefinedValue;
    ++derivativeDepth_;
    scalarDT_ = AskScalar(&IKyrExtnProperty::CalculateScalarDT);
    --derivativeDepth_;
    return scalarDT_;
}

double ContainerProperty::CalculateScalarDT2()
{
    if (derivativeDepth_ > 0) return scalarDT2_ = kUndefinedValue;
    ++derivativeDepth_;
    scalarDT2_ = AskScalar(&IKyrExtnProperty::CalculateScalarDT2);
    --derivativeDepth_;
    return scalarDT2_;
}

double ContainerProperty::CalculateScalarDP()
{
    if (derivativeDepth_ > 0) return scalarDP_ = kUndefinedValue;
    ++derivativeDepth_;
    scalarDP_ = AskScalar(&IKyrExtnProperty::CalculateScalarDP);
    --derivativeDepth_;
    return scalarDP_;
}

double ContainerProperty::CalculateScalarDP2()
{
    if (derivativeDepth_ > 0) return scalarDP2_ = kUndefinedValue;
    ++derivativeDepth_;
    scalarDP2_ = AskScalar(&IKyrExtnProperty::CalculateScalarDP2);
    --derivativeDepth_;
    return scalarDP2_;
}

double* ContainerProperty::CalculateVectorDT()
{
    double* out = valuesDT_.get();
    // A nested request for this same derivative fills the very array the outer call is writing to,
    // so an extension has to store its results after such a callback, not before.
    if (derivativeDepth_ > 0) return AskVector(nullptr, out);
    ++derivativeDepth_;
    AskVector(&IKyrExtnProperty::CalculateVectorDT, out);
    --derivativeDepth_;
    return out;
}

double* ContainerProperty::CalculateVectorDT2()
{
    double* out = valuesDT2_.get();
    if (derivativeDepth_ > 0) return AskVector(nullptr, out);
    ++derivativeDepth_;
    AskVector(&IKyrExtnProperty::CalculateVectorDT2, out);
    --derivativeDepth_;
    return out;
}

double* ContainerProperty::CalculateVectorDP()
{
    // Each derivative has its own array, so a later pressure request leaves temperature results
    // already handed out in place.
    double* out = valuesDP_.get();
    if (derivativeDepth_ > 0) return AskVector(nullptr, out);
    ++derivativeDepth_;
    AskVector(&IKyrExtnProperty::CalculateVectorDP, out);
    --derivativeDepth_;
    return out;
}

double* ContainerProperty::CalculateVectorDP2()
{
    double* out = valuesDP2_.get();
    if (derivativeDepth_ > 0) return AskVector(nullptr, out);
    ++derivativeDepth_;
    AskVector(&IKyrExtnProperty::CalculateVectorDP2, out);
    --derivativeDepth_;
    return out;
}

// --- IKyrPropertyContainer ------------------------------------------------------

TOVProperty* ContainerProperty::PropertyById(int id) const
{
    // Null stands for no package or no such property. ScalarOf and VectorOf turn it into -1, so
    // the accessors below need no checks of their own.
    return package_ != nullptr ? package_->GetStdProperty(id) : nullptr;
}

TOVProperty* ContainerProperty::PropertyByName(const char* name) const
{
    return package_ != nullptr && name != nullptr ? package_->GetPropertyByName(name) : nullptr;
}

int ContainerProperty::ScalarOf(TOVProperty* property, ScalarOperation operation, double* value)
{
    // A missing property still writes kUndefinedValue if there is somewhere to put it. A property
    // that exists returns 0 even when its result is kUndefinedValue, so the caller must test the
    // number as well as the status.
    const double result = property != nullptr ? (property->*operation)() : kUndefinedValue;
    if (value != nullptr) *value = result;
    return property != nullptr && value != nullptr ? 0 : -1;
}

int ContainerProperty::VectorOf(TOVProperty* property, VectorOperation operation, double* values)
{
    // Unlike ScalarOf, a failure here leaves the caller's array untouched.
    if (property == nullptr || values == nullptr) return -1;
    const double* result = (property->*operation)();
    if (result == nullptr) return -1;
    // package_ cannot be null here, since the property was looked up through it. With 10 compounds
    // and a property array of 8, 8 values are copied and the last 2 places keep what they held.
    const int n = std::min(package_->GetCompoundCount(), property->GetCompoundArrayLength());
    std::copy(result, result + n, values);
    return 0;
}

int ContainerProperty::GetScalarById(int id, double* value)
{
    return ScalarOf(PropertyById(id), &TOVProperty::CalculateScalar, value);
}
int ContainerProperty::GetScalarByName(const char* name, double* value)
{
    return ScalarOf(PropertyByName(name), &TOVProperty::CalculateScalar, value);
}
// An extension that asks for its own property's derivative from within one meets the depth guard,
// and gets kUndefinedValue with status 0.
int ContainerProperty::GetScalarDTById(int id, double* value)
{
    return ScalarOf(PropertyById(id), &TOVProperty::CalculateScalarDT, value);
}
int ContainerProperty::GetScalarDTByName(const char* name, double* value)
{
    return ScalarOf(PropertyByName(name), &TOVProperty::CalculateScalarDT, value);
}
int ContainerProperty::GetScalarDT2ById(int id, double* value)
{
    return ScalarOf(PropertyById(id), &TOVProperty::CalculateScalarDT2, value);
}
int ContainerProperty::GetScalarDT2ByName(const char* name, double* value)
{
    return ScalarOf(PropertyByName(name), &TOVProperty::CalculateScalarDT2, value);
}
int ContainerProperty::GetScalarDPById(int id, double* value)
{
    return ScalarOf(PropertyById(id), &TOVProperty::CalculateScalarDP, value);
}
int ContainerProperty::GetScalarDPByName(const char* name, double* value)
{
    return ScalarOf(PropertyByName(name), &TOVProperty::CalculateScalarDP, value);
}
int ContainerProperty::GetScalarDP2ById(int id, double* value)
{
    return ScalarOf(PropertyById(id), &TOVProperty::CalculateScalarDP2, value);
}
int ContainerProperty::GetScalarDP2ByName(const char* name, double* value)
{
    return ScalarOf(PropertyByName(name), &TOVProperty::CalculateScalarDP2, value);
}
// values needs room for one double per compound of the package; VectorOf writes no more than that.
int ContainerProperty::GetVectorById(int id, double* values)
{
    return VectorOf(PropertyById(id), &TOVProperty::CalculateVector, values);
}
int ContainerProperty::GetVectorByName(const char* name, double* values)
{
    return VectorOf(PropertyByName(name), &TOVProperty::CalculateVector, values);
}
int ContainerProperty::GetVectorDTById(int id, double* values)
{
    return VectorOf(PropertyById(id), &TOVProperty::CalculateVectorDT, values);
}
int ContainerProperty::GetVectorDTByName(const char* name, double* values)
{
    return VectorOf(PropertyByName(name), &TOVProperty::CalculateVectorDT, values);
}
int ContainerProperty::GetVectorDT2ById(int id, double* values)
{
    return VectorOf(PropertyById(id), &TOVProperty::CalculateVectorDT2, values);
}
int ContainerProperty::GetVectorDT2ByName(const char* name, double* values)
{
    return VectorOf(PropertyByName(name), &TOVProperty::CalculateVectorDT2, values);
}
int ContainerProperty::GetVectorDPById(int id, double* values)
{
    return VectorOf(PropertyById(id), &TOVProperty::CalculateVectorDP, values);
}
int ContainerProperty::GetVectorDPByName(const char* name, double* values)
{
    return VectorOf(PropertyByName(name), &TOVProperty::CalculateVectorDP, values);
}
int ContainerProperty::GetVectorDP2ById(int id, double* values)
{
    return VectorOf(PropertyById(id), &TOVProperty::CalculateVectorDP2, values);
}
int ContainerProperty::GetVectorDP2ByName(const char* name, double* values)
{
    return VectorOf(PropertyByName(name), &TOVProperty::CalculateVectorDP2, values);
}
