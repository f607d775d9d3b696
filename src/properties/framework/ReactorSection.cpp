/*
 * Turns the words of a reactor definition into reactions on a named property. The reader is a
 * forward-only stream, so each step must consume exactly its own words for the next keyword to
 * line up. Reactions are added as they are read, so a later error leaves the earlier ones in
 * place.
 */
#include "properties/framework/ReactorSection.h"

#include <string>
#include <vector>

#include "foundation/WordReader.h"
#include "properties/framework/ReactorProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {


// Fails on a reader error as well as on the undefined marker; value is overwritten in both cases.
bool ReadNumber(WordReader& reader, double& value)
{
    value = reader.ReadDouble();
    return reader.status != -1 && value != kUndefinedValue;
}

}  // namespace

int ReadReactorSection(WordReader& reader, TOVPropertyPackage& package)
{
    if (reader.NextWord() != "Reactor") return kReactorSectionNotReactor;
    TOVProperty* property = package.GetPropertyByName(reader.NextWord());
    if (property == nullptr) return kReactorSectionUnknownProperty;
    ReactorProperty* reactor = property->AsReactorProperty();
    if (reactor == nullptr) return kReactorSectionNotReactorClass;
    package.SetReactorProperty(property);

    int result = 0;
    int coefficientCount = 4;
    std::vector<std::string> names;
    std::vector<double> stoichiometry;
    std::string word = reader.NextWord();
    while (word != "EndReactionDefinition") {
        if (reader.status == -1) return kReactorSectionMalformed;
        if (word == "CoeffCount") {
            const long count = reader.ReadLong();
            if (reader.status == -1 || count < 0) return kReactorSectionMalformed;
            coefficientCount = static_cast<int>(count);
            word = reader.NextWord();
        } else if (word == "Rxn") {
            const long id = reader.ReadLong();
            if (reader.status == -1 || id == -12321) return kReactorSectionMalformed;
            double coefficients[Reaction::kMaxCoefficients] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            // Every announced number is consumed to keep the stream aligned: with CoeffCount 8,
            // the last two are read and dropped.
            for (int i = 0; i < coefficientCount; ++i) {
                double value = 0.0;
                if (!ReadNumber(reader, value)) return kReactorSectionMalformed;
                if (i < Reaction::kMaxCoefficients) coefficients[i] = value;
            }
            names.clear();
            stoichiometry.clear();
            // Stops on the next "Rxn" or the end keyword and leaves it in word, so the outer loop
            // handles it without another read.
            for (word = reader.NextWord(); word != "Rxn" && word != "EndReactionDefinition"; word = reader.NextWord()) {
                double nu = 0.0;
                // The status test is also what ends this loop when the text runs out before a
                // keyword.
                if (reader.status == -1 || names.size() == kReactorSectionMaxSpecies || !ReadNumber(reader, nu))
                    return kReactorSectionMalformed;
                names.push_back(word);
                stoichiometry.push_back(nu);
            }
            // A null answer lowers the result and reading goes on, so two refused reactions give
            // -20.
            if (reactor->AddReaction(static_cast<int>(id), static_cast<int>(names.size()), coefficientCount,
                                     coefficients, stoichiometry.data(), names.data()) == nullptr)
                result += kReactorSectionDuplicateId;
        } else {
            return kReactorSectionMalformed;
        }
    }
    return result;
}
