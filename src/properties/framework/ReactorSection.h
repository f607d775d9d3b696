#pragma once
// Reader of the reaction section of a package definition text (the words
// after "BeginReactionDefinition" up to "EndReactionDefinition").
class TOVPropertyPackage;
class WordReader;

// Return codes besides 0 (read) and -10 per reaction the reactor refused.
inline constexpr int kReactorSectionNotReactor = -1;        // first word is not "Reactor"
inline constexpr int kReactorSectionUnknownProperty = -2;   // the package has no property of that name
inline constexpr int kReactorSectionNotReactorClass = -3;   // the property has no reactor interface

// Reads "Reactor" and a property name, makes that property the package's
// reactor property and reads the reactions up to "EndReactionDefinition".
int ReadReactorSection(WordReader& reader, TOVPropertyPackage& package);
