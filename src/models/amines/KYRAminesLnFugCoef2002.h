#pragma once
// ln phi of acid gas in aqueous amine through the extended reactor: the
// liquid is reacted into ions and carbamates and ln phi follows from the
// true fractions, their activity coefficients and the electrolyte standard
// state. A vapour is Peng-Robinson. Binding sends the reactor its chemistry.
#include <string>

#include "properties/framework/TOVProperty.h"

class KYRAminesLnFugCoef2002 : public TOVProperty {
public:
    KYRAminesLnFugCoef2002(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    double* CalculateVector() override;

    // The reactor's chemistry, in the order it is sent.
    static int CommandCount();
    static const char* CommandText(int i);

private:
    void Evaluate();

    TOVProperty* reactor_ = nullptr;
    TOVProperty* pengRobinson_ = nullptr;
    TOVProperty* standardState_ = nullptr;
    int casIndex_ = -12321;
};
