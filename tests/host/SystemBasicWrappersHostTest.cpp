// A BASIC-style host, in process: the wrappers with numbers by value and
// arrays built as safe arrays in variants by the library's own helpers.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostSessionSupport.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"

namespace {

using hosttest::Message;

// Owns a safe array and gives it as a variant.
class WrappedArray {
public:
    // Puts the values in one at a time, at the array's own indexes: with lower 1 and ten values,
    // these run from 1 to 10. The size passed to the create call is a count, not an upper bound.
    static WrappedArray Doubles(long lower, const std::vector<double>& values)
    {
        WrappedArray a(TovSafeArrayCreateDoubles(lower, static_cast<long>(values.size())), TOV_VT_R8);
        for (size_t i = 0; i < values.size(); ++i) {
            const long index = lower + static_cast<long>(i);
            // The put takes the address of the element. A refused index is reported as a test
            // failure, but the array is still returned.
            EXPECT_EQ(TovSafeArrayPutElement(a.array_, &index, &values[i]), 0);
        }
        return a;
    }
    // The element type is int32_t to match TOV_VT_I4; a vector of long would hand over 8-byte
    // elements on 64-bit Linux.
    static WrappedArray Integers(const std::vector<int32_t>& values)
    {
        WrappedArray a(TovSafeArrayCreateIntegers(0, static_cast<long>(values.size())), TOV_VT_I4);
        for (size_t i = 0; i < values.size(); ++i) {
            const long index = static_cast<long>(i);
            EXPECT_EQ(TovSafeArrayPutElement(a.array_, &index, &values[i]), 0);
        }
        return a;
    }
    static WrappedArray Texts(const std::vector<std::string>& texts)
    {
        WrappedArray a(TovSafeArrayCreateWideStrings(0, static_cast<long>(texts.size())), TOV_VT_BSTR);
        for (size_t i = 0; i < texts.size(); ++i) {
            const long index = static_cast<long>(i);
            // The wide string is a temporary of this loop and is freed straight after the put, so
            // the code counts on the array keeping a text of its own. For this element type the
            // put is given the string itself, not the address of the variable.
            TovWideString w = TovWideStringFromUtf8(texts[i].c_str());
            EXPECT_EQ(TovSafeArrayPutElement(a.array_, &index, w), 0);
            TovWideStringFree(w);
        }
        return a;
    }
    // Leaves the source with a null array, so that only one of the two objects destroys it.
    // Declaring the move also removes the implicit copy, which would have led to a double destroy.
    // The ref_ member is not carried over; Reference() fills it anew on each call.
    WrappedArray(WrappedArray&& other) noexcept : array_(other.array_), type_(other.type_) { other.array_ = nullptr; }
    ~WrappedArray() { TovSafeArrayDestroy(array_); }

    // The variant is handed out without being cleared anywhere here; the destructor alone destroys
    // the array. The WrappedArray must therefore outlive the call that receives the variant.
    TovVariant Value() const
    {
        TovVariant v;
        TovVariantFromArray(&v, array_, type_);
        return v;
    }
    // For arrays the callee writes into: the variant refers to the array_ pointer of this object,
    // so results can be read back with At(). The variant is a member because its address is
    // returned, and it must not be used once the object has been moved or destroyed.
    TovVariant* Reference()
    {
        TovVariantFromArrayRef(&ref_, &array_, type_);
        return &ref_;
    }
    // The index is in the array's own bounds, so the tenth element of an array with lower bound 1
    // is At(10). If the get fails, the test fails and -7.0 comes back.
    double At(long index) const
    {
        double value = -7.0;
        EXPECT_EQ(TovSafeArrayGetElement(array_, &index, &value), 0);
        return value;
    }

private:
    // Private, so that the type is paired with the matching create call in the three factories
    // alone.
    WrappedArray(TovSafeArray* array, uint16_t type) : array_(array), type_(type) {}
    TovSafeArray* array_;
    uint16_t type_;
    TovVariant ref_{};
};

// Each test gets a fresh session with one Peng-Robinson package, three compounds and two
// registered objects. The wrappers under test take the handles by value, while Composition() reads
// back through the plain export, so a stored result is checked without going through the wrapper
// again.
class HostBasicWrappers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends a session that an earlier test may have left open before a new one is started.
        hosttest::Terminate();
        long code = -1;
        ASSERT_EQ(VBInitializePkg(&code), 0) << Message();
        ASSERT_EQ(VBAddPkgFromName("Peng-Robinson", &pkg), 0) << Message();
        // The order fixes the positions the tests use later: Methane is 0, Ethane 1 and Propane 2,
        // so the next compound added becomes 3.
        for (const char* name : {"Methane", "Ethane", "Propane"}) ASSERT_EQ(VBAddCompound(pkg, name), 0) << name;
        ASSERT_EQ(VBRegisterObject(pkg, "A", &a), 0);
        ASSERT_EQ(VBRegisterObject(pkg, "B", &b), 0);
    }
    void TearDown() override { VBTerminatePkg(); }

    // Returns the wrapper's code unchecked, because some tests expect a refusal. The array lives
    // until the call has returned, which the variant needs.
    long Define(long& obj, long lower, const std::vector<double>& z, long phaseType = 6)
    {
        WrappedArray composition = WrappedArray::Doubles(lower, z);
        return VBDefineObject(pkg, &obj, phaseType, 2000.0, 250.0, composition.Value(), 0);
    }

    std::vector<double> Composition(long obj)
    {
        // Filled with -1.0, so a read that writes nothing cannot pass for a composition. The code
        // of the read is not looked at; the comparison of the numbers does that work.
        std::vector<double> z(3, -1.0);
        const long id = -4, size = 3, keep = 0;
        long code = 0;
        TovGetObjectDoubleArrayValue2(&pkg, &obj, &id, z.data(), &size, &keep, &code);
        return z;
    }

    long pkg = -1, a = -1, b = -1;
};

