#pragma once
// Molecular weights from the compound table: per compound, mixture, and the
// mass fractions of the package composition.
#include <string>

#include "properties/framework/TOVProperty.h"

// Registered also as "TovStdMolWeightVector": a package listing both names
// reads the scalar of one object and the vector of the other.
class TovStdMolWeight : public TOVProperty {
public:
    TovStdMolWeight(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // MW_i, kept until the compound list changes.
    double* CalculateVector() override;
    // sum x_i MW_i at every call; 0 without compounds.
    double CalculateScalar() override;

    bool VectorValid() const { return vectorValid_; }
    int Row() const { return row_; }

private:
    TOVPropertyPackage* owner_ = nullptr;
    int row_ = kNotFound;
    bool vectorValid_ = false;
};

// x_i MW_i / sum_j x_j MW_j, kept until the composition changes. A zero mass
// sum gives zero fractions rather than 0/0.
class TovStdMassFraction : public TOVProperty {
public:
    TovStdMassFraction(TOVPropertyPackage* package, const std::string& name);
    void Bind() override;
    double* CalculateVector() override;

private:
    TOVPropertyPackage* owner_ = nullptr;
    int row_ = kNotFound;
};
