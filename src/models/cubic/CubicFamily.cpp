/*
 * Holds the constants that tell the cubic families apart and the numerical routines they share. A
 * family spec joins critical constants, u and w of the volume term V^2 + u b V + w b^2, an alpha
 * form, a slope rule and a table of special compounds; CubicAlpha reads the last three. The
 * routines store a and b of the pure compounds, read temperature-dependent interaction
 * coefficients, sum the temperature derivatives of the mixture a, and differentiate pressure and
 * compressibility. Throughout, -12321 marks an unset value, which most readers here replace by a
 * default.
 */
#include "models/cubic/CubicFamily.h"

#include <algorithm>
#include <cmath>

#include "foundation/CubicEOSKernels.h"
#include "foundation/SafeDivide.h"
#include "models/cubic/CubicZFactor.h"
#include "models/pengrobinson/EstimatePengRobinsonKij.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVPropertyPackage.h"

// The four numbers after the row names are Omega_a, Omega_b, u and w. With u = 1 and w = 0 the
// attraction term is a/(V(V + b)).
const CubicFamilySpec kSrkFamily{"TovStdSRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42748, 0.08664, 1.0, 0.0,
                                 2, CubicAlphaForm::kSoave, CubicPairDefaults::kSrkEstimate};
// Same critical constants and row names as SRK; the alpha form and the pair defaults are what
// differ.
const CubicFamilySpec kRedlichKwongFamily{"TovRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42748, 0.08664,
                                          1.0, 0.0, 2, CubicAlphaForm::kRedlichKwong, CubicPairDefaults::kZero};
// Equal in its numbers to SRK, but its constants live in rows of its own, so storing them does not
// touch the SRK rows.
const CubicFamilySpec kKabadiDannerTwuFamily{"TovStdKabadiDannerTwu", "KabadiDannerTwu_ac",
                                             "KabadiDannerTwu_sqrtac", "KabadiDannerTwu_b", "KabadiDannerTwu_fw",
                                             0.42748, 0.08664, 1.0, 0.0, 2, CubicAlphaForm::kSoave,
                                             CubicPairDefaults::kSrkEstimate};

namespace {

// Fields are the known-compound index, c1, c2, c3 and whether the polynomial also holds above Tc.
// Positions matter: SpecialIndex takes a row number of this table, so new rows belong at the end.
const CubicSpecialAlpha kSrkSpecialRows[] = {
    {0, 1.09771398, -0.70569652, 0.7561331, false},     // water
    {3, 0.90748129, -0.31184247, 0.31209051, false},    // ammonia
    {2, 0.36275, 0.0609266, 0.0037794, true},           // helium
    {6, 1.44788009, -0.9700063, 0.81500807, false},     // methanol
    {26, 3.08379689, -8.00243048, 11.19297777, false},  // ethylene glycol
    {27, 1.42883929, -0.27793204, 0.65976777, false},   // diethylene glycol
    {28, 3.14998065, -5.5927687, 4.71158652, false},    // triethylene glycol
};

// A row of 1, 0, 0 reduces the polynomial to s = 2 - sqrt(Tr), which is 1.1 at Tr = 0.81.
const CubicSpecialAlpha kGpaSpecialRows[] = {
    {0, 0.8893939, -0.1574192, 0.1101459, false},    // water
    {3, 0.741957, 0.0218228, -0.0906792, false},     // ammonia
    {6, 1.25005, -0.583642, 0.421079, false},        // methanol
    {26, 2.78284, -7.07346, 9.93756, false},         // ethylene glycol
    {27, 1.23006, 0.0868052, 0.269182, false},       // diethylene glycol
    {28, 2.84579, -4.77845, 3.78355, false},         // triethylene glycol
    {29, 1.0, 0.0, 0.0, false},                      // urea
    {2, 0.2509708, 0.017996, -0.002208705, true},    // helium
};

// The count is written by hand and must change with the rows: too large reads past the array, too
// small drops the last compounds.
const CubicSpecialAlphaTable kGpaSpecialAlphas{kGpaSpecialRows, 8};
// An empty table is not the same as a null pointer, which CubicAlpha replaces by the SRK table.
const CubicSpecialAlphaTable kNoSpecialAlphas{nullptr, 0};
// The limit of 1e300 is beyond any acentric factor, so the first coefficient set serves all
// compounds and the second can stay empty.
const CubicMRule kApiSrkMRule{{0.48508, 1.55171, -0.15613, 0.0}, 1e300, {}};
const CubicMRule kGpaMRule{{0.37464, 1.54226, -0.26992, 0.0}, 0.5, {0.379642, 1.48503, -0.164423, 0.016666}};

}  // namespace

