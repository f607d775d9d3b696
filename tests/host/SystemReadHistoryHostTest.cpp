// A read of an object answers what a fresh package answers at the same
// state, whatever the package read before: every creatable package, one
// vapour object, every property id read in one order on a fresh package and
// in the other order on a package that has read them all once already.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"

namespace {

using hosttest::Message;

// The two vectors run in parallel: z[i] is the fraction of names[i]. TovDefineObject gets z.data()
// without a length, so a set whose z is shorter than its names must not be added.
struct HistorySet {
    std::vector<const char*> names;
    std::vector<double> z;
};

// The fallback set: HistorySetFor gives it to a package that none of its lists names.
const HistorySet kHistoryHydrocarbons{{"Propane", "n-Butane", "n-Pentane"}, {0.5, 0.3, 0.2}};
// The speciating packages write their own pair parameters into the matrices
// the other classes read: only water with acid gases shows it.
const HistorySet kHistoryAmine{{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Monoethanolamine"},
                               {0.4, 0.2, 0.2, 0.2}};
// Differs from the amine set in the fourth compound alone. Both begin with water and carbon
// dioxide, and AddKijRow depends on that because it names its pair by the positions 0 and 1.
const HistorySet kHistoryAmmoniaGas{{"Water", "Carbon Dioxide", "Hydrogen Sulfide", "Ammonia"}, {0.4, 0.2, 0.2, 0.2}};
const HistorySet kHistoryWetGas{{"Water", "Nitrogen", "Methane"}, {0.5, 0.3, 0.2}};
const HistorySet kHistoryAmmoniaWater{{"Ammonia", "Water", "Methane"}, {0.5, 0.3, 0.2}};

// Picks the mixture a package is tested with by exact name, so a variant such as "Amine2" needs an
// entry of its own beside "Amine". The result refers to a constant at namespace scope, which lets
// HistoryPackage hold on to the reference without a copy.
const HistorySet& HistorySetFor(const std::string& package)
{
    for (const char* name : {"Amine", "Amine2", "DIPA", "MDEA", "Benfield", "Sour"})
        if (package == name) return kHistoryAmine;
    if (package == "NH3FlueGasTreating") return kHistoryAmmoniaGas;
    for (const char* name : {"Steam95", "Steam97", "GasWater", "GasWaterMK2", "S2"})
        if (package == name) return kHistoryWetGas;
    for (const char* name : {"Urea40", "Urea50", "Urea50LM", "Kalina"})
        if (package == name) return kHistoryAmmoniaWater;
    // A package added to the library and not listed above lands here, so one that cannot take
    // these hydrocarbons needs an entry in a list.
    return kHistoryHydrocarbons;
}

// Tells which ids answer with one value per compound. HistoryPackage::Read sizes its buffer and
// chooses its call by this answer, so an id of that kind missing here would be asked for through
// the scalar call with room for a single value.
bool HistoryPerCompound(long id)
{
    static const long kIds[] = {-4, 4, 5, 6, 7, 31, 32, 33, 34, 38, 41, 61, 62, 66, 67, 79};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

// What one read gave: the numbers together with the return code, so that a read which fails on one
// package and succeeds on another counts as a difference even if the numbers agree.
struct HistoryReading {
    std::vector<double> values;
    long code = 0;
};

// Compares within a tolerance rather than bit for bit. The scale comes from the second argument,
// so callers pass the reading under test and its reference in a settled order.
bool SameReading(const HistoryReading& a, const HistoryReading& b)
{
    // Equal sizes are settled here first, which makes the index k valid in both vectors below.
    if (a.code != b.code || a.values.size() != b.values.size()) return false;
    for (size_t k = 0; k < a.values.size(); ++k) {
        const double u = a.values[k], v = b.values[k];
        // Two NaN readings agree: the question is whether the history changed the answer, not
        // whether the answer is a number.
        if (std::isnan(u) && std::isnan(v)) continue;
        // The allowance is relative above 1 and absolute below it: a value of 2000 may differ by
        // 2e-6, a value of 0.001 by 1e-9. Writing it as a negated <= makes a NaN on one side a
        // difference, since a comparison with NaN is false.
        if (!(std::fabs(u - v) <= 1e-9 * std::max(1.0, std::fabs(v)))) return false;
    }
    return true;
}

// A package made afresh with the set, and one vapour object of the set.
class HistoryPackage {
public:
    // Stores a reference to the set, not a copy, so the set has to outlive the package. A failure
    // is not reported here but kept in ok_, and the caller must ask Ok() before using the package.
    HistoryPackage(const std::string& name, const HistorySet& set) : set_(set)
    {
        long code = -1;
        TovAddPkgFromName(name.c_str(), &pkg_, &code);
        ok_ = code == 0;
        for (const char* compound : set.names) {
            // Stops at the first failure, so the last call made is the one that failed and a later
            // success cannot overwrite ok_.
            if (!ok_) break;
            TovAddCompound(&pkg_, compound, &code);
            ok_ = code == 0;
        }
    }
    // Runs the delete also when a compound was refused, because the package handle exists by then.
    // A handle still at -1 means that no package was made.
    ~HistoryPackage()
    {
        long code = 0;
        if (pkg_ >= 0) TovDeletePkg(&pkg_, &code);
    }
    // A copy would hold the same handle, and the two destructors would delete one package twice.
    HistoryPackage(const HistoryPackage&) = delete;
    HistoryPackage& operator=(const HistoryPackage&) = delete;
    bool Ok() const { return ok_; }

    // Returned by value. The exported calls take the address of a handle, so callers first put it
    // in a variable of their own.
    long Handle() const { return pkg_; }

    // Defines a new object at 320 K and 2000 kPa with the fractions of the set. Each call gives
    // another object, which is how the tests separate what an object remembers from what its
    // package remembers.
    long NewObject(long type = 0)
    {
        // A negative handle asks the library to register a new object and to write its handle back
        // here.
        long obj = -1, code = -1;
        const long unitSet = 0;
        const double T = 320.0, P = 2000.0;
        TovDefineObject(&pkg_, &obj, &type, &P, &T, set_.z.data(), &unitSet, &code);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // stand in a function that returns a long.
        EXPECT_EQ(code, 0) << Message();
        return obj;
    }

    // Reads one id through the array call or the scalar call, as HistoryPerCompound decides. A
    // failure is not reported here: the code goes back in the reading, since a package may refuse
    // an id and the tests then compare the refusals.
    HistoryReading Read(long obj, long id)
    {
        HistoryReading r;
        long n = static_cast<long>(set_.z.size());
        // With four compounds an array id gets four slots and a scalar id gets one, so values[0]
        // exists for the reports in both cases. The -1.0 fill is the same each time, so slots that
        // a failed read leaves alone compare equal between two packages.
        r.values.assign(HistoryPerCompound(id) ? static_cast<size_t>(n) : 1u, -1.0);
        const long one = 1, unitSet = 0, keep = 0;
        if (HistoryPerCompound(id))
            TovGetObjectDoubleArrayValue2(&pkg_, &obj, &id, r.values.data(), &n, &keep, &r.code);
        else
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg_, &obj, &one, &id, r.values.data(), &unitSet, &r.code);
        return r;
    }

    // Reads strictly in the given order, which is the very thing under test. The result lines up
    // with the order vector, not with the id numbers, so readings taken in opposite orders must be
    // matched from opposite ends.
    std::vector<HistoryReading> ReadAll(long obj, const std::vector<long>& order)
    {
        std::vector<HistoryReading> out;
        for (long id : order) out.push_back(Read(obj, id));
        return out;
    }

private:
    // A reference: the set passed to the constructor must live at least as long as this object.
    const HistorySet& set_;
    // Stays at -1 until the library hands out a handle; the destructor takes a negative value as
    // nothing to delete.
    long pkg_ = -1;
    bool ok_ = false;
};

// The names come from the library itself, so a newly defined package joins the test without a
// change here. Should the listing fail, the expectation records it and the caller goes on with
// whatever came back.
std::vector<std::string> HistoryPackageNames()
{
    long code = -1;
    std::vector<std::string> names = hosttest::PackageDefinitionNames(&code);
    EXPECT_EQ(code, 0) << Message();
    return names;
}

// Every property id a host reads, in increasing order.
std::vector<long> HistoryIds()
{
    std::vector<long> ids;
    // The range from -4 to 80 holds 85 numbers; without 60 there are 84 ids. Id 1 therefore stands
    // at index 5, and id 80 at index 83.
    for (long id = -4; id <= 80; ++id)
        if (id != 60) ids.push_back(id);
    return ids;
}

// Takes three sets of readings for a package: forward on a fresh one, backward on a second object
// of that same package, and backward on another fresh one. The last is the reference. Differing
// from the first shows that the order matters; differing from the second shows that earlier reads
// left something behind.
TEST(ReadHistory, EveryPackageReadsTheSameWhateverWasReadBefore)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    const std::vector<long> forward = HistoryIds();
    const std::vector<long> backward(forward.rbegin(), forward.rend());

    std::vector<std::string> faults;
    // Counts the packages really compared, as those that cannot be made are skipped and would
    // otherwise let the test pass on nothing.
    int checked = 0;
    for (const std::string& name : HistoryPackageNames()) {
        const HistorySet& set = HistorySetFor(name);
        std::vector<HistoryReading> first, again, fresh;
        {
            // The inner block ends the life of this package before the reference package is made,
            // so the two do not exist side by side.
            HistoryPackage used(name, set);
            if (!used.Ok()) continue;  // a package that needs an external library
            first = used.ReadAll(used.NewObject(), forward);
            // A new object in the used package: whatever the first object cached is out of play,
            // and what remains is the state the package itself kept from 84 reads.
            again = used.ReadAll(used.NewObject(), backward);
        }
        {
            HistoryPackage other(name, set);
            // The same name and set worked a moment ago, so a failure now is an error and not a
            // reason to skip.
            ASSERT_TRUE(other.Ok()) << name;
            fresh = other.ReadAll(other.NewObject(), backward);
        }
        ++checked;
        for (size_t k = 0; k < backward.size(); ++k) {
            // Maps a position in the backward order to the forward one. With 84 ids, k = 0 is id
            // 80 and its forward reading is at 84 - 1 - 0 = 83.
            const HistoryReading& inOrder = first[forward.size() - 1 - k];
            // If both comparisons fail, the order of the reads is the one named, so an id gives at
            // most one fault per package.
            const char* what = !SameReading(fresh[k], inOrder)    ? "order of the reads"
                               : !SameReading(fresh[k], again[k]) ? "reads on an earlier object"
                                                                  : nullptr;
            if (what == nullptr) continue;
            // Repeats the first comparison to fetch the reading that belongs to the cause named
            // above.
            const HistoryReading& other = !SameReading(fresh[k], inOrder) ? inOrder : again[k];
            // Shows the first value alone, with six decimals. For an id with a value per compound
            // the difference may lie in a later entry, and the two printed numbers can then look
            // alike.
            faults.push_back(name + " id " + std::to_string(backward[k]) + " depends on the " + what + ": " +
                             std::to_string(fresh[k].values[0]) + " (code " + std::to_string(fresh[k].code) +
                             ") against " + std::to_string(other.values[0]) + " (code " + std::to_string(other.code) +
                             ")");
        }
    }
    // Guards against a run in which most packages failed to load and were skipped without a word.
    EXPECT_GT(checked, 60);
    std::string report;
    // Lists at most 40 faults to keep the output readable; the message still gives the full count.
    for (size_t k = 0; k < faults.size() && k < 40; ++k) report += "\n" + faults[k];
    EXPECT_TRUE(faults.empty()) << faults.size() << " reads depend on what was read before:" << report;
    hosttest::Terminate();
}

// The phases a flash leaves: each one's values bit for bit the same when read
// again, after reads of another phase (the standard liquid volume moves the
// package to its basis state and back) and after its own ln gamma (which moves
// it through the pure compounds). The flash's last iterations stop within a
// rounding of the final compositions, so a phase result kept for a nearly
// equal state would answer a first read differently from a later one.
TEST(ReadHistory, FlashPhasesReadTheSameAgainAfterOtherReads)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    const std::vector<const char*> names = {"Methane", "Ethane", "Propane", "n-Butane", "n-Hexane", "Water"};
    // Sixteenths are exact in binary and these add up to 16/16, so the fractions sum to 1 without
    // any rounding.
    const std::vector<double> z = {1.0 / 16, 3.0 / 16, 5.0 / 16, 2.0 / 16, 4.0 / 16, 1.0 / 16};
    // Each id read first, then again after the disturbing reads.
    const long kIds[] = {1, 4, 5, 8, 9, 10, 15};
    // Id 5 stands in both lists, so it is also read as a disturbance between its two compared
    // reads.
    const long kDisturbing[] = {50, 5, 6, 31};
    std::vector<std::string> faults;
    for (const char* package : {"Peng-Robinson", "Advanced_Peng-Robinson", "APRD", "APRHOB", "APRLK", "RefineryAPR",
                                "TRAPP", "ZADEvoreVI2", "SRK", "APRNGL"}) {
        // Declared before the package on purpose: HistoryPackage refers to this local set, and
        // locals are destroyed in reverse order.
        HistorySet set{names, z};
        HistoryPackage pkg(package, set);
        ASSERT_TRUE(pkg.Ok()) << package << ": " << Message();
        long handle = pkg.Handle(), code = -1;
        // One slot for the vapour and two for the liquids, matching liquids = 2 in the flash call.
        // Index 2 is the second liquid.
        std::vector<long> phases(3, -1);
        for (long& phase : phases) TovRegisterObject(&handle, "Phase", &phase, &code);
        // Type 6 is a feed whose phase is left to the flash, unlike the vapour that NewObject
        // defines by default. It sits at the fixed 320 K and 2000 kPa.
        const long feed = pkg.NewObject(6);
        const long init = 0, kind = 0, liquids = 2, solid = 0, others = 0;
        double fractions[3] = {0.0, 0.0, 0.0};
        long flashFeed = feed;
        TovEquilibriumObjectFlash(&handle, &init, &kind, &liquids, &solid, &others, &flashFeed, phases.data(),
                                  fractions, &code);
        ASSERT_EQ(code, 0) << package << ": " << Message();
        // Without a second liquid the third phase would hold no flash result, and the comparison
        // would lose the case it is meant for.
        ASSERT_GT(fractions[2], 0.0) << package << ": the state should give two liquids";
        std::vector<std::vector<HistoryReading>> first(phases.size());
        // All phases are read before the disturbing loop starts, so these are the earliest answers
        // the flash results give.
        for (size_t p = 0; p < phases.size(); ++p)
            for (long id : kIds) first[p].push_back(pkg.Read(phases[p], id));
        // The results are dropped; these reads matter for what they do to the state of the
        // package.
        for (long phase : phases)
            for (long id : kDisturbing) pkg.Read(phase, id);
        for (size_t p = 0; p < phases.size(); ++p)
            for (size_t k = 0; k < std::size(kIds); ++k) {
                const HistoryReading again = pkg.Read(phases[p], kIds[k]);
                const HistoryReading& before = first[p][k];
                // Plain equality with no tolerance. Unlike in SameReading, a NaN counts as a
                // difference here, because a NaN is not equal to itself.
                if (again.code == before.code && again.values == before.values) continue;
                // Finds the first entry that differs for the message. It stops at the last index,
                // so if the codes alone differ, i is that last entry and both printed values are
                // equal.
                size_t i = 0;
                while (i + 1 < again.values.size() && again.values[i] == before.values[i]) ++i;
                char text[160];
                std::snprintf(text, sizeof text, "%s phase %zu id %ld entry %zu: %.17g then %.17g (codes %ld, %ld)",
                              package, p, kIds[k], i, before.values[i], again.values[i], before.code, again.code);
                faults.push_back(text);
            }
    }
    std::string report;
    for (const std::string& fault : faults) report += "\n" + fault;
    EXPECT_TRUE(faults.empty()) << report;
    hosttest::Terminate();
}

