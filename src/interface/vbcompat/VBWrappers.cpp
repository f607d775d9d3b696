// The wrappers for BASIC hosts: numbers by value, the code as the result,
// arrays as safe arrays in variants, passed through exchange buffers of the
// call's own (so that threads never see each other's numbers). Arrays and
// counts beyond the buffer size are refused, never written past, and a
// variant whose elements are not of the expected type is never read.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "interface/exports/MethodFrame.h"
#include "interface/exports/RegressionExports.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"
#include "tovpkg_vb.h"
#include "foundation/Constants.h"

namespace {

constexpr long kBufferSize = TOV_VB_BUFFER_SIZE;
// 3 * 341 = 1023, the largest three equal slices that stay within 1024 doubles.
constexpr long kGibbsCurveLimit = 341;  // three slices of the double buffer
// Both text sizes include the terminating zero, so a name keeps at most 49 bytes of UTF-8 and a
// value 127.
constexpr long kNameBytes = 50;
constexpr long kTextBytes = 128;

// The array of a variant with the bounds of its first dimension; wrongType
// when the variant holds an array of other elements than asked.
struct ArrayView {
    // Set only after both bounds were read, so a null here means that there is nothing to read or
    // write, whatever the bounds say.
    TovSafeArray* array = nullptr;
    long lower = 0;
    long upper = -1;
    bool wrongType = false;
    // Both bounds are inclusive: 1 to 5 gives 5 elements, and an empty array with its upper bound
    // one below the lower gives 0.
    long Count() const { return array != nullptr ? upper - lower + 1 : 0; }
};

// True when both the variant's type word and the array's own layout say
// the elements are of elementType (TOV_VT_R8, TOV_VT_I4 or TOV_VT_BSTR).
bool HoldsElements(const TovVariant& variant, const TovSafeArray& array, uint16_t elementType)
{
    // The mask leaves the element type without the array and by-reference flags. One dimension is
    // required because the callers address elements with a single index.
    if ((variant.type & 0x0FFF) != elementType || array.dimensionCount != 1) return false;
    // Size alone cannot tell texts from numbers: a string pointer is as wide as a double in a
    // 64-bit build and as an int32_t in a 32-bit one.
    const bool texts = (array.features & TOV_FADF_BSTR) != 0;
    switch (elementType) {
    case TOV_VT_R8: return !texts && array.elementSize == sizeof(double);
    case TOV_VT_I4: return !texts && array.elementSize == sizeof(int32_t);
    case TOV_VT_BSTR: return texts && array.elementSize == sizeof(TovWideString);
    default: return false;
    }
}

// Follows the variant to its array and checks the element type before any bound is read. A missing
// variant, a variant without an array or a null array gives an empty view with wrongType false,
// which callers treat as zero elements rather than as an error.
ArrayView ViewOf(const TovVariant* variant, uint16_t elementType)
{
    ArrayView view;
    if (variant == nullptr || (variant->type & TOV_VT_ARRAY) == 0) return view;
    // A by-reference variant holds the address of the array pointer, so there is one more level
    // that may be null.
    TovSafeArray* array = (variant->type & TOV_VT_BYREF) != 0
                              ? (variant->value.arrayRef != nullptr ? *variant->value.arrayRef : nullptr)
                              : variant->value.array;
    if (array == nullptr) return view;
    if (!HoldsElements(*variant, *array, elementType)) {
        view.wrongType = true;
        return view;
    }
    // If either bound fails, the array pointer stays null and Count() gives 0, even though lower
    // may already have been set.
    if (TovSafeArrayGetLBound(array, 1, &view.lower) != 0 || TovSafeArrayGetUBound(array, 1, &view.upper) != 0)
        return view;
    view.array = array;
    return view;
}

// Sets the last message and code as a refused call does.
long Refuse(const char* name, const std::string& text, long code = TOV_E_FAIL)
{
    return tov::GuardExport(name, nullptr, [&] {
        LastMessage = std::string(name) + ": " + text;
        return code;
    });
}

// The limit is spelled out in the text, so a change of TOV_VB_BUFFER_SIZE needs a change here too.
std::string TooLarge(long count) { return std::to_string(count) + " values exceed the exchange buffer of 1024"; }

std::string WrongType(const char* what) { return std::string("the ") + what + " array holds elements of another type"; }

// A count the caller gives by value: 0 to the exchange buffer size.
bool CountFits(const char* name, long count, long& code)
{
    // code is written only on refusal, and callers return it at once. A count of 0 passes; the
    // callers then work with empty buffers.
    if (count < 0) {
        code = Refuse(name, "the count must not be negative (" + std::to_string(count) + ")", TOV_E_INVALIDARG);
        return false;
    }
    if (count > kBufferSize) {
        code = Refuse(name, TooLarge(count));
        return false;
    }
    return true;
}

// The first r doubles of source into the array from its lower bound; the
// last failing put decides the result.
long CopyOut(const ArrayView& view, const double* source, long r, long result)
{
    for (long i = 0; i < r; ++i) {
        const long index = view.lower + i;
        // A failed put does not end the loop: if element 3 fails with a bad index, element 4 is
        // still tried and the result becomes -1. Without a failure the caller's result comes back
        // unchanged. The callers keep r within view.Count(), so a null array is never reached.
        switch (TovSafeArrayPutElement(view.array, &index, &source[i])) {
        case 0: break;
        case TOV_DISP_E_BADINDEX: result = -1; break;
        case TOV_E_INVALIDARG: result = -2; break;
        default: result = -3; break;
        }
    }
    return result;
}

// Wide strings of a text array, converted into fixed-size UTF-8 texts.
class TextList {
public:
    TextList(const ArrayView& view, long count, long bytes)
        : storage_(static_cast<size_t>(count) * static_cast<size_t>(bytes), '\0')
    {
        for (long i = 0; i < count; ++i) {
            char* text = storage_.data() + static_cast<size_t>(i) * static_cast<size_t>(bytes);
            pointers_.push_back(text);
            const long index = view.lower + i;
            TovWideString element = nullptr;
            // An element that cannot be fetched stays an empty text in its own slot, so later
            // names still line up with their values.
            if (TovSafeArrayGetElement(view.array, &index, &element) != 0) continue;
            TovWideStringToUtf8(element, text, bytes);
            // The fetched string belongs to this loop and is released once its UTF-8 form is
            // stored.
            TovWideStringFree(element);
        }
    }
    char** Pointers() { return pointers_.empty() ? nullptr : pointers_.data(); }

private:
    std::vector<char> storage_;
    std::vector<char*> pointers_;
};

}  // namespace

