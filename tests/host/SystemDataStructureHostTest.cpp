// Every data file the library reads checks its own structure: a shipped
// file cut, emptied or flipped is refused, naming it, even when the
// manifest was written again to match it, and so is a host's own database,
// which no manifest lists. Driven on a copy of the shipped folder that a
// preference file of its own names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostSessionSupport.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "tovpkg.h"

namespace datastructuretest {

namespace fs = std::filesystem;

using hosttest::Message;

// Damages data files in a temporary copy of the library folder and checks that start-up, or the
// later call that needs the file, fails with the file's full path in the message. DataCopy builds
// the copy and starts the library on it; Cut, Flipped and WriteBytes do the damage.
// ManifestMatching then rewrites the file's manifest line, so that length and hash agree and the
// refusal has to come from the check of the content. A case writes the damage, restarts or calls,
// checks the message and puts the whole bytes back before the next one. Each test body runs
// through InFreshProcess and ends by terminating the system.
constexpr const char* kManifest = "tovpkg-data.manifest";

// Binary mode keeps the bytes as given, and truncation makes a shorter text really shorten the
// file. The stream is a temporary, so the file is flushed and closed before the next library call
// reads it.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The manifest line of a file as the build writes it: length and FNV-1a.
std::string ManifestLine(const std::string& name, const std::string& bytes)
{
    // These are the standard 64-bit FNV-1a start value and prime. For an empty file the loop does
    // not run, so the line is the name, 0 and cbf29ce484222325.
    std::uint64_t hash = 14695981039346656037ULL;
    // The unsigned char matters: a byte of 0x80 or more would otherwise be sign-extended and
    // change the upper bits. The product is meant to wrap at 64 bits.
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
    // Sixteen hex digits, padded with zeros, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name + " " + std::to_string(bytes.size()) + " " + hex;
}

// The manifest with the line of name made to match bytes.
std::string ManifestMatching(const std::string& manifest, const std::string& name, const std::string& bytes)
{
    std::istringstream in(manifest);
    std::string out;
    // The blank after the name keeps a file whose name merely begins with the same letters from
    // matching. Other lines are copied in their order, and a name that is not listed changes no
    // line.
    for (std::string line; std::getline(in, line);)
        out += (line.rfind(name + " ", 0) == 0 ? ManifestLine(name, bytes) : line) + "\n";
    return out;
}

// Keeps the leading num/den of the bytes, rounded down: 10 bytes at 3/4 give 30 / 4 = 7.
// Multiplying before dividing avoids losing the fraction early.
std::string Cut(const std::string& b, size_t num, size_t den) { return b.substr(0, b.size() * num / den); }

// Inverts every bit of up to count bytes from position at and stops at the end of the text. The
// length never changes, so a size check alone cannot notice this damage.
std::string Flipped(const std::string& b, size_t at, size_t count)
{
    std::string s = b;
    for (size_t k = at; k < at + count && k < s.size(); ++k) s[k] = static_cast<char>(~s[k]);
    return s;
}

// A copy of the shipped folder with its manifest and a kyr.ini naming it,
// and a host's compound database the preference file adds.
class DataCopy {
public:
    DataCopy() : copy_("tovpkg-structure-copy")
    {
        const fs::path library = tovtest::LibraryFolder();
        std::ifstream manifest(library / kManifest);
        // Some listed names lie in this subfolder, and copy_file does not create missing folders.
        fs::create_directories(copy_.Path() / "TovUnit");
        fs::copy_file(library / kManifest, Path() / kManifest);
        // The manifest decides what is copied: the file name is the part of each line before the
        // first blank.
        for (std::string line; std::getline(manifest, line);) {
            const std::string name = line.substr(0, line.find(' '));
            fs::copy_file(library / name, Path() / name);
        }
        // This file is added after the manifest was copied and has no line in it, so tests that
        // damage it leave the manifest alone.
        WriteBytes(HostDatabase(), HostDatabaseText());
        std::ofstream(Path() / "kyr.ini") << "DBPath \"" << Path().string() << "\"\nUserDB \""
                                          << HostDatabase().string() << "\"\n";
    }

    fs::path Path() const { return copy_.Path(); }
    fs::path HostDatabase() const { return Path() / "host-compounds.xml"; }