// The phases of a three-phase flash read the same bits before and after a
// bulk read over them (which binds them to a fluid and lets them go), and the
// density is MW / V. The backup split wrote its last compositions behind the
// setters: the CO2-rich liquid kept the density the slot ordering had taken
// at an earlier iterate, 1395.377 where its MW / V is 1395.914, until a bulk
// read cleared it.
TEST(ReadHistory, FlashPhasesReadTheSameBeforeAndAfterABulkRead)
{
    struct BulkCase {
        const char* package;
        // The order here is T, then P, while Define further down takes the pressure first.
        double T, P;
    };
    const std::vector<const char*> names = {"Carbon Monoxide", "Carbon Dioxide", "n-Tridecane",
                                            "n-Heptane",       "n-Nonane",       "n-Tetradecane"};
    // The fractions add up to 1.0000003 as written, not to exactly 1.
    const std::vector<double> z = {0.133198, 0.24543, 0.0673755, 0.312483, 0.18013, 0.0613838};
    const BulkCase kCases[] = {
        {"APRD", 124.558, 643.93},
        {"Advanced_Peng-Robinson", 124.558, 643.93},
        {"Peng-Robinson", 124.558, 643.93},
    };
    constexpr long kMolecularWeight = 0, kVolume = 2, kDensity = 3;
    // The order carries meaning: the density check below takes density, volume and molecular
    // weight from positions 0, 2 and 3. Density comes first so that it is read before the volume
    // or the molecular weight of that phase has been asked for.
    const long kIds[] = {kDensity, 1, kVolume, kMolecularWeight, 8, 9, 10, 15, 23};
    std::vector<std::string> faults;
    for (const BulkCase& c : kCases) {
        long pkg = -1;
        ASSERT_NO_FATAL_FAILURE(hosttest::StartPackageWith(c.package, names, &pkg));
        long feed = hosttest::Object(pkg, "Feed");
        std::vector<long> phases(3, -1);
        for (long& phase : phases) phase = hosttest::Object(pkg, "Phase");
        ASSERT_EQ(hosttest::Define(pkg, feed, 6, c.P, c.T, z), 0) << c.package << ": " << Message();
        const long init = 0, kind = 0, liquids = 2, solid = 0, others = 0, unitSet = 0;
        double fractions[3] = {0.0, 0.0, 0.0};
        long code = -1;
        TovEquilibriumObjectFlash(&pkg, &init, &kind, &liquids, &solid, &others, &feed, phases.data(), fractions,
                                  &code);
        ASSERT_EQ(code, 0) << c.package << ": " << Message();
        // Returns value and code as a pair so that one == compares both. The starting -1.0 is what
        // shows if the call writes nothing.
        const auto read = [&](long phase, long id) {
            const long one = 1;
            double v = -1.0;
            long readCode = -1;
            TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &phase, &one, &id, &v, &unitSet, &readCode);
            return std::make_pair(v, readCode);
        };
        std::vector<std::vector<std::pair<double, long>>> before(phases.size());
        for (size_t p = 0; p < phases.size(); ++p) {
            // All three phases must be present, or the ratio MW / V below would be formed from a
            // phase the flash did not fill.
            ASSERT_GT(fractions[p], 0.0) << c.package << ": the state should give three phases";
            for (long id : kIds) before[p].push_back(read(phases[p], id));
        }
        // The bulk value itself is not checked. The call is made for its effect on the phase
        // objects, and one cheap property is enough to bring them into it.
        const long one = 1, id = kMolecularWeight;
        double bulk = -1.0;
        TovGetMultipleBulkObjectDoubleValues(&pkg, &liquids, &solid, &others, &feed, phases.data(), fractions, &one,
                                             &id, &bulk, &unitSet, &code);
        ASSERT_EQ(code, 0) << c.package << ": " << Message();
        for (size_t p = 0; p < phases.size(); ++p) {
            // Uses the readings taken before the bulk read, since that read could clear a stale
            // density and hide the fault.
            const double mw = before[p][3].first, v = before[p][2].first, rho = before[p][0].first;
            // A relative limit of 1e-12. For a density of 1395.377 against 1395.914 the gap is
            // 0.537 and the limit about 1.4e-9, so a density kept from an earlier iterate is
            // caught. The negation makes a NaN a fault too.
            if (!(std::fabs(rho - mw / v) <= 1e-12 * rho)) {
                char text[160];
                std::snprintf(text, sizeof text, "%s phase %zu: density %.17g, MW / V %.17g", c.package, p, rho,
                              mw / v);
                faults.push_back(text);
            }
            for (size_t k = 0; k < std::size(kIds); ++k) {
                const auto again = read(phases[p], kIds[k]);
                // Exact equality of value and code: the same phase, read with nothing changed,
                // owes the same bits.
                if (again == before[p][k]) continue;
                char text[160];
                std::snprintf(text, sizeof text, "%s phase %zu id %ld: %.17g then %.17g (codes %ld, %ld)",
                              c.package, p, kIds[k], before[p][k].first, again.first, before[p][k].second,
                              again.second);
                faults.push_back(text);
            }
        }
    }
    std::string report;
    for (const std::string& fault : faults) report += "\n" + fault;
    EXPECT_TRUE(faults.empty()) << report;
    hosttest::Terminate();
}

