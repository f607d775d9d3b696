#pragma once
// A started system with one Peng-Robinson package of three compounds, seen
// only through the C interface. Each case starts from a terminated system
// and terminates it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "tovpkg.h"

namespace hosttest {

inline std::string Message()
{
    char buffer[1024] = {};
    long length = sizeof buffer;
    TovMessageString(buffer, &length);
    return buffer;
}

// The last code without the reset that TovMessageString does.
inline long LastCode()
{
    long code = 12345;
    TovMethodReturnCode(&code);
    return code;
}

// A number as a case file or command text carries it, whatever the host locale.
inline std::string Number(double v)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(15);
    text << v;
    return text.str();
}

// The names of every package definition (creatable or not), with the
// listing's code in *code when asked.
inline std::vector<std::string> PackageDefinitionNames(long* code = nullptr)
{
    const long capacity = 200, length = 128;
    std::vector<std::vector<char>> storage(capacity, std::vector<char>(length, '\0'));
    std::vector<char*> buffers;
    for (auto& b : storage) buffers.push_back(b.data());
    long count = 0, result = -1;
    TovGetPkgNames(buffers.data(), &capacity, &length, &count, &result);
    if (code != nullptr) *code = result;
    std::vector<std::string> names;
    for (long k = 0; result == 0 && k < count && k < capacity; ++k) names.emplace_back(buffers[static_cast<size_t>(k)]);
    return names;
}

inline void Terminate()
{
    long code = 0;
    TovTerminatePkg(&code);
}

// Ends any earlier session and starts the library afresh; call it inside
// ASSERT_NO_FATAL_FAILURE so a refused start ends the test.
inline void StartAfresh()
{
    Terminate();
    long code = -1;
    TovInitializePkg(&code);
    ASSERT_EQ(code, 0) << Message();
}

// A fresh session holding one package made by name; call it inside
// ASSERT_NO_FATAL_FAILURE so a refused start ends the test.
inline void StartPackage(const char* name, long* pkg)
{
    ASSERT_NO_FATAL_FAILURE(StartAfresh());
    long code = -1;
    TovAddPkgFromName(name, pkg, &code);
    ASSERT_EQ(code, 0) << Message();
}

// A fresh package holding the compounds, in their order.
inline void StartPackageWith(const char* name, const std::vector<const char*>& compounds, long* pkg)
{
    ASSERT_NO_FATAL_FAILURE(StartPackage(name, pkg));
    for (const char* compound : compounds) {
        long code = -1;
        TovAddCompound(pkg, compound, &code);
        ASSERT_EQ(code, 0) << compound << ": " << Message();
    }
}

inline void UseStringMode(long mode) { TovStringOption(&mode); }

// String mode 1 also selects a host-compatibility flash set that nothing in
// the process resets: cases that use it run in a child process, so the cases
// after them in the same process keep the default flashes.
template <class Body>
void InChildProcess(Body body)
{
    EXPECT_EXIT(
        {
            body();
            std::fflush(stdout);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Runs body in a process started afresh from the test binary (the
// "threadsafe" death-test style re-executes it): for cases that need what the
// library reads once per process, such as the preference file, as it is at
// start, whatever the cases before them did.
template <class Body>
void InFreshProcess(Body body)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    InChildProcess(body);
    GTEST_FLAG_SET(death_test_style, style);
}

// A registered object of the package, its definition in internal units
// (returns the code) and one of its double arrays of n entries.
inline long Object(long pkg, const char* name)
{
    long handle = -1, code = -1;
    TovRegisterObject(&pkg, name, &handle, &code);
    EXPECT_EQ(code, 0) << Message();
    return handle;
}

inline long Define(long pkg, long obj, long phaseType, double P, double T, const std::vector<double>& z)
{
    long code = -1;
    const long unitSet = 0;
    TovDefineObject(&pkg, &obj, &phaseType, &P, &T, z.data(), &unitSet, &code);
    return code;
}

inline std::vector<double> Array(long pkg, long obj, long id, long n, long* code)
{
    std::vector<double> result(static_cast<size_t>(n), -1.0);
    const long keep = 0;
    TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, result.data(), &n, &keep, code);
    return result;
}

class PackageSession : public ::testing::Test {
protected:
    // The built-in package the session adds.
    virtual const char* PackageName() const { return "Peng-Robinson"; }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartAfresh());
        long code = -1;
        TovAddPkgFromName(PackageName(), &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : {"Methane", "Ethane", "Propane"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
    void TearDown() override
    {
        UseStringMode(0);
        Terminate();
    }

    long Register(const char* name)
    {
        long handle = -99;
        long code = 0;
        TovRegisterObject(&pkg, name, &handle, &code);
        EXPECT_EQ(code, 0) << Message();
        return handle;
    }

    // Defines the object in internal units; returns the code.
    long Define(long& obj, long phaseType, double pressure, double temperature, const std::vector<double>& z,
                long unitSet = 0)
    {
        long code = 0;
        TovDefineObject(&pkg, &obj, &phaseType, &pressure, &temperature, z.data(), &unitSet, &code);
        return code;
    }

    std::vector<double> Read(long obj, const std::vector<long>& ids, long* code, long unitSet = 0)
    {
        std::vector<double> values(ids.size(), 0.0);
        const long n = static_cast<long>(ids.size());
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), values.data(), &unitSet, code);
        return values;
    }

    double ReadOne(long obj, long id, long unitSet = 0)
    {
        long code = 0;
        const double value = Read(obj, {id}, &code, unitSet)[0];
        EXPECT_GE(code, 0) << id << ": " << Message();
        return value;
    }

    long Let(long obj, const std::vector<long>& ids, const std::vector<double>& values, long unitSet = 0)
    {
        long code = 0;
        const long n = static_cast<long>(ids.size());
        TovLetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &n, ids.data(), values.data(), &unitSet, &code);
        return code;
    }

    std::vector<std::string> SelectedNames(long buffers = 8)
    {
        std::vector<std::vector<char>> storage(static_cast<size_t>(buffers), std::vector<char>(64, '#'));
        std::vector<char*> pointers;
        for (auto& b : storage) pointers.push_back(b.data());
        const long size = 64;
        long count = -1;
        long code = 0;
        TovSelectedCompoundNames(&pkg, pointers.data(), &buffers, &size, &count, &code);
        EXPECT_EQ(code, 0) << Message();
        std::vector<std::string> names;
        for (long k = 0; k < count && k < buffers; ++k) names.emplace_back(pointers[static_cast<size_t>(k)]);
        return names;
    }

    long pkg = -1;
};

// The seven-compound natural gas of the example host: the session's three
// compounds, then n-butane, n-pentane, carbon dioxide and nitrogen.
inline const std::vector<double> kNaturalGas{0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02};

class NaturalGasSession : public PackageSession {
protected:
    void SetUp() override
    {
        PackageSession::SetUp();
        if (HasFatalFailure()) return;
        long code = 0;
        for (const char* name : {"n-Butane", "n-Pentane", "Carbon Dioxide", "Nitrogen"}) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
    }
};

}  // namespace hosttest
