// A small extension library for the extension-loading tests: one property
// class "Density" and one package. Built twice (variants 1 and 2) so that two
// libraries with the same file name can be told apart by their values.
#include <cstdio>
#include <cstring>

#include "tovpkg_extension.h"

#ifndef TOV_TEST_EXTENSION_VARIANT
// Exports a property list and a package list of one entry each: index 0 is valid, and any other
// index gives -1 or a null pointer. Texts go out through a size negotiation in CopyText.
// CreateExtnInstance hands out Density objects that end their life in Release, while two counters
// expose evaluations and live objects to the tests. The variant, 1 unless the build sets it,
// changes only the calculated value and the package description.
#define TOV_TEST_EXTENSION_VARIANT 1
#endif

namespace {

// Counts value and first temperature derivative calls over all instances, failed ones included;
// the second derivative is not counted.
int gScalarCalls = 0;
int gLiveObjects = 0;

// The size counts the terminating null. "Density" needs 8: with a null buffer or a size of 7 the
// function writes 8 to size and returns 1, so the caller can allocate and ask again. On success
// size stays as the caller gave it.
int CopyText(const char* text, char* buffer, int* size)
{
    const int needed = static_cast<int>(std::strlen(text)) + 1;
    if (buffer == nullptr || size == nullptr || *size < needed) {
        if (size != nullptr) *size = needed;
        return 1;
    }
    std::memcpy(buffer, text, static_cast<size_t>(needed));
    return 0;
}

// Value 100 * variant + T; temperature derivative 1; no result above 1000 K.
class Density final : public IKyrExtnProperty {
public:
    explicit Density(IKyrPropertyContainer* container) : container_(container) { ++gLiveObjects; }

    void Release() override
    {
        --gLiveObjects;
        // The object is gone after this line, so the counter is updated first and no member may be
        // touched afterwards.
        delete this;
    }
    void Unused1() override {}
    int AuxiliaryCall() override { return 7; }
    void Bind() override {}
    int CompoundAdded(int) override { return 0; }
    int CompoundDeleted(int) override { return 0; }
    int CompoundsExchanged(int, int) override { return 0; }
    int CompoundMoved(int, int) override { return 0; }
    int Invalidate() override { return 0; }
    // At 300 K variant 1 gives 400 and variant 2 gives 500. Above 1000 K it returns 1 and leaves
    // value unwritten.
    int CalculateScalar(IKyrSpecs* specs, double* value) override
    {
        ++gScalarCalls;
        if (specs->GetTemperature() > 1000.0) return 1;
        *value = 100.0 * TOV_TEST_EXTENSION_VARIANT + specs->GetTemperature();
        return 0;
    }
    // Has no temperature limit, so above 1000 K the derivative still succeeds where the value is
    // refused.
    int CalculateScalarDT(IKyrSpecs* specs, double* value) override
    {
        ++gScalarCalls;
        *value = 1.0;
        return 0;
    }
    int CalculateScalarDT2(IKyrSpecs*, double* value) override
    {
        *value = 0.0;
        return 0;
    }
    // The pressure derivatives and all vector forms answer -1 and leave value unwritten, unlike
    // the 1 that CalculateScalar returns above its limit.
    int CalculateScalarDP(IKyrSpecs*, double*) override { return -1; }
    int CalculateScalarDP2(IKyrSpecs*, double*) override { return -1; }
    void Unused14() override {}
    int CalculateVector(IKyrSpecs*, double*) override { return -1; }
    int CalculateVectorDT(IKyrSpecs*, double*) override { return -1; }
    int CalculateVectorDT2(IKyrSpecs*, double*) override { return -1; }
    int CalculateVectorDP(IKyrSpecs*, double*) override { return -1; }
    int CalculateVectorDP2(IKyrSpecs*, double*) override { return -1; }

private:
    // Private, so code outside the class can't delete an instance and bypass the live count.
    ~Density() = default;
    IKyrPropertyContainer* container_;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int GetExtnPropCount() { return 1; }

__attribute__((visibility("default"))) int GetExtnPropName(int index, char* buffer, int* size)
{
    return index == 0 ? CopyText("Density", buffer, size) : -1;
}

__attribute__((visibility("default"))) IKyrExtnProperty* CreateExtnInstance(int index, int,
                                                                            IKyrPropertyContainer* container)
{
    // The caller owns the new object and must end it with Release.
    return index == 0 ? new Density(container) : nullptr;
}

__attribute__((visibility("default"))) int GetExtnPkgCount() { return 1; }

__attribute__((visibility("default"))) int GetExtnPkgName(int index, char* buffer, int* size)
{
    return index == 0 ? CopyText("Pkg", buffer, size) : -1;
}

__attribute__((visibility("default"))) int GetExtnPkgDefinition(int index, char* buffer, int* size)
{
    // Both variants return this same text, so the definition alone can't tell the two libraries
    // apart.
    return index == 0 ? CopyText("PropertyPackageName TestExtensionPackage\n"
                                 "BeginPropertyMapping\n  TovTestExtnDensity\nEndPropertyMapping\n"
                                 "BeginStdPropertyAssociation\n  TovMassDensity TovTestExtnDensity\n"
                                 "EndStdPropertyAssociation\nEND\n",
                                 buffer, size)
                      : -1;
}

__attribute__((visibility("default"))) int GetExtnPkgDesc(int index, char* buffer, int* size)
{
    return index == 0 ? CopyText(TOV_TEST_EXTENSION_VARIANT == 1 ? "Test package one" : "Test package two", buffer,
                                 size)
                      : -1;
}

// Test hooks.
__attribute__((visibility("default"))) int TovTestExtnScalarCalls() { return gScalarCalls; }
// Returns to 0 once every created instance has been released.
__attribute__((visibility("default"))) int TovTestExtnLiveObjects() { return gLiveObjects; }

}  // extern "C"