// A water-CO2 kij row the speciating models write into the Peng-Robinson
// matrix that the vapour reads share.
long AddKijRow(long pkg)
{
    const long two = 2, three = 3, zero = 0, one = 1;
    // Positions in the package's compound list, not ids of compounds. They mean water and carbon
    // dioxide because both sets used with this function start with those two; reordering a set
    // would move the row to another pair.
    const long pair[2] = {0, 1};
    const double kij[3] = {0.25, 0.0, 0.0};
    // A writable array, because the call takes names as char* and a string literal cannot be bound
    // to that in C++.
    char symmetric[] = "Symmetric";
    char* integerNames[] = {symmetric};
    const long integers[] = {1};
    long code = -1;
    // The arguments come as counts followed by their arrays: two positions, three coefficients,
    // one named integer. Where the count is zero, the arrays are null.
    TovAddSpecialParameter(&pkg, "Amine_APR", &two, pair, &three, kij, &zero, nullptr, nullptr, &one, integerNames,
                           integers, &zero, nullptr, nullptr, &code);
    return code;
}

// Compares two runs entry by entry and describes what differs. Both runs must be in the order of
// ids and of its length: a run made backward has to be reversed first, or readings of different
// ids would be compared.
std::vector<std::string> HistoryDifferences(const std::string& label, const std::vector<long>& ids,
                                            const std::vector<HistoryReading>& got,
                                            const std::vector<HistoryReading>& expected)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < ids.size(); ++k)
        if (!SameReading(got[k], expected[k]))
            out.push_back(label + " id " + std::to_string(ids[k]) + ": " + std::to_string(got[k].values[0]) +
                          " (code " + std::to_string(got[k].code) + ") against " +
                          std::to_string(expected[k].values[0]) + " (code " + std::to_string(expected[k].code) + ")");
    return out;
}

