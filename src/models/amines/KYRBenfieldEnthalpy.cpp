#include "models/amines/KYRBenfieldEnthalpy.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "models/PropertyScalar.h"
#include "models/cubic/CubicThermal.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/CompositionRestorer.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRBenfieldEnthalpy, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldCp, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldCv, TOVProperty, TOVPropertyPackage, 0, 0);
TOV_REGISTER_CLASS(KYRBenfieldEntropy, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

constexpr double kK2CO3MolarMass = 138.21, kWaterMolarMass = 18.015;  // kg/kmol
constexpr double kReactionHeat = 27094.0;  // kJ per kmol of reaction extent, released
constexpr double kBenfieldEnthalpyLowPressure = 500.0;      // kPa: below it the low constant applies

// Heat capacity (kJ/(kmol K)) of the K2CO3-water solution at salt fraction x.
double SolutionCp(double x)
{
    const double w = kK2CO3MolarMass * x / (kK2CO3MolarMass * x + kWaterMolarMass * (1.0 - x));
    return 62.361 * w * w - 23.62 * w + 75.4465;
}

}  // namespace

void KYRBenfieldEnthalpy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonEnthalpy");
    idealGas_ = package_->GetPropertyByName("TOVPolyEnthalpy");
    idealGasCp_ = package_->GetPropertyByName("TOVPolyCp");
    thermal_ = package_->GetPropertyByName("TovStdPengRobinsonThermal");
    casIndex_ = package_->GetStringConstantIndex("CASN");
    lowHCte_ = kBenfieldDefaultLowHCte;
    highHCte_ = kBenfieldDefaultHighHCte;
    bound_ = 1;
}

int KYRBenfieldEnthalpy::CustomCommand(const std::string& owner, const std::string& keyword, const std::string& text)
{
    if (!MatchKeyword("kyrthermo", "KYRTHERMO", owner) || !MatchKeyword("benfieldh", "BENFIELDH", keyword)) return 0;
    try {
        std::istringstream in(text);
        WordReader reader(in, nullptr);
        for (;;) {
            const std::string word = reader.ReadString();
            if (reader.status == -1 || word == "END") return 1;
            if (word.empty()) continue;
            double* target = word == "LowHCte" ? &lowHCte_ : word == "HighHCte" ? &highHCte_ : nullptr;
            if (target == nullptr) return 0;
            // A keyword closing the text stores the reader's end value.
            const std::string number = reader.ReadString();
            if (reader.status == -1) {
                *target = -12321.0;
                return 1;
            }
            const char* end = nullptr;
            const double value = tov::CStrtod(number.c_str(), &end);
            if (number.empty() || end == nullptr || *end != '\0') return 0;  // not a number: refused, nothing stored
            *target = value;
        }
    } catch (...) {
        return 0;
    }
}

double KYRBenfieldEnthalpy::CalculateScalar()
{
    if (package_ == nullptr || pengRobinson_ == nullptr || idealGas_ == nullptr) return scalarResult_;
    if (!RefreshStateStamps()) return scalarResult_;
    try {
        scalarResult_ = Evaluate();
    } catch (...) {
        // The value held is the answer.
    }
    // Back at the composition the result belongs to: the excursion through
    // the pure compounds is no change of state.
    RefreshStateStamps();
    return scalarResult_;
}

double KYRBenfieldEnthalpy::Slope()
{
    if (package_ == nullptr || pengRobinson_ == nullptr || idealGas_ == nullptr) return kUndefinedValue;
    double slope = kUndefinedValue;
    try {
        // A package without the cubic's thermal evaluator has only H to go by.
        slope = idealGasCp_ != nullptr && thermal_ != nullptr ? Evaluate(true) : CalculateScalarDT();
    } catch (...) {
    }
    return slope;
}

double KYRBenfieldEnthalpy::IdealGasAndDeparture(bool slope)
{
    if (!slope) return AddDefined(idealGas_->CalculateScalar(), pengRobinson_->CalculateScalar());
    // The departure's Cp of the root its H takes at this very T.
    thermal_->CalculateScalar();
    return AddDefined(idealGasCp_->CalculateScalar(), thermal_->GetExtraResult(CubicThermal::kCp));
}