TEST_F(HostBasicWrappers, DefineObjectReadsTheCompositionFromItsLowerBound)
{
    ASSERT_EQ(Define(a, 1, {0.5, 0.3, 0.2}), 0) << Message();
    EXPECT_EQ(Composition(a), (std::vector<double>{0.5, 0.3, 0.2}));

    // 1025 values are refused as a whole instead of being cut to the three the package has
    // compounds for.
    EXPECT_EQ(Define(a, 0, std::vector<double>(1025, 0.001)), TOV_E_FAIL);
    EXPECT_NE(Message().find("exchange buffer"), std::string::npos);
    // Fewer values than compounds: nothing from an earlier call fills the gap.
    EXPECT_EQ(Define(a, 0, {0.9, 0.1}), TOV_E_FAIL);
    // After both refusals the object still holds the composition of the first call, so a refused
    // definition changes nothing.
    EXPECT_EQ(Composition(a), (std::vector<double>{0.5, 0.3, 0.2}));
}

TEST_F(HostBasicWrappers, GibbsCurveIsCutToTheBufferAndToTheArrays)
{
    ASSERT_EQ(Define(a, 0, {0.9, 0.05, 0.05}), 0);
    ASSERT_EQ(Define(b, 0, {0.05, 0.05, 0.9}), 0);
    // The arrays are longer than the 341 points that come back and are filled with -7.0, so the
    // first element past the curve shows whether more was written.
    WrappedArray x = WrappedArray::Doubles(0, std::vector<double>(400, -7.0));
    WrappedArray gv = WrappedArray::Doubles(0, std::vector<double>(400, -7.0));
    WrappedArray gl = WrappedArray::Doubles(0, std::vector<double>(400, -7.0));
    long n = 500;
    ASSERT_EQ(VBGibbsCurve(pkg, a, b, &n, 0.0, 1.0, x.Reference(), gv.Reference(), gl.Reference()), 0) << Message();
    EXPECT_EQ(n, 341);
    // Point 340 is the last of the 341 and lies at the end of the range: when the internal buffer
    // sets the limit, the grid is spread anew over 0 to 1.
    EXPECT_DOUBLE_EQ(x.At(340), 1.0);
    EXPECT_EQ(x.At(341), -7.0);

    WrappedArray x10 = WrappedArray::Doubles(1, std::vector<double>(10, -7.0));
    WrappedArray v10 = WrappedArray::Doubles(1, std::vector<double>(10, -7.0));
    WrappedArray l10 = WrappedArray::Doubles(1, std::vector<double>(10, -7.0));
    n = 50;
    ASSERT_EQ(VBGibbsCurve(pkg, a, b, &n, 0.0, 1.0, x10.Reference(), v10.Reference(), l10.Reference()), 0);
    EXPECT_EQ(n, 10);
    // When the arrays set the limit, the grid stays that of the 50 points asked for and only its
    // start is copied. The step is 1/49, so the tenth point lies at 9/49, about 0.184, and not at
    // 1.0.
    EXPECT_DOUBLE_EQ(x10.At(10), 9.0 / 49.0) << "the step of 50 points";

    // A single point leaves no interval to divide, since n - 1 is 0, and the call must answer with
    // a negative code.
    n = 1;
    EXPECT_LT(VBGibbsCurve(pkg, a, b, &n, 0.0, 1.0, x10.Reference(), v10.Reference(), l10.Reference()), 0);
}

