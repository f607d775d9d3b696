#pragma once
// Setting a package up from its definition text: the text names the package,
// declares its compound variables, maps class names to property objects,
// links phase properties, attaches interaction matrices, defines reactions
// and says which property serves each standard property. The reader itself
// is TOVPropertyPackage::TOVReadPropertyPackage; its definition lives with
// these functions.
#include <string>

#include "properties/framework/OwnedHandle.h"

class PropPkgDesc;
class TOVPropertyPackage;
class TOVPureComponentEstimator;
class WordReader;

// Nesting limit of Include: an include chain deeper than this (a text that
// includes itself, say) is a read error, not an endless recursion.
inline constexpr int kMaxIncludeDepth = 8;

// Fills a default-constructed package from a registered definition: by id
// when id >= 1, else by package name. Reads the text, binds the properties
// and creates the estimator. Throws KYRException "Failed to read pkg file "
// + name + " - " + reason (with an empty name "Failed to read Aggregate pkg
// file - " + reason); an unregistered name or id throws "Unknown prop pkg: "
// + name + " " + id, and an entry whose text does not exist yet says so.
void SetupPropertyPackage(TOVPropertyPackage& package, const std::string& name, int id);

// The words of a definition text as its readers take them: blank runs give
// no word, so "" means the text has ended; the last word read names the
// keyword in error messages.
class DefinitionWords {
public:
    explicit DefinitionWords(WordReader& reader) : reader_(reader) {}
    std::string Next();
    // Next word of a section; false at its end word or at the end of the text.
    bool NextInSection(std::string& word, const char* endWord);
    const std::string& Current() const { return current_; }
    WordReader& Reader() { return reader_; }

private:
    WordReader& reader_;
    std::string current_;
};

// "Definition text of package <name> is not available: this build does not
// provide the package": the refusal of an entry whose text is not composed.
std::string DefinitionTextNotAvailableMessage(const PropPkgDesc& entry);

// Index of the property of that name (ASCII case ignored), created through
// the package's CreatePropertyObject when absent; -12321 when there is no
// class of that name.
int CreatePropertyByClassName(TOVPropertyPackage& package, const std::string& className);

// True when all 81 standard-property entries are set; logs each unset one
// at debug level.
bool CheckStandardProperties(const TOVPropertyPackage& package);

// The pure-compound estimator is built by its own module, which installs its
// creator here; without one, set-up leaves the package without an estimator.
// Returns the creator it replaces, for a caller that puts it back.
using PureComponentEstimatorCreator = tov::Owned<TOVPureComponentEstimator> (*)(TOVPropertyPackage& package);
PureComponentEstimatorCreator SetPureComponentEstimatorCreator(PureComponentEstimatorCreator creator);