// The package "used" has answered all ids before it gets the row, while "given" gets the row
// before its first read. If changing a parameter clears what the package cached, both give the
// same answers. Deleting the row must then bring back the readings from before it.
TEST(ReadHistory, ASpecialParameterChangeReadsAsAFreshPackageGivenIt)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    const std::vector<long> forward = HistoryIds();
    const std::vector<long> backward(forward.rbegin(), forward.rend());

    std::vector<std::string> faults;
    for (const char* name : {"Amine", "Amine2", "NH3FlueGasTreating"}) {
        const HistorySet& set = HistorySetFor(name);
        HistoryPackage used(name, set), given(name, set);
        ASSERT_TRUE(used.Ok() && given.Ok()) << name;
        const std::vector<HistoryReading> before = used.ReadAll(used.NewObject(), forward);
        ASSERT_EQ(AddKijRow(used.Handle()), 0) << Message();
        const std::vector<HistoryReading> after = used.ReadAll(used.NewObject(), forward);

        ASSERT_EQ(AddKijRow(given.Handle()), 0) << Message();
        std::vector<HistoryReading> fresh = given.ReadAll(given.NewObject(), backward);
        // Puts the backward readings into forward order, so that entry k belongs to forward[k] as
        // HistoryDifferences needs.
        std::reverse(fresh.begin(), fresh.end());
        for (const std::string& f : HistoryDifferences(std::string(name) + " with the row", forward, after, fresh))
            faults.push_back(f);

        // The row had an effect (on the vapour's Z, id 1), and taking it
        // away takes the effect away.
        const size_t z = static_cast<size_t>(std::find(forward.begin(), forward.end(), 1L) - forward.begin());
        // Without this the test would prove little: a row the package ignored would make the
        // comparisons above and below agree as well.
        EXPECT_FALSE(SameReading(after[z], before[z])) << name;
        long code = -1;
        // The row is deleted by its position, which is taken to be 0.
        const long pkg = used.Handle(), first = 0;
        TovDeleteSpecialParameter(&pkg, &first, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const std::string& f : HistoryDifferences(std::string(name) + " without it again", forward,
                                                       used.ReadAll(used.NewObject(), forward), before))
            faults.push_back(f);
    }
    std::string report;
    for (size_t k = 0; k < faults.size() && k < 40; ++k) report += "\n" + faults[k];
    EXPECT_TRUE(faults.empty()) << faults.size() << " reads differ from a fresh package's:" << report;
    hosttest::Terminate();
}