    // The database test swaps parts of this text by searching for them, such as 768.0, 282.55 and
    // the whole name element. Those pieces must stay spelled as they are, because replace throws
    // when the search finds nothing.
    static std::string HostDatabaseText()
    {
        return "<?xml version=\"1.0\"?>\n<Compounds>\n<Component><Name>HostOil</Name><CASN>999-00-1</CASN>"
               "<Formula>C20H42</Formula><MolecularWeight>282.55</MolecularWeight>"
               "<CriticalTemperature>768.0</CriticalTemperature></Component>\n</Compounds>\n";
    }

    // Terminates first, so the files are read again rather than kept from the previous start.
    // Reading the preference file must succeed even when a data file is damaged; the code of the
    // start-up itself is returned, since callers expect success in some places and failure in
    // others.
    long Start() const
    {
        hosttest::Terminate();
        long code = 12345;
        TovReadPreferenceFile(Path().string().c_str(), &code);
        EXPECT_EQ(code, 0) << Message();
        TovInitializePkg(&code);
        return code;
    }

private:
    tov::test::TempFolder copy_;
};

// The file name is also the name looked up in the manifest, so it must be spelled as it is there,
// with a forward slash. The spoil member is a plain function pointer, which means its lambdas
// cannot capture anything.
struct Spoil {
    const char* file;  // relative to the copy
    const char* what;
    std::string (*spoil)(const std::string&);
};

// "Cut at" names the share that is kept and "cut by" the bytes taken off the end. Emptied rows
// ignore the old content altogether.
const Spoil kShippedFiles[] = {
    {"kyrpure.i", "cut at 1/16", [](const std::string& b) { return Cut(b, 1, 16); }},
    {"kyrpure.i", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"kyrpure.i", "cut at 15/16", [](const std::string& b) { return Cut(b, 15, 16); }},
    {"kyrpure.i", "emptied", [](const std::string&) { return std::string(); }},
    {"kyrpure.i", "a count's top byte flipped", [](const std::string& b) { return Flipped(b, 3, 1); }},
    {"kyrpure.d", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"kyrpure.d", "cut by 4 bytes", [](const std::string& b) { return b.substr(0, b.size() - 4); }},
    {"kyrpure.d", "emptied", [](const std::string&) { return std::string(); }},
    {"kyrpure.d", "64 bytes flipped", [](const std::string& b) { return Flipped(b, b.size() / 3, 64); }},
    {"PhysCtes.bin", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"ReaderFormat.bin", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"TovUnit/UnitItem.txt", "cut at 3/4", [](const std::string& b) { return Cut(b, 3, 4); }},
    {"TovUnit/UnitItem.txt", "emptied", [](const std::string&) { return std::string(); }},
    {"TovUnit/UnitType.txt", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"TovUnit/UnitType.txt", "emptied", [](const std::string&) { return std::string(); }},
    {"TovUnit/SI.set", "emptied", [](const std::string&) { return std::string(); }},
    {"TovUnit/US.set", "emptied", [](const std::string&) { return std::string(); }},
    {"TovUnit/US.set", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"KYRUnifac-ag.bin", "emptied", [](const std::string&) { return std::string(); }},
    {"KYRUnifac-ag.bin", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
    {"KYRUnifac-u5.bin", "cut at 7/8", [](const std::string& b) { return Cut(b, 7, 8); }},
};

TEST(HostDataStructure, AShippedFileThatFailsItsStructureStopsStartUpThoughTheManifestMatches)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        // The undamaged copy has to start first; otherwise a failure further down could come from
        // the copy and not from the damage.
        ASSERT_EQ(copy.Start(), 0) << Message();
        const fs::path manifestPath = copy.Path() / kManifest;
        // The original manifest is kept, and each case builds its own version from it, so that no
        // rewritten line carries over to the next case.
        const std::string manifest = tov::test::ReadFileText(manifestPath);
        for (const Spoil& c : kShippedFiles) {
            SCOPED_TRACE(std::string(c.file) + " " + c.what);
            const fs::path path = copy.Path() / c.file;
            const std::string whole = tov::test::ReadFileText(path);
            // Cutting or emptying a file that is already empty would change nothing, and the case
            // would test nothing.
            ASSERT_FALSE(whole.empty());
            const std::string spoilt = c.spoil(whole);
            WriteBytes(path, spoilt);
            WriteBytes(manifestPath, ManifestMatching(manifest, c.file, spoilt));
            EXPECT_EQ(copy.Start(), TOV_E_FAIL);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            long count = -1, code = 0;
            // After a refused start no half-started system may answer, so even the plain compound
            // count has to fail.
            TovGetCompoundCount(&count, &code);
            EXPECT_LT(code, 0);
            WriteBytes(path, whole);
            WriteBytes(manifestPath, manifest);
            // Starting again with both files put back shows that a refusal leaves nothing behind,
            // and it gives the next row a sound base.
            EXPECT_EQ(copy.Start(), 0) << Message();
        }
        hosttest::Terminate();
    });
}

