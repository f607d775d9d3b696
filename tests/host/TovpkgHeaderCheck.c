/* The public headers must stay plain C: compiled by the HostHeader test. */
#include "tovpkg.h"
#include "tovpkg_vb.h"

/* Taking the address pins each declaration's C signature. */
void (*const registerObject)(const long*, const char*, long*, long*) = TovRegisterObject;
void (*const isValidObjectHandle)(const long*, const long*, long*) = TovIsValidObjectHandle;
/* The pointers are never called. Each initialiser makes the compiler compare the full parameter
   list, so a lost const or a long passed by value instead of by pointer draws a diagnostic, and
   the address taken also needs the symbol at link time. */
void (*const defineObject)(const long*, long*, const long*, const double*, const double*, const double*,
                           const long*, long*) = TovDefineObject;
void (*const namesFromCriteria)(long, const char*, char**, const long*, const long*, long*) =
    TovGetCompoundNamesFromCriteria;
void (*const multipleValues)(const long*, const long*, const long*, const long*, double*, const long*, long*) =
    TovGetMultipleObjectDoubleValuesWithUnit;
long (*const makeCustomMenu)(const char*, char**, const long*, const long*) = TovMakeCustomMenu;
void (*const matrixAll)(const long*, const char*, double***, char***, const long*, const long*, const long*, long*) =
    TovGetInteractionMatrixAll;
void (*const capeOpen)(const long*, const char*, const char*, double*, const long*, long*) =
    TovCompoundDoublePropertyCAPEOPEN;

int main(void)
{
    long code = TOV_S_OK;
    /* Returns 0 when the two constants sum to 90, so a changed property count shows in the exit
       status until the 90 here follows it. */
    return (int)(code + TOV_OBJECT_PROPERTY_COUNT - 90);
}