// A speciating liquid read again after a liquid at another state: the
// speciation starts from the last state's extents, and its answer must keep
// nothing of that start beyond rounding.
TEST(ReadHistory, ASpeciatedLiquidReadsTheSameAfterAnotherState)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    // The three cases raise temperature and pressure step by step, with fractions that add up to 1
    // in each.
    struct Case {
        double T, P;
        std::vector<double> z;
    };
    const std::vector<const char*> names = {"Ammonia", "Carbon Dioxide", "Water", "Urea", "AmmoniumCarbamate"};
    const Case cases[] = {{350.0, 5000.0, {0.4, 0.2, 0.3, 0.05, 0.05}},
                          {400.0, 15000.0, {0.3, 0.15, 0.35, 0.1, 0.1}},
                          {450.0, 20000.0, {0.3, 0.15, 0.35, 0.1, 0.1}}};
    for (const Case& c : cases) {
        long pkg = -1, code = -1;
        TovAddPkgFromName("Urea6", &pkg, &code);
        ASSERT_EQ(code, 0) << Message();
        for (const char* name : names) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long liquid = 1, unitSet = 0, id = 4, keep = 0;
        long n = static_cast<long>(names.size());
        // Reads id 4, ln phi, one value per compound. A refused read is a failure here, unlike in
        // HistoryPackage::Read, since a liquid of this package has to answer.
        const auto read = [&](long obj) {
            std::vector<double> v(names.size(), 0.0);
            long result = -1;
            TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, v.data(), &n, &keep, &result);
            EXPECT_EQ(result, 0) << Message();
            return v;
        };
        long first = -1, other = -1;
        TovDefineObject(&pkg, &first, &liquid, &c.P, &c.T, c.z.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        const std::vector<double> before = read(first);
        // Moves 0.05 from the second compound to the first, so the sum stays 1: 0.4 and 0.2 become
        // 0.45 and 0.15. The smallest second fraction among the cases is 0.15, which leaves 0.10
        // and keeps the composition valid.
        std::vector<double> z2 = c.z;
        z2[0] += 0.05;
        z2[1] -= 0.05;
        // Far enough away to give the speciation another solution: 350 K and 5000 kPa become 357 K
        // and 6500 kPa.
        const double P2 = 1.3 * c.P, T2 = c.T + 7.0;
        TovDefineObject(&pkg, &other, &liquid, &P2, &T2, z2.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        // The result is not needed. The read makes the package solve the other state, so that the
        // next solve would start from its extents.
        read(other);
        const std::vector<double> again = read(first);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_NEAR(again[i], before[i], 1e-12 * std::max(1.0, std::fabs(before[i])))
                << c.T << " K, " << c.P << " kPa: ln phi of " << names[i];
        TovDeletePkg(&pkg, &code);
    }
    hosttest::Terminate();
}


