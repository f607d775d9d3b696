/*
 * Supplies CO2 and H2S values for an aqueous DIPA liquid from eight built-in solubility curves.
 * FillData loads the tables into curves_, and it has to run before EvaluateGases, which reads them
 * through Solubility. Each gas owns four consecutive curves, two temperatures with sulfolane and
 * two without, and Solubility blends them by temperature and then by solvent ratio. The blended
 * ln(p/x) goes to GasLnPhi with the gas's second virial coefficient.
 */
#include "models/amines/KYRDIPALnFugCoef.h"

#include <cmath>

#include "properties/framework/CObjectFactory.h"
#include "properties/framework/TOVPropertyPackage.h"

TOV_REGISTER_CLASS(KYRDIPALnFugCoef, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

// This is 1/313.15, the origin of the 1/T interpolation. It must stay consistent with
// kInverseSpan, or the two measured temperatures no longer reproduce their own curves.
constexpr double kInverse313 = 0.003193357815743254;
constexpr double kInverseSpan = -0.0005134703710159326;  // 1/373.15 - 1/313.15

struct CurvePoint {
    double x, value;
};
struct CurveData {
    const CurvePoint* points;
    int count;
    bool logarithm;  // the stored y is ln of the value, except at x = 0.0001
};

// Loading against p/x in kPa (A to D) or ln(p/x) (E to H).
constexpr CurvePoint kA[] = {{1.302, 31047.995446599678}, {1.035, 29148.218745188682}, {0.901, 19332.71649749082},
                             {0.758, 13373.582569949915}, {0.743, 10862.769233263956}, {0.666, 7158.883639721019},
                             {0.604, 5719.2699830417805}, {0.592, 5634.095027538341}, {0.566, 4948.201192104512},
                             {0.526, 3468.798124759549},  {0.474, 1956.550692002969}, {0.405, 645.5310300786181},
                             {0.305, 138.2257281430868},  {0.148, 104.57934026284086}, {0.0001, 3.0}};
constexpr CurvePoint kB[] = {{0.719, 49629.41491941186}, {0.717, 48861.16624825344}, {0.573, 37172.59143151287},
                             {0.419, 22798.475425485012}, {0.356, 16181.219972263485}, {0.338, 16135.313010351063},
                             {0.229, 9604.300956158882}, {0.166, 6309.093572814151}, {0.126, 5540.286425747524},
                             {0.091, 4509.451090305581}, {0.041, 4177.735407904532}, {0.0001, 5.5}};
constexpr CurvePoint kC[] = {{1.111, 85741.693290837},    {1.071, 57488.18164071289},  {1.011, 40780.6640353294},
                             {1.009, 40626.60250001629},  {0.964, 30749.00672147081},  {0.926, 24374.415604137223},
                             {0.861, 15192.079408220681}, {0.799, 10003.057875755452}, {0.709, 5461.420863196207},
                             {0.677, 4011.0410541376323}, {0.651, 3188.606020846757},  {0.626, 2714.894179910156},
                             {0.607, 2347.661134480737},  {0.59, 2182.0871382724963},  {0.551, 1677.7116013757234},
                             {0.538, 1464.6707883475046}, {0.492, 934.4058678037701},  {0.458, 610.9530092597032},
                             {0.446, 451.97165160902455}, {0.419, 240.14863806284646}, {0.05, 31.72079609047533},
                             {0.0001, 3.0}};
constexpr CurvePoint kD[] = {{0.832, 117776.98344101218}, {0.721, 79974.37334931048}, {0.645, 59611.91941425714},
                             {0.565, 40802.27982666074},  {0.533, 38552.639531164576}, {0.502, 31341.254595783113},
                             {0.452, 24134.552504812516}, {0.397, 17673.006032582016}, {0.391, 17166.85415677991},
                             {0.358, 14416.07055853602},  {0.322, 10911.91549107227},  {0.274, 7848.482607128558},
                             {0.24, 6359.971157430486},   {0.21, 5469.82225824015},    {0.119, 2114.9960852493346},
                             {0.109, 1811.0142380771003}, {0.09, 1325.0333245881136},  {0.067, 639.8355954286353},
                             {0.0001, 4.5}};
// From this table on the values are already logarithms: 8.5744 stands for a p/x of about 5294.
// Their entries in kCurves therefore carry false, and a second logarithm would ruin them.
constexpr CurvePoint kE[] = {{4.429, 8.5744},  {3.339, 8.63359}, {2.022, 8.60503}, {1.492, 8.35075},
                             {1.173, 8.1553},  {1.091, 8.06302}, {0.901, 7.63341}, {0.582, 6.41909},
                             {0.424, 5.91802}, {0.297, 5.64728}, {0.152, 5.19447}, {0.0001, 3.0}};
constexpr CurvePoint kF[] = {{1.988, 9.62509}, {1.283, 9.49486}, {0.733, 9.21162}, {0.51, 9.00652}, {0.352, 8.90075},
                             {0.243, 8.78312}, {0.083, 8.59779}, {0.074, 8.52923}, {0.0001, 6.0}};
constexpr CurvePoint kG[] = {{1.414, 10.1743}, {1.215, 9.72971}, {1.092, 9.54539}, {0.962, 8.96972}, {0.824, 8.19746},
                             {0.75, 7.67147},  {0.728, 7.42314}, {0.671, 7.06195}, {0.562, 6.68604}, {0.473, 6.66117},
                             {0.409, 6.44026}, {0.349, 6.09695}, {0.289, 5.93703}, {0.132, 5.48708}, {0.0001, 2.0}};
constexpr CurvePoint kH[] = {{1.249, 10.6876}, {1.1, 10.4332},   {0.849, 9.75705}, {0.651, 9.36713},
                             {0.476, 8.88737}, {0.388, 8.78024}, {0.3, 8.39866},   {0.221, 8.20413},
                             {0.176, 7.96217}, {0.098, 7.58284}, {0.0001, 5.0}};

// N is deduced from the array, so adding or removing a point needs no separate count to be kept in
// step.
template <size_t N>
constexpr CurveData Data(const CurvePoint (&p)[N], bool logarithm)
{
    return {p, static_cast<int>(N), logarithm};
}
// The order must match the Curve enum of the class, because FillData uses the same index for
// kCurves and curves_, and Solubility reaches its four curves by offset from the first.
constexpr CurveData kCurves[] = {Data(kA, true),  Data(kB, true),  Data(kC, true),  Data(kD, true),
                                 Data(kE, false), Data(kF, false), Data(kG, false), Data(kH, false)};

}  // namespace

