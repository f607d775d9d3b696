#pragma once
// Which compounds may seed a new phase when the flashes test a phase for
// stability: 1.0 for a compound that may start a phase, 0.0 otherwise. The
// rule is the package configuration's StabTestInitFlag (0 "WorkingSaving",
// 1 "All", 2 and 3 "ORRIN1"/"ORRIN2", 4 "Database", 5 "Standard"); a vapour
// phase always uses the supercritical test T - Tc > 150 K. Recomputed at
// every call.
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class TovStartPhaseSplit : public TOVProperty {
public:
    TovStartPhaseSplit(TOVPropertyPackage* package, const std::string& name);

    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double* CalculateVector() override;

    // The "OIL" compound of largest molecular weight (below 563.1 while the
    // process-wide oil key-compound limit is on) under rules 2 and 3, as of
    // the last compound-list change; -12321 when none.
    int GetHeaviestOilIndex() const { return heaviestOil_; }

private:
    enum Row { kMinT, kMaxT, kMinP, kMaxP, kTc, kPc, kOmega, kMw, kRowCount };

    void FindHeaviestOil();
    double Value(int row, int i) const;
    const std::string& Family(int i) const;
    bool IsHydrocarbon(int i) const;
    bool IsAmineExcluded(int i) const;
    bool WithinLimits(int i, double P, double T) const;

    void ApplyOrrinRule(double* flags, int n, const double* lnPsat, double P, double T) const;
    void ApplyWorkSavingRule(double* flags, int n, const double* x, const double* lnPsat, double P, double T) const;
    void ApplyStandardRule(double* flags, int n, const double* x, const double* lnPsat, double P, double T) const;

    int rows_[kRowCount];
    int casIndex_ = kNotFound;
    int familyIndex_ = kNotFound;
    int heaviestOil_ = kNotFound;
    TOVProperty* vapourPressure_ = nullptr;  // none when the package lacks it
    bool aminePackage_ = false;              // package named "Amine", as of the last compound-list change
    // Per compound position: whether the family text last seen there names a
    // hydrocarbon. The text is the key: the family look-up compares it with
    // every family name, on every flash.
    struct KnownFamily {
        std::string text;
        bool hydrocarbon = false;
        bool known = false;
    };
    mutable std::vector<KnownFamily> families_;
};