TEST_F(HostBasicWrappers, DoublePropertiesCopyWhatFits)
{
    WrappedArray two = WrappedArray::Doubles(0, {-7.0, -7.0});
    const char* names = "CriticalTemperature CriticalPressure AcentricFactor";
    // Three properties are asked for with room for two: the call succeeds and the third value is
    // dropped.
    EXPECT_EQ(VBCompoundDoubleProperty(pkg, "Methane", names, two.Reference(), 3), 0) << Message();
    EXPECT_NEAR(two.At(0), 190.6, 0.5);
    EXPECT_GT(two.At(1), 4000.0);
    // Position 2 is Propane, and the same array is used again, so 369.8 also proves that Methane's
    // value was replaced.
    EXPECT_EQ(VBSelectedCompoundDoubleProperty(pkg, 2, names, two.Reference(), 3), 0) << Message();
    EXPECT_NEAR(two.At(0), 369.8, 0.5);
    // A count of 2000 is refused outright, unlike a count that is merely larger than the array.
    EXPECT_EQ(VBSelectedCompoundDoubleProperty(pkg, 2, names, two.Reference(), 2000), TOV_E_FAIL);

    // A position outside the package's compounds: the marker for every name
    // and the code that says so, by the wrapper as by the export it calls.
    for (const long outside : {-1L, LONG_MIN, 3L}) {
        SCOPED_TRACE(outside);
        WrappedArray marks = WrappedArray::Doubles(0, {-7.0, -7.0});
        EXPECT_EQ(VBSelectedCompoundDoubleProperty(pkg, outside, names, marks.Reference(), 2), TOV_S_MISSING_ENTRIES)
            << Message();
        // The same request goes straight to the export, so that wrapper and export are held to the
        // same code and the same marker. Both start from -7.0, which shows that the marker was
        // really written.
        double direct[2] = {-7.0, -7.0};
        const long count = 2;
        long code = -1;
        TovSelectedCompoundDoubleProperty(&pkg, &outside, names, direct, &count, &code);
        EXPECT_EQ(code, TOV_S_MISSING_ENTRIES);
        for (long i = 0; i < 2; ++i) {
            EXPECT_EQ(marks.At(i), -12321.0);
            EXPECT_EQ(direct[i], -12321.0);
        }
    }
}

TEST_F(HostBasicWrappers, GeneralCompoundTakesTheCountedTexts)
{
    WrappedArray textNames = WrappedArray::Texts({"Name", "CASN", "ChemicalFamily"});
    WrappedArray textValues = WrappedArray::Texts({"Hypo", "1-1-1", "Oddity"});
    // An empty array of doubles stands in for the integer names and values. Their count is 0, and
    // the call is expected to accept them although the element type would not fit.
    WrappedArray none = WrappedArray::Doubles(0, {});
    WrappedArray realNames = WrappedArray::Texts({"MolecularWeight", "NormalBoilingPoint", "CriticalTemperature",
                                    "CriticalPressure", "AcentricFactor"});
    WrappedArray reals = WrappedArray::Doubles(0, {100.0, 370.0, 540.0, 2700.0, 0.35});
    // The count of 2 takes Name and CASN and leaves out the third pair, although the arrays hold
    // it. The five real values are matched to their names by position.
    ASSERT_EQ(VBAddGeneralCompound(pkg, 2, textNames.Value(), textValues.Value(), 0, none.Value(), none.Value(), 5,
                                   realNames.Value(), reals.Value()),
              0)
        << Message();
    long count = 0;
    ASSERT_EQ(VBGetSelectedCompoundCount(pkg, &count), 0);
    EXPECT_EQ(count, 4);
    char family[64] = {};
    // The three compounds of the fixture come first, so the new one is at position 3.
    VBSelectedCompoundStringProperty(pkg, 3, "ChemicalFamily", family, sizeof family);
    EXPECT_STRNE(family, "Oddity") << "the third text was not counted";
}

