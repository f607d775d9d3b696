// A stand-in for the outside reference-fluid library, built by the tests
// and loaded from a fixture folder: the twelve entry points with ideal-gas
// answers (R = 8.31439, Z = 1), error injection and a record of the set-up
// calls. FakeRefPropState() gives the tests its controls.
#include <cstddef>
#include <cstring>
#include <string>

#include "support/FakeRefPropControls.h"

namespace {
// Answers each call from closed ideal-gas formulas, so expected results can be worked out by hand.
// Every argument is a pointer, and text lengths arrive as extra values at the end of the list. One
// shared controls object links the two sides: tests set error codes in it, and the entry points
// return those codes and record their calls.
constexpr double kR = 8.31439;
}

// C linkage keeps the names unmangled, and default visibility exports them even in a build that
// hides symbols, so they can be found by name at run time.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT FakeRefPropControls* FakeRefPropState()
{
    // One object for the life of the loaded library: counters and error codes carry over from one
    // test to the next until somebody resets them.
    static FakeRefPropControls controls;
    return &controls;
}

FAKE_EXPORT void SETUPdll(int* n, char* files, char*, char*, int* ierr, char*, size_t filesLength, size_t, size_t, size_t)
{
    FakeRefPropControls& c = *FakeRefPropState();
    ++c.setupCalls;
    c.lastCount = *n;
    // The text comes with a length and need not end in a null, so the length must bound the copy.
    std::string list(files, filesLength);
    // Drops the blank padding. For an all-blank text the search gives npos, npos + 1 wraps to 0,
    // and the whole string is erased.
    list.erase(list.find_last_not_of(' ') + 1);
    std::strncpy(c.lastFiles, list.c_str(), sizeof(c.lastFiles) - 1);
    *ierr = c.setupError;
}

FAKE_EXPORT void TPRHOdll(double* T, double* P, double*, int*, int*, double* D, int* ierr, char*, size_t)
{
    // The density is written even when an error code is injected. With P = 100 and T = 300 it is
    // 100 / (8.31439 * 300), about 0.0401.
    ++FakeRefPropState()->tprhoCalls;
    *D = *P / (kR * *T);
    *ierr = FakeRefPropState()->tprhoError;
}

FAKE_EXPORT void FGCTYdll(double* T, double* D, double* x, double* f)
{
    // Fugacity equals partial pressure here. The loop runs over 20 entries whatever the component
    // count, so both arrays must hold at least 20.
    for (int i = 0; i < 20; ++i) f[i] = x[i] * *D * kR * *T;
}

FAKE_EXPORT void ENTHALdll(double* T, double*, double*, double* h) { *h = 2.5 * kR * *T; }
FAKE_EXPORT void ENTROdll(double*, double*, double*, double* s) { *s = 10.0; }
FAKE_EXPORT void CVCPdll(double*, double*, double*, double* cv, double* cp)
{
    *cv = 1.5 * kR;
    *cp = 2.5 * kR;
}
FAKE_EXPORT void DPDDdll(double* T, double*, double*, double* dPdD) { *dPdD = kR * *T; }
// Follows from D = P / (R T) at constant pressure.
FAKE_EXPORT void DDDTdll(double* T, double* D, double*, double* dDdT) { *dDdT = -*D / *T; }
FAKE_EXPORT void THERMdll(double* T, double* D, double*, double* P, double* e, double* h, double* s, double* cv, double* cp,
                          double* w, double* hjt)
{
    *P = *D * kR * *T;
    *e = 1.5 * kR * *T;
    *h = 2.5 * kR * *T;
    *s = 10.0;
    *cv = 1.5 * kR;
    *cp = 2.5 * kR;
    *w = 321.0;
    *hjt = 0.0;
}
FAKE_EXPORT void THERM3dll(double* T, double* D, double*, double* kappa, double* beta, double* isenk, double* kt, double* betas,
                           double* bs, double* kkt, double* thrott, double* pi, double* spht)
{
    *kappa = 1.0 / (*D * kR * *T);
    *beta = 1.0 / *T;
    *isenk = *kt = *betas = *bs = *kkt = *thrott = *pi = *spht = 0.0;
}
FAKE_EXPORT void TRNPRPdll(double*, double*, double*, double* eta, double* tcx, int* ierr, char*, size_t)
{
    *eta = 12.5;
    *tcx = 0.025;
    *ierr = FakeRefPropState()->trnprpError;
}
#ifndef FAKE_REFPROP_WITHOUT_SURFT
// Defining FAKE_REFPROP_WITHOUT_SURFT gives a library in which looking up this symbol fails.
FAKE_EXPORT void SURFTdll(double*, double*, double*, double* sigma, int* ierr, char*, size_t)
{
    *sigma = 0.0123;
    *ierr = FakeRefPropState()->surftError;
}
#endif