// The details file is read per compound, long after start-up walked it: a
// look-up that finds it changed checks it whole again (its manifest line
// too) and is refused, naming it, when it fails; mended, it is read again.
TEST(HostDataStructure, ADetailsFileChangedAfterStartUpIsCheckedAgainBeforeALookUpReadsIt)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        const fs::path manifestPath = copy.Path() / kManifest;
        const std::string manifest = tov::test::ReadFileText(manifestPath);
        const fs::path path = copy.Path() / "kyrpure.d";
        const std::string whole = tov::test::ReadFileText(path);
        ASSERT_FALSE(whole.empty());
        // The bytes are stored ready-made because they depend on the file read above. In the last
        // row the content is whole and only 16 zero bytes follow it; its manifest line keeps the
        // old length and hash, so that line is what no longer agrees.
        const struct {
            const char* what;
            std::string bytes;
            bool manifestMatches;  // its line written again, so that the structure is what refuses
            bool removed;
        } cases[] = {
            {"cut at 1/2", Cut(whole, 1, 2), true, false},
            {"cut by 4 bytes", whole.substr(0, whole.size() - 4), true, false},
            {"emptied", "", true, false},
            {"64 bytes flipped", Flipped(whole, whole.size() / 3, 64), true, false},
            {"replaced by the index file", tov::test::ReadFileText(copy.Path() / "kyrpure.i"), true, false},
            {"removed", "", true, true},
            {"whole with bytes after it, its manifest line not", whole + std::string(16, '\0'), false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Start-up and the new package both come before the damage, so the failure has to
            // arise in the look-up itself.
            ASSERT_EQ(copy.Start(), 0) << Message();
            long pkg = -1, code = 0;
            TovAddPkgFromName("Peng-Robinson", &pkg, &code);
            ASSERT_EQ(code, 0) << Message();
            if (c.removed)
                fs::remove(path);
            else
                WriteBytes(path, c.bytes);
            // For the removed file the bytes are empty, so its line announces length 0 while no
            // file exists at all.
            if (c.manifestMatches) WriteBytes(manifestPath, ManifestMatching(manifest, "kyrpure.d", c.bytes));

            TovAddCompound(&pkg, "Methane", &code);
            EXPECT_LT(code, 0);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            long count = -1;
            // The refused compound must not remain selected in the package.
            TovGetSelectedCompoundCount(&pkg, &count, &code);
            EXPECT_EQ(count, 0);
            // The other look-ups that read details are refused alike, the
            // caller's values left as they were.
            double values[2] = {7.0, 7.0};
            // The property call takes the address of this pointer and fills the array it points
            // to. The 7.0 already there shows whether a refused call wrote anything.
            double* address = values;
            const long two = 2;
            TovCompoundDoubleProperty(&pkg, "Ethane", "CriticalTemperature CriticalPressure", &address, &two, &code);
            EXPECT_LT(code, 0);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            EXPECT_EQ(values[0], 7.0);
            // This look-up goes by compound number instead of name. The -1 must survive, so a
            // refused call does not report a count of synonyms.
            const long helium = 3;
            long synonyms = -1;
            TovGetNumberOfSynonyms(&helium, &synonyms, &code);
            EXPECT_LT(code, 0);
            EXPECT_EQ(synonyms, -1);
            const fs::path written = copy.Path() / "written.txt";
            EXPECT_LT(TovWritePureComponentDB(written.string().c_str(), "Name CriticalTemperature"), 0);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            // The export must fail before it creates its output, so not even an empty file is left
            // behind.
            EXPECT_FALSE(fs::exists(written));

            // Mended: no longer the file stamped, so checked whole again, and read.
            WriteBytes(path, whole);
            WriteBytes(manifestPath, manifest);
            // The same package is used without a restart: an earlier refusal must not be
            // remembered once the file is whole again.
            TovAddCompound(&pkg, "Methane", &code);
            EXPECT_EQ(code, 0) << Message();
            TovCompoundDoubleProperty(&pkg, "Ethane", "CriticalTemperature CriticalPressure", &address, &two, &code);
            EXPECT_EQ(code, 0) << Message();
            EXPECT_GT(values[0], 0.0);
            // The starting 7.0 is itself above zero, so this second check is needed to show that
            // the value was really written.
            EXPECT_NE(values[0], 7.0);
        }
        hosttest::Terminate();
    });
}

