// The vector forms of tovpkg.hpp against their C exports: output vectors come
// in empty or of any size and leave sized, with the values and code the C
// export gives with arrays of the right size; an input vector of a size the
// call cannot take is refused with the message the C export gives for that
// count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CxxHostSupport.h"
#include "tovpkg.hpp"

namespace {

// Both call styles act on this one singleton: handles obtained through it are passed by address to
// the C exports, so the two sides of a comparison see the same packages and objects. A call on one
// side that changes an object is therefore seen by the other.
CAPIInstance& Library() { return CAPIInstance::Instance(); }

// The order matters: the mole fractions in kGas pair with these names by position, and the fixture
// adds the compounds in this order.
const std::vector<std::string> kGasCompounds{"Methane", "Ethane", "Propane", "n-Butane"};
// One fraction per compound, summing to 1: 0.80 + 0.10 + 0.06 + 0.04. A compound added above needs
// its fraction here, and the literal sizes 4, 16 and 7 in the tests change with it.
const std::vector<double> kGas{0.80, 0.10, 0.06, 0.04};
constexpr double kFilled = 777.0;  // what an output vector held before the call

using cxxhosttest::Buffers;
using cxxhosttest::CMessage;
using cxxhosttest::Join;
using cxxhosttest::Outcome;

// The separator follows every name, so the number of entries shows in the text: {"a", "b"} gives
// "a;b;" and one empty name gives ";". A placeholder left over in an output list would show up as
// "x;". Texts() must keep the same format, since the two results are compared as strings.
std::string JoinNames(const std::vector<std::string>& v)
{
    std::string text;
    for (const std::string& s : v) text += s + ";";
    return text;
}

// The C side of the name lists, in the format of JoinNames(). The buffers are read as
// NUL-terminated texts, and a count of zero or less gives an empty string.
std::string Texts(const std::vector<char*>& pointers, long count)
{
    std::string text;
    // The count comes from the export, so it is also held to the number of buffers; the cast keeps
    // that comparison signed, as a negative count would turn into a huge one if compared unsigned.
    for (long k = 0; k < count && k < static_cast<long>(pointers.size()); ++k)
        text += std::string(pointers[static_cast<size_t>(k)]) + ";";
    return text;
}

// Gives each test a fresh package with four compounds, a defined feed and phase objects that
// already hold a flash result. googletest builds a new fixture object per test, so handles do not
// carry over, while the library behind them is process-wide and has to be reset by the calls here.
class VectorForms : public ::testing::Test {
protected:
    // The steps depend on each other: the package needs an initialized library, the feed needs its
    // compounds and its handle, and the flash needs the feed. A fatal assertion here makes
    // googletest skip the test body, so no test runs on a half-built state.
    void SetUp() override
    {
        std::string message;
        // Clears what an earlier test in the same process may have left. The code is not checked,
        // because there may be nothing to terminate.
        Library().TovTerminatePkg(message);
        ASSERT_EQ(Library().TovInitializePkg(message), 0) << message;
        ASSERT_EQ(Library().TovAddPkgFromName("Peng-Robinson", &pkg, message), 0) << message;
        // Unlike the neighbouring calls, which must answer 0, this one may also answer a positive
        // code.
        for (const std::string& name : kGasCompounds)
            ASSERT_GE(Library().TovAddCompound(pkg, name, message), 0) << message;
        // Registration writes the new handle through the pointer, so one loop fills the five
        // members. They have to be registered before the feed is defined and the flash is run
        // below.
        for (long* obj : {&feed, &vapour, &liquid, &solid, &second})
            ASSERT_EQ(Library().TovRegisterObject(pkg, "Object" + std::to_string(obj - &feed), obj, message), 0)
                << message;
        // Type 6 makes this object the feed, the phase type used for a whole rather than for one
        // phase. The fractions are passed as a bare pointer and must hold one entry per compound
        // added above.
        ASSERT_EQ(Library().TovDefineObject(pkg, &feed, 6, 3000.0, 230.0, kGas.data(), 0, message), 0) << message;
        // The objects hold a two-phase result for the reads of phases.
        std::vector<double> fractions, values;
        // One vapour and one liquid slot, with an empty id list, so no property values are asked
        // for; the call is made for what it leaves in the objects. Without it the rows that read
        // vapour and liquid directly would have no phase result to read.
        ASSERT_EQ(Library().TovEquilibriumObjectFlashWithProps(pkg, 0, 0, 1, 0, 0, feed, {vapour, liquid}, 0.0,
                                                               fractions, {}, values, 0, message),
                  0)
            << message;
    }
    // googletest runs this even after a failed SetUp, so it has to cope with a library that holds
    // no package; it leaves the code unchecked for that reason.
    void TearDown() override
    {
        std::string message;
        Library().TovTerminatePkg(message);
    }

