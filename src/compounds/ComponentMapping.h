#pragma once
// Component-mapping sections of package definition texts: the reader of a
// package's own section is TOVPureComponent::ReadComponentMapping; this is
// the merge of an alternate package script's section into a main template.
#include <string>

class TOVPureComponent;
class WordReader;

// Reads one alternate component-mapping section (after its
// "BeginComponentMapping") against the main package's template: keywords
// without regard to case (except "BeginStringVariable"), data source,
// alternate data source and component type must agree, and only variable
// names the main template lacks are appended. Throws KYRException on a
// conflict or an unknown word; variables appended before it stay.
void MergeAlternateComponentMapping(TOVPureComponent& mainTemplate, WordReader& reader);

// Copy of the template compound's alternate data source ("dechemaVI" selects
// the extra critical-constant table of Peng-Robinson packages).
std::string GetPackageAlternateDataSource(const TOVPureComponent& templateCompound);