const CubicSpecialAlphaTable kSrkSpecialAlphas{kSrkSpecialRows, 7};
// CubicAlpha and MathiasCopemanCoefficients fall back on this rule when they are given none. At w
// = 0.2 it yields 0.48 + 0.3148 - 0.00704 = 0.78776.
const CubicMRule kSrkMRule{{0.48, 1.574, -0.176, 0.0}, 1e300, {}};
const CubicMRule kPengRobinsonMRule{{0.37464, 1.54226, -0.26992, 0.0}, 0.5, {0.3796, 1.485, -0.1644, 0.01667}};

// Differs from SRK in the last digit of Omega_a, in the slope rule and in the pair estimate, while
// keeping the SRK special compounds.
const CubicFamilySpec kApiSrkFamily{"TovAPISRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42747, 0.08664,
                                    1.0, 0.0, 2, CubicAlphaForm::kSoave, CubicPairDefaults::kApiEstimate,
                                    &kApiSrkMRule, &kSrkSpecialAlphas, false, "SolubilityParameter"};
// The alpha form makes CubicAlpha look light compounds up in its fitted table and take the
// derivatives by central differences.
const CubicFamilySpec kZudkevitchJoffeSrkFamily{"TovZSRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42748,
                                                0.08664, 1.0, 0.0, 2, CubicAlphaForm::kZudkevitchJoffe,
                                                CubicPairDefaults::kSrkEstimate, &kSrkMRule, &kSrkSpecialAlphas,
                                                false, nullptr};
// The empty special table matters here: CubicAlpha tests special rows before Mathias-Copeman for
// the value but after it for the derivatives, so the two agree only while no special row exists.
const CubicFamilySpec kExtendedSrkFamily{"KYRESRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42748, 0.08664,
                                         1.0, 0.0, 2, CubicAlphaForm::kMathiasCopeman,
                                         CubicPairDefaults::kSrkEstimate, &kSrkMRule, &kNoSpecialAlphas, false,
                                         nullptr, true, "PSRKPenelouxC"};
const CubicFamilySpec kPredictiveSrkFamily{"TovStdPSRK", "SRK_ac", "SRK_sqrtac", "SRK_b", "SRK_fw", 0.42748, 0.08664,
                                           1.0, 0.0, 2, CubicAlphaForm::kFamilyOwn, CubicPairDefaults::kZero,
                                           &kSrkMRule, &kNoSpecialAlphas, false, nullptr, false, "PSRKPenelouxC",
                                           true, "a", true};
// With u = 2 and w = -1 the volume term becomes V^2 + 2bV - b^2, the Peng-Robinson one.
const CubicFamilySpec kGpaPengRobinsonFamily{"TovGPAPengRobinson", "PengRobinson_ac", "PengRobinson_sqrtac",
                                             "PengRobinson_b", "PengRobinson_fw", 0.45724, 0.0778, 2.0, -1.0, 3,
                                             CubicAlphaForm::kSoave, CubicPairDefaults::kGpaEstimate,
                                             &kGpaMRule, &kGpaSpecialAlphas, false, nullptr};

