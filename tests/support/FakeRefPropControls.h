#pragma once
// The controls and record of the test stand-in for the outside
// reference-fluid library, shared by the stand-in and the tests.
struct FakeRefPropControls {
    int setupCalls = 0;
    int setupError = 0;
    int tprhoError = 0;
    int trnprpError = 0;
    int surftError = 0;
    int lastCount = 0;
    int tprhoCalls = 0;
    char lastFiles[5101] = {};
};
