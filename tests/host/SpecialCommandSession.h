#pragma once
// A host session that runs TovSpecialProperties command lines on one feed of
// a package it builds from compound names.
#include <gtest/gtest.h>

#include <cstdlib>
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
    void DefineFeed(std::vector<double> z, double P = 101.325, double T = 300.0)
    {
        long phase = 6, unitSet = 0, code = 0;
        TovDefineObject(&pkg, &feed, &phase, &P, &T, z.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
    }
    void TearDown() override { Terminate(); }

    SpecialAnswer Run(const std::string& command)
    {
        SpecialAnswer a;
        long rs = 65536, ss = 1024;
        std::vector<char> result(static_cast<size_t>(rs), 0), status(static_cast<size_t>(ss), 0);
        TovSpecialProperties(&pkg, &feed, command.c_str(), &rs, &ss, result.data(), status.data(), &a.code);
        a.result = result.data();
        a.status = status.data();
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

    double CompoundValue(long index, const char* property)
    {
        double v = -1.0;
        long n = 1, code = 0;
        TovSelectedCompoundDoubleProperty(&pkg, &index, property, &v, &n, &code);
        return v;
    }

    long pkg = -1;
    long feed = -1;
};

}  // namespace hosttest
