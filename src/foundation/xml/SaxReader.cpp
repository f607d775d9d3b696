#include "foundation/xml/SaxReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tov::xml {

namespace {

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<SaxHandler*>(user)->StartElement(name, attributes);
}

void XMLCALL OnEnd(void* user, const XML_Char* name) { static_cast<SaxHandler*>(user)->EndElement(name); }

void XMLCALL OnText(void* user, const XML_Char* text, int length)
{
    static_cast<SaxHandler*>(user)->Characters(text, length);
}

void StoreError(const SaxParser& parser, std::string* errorText, int* errorLine)
{
    if (errorText != nullptr) *errorText = parser.ErrorText();
    if (errorLine != nullptr) *errorLine = parser.ErrorLine();
}

}  // namespace

SaxParser::SaxParser(SaxHandler& handler) : parser_(XML_ParserCreate(nullptr))
{
    XML_SetUserData(parser_, &handler);
    XML_SetElementHandler(parser_, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser_, OnText);
}

SaxParser::~SaxParser() { XML_ParserFree(parser_); }

bool SaxParser::Feed(const char* bytes, std::size_t count, bool final)
{
    // expat takes an int count; larger blocks go in int-sized pieces.
    constexpr std::size_t kMaxPiece = 1u << 30;
    do {
        const std::size_t piece = std::min(count, kMaxPiece);
        const bool last = final && piece == count;
        if (XML_Parse(parser_, bytes, static_cast<int>(piece), last ? 1 : 0) == XML_STATUS_ERROR) {
            const XML_Error code = XML_GetErrorCode(parser_);
            const XML_LChar* text = XML_ErrorString(code);
            errorText_ = text != nullptr ? text : "";
            errorLine_ = static_cast<int>(XML_GetCurrentLineNumber(parser_));
            return false;
        }
        bytes += piece;
        count -= piece;
    } while (count > 0);
    return true;
}

SaxResult ParseFile(const std::string& path, SaxHandler& handler, std::size_t blockSize, const BlockFilter& filter,
                    std::string* errorText, int* errorLine)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return SaxResult::kOpenFailed;
    blockSize = std::max<std::size_t>(blockSize, 1);
    std::vector<char> block(blockSize);
    SaxParser parser(handler);
    SaxResult result = SaxResult::kOk;
    for (;;) {
        const std::size_t count = std::fread(block.data(), 1, blockSize, file);
        if (filter && count > 0) filter(block.data(), count);
        const bool final = count < blockSize;
        if (!parser.Feed(block.data(), count, final)) {
            StoreError(parser, errorText, errorLine);
            result = SaxResult::kParseError;
            break;
        }
        if (final) break;
    }
    std::fclose(file);
    return result;
}

bool ParseBuffer(std::string_view document, SaxHandler& handler, std::size_t blockSize, std::string* errorText,
                 int* errorLine)
{
    blockSize = std::max<std::size_t>(blockSize, 1);
    SaxParser parser(handler);
    std::size_t offset = 0;
    for (;;) {
        const std::size_t count = std::min(blockSize, document.size() - offset);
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
