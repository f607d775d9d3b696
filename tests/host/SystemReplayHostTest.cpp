// A refused call changes nothing: seeded sequences of calls on a package
// (compounds added and removed, pair parameters, objects registered,
// defined, flashed, mixed and read, an oil stored and recalled), good calls
// mixed with bad ones, are replayed without the calls that were refused on a
// fresh package, and every read must come back bit for bit. The fixed seeds
// run always; TOVPKG_REPLAY_SEEDS ("11,12,13") runs others instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "HostConstants.h"
#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// Turns a seed into a fixed list of steps, plays it on one package, then plays it on a second
// package without the bad steps that were refused, and compares codes, reads and the final state.
// Arguments are not stored in the steps: each is worked out from the step's random numbers and the
// package's state at that moment. A refused call that left a trace can therefore also show up as
// different arguments later on. The first package is deleted before the second is created.
constexpr long kStepsPerSequence = 120;
const std::vector<unsigned> kFixedSeeds{1, 2, 3, 4, 5, 6, 7, 8};
const char* const kPool[] = {"Methane", "Ethane", "Propane", "n-Butane", "Nitrogen", "Carbon Dioxide"};

// The failure message prints a kind as its number, counted from 0 in this order. The closing entry
// is not in the table that steps are drawn from.
enum class Kind {
    kAddCompound,
    kDeleteCompound,
    kPair,
    kRegister,
    kDefine,
    kFlash,
    kLetValues,
    kMix,
    kRead,
    kOilCommand,
    kOilStore,
    kOilRecall,
    kCount
};

// One call of a sequence: its kind, whether it was made to be refused, and
// the random numbers that pick its arguments.
struct Step {
    Kind kind;
    bool bad;
    uint64_t pick[4];
};

std::vector<Step> Sequence(unsigned seed)
{
    // The standard fixes the output of this engine, and plain remainders are used in place of
    // library distributions, whose results may differ between implementations.
    std::mt19937_64 random(seed);
    std::vector<Step> steps;
    for (long k = 0; k < kStepsPerSequence; ++k) {
        Step step{};
        // Defines, flashes and reads most, so that the flashes have objects.
        static const Kind kDrawn[] = {Kind::kAddCompound, Kind::kDeleteCompound, Kind::kPair,   Kind::kPair,
                                      Kind::kRegister,    Kind::kRegister,       Kind::kDefine, Kind::kDefine,
                                      Kind::kDefine,      Kind::kFlash,          Kind::kFlash,  Kind::kFlash,
                                      Kind::kLetValues,   Kind::kMix,            Kind::kRead,   Kind::kRead,
                                      Kind::kRead,        Kind::kOilCommand,     Kind::kOilCommand,
                                      Kind::kOilStore,    Kind::kOilRecall};
        // Repeated entries are weights: three of the 21 are flashes, so a step is a flash about
        // one time in seven.
        step.kind = kDrawn[random() % (sizeof kDrawn / sizeof kDrawn[0])];
        step.bad = random() % 4 == 0;
        // Registering, reading and storing have no bad form here.
        if (step.kind == Kind::kRegister || step.kind == Kind::kRead || step.kind == Kind::kOilStore) step.bad = false;
        // All four numbers are drawn whatever the kind needs, so each step uses six draws and
        // changing how one kind uses its picks leaves the later steps as they were.
        for (uint64_t& p : step.pick) p = random();
        steps.push_back(step);
    }
    return steps;
}

// The outcome of one run: each step's code, and every read as bytes.
struct ReplayRun {
    std::vector<long> codes;
    std::vector<std::string> reads;  // one per read step that ran, in order
    std::vector<size_t> readSteps;   // the step of each read
    std::string final;               // every object and the oil store at the end
};

