// One-dimensional safe arrays of doubles, 32-bit integers and wide strings,
// with the bound and element calls the BASIC wrappers use.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tovpkg_vb.h"

namespace {

// Returns a zeroed one-dimensional array owned by the caller, to be released with
// TovSafeArrayDestroy, or null for a bad count or bound or when memory runs out.
TovSafeArray* Create(long lowerBound, long count, uint32_t elementSize, uint16_t features)
{
    // A count by value obeys the ceiling of every count.
    if (count < 0 || count > TOV_MAX_COUNT || lowerBound < INT32_MIN || lowerBound > INT32_MAX) return nullptr;
    auto* array = static_cast<TovSafeArray*>(std::calloc(1, sizeof(TovSafeArray)));
    if (array == nullptr) return nullptr;
    // An empty array still gets room for one element, so null data means failure and nothing else.
    // Zeroed memory also makes each wide-string slot start as null, which the element calls rely
    // on.
    array->data = std::calloc(count > 0 ? static_cast<size_t>(count) : 1, elementSize);
    if (array->data == nullptr) {
        std::free(array);
        return nullptr;
    }
    array->dimensionCount = 1;
    array->features = features;
    array->elementSize = elementSize;
    array->bounds[0].elementCount = static_cast<uint32_t>(count);
    array->bounds[0].lowerBound = static_cast<int32_t>(lowerBound);
    return array;
}

// Offset of an element, or the failing code.
long Locate(const TovSafeArray* array, const long* indices, size_t& offset)
{
    // Checks the array and its single dimension before any index is used, so the element calls can
    // use data after a zero return.
    if (array == nullptr || indices == nullptr || array->data == nullptr || array->dimensionCount != 1)
        return TOV_E_INVALIDARG;
    const TovSafeArrayBound& b = array->bounds[0];
    // Indices count from the lower bound: with lower bound 1, index 3 gives k = 2 and, for
    // doubles, offset 16. An empty array rejects every index, as k can never be below a count of
    // 0.
    const long k = indices[0] - b.lowerBound;
    if (k < 0 || static_cast<unsigned long>(k) >= b.elementCount) return TOV_DISP_E_BADINDEX;
    offset = static_cast<size_t>(k) * array->elementSize;
    return 0;
}

// Reads through the pointer, so callers test for null first.
bool HoldsWideStrings(const TovSafeArray* array) { return (array->features & TOV_FADF_BSTR) != 0; }

}  // namespace

