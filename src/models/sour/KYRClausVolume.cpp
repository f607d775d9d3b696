/*
 * Computes the molar volume of a Claus phase and derives mass density and compressibility factor
 * from it. The volume is RT/P for a vapour (phase index 0) and a composition-weighted sum of pure
 * volumes for a liquid, where sulfur species use a density correlation in temperature. Density and
 * Z factor fetch the volume object by name in Bind and call it on evaluation, so both follow its
 * marker for a missing value.
 */
#include "models/sour/KYRClausVolume.h"

#include <algorithm>

#include "foundation/Constants.h"
#include "foundation/SafeDivide.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRClausVolume, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausDensity, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRClausZFactor, TOVProperty, TOVPropertyPackage, 0, 0);

double LiquidSulfurDensity(double F)
{
    if (F < 250.0) return 1.94363 - 0.00056 * F;
    if (F > 363.2) return 1.89015 - 0.000341389 * F;
    return ((((((3.441095e-13 * F - 6.456651e-10) * F + 5.022791e-7) * F - 0.0002073556) * F + 0.04791432) * F -
             5.876853) *
                F +
            300.7965);
}

double LiquidSulfurMolarVolume(double T, int p)
{
    // Example: 388.15 K is 239 F, where the density is 1.80979 g/cm3 or 1809.79 kg/m3; a molecular
    // weight of 256 then gives 0.14145 m3/kmol.
    const double F = (T - 273.15) / 100.0 * 180.0 + 32.0;
    return ClausSulfurSpecies::MolecularWeight(p) / (1000.0 * LiquidSulfurDensity(F));
}

KYRClausVolume::KYRClausVolume(TOVPropertyPackage* package, const std::string& name)
    : ClausSpeciesProperty(package, name)
{
}

void KYRClausVolume::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        casIndex_ = package_->GetStringConstantIndex("CASN");
        rackett_ = package_->GetPropertyByName("TovRackettVolume");
    }
    // The map is rebuilt lazily by the first CalculateScalar, which checks Done().
    species_.Invalidate();
    bound_ = 1;
}

void KYRClausVolume::UpdateCompoundList() { species_.Update(*package_, casIndex_); }

double KYRClausVolume::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_;
    try {
        if (!species_.Done()) UpdateCompoundList();
        // The smallest count keeps the index inside the species map, the compound list and the
        // state arrays.
        const int n = std::min({species_.Count(), package_->GetCompoundCount(), package_->GetStateArrayLength()});
        const double* x = package_->GetComposition();
        const double T = package_->GetTemperature();
        double V = 0.0;
        if (GetPhaseIndex() != 0) {
            const double* rackett = rackett_ != nullptr ? rackett_->CalculateVector() : nullptr;
            for (int i = 0; i < n; ++i) {
                const double v = species_.IsSulfur(i) ? LiquidSulfurMolarVolume(T, species_.Position(i))
                                                      : (rackett != nullptr ? rackett[i] : 0.0);
                // A present compound without a pure volume leaves the mixture without one.
                if (x[i] > 1e-38 && IsMarkerValue(v)) {
                    // Overwrites the partial sum and stops, so no later term can alter the marker
                    // that density and Z factor test for.
                    V = -12321.0;
                    break;
                }
                V += x[i] * v;
            }
        } else {
            // The same ideal volume serves each compound, so the loop yields RT/P when the
            // fractions sum to 1.
            const double ideal = SafeDivide(kGasConstant * T, package_->GetPressure());
            for (int i = 0; i < n; ++i) V += x[i] * ideal;
        }
        // Assigned only after the whole sum succeeded; an exception keeps the previous volume.
        scalarResult_ = V;
    } catch (...) {
    }
    return scalarResult_;
}

KYRClausDensity::KYRClausDensity(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRClausDensity::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        molecularWeight_ = package_->GetPropertyByName("TovStdMolWeight");
        volume_ = package_->GetPropertyByName("KYRClausVolume");
    }
    bound_ = 1;
}

double KYRClausDensity::CalculateScalar()
{
    if (molecularWeight_ == nullptr || volume_ == nullptr) return scalarResult_;
    // Both are asked anew on each call, with no cached shortcut. kg/kmol over m3/kmol gives kg/m3.
    const double M = molecularWeight_->CalculateScalar(), V = volume_->CalculateScalar();
    // A volume without a value gives no density (M over the marker is a number).
    scalarResult_ = IsMarkerValue(M) || IsMarkerValue(V) ? kUndefinedValue : SafeDivide(M, V);
    return scalarResult_;
}

KYRClausZFactor::KYRClausZFactor(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void KYRClausZFactor::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) volume_ = package_->GetPropertyByName("KYRClausVolume");
    bound_ = 1;
}

double KYRClausZFactor::CalculateScalar()
{
    // The stamps are refreshed only once both pointers are known; an unchanged state returns the
    // stored Z.
    if (package_ == nullptr || volume_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    const double V = volume_->CalculateScalar();
    // For a vapour the volume is RT/P, so Z comes out as the sum of the fractions, normally 1.
    scalarResult_ = IsMarkerValue(V) ? kUndefinedValue
                                     : SafeDivide(V * package_->GetPressure(), kGasConstant * package_->GetTemperature());
    return scalarResult_;
}