// Compares representation and not value: a NaN equals the same NaN, while 0.0 and -0.0 differ.
std::string Bytes(const std::vector<double>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// Holds one package together with what a host would remember about it: the handles it was given
// and the last oil text it stored. Play is meant to be called once per instance, since it goes on
// from the state it finds.
class Replay {
public:
    Replay()
    {
        long code = -1;
        TovAddPkgFromName("Peng-Robinson", &pkg_, &code);
        EXPECT_EQ(code, 0) << Message();
        for (const char* name : {kPool[0], kPool[1], kPool[2]}) TovAddCompound(&pkg_, name, &code);
    }
    ~Replay()
    {
        long code = 0;
        TovDeletePkg(&pkg_, &code);
    }

    // Runs the steps; keep[k] false skips step k.
    ReplayRun Play(const std::vector<Step>& steps, const std::vector<bool>& keep)
    {
        ReplayRun run;
        for (size_t k = 0; k < steps.size(); ++k) {
            if (!keep[k]) {
                // The placeholder keeps codes[k] the code of step k in both runs; the test skips
                // these entries when comparing.
                run.codes.push_back(0);
                continue;
            }
            // A step adds at most one read, so a grown list is enough to tie the new entry to step
            // k.
            const size_t before = run.reads.size();
            run.codes.push_back(Do(steps[k], run));
            if (run.reads.size() > before) run.readSteps.push_back(k);
        }
        run.final = Final();
        return run;
    }

private:
    // Asked of the package each time and not counted here, so indices and array sizes follow what
    // the package really holds.
    long Compounds() const
    {
        long n = 0, code = 0;
        TovGetSelectedCompoundCount(&pkg_, &n, &code);
        return n;
    }
    // With no object known yet, handle 1 is passed on and the package decides what to answer.
    long Object(uint64_t pick) const { return objects_.empty() ? 1 : objects_[pick % objects_.size()]; }
    std::vector<double> Composition(uint64_t pick) const
    {
        const long n = Compounds();
        std::vector<double> z(static_cast<size_t>(n), 0.0);
        double sum = 0.0;
        // Four further bits are shifted out per compound, and the weight is the remainder by 7
        // plus 1, so 1 to 7 and never zero. With pick 37 and two compounds, 37 % 7 + 1 = 3 and 2 %
        // 7 + 1 = 3, which gives 0.5 each. The shift must stay below 64, which holds up to 16
        // compounds. No compounds give an empty vector and no division.
        for (long i = 0; i < n; ++i) sum += z[static_cast<size_t>(i)] = 1.0 + static_cast<double>((pick >> (4 * i)) % 7);
        for (double& x : z) x /= sum;
        return z;
    }
    std::string Oil(const std::string& command, const std::string& input, long& code) const
    {
        std::string text = input, status(256, '\0');
        // The same buffer carries the input in and the answer out, so it is enlarged by room for
        // the answer before its size is taken.
        text.resize(std::max<size_t>(text.size(), 1) + 400000, '\0');
        const long textSize = static_cast<long>(text.size()), statusSize = static_cast<long>(status.size());
        TovOil(&pkg_, command.c_str(), &textSize, &statusSize, text.data(), status.data(), &code);
        // Going through the C string cuts the text at its first terminator and drops the padding.
        return text.c_str();
    }
    std::string ReadObject(long obj, long& code) const
    {
        const long ids[] = {hosttest::kPhaseType, hosttest::kTemperature, hosttest::kPressure, hosttest::kEnthalpy};
        const long n = 4, unitSet = 0;
        // Starting from -1 gives a value the call does not write the same bytes in both runs.
        std::vector<double> values(4, -1.0);
        TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &n, ids, values.data(), &unitSet, &code);
        const long compounds = Compounds(), id = hosttest::kComposition, keep = 0;
        std::vector<double> x(static_cast<size_t>(compounds), -1.0);
        long arrayCode = 0;
        if (compounds > 0) TovGetObjectDoubleArrayValue2(&pkg_, &obj, &id, x.data(), &compounds, &keep, &arrayCode);
        // Both codes are part of the read, so a changed outcome counts as a difference even when
        // the numbers agree. Only the first one goes back to the caller.
        return Bytes(values) + Bytes(x) + std::to_string(code) + "/" + std::to_string(arrayCode);
    }

    // Carries out one step and returns its code, adding to the run's reads where the step yields
    // an answer. Handles and the stored oil text are updated here too, so later steps can use
    // them. Steps that lack the objects or text they need return a failure without calling the
    // package.
    long Do(const Step& s, ReplayRun& run)
    {
        long code = 0;
        const long zero = 0, one = 1;
        switch (s.kind) {
        case Kind::kAddCompound:
            TovAddCompound(&pkg_, s.bad ? "No Such Compound" : kPool[s.pick[0] % 6], &code);
            break;
        case Kind::kDeleteCompound: {
            const long n = Compounds();
            // Indices count from 0, so a bad one is n, n + 1 or n + 2, just past the last
            // compound. A good step on an empty package still sends index 0.
            const long index = s.bad ? n + static_cast<long>(s.pick[0] % 3) : (n > 0 ? static_cast<long>(s.pick[0] % n) : 0);
            TovDeleteCompound(&pkg_, &index, &code);
            break;
        }
        case Kind::kPair: {
            // At least 1, because the remainders below would otherwise divide by zero on an empty
            // package.
            const long n = std::max(Compounds(), 1L);
            const long i = static_cast<long>(s.pick[0] % n), j = static_cast<long>(s.pick[1] % n);
            // A bad step has exactly one fault, chosen by pick[2]: even gives a NaN value, odd an
            // unknown matrix name. Good values run from 0 to 0.099.
            const double value = s.bad && s.pick[2] % 2 == 0 ? hosttest::kNaN
                                                            : 0.001 * static_cast<double>(s.pick[3] % 100);
            TovLetBinaryCoeff(&pkg_, s.bad && s.pick[2] % 2 == 1 ? "NoSuchMatrix" : "KYRPR", &i, &j, &zero, &value,
                              &code);
            break;
        }
        case Kind::kRegister: {
            long handle = -1;
            // The list only grows, so its length gives a name not used before in this package.
            const std::string name = "Obj" + std::to_string(objects_.size());
            TovRegisterObject(&pkg_, name.c_str(), &handle, &code);
            if (code == 0) objects_.push_back(handle);
            break;
        }
        case Kind::kDefine: {
            // A bad definition asks for a new object half of the time.
            long obj = s.bad && s.pick[0] % 2 == 0 ? -1 : Object(s.pick[0]);
            const long type = 6, unitSet = 0;
            std::vector<double> z = Composition(s.pick[1]);
            double pressure = 500.0 + static_cast<double>(s.pick[2] % 4000), temperature = 200.0 + s.pick[3] % 150;
            if (s.bad) {
                // A negative fraction is tried only with two or more compounds; otherwise the
                // pressure is made NaN, which also keeps z[0] from being touched when the vector
                // is empty.
                if (s.pick[1] % 2 == 0 || z.size() < 2) pressure = hosttest::kNaN;
                else z[0] = -0.5;
            }
            TovDefineObject(&pkg_, &obj, &type, &pressure, &temperature, z.data(), &unitSet, &code);
            // The call may replace obj with a new handle. It is remembered only on success and
            // only once, so a refused definition leaves the list of handles alone.
            if (code >= 0 && std::find(objects_.begin(), objects_.end(), obj) == objects_.end()) objects_.push_back(obj);
            break;
        }
        case Kind::kFlash: {
            // A feed and two phases take three objects.
            if (objects_.size() < 3) return TOV_E_FAIL;
            const long feed = Object(s.pick[0]);
            std::vector<long> phases;
            for (long obj : objects_)
                if (obj != feed && phases.size() < 2) phases.push_back(obj);
            // The two bad forms are the feed used as its own first phase and unit set 999.
            if (s.bad && s.pick[1] % 2 == 0) phases[0] = feed;
            const long unitSet = s.bad && s.pick[1] % 2 == 1 ? 999 : 0, nProps = 1, h = hosttest::kEnthalpy;
            double fractions[2] = {0.0, 0.0}, value = 0.0;
            TovEquilibriumObjectFlashWithProps(&pkg_, &zero, &zero, &one, &zero, &zero, &feed, phases.data(),
                                               fractions, &nProps, &h, &value, &unitSet, &code);
            if (code >= 0) run.reads.push_back(Bytes({fractions[0], fractions[1], value}));
            break;
        }
        case Kind::kLetValues: {
            const long obj = Object(s.pick[0]);
            // The bad id comes second, behind a valid enthalpy, so a call that applied the first
            // value before refusing the second would be caught by later reads.
            const std::vector<long> ids = {hosttest::kEnthalpy, s.bad ? 9999L : hosttest::kTemperature};
            const std::vector<double> values = {-1000.0 + static_cast<double>(s.pick[1] % 2000),
                                                250.0 + static_cast<double>(s.pick[2] % 50)};
            const long n = 2, unitSet = 0;
            TovLetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &n, ids.data(), values.data(), &unitSet, &code);
            break;
        }
        case Kind::kMix: {
            if (objects_.size() < 3) return TOV_E_FAIL;
            // The three picks are independent, so the product may also be one of the streams being
            // mixed.
            const long product = Object(s.pick[0]), first = Object(s.pick[1]), second = Object(s.pick[2]);
            const double fraction = s.bad ? 1.5 : 0.01 * static_cast<double>(s.pick[3] % 101);
            TovMixTwoObjects(&pkg_, &product, &first, &second, &fraction, &zero, nullptr, &code);
            break;
        }
        case Kind::kRead: {
            const std::string read = ReadObject(Object(s.pick[0]), code);
            if (code >= 0) run.reads.push_back(read);
            break;
        }
        case Kind::kOilCommand: {
            const char* const good[] = {"AddOil O", "AddAssay O A", "AssayBulkValue O A LD60 850",
                                        "AssayBulkValue O A MW 250"};
            const std::string command = s.bad ? "AssayBulkValue O A LD60 nan" : good[s.pick[0] % 4];
            // The returned text is dropped; what the command did is seen through later stores.
            Oil(command, "", code);
            break;
        }
        case Kind::kOilStore:
            stored_ = Oil("Store", "", code);
            if (code >= 0) run.reads.push_back(stored_);
            break;
        case Kind::kOilRecall:
            // Nothing to recall until a store has left some text.
            if (stored_.empty()) return TOV_E_FAIL;
            // The bad form hands over the first half of the stored text, cut wherever that falls.
            Oil("Recall", s.bad ? stored_.substr(0, stored_.size() / 2) : stored_, code);
            break;
        case Kind::kCount: break;
        }
        return code;
    }

    // Covers state that no later read step happened to look at, whatever codes these last reads
    // give.
    std::string Final()
    {
        std::string text;
        for (long obj : objects_) {
            long code = 0;
            text += ReadObject(obj, code);
        }
        long code = 0;
        return text + Oil("Store", "", code);
    }

    long pkg_ = -1;
    std::vector<long> objects_;
    std::string stored_;
};

