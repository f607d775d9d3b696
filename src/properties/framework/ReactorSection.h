#pragma once
// Reader of the reaction block of a package definition text (the words after
// "BeginReactionDefinition" up to "EndReactionDefinition"):
//   Reactor <property name> [CoeffCount n] Rxn <id> c0 .. c(n-1) {<species> <coefficient>}
//   ... EndReactionDefinition
// "CoeffCount" (4 until given) may stand between reactions; keywords are
// compared exactly.
class TOVPropertyPackage;
class WordReader;

// Return codes besides 0 (read) and -10 per reaction whose id was taken.
inline constexpr int kReactorSectionNotReactor = -1;        // first word is not "Reactor"
inline constexpr int kReactorSectionUnknownProperty = -2;   // the package has no property of that name
inline constexpr int kReactorSectionNotReactorClass = -3;   // the property is not a reactor
// A word that is no keyword where one is due, a number that is not one, a
// negative "CoeffCount", more than 50 species in a reaction, or the end of
// the text before "EndReactionDefinition".
inline constexpr int kReactorSectionMalformed = -5;
inline constexpr int kReactorSectionDuplicateId = -10;
inline constexpr int kReactorSectionMaxSpecies = 50;

// Makes the named property the package's reactor of record (kept even when
// the rest fails) and adds the reactions to it. More than six coefficients
// are read and only six kept.
int ReadReactorSection(WordReader& reader, TOVPropertyPackage& package);