// Arrays whose elements are not what the wrapper reads are refused before
// any element is read.
TEST_F(HostBasicWrappers, ArraysOfTheWrongElementTypeAreRefused)
{
    WrappedArray doubles = WrappedArray::Doubles(0, {1.0, 2.0, 3.0});
    WrappedArray integers = WrappedArray::Integers({1, 2, 3});
    WrappedArray texts = WrappedArray::Texts({"Name", "CASN", "ChemicalFamily"});
    // Each of the three calls gives a count of 3 to just one pair of arrays and 0 to the others,
    // so the refusal can only come from that pair. Here the text names are doubles.
    EXPECT_EQ(VBAddGeneralCompound(pkg, 3, doubles.Value(), texts.Value(), 0, texts.Value(), integers.Value(), 0,
                                   texts.Value(), doubles.Value()),
              TOV_E_INVALIDARG);
    EXPECT_NE(Message().find("text name"), std::string::npos) << Message();
    // The integer values are doubles here.
    EXPECT_EQ(VBAddGeneralCompound(pkg, 0, texts.Value(), texts.Value(), 3, texts.Value(), doubles.Value(), 0,
                                   texts.Value(), doubles.Value()),
              TOV_E_INVALIDARG);
    // The real values are texts here.
    EXPECT_EQ(VBAddGeneralCompound(pkg, 0, texts.Value(), texts.Value(), 0, texts.Value(), integers.Value(), 3,
                                   texts.Value(), texts.Value()),
              TOV_E_INVALIDARG);
    long count = 0;
    ASSERT_EQ(VBGetSelectedCompoundCount(pkg, &count), 0);
    // Still the three compounds of the fixture: no refused call left a partly built compound
    // behind.
    EXPECT_EQ(count, 3);

    ASSERT_EQ(Define(a, 0, {0.5, 0.3, 0.2}), 0) << Message();
    // Integers are refused rather than converted to doubles, even though the numbers would fit.
    EXPECT_EQ(VBDefineObject(pkg, &a, 6, 2000.0, 250.0, integers.Value(), 0), TOV_E_INVALIDARG);
    EXPECT_EQ(VBDefineObject(pkg, &a, 6, 2000.0, 250.0, texts.Value(), 0), TOV_E_INVALIDARG);
    EXPECT_EQ(Composition(a), (std::vector<double>{0.5, 0.3, 0.2}));
    // The same check for an array passed by reference, which the wrapper would write into.
    EXPECT_EQ(VBSelectedCompoundDoubleProperty(pkg, 0, "MolecularWeight", texts.Reference(), 1), TOV_E_INVALIDARG);
    long points = 3;
    // Only the first array has the wrong type; the other two are proper doubles.
    EXPECT_EQ(VBGibbsCurve(pkg, a, b, &points, 0.0, 1.0, integers.Reference(), doubles.Reference(),
                           doubles.Reference()),
              TOV_E_INVALIDARG);
}

// Each call has its own exchange buffers: two threads defining objects of
// their own packages read back exactly what they wrote.
TEST_F(HostBasicWrappers, ThreadsDefiningObjectsNeverSeeEachOthersNumbers)
{
    constexpr int kCalls = 10000;
    // Works on a package and an object of its own and records each composition as read back. On a
    // failure it returns early, which shows as a list that is too short. The same seed gives the
    // same sequence of numbers.
    auto run = [](int seed, std::vector<std::vector<double>>& seen) {
        long own = -1, obj = -1;
        if (VBAddPkgFromName("Peng-Robinson", &own) != 0) return;
        for (const char* name : {"Methane", "Ethane", "Propane"}) VBAddCompound(own, name);
        VBRegisterObject(own, "T", &obj);
        for (int k = 0; k < kCalls; ++k) {
            // The remainder runs from 0 to 96, so first stays between 0.1 and about 0.89 and the
            // three fractions are positive. At k = 0, seed 0 gives 0.1 and seed 50 gives about
            // 0.512, so the two threads write different numbers at the same step.
            const double first = 0.1 + 0.8 * ((k * 7 + seed) % 97) / 97.0;
            WrappedArray composition = WrappedArray::Doubles(0, {first, (1.0 - first) / 2.0, (1.0 - first) / 2.0});
            if (VBDefineObject(own, &obj, 6, 2000.0, 250.0, composition.Value(), 0) != 0) return;
            std::vector<double> z(3, -1.0);
            const long id = -4, size = 3, keep = 0;
            long code = 0;
            TovGetObjectDoubleArrayValue2(&own, &obj, &id, z.data(), &size, &keep, &code);
            seen.push_back(z);
        }
    };
    std::vector<std::vector<double>> serialOne, serialTwo, one, two;
    // The serial runs give the reference. The threaded runs repeat the same arithmetic, so the
    // doubles can be compared exactly.
    run(0, serialOne);
    run(50, serialTwo);
    ASSERT_EQ(serialOne.size(), static_cast<size_t>(kCalls)) << Message();
    // std::thread copies its arguments; std::ref lets each thread fill its own vector out here.
    // Both must be joined before the vectors are read.
    std::thread t1(run, 0, std::ref(one));
    std::thread t2(run, 50, std::ref(two));
    t1.join();
    t2.join();
    EXPECT_EQ(one, serialOne);
    EXPECT_EQ(two, serialTwo);
}