extern "C" {

TOVPKG_API TovSafeArray* TovSafeArrayCreateDoubles(long lowerBound, long count)
{
    return Create(lowerBound, count, sizeof(double), 0);
}

TOVPKG_API TovSafeArray* TovSafeArrayCreateIntegers(long lowerBound, long count)
{
    return Create(lowerBound, count, sizeof(int32_t), 0);
}

// The feature flag marks the elements as strings the array owns: it makes Get and Put copy them
// and Destroy free them.
TOVPKG_API TovSafeArray* TovSafeArrayCreateWideStrings(long lowerBound, long count)
{
    return Create(lowerBound, count, sizeof(TovWideString), TOV_FADF_BSTR);
}

TOVPKG_API void TovSafeArrayDestroy(TovSafeArray* array)
{
    if (array == nullptr) return;
    // The strings are freed before the block that holds their pointers, while those can still be
    // read.
    if (HoldsWideStrings(array) && array->data != nullptr) {
        auto* texts = static_cast<TovWideString*>(array->data);
        for (uint32_t i = 0; i < array->bounds[0].elementCount; ++i) TovWideStringFree(texts[i]);
    }
    std::free(array->data);
    std::free(array);
}

TOVPKG_API long TovSafeArrayGetLBound(const TovSafeArray* array, long dimension, long* bound)
{
    if (array == nullptr || bound == nullptr) return TOV_E_INVALIDARG;
    // Dimensions count from 1, while bounds is stored in reverse: the last dimension sits at index
    // 0. With one dimension both orders meet at bounds[0].
    if (dimension < 1 || dimension > array->dimensionCount) return TOV_DISP_E_BADINDEX;
    *bound = array->bounds[array->dimensionCount - dimension].lowerBound;
    return 0;
}

TOVPKG_API long TovSafeArrayGetUBound(const TovSafeArray* array, long dimension, long* bound)
{
    if (array == nullptr || bound == nullptr) return TOV_E_INVALIDARG;
    if (dimension < 1 || dimension > array->dimensionCount) return TOV_DISP_E_BADINDEX;
    const TovSafeArrayBound& b = array->bounds[array->dimensionCount - dimension];
    *bound = static_cast<long>(b.lowerBound) + static_cast<long>(b.elementCount) - 1;
    return 0;
}

// Copies one element out. For a wide-string array, value receives a new string that the caller
// must free; a null slot yields null with code 0.
TOVPKG_API long TovSafeArrayGetElement(const TovSafeArray* array, const long* indices, void* value)
{
    size_t offset = 0;
    if (const long code = Locate(array, indices, offset)) return code;
    if (value == nullptr) return TOV_E_INVALIDARG;
    const auto* at = static_cast<const unsigned char*>(array->data) + offset;
    if (HoldsWideStrings(array)) {
        TovWideString source = nullptr;
        std::memcpy(&source, at, sizeof source);
        TovWideString copy = nullptr;
        if (source != nullptr) {
            // The length is given in two-byte units, hence the division. Using the stored length
            // keeps embedded zeros.
            copy = TovWideStringCreate(source, TovWideStringByteLength(source) / 2);
            if (copy == nullptr) return TOV_E_OUTOFMEMORY;
        }
        std::memcpy(value, &copy, sizeof copy);
        return 0;
    }
    // value must have room for one element: eight bytes for doubles, four for integers.
    std::memcpy(value, at, array->elementSize);
    return 0;
}

// Stores a copy of the element, so the caller keeps ownership of a string it passes in.
TOVPKG_API long TovSafeArrayPutElement(TovSafeArray* array, const long* indices, const void* value)
{
    size_t offset = 0;
    if (const long code = Locate(array, indices, offset)) return code;
    if (value == nullptr) return TOV_E_INVALIDARG;
    auto* at = static_cast<unsigned char*>(array->data) + offset;
    if (HoldsWideStrings(array)) {
        // value is the string itself, as for the platform's call.
        auto source = static_cast<TovWideString>(const_cast<void*>(value));
        // Copied before the old string is freed: if memory runs out the slot keeps its content,
        // and storing a slot's own string again does not read freed memory.
        TovWideString copy = TovWideStringCreate(source, TovWideStringByteLength(source) / 2);
        if (copy == nullptr) return TOV_E_OUTOFMEMORY;
        TovWideString old = nullptr;
        std::memcpy(&old, at, sizeof old);
        TovWideStringFree(old);
        std::memcpy(at, &copy, sizeof copy);
        return 0;
    }
    std::memcpy(at, value, array->elementSize);
    return 0;
}

// The variant stores the array pointer without copying the array, so both share one array and it
// must not be destroyed while the variant is in use. Previous content of the variant is
// overwritten, not released.
TOVPKG_API void TovVariantFromArray(TovVariant* variant, TovSafeArray* array, uint16_t elementType)
{
    if (variant == nullptr) return;
    std::memset(variant, 0, sizeof *variant);
    variant->type = static_cast<uint16_t>(TOV_VT_ARRAY | elementType);
    variant->value.array = array;
}

// Stores the address of the caller's array pointer, so that pointer variable must outlive the
// variant; a callee can replace the array through it.
TOVPKG_API void TovVariantFromArrayRef(TovVariant* variant, TovSafeArray** array, uint16_t elementType)
{
    if (variant == nullptr) return;
    std::memset(variant, 0, sizeof *variant);
    variant->type = static_cast<uint16_t>(TOV_VT_ARRAY | TOV_VT_BYREF | elementType);
    variant->value.arrayRef = array;
}

}  // extern "C"