// Seventeen significant digits tell any two different finite doubles apart, so a difference in the
// last bit shows in the message. The longest such text has 24 characters and fits the buffer.
std::string HistoryDigits(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A speciated liquid read again after a liquid at a neighbouring state: the
// same bits as the first read. A solve started from the neighbour's extents
// ends within rounding of the answer, but on other bits.
TEST(ReadHistory, ASpeciatedLiquidReadsTheSameBitsAfterANeighbour)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    // Package and compound list belong to the case, so that the two cases can have different
    // reactions active in one model.
    struct Case {
        const char* package;
        std::vector<const char*> names;
        std::vector<double> z;
        long type;  // 1 liquid, 6 a feed the liquid ln phi answers for
        double T, P;
    };
    const Case cases[] = {
        // Only the urea reaction active (no ammonia, no CO2), and all three.
        {"Urea6",
         {"Nitrogen", "Carbon Monoxide", "Ethanol", "Water", "Ethylene Glycol", "Urea"},
         {0.20088, 0.194833, 0.231877, 0.069603, 0.0814115, 0.221394},
         6, 477.898, 199.309},
        {"Urea6", {"Ammonia", "Carbon Dioxide", "Water", "Urea", "AmmoniumCarbamate"}, {0.3, 0.15, 0.35, 0.1, 0.1},
         1, 400.0, 15000.0},
    };
    for (const Case& c : cases) {
        long pkg = -1, code = -1;
        TovAddPkgFromName(c.package, &pkg, &code);
        ASSERT_EQ(code, 0) << c.package << ": " << Message();
        for (const char* name : c.names) {
            TovAddCompound(&pkg, name, &code);
            ASSERT_EQ(code, 0) << name << ": " << Message();
        }
        const long unitSet = 0, id = 4, keep = 0, liquid = 1;
        long n = static_cast<long>(c.names.size());
        const auto read = [&](long obj) {
            std::vector<double> v(c.names.size(), 0.0);
            long result = -1;
            TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, v.data(), &n, &keep, &result);
            EXPECT_EQ(result, 0) << c.package << ": " << Message();
            return v;
        };
        long first = -1, other = -1;
        TovDefineObject(&pkg, &first, &c.type, &c.P, &c.T, c.z.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        const std::vector<double> before = read(first);
        // A smaller step than in the test above: 0.02 moved between the first two compounds and 3
        // K in temperature, at the same pressure. The closer the neighbour, the likelier a solve
        // started from it would stop on slightly different bits.
        std::vector<double> z2 = c.z;
        z2[0] += 0.02;
        z2[1] -= 0.02;
        const double T2 = c.T + 3.0;
        // The neighbour is a liquid even where the case itself is a feed of type 6, so the liquid
        // model is certain to be the one asked.
        TovDefineObject(&pkg, &other, &liquid, &c.P, &T2, z2.data(), &unitSet, &code);
        ASSERT_EQ(code, 0) << Message();
        read(other);
        const std::vector<double> again = read(first);
        // Compares the bytes and not the values, so 0.0 and -0.0 would differ, while a NaN with
        // the same bits would pass.
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(std::memcmp(&again[i], &before[i], sizeof(double)), 0)
                << c.package << " " << c.T << " K: ln phi of " << c.names[i] << " " << HistoryDigits(before[i])
                << " then " << HistoryDigits(again[i]);
        TovDeletePkg(&pkg, &code);
    }
    hosttest::Terminate();
}

