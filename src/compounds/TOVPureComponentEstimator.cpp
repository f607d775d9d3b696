/*
 * Fills the gaps in a compound's property set and leaves known values as the starting point. A run
 * goes through the compound in a fixed order: group contributions, family and formula, solid
 * defaults, boiling point, the GPA method for one template, then repeated passes of per-property
 * rules until a pass changes nothing. Later steps read what earlier ones stored, so the order
 * matters. The stand-alone entry builds a compound from a fixed mapping text, writes the user's
 * values into it, runs the same estimation and returns the known values as text. Missing numbers
 * and missing variables are both marked by -12321.
 */
#include "compounds/TOVPureComponentEstimator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <sstream>

#include "compounds/ChemicalFamilies.h"
#include "compounds/CompoundExportText.h"
#include "compounds/EstimationCorrelations.h"
#include "compounds/EstimatorRules.h"
#include "compounds/KYRMolecularWeightCalculator.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/UnifacEstimatorModel.h"
#include "foundation/BoundedExp.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/Logger.h"
#include "foundation/WordReader.h"
#include "foundation/numerics/SafeMath.h"

using tov::CFormat;
using tov::CStrtod;
using tov::CStrtol;
using tov::FormatDefaultDouble;

namespace {

// Densities divided by this must be in kg/m3; the quotient is the specific gravity used by the API
// and Soreide formulas.
constexpr double kPureComponentEstimatorWaterDensity = 999.022;

Logger* EstimatorLogger()
{
    // A function-local static is built on the first call, so the logger can be asked for during
    // static initialisation, whatever the order in which files are initialised.
    static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPureComponentEstimator");
    return logger;
}

// The logger exists from load time on (the package side installs the
// estimator's creator, see properties/framework/PackageEstimator.cpp).
const bool kLoggerReady = [] {
    EstimatorLogger();
    return true;
}();

// An exact comparison with the marker: 0, negative numbers and even NaN count as known and will
// not be estimated again.
bool Known(double v) { return v != kUndefinedValue; }

std::string TextOrUnknown(const std::string& text) { return text.empty() ? std::string("Unknown") : text; }

// Tells whether the compound has the variable at all, which is a different question from whether
// the variable has a value.
bool HasDouble(const TOVPureComponent& c, const char* name) { return c.GetDoubleIndex(name) != -12321; }

double DoubleByName(const TOVPureComponent& c, const char* name) { return DoublePropertyByName(name, c).value; }

// Writes the solid default for one missing variable; names outside the
// table are left alone.
void WriteSolidDefault(TOVPureComponent& c, const std::string& name, double formulaMW)
{
    // The name ending in A stands for its whole group: when A is missing, the other coefficients
    // and any temperature range are written with it. There is no branch for B or C, so a gap in
    // those alone is not filled here.
    auto set = [&c](const char* n, double v) { c.SetDoubleValueByName(n, v); };
    // Read again on each call, so a weight written by an earlier call is already visible to the
    // defaults that depend on it.
    const double mw = DoubleByName(c, "MolecularWeight");
    if (name == "SolidHeatCapacityA") {
        // Without a weight nothing is written and the variable stays missing, which lets a later
        // walk try again. With the default weight of 30000 the result is 30000 * 25.9 / 14.02688,
        // about 55394.
        if (!Known(mw)) return;
        set("SolidHeatCapacityA", mw * 25.9 / 14.02688);
        set("SolidHeatCapacityB", 0.0);
        set("SolidHeatCapacityC", 0.0);
        set("SolidHeatCapacityTmin", 290.0);
        set("SolidHeatCapacityTmax", 600.0);
    } else if (name == "SolidDensity") {
        set("SolidDensity", 880.0);
    } else if (name == "SolidDensityTemperature") {
        set("SolidDensityTemperature", 298.15);
    } else if (name == "SolidThermalConductivityA") {
        set("SolidThermalConductivityA", 0.328776);
        set("SolidThermalConductivityB", 0.0);
        set("SolidThermalConductivityC", 0.0);
        set("SolidThermalConductivityTmin", 290.0);
        set("SolidThermalConductivityTmax", 600.0);
    } else if (name == "NormalBoilingPoint") {
        set("NormalBoilingPoint", 1260.0);
    } else if (name == "MolecularWeight") {
        set("MolecularWeight", Known(formulaMW) ? formulaMW : 30000.0);
    } else if (name == "StandardLiquidDensity") {
        // The weight does not enter the value; the default only waits until a weight is known.
        if (Known(mw)) set("StandardLiquidDensity", 800.0);
    } else if (name == "LiquidDensityRefT") {
        set("LiquidDensityRefT", 298.15);
    } else if (name == "WilsonMolarVolume") {
        // Depends on the density default, which itself waits for the molecular weight. A density
        // of 800 gives 1 / 800 = 0.00125.
        const double rho = DoubleByName(c, "StandardLiquidDensity");
        if (Known(rho)) set("WilsonMolarVolume", 1.0 / rho);
    } else if (name == "CriticalTemperature") {
        set("CriticalTemperature", 1800.0);
    } else if (name == "CriticalPressure") {
        set("CriticalPressure", 1000.0);
    } else if (name == "CriticalVolume") {
        set("CriticalVolume", 4.0403124);
    } else if (name == "AcentricFactor") {
        set("AcentricFactor", -0.248608205952592);
    } else if (name == "Poly5IdealGasCpA") {
        if (!Known(mw)) return;
        set("Poly5IdealGasCpA", mw * 7.55454 / 14.02688);
        set("Poly5IdealGasCpB", mw * 0.05344037 / 14.02688);
        set("Poly5IdealGasCpC", 0.0);
        set("Poly5IdealGasCpD", 0.0);
        set("Poly5IdealGasCpE", 0.0);
        set("Poly5IdealGasCpTmin", 300.0);
        set("Poly5IdealGasCpTmax", 600.0);
    } else if (name == "Antoine5LogA") {
        set("Antoine5LogA", -46.0517);
        set("Antoine5LogB", 0.0);
        set("Antoine5LogC", 0.0);
        set("Antoine5LogD", 0.0);
        set("Antoine5LogE", 0.0);
        set("Antoine5LogTmin", 10.0);
        set("Antoine5LogTmax", 5000.0);
    } else if (name == "PengRobinsonMathiasCopemanA") {
        set("PengRobinsonMathiasCopemanA", 0.0);
        set("PengRobinsonMathiasCopemanB", 0.0);
        set("PengRobinsonMathiasCopemanC", 0.0);
    } else if (name == "COSTALDCharacteristicVolume") {
        // The critical volume is copied, so this default can only follow once that one is known.
        const double vc = DoubleByName(c, "CriticalVolume");
        if (Known(vc)) set("COSTALDCharacteristicVolume", vc);
    } else if (name == "SolubilityParameter") {
        set("SolubilityParameter", 16000.0);
    } else if (name == "LiquidThermalConductivityA") {
        set("LiquidThermalConductivityA", 0.1);
        set("LiquidThermalConductivityB", 0.0);
        set("LiquidThermalConductivityC", 10000.0);
        c.SetLongValueByName("LiquidThermalConductivityEqType", 105);
    } else if (name == "SurfaceTensionA") {
        set("SurfaceTensionA", 0.0);
        set("SurfaceTensionB", 1.0);
        set("SurfaceTensionN", 1.0);
    } else if (name == "GasViscosityA") {
        set("GasViscosityA", 0.0001);
        set("GasViscosityB", 0.0);
        set("GasViscosityC", 0.0);
    } else if (name == "LiquidViscosityA") {
        set("LiquidViscosityA", 6.907755);
        set("LiquidViscosityB", 0.0);
        set("LiquidViscosityC", 0.0);
        set("LiquidViscosityD", 0.0);
    } else if (name == "GasThermalConductivityA") {
        set("GasThermalConductivityA", 0.01);
        set("GasThermalConductivityB", 0.0);
        set("GasThermalConductivityC", 0.0);
    }
}

// Formula of a petroleum fraction from its molecular weight and density.
std::string PetroleumFractionFormula(double mw, double rho)
{
    // API gravity falls as density rises: 800 kg/m3 gives about 45.2 and takes the paraffin
    // branch, 850 kg/m3 gives about 34.8 and takes the branch with nitrogen and sulfur.
    const double api = 141.5 / (rho / kPureComponentEstimatorWaterDensity) - 131.5;
    if (api >= 35.0) {
        // Solves mw = 14.02658 n + 2.01588 for n, the weight of CnH2n+2. A weight of 142.28168
        // gives n = 10, written as C 1.00000E+01H 2.20000E+01; n need not be whole.
        const double n = (mw - 2.01588) / 14.02658;
        return CFormat("C%12.5E", n) + CFormat("H%12.5E", 2.0 * n + 2.0);
    }
    // The fits give percentages by weight, hence the division by 100 to get mass fractions.
    const double wS = BoundedExp(1.07992 - 0.0407126 * api - 0.000740692 * api * api) / 100.0;
    const double wN = BoundedExp(0.133999 - 0.0221731 * api + 0.000106353 * api * api) / 100.0;
    const double R = BoundedExp(2.17463 - 0.00733841 * api - 0.0000372215 * api * api);
    // Mass fraction times molecular weight is the mass of the element in one mole; dividing by the
    // atomic weight gives atoms per molecule.
    const double nS = wS * mw / 32.066;
    const double nN = wN * mw / 14.00674;
    const double nC = (mw - 14.00674 * nN - 32.066 * nS) / (12.0107 * (1.0 + 1.0 / (1.00794 * R)));
    // 12.0107 nC is the carbon mass. Dividing it by R gives the hydrogen mass, so R is the mass
    // ratio of carbon to hydrogen.
    const double nH = 12.0107 * nC / (1.00794 * R);
    return CFormat("C%12.5E", nC) + CFormat("H%12.5E", nH) + CFormat("N%12.5E", nN) + CFormat("S%12.5E", nS);
}

// Identifier of an oil without a CAS number: time-based and randomised so
// that two oils of a session differ.
std::string OilIdentifier(const std::string& name)
{
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const uint32_t t = static_cast<uint32_t>(static_cast<uint64_t>(duration_cast<seconds>(now).count()));
    const unsigned ms = static_cast<unsigned>(duration_cast<milliseconds>(now).count() % 1000);
    // Reseeds the process-wide generator, so other users of std::rand start a new sequence after
    // this call. The draw below depends only on the millisecond.
    std::srand(ms);
    // 15 bits whatever the C library's RAND_MAX, so that -(t + r) stays
    // negative for ordinary clock values.
    const uint32_t r = static_cast<uint32_t>(std::rand()) & 0x7FFFu;
    // Sum and negation are done in unsigned arithmetic, where wrapping is defined, and only the
    // result is turned into a signed number. With t = 1700000000 and r = 100 the identifier starts
    // with -1700000100.
    const int32_t id = static_cast<int32_t>(0u - (t + r));
    // The name is part of the text, so oils with different names differ even when created in the
    // same millisecond.
    return CFormat("%ld[OIL.%s]", static_cast<long>(id), name.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Estimation record

void InitEstimatorRecord(EstimatorRecord& record)
{
    // The marker is negative, which matters for the split slots: GpaEstimator::Estimate takes a
    // negative paraffin or naphthene amount as not preset.
    for (double& v : record.values) v = kUndefinedValue;
    record.message.clear();
    record.warning.clear();
}

// Only the texts are released; the values and the initialised flag stay as they were.
void DestroyEstimatorRecord(EstimatorRecord& record)
{
    record.message.clear();
    record.message.shrink_to_fit();
    record.warning.clear();
    record.warning.shrink_to_fit();
}

// The flag is raised after all three checks but is not lowered by a refusal. A record that was
// filled once stays initialised, so the return value must be tested before Estimate is called, as
// EstimateMissingProperties does.
bool GpaEstimator::SetInputs(EstimatorRecord& record, double boilingPoint, double molecularWeight,
                             double liquidDensity)
{
    if (boilingPoint <= 0.0) {
        record.message = "Invalid Normal Boiling Point " + FormatDefaultDouble(boilingPoint) + " K";
        return false;
    }
    record.values[EstimatorRecord::kBoilingPoint] = boilingPoint;
    if (molecularWeight <= 0.0) {
        record.message = "Invalid Molecular Weight " + FormatDefaultDouble(molecularWeight) + " g/gmol";
        return false;
    }
    record.values[EstimatorRecord::kMolecularWeight] = molecularWeight;
    if (liquidDensity <= 0.0) {
        record.message = "Invalid Liquid Density " + FormatDefaultDouble(liquidDensity) + " kg/m3";
        return false;
    }
    record.values[EstimatorRecord::kLiquidDensity] = liquidDensity;
    record.initialised = true;
    return true;
}

namespace {

// Family constants of the GPA method: paraffins, naphthenes, aromatics.
struct GpaFamily {
    // Gives the natural logarithm of the boiling point in K, before the correction factor k.
    double a[6];          // boiling-point polynomial in n - 6
    double c, d;          // critical-pressure terms
    double e, g;          // acentric factor e n + g
    double mwSlope, mwOffset;
    // Volume in cm3/mol, so that 1000 * mw / volume is a density in kg/m3.
    double vSlope, vOffset, vShift;  // molar volume vSlope (n - vShift) + vOffset
    double referenceCarbons;
    double referenceMW;
    double cp[5];         // B..F of the reference compound, per unit mass
};
// The row order must match the slots kParaffinAmount, kNaphtheneAmount and kAromaticAmount,
// because one index runs over both.
constexpr GpaFamily kGpaFamilies[3] = {
    {{5.8345183, 0.084909035, -0.0052635428, 0.00021252908, 4.4933363e-06, 3.7285365e-08},
     2.016, 0.34, 0.0432, 0.0457, 14.026, 2.016, 16.2801, 31.1016, 0.0, 7.0, 100.204,
     {0.089776, 0.000260917, 6.3445e-08, -4.74706e-11, 7.55464e-15}},
    {{5.8579332, 0.079805995, -0.0043098101, 0.00014783123, -2.7095216e-06, 1.9907794e-08},
     0.0, 0.09, 0.0432, -0.0448, 14.026, -14.026, 16.3762, 10.7918, 1.0, 6.0, 84.161,
     {-0.180876, 0.000508006, -7.6884e-08, -4.6037e-12, 2.05246e-15}},
    {{5.867176, 0.080436947, -0.0047136506, 0.00018233365, -3.8327329e-06, 3.2550576e-08},
     -6.048, -0.098, 0.0445, -0.055, 14.026, -20.074, 16.4383, -9.3314, 1.0, 6.0, 78.114,
     {-0.185637, 0.000532277, -1.8231e-07, 3.6689e-11, -3.20047e-15}},
};
// Per-carbon increments of B..F, the same for the three families.
constexpr double kGpaCpIncrement[5] = {1.3225612, 0.004959079, -1.5083671e-06, 7.5390896e-10, -1.8983031e-13};
// Applied to the fraction and to the three family members alike, so that their specific gravities
// can be compared.
constexpr double kGpaWaterDensity = 999.022;

}  // namespace

// Works out one paraffin, one naphthene and one aromatic at the carbon number of the fraction,
// finds how much of each is present, and mixes their properties by mole fraction. The split slots
// are both input and output: a second call on the same record reuses the fractions of the first
// unless they are set negative in between.
bool GpaEstimator::Estimate(EstimatorRecord& record)
{
    using R = EstimatorRecord;
    double* v = record.values;
    if (!record.initialised) {
        record.message = "KYR GPA Estimator was not properly initialized";
        return false;
    }
    // The carbon number of a paraffin with this weight, kept as a fraction: 150 gives 10.55.
    const double n = (v[R::kMolecularWeight] - 2.0158) / 14.026;
    // Refuses weights up to about 16.04, where n is exactly 1.
    if (n <= 1.0) {
        record.message = "Carbon number is less then 1";
        return false;
    }
    // Outside 7 to 20 carbons only the message changes; the estimate goes on and the function
    // still returns true.
    if (n < 7.0) record.message = "1 - Molecular Weight is too low for GPA-PR Pseudo Component Estimation Method";
    if (n > 20.0) record.message = "1 - Carbon number is greater than 20";
    v[R::kCarbonNumber] = n;

    // The boiling-point polynomials are centred on six carbons, so at n = 6 only the first
    // coefficient counts.
    const double h = n - 6.0;
    const double k = 0.00043155 * n + 0.996704;
    double tc[3], pc[3], omega[3], mw[3];
    for (int f = 0; f < 3; ++f) {
        const GpaFamily& F = kGpaFamilies[f];
        // Horner form inside the exponential. For the paraffin at n = 6 this is 0.99929 *
        // exp(5.8345183), about 341.7 K.
        const double tb = k * std::exp(F.a[0] + h * (F.a[1] + h * (F.a[2] + h * (F.a[3] + h * (F.a[4] + h * F.a[5])))));
        const double q = 0.227 * n + F.d;
        // Critical pressure in atm. For the paraffin at n = 10: 142.276 / 2.61^2, about 20.9.
        pc[f] = (14.026 * n + F.c) / (q * q);
        omega[f] = F.e * n + F.g;
        // The Edmister relation solved for the critical temperature. It takes the pressure in atm,
        // which is why the change to kPa waits until the end. With 20.9 atm and an acentric factor
        // of 0.4777 the ratio Tc / Tb is about 1.383.
        tc[f] = tb * (1.0 + 3.0 * std::log10(pc[f]) / (7.0 * (omega[f] + 1.0)));
        mw[f] = F.mwSlope * n + F.mwOffset;
    }

    double* amount = v + R::kParaffinAmount;
    // A preset split is recognised by its first two amounts alone, so whoever presets them must
    // set the aromatic amount as well. The negated test also sends NaN to the derivation.
    if (!(amount[0] >= 0.0 && amount[1] >= 0.0)) {
        const double sg = v[R::kLiquidDensity] / kGpaWaterDensity;
        // Watson characterisation factor; 1.8 turns K into degrees R. At 450 K and a specific
        // gravity of 0.75 it is about 12.43.
        const double kw = std::cbrt(1.8 * v[R::kBoilingPoint]) / sg;
        double sgFamily[3];
        for (int f = 0; f < 3; ++f) {
            const GpaFamily& F = kGpaFamilies[f];
            const double volume = F.vSlope * (n - F.vShift) + F.vOffset;
            sgFamily[f] = (1000.0 / volume * mw[f]) / kGpaWaterDensity;
        }
        // Aromatics appear only below a factor of 12.1: at 11.8 the mass fraction is 0.7 * 0.3 =
        // 0.21, at 12.43 it is 0.
        const double wA = std::max(0.0, 0.7 * (12.1 - kw));
        // Assumes that volumes add: 1/sg is the sum of mass fraction over specific gravity of the
        // three families. With wA known and wN = 1 - wP - wA, this is the equation solved for wP.
        double wP = (1.0 / sg - 1.0 / sgFamily[1] - (1.0 / sgFamily[2] - 1.0 / sgFamily[1]) * wA) /
                    (1.0 / sgFamily[0] - 1.0 / sgFamily[1]);
        // Keeps the fraction physical when the density lies outside the range spanned by the
        // families, and caps the paraffin at 0.9.
        wP = std::min(0.9, std::max(0.0, wP));
        // After the cap the three may add up to more than 1, for example 0.9 + 0 + 0.21. The
        // division by the total below evens this out.
        const double wN = std::max(0.0, 1.0 - wP - wA);
        // Mass fraction over molecular weight turns the split into moles, the basis of all the
        // mixing below.
        amount[0] = wP / mw[0];
        amount[1] = wN / mw[1];
        amount[2] = wA / mw[2];
    }
    // Preset amounts may have any scale, since only their ratios survive, but their sum must be
    // above zero.
    const double total = amount[0] + amount[1] + amount[2];
    for (int f = 0; f < 3; ++f) amount[f] /= total;

    double tcMix = 0.0, pcMix = 0.0, omegaSum = 0.0;
    for (int f = 0; f < 3; ++f) {
        tcMix += amount[f] * tc[f];
        pcMix += amount[f] * pc[f];
        // pc * 10^-(1 + omega) is the vapour pressure at a reduced temperature of 0.7, from the
        // definition of the acentric factor. These pressures are averaged rather than the factors
        // themselves.
        omegaSum += amount[f] * pc[f] * std::pow(10.0, -(1.0 + omega[f]));
    }
    v[R::kCriticalTemperature] = tcMix;
    v[R::kCriticalPressure] = pcMix;
    // Turns the averaged vapour pressure back into an acentric factor; a single pure family gets
    // its own omega back.
    v[R::kAcentricFactor] = -std::log10(omegaSum / pcMix) - 1.0;

    // B..F per unit mass for an enthalpy in BTU/lb with T in degrees R.
    double* sums = v + R::kWorkSums;
    for (int c = 0; c < 5; ++c) {
        sums[c] = 0.0;
        for (int f = 0; f < 3; ++f) {
            const GpaFamily& F = kGpaFamilies[f];
            // Starts from the molar coefficients of the reference compound, adds an increment for
            // each carbon beyond it, and divides by the family's weight to get back to unit mass.
            // For a paraffin at n = 7 the increment term is zero.
            sums[c] += amount[f] * ((n - F.referenceCarbons) / mw[f] * kGpaCpIncrement[c] +
                                    F.referenceMW / mw[f] * F.cp[c]);
        }
    }
    const double M = v[R::kMolecularWeight];
    // 4.1868 turns BTU/(lb R) into kJ/(kg K), and M turns unit mass into kmol.
    double factor = 4.1868 * M;
    for (int c = 0; c < 5; ++c) {
        // Heat capacity is the temperature derivative of the enthalpy polynomial, so the
        // coefficient of T^(c+1) is multiplied by c + 1.
        v[R::kCpA + c] = (c + 1) * sums[c] * factor;
        // One more factor of 1.8 for each further power of T, because the polynomial was in
        // degrees R and the result takes K.
        factor *= 1.8;
    }
    // From atm to kPa, once nothing above needs atm any more: 20.9 atm becomes about 2118 kPa.
    v[R::kCriticalPressure] *= 101.325;
    return true;
}

// ---------------------------------------------------------------------------
// Estimator object

TOVPureComponentEstimator::TOVPureComponentEstimator() { InitEstimatorRecord(record_); }

// Defined here and not in the header, because deleting the UNIFAC model needs its complete type
// and the header only declares it.
TOVPureComponentEstimator::~TOVPureComponentEstimator()
{
    unifac_.reset();
    DestroyEstimatorRecord(record_);
}

// The argument order changes on the way: kind comes first here but last in the model's call. The
// getter below does the same.
bool TOVPureComponentEstimator::SetUnifacParameter(int kind, int groupA, int groupB, double value)
{
    return unifac_ != nullptr && unifac_->SetInteractionParameter(groupA, groupB, kind, value);
}

double TOVPureComponentEstimator::GetUnifacParameter(int kind, int groupA, int groupB)
{
    return unifac_ != nullptr ? unifac_->GetInteractionParameter(groupA, groupB, kind) : kUndefinedValue;
}

bool TOVPureComponentEstimator::AddUnifacCompound(const std::string& structure)
{
    return unifac_ != nullptr && unifac_->AddCompound(structure);
}

void TOVPureComponentEstimator::DeleteUnifacCompound(int index)
{
    if (unifac_ != nullptr) unifac_->DeleteCompound(index);
}

void TOVPureComponentEstimator::ClearUnifacCompounds()
{
    if (unifac_ != nullptr) unifac_->ClearCompounds();
}

void TOVPureComponentEstimator::BuildUnifacGroupTables()
{
    if (unifac_ != nullptr) unifac_->BuildGroupTables();
}

bool TOVPureComponentEstimator::UnifacLnGamma(double T, const double* composition, double* lnGamma)
{
    return unifac_ != nullptr && unifac_->LnGamma(T, composition, lnGamma);
}

// Takes over ownership; the model held before is destroyed, so pointers obtained from
// UnifacModel() become invalid.
void TOVPureComponentEstimator::SetUnifacModel(std::unique_ptr<UnifacEstimatorModel> model) { unifac_ = std::move(model); }

// The tables are asked in turn and the first match wins. The transport table has no gasification
// variant, and its null is the answer for a name without a rule.
TOVPureComponentEstimator::Rule TOVPureComponentEstimator::FindRule(const std::string& name, bool gasification)
{
    if (Rule rule = estimator_rules::FindThermalRule(name, gasification)) return rule;
    if (Rule rule = estimator_rules::FindLiquidRule(name, gasification)) return rule;
    return estimator_rules::FindTransportRule(name);
}

// Only a boiling point that cannot be found ends the run early. In that case the rule passes, the
// special compound row and the limits are skipped, while the values stored so far stay in the
// compound.
bool TOVPureComponentEstimator::EstimateMissingProperties(TOVPureComponent& compound, const std::string& templateName)
{
    // 1. Message.
    message_.assign(1, '\n');
    message_ += compound.GetStringValueByName("Name");
    EstimatorRun run(*this);

    // 2. Group structure.
    if (compound.GetStringIndex("UNIFACStructure") != -12321 && unifac_ != nullptr) {
        const std::string structure = compound.GetStringValueByName("UNIFACStructure");
        if (!structure.empty() && structure != "U" && structure != "Unknown") {
            // Serves as the test of whether the structure can be read. If it fails, the
            // contributions in run keep their -12321.
            const double r = unifac_->CalculateR(structure);
            if (!Known(r)) {
                message_ += "UNIFAC structure ignored because it could not be interpreted\n";
            } else {
                // Comes before the Soreide correlation of step 6, which therefore applies only
                // when neither the data nor the structure gave a boiling point.
                const double tb = unifac_->EstimateNormalBoilingPoint(structure);
                if (!Known(DoubleByName(compound, "NormalBoilingPoint")) && Known(tb)) {
                    compound.SetDoubleValueByName("NormalBoilingPoint", tb);
                    message_ += "Boiling Point estimated from chemical structure\n";
                }
                // These contributions are not written to the compound; they travel in run to the
                // rules of step 8.
                run.jobackEnthalpyOfFormation = unifac_->EstimateEnthalpyOfFormation(structure);
                run.jobackGibbsEnergyOfFormation = unifac_->EstimateGibbsEnergyOfFormation(structure);
                unifac_->EstimateIdealGasCp(structure, run.jobackCp);
                unifac_->FitEnthalpyOfFormation(structure, run.formationEnthalpy);
                unifac_->FitGibbsEnergyOfFormation(structure, run.formationGibbs);
            }
        }
    }

    // 3. Family and CAS number.
    std::string family = TextOrUnknown(compound.GetStringValueByName("ChemicalFamily"));
    const std::string cas = TextOrUnknown(compound.GetStringValueByName("CASN"));
    // A family that is blank or unknown is treated as an oil, but only if the compound has the
    // variable; otherwise the family stays "Unknown".
    if (family == "Unknown" && compound.GetStringIndex("ChemicalFamily") != -12321) {
        compound.SetStringValueByName("ChemicalFamily", "OIL");
        family = "OIL";
    }
    if (family == "OIL" && cas == "Unknown" && compound.GetStringIndex("CASN") != -12321)
        compound.SetStringValueByName("CASN", OilIdentifier(compound.GetStringValueByName("Name")));
    run.family = family;
    // Keeps the number as it was read at the start: a newly made oil identifier is in the compound
    // but not in run.cas.
    run.cas = cas;

    // 4. Molecular weight from the formula; a formula for petroleum fractions.
    const std::string formula = compound.GetStringValueByName("Formula");
    double formulaMW = kUndefinedValue;
    if (formula != "Unknown" && !formula.empty()) {
        formulaMW = KYRMolecularWeightCalculator().MolecularWeightOfFormula(formula);
        // A weight of zero or less means the formula was not understood, and it is set back to the
        // marker so that it cannot pass for a known value.
        if (formulaMW <= 0.0) {
            formulaMW = kUndefinedValue;
            message_ += "Formula was not recognized for molecular weight calculation\n";
        }
    }
    run.formula = formula;
    // The weight is not stored in the compound here. It serves as the solid default for
    // MolecularWeight and is passed to the rules.
    run.formulaMolecularWeight = formulaMW;
    run.gasification = family == "GASIFICATION";
    // Runs after run.formula is set, so the rules see the original text and not the formula made
    // up here.
    if (compound.GetStringIndex("Formula") != -12321 && family == "OIL" && (formula == "Unknown" || formula.empty())) {
        const double mw = DoubleByName(compound, "MolecularWeight");
        const double rho = DoubleByName(compound, "LiquidDensity@298");
        if (Known(mw) && Known(rho)) compound.SetStringValueByName("Formula", PetroleumFractionFormula(mw, rho));
    }

    // 5. Solid defaults; repeated walks let defaults that depend on others
    // (heat capacity on molecular weight) follow whatever order the variables have.
    const int count = compound.DoubleCount();
    if (IsSolidFamilyCode(family)) {
        // In the order WilsonMolarVolume, StandardLiquidDensity, MolecularWeight, the first walk
        // fills the weight, the second the density and the third the volume. As many walks as
        // variables cover the longest possible chain.
        for (int walk = 0; walk < count; ++walk)
            for (int i = 0; i < count; ++i) {
                const TOVFSDoubleVariable& v = compound.DoublePropertyAt(i);
                if (!Known(v.value)) WriteSolidDefault(compound, std::string(v.name), formulaMW);
            }
    }

    // 6. Normal boiling point.
    if (!Known(DoubleByName(compound, "NormalBoilingPoint"))) {
        const double mw = DoubleByName(compound, "MolecularWeight");
        const double rho = DoubleByName(compound, "LiquidDensity@298");
        // The variable itself must exist too, or the estimate would have no place to be stored.
        if (!Known(mw) || !Known(rho) || !HasDouble(compound, "NormalBoilingPoint")) {
            message_ += "\n - Missing Normal Boiling Point - fatal error";
            return false;
        }
        const double sg = rho / kPureComponentEstimatorWaterDensity;
        // The correlation gives degrees R, hence the division by 1.8. A weight of 150 and a
        // specific gravity of 0.8 give about 834 R, or 463 K.
        const double tb = (1928.3 - 169500.0 * SafePow(mw, -0.03522) * SafePow(sg, 3.266) *
                                        BoundedExp(0.003462 * mw * sg - 0.004922 * mw - 4.7685 * sg)) /
                          1.8;
        compound.SetDoubleValueByName("NormalBoilingPoint", tb);
        message_ += "\nNBP Estimated using Soreide method";
    }

    // 7. Pseudo-component method of the NGLPR template.
    if (templateName == "NGLPR") {
        const double rho = DoubleByName(compound, "LiquidDensity@298");
        const double mw = DoubleByName(compound, "MolecularWeight");
        const double tb = DoubleByName(compound, "NormalBoilingPoint");
        // The split of an earlier compound must not carry over.
        for (int f = 0; f < 3; ++f) record_.values[EstimatorRecord::kParaffinAmount + f] = kUndefinedValue;
        if (Known(rho) && Known(tb) && Known(mw) && GpaEstimator::SetInputs(record_, tb, mw, rho) &&
            GpaEstimator::Estimate(record_)) {
            // Writes a result only into a variable that exists and is still missing, so values
            // given from outside are kept.
            auto fill = [&](const char* name, int slot, const char* line) {
                const int idx = compound.GetDoubleIndex(name);
                if (idx == -12321 || Known(compound.DoublePropertyAt(idx).value)) return false;
                compound.SetDoubleValue(idx, record_.values[slot]);
                message_ += line;
                return true;
            };
            fill("CriticalTemperature", EstimatorRecord::kCriticalTemperature, "\nGPA RR 28 Tc");
            fill("CriticalPressure", EstimatorRecord::kCriticalPressure, "\nGPA RR 28 Pc");
            fill("AcentricFactor", EstimatorRecord::kAcentricFactor, "\nGPA RR 28 Acentric Factor");
            const int a = compound.GetDoubleIndex("Poly5IdealGasCpA");
            // The five coefficients belong to one polynomial and are replaced together; whether A
            // is missing decides for the whole set.
            if (a != -12321 && !Known(compound.DoublePropertyAt(a).value)) {
                static const char* const kCp[5] = {"Poly5IdealGasCpA", "Poly5IdealGasCpB", "Poly5IdealGasCpC",
                                                   "Poly5IdealGasCpD", "Poly5IdealGasCpE"};
                for (int k = 0; k < 5; ++k)
                    compound.SetDoubleValueByName(kCp[k], record_.values[EstimatorRecord::kCpA + k]);
                message_ += "\nGPA RR 28 Ideal Gas Heat Capacity";
            }
        }
    }

    // 8. Passes until one changes nothing.
    for (int pass = 0; pass < count; ++pass) {
        compound.changed = false;
        for (int i = 0; i < count; ++i) {
            const TOVFSDoubleVariable& v = compound.DoublePropertyAt(i);
            if (Known(v.value)) continue;
            // Rules are looked up by name but get the index, so they know which variable they are
            // to fill. A name without a rule is passed over and shows up in step 9.
            if (Rule rule = FindRule(v.name, run.gasification)) rule(run, compound, i);
        }
        if (!compound.changed) break;
    }

    // 9. What stayed missing.
    bool result = true;
    // One missing variable is enough for false, including one that has no rule. The loop goes on
    // so that the message names all of them.
    for (int i = 0; i < count; ++i) {
        const TOVFSDoubleVariable& v = compound.DoublePropertyAt(i);
        if (Known(v.value)) continue;
        message_ += "\nStandard Estimator Failed for property " + v.name;
        result = false;
    }
    if (result) message_ += "\nEstimation Succesful";

    // 10. Special compound row.
    const std::string casNow = compound.GetStringValueByName("CASN");
    for (int i = 0; i < kSpecialCompoundCount; ++i)
        if (casNow == SpecialCompoundCas(i)) {
            compound.specialCompoundIndex = i;
            break;
        }

    // 11. Debug dump.
    Logger* logger = EstimatorLogger();
    // The level is checked first, so the text is built only when it will be logged.
    if (logger != nullptr && logger->Enabled(kLogDebug)) {
        std::ostringstream out;
        ExportCompoundData(compound, out);
        Logger::Write(out.str(), logger, kLogDebug);
    }

    // 12.
    compound.UpdateLimits();
    return result;
}

// ---------------------------------------------------------------------------
// Stand-alone estimation

namespace {

// Serves both "Default" and "NGLPR". A user's value is matched against the variables of the
// compound built from this text, so a name that is not a variable there has no effect.
const char kGeneralTemplate[] = R"(DataSource kyrpure
AlternateDataSource dechemaVI
BeginStringVariable
  Name Formula CASN ChemicalFamily UNIFACStructure CreationInfo Notes Owner
EndStringVariable
BeginLongVariable
  IdentificationNumber LiquidThermalConductivityEqType
EndLongVariable
BeginDoubleVariable
  NormalBoilingPoint MolecularWeight CriticalTemperature CriticalPressure CriticalVolume
  CriticalCompressibility AcentricFactor DipoleMoment
  Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE
  Poly5IdealGasCpTmin Poly5IdealGasCpTmax
  RackettLiquidDensityA RackettLiquidDensityB RackettLiquidDensityN RackettLiquidDensityTc
  RackettLiquidDensityTmin RackettLiquidDensityTmax
  StandardLiquidDensity LiquidDensityRefT LiquidDensity@298
  LiquidThermalConductivityA LiquidThermalConductivityB LiquidThermalConductivityC
  LiquidThermalConductivityTmin LiquidThermalConductivityTmax
  GasThermalConductivityA GasThermalConductivityB GasThermalConductivityC
  GasThermalConductivityTmin GasThermalConductivityTmax
  LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD LiquidViscosityTmin LiquidViscosityTmax
  GasViscosityA GasViscosityB GasViscosityC GasViscosityTmin GasViscosityTmax
  SurfaceTensionA SurfaceTensionB SurfaceTensionN SurfaceTensionTmin SurfaceTensionTmax
  IdealGasEnthalpyOfFormation@298 IdealGasGibbsFreeEnergyOfFormation@298
  Antoine5LogA Antoine5LogB Antoine5LogC Antoine5LogD Antoine5LogE Antoine5LogTmin Antoine5LogTmax
  WilsonMolarVolume EnthalpyOfCombustionAt298 RON MON
EndDoubleVariable
EndComponentMapping
)";

// Lists no LiquidDensity@298, which the boiling-point correlation needs. The boiling point
// therefore comes from the user's values or, for a solid family, from the default of step 5.
const char kSolidTemplate[] = R"(DataSource kyrpure
AlternateDataSource dechemaVI
BeginStringVariable
  Name Formula CASN ChemicalFamily UNIFACStructure Notes Owner CreationInfo
EndStringVariable
BeginLongVariable
  IdentificationNumber
EndLongVariable
BeginDoubleVariable
  ComponentType MinT MaxT MinP MaxP MolecularWeight CriticalTemperature CriticalPressure NormalBoilingPoint
  Poly5IdealGasCpA Poly5IdealGasCpB Poly5IdealGasCpC Poly5IdealGasCpD Poly5IdealGasCpE
  Poly5IdealGasCpTmin Poly5IdealGasCpTmax
  IdealGasEnthalpyOfFormationA IdealGasEnthalpyOfFormationB IdealGasEnthalpyOfFormationC
  IdealGasEnthalpyOfFormation@298
  IdealGasGibbsFreeEnergyOfFormationA IdealGasGibbsFreeEnergyOfFormationB
  IdealGasGibbsFreeEnergyOfFormationC IdealGasGibbsFreeEnergyOfFormation@298
  SolidHeatCapacityA SolidHeatCapacityB SolidHeatCapacityC SolidHeatCapacityTmin SolidHeatCapacityTmax
  SolidDensity SolidDensityTemperature
  SolidThermalConductivityA SolidThermalConductivityB SolidThermalConductivityC
  SolidThermalConductivityTmin SolidThermalConductivityTmax
  LiquidViscosityA LiquidViscosityB LiquidViscosityC LiquidViscosityD LiquidViscosityTmin LiquidViscosityTmax
  EnthalpyOfCombustionAt298 RON MON
EndDoubleVariable
EndComponentMapping
)";

// Blank-separated words (blanks only); "NULL" reads as an empty word.
std::string NextWord(const std::string& text, size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    // At the end of the text this is an empty word, the same answer as for "NULL"; the caller
    // cannot tell the two apart.
    std::string word = text.substr(start, pos - start);
    if (word == "NULL") word.clear();
    return word;
}

}  // namespace

const char* EstimateTemplateText(const std::string& templateName)
{
    if (templateName == "Default" || templateName == "NGLPR") return kGeneralTemplate;
    if (templateName == "Solid") return kSolidTemplate;
    // KYRPureComponentEstimator::Estimate recognises an unknown template by this empty text. Case
    // counts, so "default" ends up here.
    return "";
}

// First splits the whole text into pairs, then applies them to longs, strings and doubles. Pairs
// are added to those already in the request, and all of them are applied. If a name occurs twice,
// the later value wins.
void ApplyUserValues(EstimateRequest& request, TOVPureComponent& compound, const std::string& values)
{
    size_t pos = 0;
    for (;;) {
        std::string name = NextWord(values, pos);
        if (name.empty()) break;
        std::string value = NextWord(values, pos);
        request.pairs.emplace_back(std::move(name), std::move(value));
        // An empty value ends the reading, but its pair is kept: in "Name X Formula NULL CASN Y"
        // the formula is set to empty and CASN is not reached.
        if (request.pairs.back().second.empty()) break;
    }
    // A value that does not read as a number leaves the variable unchanged.
    for (int i = 0; i < compound.LongCount(); ++i)
        for (const auto& [name, value] : request.pairs) {
            if (name != compound.LongPropertyAt(i).name) continue;
            const char* end = nullptr;
            const long v = CStrtol(value.c_str(), &end);
            // No digits were consumed. Text after a number is ignored, so "12abc" reads as 12.
            if (end == value.c_str()) continue;
            compound.SetLongValue(i, static_cast<int32_t>(v));
            compound.SetLongSource(i, "User");
        }
    for (int i = 0; i < compound.StringCount(); ++i)
        for (const auto& [name, value] : request.pairs) {
            if (name != compound.StringPropertyAt(i).name) continue;
            // Strings are taken as they are, empty ones included. A value is a single word, since
            // blanks separate the pairs.
            compound.SetStringValue(i, value);
            compound.SetStringSource(i, "User");
        }
    for (int i = 0; i < compound.DoubleCount(); ++i)
        for (const auto& [name, value] : request.pairs) {
            if (name != compound.DoublePropertyAt(i).name) continue;
            const char* end = nullptr;
            const double v = CStrtod(value.c_str(), &end);
            if (end == value.c_str()) continue;
            compound.SetDoubleValue(i, v);
            compound.SetDoubleSource(i, "User");
        }
}

void WriteCompoundValues(const TOVPureComponent& compound, EstimateRequest& request)
{
    std::string text;
    for (int i = 0; i < compound.StringCount(); ++i) {
        const TOVFSStringVariable& v = compound.StringPropertyAt(i);
        if (v.value != "Unknown") text += v.name + " " + v.value + " ";
    }
    for (int i = 0; i < compound.LongCount(); ++i) {
        const TOVFSLongVariable& v = compound.LongPropertyAt(i);
        if (v.value != -12321) text += v.name + " " + CFormat("%ld", static_cast<long>(v.value)) + " ";
    }
    for (int i = 0; i < compound.DoubleCount(); ++i) {
        const TOVFSDoubleVariable& v = compound.DoublePropertyAt(i);
        // Eight significant digits. A positive number such as 3.4165800e+02 is padded with one
        // blank, which is harmless to NextWord because it skips runs of blanks.
        if (v.value != kUndefinedValue) text += v.name + " " + CFormat("%14.7e", v.value) + " ";
    }
    request.result = std::move(text);
}

// The request carries the answer in both outcomes: result holds the values and message the story
// of the run. The template is checked before a compound is built.
bool KYRPureComponentEstimator::Estimate(const std::string& values, const std::string& templateName,
                                         EstimateRequest& request)
{
    const char* mapping = EstimateTemplateText(templateName);
    if (*mapping == '\0') {
        // No template, no variables: an empty answer would pass for a compound.
        constexpr size_t kShown = 40;
        // A long name is cut to 40 characters to keep the message short.
        const std::string shown =
            templateName.size() > kShown ? templateName.substr(0, kShown) + "..." : templateName;
        request.result.clear();
        request.message = templateName.empty()
                              ? std::string("No estimation template is given (Default, NGLPR or Solid)")
                              : "Estimation template \"" + shown + "\" is not known (Default, NGLPR or Solid)";
        return false;
    }
    // The stream must outlive the reader that draws on it. The compound is built outside the try
    // block, so an exception while the mapping is read goes to the caller.
    std::istringstream in{std::string(mapping)};
    WordReader reader(in, nullptr);
    TOVPureComponent compound(reader);
    // Built without a package and so without a UNIFAC model: a structure given by the user is
    // stored, but step 2 passes over it.
    TOVPureComponentEstimator estimator;
    try {
        ApplyUserValues(request, compound, values);
        // "NGLPR" is the one name the estimation distinguishes; "Default" and "Solid" both run
        // without the pseudo-component step.
        const std::string option = templateName == "NGLPR" ? templateName : std::string();
        // A fatal gap (no boiling point and nothing to estimate it from)
        // fails the request; the values known so far still come back.
        const bool estimated = estimator.EstimateMissingProperties(compound, option);
        WriteCompoundValues(compound, request);
        request.message = estimator.GetMessage();
        return estimated;
    } catch (...) {
        // Replaces the result by the bare marker, which sets this case apart from the empty result
        // of an unknown template. Pairs already read stay in the request.
        request.result = "-12321";
        request.message = "Undefined error in KYRPureComponentEstimator::Estimate";
        return false;
    }
}
