/*
 * Computes the mixture a and b of the predictive SRK equation from pure-compound values and UNIFAC
 * activity coefficients. Adding a compound writes its constants into the package's table, and the
 * calculations read them back from there. TovStdPSRKa finds TovStdPSRKb by name when it binds and
 * asks it for b_i and the mixture b, then joins them with its own a_i and ln gamma. The UNIFAC
 * object keeps its own compound list, which has to be rebuilt in package order whenever the
 * package's list changes.
 */
#include "models/cubic/TovStdPSRKMixture.h"

#include <algorithm>
#include <cmath>

#include "foundation/Logger.h"
#include "models/activity/ActivityModelSupport.h"
#include "models/activity/TovStandardUNIFAC.h"
#include "models/cubic/CubicFamily.h"
#include "models/cubic/PsrkDefaultParameters.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovStdPSRKa, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(TovStdPSRKb, TOVProperty, TOVPropertyPackage, 0, 0);

TovStdPSRKa::TovStdPSRKa(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

TovStdPSRKa::~TovStdPSRKa() = default;

void TovStdPSRKa::Bind()
{
    // Repeated calls do nothing, so the estimator is created and the rows are looked up only once.
    if (bound_ != 0) return;
    // a_c from Tc and Pc; the acentric factor gives the alpha of a compound
    // without Mathias-Copeman coefficients (as the other cubic alphas declare it).
    RequireConstants({"CriticalTemperature", "CriticalPressure", "AcentricFactor"});
    if (package_ != nullptr) {
        TOVPropertyPackage& p = *package_;
        tcRow_ = p.FindCompoundDoublePropIndex("CriticalTemperature");
        pcRow_ = p.FindCompoundDoublePropIndex("CriticalPressure");
        omegaRow_ = p.FindCompoundDoublePropIndex("AcentricFactor");
        acRow_ = p.FindCompoundDoublePropIndex("SRK_ac");
        const char* const names[3] = {"SRKMathiasCopemanA", "SRKMathiasCopemanB", "SRKMathiasCopemanC"};
        for (int k = 0; k < 3; ++k) mcRows_[k] = p.FindCompoundDoublePropIndex(names[k]);
        structureRow_ = p.GetStringConstantIndex("UNIFACStructure");
        casRow_ = p.GetStringConstantIndex("CASN");
        // A model whose data cannot be read is never called.
        unifac_ = tov::CreatePairEstimator(p);
        b_ = p.GetPropertyByName("TovStdPSRKb");
    }
    // CalculateScalar fills the extra result at position 0, so this one is expected to be the
    // first.
    if (FindExtraResult("gamma") == kNotFound) AddExtraResult("gamma");
    bound_ = 1;
}

void TovStdPSRKa::OnCompoundAdded(int index)
{
    if (package_ == nullptr) return;
    TOVPropertyPackage& p = *package_;
    const std::string cas = casRow_ != kNotFound ? p.CompoundStringValue(casRow_, index) : std::string();
    // Built-in values replace the compound's own before anything is derived from them. Tc and Pc
    // are read back afterwards, so a_c agrees with the row whichever source they came from.
    if (const PsrkDefaultRow* row = FindPsrkDefaults(cas)) {
        const int rows[5] = {tcRow_, pcRow_, mcRows_[0], mcRows_[1], mcRows_[2]};
        const double values[5] = {row->Tc, row->Pc, row->c1, row->c2, row->c3};
        for (int k = 0; k < 5; ++k)
            if (rows[k] != kNotFound) p.SetCompoundDoubleValue(index, rows[k], values[k]);
    }
    const double Tc = p.CompoundDoubleValue(index, tcRow_), Pc = p.CompoundDoubleValue(index, pcRow_);
    if (acRow_ != kNotFound)
        p.SetCompoundDoubleValue(index, acRow_, kOmegaA * tov::kCubicR * tov::kCubicR * Tc * Tc / Pc);
    // The whole list is rebuilt rather than extended, which keeps UNIFAC indices equal to package
    // indices. lnGamma_ gets its size here, and CalculateScalar handles no more compounds than it
    // holds.
    RebuildCompoundList();
    lnGamma_.assign(static_cast<size_t>(std::max(p.GetCompoundCount(), 0)), 0.0);
    Invalidate();
}

// The indices are not needed because the list is rebuilt from the package's current order.
// lnGamma_ keeps its length, which is harmless as it is overwritten on each evaluation.
void TovStdPSRKa::OnCompoundDeleted(int) { TovStdPSRKa::OnCompoundsExchanged(0, 0); }
void TovStdPSRKa::OnCompoundMoved(int, int) { TovStdPSRKa::OnCompoundsExchanged(0, 0); }
void TovStdPSRKa::OnCompoundsExchanged(int, int)
{
    RebuildCompoundList();
    Invalidate();
}

void TovStdPSRKa::RebuildCompoundList()
{
    if (unifac_ == nullptr || package_ == nullptr) return;
    unifac_->ClearCompounds();
    // A compound is added even when its structure text is empty. Skipping it would shift the index
    // of those after it against the composition array.
    for (int i = 0; i < package_->GetCompoundCount(); ++i)
        unifac_->AddCompound(structureRow_ != kNotFound ? package_->CompoundStringValue(structureRow_, i)
                                                        : std::string());
    // Called once after the last compound, as the group tables cover the full list.
    unifac_->BuildGroupTables();
}

void TovStdPSRKa::Coefficients(int i, double& c1, double& c2, double& c3) const
{
    tov::MathiasCopemanCoefficients(*package_, i, mcRows_, omegaRow_, c1, c2, c3);
}

double* TovStdPSRKa::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    const double T = package_->GetTemperature();
    for (int i = 0; i < n; ++i) {
        const double Tr = T / package_->CompoundDoubleValue(i, tcRow_);
        const double d = 1.0 - std::sqrt(Tr);
        double c1, c2, c3;
        Coefficients(i, c1, c2, c3);
        // Below Tc the full polynomial applies, at or above it only the c1 term; both give 1 at Tr
        // = 1, so a_i is continuous there. With c1 = 0.5, c2 = 0.1 and c3 = 0, Tr = 0.64 gives d =
        // 0.2, f = 1 + 0.2 * 0.52 = 1.104 and a_i = 1.219 a_c. Tr = 1.44 gives d = -0.2, f = 0.9
        // and a_i = 0.81 a_c.
        const double f = Tr < 1.0 ? 1.0 + d * (c1 + d * (c2 + d * c3)) : 1.0 + c1 * d;
        out[i] = package_->CompoundDoubleValue(i, acRow_) * f * f;
    }
    return out;
}

