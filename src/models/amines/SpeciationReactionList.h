#pragma once
// The definition of one speciating liquid: its species (the package compounds
// first, then the ions and products the definition texts add) and its
// reactions with four-coefficient equilibrium constants, tabulated for the
// speciation engine and the electrolyte activity terms.
#include <memory>
#include <string>
#include <vector>

#include "models/amines/RowTable.h"
#include "models/amines/SpeciesAliasTable.h"
#include "properties/framework/SpeciationSolverBase.h"

// Species type codes of the definition texts (letter in brackets).
enum SpeciesType : int {
    kSpeciesSolvent = 0,      // S: water, amines, ammonia
    kSpeciesSolute = 1,       // H: dissolved molecular gas
    kSpeciesSalt = 4,         // I: salt or neutral complex
    kSpeciesCation = 5,       // C
    kSpeciesAnion = 6,        // A
    kSpeciesOwnerCompound = 7, // given by the owners to some package compounds
    kSpeciesOtherSolute = 8,  // N: treated like H
};

// Code of a type letter; -1 for a letter that is none of S, H, I, C, A, N.
int SpeciesTypeOfLetter(const std::string& letter);

// One parsed reaction.
struct SpeciationReactionRecord {
    int componentCount = 0;
    std::vector<std::string> componentNames;
    std::vector<double> coefficients;     // one per component
    std::vector<double> lnKCoefficients;  // A, B, C, D (further ones are kept, unused)

    // A + B / T + C ln T + D T.
    double LnK(double temperature) const;
};

class SpeciationReactionList : public SpeciationReactionListBase {
public:
    static constexpr int kPairMatrixCount = 9;

    SpeciationReactionList();
    ~SpeciationReactionList() override;

    // The owner's alias table; created with the list, dropped by ReleaseAuxiliary.
    SpeciesAliasTable& Aliases() { return *aliasTable_; }
    const SpeciesAliasTable& Aliases() const { return *aliasTable_; }

    // Appends species and reactions. False when the text is refused: an
    // unknown type letter, a Components entry cut short by the end of the
    // text, or an AddReaction block with fewer coefficients than components
    // or fewer than four ln K coefficients; what was read before stays.
    bool Parse(const std::string& text);
    bool IsNewSpecies(const std::string& name) const;
    bool SameSpecies(const std::string& a, const std::string& b) const;
    // k package compounds with their type codes; charge and parameters 0.
    void AddSpecies(int count, const std::string* names, const int* types);
    // Orders the reactions by ln K at 298.15 K (largest first) and fills the
    // tables; allocates them first when allocate is set.
    bool Prepare(bool allocate);
    void AllocateTables();
    void EvaluateLnK(double temperature);
    // Species index whatever the letter case, through the alias table; -12321 when none.
    int IndexOf(const char* name) const;
    int IndexOfName(const std::string& name) const;
    // Zeroes the feed and copies k amounts into its first entries (k is
    // limited to the species count).
    void SetFeedAmounts(int count, const double* amounts);
    void Destroy() override;
    void ReleaseAuxiliary() override;

    int SpeciesCount() const { return speciesCount; }
    int ReactionCount() const { return reactionCount; }
    int SpeciesListSize() const { return static_cast<int>(speciesNames.size()); }
    int ReactionRecordCount() const { return static_cast<int>(reactionRecords.size()); }
    // The record at prepared position p.
    const SpeciationReactionRecord& PreparedRecord(int p) const { return *reactionRecords[preparedOrder[p]]; }
    SpeciationReactionRecord& PreparedRecord(int p) { return *reactionRecords[preparedOrder[p]]; }

    // Lists in order of addition.
    std::vector<std::unique_ptr<SpeciationReactionRecord>> reactionRecords;
    std::vector<std::string> speciesNames;
    std::vector<int> speciesTypes;
    std::vector<double> charges;
    std::vector<double> firstParameters;
    std::vector<double> secondParameters;

    int speciesCount = -12321;
    int reactionCount = -12321;

    // Tables (after Prepare(true)), per species.
    std::vector<double> molarVolumes;
    std::vector<double> dielectricConstants;
    std::vector<double> chargeTable;
    std::vector<int> typeTable;
    std::vector<double> firstParameterTable;
    std::vector<double> secondParameterTable;
    std::vector<double> feedAmounts;
    // Per reaction, in the prepared order.
    std::vector<double> lnK, lnKA, lnKB, lnKC, lnKD;
    std::vector<int> preparedOrder;  // record index at each prepared position
    RowTable stoichiometry;          // m x n
    // 0 quadratic constant, 1-2 kept by the quadratic term, 3 its T
    // coefficient, 4 its T^2 coefficient, 5-7 NRTL tau (constant, 1/T,
    // third), 8 NRTL alpha.
    RowTable pairMatrices[kPairMatrixCount];

private:
    bool ParseComponents(const std::string& text, size_t& position, std::vector<std::string>& components);
    bool ParseReaction(const std::string& text, size_t& position, const std::vector<std::string>& components);

    std::unique_ptr<SpeciesAliasTable> aliasTable_;
};
