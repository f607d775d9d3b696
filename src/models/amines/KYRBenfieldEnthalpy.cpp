#include "models/amines/KYRBenfieldEnthalpy.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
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

double KYRBenfieldEnthalpy::Evaluate()
{
    const double mixture = idealGas_->CalculateScalar() + pengRobinson_->CalculateScalar();
    if (GetPhaseIndex() == 0) return mixture;
    const bool all = FindBenfieldCompounds(*package_, casIndex_, compounds_);
    const int n = std::min(package_->GetCompoundCount(), package_->GetStateArrayLength());
    const int w = compounds_.water, c = compounds_.co2, k = compounds_.k2co3;
    const double* x = package_->GetComposition();
    if (!(k >= 0 && k < n && x[k] > kBenfieldSaltThreshold)) return mixture;
    const bool reaction = all && w < n && c < n && x[w] > 1e-38 && x[c] > 1e-38;

    const double T = package_->GetTemperature();
    const double P = package_->GetPressure();
    const double* hIdeal = idealGas_->CalculateVector();
    if (hIdeal == nullptr) return mixture;
    if (static_cast<int>(saved_.size()) != n) {
        // saved_'s size marks all three sized: it goes last.
        unit_.assign(static_cast<size_t>(n), 0.0);
        idealGasEnthalpy_.assign(static_cast<size_t>(n), 0.0);
        saved_.assign(static_cast<size_t>(n), 0.0);
    }
    std::copy(x, x + n, saved_.begin());
    std::copy(hIdeal, hIdeal + n, idealGasEnthalpy_.begin());
    BenfieldSpeciationResult speciation;
    const double extent = reaction ? (SolveBenfieldSpeciation(1.0, x[k], x[w], x[c], T, P, speciation),
                                      speciation.Extent())
                                   : 0.0;
    const double solution = SolutionCp(x[k]) * T + (reaction && P < kBenfieldEnthalpyLowPressure ? lowHCte_ : highHCte_);

    double h = 0.0;
    tov::CompositionRestorer restore(*package_, saved_.data());
    for (int i = 0; i < n; ++i) {
        if (i == k || i == w || (reaction && i == c)) {
            h += saved_[i] * solution;
        } else if (saved_[i] != 0.0) {
            std::fill(unit_.begin(), unit_.end(), 0.0);
            unit_[i] = 1.0;
            package_->SetComposition(unit_.data());
            h += saved_[i] * (pengRobinson_->CalculateScalar() + idealGasEnthalpy_[i]);
        }
    }
    return h - kReactionHeat * extent;
}

void KYRBenfieldCp::Bind()
{
    if (bound_ != 0 || package_ == nullptr) return;
    enthalpy_ = package_->GetPropertyByName("KYRBenfieldEnthalpy");
    bound_ = 1;
}

double KYRBenfieldCp::CalculateScalar()
{
    if (package_ == nullptr || enthalpy_ == nullptr || !RefreshStateStamps()) return scalarResult_;
    try {
        scalarResult_ = enthalpy_->CalculateScalarDT();
    } catch (...) {
    }
    RefreshStateStamps();  // the difference's steps in T are no change of state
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
