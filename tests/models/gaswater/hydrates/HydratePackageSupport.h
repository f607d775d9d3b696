/*
 * Gives the hydrate tests two sources of fluid data for a KYRHydrate: a real package in a running
 * system, and a fake whose flash results a test writes down itself. With the fake, a hydrate
 * object registers its handles, passes in pressure and temperature, asks for a flash and reads
 * fractions, compositions and fugacity coefficients back from public fields. The hydrate holds the
 * address of its access object, so the access has to be created first and outlive it.
 */
#pragma once
// A running package system with one Peng-Robinson package of the compounds a
// case names, and the hydrate object's access to it through the interface.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "interface/PackageSystemTestSupport.h"
#include "interface/exports/ExportFrame.h"
#include "interface/instance/CAPIHydrateFluidAccess.h"
#include "interface/objects/RegisteredObjects.h"

namespace hydratetest {

class HydratePackageTest : public pstest::RunningSystemTest {
protected:
    // Compounds are added in the order given, and the composition arrays of the tests follow that
    // order. A failed ASSERT leaves only this helper, not the test that called it. Each call
    // points pkg at a new package and does not delete the previous one.
    void MakePackage(std::initializer_list<const char*> compounds, const char* package = "Peng-Robinson")
    {
        pkg = Add(package);
        for (const char* name : compounds) ASSERT_EQ(tov::TovAddCompound(pkg, name, message), 0) << name << message;
    }
    long ObjectCount()
    {
        // Starts at -1, so a call that writes nothing cannot be taken for zero objects.
        long count = -1;
        tov::TovObjectGetCount(pkg, &count, message);
        return count;
    }

    CAPIHydrateFluidAccess access{Api()};
    long pkg = -1;
};

}  // namespace hydratetest

#include <functional>
#include <stdexcept>
#include <vector>

#include "models/gaswater/hydrates/HydrateFluidAccess.h"

namespace hydratetest {

// A package seen only through the hydrate object's access: fixed compound
// names and a flash whose phases a case sets (or computes from T and P).
class FakeHydrateFluid : public HydrateFluidAccess {
public:
    explicit FakeHydrateFluid(std::vector<std::string> compoundNames) : names(std::move(compoundNames))
    {
        // Sized from the member names, since the constructor argument has already been moved from.
        // This relies on names being declared ahead of the other vectors.
        for (auto& x : compositions) x.assign(names.size(), 0.0);
        lnPhi.assign(names.size(), 0.0);
    }
    long SelectedCompoundCount(long, long* count, std::string&) override
    {
        *count = static_cast<long>(names.size());
        return 0;
    }
    long SelectedCompoundNames(long, std::vector<std::string>& out, std::string&) override
    {
        out = names;
        return 0;
    }
    long RegisterObject(long, const std::string&, long* handle, std::string&) override
    {
        *handle = ++lastHandle;
        ++registered;
        return 0;
    }
    long UnregisterObject(long, long, std::string&) override
    {
        --registered;
        return 0;
    }
    // The array is dropped, so the fake's results do not depend on the feed a test passes.
    long LetObjectDoubleArrayValue2(long, long, long, const double*, long, std::string&) override { return 0; }
    long LetMultipleObjectDoubleValuesWithUnit(long, long, long, const long*, const double* values, long,
                                               std::string&) override
    {
        // The order is fixed as pressure, then temperature; the ids that come with the values are
        // not looked at.
        P = values[0];
        T = values[1];
        return 0;
    }
    long EquilibriumObjectFlashWithProps(long, long, long, long, long, long, long, const long*, double* out, long,
                                         const long*, double*, long, std::string&) override
    {
        // Counted before the throw, so failed flashes are included.
        ++flashes;
        if (throwOnFlash) throw std::runtime_error("flash failed");
        // Runs before the fractions are copied out and after P and T were stored, so the hook can
        // set any result from the current state.
        if (onFlash) onFlash(*this);
        for (int i = 0; i < 3; ++i) out[i] = fractions[i];
        return 0;
    }
    long GetObjectDoubleArrayValue2(long, long obj, long id, double* values, long count, long,
                                    std::string&) override
    {
        // Handles come in groups of four per hydrate object. The second to fourth are the phases:
        // handle 3 gives (3 - 1) % 4 - 1 = 1, liquid 1, and handle 7 of a second object gives the
        // same. The first of a group maps to -1 and must not be asked for a composition. Any id
        // other than -4 reads lnPhi, which the phases share.
        const std::vector<double>& source = id == -4 ? compositions[(obj - 1) % 4 - 1] : lnPhi;
        for (long i = 0; i < count; ++i) values[i] = source[i];
        return 0;
    }
    long ConvertItemToItem(double value, const std::string&, const std::string&, const std::string& to,
                           double* result, std::string&) override
    {
        // Only the target unit counts and the input is taken as internal: 500 kPa become 5 bar. K
        // and kPa pass unchanged, and other targets are refused with -1.
        if (to == "bar") {
            *result = value / 100.0;
            return 0;
        }
        *result = value;
        return to == "K" || to == "kPa" ? 0 : -1;
    }

    std::vector<std::string> names;
    // By default the flash gives a single vapour phase.
    double fractions[3] = {1.0, 0.0, 0.0};
    std::vector<double> compositions[3];  // vapour, liquid 1, liquid 2
    std::vector<double> lnPhi;
    std::function<void(FakeHydrateFluid&)> onFlash;
    bool throwOnFlash = false;
    double T = 0.0, P = 0.0;
    long lastHandle = 0;
    int registered = 0;
    int flashes = 0;
};

}  // namespace hydratetest