TEST(HostWideStrings, CutsNeverSplitACharacterAndAlwaysTerminate)
{
    // 48 ASCII bytes, then a two-byte character at bytes 49 and 50.
    const std::string name = std::string(48, 'n') + "\xC3\xA9" + std::string(10, 'x');
    TovWideString w = TovWideStringFromUtf8(name.c_str());
    // The text has 48 + 1 + 10 = 59 characters of two bytes each in the wide string, while in
    // UTF-8 it takes 60 bytes.
    EXPECT_EQ(TovWideStringByteLength(w), 2u * 59u);
    // Of the 50 bytes one is for the terminator, leaving 49. The two-byte character would need
    // bytes 49 and 50, so the cut falls before it and 48 bytes are written.
    char cut[50];
    std::memset(cut, '#', sizeof cut);
    EXPECT_EQ(TovWideStringToUtf8(w, cut, sizeof cut), 48);
    EXPECT_EQ(std::string(cut), std::string(48, 'n'));
    char whole[128];
    TovWideStringToUtf8(w, whole, sizeof whole);
    EXPECT_EQ(std::string(whole), name);
    TovWideStringFree(w);
}

TEST(HostSafeArrays, BoundsAndElementsAnswerWithTheirCodes)
{
    // Three elements from -2 have the indexes -2, -1 and 0, so the upper bound is 0.
    TovSafeArray* array = TovSafeArrayCreateIntegers(-2, 3);
    ASSERT_NE(array, nullptr);
    long lower = 0, upper = 0;
    EXPECT_EQ(TovSafeArrayGetLBound(array, 1, &lower), 0);
    EXPECT_EQ(TovSafeArrayGetUBound(array, 1, &upper), 0);
    EXPECT_EQ(lower, -2);
    EXPECT_EQ(upper, 0);
    // The array has one dimension, so asking for the second is a bad index.
    EXPECT_EQ(TovSafeArrayGetLBound(array, 2, &lower), TOV_DISP_E_BADINDEX);
    const int32_t value = 42;
    // One past the upper bound of 0.
    long index = 1;
    EXPECT_EQ(TovSafeArrayPutElement(array, &index, &value), TOV_DISP_E_BADINDEX);
    index = -1;
    EXPECT_EQ(TovSafeArrayPutElement(array, &index, &value), 0);
    int32_t back = 0;
    EXPECT_EQ(TovSafeArrayGetElement(array, &index, &back), 0);
    EXPECT_EQ(back, 42);
    EXPECT_EQ(TovSafeArrayGetElement(nullptr, &index, &back), TOV_E_INVALIDARG);
    TovSafeArrayDestroy(array);
}

TEST_F(HostBasicWrappers, ClockMessagesAndStringMode)
{
    const int64_t now = VBTimeNow();
    // The two clocks are read one after the other, so a second may tick over between them.
    EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 1);
    // Fails on purpose to leave a message longer than the small buffer, which then holds three
    // characters and the terminator.
    VBAddCompound(pkg, "No such compound at all");
    char small[4];
    EXPECT_EQ(VBMessageString(small, sizeof small), 0);
    EXPECT_EQ(std::strlen(small), 3u);
    // A case file that does not exist is the regression's own problem.
    EXPECT_EQ(VBRegressionFromFile(&pkg, "regression.txt"), 0);
    EXPECT_EQ(Message(), "OK");

    // Run in a child process, so the changed mode and the restarted session stay out of this one.
    hosttest::InChildProcess([] {
        hosttest::UseStringMode(1);
        long code = -1;
        // The session is restarted after the mode is set, so the handles of the fixture are not
        // used here; the package is added anew.
        VBTerminatePkg();
        ASSERT_EQ(VBInitializePkg(&code), 0);
        long handle = -1;
        // A plain name is read as such only in string mode 0.
        ASSERT_EQ(VBAddPkgFromName("Peng-Robinson", &handle), 0) << Message();
        EXPECT_EQ(VBAddCompound(handle, "Methane"), 0) << Message();
    });
}

