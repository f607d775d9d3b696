#include "foundation/StringFunctions.h"

bool MatchKeyword(std::string_view lowerForm, std::string_view upperForm, std::string_view text)
{
    if (text.size() != lowerForm.size() || upperForm.size() != lowerForm.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != lowerForm[i] && text[i] != upperForm[i]) return false;
    return true;
}
