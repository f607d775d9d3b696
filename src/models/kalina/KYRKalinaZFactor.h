#pragma once
// The ammonia-water package's Z factor. Every state is split into the
// ammonia-water pair, evaluated with a reference-fluid mixture of the two,
// and the other compounds, evaluated with Peng-Robinson; properties are the
// mole-fraction weighted sums of the two parts. The split is published as
// seven named extra results the sibling classes read by index.
#include <memory>
#include <string>
#include <vector>

#include "properties/framework/TOVProperty.h"

class Mixture;

class KYRKalinaZFactor : public TOVProperty {
public:
    // Positions of the extra results, in the order they are created.
    enum Extra { kNh3, kH2o, kFraction, kXBuffer, kXnh3, kXh2o, kXOriginal, kExtraCount };
    static constexpr double kR = 8.31439;
    // Below this pair fraction the pair part is not evaluated.
    static constexpr double kPairThreshold = 1e-12;

    KYRKalinaZFactor(TOVPropertyPackage* package, const std::string& name);
    ~KYRKalinaZFactor() override;
    void Bind() override;
    void OnCompoundAdded(int index) override;
    void OnCompoundDeleted(int index) override;
    void OnCompoundsExchanged(int i, int j) override;
    void OnCompoundMoved(int from, int to) override;
    double CalculateScalar() override;
    // Splits the package composition (no value array).
    double* CalculateVector() override;

    Mixture* PairFluid() const { return mixture_.get(); }
    // The pair composition (ammonia, water) of the last split, 0-based.
    const double* PairComposition() const { return pair_; }
    int AmmoniaIndex() const { return nh3_; }
    // Whether the pair is evaluated on its liquid root at the package's
    // state: phase type 1 takes the liquid, 0 the vapour; the stable type the
    // root of lower Gibbs energy, any other type the vapour's root where it
    // has one and else the liquid's. A root that does not exist leaves the
    // pair, and so the read, without a value.
    bool PairOnLiquidRoot(const double* pair);
    int WaterIndex() const { return h2o_; }
    TOVProperty* PengRobinsonZ() const;
    // Z times the gas constant of the last Z, kJ/(kmol K): each part's Z
    // with the constant its own equation used (the reference-fluid pair's
    // differs from kR), so that Z R T/P is the volume of the equations.
    double ZTimesGasConstant() const { return zr_; }

private:
    void FindPair();
    void Split();

    int prIndex_ = kNotFound;
    int casIndex_ = kNotFound;
    std::unique_ptr<Mixture> mixture_;
    int nh3_ = kNotFound, h2o_ = kNotFound;
    bool found_ = false;
    std::vector<double> saved_, other_, savedForZ_, otherForZ_;
    double k_ = 0.0;
    double pair_[2] = {0.0, 0.0};
    double zr_ = kNotFound;
};