// A step made to be refused that was (a negative code, or the oil's
// reported failure of a recall that recalled nothing) is left out of the
// replay; every other step runs again, a good one that failed too.
// A read's doubles for a failure message (a store's text as it is).
std::string Shown(const std::string& read)
{
    if (read.rfind("BeginOilVersion", 0) == 0) return read.substr(0, 200);
    std::string text;
    // Stops after ten doubles and ignores a tail shorter than one, such as the codes at the end of
    // an object's read.
    for (size_t at = 0; at + sizeof(double) <= read.size() && at < 10 * sizeof(double); at += sizeof(double)) {
        double value = 0.0;
        // Copied out because bytes inside a string need not be aligned for a double.
        std::memcpy(&value, read.data() + at, sizeof value);
        text += std::to_string(value) + " ";
    }
    return text;
}

// Other positive codes count as answers, so a bad step that gets one is reported by the test.
bool Refused(long code) { return code < 0 || code == TOV_S_OIL_REPORTED_FAILURE; }

std::vector<unsigned> Seeds()
{
    const char* given = std::getenv("TOVPKG_REPLAY_SEEDS");
    if (given == nullptr || *given == '\0') return kFixedSeeds;
    std::vector<unsigned> seeds;
    std::stringstream list(given);
    // Empty words are passed over, so "11,,13" gives 11 and 13.
    for (std::string word; std::getline(list, word, ',');)
        if (!word.empty()) seeds.push_back(static_cast<unsigned>(std::strtoul(word.c_str(), nullptr, 10)));
    return seeds;
}

