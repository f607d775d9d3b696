/*
 * Turns definition texts into lists of species and reactions, then into tables indexed by species
 * and by reaction. AddSpecies and Parse only extend the lists; Prepare takes the counts, sorts the
 * reactions and copies the lists into the tables, so it must run again after any change to them.
 * EvaluateLnK then works from the tables alone, at one temperature. Name comparisons go through
 * the alias table, which has to be filled before the names that depend on it are parsed. Destroy
 * empties lists and tables but leaves the aliases to ReleaseAuxiliary.
 */
#include "models/amines/SpeciationReactionList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordTokenizer.h"
#include "models/ModelConstants.h"

namespace {

// Least number of ln K coefficients a reaction must bring; Prepare indexes these four without
// checking.
constexpr int kLnKCoefficientCount = 4;

// The longest leading part of the word that forms a number; 0 when none does.
double WordValue(const std::string& word)
{
    if (word.empty()) return 0.0;
    const char* end = nullptr;
    double value = tov::CStrtod(word.c_str(), &end);
    return end == word.c_str() ? 0.0 : value;
}

}  // namespace

// Only a single capital letter matches; the -1 for anything else makes ParseComponents refuse the
// text.
int SpeciesTypeOfLetter(const std::string& letter)
{
    if (letter.size() != 1) return -1;
    switch (letter[0]) {
    case 'S': return kSpeciesSolvent;
    case 'H': return kSpeciesSolute;
    case 'I': return kSpeciesSalt;
    case 'C': return kSpeciesCation;
    case 'A': return kSpeciesAnion;
    case 'N': return kSpeciesOtherSolute;
    default: return -1;
    }
}

// Missing coefficients count as 0, so a short record still evaluates. The temperature must be
// above zero for the quotient and the logarithm.
double SpeciationReactionRecord::LnK(double temperature) const
{
    const double a = lnKCoefficients.size() > 0 ? lnKCoefficients[0] : 0.0;
    const double b = lnKCoefficients.size() > 1 ? lnKCoefficients[1] : 0.0;
    const double c = lnKCoefficients.size() > 2 ? lnKCoefficients[2] : 0.0;
    const double d = lnKCoefficients.size() > 3 ? lnKCoefficients[3] : 0.0;
    return a + b / temperature + c * std::log(temperature) + d * temperature;
}

// The alias table exists from the start because the name lookups dereference it without a test.
SpeciationReactionList::SpeciationReactionList() : aliasTable_(std::make_unique<SpeciesAliasTable>()) {}

SpeciationReactionList::~SpeciationReactionList()
{
    SpeciationReactionList::Destroy();
}

void SpeciationReactionList::ReleaseAuxiliary()
{
    // Empties the table but keeps the object, so references handed out by Aliases() stay valid.
    aliasTable_->Clear();
}

// Compares letter case exactly, unlike IndexOfName: a name differing only in case counts as a new
// species.
bool SpeciationReactionList::IsNewSpecies(const std::string& name) const
{
    const std::string& u = aliasTable_->NameOf(name);
    const std::string& v = aliasTable_->AliasOf(name);
    for (const auto& species : speciesNames)
        if (species == name || species == u || species == v) return false;
    return true;
}

// Only a is looked up in the alias table; b is compared as it stands. Prepare passes the
// reaction's component name as a and the listed species as b.
bool SpeciationReactionList::SameSpecies(const std::string& a, const std::string& b) const
{
    return b == a || b == aliasTable_->NameOf(a) || b == aliasTable_->AliasOf(a);
}

// Duplicates are not checked here. The five lists grow together because one index addresses the
// same species in all of them.
void SpeciationReactionList::AddSpecies(int count, const std::string* names, const int* types)
{
    for (int i = 0; i < count; ++i) {
        speciesNames.push_back(names[i]);
        speciesTypes.push_back(types[i]);
        charges.push_back(0.0);
        firstParameters.push_back(0.0);
        secondParameters.push_back(0.0);
    }
}

