/*
 * Hands out paths fixed at compile time. They are string literals, so the pointers stay valid
 * throughout the run.
 */
#include "support/TestPaths.h"

namespace tovtest {
const char* LibraryFolder() { return TOVTEST_LIBRARY_FOLDER; }
const char* LibraryPath() { return TOVTEST_LIBRARY_PATH; }
const char* SourceDataFolder() { return TOVTEST_SOURCE_DATA; }
const char* CompoundSourceFolder() { return TOVTEST_SOURCE_DATA "/compounds"; }
const char* HostTestDataFolder() { return TOVTEST_HOST_DATA; }
// Any variant other than 1 gives the second extension.
const char* TestExtensionPath(int variant) { return variant == 1 ? TOVTEST_EXTENSION_1 : TOVTEST_EXTENSION_2; }
const char* FakeRefPropPath(bool partial) { return partial ? TOVTEST_FAKE_REFPROP_PARTIAL : TOVTEST_FAKE_REFPROP; }
} // namespace tovtest