namespace {

// Rows with index -1 are found by the CAS text in their last field. Hydrogen and helium keep the
// polynomial above Tc, where they are met in practice: hydrogen at Tr = 9 has 1 - sqrt(Tr) = -2
// and s of about 0.551.
const CubicSpecialAlpha kStdPengRobinsonSpecialRows[] = {
    {0, 0.8893939, -0.1574192, 0.1101459, false},     // water
    {1, 0.323053, 0.05634043, 0.003559761, true},     // hydrogen
    {2, 0.2509708, 0.017996, -0.002208705, true},     // helium
    {3, 0.741957, 0.0218228, -0.0906792, false},      // ammonia
    {6, 1.25005, -0.583642, 0.421079, false},         // methanol
    {26, 2.78284, -7.07346, 9.93756, false},          // ethylene glycol
    {27, 1.23006, 0.0868052, 0.269182, false},        // diethylene glycol
    {28, 2.84579, -4.77845, 3.78355, false},          // triethylene glycol
    {29, 1.0, 0.0, 0.0, false},                       // urea
    {35, 1.3193861849241808, -2.9473658646890932, 3.330680928226332, false},
    {-1, 2.051285829732165, -0.8802555025300735, -1.1375439092850714, false, "57-55-6"},
    {-1, 2.3125861575629405, -2.6670395837826986, 1.0506453569972447, false, "504-63-2"},
    {-1, 1.3526993875540567, -0.644567375858211, 0.377436988119696, false, "64-17-5"},
    {-1, 1.8449671, -2.2052896, 0.86181123, false, "-1311284518[OIL.Therminol_55*]"},
    {-1, 1.1572074, -1.1723932, 1.3351001, false, "-1311287518[OIL.Therminol_59*]"},
    {-1, 1.5947977, -1.0423109, -0.40243143, false, "-1311286539[OIL.Therminol_62*]"},
    {-1, 1.8373525, -2.9223492, 1.5335054, false, "-1311285068[OIL.Therminol_66*]"},
    {-1, 1.4337694, -3.0788379, -0.41211008, false, "-1311287697[OIL.Therminol_72*]"},
    {-1, 1.3285025, -0.70399594, -1.0351089, false, "-1311286554[OIL.Therminol_75*]"},
    {-1, 1.0313457, -0.4801986, 2.0030168, false, "-1311286565[OIL.Therminol_D-12*]"},
    {-1, 1.071553, 0.4699928, -1.8959259, false, "-1311286306[OIL.Therminol_LT*]"},
    {-1, 0.77458968, -0.50071932, 1.0246222, false, "-1311287693[OIL.Therminol_VLT*]"},
    {-1, 1.0061848, -0.43489158, 1.387632, false, "-1311285874[OIL.Therminol_VP-1*]"},
    {-1, 1.6354303, -1.1012262, -0.22688633, false, "-1311286121[OIL.Therminol_VP-3*]"},
    {-1, 1.6092579, -1.5223972, 0.97814339, false, "-1311286862[OIL.Therminol_XP*]"},
};
// These 25 rows must stay within the 32 slots CubicAlpha sets aside, or the last ones would not be
// resolved.
const CubicSpecialAlphaTable kStdPengRobinsonSpecialAlphas{kStdPengRobinsonSpecialRows, 25};

// Hydrogen and N-methyl-2-pyrrolidone use their fitted sets too, hydrogen on
// the polynomial above Tc beside helium.
const CubicSpecialAlpha kPhysicalSolventSpecialRows[] = {
    {0, 0.8893939, -0.1574192, 0.1101459, false},
    {3, 0.741957, 0.0218228, -0.0906792, false},
    {6, 1.25005, -0.583642, 0.421079, false},
    {26, 2.78284, -7.07346, 9.93756, false},
    {27, 1.23006, 0.0868052, 0.269182, false},
    {28, 2.84579, -4.77845, 3.78355, false},
    {29, 1.0, 0.0, 0.0, false},
    {2, 0.2509708, 0.017996, -0.002208705, true},
    {-1, 1.3193861849241808, -2.9473658646890932, 3.330680928226332, false, "7664-39-3"},
    {-1, 0.07601249651517764, 5.068279036403326, -8.19885889075665, false, "4394-85-8"},
    {-1, 1.1583316548862073, -1.0965246239920972, 1.469505674879909, false, "108-32-7"},
    {-1, -5.54218857690653, 29.581309812302052, -34.016787560302134, false, "-1000172"},
    {-1, -5.54218857690653, 29.581309812302052, -34.016787560302134, false, "-1000173"},
    {-1, -5.001422439002242, 29.64959179227074, -36.39068544452394, false, "-1000174"},
    {1, 0.323053, 0.05634043, 0.003559761, true},
    {-1, 0.8667158756495075, 0.10152525650571956, 0.02327930929238181, false, "872-50-4"},
};
const CubicSpecialAlphaTable kPhysicalSolventSpecialAlphas{kPhysicalSolventSpecialRows, 16};

// Water and urea have coefficients of their own here; the other rows repeat those of the standard
// Peng-Robinson table.
const CubicSpecialAlpha kGranularSpecialRows[] = {
    {0, 0.9171118, -0.3211648, 0.3017808, false},  {1, 0.323053, 0.05634043, 0.003559761, true},
    {2, 0.2509708, 0.017996, -0.002208705, true},  {3, 0.741957, 0.0218228, -0.0906792, false},
    {6, 1.25005, -0.583642, 0.421079, false},      {26, 2.78284, -7.07346, 9.93756, false},
    {27, 1.23006, 0.0868052, 0.269182, false},     {28, 2.84579, -4.77845, 3.78355, false},
    {29, 2.461055, 0.0, 0.0, false},
};
const CubicSpecialAlphaTable kGranularSpecialAlphas{kGranularSpecialRows, 9};
// Applies the set that kPengRobinsonMRule keeps for heavy compounds at all acentric factors, again
// through an unreachable limit. At w = 0.3 the slope is about 0.8108 instead of 0.8130.
const CubicMRule kHeavyPengRobinsonMRule{{0.3796, 1.485, -0.1644, 0.01667}, 1e300, {}};

// Listed in the order c1, c2, c3, which CubicAlpha relies on when it resolves the rows by
// position.
const char* const kPengRobinsonMathiasCopemanRows[3] = {
    "PengRobinsonMathiasCopemanA", "PengRobinsonMathiasCopemanB", "PengRobinsonMathiasCopemanC"};

// Adapts the Peng-Robinson estimate to the signature a family's pairEstimate needs, leaving the
// reading of the compound rows to the shared helper.
void EstimatePengRobinsonPair(const CubicZFactor& z, int i, int j, double k[3], std::string& method)
{
    EstimateKijFromRows(&EstimatePengRobinsonKij, z, i, j, k, method);
}

}  // namespace

