#pragma once
// A host session that runs TovSpecialProperties command lines on one feed of
// a package it builds from compound names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace hosttest {

struct SpecialAnswer {
    std::string result;
    std::string status;
    long code = 12345;
};

class SpecialCommandSession : public ::testing::Test {
protected:
    void Start(const std::vector<const char*>& compounds, const std::vector<double>& z, double P = 101.325,
               double T = 300.0, const char* package = "Peng-Robinson")
    {
        Terminate();
        long code = -1;
        TovInitializePkg(&code);
        ASSERT_EQ(code, 0) << Message();
        TovAddPkgFromName(package, &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : compounds) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_GE(code, 0) << name << ": " << Message();
        }
        TovRegisterObject(&pkg, "Feed", &feed, &code);
        ASSERT_EQ(code, 0) << Message();
        DefineFeed(z, P, T);
    }
    void DefineFeed(const std::vector<double>& z, double P = 101.325, double T = 300.0)
    {
        composition = z;
        Define(P, T);
    }
    // The feed at P and T with the composition last given.
    void Define(double P, double T)
    {
        long phase = 6, unitSet = 0, code = 0;
        TovDefineObject(&pkg, &feed, &phase, &P, &T, composition.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override
    {
        UseStringMode(0);
        Terminate();
    }

    // Buffers of the given sizes, filled with '#' so a missing terminator shows.
    SpecialAnswer Run(const std::string& command, long resultSize = 8192, long statusSize = 256)
    {
        SpecialAnswer a;
        std::vector<char> result(static_cast<size_t>(resultSize > 0 ? resultSize : 1), '#');
        std::vector<char> status(static_cast<size_t>(statusSize > 0 ? statusSize : 1), '#');
        TovSpecialProperties(&pkg, &feed, command.c_str(), &resultSize, &statusSize, result.data(), status.data(),
                             &a.code);
        a.result.assign(result.data(), strnlen(result.data(), result.size()));
        a.status.assign(status.data(), strnlen(status.data(), status.size()));
        return a;
    }

    // The numbers of a text, any separators of blanks and ";" between them.
    static std::vector<double> Numbers(const std::string& text)
    {
        std::vector<double> out;
        const char* p = text.c_str();
        for (;;) {
            while (*p == ';' || *p == ' ') ++p;
            char* end = nullptr;
            const double v = std::strtod(p, &end);
            if (end == p) break;
            out.push_back(v);
            p = end;
        }
        return out;
    }

    // A copy of a compound under another name (same CAS number and constants).
    long CloneCompound(const char* source, std::string name)
    {
        long code = 0, nText = 1, none = 0;
        std::string key = "Name";
        char* keys[] = {key.data()};
        char* values[] = {name.data()};
        TovCloneGeneralCompound(&pkg, source, &nText, keys, values, &none, nullptr, nullptr, &none, nullptr, nullptr,
                                &code);
        return code;
    }

    double CompoundValue(long index, const char* property)
    {
        double v = 0.0;
        long n = 1, code = 0;
        TovSelectedCompoundDoubleProperty(&pkg, &index, property, &v, &n, &code);
        EXPECT_EQ(code, 0) << Message();
        return v;
    }

    long pkg = -1;
    long feed = -1;
    std::vector<double> composition;
};

}  // namespace hosttest