// A reference-fluid phase read after the same phase a rounding away in T:
// the same bits as a fresh package reads. The equation's term caches must
// serve only the very state they were taken at, or the read answers the
// neighbour's terms.
TEST(ReadHistory, AReferenceFluidPhaseReadsTheSameBitsAfterARoundingAway)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    // dT is the offset of the earlier phase. At 972 K neighbouring doubles lie about 1.1e-13
    // apart, so even 1e-10 gives a truly different temperature, yet one that a cache with a loose
    // comparison would take for the same.
    struct Case {
        std::vector<const char*> names;
        std::vector<double> z;
        long type;
        double T, P, dT;
    };
    const Case cases[] = {
        {{"Carbon Monoxide", "Water"}, {0.488999, 0.511001}, 1, 972.01, 1.65853, 1e-10},
        {{"Carbon Monoxide", "Water"}, {0.488999, 0.511001}, 0, 972.01, 1.65853, 3e-9},
        {{"Ammonia", "Water"}, {0.6, 0.4}, 1, 330.0, 1500.0, 1e-10},
        {{"Ammonia", "Water"}, {0.6, 0.4}, 0, 450.0, 800.0, 3e-9},
    };
    // ln phi, then the scalar reads.
    const long kScalarIds[] = {1, 8, 9, 10, 15};
    // The case's phase at each temperature in turn, on a fresh package; the
    // reads at the last one.
    const auto readAfter = [&](const Case& c, std::initializer_list<double> temperatures) {
        std::vector<double> v;
        long pkg = -1, code = -1;
        TovAddPkgFromName("Kalina", &pkg, &code);
        EXPECT_EQ(code, 0) << Message();
        for (const char* name : c.names) {
            TovAddCompound(&pkg, name, &code);
            EXPECT_EQ(code, 0) << name << ": " << Message();
        }
        const long unitSet = 0, lnPhi = 4, keep = 0, one = 1;
        long n = static_cast<long>(c.names.size());
        // Each temperature gets an object of its own in the one package, so anything carried over
        // between them is held by the package.
        for (double T : temperatures) {
            long obj = -1, result = -1;
            TovDefineObject(&pkg, &obj, &c.type, &c.P, &T, c.z.data(), &unitSet, &code);
            EXPECT_EQ(code, 0) << Message();
            // Starts the result anew at each temperature, so that the readings of the last one are
            // what remains: two ln phi values followed by five scalars, seven entries in all.
            v.assign(c.names.size(), 0.0);
            TovGetObjectDoubleArrayValue2(&pkg, &obj, &lnPhi, v.data(), &n, &keep, &result);
            for (long id : kScalarIds) {
                double value = 0.0;
                TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &obj, &one, &id, &value, &unitSet, &result);
                v.push_back(value);
            }
        }
        TovDeletePkg(&pkg, &code);
        return v;
    };
    for (const Case& c : cases) {
        // The reference run sees the case's temperature alone. The second run sees the shifted
        // temperature first and then exactly the same c.T, so the two last reads are of identical
        // input.
        const std::vector<double> fresh = readAfter(c, {c.T});
        const std::vector<double> after = readAfter(c, {c.T + c.dT, c.T});
        ASSERT_EQ(after.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(std::memcmp(&after[i], &fresh[i], sizeof(double)), 0)
                << c.names[0] << " " << c.T << " K type " << c.type << " entry " << i << ": "
                << HistoryDigits(fresh[i]) << " then " << HistoryDigits(after[i]);
    }
    hosttest::Terminate();
}

}  // namespace
