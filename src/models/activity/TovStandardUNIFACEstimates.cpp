// Group-contribution estimates of one structure: UNIQUAC r, q and l, the
// molecular weight and the Joback constants, Cp and formation fits.
#include <cmath>
#include <string>

#include "foundation/Constants.h"
#include "foundation/numerics/CorrelationForms.h"
#include "foundation/numerics/CorrelationRegression.h"
#include "models/activity/TovStandardUNIFAC.h"

namespace {

constexpr double kT0 = 298.15;

// Ideal-gas Cp per atom of the elements in their reference states,
// Cp = a + b T + c T^2 + d T^3, J/(mol K).
struct ElementCp {
    int z;
    double a, b, c, d;
};
// Each row is per atom, so a diatomic element counts half its molecule: hydrogen at 298.15 K gives
// 11.9475 + 4.3471 - 2.3173 + 0.4108, about 14.39, or 28.8 for H2.
constexpr ElementCp kElementCp[] = {
    {1, 11.9475, 0.0145804, -2.60679e-05, 1.55e-08},    {6, 20.6281, 0.00128786, -2.54286e-06, 1.5e-09},
    {9, 11.3721, 0.0199124, -2.12232e-05, 8.70833e-09}, {17, 12.7734, 0.0218999, -3.05232e-05, 1.54583e-08},
    {35, 16.076, 0.0102114, -1.43589e-05, 7.375e-09},   {53, 17.3915, 0.00572929, -8.71429e-06, 5e-09},
    {8, 15.3685, -0.0088075, 2.6775e-05, -1.7e-08},     {7, 15.7218, -0.00753702, 1.45804e-05, -6.45833e-09},
    {16, 25.6365, -0.00796548, 4.73214e-06, -9.16667e-10},
};

const ElementCp* FindElementCp(int z)
{
    for (const ElementCp& e : kElementCp)
        if (e.z == z) return &e;
    return nullptr;
}

// Integral of Cp dT from kT0 to T in J/mol, the same number as kJ/kmol, so Formation can add it to
// the Joback values scaled by 1000.
double EnthalpyChange(double a, double b, double c, double d, double T)
{
    return a * (T - kT0) + b / 2 * (T * T - kT0 * kT0) + c / 3 * (T * T * T - kT0 * kT0 * kT0) +
           d / 4 * (T * T * T * T - kT0 * kT0 * kT0 * kT0);
}

// Integral of Cp/T dT from kT0 to T: the constant term becomes a logarithm and every other power
// drops by one. T must be above zero.
double EntropyChange(double a, double b, double c, double d, double T)
{
    return a * std::log(T / kT0) + b * (T - kT0) + c / 2 * (T * T - kT0 * kT0) + d / 3 * (T * T * T - kT0 * kT0 * kT0);
}

}  // namespace

// Sums over parse_ without parsing, so Prepare or ParseAndHold has to succeed first. Kind 11
// writes four values to out and kinds 12 and 13 write three; the others ignore it. For 12 and 13
// the return value is Formation's status, not a sum.
double TovStandardUNIFAC::GroupSum(int kind, double* out)
{
    const Parse& p = parse_;
    switch (kind) {
    case 0:
    case 1: {
        double sum = 0.0;
        for (size_t k = 0; k < p.subgroups.size(); ++k) {
            const TovUnifacGroup* g = Subgroup(p.subgroups[k]);
            if (g == nullptr) return kUndefinedValue;
            sum += p.subgroupCounts[k] * (kind == 0 ? g->R : g->Q);
        }
        return sum;
    }
    case 3: {
        double sum = 0.0;
        for (size_t k = 0; k < p.elements.size(); ++k) {
            const int z = p.elements[k];
            // elements_ is indexed by atomic number less one; the id comparison also rejects a
            // slot that does not hold the element asked for.
            if (z < 1 || static_cast<size_t>(z) > elements_.size() || elements_[static_cast<size_t>(z - 1)].id != z)
                return kUndefinedValue;
            sum += p.elementCounts[k] * elements_[static_cast<size_t>(z - 1)].atomicWeight;
        }
        return sum;
    }
    case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: {
        double sums[4] = {0.0, 0.0, 0.0, 0.0};
        for (size_t k = 0; k < p.joback.size(); ++k) {
            const TovJobackGroup& j = joback_[static_cast<size_t>(p.joback[k] - 1)];
            // The order must follow the kinds, since kind - 4 picks the entry: 4 reads Tc, 7 reads
            // Tb and 10 reads Gf.
            const double v[] = {j.Tc, j.Pc, j.Vc, j.Tb, j.Tf, j.Hf, j.Gf};
            const double m = p.jobackCounts[k];
            if (kind < 11) {
                sums[0] += m * v[kind - 4];
            } else {
                sums[0] += m * j.Cpa;
                sums[1] += m * j.Cpb;
                sums[2] += m * j.Cpc;
                sums[3] += m * j.Cpd;
            }
        }
        if (kind < 11) return sums[0];
        for (int i = 0; i < 4; ++i) out[i] = sums[i];
        return 0.0;
    }
    case 12:
    case 13:
        // Formation ignores its text argument and reads parse_, so what is passed here has no
        // effect.
        return Formation(std::string(), kind == 13, out);
    default:
        return kUndefinedValue;
    }
}

