/*
 * Reads the component-mapping section of a package script word by word and turns it into sources,
 * a component type and lists of variable names on a TOVPureComponent. ReadComponentMapping fills a
 * package's own template; MergeAlternateComponentMapping then holds a second script's section
 * against that template and extends it. Both hand the variable blocks to ReadVariableList, giving
 * it a test for the closing keyword and an action for each name. The first reader logs unknown
 * words and goes on, the merge throws on them.
 */
#include "compounds/ComponentMapping.h"

#include "compounds/TOVPureComponent.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"

namespace {

// Keyword comparison of the merge: ASCII letters without regard to case.
bool IsKeyword(const std::string& word, std::string_view keyword)
{
    // MatchKeyword takes the keyword in both cases, so a lower-case and an upper-case copy are
    // made for each comparison.
    std::string lower(keyword);
    std::string upper(keyword);
    ToLowerInPlace(lower);
    ToUpperInPlace(upper);
    return MatchKeyword(lower, upper, word);
}

// Words of one variable list up to its closing keyword (or the end of the
// input); add(name) receives each name. The reader gives "" only at the end
// of the input (or just before it), so "" is never a name.
template <class Add, class IsClosing>
void ReadVariableList(WordReader& reader, IsClosing isClosing, Add add)
{
    std::string word = reader.ReadString();
    // The status is tested before the word is used, so a block without its closing keyword ends
    // with the input instead of looping forever.
    while (reader.status != -1 && !isClosing(word)) {
        if (!word.empty()) add(word);
        word = reader.ReadString();
    }
}

}  // namespace

// Keywords must match here in exact case, and a repeated source or type keyword overwrites the
// earlier value. Variable names are appended without looking for duplicates, unlike in the merge.
void TOVPureComponent::ReadComponentMapping(WordReader& reader, Logger* logger)
{
    auto exactly = [](const char* keyword) {
        return [keyword](const std::string& word) { return word == keyword; };
    };
    bool ended = false;
    while (reader.status != -1 && !ended) {
        const std::string word = reader.ReadString();
        if (word == "EndComponentMapping") {
            ended = true;
        } else if (word == "DataSource" || word == "AlternateDataSource" || word == "ComponentType") {
            // The word after the keyword is taken as the value whatever it says, even if it is
            // itself a keyword.
            const std::string value = reader.ReadString();
            // An empty value means the input has run out; the member keeps its old content and the
            // loop condition then ends the reading.
            if (value.empty()) continue;
            if (word == "DataSource")
                dataSource_ = value;
            else if (word == "AlternateDataSource")
                alternateDataSource_ = value;
            else
                componentType_ = value;
        } else if (word == "BeginStringVariable") {
            ReadVariableList(reader, exactly("EndStringVariable"),
                             [this](const std::string& name) { AppendStringVariable(TOVFSStringVariable(name)); });
        } else if (word == "BeginLongVariable") {
            ReadVariableList(reader, exactly("EndLongVariable"),
                             [this](const std::string& name) { AppendLongVariable(TOVFSLongVariable(name)); });
        } else if (word == "BeginDoubleVariable") {
            ReadVariableList(reader, exactly("EndDoubleVariable"),
                             [this](const std::string& name) { AppendDoubleVariable(TOVFSDoubleVariable(name)); });
        } else if (word == "BeginStructureVariable") {
            ReadVariableList(reader, exactly("EndStructureVariable"), [this](const std::string& name) {
                AppendStructureVariable(TOVFSStructureVariable(name));
            });
        } else if (!word.empty() && logger != nullptr && logger->Enabled(kLogInfo)) {
            // An unknown word is skipped, so later keywords are still read; the message text is
            // built just when the logger takes information messages.
            Logger::Write("An unknown string was found: " + word + " \n", logger, kLogInfo);
        }
    }
}

void MergeAlternateComponentMapping(TOVPureComponent& mainTemplate, WordReader& reader)
{
    // The lambda keeps the bare pointer, which is fine for the string literals passed to it
    // because they live as long as the program.
    auto keyword = [](const char* name) { return [name](const std::string& word) { return IsKeyword(word, name); }; };
    bool ended = false;
    while (reader.status != -1 && !ended) {
        const std::string word = reader.ReadString();
        if (word.empty()) continue;  // end of the input
        if (IsKeyword(word, "EndComponentMapping")) {
            ended = true;
        } else if (IsKeyword(word, "DataSource")) {
            // The source is checked but not stored: the main template's spelling stays, so "ABC"
            // against "abc" passes and leaves the template unchanged.
            const std::string value = reader.ReadString();
            if (value.empty()) continue;
            if (!EqualNoCase(value, mainTemplate.GetDataSource()))
                throw KYRException("The main and alternate pkgs have different Compound 'DataSource'");
        } else if (IsKeyword(word, "AlternateDataSource")) {
            const std::string value = reader.ReadString();
            if (value.empty()) continue;
            // A main template without an alternate source adopts this one; from then on a second,
            // different value in the same section is a conflict.
            if (mainTemplate.GetAlternateDataSource().empty())
                mainTemplate.SetAlternateDataSource(value);
            else if (!EqualNoCase(value, mainTemplate.GetAlternateDataSource()))
                throw KYRException("The main and alternate pkgs have different Compound 'AlternateDataSource'");
        } else if (IsKeyword(word, "ComponentType")) {
            const std::string value = reader.ReadString();
            if (value.empty()) continue;
            if (!EqualNoCase(value, mainTemplate.GetComponentType()))
                throw KYRException("The main and alternate pkgs have different 'ComponentType'");
        } else if (word == "BeginStringVariable") {
            ReadVariableList(reader, keyword("EndStringVariable"), [&mainTemplate](const std::string& name) {
                // Each name is looked up just before its append, so a name the main template
                // already has keeps its place, and indexes found earlier stay valid because
                // additions go through the append call.
                if (mainTemplate.GetStringIndex(name) == kCompoundNotFound)
                    mainTemplate.AppendStringVariable(TOVFSStringVariable(name));
            });
        } else if (IsKeyword(word, "BeginLongVariable")) {
            ReadVariableList(reader, keyword("EndLongVariable"), [&mainTemplate](const std::string& name) {
                if (mainTemplate.GetLongIndex(name) == kCompoundNotFound)
                    mainTemplate.AppendLongVariable(TOVFSLongVariable(name));
            });
        } else if (IsKeyword(word, "BeginDoubleVariable")) {
            ReadVariableList(reader, keyword("EndDoubleVariable"), [&mainTemplate](const std::string& name) {
                if (mainTemplate.GetDoubleIndex(name) == kCompoundNotFound)
                    mainTemplate.AppendDoubleVariable(TOVFSDoubleVariable(name));
            });
        } else if (IsKeyword(word, "BeginStructureVariable")) {
            ReadVariableList(reader, keyword("EndStructureVariable"), [&mainTemplate](const std::string& name) {
                if (mainTemplate.GetStructureIndex(name) == kCompoundNotFound)
                    mainTemplate.AppendStructureVariable(TOVFSStructureVariable(name));
            });
        } else {
            // The merge is not rolled back here, so a caller that catches the exception holds a
            // partly extended template.
            throw KYRException("Unknown Keyword " + word);
        }
    }
}

std::string GetPackageAlternateDataSource(const TOVPureComponent& templateCompound)
{
    return templateCompound.GetAlternateDataSource();
}
