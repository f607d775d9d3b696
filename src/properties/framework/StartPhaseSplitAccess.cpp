/*
 * Answers for the flashes which compounds of a package may seed a new phase. Both functions look
 * up the same property and treat its absence as no restriction. The flag function sets the
 * package's state and evaluates the property's vector, while the counting one takes the package as
 * const and asks each present compound for its limits.
 */
#include "properties/framework/StartPhaseSplitAccess.h"

#include <algorithm>
#include <string>

#include "compounds/TOVPureComponent.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {
// A string object, so the name look-up on the flash path allocates nothing.
const std::string& PropertyName()
{
    static const std::string name("TovStartPhaseSplit");
    return name;
}
constexpr double kPresentFraction = 1e-10;
}  // namespace

int GetStartPhaseSplitFlags(TOVPropertyPackage& package, double P, double T, const double* x, int configuration,
                            std::span<int> flags)
{
    const int n = std::min(package.GetCompoundCount(), static_cast<int>(flags.size()));
    if (n <= 0) return 0;
    TOVProperty* property = package.GetPropertyByNameKept(PropertyName(), package.StartSplitLookup());
    // Without the property the package's state is left untouched.
    if (property == nullptr) {
        std::fill(flags.begin(), flags.begin() + n, 1);
        return n;
    }
    package.SetPressure(P);
    package.SetTemperature(T);
    package.SetPhaseType(1);
    if (x != nullptr) package.SetComposition(x);
    if (configuration == 0 || configuration == 2) package.SetActiveConfiguration(configuration);
    const double* values = property->CalculateVector();
    const int available = std::min(n, property->GetCompoundArrayLength());
    // A null vector, or one shorter than n, leaves the remaining flags at 1: with n = 5 and length
    // 3, compounds 3 and 4 are allowed.
    for (int i = 0; i < n; ++i) flags[static_cast<size_t>(i)] = values == nullptr || i >= available || values[i] != 0.0 ? 1 : 0;
    return n;
}

int CountStartPhaseSplitCompounds(const TOVPropertyPackage& package, double P, double T, const double* x,
                                  int& presentCount)
{
    presentCount = 0;
    if (x == nullptr) return 0;
    const bool limited = package.GetPropertyByNameKept(PropertyName(), package.StartSplitLookup()) != nullptr;
    int count = 0;
    for (int i = 0; i < package.GetCompoundCount(); ++i) {
        // Written as a negation so that a NaN fraction is skipped too.
        if (!(x[i] > kPresentFraction)) continue;
        ++presentCount;
        const TOVPureComponent* compound = package.GetCompoundAt(i);
        if (!limited || (compound != nullptr && compound->IsWithinLimits(P, T))) ++count;
    }
    return count;
}