double TovStandardUNIFAC::CalculateR(const std::string& structure)
{
    return Prepare(structure) ? GroupSum(0, nullptr) : kUndefinedValue;
}

double TovStandardUNIFAC::CalculateQ(const std::string& structure)
{
    return Prepare(structure) ? GroupSum(1, nullptr) : kUndefinedValue;
}

double TovStandardUNIFAC::CalculateL(const std::string& structure)
{
    if (!Prepare(structure)) return kUndefinedValue;
    const double r = GroupSum(0, nullptr), q = GroupSum(1, nullptr);
    // The undefined marker has to be caught before the arithmetic, which would turn it into an
    // ordinary-looking number. A structure without groups sums to zero and is refused as well.
    if (r == kUndefinedValue || q == kUndefinedValue || r <= 0.0 || q <= 0.0) return kUndefinedValue;
    // UNIQUAC's l with coordination number 10, hence the factor 5. For r = 0.92 and q = 1.4 it is
    // 5 (-0.48) + 0.08 = -2.32.
    return 5.0 * (r - q) - (r - 1.0);
}

double TovStandardUNIFAC::EstimateMolecularWeight(const std::string& structure)
{
    return Prepare(structure) ? GroupSum(3, nullptr) : kUndefinedValue;
}

double TovStandardUNIFAC::EstimateNormalBoilingPoint(const std::string& structure)
{
    // Kinds 4 to 10 never return the undefined marker, so Joback's constant is added without a
    // test.
    return Prepare(structure) ? 198.0 + GroupSum(7, nullptr) : kUndefinedValue;
}

double TovStandardUNIFAC::EstimateMeltingPoint(const std::string& structure)
{
    return Prepare(structure) ? 122.0 + GroupSum(8, nullptr) : kUndefinedValue;
}

double TovStandardUNIFAC::EstimateCriticalTemperature(double Tb, const std::string& structure)
{
    if (!Prepare(structure)) return kUndefinedValue;
    // A known boiling point is used as given; the Joback estimate only replaces an undefined one.
    if (Tb == kUndefinedValue) Tb = 198.0 + GroupSum(7, nullptr);
    const double S = GroupSum(4, nullptr);
    // For Tb = 300 K and S = 0.05 the divisor is 0.584 + 0.04825 - 0.0025 = 0.62975, giving about
    // 476 K.
    return Tb / (0.584 + 0.965 * S - S * S);
}

double TovStandardUNIFAC::EstimateCriticalPressure(const std::string& structure)
{
    if (!Prepare(structure)) return kUndefinedValue;
    double atoms = 0.0;
    for (int n : parse_.elementCounts) atoms += n;
    const double d = 0.113 + 0.0032 * atoms - GroupSum(5, nullptr);
    // The correlation gives bar and the factor 100 makes it kPa: d = 0.15 gives 100 / 0.0225,
    // about 4444 kPa.
    return 100.0 / (d * d);
}