// The group tables are kept while their files' stamps stand: a package made
// after a file (or the constants file of their keys) changed reads it again,
// and one that fails refuses the package, naming it, rather than letting the
// model take its other source.
TEST(HostDataStructure, AGroupFileDamagedAfterStartUpRefusesThePackagesThatNeedIt)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        ASSERT_EQ(copy.Start(), 0) << Message();
        // The handle is set to -1 before the call, so a refused package shows as a handle that is
        // still -1 and not as one left from an earlier success.
        const auto makePackage = [](long* handle) {
            long code = 0;
            *handle = -1;
            TovAddPkgFromName("Peng-Robinson", handle, &code);
            return code;
        };
        long handle = -1, code = 0;
        // Making one package from the whole files lets the library load its tables before the
        // damage. The cases below never restart, so the change has to be noticed when the next
        // package is made.
        ASSERT_EQ(makePackage(&handle), 0) << Message();
        TovDeletePkg(&handle, &code);
        // A null spoil stands for removing the file. The manifest is not rewritten in this test.
        // The last row appends four characters 0, not zero bytes, behind content that is otherwise
        // complete.
        const struct {
            const char* file;
            const char* what;
            std::string (*spoil)(const std::string&);
        } cases[] = {
            {"KYRUnifac-ag.bin", "emptied", [](const std::string&) { return std::string(); }},
            {"KYRUnifac-ag.bin", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
            {"KYRUnifac-u5.bin", "cut at 7/8", [](const std::string& b) { return Cut(b, 7, 8); }},
            {"KYRUnifac-jo.bin", "removed", nullptr},
            // The keys of the group and pair files: a package that reads them names it.
            {"PhysCtes.bin", "cut at 1/2", [](const std::string& b) { return Cut(b, 1, 2); }},
            {"PhysCtes.bin", "4 bytes after its end marker", [](const std::string& b) { return b + "0000"; }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " " + c.what);
            const fs::path path = copy.Path() / c.file;
            const std::string whole = tov::test::ReadFileText(path);
            if (c.spoil != nullptr)
                WriteBytes(path, c.spoil(whole));
            else
                fs::remove(path);
            EXPECT_LT(makePackage(&handle), 0);
            EXPECT_EQ(handle, -1);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
            // The bytes were read before the damage, so this also creates a removed file anew. A
            // package must then succeed without a restart.
            WriteBytes(path, whole);
            EXPECT_EQ(makePackage(&handle), 0) << Message();
            TovDeletePkg(&handle, &code);
        }
        hosttest::Terminate();
    });
}

// A host's flash type table (no manifest lists it): a whole one starts, one
// that ends inside what it announces or holds no number stops start-up.
TEST(HostDataStructure, AHostsFlashTypeTableThatFailsItsStructureStopsStartUp)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        const fs::path table = copy.Path() / "key.txt";
        // The whole table as a reference: a heading, a line of numbers, then the entries PT and
        // PV. It must start, so that the refusals below are due to what each variant lacks.
        WriteBytes(table, "flash types\n0 1 2 0\nPT 30000\nPV 30001\n");
        ASSERT_EQ(copy.Start(), 0) << Message();
        // The first text stops after the heading. The second keeps the line of numbers but ends
        // after PT, and the third has an x where the number of PV belongs. The fourth changes the
        // line of numbers and ends after a single value.
        for (const char* text : {"flash types\n", "flash types\n0 1 2 0\nPT 30000\n",
                                 "flash types\n0 1 2 0\nPT 30000\nPV x\n", "flash types\n0 1 0 1\n30000\n"}) {
            SCOPED_TRACE(text);
            WriteBytes(table, text);
            EXPECT_EQ(copy.Start(), TOV_E_FAIL);
            EXPECT_NE(Message().find(table.string()), std::string::npos) << Message();
        }
        // The table is optional: with the file gone, start-up succeeds again.
        fs::remove(table);
        EXPECT_EQ(copy.Start(), 0) << Message();
        hosttest::Terminate();
    });
}

