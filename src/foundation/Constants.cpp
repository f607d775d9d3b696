/*
 * Turns row numbers and result codes into static texts that callers must not free.
 */
#include "foundation/Constants.h"

const char* LightCompoundCas(int row)
{
    if (row < 0 || row >= kLightCompoundCasCount) return "";
    return kLightCompoundCas[row];
}

const char* ResultCodeText(int code)
{
    if (code == 0) return kOkText;
    return code < 0 ? kErrorText : kWarningText;
}