// With the special rows of each family.
constinit const CubicFamilySpec kPengRobinsonFamily = [] {
    // The lambda runs at compile time, as constinit demands, so the spec is ready before any
    // dynamic initialisation and other static objects may use it. Calls added here must be usable
    // in constant expressions.
    CubicFamilySpec s = tov::PengRobinsonSpec("TovStdPengRobinson");
    s.specials = &kStdPengRobinsonSpecialAlphas;
    // The family estimate setting and the function pointer below belong together.
    s.pairDefaults = CubicPairDefaults::kFamilyEstimate;
    s.pairEstimate = &EstimatePengRobinsonPair;
    s.triangleSums = true;
    s.resultCache = true;
    s.lnPhiWithoutRoot = true;
    s.cappedDPdV = true;
    s.ownDepartureRounding = true;
    return s;
}();
constinit const CubicFamilySpec kPhysicalSolventAlphaFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("KYRPhysicalSolvent");
    s.specials = &kPhysicalSolventSpecialAlphas;
    return s;
}();
constinit const CubicFamilySpec kGranularPengRobinsonAlphaFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("TOVPR");
    // Replaces the two-range slope rule, so light compounds also get the heavy-compound
    // coefficients.
    s.mRule = &kHeavyPengRobinsonMRule;
    s.specials = &kGranularSpecialAlphas;
    return s;
}();
constinit const CubicFamilySpec kHuronVidalFamily = [] {
    CubicFamilySpec s = tov::PengRobinsonSpec("KYRPengRobinsonHV");
    // Carries more digits than the 0.45724 and 0.0778 of the GPA family. The resulting a and b
    // differ by parts in 100,000, enough to show when results of the two are compared.
    s.omegaA = 0.457235528921;
    s.omegaB = 0.0777960739039;
    s.alphaForm = CubicAlphaForm::kMathiasCopeman;
    s.pairDefaults = CubicPairDefaults::kZero;
    s.specials = &kNoSpecialAlphas;
    s.mathiasCopemanRows = kPengRobinsonMathiasCopemanRows;
    // CubicAlpha then requires all three coefficients of a compound and never falls back on a
    // slope from the acentric factor.
    s.mathiasCopemanRequired = true;
    s.excessGibbsClass = "KYRNRTLHV";
    s.lnPhiMemory = false;
    s.ownDepartureRounding = true;
    return s;
}();

