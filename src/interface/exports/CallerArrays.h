#pragma once
// Reading the caller's input arrays of the C exports: a count outside 0 to
// TOV_MAX_COUNT is refused, an array missing where the count asks for entries fails, texts
// follow the string mode.
#include <string>
#include <vector>

#include "interface/exports/ExportArguments.h"
#include "interface/exports/MethodFrame.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace tov {

inline bool ReadCallerStrings(const char* name, long count, char** array, std::vector<std::string>& out,
                              long& result)
{
    ExportArguments args(name);
    if (!args.Count(count, "count")) {
        result = args.Refusal();
        return false;
    }
    if (count > 0 && array == nullptr) {
        LastMessage = "DLL-Try/Catch.";
        result = TOV_E_FAIL;
        return false;
    }
    for (long i = 0; i < count; ++i) out.push_back(ReadCallerString(array[i]));
    return true;
}

template <class T>
bool ReadCallerNumbers(const char* name, long count, const T* array, std::vector<T>& out, long& result)
{
    ExportArguments args(name);
    if (!args.Count(count, "count")) {
        result = args.Refusal();
        return false;
    }
    if (count > 0 && array == nullptr) {
        LastMessage = "DLL-Try/Catch.";
        result = TOV_E_FAIL;
        return false;
    }
    out.assign(array, array + count);
    return true;
}

}  // namespace tov