    // -1 stands for a handle not yet given; SetUp replaces all six.
    long pkg = -1, feed = -1, vapour = -1, liquid = -1, solid = -1, second = -1;
};

// Each row pairs a call of the vector form with a reference call and turns both into an Outcome of
// code and joined values. Since the joined text covers the whole output vector, a wrong final size
// fails the comparison just as a wrong value does. The reference runs once, the vector form once
// per starting size.
TEST_F(VectorForms, EmptyOrMisSizedOutputsAreSizedAndOutcomeAsTheCExport)
{
    const long n = static_cast<long>(kGasCompounds.size());
    // Five ids with one value each, so a correctly sized value vector ends with five entries. None
    // of the starting sizes 0, 1 and 40 is right by chance.
    const std::vector<long> ids{-2, -1, 0, 3, 8};
    const long nIds = static_cast<long>(ids.size());
    // The C exports take their counts and flags by address, so the constants need names. si
    // selects unit set 2; sets 0 and 1 mean the internal units, so with 2 the comparison also
    // covers the unit conversion.
    const long zero = 0, one = 1, si = 2;
    // The slot order the flash calls expect here: the vapour first, then the one liquid.
    const std::vector<long> phases{vapour, liquid};
    // The lambdas in the rows capture the locals and the fixture by reference, so a row must not
    // outlive the test body.
    struct Row {
        const char* name;
        // The vector form, its outputs first holding `given` entries of kFilled.
        std::function<Outcome(size_t given)> vectorForm;
        // The C export (or, without one, the pointer form) with arrays of the right size.
        std::function<Outcome()> reference;
        // Rows leave this out when their reference has to succeed. Setting it to false lifts that
        // demand but does not require a failure.
        bool succeeds = true;
    };
    auto out = [](size_t given) { return std::vector<double>(given, kFilled); };
    using UnitMethod = long (CAPIInstance::*)(std::vector<long>&, std::string&);
    using UnitExport = long (*)(long*, long*, const long*, long*);
    // A unit list: its count first, then the ids.
    auto UnitList = [](const char* name, UnitMethod method, UnitExport cExport) {
        // method and cExport are captured by value on purpose: they are parameters of UnitList,
        // which has returned by the time the row runs, so a reference to them would dangle.
        return Row{name,
                   [method](size_t given) {
                       std::string m;
                       std::vector<long> v(given, 777);
                       // The elements of a braced list are evaluated from left to right, so the
                       // call fills v before Join(v) reads it. With parentheses the order would
                       // not be fixed and the old contents could be joined. The other rows written
                       // this way depend on the same rule.
                       return Outcome{(Library().*method)(v, m), Join(v)};
                   },
                   [cExport] {
                       long code = 0, count = 0, capacity = 0;
                       // A first call with capacity 0 and no array obtains the count; the vector
                       // is then sized from it and a second call fills it.
                       cExport(&count, nullptr, &capacity, &code);
                       std::vector<long> v(static_cast<size_t>(count));
                       capacity = count;
                       // Writes code again, so the Outcome reports the filling call and not the
                       // count query before it.
                       cExport(&count, v.data(), &capacity, &code);
                       return Outcome{code, Join(v)};
                   }};
    };
    auto outLong = [](size_t given) { return std::vector<long>(given, 777); };
    const std::vector<Row> rows{
        {"TovCompoundDoubleProperty",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             // Two blank-separated names ask for two values, so v must end with two entries
             // whether it came in with 0, 1 or 40.
             return Outcome{Library().TovCompoundDoubleProperty(pkg, "Ethane", "MolecularWeight CriticalTemperature",
                                                               v, m),
                           Join(v)};
         },
         [&] {
             long code = 0, count = 2;
             double v[2] = {};
             // This export takes the address of a pointer to the array, not the array itself,
             // hence the extra variable. The selected-compound export in the next row takes the
             // array directly.
             double* p = v;
             TovCompoundDoubleProperty(&pkg, "Ethane", "MolecularWeight CriticalTemperature", &p, &count, &code);
             return Outcome{code, Join(v, 2)};
         }},
        {"TovSelectedCompoundDoubleProperty",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             return Outcome{
                 Library().TovSelectedCompoundDoubleProperty(pkg, 2, "MolecularWeight CriticalTemperature", v, m),
                 Join(v)};
         },
         [&] {
             long code = 0, index = 2, count = 2;
             double v[2] = {};
             TovSelectedCompoundDoubleProperty(&pkg, &index, "MolecularWeight CriticalTemperature", v, &count, &code);
             return Outcome{code, Join(v, 2)};
         }},
        {"TovGetObjectDoubleArrayValue2",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             // Id 4 has one value per compound, so this read must leave four entries, unlike the
             // scalar ids in ids.
             return Outcome{Library().TovGetObjectDoubleArrayValue2(pkg, vapour, 4, v, 0, m), Join(v)};
         },
         [&] {
             long code = 0, id = 4, keep = 0, capacity = n;
             std::vector<double> v(static_cast<size_t>(n));
             TovGetObjectDoubleArrayValue2(&pkg, &vapour, &id, v.data(), &capacity, &keep, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovGetMultipleObjectDoubleValuesWithUnit",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             return Outcome{Library().TovGetMultipleObjectDoubleValuesWithUnit(pkg, liquid, ids, v, si, m), Join(v)};
         },
         [&] {
             long code = 0;
             // The export gets no separate capacity, just the id count, so the array must hold one
             // double for each id.
             std::vector<double> v(ids.size());
             TovGetMultipleObjectDoubleValuesWithUnit(&pkg, &liquid, &nIds, ids.data(), v.data(), &si, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovGetMultipleBulkObjectDoubleValues",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             // The fractions 0.3 and 0.7 are chosen for the test and are not the flash's own; they
             // pair with vapour and liquid by position and sum to 1. The reference must use the
             // same pair.
             return Outcome{Library().TovGetMultipleBulkObjectDoubleValues(pkg, 1, 0, 0, feed, phases, {0.3, 0.7}, ids,
                                                                          v, si, m),
                           Join(v)};
         },
         [&] {
             long code = 0;
             const double fractions[2] = {0.3, 0.7};
             std::vector<double> v(ids.size());
             TovGetMultipleBulkObjectDoubleValues(&pkg, &one, &zero, &zero, &feed, phases.data(), fractions, &nIds,
                                                  ids.data(), v.data(), &si, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovGetFugacityCoeff",
         [&](size_t given) {
             std::string m;
             // dN is handed over but left out of the joined result, because with flags 0 the
             // reference passes no array for it and there is nothing to compare it with.
             std::vector<double> z(kGas), lnPhi = out(given), dT = out(given), dP = out(given), dN = out(given);
             const long code = Library().TovGetFugacityCoeff(pkg, 0, 3000.0, 230.0, 0, z, lnPhi, dT, dP, dN, 0, m);
             return Outcome{code, Join(lnPhi) + Join(dT) + Join(dP)};
         },
         [&] {
             long code = 0, flags = 0, type = 0, size = n;
             const double P = 3000.0, T = 230.0;
             std::vector<double> lnPhi(4), dT(4), dP(4);
             TovGetFugacityCoeff(&pkg, &flags, &P, &T, &type, kGas.data(), lnPhi.data(), dT.data(), dP.data(),
                                 nullptr, &size, &code);
             return Outcome{code, Join(lnPhi) + Join(dT) + Join(dP)};
         }},
        {"TovGetFugacityCoeff with the composition derivatives",
         [&](size_t given) {
             std::string m;
             std::vector<double> z(kGas), lnPhi = out(given), dT = out(given), dP = out(given), dN = out(given);
             // Flag 8 asks for the composition derivatives too, so dN joins the comparison and
             // must come out as the full matrix of 4 x 4 = 16 entries, while the other three keep
             // 4.
             const long code = Library().TovGetFugacityCoeff(pkg, 8, 3000.0, 230.0, 1, z, lnPhi, dT, dP, dN, 0, m);
             return Outcome{code, Join(lnPhi) + Join(dT) + Join(dP) + Join(dN)};
         },
         [&] {
             // With the derivatives the size argument is that of the matrix, n * n = 16, and not
             // the compound count 4 passed in the row above.
             long code = 0, flags = 8, type = 1, size = n * n;
             const double P = 3000.0, T = 230.0;
             std::vector<double> lnPhi(4), dT(4), dP(4), dN(16);
             TovGetFugacityCoeff(&pkg, &flags, &P, &T, &type, kGas.data(), lnPhi.data(), dT.data(), dP.data(),
                                 dN.data(), &size, &code);
             return Outcome{code, Join(lnPhi) + Join(dT) + Join(dP) + Join(dN)};
         }},
        {"TovGetObjectDoubleArrayValuedT",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             return Outcome{Library().TovGetObjectDoubleArrayValuedT(pkg, vapour, 4, v, m), Join(v)};
         },
         [&] {
             long code = 0, id = 4, count = n;
             std::vector<double> v(4);
             TovGetObjectDoubleArrayValuedT(&pkg, &vapour, &id, v.data(), &count, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovGetObjectDoubleArrayValuedP",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             return Outcome{Library().TovGetObjectDoubleArrayValuedP(pkg, liquid, 4, v, m), Join(v)};
         },
         [&] {
             long code = 0, id = 4, count = n;
             std::vector<double> v(4);
             TovGetObjectDoubleArrayValuedP(&pkg, &liquid, &id, v.data(), &count, &code);
             return Outcome{code, Join(v)};
         }},
        {"TovEquilibriumObjectFlashWithProps",
         [&](size_t given) {
             std::string m;
             std::vector<double> fractions = out(given), values = out(given);
             // The two outputs have different right sizes, 2 for the phases and 5 for the ids, yet
             // both start at the same given size. The flash also rewrites the vapour and liquid
             // objects; repeating it is harmless to later rows because the feed stays the same.
             const long code = Library().TovEquilibriumObjectFlashWithProps(pkg, 0, 0, 1, 0, 0, feed, phases, 0.0,
                                                                            fractions, ids, values, si, m);
             return Outcome{code, Join(fractions) + Join(values)};
         },
         [&] {
             long code = 0;
             // The literal sizes follow phases and ids: two fractions and five values. A longer
             // list above needs larger arrays here.
             double fractions[2] = {}, values[5] = {};
             TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases.data(),
                                                fractions, &nIds, ids.data(), values, &si, &code);
             return Outcome{code, Join(fractions, 2) + Join(values, 5)};
         }},
        {"TovEquilibriumObjectFlashWithPhaseProps",
         [&](size_t given) {
             std::string m;
             std::vector<double> fractions = out(given), values = out(given);
             // Four slots with the solid in front of the vapour, then two liquids. The order
             // differs from the two-slot list in phases, and the reference has to name the objects
             // in the same order.
             const long code = Library().TovEquilibriumObjectFlashWithPhaseProps(
                 pkg, 0, 0, 2, 1, 0, feed, {solid, vapour, liquid, second}, 0.0, fractions, ids, values, si, m);
             return Outcome{code, Join(fractions) + Join(values)};
         },
         [&] {
             std::string m;
             const long objects[4] = {solid, vapour, liquid, second};
             // The value array is 5 * (4 + 5 + 1) + 2 = 52 entries long. That is more than the
             // largest starting size of 40, so in this row the vector form has to grow its output
             // in all three passes.
             std::vector<double> fractions(4), values(static_cast<size_t>(5 * (n + nIds + 1) + 2));
             const long code = Library().TovEquilibriumObjectFlashWithPhaseProps(
                 pkg, 0, 0, 2, 1, 0, feed, objects, fractions.data(), nIds, ids.data(), values.data(), si, m);
             return Outcome{code, Join(fractions) + Join(values)};
         }},
        {"TovEquilibriumObjectRxnFlash",
         [&](size_t given) {
             std::string m;
             std::vector<double> fractions = out(given);
             double total = 0.0;
             const long code =
                 Library().TovEquilibriumObjectRxnFlash(pkg, 0, 0, 1, 0, 0, feed, phases, 0.0, fractions, &total, m);
             // The total is a plain double passed by address, not a sized output; it is joined as
             // a one-element array so that it takes part in the comparison.
             return Outcome{code, Join(fractions) + Join(&total, 1)};
         },
         [&] {
             long code = 0;
             double fractions[2] = {}, total = 0.0;
             TovEquilibriumObjectRxnFlash(&pkg, &zero, &zero, &one, &zero, &zero, &feed, phases.data(), fractions,
                                          &total, &code);
             return Outcome{code, Join(fractions, 2) + Join(&total, 1)};
         }},
        {"TovGetRxnCoeffs",
         [&](size_t given) {
             std::string m;
             std::vector<double> v = out(given);
             return Outcome{Library().TovGetRxnCoeffs(pkg, 0, v, m), Join(v)};
         },
         [&] {
             long code = 0, id = 0, count = 0;
             std::vector<double> v(4);
             TovGetRxnCoeffs(&pkg, &id, &count, v.data(), &code);
             // The count is used after a success alone; after a failure the vector is emptied, so
             // a count that was not set cannot shape the result.
             v.resize(static_cast<size_t>(code >= 0 ? count : 0));
             return Outcome{code, Join(v)};
         },
         false},  // a package without reactions: both fail alike
        {"TovEnvelop",
         [&](size_t given) {
             std::string m;
             std::vector<double> points = out(given);
             long items = 0;
             const long code = Library().TovEnvelop(pkg, feed, {}, 0.0, 200, points, &items, m);
             // The item count is put in front because the values alone do not show the shape: 84
             // numbers could be 12 points of 7 items or 14 points of 6.
             return Outcome{code, std::to_string(items) + ": " + Join(points)};
         },
         [&] {
             // items and count go in as the room available, 4 + 3 = 7 items for 200 points, and
             // are read again after the call. The array is therefore allocated from the values
             // before the call, 1400 doubles.
             long code = 0, items = n + 3, count = 200;
             const double beta = 0.0;
             std::vector<double> points(static_cast<size_t>(items * count));
             TovEnvelop(&pkg, &feed, &zero, nullptr, &beta, &items, &count, points.data(), &code);
             // Cuts the array to what was written: if count came back as 50, 7 * 50 = 350 values
             // would stay and the unused tail would not be compared.
             points.resize(static_cast<size_t>(items * count));
             return Outcome{code, std::to_string(items) + ": " + Join(points)};
         }},
        {"TovSpinodalCurve",
         [&](size_t given) {
             std::string m;
             std::vector<double> p = out(given), v = out(given), t = out(given);
             std::vector<long> codes = outLong(given);
             const long code =
                 Library().TovSpinodalCurve(pkg, 2, 1.0, 0, kGas.data(), 40, p, v, t, codes, 0, m);
             return Outcome{code, Join(p) + Join(v) + Join(t) + Join(codes)};
         },
         [&] {
             // points is capacity on the way in and the number of points on the way out; the four
             // arrays are shortened to it together, as they run in parallel.
             long code = 0, points = 40, flags = 2;
             const double step = 1.0;
             std::vector<double> p(40), v(40), t(40);
             std::vector<long> codes(40);
             TovSpinodalCurve(&pkg, &flags, &step, &zero, kGas.data(), &points, p.data(), v.data(), t.data(),
                              codes.data(), &zero, &code);
             for (auto* a : {&p, &v, &t}) a->resize(static_cast<size_t>(points));
             codes.resize(static_cast<size_t>(points));
             return Outcome{code, Join(p) + Join(v) + Join(t) + Join(codes)};
         }},
        UnitList("TovGetUnitSets", &CAPIInstance::TovGetUnitSets, TovGetUnitSets),
        UnitList("TovGetUnitTypes", &CAPIInstance::TovGetUnitTypes, TovGetUnitTypes),
        {"TovSelectedCompoundNames",
         [&](size_t given) {
             std::string m;
             std::vector<std::string> names(given, "x");
             return Outcome{Library().TovSelectedCompoundNames(pkg, names, m), JoinNames(names)};
         },
         [&] {
             // Eight buffers of 64 characters are more than four names need. got tells how many
             // were written, and Texts() stops there, so the spare buffers do not enter the
             // result.
             long code = 0, count = 8, size = 64, got = 0;
             std::vector<std::vector<char>> storage;
             auto buffers = Buffers(storage, 8, 64);
             TovSelectedCompoundNames(&pkg, buffers.data(), &count, &size, &got, &code);
             return Outcome{code, Texts(buffers, got)};
         }},
        {"TovGetPackageInfo",
         [&](size_t given) {
             std::string m;
             std::vector<std::string> lines(given, "x");
             return Outcome{Library().TovGetPackageInfo(lines, m), JoinNames(lines)};
         },
         [&] {
             // Room for 64 lines of 256 characters each; count then limits what is joined.
             long code = 0, capacity = 64, length = 256, count = 0;
             std::vector<std::vector<char>> storage;
             auto buffers = Buffers(storage, 64, 256);
             TovGetPackageInfo(buffers.data(), &capacity, &length, &count, &code);
             return Outcome{code, Texts(buffers, count)};
         }},
    };
    for (const Row& row : rows) {
        // The reference runs before the vector form, so its outcome is already copied when the
        // later calls change the library's objects and messages.
        const Outcome reference = row.reference();
        // Without this demand a row whose two sides both fail with one code would pass without
        // comparing a single value.
        if (row.succeeds) {
            EXPECT_GE(reference.code, 0) << row.name << ": " << CMessage();
        }
        // After a failure no value is to be used: the codes agree.
        for (const size_t given : {size_t{0}, size_t{1}, size_t{40}}) {
            const Outcome answer = row.vectorForm(given);
            // Decided by the code the reference gave, not by succeeds, so a row marked false still
            // has its values compared should its reference succeed.
            if (reference.code < 0) {
                EXPECT_EQ(answer.code, reference.code) << row.name << ", outputs of " << given;
            } else {
                EXPECT_EQ(answer, reference) << row.name << ", outputs of " << given;
            }
        }
    }
}

// Here the text of an Outcome is the error message instead of joined values, so each row checks
// that both ways of calling refuse the count with the same code and the same words.
TEST_F(VectorForms, InputsOfAWrongSizeAreRefusedAsByTheCExport)
{
    const long zero = 0;
    // The C export (or pointer form) of the vector form's name with counts it
    // cannot take.
    const auto FlashThroughC = [&](const char* name, long liq, long others) {
        long code = 0;
        std::string m;
        const long objs[2] = {vapour, liquid};
        double fractions[2] = {}, moles = 0.0, values[16] = {};
        // Made a std::string so that == compares the characters; on two const char* it would
        // compare addresses. A name other than "WithProps" or "Rxn" ends in the last branch.
        const std::string form = name;
        if (form == "WithProps")
            TovEquilibriumObjectFlashWithProps(&pkg, &zero, &zero, &liq, &zero, &others, &feed, objs, fractions,
                                               &zero, nullptr, values, &zero, &code);
        else if (form == "Rxn")
            TovEquilibriumObjectRxnFlash(&pkg, &zero, &zero, &liq, &zero, &others, &feed, objs, fractions, &moles,
                                         &code);
        else  // no C export: the pointer form
            return Outcome{Library().TovEquilibriumObjectFlashWithPhaseProps(pkg, 0, 0, liq, 0, others, feed, objs,
                                                                             fractions, 0, nullptr, values, 0, m),
                           m};
        // The C exports hand back just a code, so their message is fetched separately, before
        // another library call can replace it. The pointer form above returns its own message in
        // m.
        return Outcome{code, CMessage()};
    };
    struct Row {
        const char* name;
        std::function<Outcome()> vectorForm;  // the message it gives
        std::function<Outcome()> cExport;     // the same count through the C export
    };
    const std::vector<Row> rows{
        {"TovGetFugacityCoeff, three mole fractions for four compounds",
         [&] {
             std::string m;
             std::vector<double> z{0.5, 0.3, 0.2}, lnPhi, dT, dP, dN;
             return Outcome{Library().TovGetFugacityCoeff(pkg, 8, 3000.0, 230.0, 0, z, lnPhi, dT, dP, dN, 16, m), m};
         },
         [&] {
             long code = 0, flags = 8, type = 0, size = 3;
             const double P = 3000.0, T = 230.0, z[3] = {0.5, 0.3, 0.2};
             // One array can serve as all four outputs, because the call is expected to be refused
             // and nothing is read back from it.
             double out[16] = {};
             TovGetFugacityCoeff(&pkg, &flags, &P, &T, &type, z, out, out, out, out, &size, &code);
             return Outcome{code, CMessage()};
         }},
        {"TovLetObjectDoubleArrayValue2, two mole fractions for four compounds",
         [&] {
             std::string m;
             return Outcome{Library().TovLetObjectDoubleArrayValue2(pkg, feed, -4, std::vector<double>{0.5, 0.5}, m), m};
         },
         [&] {
             long code = 0, id = -4, count = 2;
             const double z[2] = {0.5, 0.5};
             TovLetObjectDoubleArrayValue2(&pkg, &feed, &id, z, &count, &code);
             return Outcome{code, CMessage()};
         }},
        {"TovAddAggregatePkgFromId, no ids",
         [&] {
             std::string m;
             long handle = -1;
             return Outcome{Library().TovAddAggregatePkgFromId(std::vector<long>{}, &handle, m), m};
         },
         [&] {
             long code = 0, handle = -1;
             // C++ has no arrays of length zero, so one unused id stands in. The pointer is valid,
             // which leaves the count of zero as the reason for the refusal.
             const long ids[1] = {0};
             TovAddAggregatePkgFromId(ids, &handle, &zero, &code);
             return Outcome{code, CMessage()};
         }},
        // A phase count past the ceiling is judged before the list is sized
        // from it (LONG_MAX plus the vapour slot would overflow).
        {"TovEquilibriumObjectFlashWithProps, LONG_MAX liquids",
         [&] {
             std::string m;
             std::vector<double> fractions, values;
             return Outcome{Library().TovEquilibriumObjectFlashWithProps(pkg, 0, 0, LONG_MAX, 0, 0, feed,
                                                                          {vapour, liquid}, 0.0, fractions, {}, values,
                                                                          0, m),
                            m};
         },
         [&] { return FlashThroughC("WithProps", LONG_MAX, 0); }},
        {"TovEquilibriumObjectRxnFlash, LONG_MAX further phases",
         [&] {
             std::string m;
             std::vector<double> fractions;
             return Outcome{Library().TovEquilibriumObjectRxnFlash(pkg, 0, 0, 1, 0, LONG_MAX, feed, {vapour, liquid},
                                                                    0.0, fractions, nullptr, m),
                            m};
         },
         [&] { return FlashThroughC("Rxn", 1, LONG_MAX); }},
        {"TovEquilibriumObjectFlashWithPhaseProps, LONG_MAX liquids",
         [&] {
             std::string m;
             std::vector<double> fractions, values;
             return Outcome{Library().TovEquilibriumObjectFlashWithPhaseProps(pkg, 0, 0, LONG_MAX, 0, 0, feed,
                                                                               {vapour, liquid}, 0.0, fractions, {},
                                                                               values, 0, m),
                            m};
         },
         [&] { return FlashThroughC("PhaseProps", LONG_MAX, 0); }},
        {"TovGetMultipleBulkObjectDoubleValues, LONG_MAX liquids",
         [&] {
             std::string m;
             std::vector<double> values;
             // The empty fraction list corresponds to the null pointer in the C call. The single
             // id is valid on both sides, so the liquid count is the one argument out of range.
             return Outcome{Library().TovGetMultipleBulkObjectDoubleValues(pkg, LONG_MAX, 0, 0, feed, {vapour, liquid},
                                                                            {}, {-1}, values, 0, m),
                            m};
         },
         [&] {
             long code = 0;
             const long liq = LONG_MAX, others = 0, n = 1, id = -1, unitSet = 0;
             const long objs[2] = {vapour, liquid};
             double value = 0.0;
             TovGetMultipleBulkObjectDoubleValues(&pkg, &liq, &zero, &others, &feed, objs, nullptr, &n, &id, &value,
                                                  &unitSet, &code);
             return Outcome{code, CMessage()};
         }},
    };
    for (const Row& row : rows) {
        // The C side runs first and its message is copied into the Outcome, so the call of the
        // vector form cannot overwrite it.
        const Outcome cExport = row.cExport();
        // Two equal successes would satisfy the comparison below, so the refusal itself is
        // demanded separately.
        EXPECT_LT(cExport.code, 0) << row.name;
        EXPECT_EQ(row.vectorForm(), cExport) << row.name;
    }
}

}  // namespace