double TovStdPSRKa::CalculateScalar()
{
    if (package_ == nullptr || b_ == nullptr) return scalarResult_ = -12321.0;
    if (unifac_ == nullptr) {
        // The log gets the text once per object, while the package is told of the failure on every
        // call.
        if (!warned_) {
            warned_ = true;
            Logger::Write(kMissingUnifacText, Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TovStdPSRKa"), kLogWarn);
        }
        package_->NoteModelFailure(kMissingUnifacText);
        return scalarResult_ = -12321.0;
    }
    // The smallest of the four lengths bounds the loop, so no array is read past its end if one of
    // them lags behind the compound list.
    const int n = std::min({package_->GetCompoundCount(), package_->GetStateArrayLength(),
                            static_cast<int>(lnGamma_.size()), unifac_->CompoundCount()});
    const double* x = package_->GetComposition();
    const double* ai = CalculateVector();
    const double* bi = b_->CalculateVector();
    const double b = b_->CalculateScalar();
    if (n <= 0 || x == nullptr || ai == nullptr || bi == nullptr) return scalarResult_ = -12321.0;
    const double T = package_->GetTemperature();
    // A failed activity calculation gives the -12321 marker instead of a mixture built on old ln
    // gamma values.
    if (!unifac_->LnGamma(T, x, lnGamma_.data())) return scalarResult_ = -12321.0;
    double alpha = 0.0, excess = 0.0;
    for (int i = 0; i < n; ++i) {
        // PSRK mixing rule: a / b is the mole-fraction sum of a_i / b_i plus RT / q1 times the
        // excess part, which adds the Flory-Huggins type term ln(b / b_i) to ln gamma_i. For a
        // single compound with x = 1 and ln gamma = 0 the excess part vanishes and a equals a_i.
        alpha += x[i] * ai[i] / bi[i];
        excess += x[i] * (lnGamma_[static_cast<size_t>(i)] + std::log(b / bi[i]));
    }
    // Publishes the vector itself, not a copy, and its entries are ln gamma. The pointer is set
    // again on each call because resizing the vector can move its storage.
    if (!extraResults_.empty() && extraResults_[0]) extraResults_[0]->data = lnGamma_.data();
    return scalarResult_ = b * (alpha + tov::kCubicR * T / kQ1 * excess);
}

TovStdPSRKb::TovStdPSRKb(TOVPropertyPackage* package, const std::string& name) : TOVProperty(package, name) {}

void TovStdPSRKb::Bind()
{
    if (bound_ != 0) return;
    RequireConstants({"CriticalTemperature", "CriticalPressure"});
    if (package_ != nullptr) {
        tcRow_ = package_->FindCompoundDoublePropIndex("CriticalTemperature");
        pcRow_ = package_->FindCompoundDoublePropIndex("CriticalPressure");
        bRow_ = package_->FindCompoundDoublePropIndex("SRK_b");
    }
    bound_ = 1;
}

void TovStdPSRKb::OnCompoundAdded(int index)
{
    if (package_ == nullptr || bRow_ == kNotFound) return;
    // b is fixed from Tc and Pc as they stand at this moment, so replacement values must already
    // be in the table.
    const double Tc = package_->CompoundDoubleValue(index, tcRow_), Pc = package_->CompoundDoubleValue(index, pcRow_);
    package_->SetCompoundDoubleValue(index, bRow_, kOmegaB * tov::kCubicR * Tc / Pc);
    Invalidate();
}

double* TovStdPSRKb::CalculateVector()
{
    double* out = values_.get();
    if (package_ == nullptr || out == nullptr) return out;
    const int n = std::min(package_->GetCompoundCount(), GetCompoundArrayLength());
    for (int i = 0; i < n; ++i) out[i] = package_->CompoundDoubleValue(i, bRow_);
    return out;
}

double TovStdPSRKb::CalculateScalar()
{
    if (package_ == nullptr) return scalarResult_ = -12321.0;
    const double* x = package_->GetComposition();
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    double b = 0.0;
    // b is linear in the composition: fractions 0.25 and 0.75 with b_i of 40 and 60 give 55. A
    // null composition skips the loop and gives 0, not the -12321 marker.
    for (int i = 0; x != nullptr && i < n; ++i) b += x[i] * package_->CompoundDoubleValue(i, bRow_);
    return scalarResult_ = b;
}