// Uses no fixture and goes through a whole session, from the start to the end, checking the code
// of each step.
TEST(HostBasicSession, RunsThroughTheWrappersAlone)
{
    hosttest::Terminate();
    long code = -1;
    ASSERT_EQ(VBInitializePkg(&code), 0);
    long pkg = -1;
    ASSERT_EQ(VBAddPkgFromName("Peng-Robinson", &pkg), 0);
    ASSERT_EQ(VBAddCompound(pkg, "Methane"), 0);
    ASSERT_EQ(VBAddCompound(pkg, "Propane"), 0);
    long first = -1, second = -1;
    ASSERT_EQ(VBRegisterObject(pkg, "First", &first), 0);
    ASSERT_EQ(VBRegisterObject(pkg, "Second", &second), 0);
    WrappedArray z1 = WrappedArray::Doubles(0, {0.9, 0.1}), z2 = WrappedArray::Doubles(0, {0.1, 0.9});
    ASSERT_EQ(VBDefineObject(pkg, &first, 6, 1000.0, 250.0, z1.Value(), 0), 0);
    ASSERT_EQ(VBDefineObject(pkg, &second, 6, 1000.0, 250.0, z2.Value(), 0), 0);
    WrappedArray x = WrappedArray::Doubles(0, std::vector<double>(20, 0.0));
    WrappedArray gv = WrappedArray::Doubles(0, std::vector<double>(20, 0.0)), gl = WrappedArray::Doubles(0, std::vector<double>(20, 0.0));
    long n = 20;
    EXPECT_EQ(VBGibbsCurve(pkg, first, second, &n, 0.0, 1.0, x.Reference(), gv.Reference(), gl.Reference()), 0);
    // The 20 points asked for fit the arrays, so the count comes back unchanged.
    EXPECT_EQ(n, 20);
    // Only the second object is unregistered; the first is still registered when its package is
    // deleted.
    EXPECT_EQ(VBUnregisterObject(pkg, second), 0);
    EXPECT_EQ(VBDeletePkg(pkg), 0);
    EXPECT_EQ(VBTerminatePkg(), 0);
}

TEST(HostBasicExports, EveryWrapperOfTheTableIsADynamicSymbol)
{
    const std::string path = std::string(TOVDB_LIBRARY_FOLDER) + "/libTovPkg.so";
    // RTLD_NOW resolves the functions at load, so an unresolved one fails here. The lookups below
    // ask the library file itself, which shows a name that is missing from its dynamic symbols.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const char* names[] = {
        "VBTimeNow", "VBInitializePkg", "VBTerminatePkg", "VBPackageInfo", "VBSetCallback", "VBCustomCommand",
        "VBRegressionFromFile", "VBWritePureComponentDB", "VBGetCompoundCount", "VBSupportedPropertyPackages",
        "VBMessageString", "VBPkgKijNames", "VBPkgMatrixForRegression", "VBDefineObject", "VBGibbsCurve",
        "VBRegisterObject", "VBUnregisterObject", "VBDeletePkg", "VBDeleteAllPkgs", "VBGetBinaryPairValue",
        "VBLetBinaryPairValue", "VBResetAijChanged", "VBModifyInteractionMatrix", "VBAddPkgFromName",
        "VBAddCompound", "VBDeleteCompound", "VBCompoundDoubleProperty", "VBCompoundStringProperty",
        "VBSelectedCompoundDoubleProperty", "VBSelectedCompoundStringProperty", "VBAddGeneralCompound",
        "VBGetSelectedCompoundCount", "VBSetCaloramaFolder", "VBGetStringValue", "VBGetLongValue",
        "VBGetDoubleValue", "VBSetStringValue", "VBSetLongValue", "VBSetDoubleValue", "VBRenderTokenObj",
        "VBGetTokenObjVarNames", "VBGetTokenObjChildNames",
    };
    // Guards the table above: a name dropped from it would otherwise go unnoticed, since the loop
    // checks only what is listed.
    EXPECT_EQ(sizeof names / sizeof names[0], 42u);
    for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
    for (const char* name : {"TovTestFlash", "TovEnvelop", "TovMinimizeGibbs", "TovSpinodalCurve",
                             "TovGetFugacityCoeff", "TovPhaseBlendRule", "TovSafeArrayGetElement"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

}  // namespace