// Reads entries of five words: name, charge, type letter and two parameters, until the word q. The
// words X, 1, C, 0, 0 add a cation X of charge 1.
bool SpeciationReactionList::ParseComponents(const std::string& text, size_t& position,
                                             std::vector<std::string>& components)
{
    for (;;) {
        const std::string name = WordTokenizer::NextWord(text, position);
        if (name.empty()) return true;  // the end closes an open block
        if (name == "q") return true;
        std::string words[4];
        for (auto& word : words) {
            word = WordTokenizer::NextWord(text, position);
            if (word.empty()) return false;  // entry cut short by the end of the text
        }
        // The type is checked before anything is stored, so a refused entry leaves no part of
        // itself in the lists.
        const int type = SpeciesTypeOfLetter(words[1]);
        if (type < 0) return false;
        // A species already known still becomes a component of the reactions that follow, but
        // keeps the type, charge and parameters it was first given.
        components.push_back(name);
        if (!IsNewSpecies(name)) continue;
        speciesNames.push_back(name);
        speciesTypes.push_back(type);
        charges.push_back(WordValue(words[0]));
        firstParameters.push_back(WordValue(words[2]));
        secondParameters.push_back(WordValue(words[3]));
    }
}

// The numbers up to q are split by position: first one coefficient per component, in the order of
// the components, then the ln K coefficients. Three components thus need at least seven numbers. A
// word that is no number takes its place as 0.
bool SpeciationReactionList::ParseReaction(const std::string& text, size_t& position,
                                           const std::vector<std::string>& components)
{
    std::vector<double> numbers;
    for (;;) {
        const std::string word = WordTokenizer::NextWord(text, position);
        if (word.empty() || word == "q") break;
        numbers.push_back(WordValue(word));
    }
    const size_t k = components.size();
    if (numbers.size() < k + kLnKCoefficientCount) return false;
    auto record = std::make_unique<SpeciationReactionRecord>();
    record->componentCount = static_cast<int>(k);
    record->componentNames = components;
    record->coefficients.assign(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(k));
    record->lnKCoefficients.assign(numbers.begin() + static_cast<std::ptrdiff_t>(k), numbers.end());
    reactionRecords.push_back(std::move(record));
    return true;
}

bool SpeciationReactionList::Parse(const std::string& text)
{
    try {
        // Shared by all blocks of this text: a second Components block adds to the names of the
        // first, and later reactions need a coefficient for each of them.
        std::vector<std::string> components;
        size_t position = 0;
        for (;;) {
            // Words outside a block that are neither keyword are skipped.
            const std::string word = WordTokenizer::NextWord(text, position);
            if (word.empty()) return true;
            if (word == "Components") {
                if (!ParseComponents(text, position, components)) return false;
            } else if (word == "AddReaction") {
                if (!ParseReaction(text, position, components)) return false;
            }
        }
    } catch (...) {
        // An exception, such as a failed allocation, is reported like a refused text.
        return false;
    }
}

void SpeciationReactionList::AllocateTables()
{
    // The counts are negative until the first Prepare; they are taken as zero here.
    const int n = std::max(speciesCount, 0);
    const int m = std::max(reactionCount, 0);
    // Values are zeroed even when the size stays the same, so feed amounts set earlier are lost.
    for (auto* v : {&molarVolumes, &dielectricConstants, &chargeTable, &firstParameterTable, &secondParameterTable,
                    &feedAmounts})
        v->assign(static_cast<size_t>(n), 0.0);
    typeTable.assign(static_cast<size_t>(n), 0);
    for (auto* v : {&lnK, &lnKA, &lnKB, &lnKC, &lnKD}) v->assign(static_cast<size_t>(m), 0.0);
    stoichiometry.Resize(m, n);
    for (auto& matrix : pairMatrices) matrix.Resize(n, n);
}

