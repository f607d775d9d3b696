/*
 * Gives each compound a standard liquid volume and turns the mole fractions into volume fractions
 * with it. The first class asks the Rackett property for volumes while the package is switched to
 * the liquid-volume basis, then lets a short fixed table override them by CAS number. The fraction
 * class finds the first one by name, calls its CalculateVector and normalises the products x * V.
 * Both keep their arrays until the composition changes, and -12321 marks an entry without a value.
 */
#include "models/idealgas/KYRStdLiqVolumePerCmp.h"

#include <algorithm>
#include <cmath>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRStdLiqVolumePerCmp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdIdealVolumeFraction, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRStdLiqVolFraction, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

struct FixedVolumeEntry {
    const char* cas;
    double volume;  // m3/kmol
};
constexpr FixedVolumeEntry kFixedVolumes[] = {{"74-82-8", 0.053519008},
                                              {"74-84-0", 0.084501517},
                                              {"74-98-6", 0.087412224},
                                              {"75-28-5", 0.099617983},
                                              {"106-97-8", 0.103352097}};

// Saves T, P and phase type and puts them back through the setters.
class StateRestorer {
public:
    explicit StateRestorer(TOVPropertyPackage& p)
        : p_(p), T_(p.GetTemperature()), P_(p.GetPressure()), phase_(p.GetPhaseType())
    {
    }
    ~StateRestorer()
    {
        p_.SetTemperature(T_);
        p_.SetPressure(P_);
        p_.SetPhaseType(phase_);
    }
    StateRestorer(const StateRestorer&) = delete;
    StateRestorer& operator=(const StateRestorer&) = delete;

private:
    TOVPropertyPackage& p_;
    double T_;
    double P_;
    int phase_;
};

}  // namespace

KYRStdLiqVolumePerCmp::KYRStdLiqVolumePerCmp(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

double KYRStdLiqVolumePerCmp::FixedVolume(const std::string& cas)
{
    for (const FixedVolumeEntry& e : kFixedVolumes)
        if (cas == e.cas) return e.volume;
    return -12321.0;
}

void KYRStdLiqVolumePerCmp::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    rackett_ = owner_ != nullptr ? owner_->GetPropertyByName("TovRackettVolume") : nullptr;
    casRow_ = owner_ != nullptr ? owner_->GetStringConstantIndex("CASN") : kNotFound;
    bound_ = 1;
}

double* KYRStdLiqVolumePerCmp::CalculateVector()
{
    double* v = values_.get();
    // Only the composition is watched: the package's own temperature and pressure do not enter,
    // because the basis values are set below.
    if (owner_ == nullptr || v == nullptr || !RefreshStamps(kDependsOnComposition)) return v;
    const int length = GetCompoundArrayLength();
    const double* rackett = nullptr;
    int rackettLength = 0;
    {
        // Has to be created before the first setter, as it reads the state on construction. The
        // basis is needed only while Rackett is evaluated, so the block ends before the results
        // are copied.
        StateRestorer restore(*owner_);
        owner_->SetTemperature(owner_->GetLiquidVolumeBasisTemperature());
        owner_->SetPressure(owner_->GetLiquidVolumeBasisPressure());
        owner_->SetPhaseType(1);
        if (rackett_ != nullptr) {
            rackett = rackett_->CalculateVector();
            rackettLength = rackett_->GetCompoundArrayLength();
        }
    }
    const int n = std::min(length, owner_->GetCompoundCount());
    for (int i = 0; i < n; ++i) {
        const double fixed = FixedVolume(owner_->CompoundStringValue(casRow_, i));
        // The fixed table wins over Rackett: propane, 74-98-6, gets 0.087412224 whatever Rackett
        // returned. Other compounds past the end of the Rackett array get -12321.
        v[i] = fixed != -12321.0 ? fixed : (rackett != nullptr && i < rackettLength ? rackett[i] : -12321.0);
    }
    return v;
}

TovStdIdealVolumeFraction::TovStdIdealVolumeFraction(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovStdIdealVolumeFraction::Bind()
{
    if (bound_ != 0) return;
    owner_ = package_;
    volumes_ = owner_ != nullptr ? owner_->GetPropertyByName("KYRStdLiqVolumePerCmp") : nullptr;
    bound_ = 1;
}

double* TovStdIdealVolumeFraction::CalculateVector()
{
    double* f = values_.get();
    if (owner_ == nullptr || f == nullptr || !RefreshStamps(kDependsOnComposition)) return f;
    const int length = GetCompoundArrayLength();
    const double* v = volumes_ != nullptr ? volumes_->CalculateVector() : nullptr;
    const double* x = owner_->GetComposition();
    // The stamps are already refreshed at this point, so these markers stay until the composition
    // changes.
    if (v == nullptr || x == nullptr) {
        std::fill(f, f + length, -12321.0);
        return f;
    }
    const int n = std::min({length, owner_->GetStateArrayLength(), volumes_->GetCompoundArrayLength()});
    // A present compound without a positive volume leaves no share to give
    // any compound: the total would be made from its marker.
    for (int i = 0; i < n; ++i)
        if (x[i] > 1e-38 && !(v[i] > 0.0 && v[i] != -12321.0)) {
            // Reached for a NaN volume too, since the condition negates v > 0 instead of testing v
            // <= 0.
            std::fill(f, f + length, -12321.0);
            return f;
        }
    double s = 0.0;
    // Stores and sums in one step. Fractions 0.4 and 0.6 with volumes 0.05 and 0.1 give 0.02 and
    // 0.06, so s = 0.08, the scale is 12.5 and the shares are 0.25 and 0.75.
    for (int i = 0; i < n; ++i) s += f[i] = x[i] > 1e-38 ? x[i] * v[i] : 0.0;
    static const double kTiny = std::exp(-150.0);
    static const double kHuge = std::exp(150.0);
    // With no compound present s is 0 and 1 / s would be infinite, turning the 0 entries into NaN;
    // the finite kHuge leaves them at 0.
    const double scale = std::fabs(s) > kTiny ? 1.0 / s : (s < 0.0 ? -kHuge : kHuge);
    for (int i = 0; i < n; ++i) f[i] *= scale;
    // Entries that the fractions or volumes do not reach are marked rather than left with old
    // values.
    for (int i = n; i < length; ++i) f[i] = -12321.0;
    return f;
}

KYRStdLiqVolFraction::KYRStdLiqVolFraction(TOVPropertyPackage* package, const std::string& name)
    : TovStdIdealVolumeFraction(package, name)
{
}