// Distance between the roots of V^2 + u b V + w b^2 in units of b: 1 for SRK and sqrt(8) for
// Peng-Robinson. The root is real only while u^2 is at least 4w.
double CubicFamilySpec::Delta() const { return std::sqrt(u * u - 4.0 * w); }

namespace tov {

double HuronVidalK()
{
    // Peng-Robinson volume term in the limit V = b, about 2.8284 / -1.7627 = -1.6046. The sign is
    // negative because the logarithm's argument is below 1.
    static const double k = std::sqrt(8.0) / std::log((2.0 - std::sqrt(2.0)) / (2.0 + std::sqrt(2.0)));
    return k;
}

CubicPairReader::CubicPairReader(const TOVInteractionMatrix* matrix, int n)
{
    // A missing or undersized matrix leaves block_ null, which the evaluating methods read as all
    // coefficients zero. A matrix larger than n is accepted.
    if (matrix == nullptr || n <= 0 || matrix->GetCompoundCount() < n || matrix->GetMatrixCount() < 1) return;
    block_ = matrix->ValueBlock();
    rowStride_ = matrix->RowStride();
    blockStride_ = matrix->BlockStride();
    allPanes_ = matrix->GetMatrixCount();
    // The temperature form uses at most three panes; allPanes_ keeps the full count so that Pane
    // can still reach the others.
    panes_ = std::min(allPanes_, 3);
    // One pane without the symmetry flag is enough to rule the shortcut out, since its lower cells
    // may hold values of their own.
    upperOnly_ = panes_ == 3 && matrix->GetSymmetryFlag(0) == 1 && matrix->GetSymmetryFlag(1) == 1 &&
                 matrix->GetSymmetryFlag(2) == 1;
}

// The fallback covers both a pane that does not exist and a cell left unset. Indices i and j are
// not checked and must lie inside the matrix.
double CubicPairReader::Pane(int pane, int i, int j, double fallback) const
{
    if (block_ == nullptr || pane < 0 || pane >= allPanes_) return fallback;
    // With a block stride of 100 and a row stride of 10, pane 1, row 2, column 3 is element 123.
    const double v = block_[static_cast<size_t>(pane) * blockStride_ + static_cast<size_t>(i) * rowStride_ + j];
    return v == -12321.0 ? fallback : v;
}

// Gives k = k0 + k1/T + k2 ln T and its T derivatives; invT and lnT must belong to the same
// temperature. For k1 = 30 alone at 300 K, k is 0.1 and dk is -30/90000 = -0.00033. Without a
// matrix all outputs are zero.
void CubicPairReader::Evaluate(int i, int j, double invT, double lnT, double& k, double& dk, double* d2k) const
{
    k = dk = 0.0;
    if (d2k != nullptr) *d2k = 0.0;
    if (block_ == nullptr) return;
    const double k1 = Cell(1, i, j), k2 = Cell(2, i, j);
    k = Cell(0, i, j) + k1 * invT + k2 * lnT;
    dk = k2 * invT - k1 * invT * invT;
    if (d2k != nullptr) *d2k = 2.0 * k1 * invT * invT * invT - k2 * invT * invT;
}

void CubicPairReader::EvaluateAll(int n, double invT, double lnT, double* k, double* dk) const
{
    const size_t sn = static_cast<size_t>(n);
    const double* pane[3] = {nullptr, nullptr, nullptr};
    if (block_ != nullptr)
        for (int m = 0; m < panes_; ++m) pane[m] = block_ + static_cast<size_t>(m) * blockStride_;
    for (size_t i = 0; i < sn; ++i)
        for (size_t j = 0; j < sn; ++j) {
            // When the three panes are symmetric the lower cells are not trusted to be filled, so
            // (2, 0) is read from (0, 2). The output is still a full n by n array without the
            // matrix's stride.
            const bool swap = upperOnly_ && j < i;
            const size_t cell = (swap ? j : i) * static_cast<size_t>(rowStride_) + (swap ? i : j);
            double c[3];
            for (int m = 0; m < 3; ++m) {
                const double v = pane[m] != nullptr ? pane[m][cell] : 0.0;
                c[m] = v == -12321.0 ? 0.0 : v;
            }
            k[i * sn + j] = c[0] + c[1] * invT + c[2] * lnT;
            dk[i * sn + j] = c[2] * invT - c[1] * invT * invT;
        }
}

namespace {

// 1 - k of the cells [from, n) of one row of the three panes: contiguous and
// branch-free, so that the compiler vectorises it.
template <bool DivideByT>
void OneMinusKRow(const double* k0, const double* k1, const double* k2, size_t from, size_t n, double invT,
                  double lnT, double T, double* out)
{
    // An unset coefficient counts as zero, so a wholly unset pair ends as 1 - k = 1.
    const auto clean = [](double v) { return v == -12321.0 ? 0.0 : v; };
    for (size_t j = from; j < n; ++j) {
        const double c0 = clean(k0[j]), c1 = clean(k1[j]), c2 = clean(k2[j]);
        // c1 / T and c1 * invT can differ in the last bit, so the caller picks the rounding it has
        // to reproduce. The template parameter settles the choice outside the loop.
        out[j] = 1.0 - (DivideByT ? c0 + c1 / T + c2 * lnT : c0 + c1 * invT + c2 * lnT);
    }
}

}  // namespace

void CubicPairReader::OneMinusKAll(int n, double invT, double lnT, double T, bool divideByT, double* out,
                                   bool lowerToo) const
{
    const size_t sn = static_cast<size_t>(n);
    if (block_ == nullptr) {
        // No matrix means k = 0 for all pairs, hence ones in the whole array, lower triangle
        // included.
        std::fill_n(out, sn * sn, 1.0);
        return;
    }
    // The row kernel needs three panes to point into; with fewer, the cells go through Cell one at
    // a time.
    if (panes_ < 3) {
        for (size_t i = 0; i < sn; ++i)
            for (size_t j = 0; j < sn; ++j) {
                const int a = static_cast<int>(i), b = static_cast<int>(j);
                out[i * sn + j] = 1.0 - (divideByT ? Cell(0, a, b) + Cell(1, a, b) / T + Cell(2, a, b) * lnT
                                                   : Cell(0, a, b) + Cell(1, a, b) * invT + Cell(2, a, b) * lnT);
            }
        return;
    }
    const size_t bs = static_cast<size_t>(blockStride_);
    for (size_t i = 0; i < sn; ++i) {
        const double* k0 = block_ + i * static_cast<size_t>(rowStride_);
        // For a symmetric matrix the rows start at the diagonal. Unless lowerToo is set, the cells
        // below it keep whatever out held before, so such a caller must read the upper triangle
        // alone.
        const size_t from = upperOnly_ ? i : 0;
        if (divideByT)
            OneMinusKRow<true>(k0, k0 + bs, k0 + 2 * bs, from, sn, invT, lnT, T, out + i * sn);
        else
            OneMinusKRow<false>(k0, k0 + bs, k0 + 2 * bs, from, sn, invT, lnT, T, out + i * sn);
    }
    // The lower triangle of a symmetric matrix is its upper one.
    if (upperOnly_ && lowerToo)
        for (size_t i = 1; i < sn; ++i)
            for (size_t j = 0; j < i; ++j) out[i * sn + j] = out[j * sn + i];
}

// Returns da/dT of a = sum of x_i x_j sqrt(ac_i ac_j) s_i s_j (1 - k_ij), with s, s1 and s2 as
// sqrt(alpha) and its derivatives. d2a and dai are optional, and s2 is read only when d2a is
// wanted. Given pairWeights replace the products x_i x_j, and x is then not read.
double CubicMixtureADerivatives(int n, const double* x, const double* sqrtAc, const double* s, const double* s1,
                                const double* s2, const TOVInteractionMatrix* matrix, double invT, double lnT,
                                double* d2a, double* dai, const double* pairWeights, bool triangle)
{
    const CubicPairReader pairs(matrix, n);
    // The half sweep needs symmetric terms. Supplied weights may differ between (i, j) and (j, i),
    // so they force the full sweep.
    const bool upper = triangle && pairWeights == nullptr && pairs.UpperTriangleOnly();
    double sum1 = 0.0, sum2 = 0.0;
    // Pair (i, j) with weight q and its k_ij and slopes.
    const auto add = [&](int i, int j, double q, double k, double dk, double d2k) {
        const double ss = s[i] * s[j];
        const double ds = s1[i] * s[j] + s[i] * s1[j];
        // Product rule on (1 - k) s_i s_j: the slope of 1 - k is -dk, and the second derivative
        // gains the cross term -2 dk ds.
        sum1 += q * ((1.0 - k) * ds - dk * ss);
        if (d2a != nullptr) {
            const double d2s = s2[i] * s[j] + 2.0 * s1[i] * s1[j] + s[i] * s2[j];
            sum2 += q * ((1.0 - k) * d2s - 2.0 * dk * ds - d2k * ss);
        }
    };
    for (int i = 0; i < n; ++i) {
        const double ci = (pairWeights != nullptr ? 1.0 : x[i]) * sqrtAc[i];
        // Set before the skip below, so a compound with zero mole fraction still gets its
        // pure-compound da/dT, the slope of ac s^2.
        if (dai != nullptr) dai[i] = 2.0 * sqrtAc[i] * sqrtAc[i] * s[i] * s1[i];
        if (ci == 0.0) continue;
        if (upper) {
            // The pane rows read directly, cells as stored (the family's pair
            // estimates leave none unset): this sweep runs at every new state.
            const double* r0 = pairs.PaneRow(0, i);
            const double* r1 = pairs.PaneRow(1, i);
            const double* r2 = pairs.PaneRow(2, i);
            for (int j = i; j < n; ++j) {
                const double k1 = r1[j], k2 = r2[j];
                // Off-diagonal pairs count twice because their mirror is never visited: two
                // compounds need (0,0), twice (0,1), and (1,1).
                add(i, j, ci * x[j] * sqrtAc[j] * (j != i ? 2.0 : 1.0), r0[j] + k1 * invT + k2 * lnT,
                    k2 * invT - k1 * invT * invT, 2.0 * k1 * invT * invT * invT - k2 * invT * invT);
            }
            continue;
        }
        for (int j = 0; j < n; ++j) {
            double k, dk, d2k = 0.0;
            pairs.Evaluate(i, j, invT, lnT, k, dk, d2a != nullptr ? &d2k : nullptr);
            const double w = pairWeights != nullptr ? pairWeights[static_cast<size_t>(i) * n + j] : x[j];
            add(i, j, ci * w * sqrtAc[j], k, dk, d2k);
        }
    }
    if (d2a != nullptr) *d2a = sum2;
    return sum1;
}

// Computes a = Omega_a R^2 Tc^2 / Pc and b = Omega_b R Tc / Pc and writes those whose row exists.
// Tc and Pc are used as given, so the caller must pass set values with Pc above zero.
void StoreCubicConstants(TOVPropertyPackage& package, int c, double omegaA, double omegaB, double Tc, double Pc,
                         int acRow, int sqrtAcRow, int bRow)
{
    const double ac = omegaA * kCubicR * kCubicR * Tc * Tc / Pc;
    if (acRow != TOVPropertyPackage::kNotFound) package.SetCompoundDoubleValue(c, acRow, ac);
    if (sqrtAcRow != TOVPropertyPackage::kNotFound) package.SetCompoundDoubleValue(c, sqrtAcRow, std::sqrt(ac));
    if (bRow != TOVPropertyPackage::kNotFound) package.SetCompoundDoubleValue(c, bRow, omegaB * kCubicR * Tc / Pc);
}

void MathiasCopemanCoefficients(const TOVPropertyPackage& package, int c, const int rows[3], int omegaRow,
                                double& c1, double& c2, double& c3, const CubicMRule* m)
{
    const auto read = [&](int row) { return package.CompoundDoubleValue(c, row); };
    c1 = read(rows[0]);
    c2 = read(rows[1]);
    c3 = read(rows[2]);
    if (c1 == -12321.0) {
        // Without c1 the fit is dropped as a whole, even if c2 or c3 is present, because the slope
        // m with c2 = c3 = 0 is exactly Soave's form.
        c1 = (m != nullptr ? *m : kSrkMRule)(read(omegaRow));
        c2 = c3 = 0.0;
        return;
    }
    if (c2 == -12321.0) c2 = 0.0;
    if (c3 == -12321.0) c3 = 0.0;
}

bool EnsureCubicWorkspace(CubicEOSWorkspace*& workspace, int& count, int n, int modelCode,
                          std::initializer_list<std::vector<double>*> vectors,
                          std::initializer_list<std::vector<double>*> matrices)
{
    // Nothing is cleared when the size is unchanged, so the vectors keep their earlier contents.
    if (workspace != nullptr && count == n) return true;
    FreeCubicEOSWorkspace(workspace);
    workspace = nullptr;
    // The pointer and count are reset before anything can throw. A failed attempt then neither
    // frees the old workspace twice nor passes for a ready one, and the next call tries again.
    count = -1;
    try {
        workspace = CreateCubicEOSWorkspace(n, modelCode);
        const size_t sz = static_cast<size_t>(std::max(n, 0));
        for (std::vector<double>* v : vectors) v->assign(sz, 0.0);
        for (std::vector<double>* m : matrices) m->assign(sz * sz, 0.0);
    } catch (...) {
        // A vector may fail to grow after the workspace was created, so the new one is released
        // here.
        FreeCubicEOSWorkspace(workspace);
        workspace = nullptr;
        return false;
    }
    count = n;
    return true;
}

double CompositionScale(const CubicFamilySpec& family, const TOVPropertyPackage& package)
{
    const double sum = package.GetCompositionSum();
    // Written as !(sum > 0.0) so that a NaN sum also gives 1, as zero and negative sums do.
    return family.unscaledStar || !(sum > 0.0) ? 1.0 : sum;
}

// Slope of P = RT/(V - b) - a/(V^2 + u b V + w b^2) at constant temperature. V must differ from b
// and from the roots of the volume term, as both denominators are squared without a check.
double CubicdPdV(double a, double b, double V, double T, double u, double w)
{
    const double D = V * V + u * b * V + w * b * b;
    return a * (2.0 * V + u * b) / (D * D) - kCubicR * T / ((V - b) * (V - b));
}

double CappedCubicdPdV(double a, double b, double V, double T, double u, double w)
{
    static const double kMaxDenominator = std::exp(75.0);
    // A volume at or below b is treated as a gap of 1e-38. Its square, 1e-76, is still a normal
    // double, so the repulsive term becomes a huge finite negative number.
    const double d = std::max(V - b, 1e-38);
    // The cap, about 3.7e32, is reached at volumes near 1.9e16 and keeps the square from
    // overflowing.
    const double D = std::min(V * V + u * b * V + w * b * b, kMaxDenominator);
    return a * (2.0 * V + u * b) / (D * D) - kCubicR * T / (d * d);
}

// Differentiates the Peng-Robinson cubic in Z implicitly: dZ = -(F_A dA + F_B dB) / F_Z, with dA
// and dB taken along the same variable. At A = B = 0 and Z = 1 it reduces to dB - dA. F_Z vanishes
// where two roots merge, hence SafeDivide.
double PengRobinsonZDerivative(double Z, double A, double B, double dA, double dB)
{
    const double numerator = dA * (Z - B) + dB * (Z * Z - (6.0 * B + 2.0) * Z - A + 2.0 * B + 3.0 * B * B);
    const double denominator = 3.0 * Z * Z - 2.0 * (1.0 - B) * Z + (A - 3.0 * B * B - 2.0 * B);
    return -SafeDivide(numerator, denominator);
}

bool PengRobinsonIsLiquidLike(double Z, double A, double B)
{
    // Omega_a / Omega_b and Zc / Omega_b of the Peng-Robinson equation.
    constexpr double kCriticalRatioAB = 5.87736;
    constexpr double kCriticalRatioZB = 3.951372;
    // Also turns away a NaN, and keeps the division below from meeting zero.
    if (!(B > 0.0)) return false;
    // A/B is a/(bRT) and Z/B is V/b, so pressure drops out: the state must be no hotter than
    // critical and denser than the critical volume. For A = 0.2 and B = 0.02 the ratio 10 passes,
    // and Z must lie below 0.0790.
    return A / B >= kCriticalRatioAB && Z < kCriticalRatioZB * B;
}

}  // namespace tov