extern "C" {

// 64 bits wide because a long has only 32 on Windows, too few for times far enough ahead.
TOVPKG_API int64_t VBTimeNow(void) { return static_cast<int64_t>(std::time(nullptr)); }

TOVPKG_API long VBInitializePkg(long* code)
{
    {
        // The lock covers only the reset of StringMode and is released at the end of this block,
        // before TovInitializePkg is called.
        tov::ExportLock lock;
        StringMode = 0;
    }
    long result = 0;
    TovInitializePkg(&result);
    // The host gets the same code twice, as the result and through the optional pointer.
    if (code != nullptr) *code = result;
    return result;
}

TOVPKG_API long VBTerminatePkg(void)
{
    // Starts at 0, here and in the similar wrappers below, so the result is defined even if the
    // call leaves it untouched.
    long code = 0;
    TovTerminatePkg(&code);
    return code;
}

TOVPKG_API long VBPackageInfo(char* buffer, long* lineCount, long size)
{
    return tov::GuardExport("VBPackageInfo", nullptr, [&]() -> long {
        tov::ExportArguments args("VBPackageInfo");
        if (!args.Size(size, buffer, "size")) return args.Refusal();
        std::vector<std::string> lines;
        const long result = TheAPIInstance().TovGetPackageInfo(lines, LastMessage);
        if (result < 0) return result;
        if (lineCount != nullptr) *lineCount = static_cast<long>(lines.size());
        std::string joined;
        // Each line is followed by a tab, the last one too: "a" and "b" become four characters.
        for (const std::string& line : lines) joined += line + "\t";
        // A call without a buffer asks only for the line count, so nothing counts as cut off.
        bool whole = buffer == nullptr;
        if (buffer != nullptr && size > 0) {
            // One byte is kept for the terminator: four characters into a buffer of size 4 copy
            // three, and whole becomes false.
            const size_t n = std::min(joined.size(), static_cast<size_t>(size - 1));
            joined.copy(buffer, n);
            buffer[n] = '\0';
            whole = n == joined.size();
        }
        return CodeAfterCopy(result, whole);
    });
}

TOVPKG_API long VBSetCallback(TovCallbackFunction callback)
{
    long code = 0;
    TovSetCallback(callback, &code);
    return code;
}

TOVPKG_API long VBCustomCommand(long pkgHandle, const char* command, const char* argument, char* reply, long size)
{
    long code = 0;
    // The handle and size are parameters by value, so the addresses passed are those of this
    // call's own copies, and anything written to them does not reach the host. The other wrappers
    // that take numbers by value rely on the same thing.
    TovCustomCommand(&pkgHandle, command, argument, reply, &size, &code);
    return code;
}

TOVPKG_API long VBRegressionFromFile(long* pkgHandle, const char* path)
{
    return tov::GuardExport("VBRegressionFromFile", nullptr, [&] {
        // A null handle pointer is passed on as handle -1 instead of being read.
        return tov::TovRegressionFromFile(pkgHandle != nullptr ? *pkgHandle : -1, path, LastMessage);
    });
}

TOVPKG_API long VBWritePureComponentDB(const char* path, const char* fieldNames)
{
    return TovWritePureComponentDB(path, fieldNames);
}

TOVPKG_API long VBGetCompoundCount(long* count)
{
    long code = 0;
    TovGetCompoundCount(count, &code);
    return code;
}

TOVPKG_API long VBSupportedPropertyPackages(const char* selection, char* names, char* descriptions, long namesSize,
                                            long descriptionsSize)
{
    long code = 0;
    // The order differs from this wrapper's own: selection comes first above but third here, after
    // the two output buffers.
    TovSupportedPropertyPackages(names, descriptions, selection, &namesSize, &descriptionsSize, &code);
    return code;
}

TOVPKG_API long VBMessageString(char* buffer, long size)
{
    TovMessageString(buffer, &size);
    // TovMessageString reports no code, so the result is 0 in every case.
    return 0;
}

TOVPKG_API long VBPkgKijNames(const char* packageName, char* matrixNames, char* paneNames, long matrixNamesSize,
                              long paneNamesSize)
{
    long code = 0;
    TovPkgKijNamesNames(packageName, matrixNames, paneNames, &matrixNamesSize, &paneNamesSize, &code);
    return code;
}

TOVPKG_API long VBPkgMatrixForRegression(const char* packageName, char* buffer, long size)
{
    long code = 0;
    TovPkgMatrixForRegression(packageName, buffer, &size, &code);
    return code;
}

TOVPKG_API long VBDefineObject(long pkgHandle, long* objId, long phaseType, double pressure, double temperature,
                               TovVariant composition, long unitSetId)
{
    const ArrayView view = ViewOf(&composition, TOV_VT_R8);
    if (view.wrongType) return Refuse("VBDefineObject", WrongType("composition"), TOV_E_INVALIDARG);
    const long count = view.Count();
    // Tested before the vector is allocated, so the size of the host's array cannot drive the
    // allocation beyond the exchange buffer size.
    if (count > kBufferSize) return Refuse("VBDefineObject", TooLarge(count));
    // Values an earlier call left in the buffer are never taken for this one's.
    long compounds = 0;
    long code = 0;
    TovGetSelectedCompoundCount(&pkgHandle, &compounds, &code);
    // TovDefineObject receives a bare pointer without a length, so a short composition has to be
    // caught here: 2 values for 3 compounds are refused, while 4 for 3 pass. If the compound count
    // could not be had, this check is skipped and the call goes on.
    if (code == 0 && count < compounds)
        return Refuse("VBDefineObject", "the composition holds " + std::to_string(count) + " values for " +
                                            std::to_string(compounds) + " compounds");
    std::vector<double> fractions(static_cast<size_t>(count), 0.0);
    for (long k = 0; k < count; ++k) {
        const long index = view.lower + k;
        double value = 0.0;
        // An element that cannot be read enters the composition as 0.
        fractions[static_cast<size_t>(k)] = TovSafeArrayGetElement(view.array, &index, &value) == 0 ? value : 0.0;
    }
    TovDefineObject(&pkgHandle, objId, &phaseType, &pressure, &temperature, fractions.data(), &unitSetId, &code);
    return code;
}

TOVPKG_API long VBGibbsCurve(long pkgHandle, long first, long second, long* nPoints, double start, double end,
                             TovVariant* x, TovVariant* vapour, TovVariant* liquid)
{
    const ArrayView views[3] = {ViewOf(x, TOV_VT_R8), ViewOf(vapour, TOV_VT_R8), ViewOf(liquid, TOV_VT_R8)};
    // The types of all three arrays are checked before the curve is calculated, so a refusal
    // leaves every one of them unwritten.
    for (const ArrayView& v : views)
        if (v.wrongType) return Refuse("VBGibbsCurve", WrongType("curve"), TOV_E_INVALIDARG);
    // A host asking for 500 points gets at most 341, the length of one slice; a null pointer asks
    // for none.
    long m = std::min(nPoints != nullptr ? *nPoints : 0L, kGibbsCurveLimit);
    std::vector<double> buffer(static_cast<size_t>(3 * kGibbsCurveLimit), 0.0);
    double* slices[3] = {buffer.data(), buffer.data() + kGibbsCurveLimit, buffer.data() + 2 * kGibbsCurveLimit};
    long code = 0;
    TovGibbsCurve(&pkgHandle, &first, &second, &m, &start, &end, slices[0], slices[1], slices[2], &code);
    // m went in by address, so it is read again here as the number of points after the call. The
    // shortest of the three arrays then limits it: 100 points with arrays of 120, 80 and 100
    // elements give 80, and the three curves stay equally long.
    long r = m;
    for (const ArrayView& v : views) r = std::min(r, v.Count());
    if (r > 0)
        for (int s = 0; s < 3; ++s) CopyOut(views[s], slices[s], r, 0);
    // Tells the host how many points were offered to its arrays, which can be fewer than were
    // calculated.
    if (nPoints != nullptr) *nPoints = std::max(r, 0L);
    return code;
}

TOVPKG_API long VBRegisterObject(long pkgHandle, const char* name, long* objId)
{
    long code = 0;
    TovRegisterObject(&pkgHandle, name, objId, &code);
    return code;
}

TOVPKG_API long VBUnregisterObject(long pkgHandle, long objId)
{
    long code = 0;
    TovUnregisterObject(&pkgHandle, &objId, &code);
    return code;
}

TOVPKG_API long VBDeletePkg(long pkgHandle)
{
    long code = 0;
    TovDeletePkg(&pkgHandle, &code);
    return code;
}

TOVPKG_API long VBDeleteAllPkgs(void)
{
    tov::ExportLock lock;
    // This call does not go through GuardExport, so it has to stop exceptions itself before they
    // cross the C interface.
    try {
        return TheAPIInstance().DeleteAllPkgs();
    } catch (...) {
        return TOV_E_FAIL;
    }
}

TOVPKG_API long VBGetBinaryPairValue(long pkgHandle, const char* matrixName, long i, long j, long pane,
                                     double* value)
{
    long code = 0;
    TovGetBinaryPairValue(&pkgHandle, matrixName, &i, &j, &pane, value, &code);
    return code;
}

TOVPKG_API long VBLetBinaryPairValue(long pkgHandle, const char* matrixName, long i, long j, long pane,
                                     double value)
{
    long code = 0;
    TovLetBinaryCoeff(&pkgHandle, matrixName, &i, &j, &pane, &value, &code);
    return code;
}

TOVPKG_API long VBResetAijChanged(long pkgHandle)
{
    long code = 0;
    TovResetAijChanged(&pkgHandle, &code);
    return code;
}

TOVPKG_API long VBModifyInteractionMatrix(long pkgHandle, const char* matrixName, const char* path, long mode)
{
    long code = 0;
    TovModifyInteractionMatrix(&pkgHandle, matrixName, path, &mode, &code);
    return code;
}

TOVPKG_API long VBAddPkgFromName(const char* name, long* pkgHandle)
{
    long code = 0;
    TovAddPkgFromName(name, pkgHandle, &code);
    return code;
}

TOVPKG_API long VBAddCompound(long pkgHandle, const char* name)
{
    long code = 0;
    TovAddCompound(&pkgHandle, name, &code);
    return code;
}

TOVPKG_API long VBDeleteCompound(long pkgHandle, long index)
{
    long code = 0;
    TovDeleteCompound(&pkgHandle, &index, &code);
    return code;
}

TOVPKG_API long VBCompoundDoubleProperty(long pkgHandle, const char* compoundName, const char* names,
                                         TovVariant* values, long count)
{
    long code = 0;
    // Has to come first, because count sizes the local buffer; a negative value converted to
    // size_t would be huge.
    if (!CountFits("VBCompoundDoubleProperty", count, code)) return code;
    const ArrayView view = ViewOf(values, TOV_VT_R8);
    if (view.wrongType) return Refuse("VBCompoundDoubleProperty", WrongType("value"), TOV_E_INVALIDARG);
    std::vector<double> local(static_cast<size_t>(count), 0.0);
    double* buffer = local.data();
    TovCompoundDoubleProperty(&pkgHandle, compoundName, names, &buffer, &count, &code);
    // count was passed by address and may have changed, so it is read after the call. An absent
    // array gives a limit of 0, and the call's own code is returned without any copying.
    return CopyOut(view, local.data(), std::min(count, view.Count()), code);
}

TOVPKG_API long VBCompoundStringProperty(long pkgHandle, const char* compoundName, const char* fieldName,
                                         char* buffer, long size)
{
    long code = 0;
    TovCompoundStringProperty1(&pkgHandle, compoundName, fieldName, buffer, &size, &code);
    return code;
}

TOVPKG_API long VBSelectedCompoundDoubleProperty(long pkgHandle, long compoundIndex, const char* names,
                                                 TovVariant* values, long count)
{
    long code = 0;
    if (!CountFits("VBSelectedCompoundDoubleProperty", count, code)) return code;
    const ArrayView view = ViewOf(values, TOV_VT_R8);
    if (view.wrongType) return Refuse("VBSelectedCompoundDoubleProperty", WrongType("value"), TOV_E_INVALIDARG);
    std::vector<double> local(static_cast<size_t>(count), 0.0);
    TovSelectedCompoundDoubleProperty(&pkgHandle, &compoundIndex, names, local.data(), &count, &code);
    // The copy runs whatever the code says; a failed put replaces that code with -1, -2 or -3.
    return CopyOut(view, local.data(), std::min(count, view.Count()), code);
}

TOVPKG_API long VBSelectedCompoundStringProperty(long pkgHandle, long compoundIndex, const char* name,
                                                 char* buffer, long size)
{
    long code = 0;
    TovSelectedCompoundStringProperty(&pkgHandle, &compoundIndex, name, buffer, &size, &code);
    return code;
}

TOVPKG_API long VBAddGeneralCompound(long pkgHandle, long textCount, TovVariant textNames, TovVariant textValues,
                                     long integerCount, TovVariant integerNames, TovVariant integerValues,
                                     long realCount, TovVariant realNames, TovVariant realValues)
{
    const char* name = "VBAddGeneralCompound";
    // The number of complete entries: with 5 names, 3 values and a count of 5, only 3 are used.
    // The floor of 0 covers negative inputs, since the results size vectors below.
    auto usable = [](const ArrayView& names, const ArrayView& values, long count) {
        return std::max(0L, std::min({names.Count(), values.Count(), count}));
    };
    const ArrayView tn = ViewOf(&textNames, TOV_VT_BSTR), tv = ViewOf(&textValues, TOV_VT_BSTR);
    const ArrayView in = ViewOf(&integerNames, TOV_VT_BSTR), iv = ViewOf(&integerValues, TOV_VT_I4);
    const ArrayView rn = ViewOf(&realNames, TOV_VT_BSTR), rv = ViewOf(&realValues, TOV_VT_R8);
    // An array is only read, and so only checked, when its count asks for entries.
    const struct {
        const ArrayView& view;
        long count;
        const char* what;
    } arrays[] = {{tn, textCount, "text name"},       {tv, textCount, "text value"},
                  {in, integerCount, "integer name"}, {iv, integerCount, "integer value"},
                  {rn, realCount, "real name"},       {rv, realCount, "real value"}};
    // With a count of 0, the host may pass any variant for a group it does not use.
    for (const auto& a : arrays)
        if (a.count > 0 && a.view.wrongType) return Refuse(name, WrongType(a.what), TOV_E_INVALIDARG);
    long code = 0;
    // A negative count skips the type check above but is refused here, before any list is built.
    for (long given : {textCount, integerCount, realCount})
        if (!CountFits(name, given, code)) return code;
    long nText = usable(tn, tv, textCount);
    long nInteger = usable(in, iv, integerCount);
    long nReal = usable(rn, rv, realCount);
    for (long n : {nText, nInteger, nReal})
        if (n > kBufferSize) return Refuse(name, TooLarge(n));

    // These lists own the texts behind the pointers passed below, so they must live until
    // TovAddGeneralCompound returns.
    TextList textNameList(tn, nText, kNameBytes), textValueList(tv, nText, kTextBytes);
    TextList integerNameList(in, nInteger, kNameBytes), realNameList(rn, nReal, kNameBytes);
    // The extra element makes data() a valid address even when there are no entries.
    std::vector<long> integers(static_cast<size_t>(nInteger) + 1, 0);
    std::vector<double> reals(static_cast<size_t>(nReal) + 1, 0.0);
    for (long k = 0; k < nInteger; ++k) {
        const long index = iv.lower + k;
        // Read as int32_t to match the four-byte elements ViewOf accepted, then widened to long,
        // which has eight bytes on some platforms.
        int32_t value = 0;
        // An unreadable element becomes the undefined marker and not 0, which would look like a
        // real value. The real values below follow the same rule.
        integers[static_cast<size_t>(k)] =
            TovSafeArrayGetElement(iv.array, &index, &value) == 0 ? value : static_cast<long>(kUndefinedValue);
    }
    for (long k = 0; k < nReal; ++k) {
        const long index = rv.lower + k;
        double value = 0.0;
        reals[static_cast<size_t>(k)] = TovSafeArrayGetElement(rv.array, &index, &value) == 0 ? value : kUndefinedValue;
    }
    TovAddGeneralCompound(&pkgHandle, &nText, textNameList.Pointers(), textValueList.Pointers(), &nInteger,
                          integerNameList.Pointers(), integers.data(), &nReal, realNameList.Pointers(), reals.data(),
                          &code);
    return code;
}

TOVPKG_API long VBGetSelectedCompoundCount(long pkgHandle, long* count)
{
    long code = 0;
    TovGetSelectedCompoundCount(&pkgHandle, count, &code);
    return code;
}

TOVPKG_API long VBSetCaloramaFolder(const char* folder, const char* fileName)
{
    tov::ExportLock lock;
    // Null texts are replaced by empty ones before the instance sees them.
    TheAPIInstance().SetCaloramaFolder(folder != nullptr ? folder : "", fileName != nullptr ? fileName : "");
    return 0;
}

TOVPKG_API long VBGetStringValue(const char* path, char* buffer, long size)
{
    long code = 0;
    // The path functions from here on take their numbers by value already, so these wrappers only
    // turn the code pointer into a result.
    TovGetStringValue(path, buffer, size, &code);
    return code;
}

TOVPKG_API long VBGetLongValue(const char* path, long* value)
{
    long code = 0;
    TovGetLongValue(path, value, &code);
    return code;
}

TOVPKG_API long VBGetDoubleValue(const char* path, double* value)
{
    long code = 0;
    TovGetDoubleValue(path, value, &code);
    return code;
}

TOVPKG_API long VBSetStringValue(const char* path, const char* value)
{
    long code = 0;
    TovSetStringValue(path, value, &code);
    return code;
}

TOVPKG_API long VBSetLongValue(const char* path, long value)
{
    long code = 0;
    TovSetLongValue(path, value, &code);
    return code;
}

TOVPKG_API long VBSetDoubleValue(const char* path, double value)
{
    long code = 0;
    TovSetDoubleValue(path, value, &code);
    return code;
}

TOVPKG_API long VBRenderTokenObj(const char* path, char* buffer, long size, long* fullLength)
{
    long code = 0;
    // fullLength is handed on unchecked, so TovRenderTokenObj decides what a null means; the two
    // name queries below do the same.
    TovRenderTokenObj(path, buffer, size, fullLength, &code);
    return code;
}

TOVPKG_API long VBGetTokenObjVarNames(const char* path, char* buffer, long size, long* fullLength)
{
    long code = 0;
    TovGetTokenObjVarNames(path, buffer, size, fullLength, &code);
    return code;
}

TOVPKG_API long VBGetTokenObjChildNames(const char* path, char* buffer, long size, long* fullLength)
{
    long code = 0;
    TovGetTokenObjChildNames(path, buffer, size, fullLength, &code);
    return code;
}

}  // extern "C"
