#pragma once
// Reading a regression's XML report as a host would: the whole file, and
// the texts of the elements of one name.
#include <expat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace hosttest {

inline std::string ReadText(const std::filesystem::path& path) { return tov::test::ReadFileText(path); }

// The text of every element named name, in document order; with within
// set, only those inside an element of that name.
struct Collected {
    std::string name;
    std::string within{};
    std::vector<std::string> values{};
    std::string current{};
    bool inside = false;
    int enclosing = 0;
};

inline bool ParseWithExpat(const std::string& text, Collected& collected)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &collected);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            auto* c = static_cast<Collected*>(data);
            if (!c->within.empty() && c->within == name) ++c->enclosing;
            if (c->name == name && (c->within.empty() || c->enclosing > 0)) {
                c->inside = true;
                c->current.clear();
            }
        },
        [](void* data, const XML_Char* name) {
            auto* c = static_cast<Collected*>(data);
            if (c->inside && c->name == name) {
                c->values.push_back(c->current);
                c->inside = false;
            }
            if (!c->within.empty() && c->within == name) --c->enclosing;
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
        auto* c = static_cast<Collected*>(data);
        if (c->inside) c->current.append(s, static_cast<size_t>(len));
    });
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

}  // namespace hosttest