KYRDIPALnFugCoef::KYRDIPALnFugCoef(TOVPropertyPackage* package, const std::string& name)
    : AcidGasSolubilityLnFugCoef(package, name)
{
}

void KYRDIPALnFugCoef::FillData()
{
    for (int c = 0; c < kCurveCount; ++c) {
        KYRCurve& curve = curves_[c];
        // Clearing first lets FillData run again without doubling the points.
        curve.ClearPoints();
        for (int i = 0; i < kCurves[c].count; ++i) {
            const CurvePoint& p = kCurves[c].points[i];
            // The point at 0.0001 is a low-loading anchor already given as a logarithm, even in
            // tables A to D. In kA, 138.2257 at loading 0.305 becomes about 4.93, while the anchor
            // stays 3.0. The exact comparison works because the tables and this test use the same
            // literal; an anchor at another loading would be logged.
            curve.addpoint(p.x, kCurves[c].logarithm && p.x != 0.0001 ? std::log(p.value) : p.value);
        }
        // The tables list loadings from high to low, so the points are put in order before the
        // interpolation is built over them.
        curve.SortPoints();
        curve.BuildInterpolation("CATMULL");
    }
}

// y of one gas: curves first (313.15 K) and first + 1 (373.15 K) with
// sulfolane, first + 2 and first + 3 without.
double KYRDIPALnFugCoef::Solubility(int first, double loading, double u, double ratio, bool sulfolane)
{
    // first has to be kA or kE: the code reads c[0] to c[3], so another start would mix the gases
    // or run past the array.
    KYRCurve* c = curves_ + first;
    // u / kInverseSpan is 0 at 313.15 K and 1 at 373.15 K. At 343.15 K it is about 0.544 rather
    // than 0.5, because the weight is linear in 1/T. Nothing is clamped here, so temperatures
    // outside the pair extrapolate.
    const double withS = c[0].Evaluate(loading) + (c[1].Evaluate(loading) - c[0].Evaluate(loading)) * u / kInverseSpan;
    // A package without a sulfolane compound takes the sulfolane-ratio pair.
    if (!sulfolane) return withS;
    const double without =
        c[2].Evaluate(loading) + (c[3].Evaluate(loading) - c[2].Evaluate(loading)) * u / kInverseSpan;
    // A ratio of 0 gives the sulfolane-free value and a ratio of kSulfolaneRatio gives the
    // measured sulfolane solvent. Half of it, about 0.554, lands midway, and larger ratios
    // extrapolate.
    return without + (withS - without) * ratio / kSulfolaneRatio;
}

void KYRDIPALnFugCoef::EvaluateGases(const AcidGasLiquid& s, double* out, int n)
{
    const double T = package_->GetTemperature();
    const double u = 1.0 / T - kInverse313;
    // Needs a nonzero xDIPA, as do the loadings below; HoldsDataAmine accepts a liquid just above
    // 0.001.
    const double ratio = s.xS / s.xDIPA;
    const bool sulfolane = s.sulfolane >= 0;
    // Inside this member function kA and kE name the enum values, not the point tables of the same
    // name above. A gas with a negative index, or one beyond n, is skipped and the rest of out is
    // left as it was.
    if (s.co2 >= 0 && s.co2 < n)
        out[s.co2] = GasLnPhi(Solubility(kA, s.xCO2 / s.xDIPA, u, ratio, sulfolane), CO2SecondVirial(T));
    if (s.h2s >= 0 && s.h2s < n)
        out[s.h2s] = GasLnPhi(Solubility(kE, s.xH2S / s.xDIPA, u, ratio, sulfolane), H2SSecondVirial(T));
}
