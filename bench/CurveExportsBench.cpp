// A Gibbs-energy curve of 50 points for four compounds and the dew envelope
// of a seven-compound natural gas, both through the C exports of a
// Peng-Robinson package.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDataFolder.h"
#include "BenchHostMessage.h"
#include "tovpkg.h"

namespace {

using benchsupport::DatabaseFolder;

using benchsupport::LastMessage;

// Times a Gibbs-energy curve and a dew envelope through the exported C functions. A Session
// restarts the library, builds the package and registers two objects; Define then gives an object
// its state and composition, which must happen before the curve call that uses it. TovTerminatePkg
// takes no package handle, so a second Session would end the first: keep one alive at a time.
struct Session {
    explicit Session(const std::vector<std::string>& names)
    {
        long code = 0;
        TovTerminatePkg(&code);
        TovLetUserDBPath("bench", DatabaseFolder().c_str(), &code);
        TovInitializePkg(&code);
        // Each step from here on runs only while code is 0, so the first failure skips the rest
        // and its message is still the last one when error is filled.
        if (code == 0) TovAddPkgFromName("Peng-Robinson", &pkg, &code);
        for (const std::string& name : names)
            if (code == 0) TovAddCompound(&pkg, name.c_str(), &code);
        for (long* obj : {&first, &second})
            if (code == 0) TovRegisterObject(&pkg, "Bench", obj, &code);
        if (code != 0) error = LastMessage();
    }
    ~Session()
    {
        long code = 0;
        TovTerminatePkg(&code);
    }
    // Returns the export's code, 0 on success. z travels as a bare pointer and needs one entry per
    // compound of the session.
    long Define(long& obj, double P, double T, const std::vector<double>& z)
    {
        long code = 0;
        const long overall = 6, internal = 0;
        TovDefineObject(&pkg, &obj, &overall, &P, &T, z.data(), &internal, &code);
        return code;
    }

    std::string error;
    long pkg = -1, first = -1, second = -1;
};

void BM_GibbsCurve50PointsFourCompounds(benchmark::State& state)
{
    Session s({"Methane", "Ethane", "Propane", "n-Butane"});
    // The short circuit keeps Define from running on a failed session. If Define itself fails,
    // s.error is empty and LastMessage supplies the reason.
    if (!s.error.empty() || s.Define(s.first, 2000.0, 250.0, {0.7, 0.2, 0.05, 0.05}) != 0 ||
        s.Define(s.second, 2000.0, 250.0, {0.05, 0.05, 0.3, 0.6}) != 0) {
        state.SkipWithError(("set-up: " + s.error + LastMessage()).c_str());
        return;
    }
    const long n = 50;
    const double start = 0.0, end = 1.0;
    // The export gets bare pointers plus n, so all three arrays must hold n values.
    std::vector<double> x(n), gv(n), gl(n);
    long code = 0;
    for (auto _ : state) {
        TovGibbsCurve(&s.pkg, &s.first, &s.second, &n, &start, &end, x.data(), gv.data(), gl.data(), &code);
        benchmark::DoNotOptimize(gv.data());
    }
    // Checked after the loop to keep the test out of the timing; it sees the code left by the last
    // call.
    if (code != 0) state.SkipWithError(LastMessage().c_str());
}
BENCHMARK(BM_GibbsCurve50PointsFourCompounds)->Unit(benchmark::kMicrosecond);

void BM_NaturalGasDewEnvelope(benchmark::State& state)
{
    Session s({"Methane", "Ethane", "Propane", "n-Butane", "n-Pentane", "Carbon Dioxide", "Nitrogen"});
    if (!s.error.empty() || s.Define(s.first, 200.0, 250.0, {0.70, 0.10, 0.08, 0.05, 0.02, 0.03, 0.02}) != 0) {
        state.SkipWithError(("set-up: " + s.error + LastMessage()).c_str());
        return;
    }
    const std::vector<double> pressures{1000.0, 2000.0};
    const long count = 2;
    const double beta = 1.0;
    // Room for 400 rows of 10 values, 4000 doubles; must agree with the rows and width passed
    // below.
    std::vector<double> points(400 * 10);
    long code = 0;
    long rows = 0;
    for (auto _ : state) {
        // Passed by address and read back as the point count, so it is set to the full capacity
        // before every call; otherwise a call would start from the previous result.
        rows = 400;
        long width = 10;
        TovEnvelop(&s.pkg, &s.first, &count, pressures.data(), &beta, &width, &rows, points.data(), &code);
        benchmark::DoNotOptimize(points.data());
    }
    if (code != 0) state.SkipWithError(LastMessage().c_str());
    state.counters["points"] = static_cast<double>(rows);
}
BENCHMARK(BM_NaturalGasDewEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace
