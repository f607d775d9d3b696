// Every creatable package, read the way a host reads it, held to the
// contract of a read: code 0 means every value written is usable (finite,
// neither marker, physically possible), a positive code names entries that
// are not, a negative code means none is to be used. Objects of every phase
// type at a liquid-like, a two-phase and a gas-like state, every property id
// as an object read (an array read where per compound), after a PT flash on
// each phase, as a bulk value and through the flash's property list; a read
// repeated gives what it gave. One table-driven sweep with one compact
// report, and a second table of host compounds lacking one constant each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "HostSessionSupport.h"
#include "ReadContractSupport.h"
#include "tovpkg.h"

namespace read_contract_test {

using hosttest::Message;

using readcontract::ArrayFault;
using readcontract::kFirstId;
using readcontract::kLastId;
using readcontract::kPerCompound;
using readcontract::Number;
using readcontract::Report;
using readcontract::ScalarFault;
using readcontract::Usable;

struct State {
    const char* name;
    double T, P;
};
const State kStates[] = {{"liquid-like", 300.0, 30000.0}, {"two-phase", 320.0, 2000.0}, {"gas-like", 700.0, 100.0}};
const long kPhaseTypes[] = {0, 1, 4, 6, 2, 3, 5, 99};

using readcontract::CompoundsFor;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text + separator) {
        if (c != separator) {
            part += c;
            continue;
        }
        if (!part.empty() && part.find_first_not_of(' ') != std::string::npos) parts.push_back(part);
        part.clear();
    }
    return parts;
}

std::vector<double> Feed(size_t n)
{
    // Uneven, so that no compound is a trace and no two are alike.
    std::vector<double> z(n);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += z[i] = 1.0 + static_cast<double>((i * 7) % 5);
    for (double& v : z) v /= sum;
    return z;
}

// Model faults the sweep still finds, by package and kind of finding: each
// is a wrong number some model gives at a state, not a marker let through.
// A finding of another kind, or in another package, fails the sweep.
const std::set<std::pair<std::string, std::string>> kKnownModelFaults = {
};

// The packages whose models still make numbers from a constant a present
// compound lacks, by constant; a finding outside these fails the test.
const std::set<std::pair<std::string, std::string>> kKnownMadeWithout = {
};

// Reads whose model, by its own documented rule, estimates the constant a
// compound lacks from others it has (package, constant, id), each with why:
// a different value there is an estimate, not a number made from the marker.
const std::set<std::tuple<std::string, std::string, long>> kEstimatedWhenMissing = {
};

class Sweep {
public:
    Sweep(Report& report, const std::string& package) : report_(report), package_(package) {}

    // Adds the package and its compounds; false when it cannot be made.
    bool Start()
    {
        long code = -1;
        TovAddPkgFromName(package_.c_str(), &pkg_, &code);
        if (code != 0) return false;
        for (const char* name : CompoundsFor(package_)) {
            TovAddCompound(&pkg_, name, &code);
            if (code == 0) ++n_;
        }
        return n_ > 0;
    }
    ~Sweep()
    {
        long code = 0;
        if (pkg_ >= 0) TovDeletePkg(&pkg_, &code);
    }
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    long Register(const char* name)
    {
        long handle = -1, code = -1;
        TovRegisterObject(&pkg_, name, &handle, &code);
        return code == 0 ? handle : -1;
    }

    long Define(long obj, long type, const State& s, const std::vector<double>& z)
    {
        long code = -1;
        const long unitSet = 0;
        double P = s.P, T = s.T;
        TovDefineObject(&pkg_, &obj, &type, &P, &T, z.data(), &unitSet, &code);
        return code;
    }

    // Every id read on the object, then again in reverse order.
    void ReadObject(long obj, const std::string& where)
    {
        std::map<long, std::pair<long, std::vector<double>>> first;
        for (int pass = 0; pass < 2; ++pass) {
            for (long k = kFirstId; k <= kLastId; ++k) {
                const long id = pass == 0 ? k : kLastId - (k - kFirstId);
                if (id == 60) continue;
                long code = -1;
                std::vector<double> values = Read(obj, id, code);
                const std::string at = where + " id " + std::to_string(id);
                if (pass == 0) {
                    Judge(id, code, values, at);
                    first[id] = {code, values};
                    continue;
                }
                const auto& [code0, values0] = first[id];
                if ((code0 == 0) != (code == 0) || (code == 0 && !Same(values0, values)))
                    report_.Add("a repeated read differs", at + ": code " + std::to_string(code0) + " then " +
                                                               std::to_string(code) + ", " +
                                                               Number(values0.empty() ? 0.0 : values0[0]) + " then " +
                                                               Number(values.empty() ? 0.0 : values[0]));
            }
        }
        const auto cp = first.find(10), cv = first.find(11);
        if (cp != first.end() && cv != first.end() && cp->second.first == 0 && cv->second.first == 0 &&
            cp->second.second[0] < cv->second.second[0] * (1.0 - 1e-9))
            report_.Add("Cp below Cv", where + ": " + Number(cp->second.second[0]) + " < " +
                                           Number(cv->second.second[0]));
        long code = -1;
        std::vector<double> determinant = ReadScalar(obj, -9, code);
        if (code == 0 && !Usable(determinant[0])) report_.Add("marker or non-finite with code 0", where + " id -9");
    }

    // A PT flash of the feed; its phases read, bulk values, the property list.
    void Flash(long feed, const State& s, const std::vector<double>& z, const std::string& where)
    {
        if (Define(feed, 6, s, z) != 0) return;
        const long init = 0, kind = 0, liq = 2, solid = 0, others = 0;
        long phases[3] = {vapour_, liquid1_, liquid2_};
        double fractions[3] = {0.0, 0.0, 0.0};
        std::vector<long> ids;
        for (long id = kFirstId; id <= kLastId; ++id)
            if (id != 60 && !kPerCompound.count(id)) ids.push_back(id);
        std::vector<double> values(ids.size(), 0.0);
        const long nIds = static_cast<long>(ids.size()), unitSet = 0;
        long code = -1;
        TovEquilibriumObjectFlashWithProps(&pkg_, &init, &kind, &liq, &solid, &others, &feed, phases, fractions,
                                           &nIds, ids.data(), values.data(), &unitSet, &code);
        if (code == 0)
            for (size_t k = 0; k < ids.size(); ++k)
                if (const std::string fault = ScalarFault(ids[k], values[k]); !fault.empty())
                    report_.Add("flash list: " + fault,
                                where + " id " + std::to_string(ids[k]) + " = " + Number(values[k]));
        // The flash fails at its first value without one: flash once more for the phases.
        TovEquilibriumObjectFlash(&pkg_, &init, &kind, &liq, &solid, &others, &feed, phases, fractions, &code);
        if (code < 0) return;
        const char* names[3] = {"vapour", "liquid 1", "liquid 2"};
        for (int k = 0; k < 3; ++k)
            if (fractions[k] > 0.0) ReadObject(phases[k], where + " flash " + names[k]);
        for (long id : ids) {
            double value = 0.0;
            const long one = 1;
            TovGetMultipleBulkObjectDoubleValues(&pkg_, &liq, &solid, &others, &feed, phases, fractions, &one, &id,
                                                 &value, &unitSet, &code);
            if (code == 0)
                if (const std::string fault = ScalarFault(id, value); !fault.empty())
                    report_.Add("bulk: " + fault, where + " id " + std::to_string(id) + " = " + Number(value));
        }
    }

    void Run()
    {
        const long obj = Register("Object");
        const long feed = Register("Feed");
        vapour_ = Register("Vapour");
        liquid1_ = Register("Liquid1");
        liquid2_ = Register("Liquid2");
        if (obj < 0 || feed < 0 || vapour_ < 0 || liquid1_ < 0 || liquid2_ < 0) {
            report_.Add("objects refused", package_);
            return;
        }
        const std::vector<double> z = Feed(static_cast<size_t>(n_));
        for (const State& s : kStates) {
            const std::string where = package_ + " at " + s.name;
            for (long type : kPhaseTypes)
                if (Define(obj, type, s, z) == 0) ReadObject(obj, where + " type " + std::to_string(type));
            Flash(feed, s, z, where);
        }
    }

private:
    std::vector<double> ReadScalar(long obj, long id, long& code)
    {
        std::vector<double> value(1, 0.0);
        const long one = 1;
        TovGetMultipleObjectDoubleValues(&pkg_, &obj, &one, &id, value.data(), &code);
        return value;
    }

    std::vector<double> Read(long obj, long id, long& code)
    {
        if (!kPerCompound.count(id)) return ReadScalar(obj, id, code);
        std::vector<double> values(static_cast<size_t>(n_), 0.0);
        const long keep = 0;
        TovGetObjectDoubleArrayValue2(&pkg_, &obj, &id, values.data(), &n_, &keep, &code);
        return values;
    }

    void Judge(long id, long code, const std::vector<double>& values, const std::string& at)
    {
        if (kPerCompound.count(id)) {
            if (const std::string fault = ArrayFault(id, code, values); !fault.empty())
                report_.Add(fault, at + " code " + std::to_string(code) + " first " + Number(values[0]));
            return;
        }
        if (code > 0) report_.Add("positive code on a scalar read", at + " code " + std::to_string(code));
        if (code != 0) return;
        if (const std::string fault = ScalarFault(id, values[0]); !fault.empty())
            report_.Add(fault, at + " = " + Number(values[0]));
    }

    static bool Same(const std::vector<double>& a, const std::vector<double>& b)
    {
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (!(a[i] == b[i] || std::fabs(a[i] - b[i]) <= 1e-12 * std::fabs(a[i]))) return false;
        return a.size() == b.size();
    }

    Report& report_;
    std::string package_;
    long pkg_ = -1;
    long n_ = 0;
    long vapour_ = -1, liquid1_ = -1, liquid2_ = -1;
};

std::vector<std::string> CreatablePackages() { return hosttest::PackageDefinitionNames(); }

TEST(ReadContract, EveryPackageEveryPhaseTypeEveryId)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    Report report(kKnownModelFaults);
    int swept = 0;
    for (const std::string& package : CreatablePackages()) {
        Sweep sweep(report, package);
        if (!sweep.Start()) continue;
        sweep.Run();
        ++swept;
    }
    EXPECT_GE(swept, 70);
    EXPECT_EQ(report.Total(), 0) << report.Text();
    EXPECT_EQ(report.Unseen(), "") << "listed as known model faults, no longer found";
    hosttest::Terminate();
}

// A copy of methane without a boiling point (so that nothing is estimated
// from it), and a second copy lacking one constant more. Each is mixed with
// the package's own compounds; a read of the lacking mixture that answers
// code 0 must give what the reference mixture gives: the only difference is
// the missing constant, so a value that differs was made from it.
class LeanCompound {
public:
    LeanCompound(const std::string& package, const char* dropped, const char* added = nullptr)
        : package_(package), dropped_(dropped), added_(added)
    {
    }
    ~LeanCompound()
    {
        long code = 0;
        if (pkg_ >= 0) TovDeletePkg(&pkg_, &code);
    }
    LeanCompound(const LeanCompound&) = delete;
    LeanCompound& operator=(const LeanCompound&) = delete;

    // False when the package or the copy cannot be made, or when the
    // package's estimator gave the dropped constant back.
    bool Start()
    {
        long code = -1;
        TovAddPkgFromName(package_.c_str(), &pkg_, &code);
        if (code != 0) return false;
        for (const char* name : CompoundsFor(package_)) {
            if (std::string(name) == "Methane") continue;
            TovAddCompound(&pkg_, name, &code);
            if (code == 0) ++n_;
        }
        // Methane's own values of the few constants a host gives, read from
        // the database; nothing else (no boiling point, critical volume or
        // compressibility an estimator could rebuild the dropped one from).
        std::vector<const char*> realNames;
        std::string fields;
        std::vector<const char*> given = kGiven;
        if (added_ != nullptr) given.push_back(added_);
        for (const char* field : given) {
            if (dropped_ != nullptr && std::string(field) == dropped_) continue;
            realNames.push_back(field);
            fields += std::string(field) + " ";
        }
        std::vector<double> reals(realNames.size(), 0.0);
        const long nReal = static_cast<long>(realNames.size());
        TovCompoundDoubleProperty1(&pkg_, "Methane", fields.c_str(), reals.data(), &nReal, &code);
        if (code < 0) return false;
        const char* textNames[] = {"Name", "CASN", "Formula"};
        const char* textValues[] = {"Lean methane", "KYR-990", "CH4"};
        const long nText = 3, nInteger = 0;
        TovAddGeneralCompound(&pkg_, &nText, const_cast<char**>(textNames), const_cast<char**>(textValues), &nInteger,
                              nullptr, nullptr, &nReal, const_cast<char**>(realNames.data()), reals.data(), &code);
        if (code != 0) return false;
        ++n_;
        constants_.assign(kCompared.size(), 0.0);
        const long at = n_ - 1;
        for (size_t k = 0; k < kCompared.size(); ++k) {
            const long one = 1;
            TovSelectedCompoundDoubleProperty(&pkg_, &at, kCompared[k], &constants_[k], &one, &code);
        }
        if (dropped_ == nullptr) return true;
        double value = 0.0;
        const long one = 1;
        TovSelectedCompoundDoubleProperty(&pkg_, &at, dropped_, &value, &one, &code);
        return !Usable(value);
    }