bool SpeciationReactionList::Prepare(bool allocate)
{
    reactionCount = static_cast<int>(reactionRecords.size());
    speciesCount = static_cast<int>(speciesNames.size());
    const int m = reactionCount;
    const int n = speciesCount;

    // Computed once per reaction so that the sort only compares stored values.
    std::vector<double> at298(static_cast<size_t>(m));
    for (int r = 0; r < m; ++r) at298[r] = reactionRecords[r]->LnK(298.15);
    preparedOrder.resize(static_cast<size_t>(m));
    std::iota(preparedOrder.begin(), preparedOrder.end(), 0);
    // Values -5, 12 and 3 give the order 1, 2, 0. Equal values keep their order of addition, which
    // makes the row order repeatable.
    std::stable_sort(preparedOrder.begin(), preparedOrder.end(),
                     [&](int a, int b) { return at298[a] > at298[b]; });

    // A changed size forces allocation even when the caller did not ask for it; otherwise the feed
    // and the pair matrices keep their contents.
    if (allocate || stoichiometry.RowCount() != m || stoichiometry.ColumnCount() != n) AllocateTables();

    for (int p = 0; p < m; ++p) {
        const SpeciationReactionRecord& record = *reactionRecords[preparedOrder[p]];
        // Safe to index because ParseReaction admits no record with fewer than four coefficients.
        lnKA[p] = record.lnKCoefficients[0];
        lnKB[p] = record.lnKCoefficients[1];
        lnKC[p] = record.lnKCoefficients[2];
        lnKD[p] = record.lnKCoefficients[3];
        // Spreads the record's short component list over all species. With species W, A, B and
        // components A, B at -1 and 1, the row becomes 0, -1, 1. The first matching component
        // decides.
        for (int j = 0; j < n; ++j) {
            double nu = 0.0;
            for (int k = 0; k < record.componentCount; ++k) {
                if (SameSpecies(record.componentNames[k], speciesNames[j])) {
                    nu = record.coefficients[k];
                    break;
                }
            }
            stoichiometry[p][j] = nu;
        }
    }
    for (int j = 0; j < n; ++j) {
        // Each Prepare discards volumes and dielectric constants, so they have to be filled in
        // after it.
        molarVolumes[j] = kUndefinedValue;
        dielectricConstants[j] = kUndefinedValue;
        chargeTable[j] = charges[j];
        typeTable[j] = speciesTypes[j];
        firstParameterTable[j] = firstParameters[j];
        secondParameterTable[j] = secondParameters[j];
    }
    return true;
}

// Same formula as SpeciationReactionRecord::LnK, but on the tabulated coefficients: a change made
// in a record shows only after the next Prepare.
void SpeciationReactionList::EvaluateLnK(double temperature)
{
    const double lnT = std::log(temperature);
    for (int p = 0; p < std::max(reactionCount, 0); ++p)
        lnK[p] = lnKA[p] + lnKB[p] / temperature + lnKC[p] * lnT + lnKD[p] * temperature;
}

// Searches the species list rather than the tables, so it also works before Prepare; the first
// match in order of addition wins.
int SpeciationReactionList::IndexOfName(const std::string& name) const
{
    const std::string& u = aliasTable_->NameOf(name);
    const std::string& v = aliasTable_->AliasOf(name);
    for (size_t i = 0; i < speciesNames.size(); ++i) {
        const std::string& s = speciesNames[i];
        if (EqualNoCase(s, name) || EqualNoCase(s, u) || EqualNoCase(s, v)) return static_cast<int>(i);
    }
    return kAbsentIndex;
}

int SpeciationReactionList::IndexOf(const char* name) const
{
    // A null name must be caught before the string is built from it.
    return name == nullptr ? kAbsentIndex : IndexOfName(std::string(name));
}

// Three amounts for five species leave the last two at zero, which suits a list that starts with
// the package compounds. Before the tables are allocated the feed is empty and nothing is copied.
void SpeciationReactionList::SetFeedAmounts(int count, const double* amounts)
{
    std::fill(feedAmounts.begin(), feedAmounts.end(), 0.0);
    const int k = std::min(count, static_cast<int>(feedAmounts.size()));
    for (int i = 0; i < k; ++i) feedAmounts[i] = amounts[i];
}

// The alias table is left alone, so another definition can be parsed with the same aliases;
// Prepare must then rebuild the tables.
void SpeciationReactionList::Destroy()
{
    reactionRecords.clear();
    speciesNames.clear();
    speciesTypes.clear();
    charges.clear();
    firstParameters.clear();
    secondParameters.clear();
    for (auto* v : {&molarVolumes, &dielectricConstants, &chargeTable, &firstParameterTable, &secondParameterTable,
                    &feedAmounts, &lnK, &lnKA, &lnKB, &lnKC, &lnKD})
        v->clear();
    typeTable.clear();
    preparedOrder.clear();
    stoichiometry.Clear();
    for (auto& matrix : pairMatrices) matrix.Clear();
}
