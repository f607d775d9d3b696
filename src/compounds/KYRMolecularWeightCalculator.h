#pragma once
// Chemical-formula parser: counts the atoms of each element in a formula
// such as CH4, C2H5OH, Ca(OH)2 or ((CH3)2)3 and sums the atomic weights.
// A small value object: make one, ask for a formula's molecular weight, then
// read its hydrogen count. Needs no allocation beyond itself.
#include <string>

class KYRMolecularWeightCalculator {
public:
    static constexpr int kElementCount = 110;
    static constexpr int kMaxTokens = 100;
    static constexpr int kMaxTokenLength = 63;
    static constexpr int kMaxFormulaLength = 511;

    struct Element {
        int number;
        double weight;
        const char* symbol;
    };

    KYRMolecularWeightCalculator();
    virtual ~KYRMolecularWeightCalculator();

    // Molecular weight of the formula (kg/kmol); -12321 when it cannot be
    // read. Leaves the formula's element counts in the object.
    double CalculateMolecularWeight(const std::string& formula);
    // Count of "H" in the last formula (deuterium not counted); 0 when none.
    double GetHydrogenCount() const;
    // Count of element number e (1 .. 110) in the last formula; 0 outside.
    double GetElementCount(int elementNumber) const;
    double GetMolecularWeight() const { return molecularWeight_; }

    // A fresh calculator's result for the formula.
    double MolecularWeightOfFormula(const std::string& formula) const;

    // The table in its sorted order (descending byte order of the symbols).
    const Element& SortedElement(int i) const { return elements_[i < 0 || i >= kElementCount ? 0 : i]; }

private:
    void BuildElementTable();
    bool Tokenize(const char* text, int length);
    bool SplitElementSymbols(const char* letters, int length);
    bool EvaluateTokens();
    double SumMolecularWeight() const;
    // Position in the sorted table of the symbol; -1 when absent.
    int FindElement(const char* symbol) const;
    bool AppendToken(const char* text, int length);
    bool InsertToken(int at, const char* text);
    void RemoveToken(int at);

    Element elements_[kElementCount];
    // Indexed by element number; entry 0 unused.
    double counts_[kElementCount + 1];
    char tokens_[kMaxTokens][kMaxTokenLength + 1];
    int tokenCount_ = 0;
    double molecularWeight_ = -12321.0;
};