    std::string Why(const LeanCompound& reference) const
    {
        if (constants_.size() != kCompared.size()) return "not started: " + Message();
        std::string text;
        for (size_t k = 0; k < kCompared.size(); ++k)
            text += std::string(kCompared[k]) + "=" + Number(constants_[k]) + "/" + Number(reference.constants_[k]) + " ";
        return text;
    }

    // Whether the copy differs from the reference's in the dropped constant
    // alone (an estimator may fill others from what it lacks).
    bool DiffersOnlyInTheDropped(const LeanCompound& reference) const
    {
        for (size_t k = 0; k < kCompared.size(); ++k) {
            if (dropped_ != nullptr && std::string(kCompared[k]) == dropped_) continue;
            const double a = constants_[k], b = reference.constants_[k];
            if (!(a == b || std::fabs(a - b) <= 1e-12 * std::fabs(b))) return false;
        }
        return true;
    }

    long Register(const char* name)
    {
        long handle = -1, code = -1;
        TovRegisterObject(&pkg_, name, &handle, &code);
        return handle;
    }

    // A pair estimate the copy's package declined for want of the constant
    // ("No Estimation ...") holds its default; the reference is given the
    // same pair, so that a difference left comes from a property.
    bool TakeDeclinedPairs(const LeanCompound& lean)
    {
        bool taken = false;
        char names[4096] = {};
        const long size = sizeof names;
        long code = -1;
        TovGetInteractionParameterMatrixNames(&lean.pkg_, &size, names, &code);
        if (code != 0) return false;
        // "<class> <matrix> <panes> <pane names>  ; " per matrix.
        for (const std::string& entry : Split(names, ';')) {
            std::vector<std::string> words = Split(entry, ' ');
            if (words.size() < 3) continue;
            const std::string& matrix = words[1];
            const long panes = std::atol(words[2].c_str());
            const long at = lean.n_ - 1;
            for (long j = 0; j < lean.n_; ++j)
                for (const auto& [a, b] : {std::pair<long, long>{at, j}, std::pair<long, long>{j, at}}) {
                    char text[512] = {};
                    const long textSize = sizeof text;
                    TovGetBinaryPairInformation(&lean.pkg_, matrix.c_str(), &a, &b, &textSize, text, &code);
                    if (code != 0 || std::string(text).rfind("No Estimation", 0) != 0) continue;
                    for (long pane = 0; pane < panes; ++pane) {
                        double value = 0.0;
                        TovGetBinaryPairValue(&lean.pkg_, matrix.c_str(), &a, &b, &pane, &value, &code);
                        if (code == 0) TovLetBinaryCoeff2(&pkg_, matrix.c_str(), &a, &b, &pane, &value, text, &code);
                    }
                    taken = true;
                }
        }
        if (taken) TovResetAijChanged(&pkg_, &code);
        return taken;
    }

    // The code and values of one id on an object defined at the state.
    long Read(long obj, long type, const State& s, long id, std::vector<double>& values)
    {
        std::vector<double> z = Feed(static_cast<size_t>(n_));
        long code = -1;
        const long unitSet = 0;
        double P = s.P, T = s.T;
        TovDefineObject(&pkg_, &obj, &type, &P, &T, z.data(), &unitSet, &code);
        if (code != 0) return code;
        if (kPerCompound.count(id)) {
            values.assign(static_cast<size_t>(n_), 0.0);
            const long keep = 0;
            TovGetObjectDoubleArrayValue2(&pkg_, &obj, &id, values.data(), &n_, &keep, &code);
        } else {
            values.assign(1, 0.0);
            const long one = 1;
            TovGetMultipleObjectDoubleValues(&pkg_, &obj, &one, &id, values.data(), &code);
        }
        return code;
    }

