/*
 * Connects expat's C callbacks to a SaxHandler and feeds it documents from a file or from memory,
 * block by block. Expat hands each callback the SaxParser as user data, and the parser gives
 * access to the handler. A handler exception is stored, the parse is stopped, and Feed rethrows it
 * once expat has returned. A refused DOCTYPE also stops the parse, but ends in a false return with
 * its own text.
 */
#include "foundation/xml/SaxReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace tov::xml {

namespace {

// Runs one handler call on behalf of expat. The catch must take every exception type, because
// expat's C frames cannot be relied on to unwind.
template <typename Call>
void Deliver(void* user, Call&& call)
{
    SaxParser& parser = *static_cast<SaxParser*>(user);
    try {
        call(parser.Handler());
    } catch (...) {
        parser.Fail(std::current_exception());
    }
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    Deliver(user, [&](SaxHandler& h) { h.StartElement(name, attributes); });
}

void XMLCALL OnEnd(void* user, const XML_Char* name)
{
    Deliver(user, [&](SaxHandler& h) { h.EndElement(name); });
}

void XMLCALL OnText(void* user, const XML_Char* text, int length)
{
    Deliver(user, [&](SaxHandler& h) { h.Characters(text, length); });
}

void XMLCALL OnDoctype(void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<SaxParser*>(user)->Refuse("document type declarations are not accepted");
}

void StoreError(const SaxParser& parser, std::string* errorText, int* errorLine)
{
    if (errorText != nullptr) *errorText = parser.ErrorText();
    if (errorLine != nullptr) *errorLine = parser.ErrorLine();
}

}  // namespace

SaxParser::SaxParser(SaxHandler& handler, unsigned flags) : handler_(handler), parser_(XML_ParserCreate(nullptr))
{
    // Expat keeps this address for the callbacks, so the object must stay where it was
    // constructed; copying is deleted.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser_, OnText);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
    if ((flags & kRefuseDoctype) != 0) XML_SetStartDoctypeDeclHandler(parser_, OnDoctype);
}

void SaxParser::Fail(std::exception_ptr failure)
{
    // Only the first exception is kept, since expat may still deliver some events after a stop
    // request. XML_FALSE makes the stop final, so XML_Parse returns an error.
    if (!failure_) failure_ = failure;
    XML_StopParser(parser_, XML_FALSE);
}

void SaxParser::Refuse(const char* text)
{
    if (errorText_.empty()) errorText_ = text;
    XML_StopParser(parser_, XML_FALSE);
}

SaxParser::~SaxParser() { XML_ParserFree(parser_); }

bool SaxParser::Feed(const char* bytes, std::size_t count, bool final)
{
    // expat takes an int count; larger blocks go in int-sized pieces.
    constexpr std::size_t kMaxPiece = 1u << 30;
    // The body runs at least once, so an empty final block still reaches expat and lets it report
    // a truncated document.
    do {
        const std::size_t piece = std::min(count, kMaxPiece);
        // Only the last piece may carry the final mark; an earlier one would end the document too
        // soon.
        const bool last = final && piece == count;
        if (XML_Parse(parser_, bytes, static_cast<int>(piece), last ? 1 : 0) == XML_STATUS_ERROR) {
            // A stored exception takes precedence over the error report, so the error text and
            // line are not updated in that case.
            if (failure_) std::rethrow_exception(failure_);
            const XML_Error code = XML_GetErrorCode(parser_);
            const XML_LChar* text = XML_ErrorString(code);
            // A refusal keeps its own text.
            if (code != XML_ERROR_ABORTED || errorText_.empty()) errorText_ = text != nullptr ? text : "";
            errorLine_ = static_cast<int>(XML_GetCurrentLineNumber(parser_));
            return false;
        }
        bytes += piece;
        count -= piece;
    } while (count > 0);
    return true;
}

SaxResult ParseFile(const std::string& path, SaxHandler& handler, std::size_t blockSize, const BlockFilter& filter,
                    std::string* errorText, int* errorLine, unsigned flags)
{
    // Closed also when the handler's exception leaves the parse.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (file == nullptr) return SaxResult::kOpenFailed;
    // With a size of 0 no read could ever be shorter than the block, and the loop below would not
    // end.
    blockSize = std::max<std::size_t>(blockSize, 1);
    std::vector<char> block(blockSize);
    SaxParser parser(handler, flags);
    SaxResult result = SaxResult::kOk;
    for (;;) {
        const std::size_t count = std::fread(block.data(), 1, blockSize, file.get());
        // The filter may change the bytes in place, before the parser sees them; it is not called
        // for an empty block.
        if (filter && count > 0) filter(block.data(), count);
        const bool final = count < blockSize;
        if (!parser.Feed(block.data(), count, final)) {
            // Copied out now because the parser is local. A handler exception bypasses this,
            // leaving the caller's error outputs untouched.
            StoreError(parser, errorText, errorLine);
            result = SaxResult::kParseError;
            break;
        }
        if (final) break;
    }
    return result;
}

bool ParseBuffer(std::string_view document, SaxHandler& handler, std::size_t blockSize, std::string* errorText,
                 int* errorLine, unsigned flags)
{
    blockSize = std::max<std::size_t>(blockSize, 1);
    SaxParser parser(handler, flags);
    std::size_t offset = 0;
    for (;;) {
        const std::size_t count = std::min(blockSize, document.size() - offset);
        // 1000 bytes in blocks of 512 go as 512 and then 488, which is final; 1024 bytes need a
        // third, empty block.
        const bool final = count < blockSize;
        if (!parser.Feed(document.data() + offset, count, final)) {
            StoreError(parser, errorText, errorLine);
            return false;
        }
        offset += count;
        if (final) return true;
    }
}

}  // namespace tov::xml
