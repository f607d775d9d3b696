#include "foundation/DataFileText.h"

std::string StripDirectory(std::string_view path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

unsigned char XorFoldString(unsigned char byte, std::string_view key)
{
    for (const char c : key) byte ^= static_cast<unsigned char>(c);
    return byte;
}