// The database reaches the library through the UserDB line of the preference file. No manifest
// line covers it, so the content alone must give the damage away, already at start-up.
TEST(HostDataStructure, AHostsOwnDatabaseThatFailsItsStructureIsRefused)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        ASSERT_EQ(copy.Start(), 0) << Message();
        long count = 0, code = 0;
        TovGetCompoundCount(&count, &code);
        // The total includes the one compound of the host's database, so the comparison at the end
        // also shows that this compound came back.
        const long shippedAndHost = count;

        const std::string whole = DataCopy::HostDatabaseText();
        // Works on a copy of the text and changes the first occurrence only, so each case differs
        // from the whole database in one place.
        const auto replaced = [&whole](const std::string& from, const std::string& to) {
            std::string s = whole;
            s.replace(s.find(from), from.size(), to);
            return s;
        };
        // The second row drops the last four characters, leaving the closing tag as </Compoun. In
        // the flipped number the literal is split in two because the hex escape would otherwise
        // take the following 8 as another digit.
        const struct {
            const char* what;
            std::string text;
        } cases[] = {
            {"cut at 1/2", Cut(whole, 1, 2)},
            {"cut before its last element ends", whole.substr(0, whole.size() - 4)},
            {"emptied", ""},
            {"a number flipped", replaced("768.0", "7\x98" "8.0")},
            {"a number that is no number", replaced("282.55", "282.5.5")},
            {"a compound without a name", replaced("<Name>HostOil</Name>", "")},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            WriteBytes(copy.HostDatabase(), c.text);
            EXPECT_EQ(copy.Start(), TOV_E_FAIL);
            EXPECT_NE(Message().find(copy.HostDatabase().string()), std::string::npos) << Message();
        }
        WriteBytes(copy.HostDatabase(), whole);
        ASSERT_EQ(copy.Start(), 0) << Message();
        TovGetCompoundCount(&count, &code);
        // Several refused starts must neither lose the host's compound nor add it twice.
        EXPECT_EQ(count, shippedAndHost);
        hosttest::Terminate();
    });
}

// Here start-up succeeds in spite of the damage, and the refusal comes only when a package that
// reads this file is made.
TEST(HostDataStructure, APairDatabaseThatFailsItsStructureRefusesThePackageThatReadsIt)
{
    hosttest::InFreshProcess([&] {
        const DataCopy copy;
        const fs::path manifestPath = copy.Path() / kManifest;
        const std::string manifest = tov::test::ReadFileText(manifestPath);
        const fs::path path = copy.Path() / "KYRPR.bin";
        const std::string whole = tov::test::ReadFileText(path);
        long handle = -1, code = 0;
        ASSERT_EQ(copy.Start(), 0) << Message();
        // Shows that this package can be made from the whole file, so the failures in the loop are
        // due to the damage.
        TovAddPkgFromName("APRD", &handle, &code);
        ASSERT_EQ(code, 0) << Message();

        for (const std::string& spoilt : {Cut(whole, 1, 2), std::string()}) {
            WriteBytes(path, spoilt);
            // With length and hash matching again, a manifest comparison cannot be what refuses
            // the package.
            WriteBytes(manifestPath, ManifestMatching(manifest, "KYRPR.bin", spoilt));
            ASSERT_EQ(copy.Start(), 0) << Message();  // read when a package first needs it
            // Cleared so that the handle from the previous call is not passed in again as if it
            // were still valid.
            handle = -1;
            TovAddPkgFromName("APRD", &handle, &code);
            EXPECT_LT(code, 0);
            EXPECT_NE(Message().find(path.string()), std::string::npos) << Message();
        }
        WriteBytes(path, whole);
        WriteBytes(manifestPath, manifest);
        hosttest::Terminate();
    });
}

}  // namespace datastructuretest
