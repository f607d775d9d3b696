#pragma once
// Liquid partial molar volumes: solvents (a positive pure Rackett volume)
// keep their pure volume, solutes get the Brelvi-O'Connell volume at
// infinite dilution from the mixture's reduced density.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovBrelviOConnell : public TOVProperty {
public:
    TovBrelviOConnell(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}
    void Bind() override;
    // Evaluates the Rackett volume at each pure compound and restores the
    // composition afterwards, which moves the package's composition counter.
    double* CalculateVector() override;

private:
    int rackettIndex_ = -12321;
    int vcRow_ = -12321;
    // Sized when the compound count changes, not per evaluation.
    std::vector<double> saved_, unit_, pure_;
};
