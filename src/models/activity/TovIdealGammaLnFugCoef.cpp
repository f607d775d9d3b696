/*
 * Turns each compound's Antoine ln P^sat and a Henry correction into a liquid ln phi. Bind finds
 * the matrix and the vapour-pressure property, Refresh flags the light gases, and Invalidate
 * copies the Henry constants for that many compounds. CalculateVector then works from these pieces
 * for each state. The flags and Henry terms are indexed by compound position, so every
 * compound-list notice goes back through Refresh.
 */
#include "models/activity/TovIdealGammaLnFugCoef.h"

#include <algorithm>
#include <cmath>

#include "models/activity/TovNonCondesableIdentifier.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/FlashProcessOptions.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(TovIdealGammaLnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

TovIdealGammaLnFugCoef::TovIdealGammaLnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : TOVProperty(package, name)
{
}

void TovIdealGammaLnFugCoef::Bind()
{
    if (bound_ != 0) return;
    if (package_ != nullptr) {
        TOVProperty* henry = package_->GetPropertyByName("TovLnIncompressibleIdealHenryConstant");
        henryMatrix_ = henry != nullptr ? henry->GetMatrix() : nullptr;
        casIndex_ = package_->GetStringConstantIndex("CASN");
        vapourPressure_ = package_->GetPropertyByName("TovLnAntoine5VapourPressure");
        if (vapourPressure_ != nullptr) vapourPressure_->SetActive(0);
    }
    // Raoult's law reads the Antoine vapour pressure of every condensable compound.
    RequireConstants({"Antoine5LogA", "Antoine5LogB", "Antoine5LogC", "Antoine5LogD", "Antoine5LogE"});
    requirements_->MarkEntryLocal();
    // Runs after the lookups and the requirements, because it reads casIndex_, exempts the light
    // gases in requirements_ and, through Invalidate, copies henryMatrix_.
    Refresh();
    bound_ = 1;
}

void TovIdealGammaLnFugCoef::Refresh()
{
    if (package_ == nullptr) return;
    tov::FillNonCondensableFlags(*package_, casIndex_, nonCondensable_);
    n_ = static_cast<int>(nonCondensable_.size());
    // A light gas is given by Henry's law, which needs no vapour pressure.
    if (requirements_ != nullptr) requirements_->Exempt(nonCondensable_);
    // Comes last because Invalidate copies the Henry matrix for n_ compounds, and n_ has just been
    // set.
    Invalidate();
}

void TovIdealGammaLnFugCoef::OnCompoundAdded(int)
{
    MatrixCompoundAdded();
    Refresh();
}

void TovIdealGammaLnFugCoef::OnCompoundDeleted(int) { Refresh(); }
void TovIdealGammaLnFugCoef::OnCompoundsExchanged(int, int) { Refresh(); }
void TovIdealGammaLnFugCoef::OnCompoundMoved(int, int) { Refresh(); }

int TovIdealGammaLnFugCoef::Invalidate()
{
    henry_.Copy(henryMatrix_, n_);
    return TOVProperty::Invalidate();
}

double* TovIdealGammaLnFugCoef::CalculateVector()
{
    double* out = values_.get();
    if (out == nullptr || package_ == nullptr || vapourPressure_ == nullptr) return out;
    // The smallest of the three lengths keeps the loops inside the flags of the last Refresh as
    // well as inside the output array.
    const int n = std::min({package_->GetCompoundCount(), GetCompoundArrayLength(), n_});
    if (n <= 0 || !RefreshStamps(kDependsOnState)) return out;
    const double* lnPsat = vapourPressure_->CalculateVector();
    double* h = package_->GetScratchBuffer(0);
    const double* x = package_->GetComposition();
    if (lnPsat == nullptr || h == nullptr || x == nullptr) return out;
    henry_.Terms(n, x, nonCondensable_.data(), package_->GetTemperature(), package_->GetLnTemperature(), lnPsat, h);
    const double lnP = package_->GetLnPressure();
    // The first argument is ln gamma, 0 for an ideal solution. With ln P^sat 4.0, h 0 and ln P 4.6
    // a condensable compound gets -0.6 before the clamp. For a light gas h already contains -ln
    // P^sat, so the vapour pressure cancels and the mixed ln H less ln P remains.
    for (int i = 0; i < n; ++i) out[i] = tov::LiquidLnPhi(0.0, lnPsat[i], h[i], lnP);
    tov::ClampLiquidLnPhi(n, out);
    return out;
}
