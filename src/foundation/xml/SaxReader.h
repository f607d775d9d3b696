#pragma once
// A thin event-driven XML reader over expat: the handler sees element starts,
// element ends and character data; documents are fed in blocks so large files
// never sit in memory whole.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

struct XML_ParserStruct;

namespace tov::xml {

class SaxHandler {
public:
    virtual ~SaxHandler() = default;
    // attributes: name, value, name, value, ..., null.
    virtual void StartElement(const char* name, const char** attributes) = 0;
    virtual void EndElement(const char* name) = 0;
    // Text may arrive split into several pieces.
    virtual void Characters(const char* text, int length) = 0;
};

// Parser flags.
inline constexpr unsigned kRefuseDoctype = 1;  // a DOCTYPE declaration is a parse error

// One document. The document's own encoding declaration is honoured; no
// external entity is ever loaded. An exception thrown by the handler stops
// the parse and leaves Feed (it never crosses expat).
class SaxParser {
public:
    explicit SaxParser(SaxHandler& handler, unsigned flags = 0);
    ~SaxParser();
    SaxParser(const SaxParser&) = delete;
    SaxParser& operator=(const SaxParser&) = delete;

    // Passes the next block; final marks the last one (it may be empty).
    // False on a parse error; ErrorText/ErrorLine then describe it.
    bool Feed(const char* bytes, std::size_t count, bool final);

    const std::string& ErrorText() const { return errorText_; }
    int ErrorLine() const { return errorLine_; }

    // For the expat callbacks.
    SaxHandler& Handler() { return handler_; }
    void Fail(std::exception_ptr failure);
    void Refuse(const char* text);

private:
    SaxHandler& handler_;
    XML_ParserStruct* parser_;
    std::exception_ptr failure_;
    std::string errorText_;
    int errorLine_ = 0;
};

enum class SaxResult { kOk, kOpenFailed, kParseError };

// Applied to every block read from a file before it is parsed.
using BlockFilter = std::function<void(char* bytes, std::size_t count)>;

// Parses a file in blocks of blockSize bytes (at least 1). A block shorter
// than blockSize is the final one, so a file whose size is a multiple of the
// block size ends with an empty final block.
SaxResult ParseFile(const std::string& path, SaxHandler& handler, std::size_t blockSize = 512,
                    const BlockFilter& filter = {}, std::string* errorText = nullptr, int* errorLine = nullptr,
                    unsigned flags = 0);

// The same for a document held in memory.
bool ParseBuffer(std::string_view document, SaxHandler& handler, std::size_t blockSize = 512,
                 std::string* errorText = nullptr, int* errorLine = nullptr, unsigned flags = 0);

}  // namespace tov::xml
