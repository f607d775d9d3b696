/*
 * Feeds small XML documents through ParseBuffer and ParseFile and compares the events that reach a
 * recording handler. The reader works block by block, so the same document must give the same
 * events wherever the block borders fall. For files, an optional filter changes each block in
 * place before it is parsed, and the result tells a file that could not be opened from one that is
 * malformed.
 */
#include "foundation/xml/SaxReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

using tov::xml::ParseBuffer;
using tov::xml::ParseFile;
using tov::xml::SaxResult;

// Records events as "<name a=v>", "</name>" and the text runs merged.
class Recorder : public tov::xml::SaxHandler {
public:
    void StartElement(const char* name, const char** attributes) override
    {
        std::string event = std::string("<") + name;
        // The attributes come as name and value pointers in turn, ended by a null, hence the step
        // of 2.
        for (const char** a = attributes; *a != nullptr; a += 2) event += std::string(" ") + a[0] + "=" + a[1];
        events.push_back(event + ">");
    }
    void EndElement(const char* name) override { events.push_back(std::string("</") + name + ">"); }
    void Characters(const char* text, int length) override
    {
        // A parser may deliver one text in several pieces, as when a block ends inside "Methane".
        // A piece is joined to the previous event if that was text; a tag in between starts a new
        // run.
        if (events.empty() || events.back().rfind("text:", 0) != 0) events.emplace_back("text:");
        // The length is used because the text need not end in a zero byte.
        events.back().append(text, static_cast<std::size_t>(length));
    }
    std::vector<std::string> events;
};

const std::string kDocument = "<?xml version=\"1.0\"?><Root kind=\"db\"><Item><Name>Methane</Name></Item></Root>";
const std::vector<std::string> kEvents = {"<Root kind=db>", "<Item>", "<Name>", "text:Methane",
                                          "</Name>", "</Item>", "</Root>"};

TEST(SaxReaderTest, EventsDoNotDependOnBlockSize)
{
    // The sizes go from one byte, which splits every tag, through the exact document size to one
    // larger than the whole document.
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{7}, kDocument.size(),
                                        std::size_t{512}}) {
        Recorder recorder;
        EXPECT_TRUE(ParseBuffer(kDocument, recorder, blockSize)) << blockSize;
        EXPECT_EQ(recorder.events, kEvents) << blockSize;
    }
}

TEST(SaxReaderTest, MalformedDocumentReportsErrorAndLine)
{
    Recorder recorder;
    std::string text;
    int line = 0;
    EXPECT_FALSE(ParseBuffer("<Root>\n<Item>\n</Root>", recorder, 512, &text, &line));
    EXPECT_FALSE(text.empty());
    // The closing Root on the third line meets an Item that is still open.
    EXPECT_EQ(line, 3);
}

TEST(SaxReaderTest, EmptyDocumentIsAnError)
{
    Recorder recorder;
    EXPECT_FALSE(ParseBuffer("", recorder));
}

class SaxReaderFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (folder_.Path() / name).string();
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the path is returned. Binary mode keeps the byte count exact on
        // Windows.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    tov::test::TempFolder folder_;
};

TEST_F(SaxReaderFileTest, FileSizeAMultipleOfTheBlockEndsWithAnEmptyBlock)
{
    std::string document = kDocument;
    // Padding to 1024 fills exactly two blocks of 512, so the end shows only when a third read
    // brings nothing. White space after the root element is legal and adds no events.
    document.resize(1024, ' ');
    Recorder recorder;
    EXPECT_EQ(ParseFile(Write("exact.xml", document), recorder, 512), SaxResult::kOk);
    EXPECT_EQ(recorder.events, kEvents);
}

TEST_F(SaxReaderFileTest, FilterSeesEveryBlockBeforeParsing)
{
    std::string scrambled = kDocument;
    // Applying the same XOR twice restores a byte, so the filter below undoes this.
    for (char& c : scrambled) c = static_cast<char>(c ^ 0x5A);
    const std::string path = Write("x.xml", scrambled);
    std::size_t filtered = 0;
    Recorder recorder;
    const auto unscramble = [&](char* bytes, std::size_t count) {
        filtered += count;
        for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    };
    EXPECT_EQ(ParseFile(path, recorder, 16, unscramble), SaxResult::kOk);
    // The counts add up to the file size, so a short last block is reported at its true length.
    EXPECT_EQ(filtered, kDocument.size());
    EXPECT_EQ(recorder.events, kEvents);
}

TEST_F(SaxReaderFileTest, MissingFileAndParseErrorAreTold)
{
    Recorder recorder;
    EXPECT_EQ(ParseFile((folder_.Path() / "none.xml").string(), recorder), SaxResult::kOpenFailed);
    std::string text;
    int line = 0;
    EXPECT_EQ(ParseFile(Write("bad.xml", "<a><b></a>"), recorder, 512, {}, &text, &line), SaxResult::kParseError);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(line, 1);
}

}  // namespace