double TovStandardUNIFAC::EstimateCriticalVolume(const std::string& structure)
{
    // Joback's cm3/mol divided by 1000 is m3/kmol.
    return Prepare(structure) ? (GroupSum(6, nullptr) + 17.5) / 1000.0 : kUndefinedValue;
}

double TovStandardUNIFAC::EstimateEnthalpyOfFormation(const std::string& structure)
{
    return PrepareJoback(structure) ? (GroupSum(9, nullptr) + 68.29) * 1000.0 : kUndefinedValue;
}

double TovStandardUNIFAC::EstimateGibbsEnergyOfFormation(const std::string& structure)
{
    return PrepareJoback(structure) ? (GroupSum(10, nullptr) + 53.88) * 1000.0 : kUndefinedValue;
}

int TovStandardUNIFAC::EstimateIdealGasCp(const std::string& structure, double out[4])
{
    if (!Prepare(structure)) return -12321;
    double sums[4];
    GroupSum(11, sums);
    // These offsets apply once per molecule, after the group sums. Formation repeats the same
    // four, so both places must change together.
    out[0] = sums[0] - 37.93;
    out[1] = sums[1] + 0.21;
    out[2] = sums[2] - 0.000391;
    out[3] = sums[3] + 2.06e-7;
    return 1;
}

int TovStandardUNIFAC::FitEnthalpyOfFormation(const std::string& structure, double out[3])
{
    return PrepareJoback(structure) ? Formation(structure, false, out) : -12321;
}

int TovStandardUNIFAC::FitGibbsEnergyOfFormation(const std::string& structure, double out[3])
{
    return PrepareJoback(structure) ? Formation(structure, true, out) : -12321;
}

// Formation property of the current parse from 298.15 to 700 K, fitted as a parabola.
int TovStandardUNIFAC::Formation(const std::string&, bool gibbs, double out[3])
{
    const Parse& p = parse_;
    // Every element needs a Cp row, because the loop below dereferences the lookup without a test.
    for (int z : p.elements)
        if (FindElementCp(z) == nullptr) return -12321;
    double cp[4];
    GroupSum(11, cp);
    const double A = cp[0] - 37.93, B = cp[1] + 0.21, C = cp[2] - 0.000391, D = cp[3] + 2.06e-7;
    const double hf298 = (GroupSum(9, nullptr) + 68.29) * 1000.0;
    const double gf298 = (GroupSum(10, nullptr) + 53.88) * 1000.0;
    const double sf298 = (hf298 - gf298) / kT0;
    double T[21], y[21], w[21];
    for (int k = 0; k < 21; ++k) {
        // Twenty steps of 20.0925 K span 401.85 K, so the last point is 700 K.
        T[k] = kT0 + 20.0925 * k;
        w[k] = 1.0;
        double dHe = 0.0, dSe = 0.0;
        for (size_t e = 0; e < p.elements.size(); ++e) {
            const ElementCp* el = FindElementCp(p.elements[e]);
            dHe += p.elementCounts[e] * EnthalpyChange(el->a, el->b, el->c, el->d, T[k]);
            dSe += p.elementCounts[e] * EntropyChange(el->a, el->b, el->c, el->d, T[k]);
        }
        // The compound's enthalpy change less that of its elements carries the 298.15 K value to
        // T. At k = 0 all changes are zero, so y is hf298, or hf298 - kT0 sf298 = gf298 for Gibbs
        // energy.
        const double hf = hf298 + EnthalpyChange(A, B, C, D, T[k]) - dHe;
        y[k] = gibbs ? hf - T[k] * (sf298 + EntropyChange(A, B, C, D, T[k]) - dSe) : hf;
    }
    CorrelationRegression regression;
    if (!regression.Fit(T, y, w, 21, 1.0, 1.0, GetCorrelationFormulaText("Parabola")) ||
        regression.coefficients.size() < 3)
        return -12321;
    // Written only after a successful fit; on a -12321 return out keeps the caller's values.
    for (int i = 0; i < 3; ++i) out[i] = regression.coefficients[static_cast<size_t>(i)];
    return 1;
}
