#pragma once
// Ideal-gas enthalpy, entropy and heat capacity from NASA Glenn
// nine-coefficient records, for the high-temperature species of the
// gasification packages. Compounds whose CAS text matches a built-in record
// use it; every other compound takes the values of the package's
// TovIdealGasPolyProps on the formation basis, which binding selects for the
// whole package. The calculator publishes the same three named results as the
// polynomial calculator, so the thin readers serve them alike.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "models/idealgas/TovIdealGasPolyProps.h"

// One temperature interval of a record. Cp/R = sum a_k T^e_k; H and S use the
// integrals of the exponents -2 .. 4 with the constants b1, b2.
struct TovNASAInterval {
    double lower = 0.0;
    double upper = 0.0;
    int coefficientCount = 0;
    double exponents[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double h298MinusH0 = 0.0;  // J/mol
    double a[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double b1 = 0.0;
    double b2 = 0.0;
};

// A record parsed from its text of 80-column lines (the NASA Glenn layout).
class TovNASARecord {
public:
    TovNASARecord() = default;
    TovNASARecord(const std::string& cas, const std::string& text);

    // Below the lowest bound the first interval, above the highest the last,
    // otherwise the first interval (in text order) containing T. Null for a
    // record without intervals.
    const TovNASAInterval* SelectInterval(double T) const;
    // Cp and S in kJ/(kmol K), H in kJ/kmol on the formation basis, from the
    // selected interval; -12321 for a record without intervals.
    double Cp(double T) const;
    double Enthalpy(double T) const;
    double Entropy(double T) const;

    std::string cas;
    std::string name;
    std::string reference;
    int intervalCount = 0;
    std::string dateCode;
    std::string formula;
    int phase = 0;
    double molecularWeight = 0.0;
    double enthalpyOfFormation = 0.0;  // J/mol at 298.15 K
    double lowest = 1e38;
    double highest = -1e38;
    std::vector<TovNASAInterval> intervals;
};

// The built-in record texts with their CAS keys, and the records parsed from them.
class TovNASARecordSet {
public:
    // Parses every built-in record.
    TovNASARecordSet();

    int Count() const { return static_cast<int>(records_.size()); }
    const TovNASARecord& Record(int i) const { return records_[static_cast<size_t>(i)]; }
    // Position of the first record of this CAS text; -12321 when none.
    int Find(const std::string& cas) const;

private:
    std::vector<TovNASARecord> records_;
};

struct TovNASARecordText {
    const char* cas;
    const char* text;
};
// The built-in table, compiled in from the project's data file.
std::span<const TovNASARecordText> GetBuiltinNASARecordTexts();

class TovIdealGasNASAProps : public TovIdealGasCalculator {
public:
    TovIdealGasNASAProps(TOVPropertyPackage* package, const std::string& name);
    ~TovIdealGasNASAProps() override;

    // Needs the package's TovIdealGasPolyProps (KYRException naming it when
    // absent); sets the package's enthalpy basis to 1 and invalidates every
    // property of the package.
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    // Mixture value of named result i (0 H, 1 S, 2 Cp), recomputed on every
    // call; -12321 outside 0 .. 2 or before binding.
    double GetExtraResult(int i) override;
    void* GetExtraResultData(int i) override;
    int CompoundCount() const override { return static_cast<int>(h_.size()); }

    const TovNASARecordSet* Records() const { return records_.get(); }
    // Record position used by compound i; -12321 for a compound on the polynomial.
    int RecordOfCompound(int i) const;

private:
    void RebuildMapping();

    TOVPropertyPackage* owner_ = nullptr;
    int polyIndex_ = kNotFound;
    TovIdealGasPolyProps* poly_ = nullptr;  // not owned
    std::unique_ptr<TovNASARecordSet> records_;
    int casColumn_ = kNotFound;
    std::vector<int> recordOf_;
    bool mappingCurrent_ = false;
    std::vector<double> h_;
    std::vector<double> s_;
    TovExtraResult* results_[3] = {nullptr, nullptr, nullptr};
};

class TOVNASAEnthalpy : public TovIdealGasPolyReader {
public:
    TOVNASAEnthalpy(TOVPropertyPackage* package, const std::string& name);
};

class TOVNASAEntropy : public TovIdealGasPolyReader {
public:
    TOVNASAEntropy(TOVPropertyPackage* package, const std::string& name);
};

class TOVNASACp : public TovIdealGasPolyReader {
public:
    TOVNASACp(TOVPropertyPackage* package, const std::string& name);
};

class TOVNASACv : public TovIdealGasPolyReader {
public:
    TOVNASACv(TOVPropertyPackage* package, const std::string& name);

protected:
    double Adjust(double value) const override { return value - tov::kIdealGasR; }
};
