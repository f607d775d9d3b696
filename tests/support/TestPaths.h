#pragma once

// Build-tree paths the tests need. They live in one translation unit so the
// command line of every other test file is the same in any checkout, which
// lets a compiler cache serve them across build trees.
namespace tovtest {
const char* LibraryFolder();      // folder of the built shared library
const char* LibraryPath();        // the shared library itself
const char* SourceDataFolder();   // data/ of the source tree
const char* CompoundSourceFolder(); // data/compounds, what the database writer reads
const char* HostTestDataFolder(); // tests/data of the source tree
const char* TestExtensionPath(int variant);
const char* FakeRefPropPath(bool partial);
} // namespace tovtest

#define TOVDB_LIBRARY_FOLDER (::tovtest::LibraryFolder())
#define TOVPKG_TEST_LIBRARY_PATH (::tovtest::LibraryPath())
#define TOVPKG_SOURCE_DATA_DIR (::tovtest::SourceDataFolder())
#define TOVDB_SOURCE_FOLDER (::tovtest::CompoundSourceFolder())
#define TOVPKG_HOST_TEST_DATA (::tovtest::HostTestDataFolder())
#define TOVPKG_TEST_EXTENSION_1 (::tovtest::TestExtensionPath(1))
#define TOVPKG_TEST_EXTENSION_2 (::tovtest::TestExtensionPath(2))
#define TOVPKG_FAKE_REFPROP (::tovtest::FakeRefPropPath(false))
#define TOVPKG_FAKE_REFPROP_PARTIAL (::tovtest::FakeRefPropPath(true))
