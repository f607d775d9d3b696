#pragma once
// The x-y curve of one compound along a straight line of feeds blended from
// two material objects: each feed is flashed and the compound's liquid and
// vapour fractions (mole and mass) are reported with the temperature,
// pressure or phase fraction the flash found.
#include <string>
#include <vector>

class BasicFlashObject;
class FlashFluid;
class FlashPhase;
class TOVPropertyPackage;

// What the curve needs of the per-package container that owns it.
class XYCurveOwner {
public:
    virtual ~XYCurveOwner() = default;
    // Null while the container has no package.
    virtual TOVPropertyPackage* Package() const = 0;
    // Registers a material object under name; false when it cannot.
    virtual bool RegisterCurveObject(const std::string& name, long& handle) = 0;
    // Binds the fluid to the feed and the vapour, first and second liquid objects.
    virtual void BindCurveObjects(long feedHandle, const long* phaseHandles) = 0;
    // Null for a flash kind without a flash object.
    virtual BasicFlashObject* FlashObject(int kind) const = 0;
    virtual FlashFluid* Fluid() const = 0;
};

class XYCurve {
public:
    // Result codes of Calculate.
    static constexpr int kNoPackage = -1;
    static constexpr int kBadRequest = -3;

    explicit XYCurve(XYCurveOwner* owner) : owner_(owner) {}
    virtual ~XYCurve() = default;
    XYCurve(const XYCurve&) = delete;
    XYCurve& operator=(const XYCurve&) = delete;

    // mode 0: first's pressure imposed (the flash finds T); 1: its
    // temperature; else both. Feeds z = (1 - f) c1 + f c2 for N values of f
    // from f0 to f1 (N = 1: f0 alone). Each output holds N doubles.
    // Returns 0, kNoPackage, or kBadRequest for a flash kind without a
    // flash, a compound outside the package, missing arrays or N < 1.
    int Calculate(int mode, int flashKind, int d, const FlashPhase& first, const FlashPhase& second, int N, double f0,
                  double f1, double* outX, double* outY, double* outXMass, double* outYMass, double* outValue);

    void EnsureWorkCapacity(int n);
    int WorkCapacity() const { return static_cast<int>(molecularWeights_.size()); }
    long FeedHandle() const { return feedHandle_; }

private:
    XYCurveOwner* owner_;
    long vapourHandle_ = -1;
    long liquid1Handle_ = -1;
    long liquid2Handle_ = -1;
    long feedHandle_ = -1;
    std::vector<double> molecularWeights_;
};