    long Count() const { return n_; }

private:
    static inline const std::vector<const char*> kGiven = {
        "MolecularWeight",  "CriticalTemperature", "CriticalPressure", "AcentricFactor",
        "Poly5IdealGasCpA", "Poly5IdealGasCpB",    "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE",
        "IdealGasEnthalpyOfFormation@298",         "IdealGasGibbsFreeEnergyOfFormation@298",
        "StandardLiquidDensity", "CriticalVolume",
        "RackettLiquidDensityA", "RackettLiquidDensityB", "RackettLiquidDensityN", "RackettLiquidDensityTc",
        "RackettLiquidDensityTmin", "RackettLiquidDensityTmax"};
    static inline const std::vector<const char*> kCompared = {
        "MolecularWeight",  "CriticalTemperature", "CriticalPressure", "CriticalVolume",   "AcentricFactor",
        "Poly5IdealGasCpA", "Poly5IdealGasCpB",    "Poly5IdealGasCpC", "Poly5IdealGasCpD", "Poly5IdealGasCpE",
        "IdealGasEnthalpyOfFormationA",            "IdealGasEnthalpyOfFormation@298",      "StandardLiquidDensity",
        "CriticalCompressibility",                 "RackettZra",                           "ParachorValue"};
    std::string package_;
    const char* dropped_;
    const char* added_;
    long pkg_ = -1;
    long n_ = 0;
    std::vector<double> constants_;
};

TEST(ReadContract, NoValueIsMadeFromAMissingConstant)
{
    ASSERT_NO_FATAL_FAILURE(hosttest::StartAfresh());
    // Constants the copy is given, dropped one at a time from it ...
    const char* const dropped[] = {"AcentricFactor",   "CriticalTemperature",
                                   "CriticalPressure", "Poly5IdealGasCpA",
                                   "StandardLiquidDensity", "IdealGasEnthalpyOfFormation@298",
                                   "CriticalVolume", "RackettLiquidDensityA"};
    // ... and constants it is not given, added one at a time to a reference
    // (giving them always would let the estimators fill others from them).
    const char* const added[] = {"RackettZra"};
    const State& s = kStates[1];
    const long types[] = {0, 1, 6};
    std::set<std::pair<std::string, std::string>> known;
    for (const auto& [package, constant] : kKnownMadeWithout) known.insert({package, "made without " + constant});
    Report report(known);
    // False when the reference took pairs of the copy and is to be made anew.
    const auto compare = [&](const std::string& package, const char* constant, LeanCompound& reference, long refObj,
                             LeanCompound& lean) {
        if (!lean.Start() || lean.Count() != reference.Count() || !lean.DiffersOnlyInTheDropped(reference)) {
            if (std::getenv("TOVPKG_SWEEP_LOG") != nullptr)
                std::fprintf(stderr, "SKIP %s without %s: %s\n", package.c_str(), constant, lean.Why(reference).c_str());
            return true;
        }
        const bool clean = !reference.TakeDeclinedPairs(lean);
        const long obj = lean.Register("Object");
        for (long type : types)
            for (long id = kFirstId; id <= kLastId; ++id) {
                if (id == 60) continue;
                std::vector<double> ref, got;
                const long refCode = reference.Read(refObj, type, s, id, ref);
                const long code = lean.Read(obj, type, s, id, got);
                if (code < 0 || refCode < 0 || kEstimatedWhenMissing.count({package, constant, id}) != 0) continue;
                for (size_t i = 0; i < got.size() && i < ref.size(); ++i) {
                    // The lacking compound's own entry may only be the marker.
                    if (!Usable(got[i]) || got[i] == ref[i] || std::fabs(got[i] - ref[i]) <= 1e-9 * std::fabs(ref[i]))
                        continue;
                    report.Add("made without " + std::string(constant),
                               package + " at " + s.name + " type " + std::to_string(type) + " id " +
                                   std::to_string(id) + " entry " + std::to_string(i) + ": " + Number(got[i]) +
                                   " against " + Number(ref[i]) + ", code " + std::to_string(code));
                    break;
                }
            }
        return clean;
    };
    for (const std::string& package : CreatablePackages()) {
        auto reference = std::make_unique<LeanCompound>(package, nullptr);
        if (!reference->Start()) continue;
        long refObj = reference->Register("Object");
        for (const char* constant : dropped) {
            LeanCompound lean(package, constant);
            if (compare(package, constant, *reference, refObj, lean)) continue;
            reference = std::make_unique<LeanCompound>(package, nullptr);
            if (!reference->Start()) break;
            refObj = reference->Register("Object");
        }
        for (const char* constant : added) {
            LeanCompound given(package, nullptr, constant);
            if (!given.Start()) continue;
            LeanCompound lean(package, constant, constant);
            compare(package, constant, given, given.Register("Object"), lean);
        }
    }
    EXPECT_EQ(report.Total(), 0) << report.Text();
    EXPECT_EQ(report.Unseen(), "") << "listed as made without a constant, no longer found";
    hosttest::Terminate();
}

}  // namespace read_contract_test