double KYRBenfieldEnthalpy::Evaluate(bool slope)
{
    if (GetPhaseIndex() == 0) return IdealGasAndDeparture(slope);
    const bool all = FindBenfieldCompounds(*package_, casIndex_, compounds_);
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const int w = compounds_.water, c = compounds_.co2, k = compounds_.k2co3;
    const double* x = package_->GetComposition();
    if (!(k >= 0 && k < n && x[k] > kBenfieldSaltThreshold)) return IdealGasAndDeparture(slope);
    const bool reaction = all && w < n && c < n && x[w] > 1e-38 && x[c] > 1e-38;

    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double* hIdeal = idealGas_->CalculateVector();
    if (hIdeal == nullptr) return IdealGasAndDeparture(slope);
    if (static_cast<int>(saved_.size()) != n) {
        // saved_'s size marks all three sized: it goes last.
        unit_.assign(static_cast<size_t>(n), 0.0);
        idealGasEnthalpy_.assign(static_cast<size_t>(n), 0.0);
        saved_.assign(static_cast<size_t>(n), 0.0);
    }
    std::copy(x, x + n, saved_.begin());
    std::copy(hIdeal, hIdeal + n, idealGasEnthalpy_.begin());
    BenfieldSpeciationResult speciation;
    const auto extentAt = [&](double t) {
        return reaction ? (SolveBenfieldSpeciation(1.0, saved_[k], saved_[w], saved_[c], t, P, speciation),
                           speciation.Extent())
                        : 0.0;
    };
    // The extent moves with T through K alone, smoothly: its slope over
    // 0.01 K is exact to the solve's tolerance.
    const double extent = slope ? (extentAt(T + 0.005) - extentAt(T - 0.005)) / 0.01 : extentAt(T);
    const double solution =
        slope ? SolutionCp(saved_[k])
              : SolutionCp(saved_[k]) * T + (reaction && P < kBenfieldEnthalpyLowPressure ? lowHCte_ : highHCte_);

    double h = 0.0;
    tov::CompositionRestorer restore(*package_, saved_.data());
    for (int i = 0; i < n; ++i) {
        if (i == k || i == w || (reaction && i == c)) {
            h += saved_[i] * solution;
        } else if (saved_[i] != 0.0) {
            std::fill(unit_.begin(), unit_.end(), 0.0);
            unit_[i] = 1.0;
            package_->SetComposition(unit_.data());
            // A pure compound without a root of the phase type leaves the
            // sum without a value, not one holding the marker.
            const double pure =
                slope ? IdealGasAndDeparture(true) : AddDefined(pengRobinson_->CalculateScalar(), idealGasEnthalpy_[i]);
            if (pure == kUndefinedValue) return kUndefinedValue;
            h += saved_[i] * pure;
        }
    }
    return h - kReactionHeat * extent;
}

void KYRBenfieldCp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    enthalpy_ = dynamic_cast<KYRBenfieldEnthalpy*>(package_->GetPropertyByName("KYRBenfieldEnthalpy"));
    bound_ = 1;
}

double KYRBenfieldCp::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    // Not a difference of H: one across T steps onto the other root where the
    // liquid root ends within the step (H2S-hexane-dodecane with 10 % N2 at
    // 137.4 kPa, its liquid root gone 2 mK above 456.744 K, the vapour's H
    // 17,700 kJ/kmol above), and near that end H bends within any fixed step.
    scalarResult_ = enthalpy_->Slope();
    RefreshStateStamps();  // the pure compounds' excursion is no change of state
    return scalarResult_;
}

void KYRBenfieldCv::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    cp_ = package_->GetPropertyByName("KYRBenfieldCp");
    bound_ = 1;
}

double KYRBenfieldCv::CalculateScalar()
{
    if (package_ == nullptr || cp_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    scalarResult_ = cp_->CalculateScalar() - kGasConstant;
    RefreshStateStamps();
    return scalarResult_;
}

void KYRBenfieldEntropy::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    pengRobinson_ = package_->GetPropertyByName("TovStdPengRobinsonEntropy");
    bound_ = 1;
}

double KYRBenfieldEntropy::CalculateScalar()
{
    if (package_ == nullptr || pengRobinson_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    return scalarResult_ = pengRobinson_->CalculateScalar();
}
