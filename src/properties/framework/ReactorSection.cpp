#include "properties/framework/ReactorSection.h"

#include <string>

#include "foundation/WordReader.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

int ReadReactorSection(WordReader& reader, TOVPropertyPackage& package)
{
    if (reader.NextWord() != "Reactor") return kReactorSectionNotReactor;
    TOVProperty* property = package.GetPropertyByName(reader.NextWord());
    if (property == nullptr) return kReactorSectionUnknownProperty;
    if (property->AsReactorProperty() == nullptr) return kReactorSectionNotReactorClass;
    package.SetReactorProperty(property);

    // No reactor class that accepts reactions is linked yet: the section is
    // consumed and every reaction counts as refused, so the package set-up
    // fails instead of running without its reactions.
    int result = 0;
    while (reader.status != -1) {
        const std::string word = reader.NextWord();
        if (word == "EndReactionDefinition") break;
        if (word == "Rxn") result -= 10;
    }
    return result;
}