TEST(HostReplay, ASequenceWithoutItsRefusedCallsReadsTheSame)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    for (const unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::vector<Step> steps = Sequence(seed);
        ReplayRun first;
        {
            Replay replay;
            first = replay.Play(steps, std::vector<bool>(steps.size(), true));
        }
        std::vector<bool> keep(steps.size());
        for (size_t k = 0; k < steps.size(); ++k) {
            // Judged by the first run alone. A good step that failed stays in and must fail with
            // the same code again.
            keep[k] = !(steps[k].bad && Refused(first.codes[k]));
            // A bad call is refused, never taken as a success.
            if (steps[k].bad && !Refused(first.codes[k]))
                ADD_FAILURE() << "step " << k << " (kind " << static_cast<int>(steps[k].kind) << ") answered "
                              << first.codes[k];
        }
        ReplayRun second;
        {
            Replay replay;
            second = replay.Play(steps, keep);
        }
        for (size_t k = 0; k < steps.size(); ++k) {
            if (!keep[k]) continue;
            EXPECT_EQ(second.codes[k], first.codes[k]) << "step " << k;
        }
        // Fatal, since the loop below indexes both lists together. Refused steps add no reads, so
        // leaving them out should not change the count.
        ASSERT_EQ(second.reads.size(), first.reads.size());
        for (size_t r = 0; r < first.reads.size(); ++r)
            EXPECT_TRUE(second.reads[r] == first.reads[r])
                << "read of step " << first.readSteps[r] << ": " << Shown(first.reads[r]) << " against "
                << Shown(second.reads[r]);
        EXPECT_TRUE(second.final == first.final);
    }
    hosttest::Terminate();
}

}  // namespace
