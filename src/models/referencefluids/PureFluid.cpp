/*
 * Builds one fluid from its text record and answers property requests for it. LoadRecord reads the
 * fixed header, then keyed sections, and fills the equation of state (form), the ideal-gas part
 * (idealForm), the ancillary and solid-line data and the transport records that the other methods
 * read. The state methods reduce T and rho, ask form for scaled residual derivatives and fall back
 * to ideal-gas behaviour at vanishing density or without an equation. Saturation ancillaries share
 * one evaluator, which a Newton search inverts for temperature. FinishSetup evaluates ideal-gas
 * properties, so it needs a loaded record.
 */
#include "models/referencefluids/PureFluid.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "foundation/Constants.h"
#include "foundation/StringFunctions.h"
#include "models/referencefluids/DielectricRecord.h"
#include "models/referencefluids/EcsTransportRecord.h"
#include "models/referencefluids/PureCPP.h"
#include "models/referencefluids/PureECS.h"
#include "models/referencefluids/PureBWR.h"
#include "models/referencefluids/PureFEQ.h"
#include "models/referencefluids/PurePH0.h"
#include "models/referencefluids/RecordTokens.h"
#include "models/referencefluids/ThermalConductivityRecord.h"
#include "models/water/WaterTransport.h"

namespace {
// Takes the place of the equation's lower limit and of the triple point as the floor of water's
// range, because under pressure water stays liquid below its triple point.
constexpr double kWaterTmin = 251.165;

bool Starts(const std::string& text, const char* word) { return CStringStartsWith(text.c_str(), word); }

// Fills a local copy and assigns it at the end, so a refused section leaves the line as it was.
// The cursor then stands after the counts, and the loader steps over the coefficients token by
// token.
void ReadSolidLine(TextCursor& cursor, PureFluid::SolidLine& line, int& status)
{
    PureFluid::SolidLine read;
    read.Tmin = RecordReal(cursor);
    read.Tmax = RecordReal(cursor);
    read.Tred = RecordReal(cursor);
    read.Pred = RecordReal(cursor);
    for (int& n : read.counts) n = RecordRealCount(cursor);
    // Each count is tested for its sign as well as the total: counts 12, -4, 0 add up to 8 and
    // would pass the limit of 9, yet later loops would read 12 entries.
    const long terms = static_cast<long>(read.counts[0]) + read.counts[1] + read.counts[2];
    if (read.counts[0] < 0 || read.counts[1] < 0 || read.counts[2] < 0 || terms > 9) {
        status = kRecordOverCapacity;
        return;
    }
    for (int k = 0; k < terms; ++k) {
        read.a[k] = RecordReal(cursor);
        read.t[k] = RecordReal(cursor);
    }
    line = read;
}

// Replaces a sub-record, deleting the old one first; the new one is kept when
// its reader accepted the section, else the refusal goes into the loader's status.
template <class Record, class Read>
bool ReplaceSection(TextCursor& cursor, Record*& slot, int& recordStatus, Read read)
{
    // The slot is emptied before reading, so after a refusal the fluid has no record of this kind
    // rather than the old one. The cursor takes the position the reader returns in both cases.
    delete slot;
    slot = nullptr;
    auto* record = new Record();
    int status = 0;
    cursor.position = read(*record, status);
    if (status != 0) {
        recordStatus = status;
        delete record;
        return false;
    }
    slot = record;
    return true;
}

}  // namespace

PureFluid::PureFluid()
{
    componentCount = 1;
    mixtureFlag = 0;
}

PureFluid::~PureFluid()
{
    delete surfaceTension;
    delete dielectric;
    delete viscosity;
    delete conductivity;
    delete ecsTransport;
}

// A refused section does not stop the load: its status is noted and reading goes on to the empty
// token that ends the text. recordStatus therefore holds the last refusal, not the first, and a
// repeated section replaces the earlier one if it is accepted.
const char* PureFluid::LoadRecord(const char* text)
{
    TextCursor cursor(text);
    recordStatus = 0;
    casNumber = RecordInt(cursor);
    NextTextToken(cursor);  // form letter: the catalogue's business
    molarMass = RecordReal(cursor);
    triplePointTemperature = RecordReal(cursor);
    normalBoilingTemperature = RecordReal(cursor);
    // Both pairs start from the header values. The ancillaries, the estimates and the range tests
    // use TcEq and PcEq, not Tc and Pc.
    Tc = TcEq = RecordReal(cursor);
    Pc = PcEq = RecordReal(cursor);
    rhoc = RecordReal(cursor);
    acentricFactor = RecordReal(cursor);
    dipoleMoment = RecordReal(cursor);
    referenceWord = RecordWord(cursor);
    // OT alone is followed by four numbers, which must be taken here or the section loop would
    // step over them as unknown tokens. The other words imply their state.
    if (Starts(referenceWord, "OT")) {
        declaredT0 = RecordReal(cursor);
        declaredP0 = RecordReal(cursor);
        declaredH0 = RecordReal(cursor);
        declaredS0 = RecordReal(cursor);
        referenceTemperature = declaredT0;
        referencePressure = declaredP0;
    } else if (Starts(referenceWord, "NBP")) {
        declaredT0 = referenceTemperature = normalBoilingTemperature;
        declaredP0 = 101.325;
        referencePressure = 101.325;
    } else if (Starts(referenceWord, "IIR") || Starts(referenceWord, "ASH")) {
        declaredT0 = referenceTemperature = Starts(referenceWord, "IIR") ? 273.15 : 233.15;
        declaredP0 = 101.325;
        // Not a pressure: both conventions define their reference as saturated liquid at the given
        // temperature, 0 C for IIR and -40 C for ASH, so the temperature alone fixes the state.
        referencePressure = -1.0;
    }
    for (;;) {
        const std::string key = NextTextToken(cursor);
        if (key.empty()) break;
        if (key == "MLT" || key == "SBL") {
            const std::string word = RecordWord(cursor);
            int status = 0;
            // The word selects the formula that reads the coefficients, so it is stored only after
            // they were accepted. Otherwise a new word could be applied to old coefficients.
            ReadSolidLine(cursor, key == "MLT" ? melting : sublimation, status);
            if (status != 0) recordStatus = status;
            else (key == "MLT" ? meltingWord : sublimationWord) = word;
        } else if (key == "EOS") {
            eosWord = RecordWord(cursor, 7);
            // The old equation goes before the new one is read. A refused section or an unknown
            // word thus leaves form null, and the methods below then treat the fluid as having no
            // residual part and zero limits.
            delete form;
            form = nullptr;
            PureEOS* created = nullptr;
            if (Starts(eosWord, "FE")) created = new PureFEQ();
            if (Starts(eosWord, "ECS")) created = new PureECS();
            if (Starts(eosWord, "BWR")) created = new PureBWR();
            if (created != nullptr) {
                // Set before ReadRecord, so the reader can already reach its fluid.
                created->owner = this;
                const char* after = created->ReadRecord(cursor.position);
                if (created->readStatus != 0) {
                    recordStatus = created->readStatus;
                    delete created;
                    created = nullptr;
                }
                // On a null return the cursor stays just behind the word, and the loop steps over
                // the section's tokens.
                if (after != nullptr) cursor.position = after;
                form = created;
            }
        } else if (key == "CPP" || key == "PH0") {
            idealGasWord = RecordWord(cursor);
            delete idealForm;
            idealForm = nullptr;
            if (key == "CPP") {
                auto* cpp = new PureCPP();
                cpp->owner = this;
                const char* after = cpp->ReadRecord(cursor.position);
                if (after != nullptr) cursor.position = after;
                if (cpp->readStatus != 0) {
                    recordStatus = cpp->readStatus;
                    delete cpp;
                } else {
                    idealForm = cpp;
                }
            } else {
                idealForm = new PurePH0();
                idealForm->owner = this;
            }
        } else if (key == "STN") {
            // Read into a local first, so unlike the sections that go through ReplaceSection a
            // refused one keeps the earlier surface tension record.
            SurfaceTensionRecord read;
            int status = 0;
            cursor.position = ReadSurfaceTensionRecord(cursor.position, read, status);
            if (status != 0) {
                recordStatus = status;
                continue;
            }
            delete surfaceTension;
            surfaceTension = new SurfaceTensionRecord(read);
        } else if (key == "DE") {
            ReplaceSection(cursor, dielectric, recordStatus, [&](DielectricRecord& r, int& status) {
                r.fluid = this;
                return ReadDielectricRecord(cursor.position, r, status);
            });
        } else if (key == "VIS") {
            viscosityWord = RecordWord(cursor);
            ReplaceSection(cursor, viscosity, recordStatus, [&](ViscosityRecord& r, int& status) {
                r.fluid = this;
                return ReadViscosityRecord(cursor.position, viscosityWord, r, *this, status);
            });
        } else if (key == "TCX") {
            conductivityWord = RecordWord(cursor);
            ReplaceSection(cursor, conductivity, recordStatus, [&](ThermalConductivityRecord& r, int& status) {
                r.fluid = this;
                return ReadThermalConductivityRecord(cursor.position, conductivityWord, r, status);
            });
        } else if (key == "TECS") {
            // The old record goes with its reference fluid.
            const bool read = ReplaceSection(cursor, ecsTransport, recordStatus, [&](EcsTransportRecord& r, int& status) {
                r.target = this;
                return ReadEcsTransportRecord(cursor.position, r, status);
            });
            // The tests below look at the records, not the words: a VIS section refused earlier
            // left its word but no record, so its word becomes ECS here. A VIS or TCX section that
            // follows this one sets its word again.
            if (!read) continue;
            // Transport without a model of its own goes through corresponding states.
            if (viscosity == nullptr) viscosityWord = "ECS";
            if (conductivity == nullptr) conductivityWord = "ECS";
        }
        // Any other token, and the content of sections without a reader here,
        // is stepped over one token at a time.
    }
    return cursor.position;
}

// Sets the enthalpy and entropy zero points from the ideal gas at 298.15 K and 100 kPa. This
// overwrites the reference temperature and pressure LoadRecord took from the reference word; the
// declared values keep those of the record.
void PureFluid::FinishSetup()
{
    referenceTemperature = 298.15;
    referencePressure = 100.0;
    // The ideal-gas density at this state, 100 / (8.314472 * 298.15) = 0.0403395 mol/L. It must
    // change together with the temperature and pressure above.
    referenceDensity = 0.040339500026947354;
    // Cleared before the evaluation so that offsets from an earlier call cannot enter h and s.
    enthalpyOffset = entropyOffset = 0.0;
    double P, e, h, s, Cv, Cp, w, A, G;
    IdealGasProperties(298.15, referenceDensity, nullptr, P, e, h, s, Cv, Cp, w, A, G);
    enthalpyOffset = h - standardEnthalpy;
    entropyOffset = s - standardEntropy;
}

// Without an equation both values and the return code are 0, so zero reducing values are the only
// sign of it; test them before dividing.
int PureFluid::FormReducingValues(double& Tr, double& rhor)
{
    Tr = rhor = 0.0;
    if (form == nullptr) return 0;
    return form->GetReducingValues(nullptr, Tr, rhor);
}

void PureFluid::GetReducingValues(const double*, double& Tr, double& rhor) { FormReducingValues(Tr, rhor); }

// The equation's own constant comes first. The fallback, in J/(mol K), is the value the reference
// density in FinishSetup was formed with.
double PureFluid::GetGasConstant(const double*) { return form != nullptr ? form->Rreported : 8.314472; }

double PureFluid::GetComponentMaxPressure(int) { return form != nullptr ? form->Pmax : 0.0; }

// Takes T and rho themselves, while ResidualPhi takes the reduced tau and delta.
double PureFluid::IdealPhi(int itau, int idelta, double T, double rho, const double*)
{
    return idealForm != nullptr ? idealForm->IdealPhi(itau, idelta, T, rho) : 0.0;
}

// The residual part and its delta-scaled derivatives vanish with density, so 0 is the limit for
// very small delta, and the equation is never asked for a state at or below 1e-10.
double PureFluid::ResidualPhi(int itau, int idelta, double tau, double delta, const double*)
{
    if (delta <= 1e-10 || form == nullptr) return 0.0;
    return form->ResidualPhi(itau, idelta, tau, delta, nullptr);
}

double PureFluid::IdealCp(double T, const double*) { return idealForm != nullptr ? idealForm->IdealCp(T) : 0.0; }
double PureFluid::IdealEnthalpyIntegral(double T, const double*) { return idealForm != nullptr ? idealForm->IdealEnthalpyIntegral(T) : 0.0; }
double PureFluid::IdealEntropyIntegral(double T, const double*) { return idealForm != nullptr ? idealForm->IdealEntropyIntegral(T) : 0.0; }

// log10(P/Pc) is linear in 1/T and passes through the critical point. At T = 0.7 Tc the factor
// 1/0.7 - 1 = 0.428571 cancels 2.333333, leaving P = Pc 10^-(1 + acentric factor), which is the
// definition of that factor. Only component 1 exists.
double PureFluid::EstimateComponentVaporPressure(int i, double T)
{
    if (i != 1) return 0.0;
    return PcEq * std::pow(10.0, (TcEq / T - 1.0) * (-2.333333 * (1.0 + acentricFactor)));
}

// The inverse of the estimate above, with 0.428571 = 1/2.333333. For P = 0.1 Pc and acentric
// factor 0 it gives T = Tc/1.428571 = 0.7 Tc. P must stay well below the point where the
// denominator reaches zero, about 215 Pc for acentric factor 0.
double PureFluid::EstimateSaturationTemperature(const double*, double P)
{
    return TcEq / (1.0 - std::log10(P / PcEq) * 0.428571 / (1.0 + acentricFactor));
}

// If form is absent or is not a pure-fluid equation, the outputs keep the caller's values and ierr
// stays 0.
int PureFluid::GetCriticalPoint(const double*, double& tc, double& pc, double& dc, int& ierr, std::string*)
{
    ierr = 0;
    PureEOS* pure = form != nullptr ? form->AsPure() : nullptr;
    if (pure == nullptr) return 0;
    return pure->GetCriticalPoint(tc, pc, dc);
}

// Without an equation the limits are all 0, which makes CheckLimits report any positive
// temperature as out of range.
int PureFluid::GetEquationLimits(int, double& Tmin, double& Tmax, double& Dmax, double& Pmax)
{
    if (form == nullptr) {
        Tmin = Tmax = Dmax = Pmax = 0.0;
        return 0;
    }
    Tmin = casNumber == kFluidWaterCas ? kWaterTmin : form->Tmin;
    Tmax = form->Tmax;
    Dmax = form->Dmax;
    Pmax = form->Pmax;
    return 0;
}

// Uses derivatives already multiplied by tau^i delta^j, so no reduced variable appears in the
// formulas. With no residual part Cp = Cv + R. The divisor of the last term is dP/drho over RT: it
// goes to 0 at the critical point, where Cp diverges.
int PureFluid::HeatCapacitiesAt(double T, double rho, double& Cv, double& Cp)
{
    const double R = gasConstant = GetGasConstant(nullptr);
    // ReduceState turns these into tau and delta in place. Without an equation they stay
    // unreduced, which does no harm because each residual term is then taken as 0.
    double tau = T, delta = rho;
    if (form != nullptr) form->ReduceState(nullptr, tau, delta);
    auto r = [&](int i, int j) { return delta <= 1e-10 || form == nullptr ? 0.0 : form->ResidualPhi(i, j, tau, delta, nullptr); };
    const double i20 = idealForm != nullptr ? idealForm->IdealPhi(2, 0, T, rho) : 0.0;
    Cv = -R * (i20 + r(2, 0));
    const double dpt = 1.0 + r(0, 1) - r(1, 1);
    Cp = Cv + R * dpt * dpt / (1.0 + 2.0 * r(0, 1) + r(0, 2));
    return 0;
}

// Follows from P = rho R T (1 + r01), where rij is the scaled derivative: differentiating r01 by
// rho gives (r01 + r02)/rho, hence 1 + 2 r01 + r02. At zero density this is RT.
int PureFluid::dPdRhoAt(double T, double rho, double& value)
{
    const double R = gasConstant = GetGasConstant(nullptr);
    double tau = T, delta = rho;
    if (form != nullptr) form->ReduceState(nullptr, tau, delta);
    const bool zero = delta <= 1e-10 || form == nullptr;
    value = R * T * (1.0 + (zero ? 0.0 : 2.0 * form->ResidualPhi(0, 1, tau, delta, nullptr) + form->ResidualPhi(0, 2, tau, delta, nullptr)));
    return 0;
}

// Gives pressure and its first two density derivatives from a single request for the three delta
// derivatives, so an iteration on density at fixed T needs no separate calls and no tau
// derivatives.
int PureFluid::PressureAndSlopes(double T, double rho, const double* x, double& P, double& P1, double& P2)
{
    const double R = gasConstant = GetGasConstant(x);
    double tau, delta;
    Reduce(x, T, rho, tau, delta);
    double r[3] = {0.0, 0.0, 0.0};  // delta^j d^j alpha_r / ddelta^j, j = 1..3
    if (delta > 1e-10 && form != nullptr) form->ResidualDeltaDerivatives(tau, delta, r);
    P = rho * R * T * (1.0 + r[0]);
    P1 = R * T * (1.0 + 2.0 * r[0] + r[1]);
    // The bracket shrinks with rho, so near zero density P2 would be a quotient of two vanishing
    // numbers; there d2PdRho2 forms it.
    if (rho > 1e-8) P2 = R * T / rho * (2.0 * r[0] + 4.0 * r[1] + r[2]);
    else d2PdRho2(T, rho, x, P2);
    return 0;
}

// Since tau varies as 1/T, T d/dT equals -tau d/dtau. That is why the mixed derivative enters with
// a minus sign.
int PureFluid::dPdTAt(double T, double rho, double& value)
{
    const double R = gasConstant = GetGasConstant(nullptr);
    double tau = T, delta = rho;
    if (form != nullptr) form->ReduceState(nullptr, tau, delta);
    const bool zero = delta <= 1e-10 || form == nullptr;
    value = R * rho * (1.0 + (zero ? 0.0 : form->ResidualPhi(0, 1, tau, delta, nullptr) - form->ResidualPhi(1, 1, tau, delta, nullptr)));
    return 0;
}

// Heat capacity along the saturation line, for the liquid if kind is 1 and else for the vapour. It
// is Cp - T (dv/dT)_P dPsat/dT: dpdt / dpdr / rho^2 is the expansion term, and the Clapeyron
// equation replaces T dPsat/dT by (hL - hV)/(vL - vV). Both differences vanish as the phases
// merge, so the result loses meaning close to the critical point.
int PureFluid::SaturationHeatCapacity(double T, int kind, double& P, double& rho, double& Csat, int& ierr)
{
    // Composition arrays count from 1: element 0 is unused and the single component sits at 1.
    const double x[2] = {0.0, 1.0};
    double xl[2], xv[2], rl = 0.0, rv = 0.0;
    P = 0.0;
    SaturationAtT(T, x, 1, P, rl, rv, xl, xv, ierr);
    // Only positive codes end the calculation, with zeroed outputs; a negative code is passed on
    // beside the result.
    if (ierr >= 1) {
        P = rho = Csat = 0.0;
        return 0;
    }
    rho = kind == 1 ? rl : rv;
    double dpdt = 0.0, dpdr = 0.0, Cv = 0.0, Cp = 0.0, hL = 0.0, hV = 0.0;
    dPdT(T, rho, x, dpdt);
    dPdRho(T, rho, x, dpdr);
    HeatCapacitiesAt(T, rho, Cv, Cp);
    Enthalpy(T, rl, x, hL);
    Enthalpy(T, rv, x, hV);
    Csat = Cp - (dpdt / dpdr / (rho * rho)) * (hL - hV) / (1.0 / rl - 1.0 / rv);
    return 0;
}

// Evaluates a saturation ancillary (order 0) or its first or second T derivative (order 1, 2).
// Below Tlow the answer is the triple-point value with ierr 1, above the critical temperature the
// critical value with ierr 121. Those two answers ignore order, so a derivative is to be used only
// when ierr is 0.
int PureFluid::Ancillary(const AncillaryBlock& block, bool pressure, double T, double& value, int& ierr, int order)
{
    ierr = 0;
    if (T < block.Tlow) {
        value = pressure ? triplePointPressure : triplePointLiquidDensity;
        ierr = 1;
        return 0;
    }
    if (T > TcEq) {
        value = pressure ? PcEq : rhoc;
        ierr = 121;
        return 0;
    }
    const std::string& w = block.word;
    // The digit selects the form: even digits take a root of the distance from Tred, 1 and 2 are
    // linear in the sum, 3 and 4 exponential, 5 and up exponential with Tred/T. PS5, for example,
    // uses the plain distance and Vr exp(S Tred/T). Without a digit k is 0 and no form matches.
    const int k = w.size() > 2 && std::isdigit(static_cast<unsigned char>(w[2])) ? w[2] - '0' : 0;
    // The block is recognised by its address, so callers must pass the member itself; a copy would
    // be taken for the vapour density block.
    const char* prefix = &block == &psBlock ? "PS" : &block == &plBlock ? "PL" : &block == &dlBlock ? "DL" : "DV";
    if (Starts(w, prefix) && k > 0) {
        // theta = |1 - T/Tred|^p with its T derivatives; S = sum a theta^t likewise.
        const double u = 1.0 - T / block.Tred;
        // The absolute value keeps the fractional powers real should T exceed Tred. The slope's
        // sign follows the side of Tred.
        const double base = std::fabs(u);
        const double dbase = (u >= 0.0 ? -1.0 : 1.0) / block.Tred;
        const double p = k % 2 == 0 ? (pressure ? 0.5 : 1.0 / 3.0) : 1.0;
        // Pressures take the square root and densities the cube root. For a pressure at T = 0.9
        // Tred with k even, theta = sqrt(0.1) = 0.316, so a term with t = 2 adds 0.1 a.
        const double theta = p == 1.0 ? base : p == 0.5 ? std::sqrt(base) : std::cbrt(base);
        // At T = Tred the derivatives are not defined; they are reported as 0.
        const double d1 = base > 0.0 ? p * theta / base * dbase : 0.0;
        const double d2 = base > 0.0 ? p * (p - 1.0) * theta / (base * base) * dbase * dbase : 0.0;
        double S = 0.0, S1 = 0.0, S2 = 0.0;
        // Never reads beyond 15 coefficients, whatever count says.
        for (int i = 0; i < block.count && i < 15; ++i) {
            const double a = block.a[i], t = block.t[i];
            const double term = a * std::pow(theta, t);
            S += term;
            if (order > 0 && theta > 0.0) {
                S1 += term * t / theta * d1;
                S2 += term * (t * (t - 1.0) / (theta * theta) * d1 * d1 + t / theta * d2);
            }
        }
        const double Vr = block.reducingValue;
        if (k <= 2) {
            value = order == 0 ? Vr * (1.0 + S) : Vr * (order == 1 ? S1 : S2);
            return 0;
        }
        // Exponential forms: value = Vr exp(E) with E = S, or S Tred/T.
        double E = S, E1 = S1, E2 = S2;
        // The quotient S Tred/T brings its own T dependence, so its derivatives must replace E1
        // and E2 before the exponential's chain rule uses them below.
        if (k > 4) {
            const double r = block.Tred;
            E = S * r / T;
            E1 = r * (S1 / T - S / (T * T));
            E2 = r * (S2 / T - 2.0 * S1 / (T * T) + 2.0 * S / (T * T * T));
        }
        const double v = Vr * std::exp(E);
        value = order == 0 ? v : order == 1 ? v * E1 : v * (E2 + E1 * E1);
        return 0;
    }
    // A constant critical-point value with zero slope. The inverse methods handle this word before
    // the Newton search, which cannot work on a flat curve.
    if (Starts(w, "NBS")) {
        value = order == 0 ? (pressure ? PcEq : rhoc) : 0.0;
        return 0;
    }
    value = 0.0;
    ierr = 100;
    return 0;
}

int PureFluid::VaporPressureSlope(double T, double& dPdT, int& ierr) { return Ancillary(psBlock, true, T, dPdT, ierr, 1); }
int PureFluid::VaporPressureCurvature(double T, double& d2PdT2, int& ierr) { return Ancillary(psBlock, true, T, d2PdT2, ierr, 2); }
int PureFluid::EvaluateVaporPressureAncillary(double T, double& P, int& ierr) { return Ancillary(psBlock, true, T, P, ierr); }
int PureFluid::EvaluateLiquidPressureAncillary(double T, double& P, int& ierr) { return Ancillary(plBlock, true, T, P, ierr); }
int PureFluid::EvaluateLiquidDensityAncillary(double T, double& rho, int& ierr) { return Ancillary(dlBlock, false, T, rho, ierr); }
int PureFluid::EvaluateVaporDensityAncillary(double T, double& rho, int& ierr) { return Ancillary(dvBlock, false, T, rho, ierr); }

int PureFluid::VaporPressureAncillary(double T, const double*, double& P, int& ierr, std::string*)
{
    P = 0.0;
    ierr = 0;
    return EvaluateVaporPressureAncillary(T, P, ierr);
}

int PureFluid::LiquidPressureAncillary(double T, const double*, double& P, int& ierr, std::string*)
{
    P = 0.0;
    ierr = 0;
    return EvaluateLiquidPressureAncillary(T, P, ierr);
}

// Newton search for the temperature at which an ancillary equals value, started midway between the
// triple and critical points. kind selects the curve: 0 vapour pressure, 1 liquid density, 2
// vapour density, 4 liquid pressure; others fail with 100. Any evaluator error ends the search
// with that code, while no convergence in 50 steps gives 124 and the failure temperature.
int PureFluid::AncillaryTemperature(int kind, double value, const double*, double& T, int& ierr, std::string*)
{
    ierr = 0;
    auto evaluate = [&](double at, double& out, int& e) {
        switch (kind) {
        case 0: return EvaluateVaporPressureAncillary(at, out, e);
        case 1: return EvaluateLiquidDensityAncillary(at, out, e);
        case 2: return EvaluateVaporDensityAncillary(at, out, e);
        case 4: return EvaluateLiquidPressureAncillary(at, out, e);
        default: out = 0.0; e = 100; return 0;
        }
    };
    const double Ttp = triplePointTemperature;
    const double h = 0.001;
    T = 0.5 * (TcEq + Ttp);
    double step = 0.0;
    for (int it = 0; it < 50; ++it) {
        // The forward difference also evaluates Ta + h. Shifting Ta down near the top keeps that
        // point from passing the critical temperature, where the evaluator would answer with an
        // error.
        const double Ta = T + h >= TcEq ? T - h : T;
        double f1 = 0.0, f2 = 0.0;
        int e = 0;
        evaluate(Ta, f1, e);
        if (e == 0) evaluate(Ta + h, f2, e);
        if (e != 0) {
            ierr = e;
            return 0;
        }
        const double previous = T;
        if (std::fabs(value) < 1e-15 || std::fabs(f2) < 1e-15) {
            T = 0.5 * (T - step);
        } else {
            // Liquid density falls with T; the others are solved in their logarithm.
            const double slope = kind == 1 ? (f2 - f1) / h : std::fabs(std::log(f2) - std::log(f1)) / h;
            // In logarithms the curves are nearly straight in T, so steps stay sensible over many
            // decades. With f1 = 100, value = 200 and a slope of 0.05 per K, the residual is
            // -0.693 and the step +13.9 K.
            const double residual = kind == 1 ? f1 - value : std::log(f1) - std::log(value);
            if (slope == 0.0 || !std::isfinite(slope) || !std::isfinite(residual)) break;  // a flat or undefined ancillary
            step = -residual / slope;
            T += step;
            if (std::fabs(step) < 5e-9) return 0;
        }
        // A step outside the range is replaced by the midpoint between the previous temperature
        // and the limit it passed: from 300 with a triple point of 200, a step to 150 becomes 250.
        // The next evaluation thus stays between the two limits.
        if (T < Ttp) T = 0.5 * (previous + Ttp);
        else if (T >= TcEq) T = 0.5 * (previous + TcEq);
    }
    ierr = 124;
    T = kFluidFailedTemperature;
    return 0;
}

// Handles what the search cannot: a flat critical-point model answers the critical temperature,
// and pressures below the triple or above the critical pressure return the nearer end with ierr 2
// or 141. The model word is tested first, so it answers for any pressure.
int PureFluid::TemperatureFromPressure(const AncillaryBlock& block, int kind, double P, double& T, int& ierr)
{
    ierr = 0;
    if (Starts(block.word, "NBS")) {
        T = TcEq;
        return 0;
    }
    if (P < triplePointPressure) {
        ierr = 2;
        T = triplePointTemperature;
        return 0;
    }
    if (P > PcEq) {
        ierr = 141;
        T = TcEq;
        return 0;
    }
    return AncillaryTemperature(kind, P, nullptr, T, ierr, nullptr);
}

int PureFluid::TemperatureFromVaporPressure(double P, const double*, double& T, int& ierr, std::string*)
{
    return TemperatureFromPressure(psBlock, 0, P, T, ierr);
}

int PureFluid::TemperatureFromLiquidPressure(double P, const double*, double& T, int& ierr, std::string*)
{
    return TemperatureFromPressure(plBlock, 4, P, T, ierr);
}

int PureFluid::TemperatureFromDensityAncillary(double rho, const double*, double& T, int& ierr, std::string*)
{
    ierr = 0;
    if (rho > triplePointLiquidDensity) {
        ierr = 141;
        T = triplePointTemperature;
        return 0;
    }
    // The critical density divides the branches; exactly at it the liquid curve is used.
    const bool liquid = rho >= rhoc;
    // As for the pressures: a critical-point model answers the critical temperature.
    if (Starts((liquid ? dlBlock : dvBlock).word, "NBS")) {
        T = TcEq;
        return 0;
    }
    return AncillaryTemperature(liquid ? 1 : 2, rho, nullptr, T, ierr, nullptr);
}

int PureFluid::LiquidDensityAncillary(double T, const double*, double& rho, int& ierr, std::string*)
{
    rho = 0.0;
    ierr = 0;
    return EvaluateLiquidDensityAncillary(T, rho, ierr);
}

int PureFluid::VaporDensityAncillary(double T, const double*, double& rho, int& ierr, std::string*)
{
    rho = 0.0;
    ierr = 0;
    return EvaluateVaporDensityAncillary(T, rho, ierr);
}

// P = 0 with ierr 0 means that the fluid has no melting line, which CheckLimits relies on to skip
// its test. Below the lowest temperature P is also 0, but with ierr 1. MLW and MLP must be tested
// before the general ML, whose prefix they share.
int PureFluid::MeltingPressure(double T, double& P, int& ierr)
{
    P = 0.0;
    ierr = 0;
    const double lower = Starts(meltingWord, "MLW") ? kWaterTmin : triplePointTemperature;
    if (T < lower) {
        ierr = 1;
        return 0;
    }
    const SolidLine& m = melting;
    if (Starts(meltingWord, "MLW")) {
        // Of water's two melting pressures the upper one, towards the high-pressure ices, is
        // returned; the ice Ih pressure is dropped.
        double Pih = 0.0;
        WaterMeltingPressure(T, Pih, P);
    } else if (Starts(meltingWord, "MLP")) {
        const double Tr = T / m.Tred;
        P = T > 22.0 ? m.Pred * (m.a[0] + m.a[1] * std::pow(Tr, m.t[1])) : m.Pred * (m.a[2] + m.a[3] * std::pow(Tr, m.t[3]));
    } else if (Starts(meltingWord, "ML")) {
        const double Tr = T / m.Tred;
        double S = 0.0;
        int k = 0;
        // k runs on through all three sums, because the coefficients lie one after another: counts
        // 2, 1, 0 use entries 0 and 1 with Tr and entry 2 with Tr - 1. With fractional exponents
        // the last two sums need Tr of at least 1, or pow returns NaN.
        for (int i = 0; i < m.counts[0]; ++i, ++k) S += m.a[k] * std::pow(Tr, m.t[k]);
        for (int i = 0; i < m.counts[1]; ++i, ++k) S += m.a[k] * std::pow(Tr - 1.0, m.t[k]);
        for (int i = 0; i < m.counts[2]; ++i, ++k) S += m.a[k] * std::pow(std::log(Tr), m.t[k]);
        if (Starts(meltingWord, "ML1")) P = m.Pred * S;
        else if (Starts(meltingWord, "ML2")) P = m.Pred * std::exp(S);
        else P = S;
    } else if (!(meltingWord.empty() || Starts(meltingWord, "NBS"))) {
        ierr = 105;
    }
    return 0;
}

// Valid from above 0 K up to the triple point; outside it P is 0 with ierr 15. As for melting, no
// model gives P = 0 without an error.
int PureFluid::SublimationPressure(double T, double& P, int& ierr)
{
    P = 0.0;
    ierr = 0;
    if (T <= 0.0 || T > triplePointTemperature) {
        ierr = 15;
        return 0;
    }
    const SolidLine& m = sublimation;
    if (Starts(sublimationWord, "SB")) {
        const double Tr = T / m.Tred;
        double S = 0.0;
        int k = 0;
        for (int i = 0; i < m.counts[0]; ++i, ++k) S += m.a[k] * std::pow(Tr, m.t[k]);
        // Uses 1 - Tr where the melting line has Tr - 1, because sublimation lies below the
        // reducing temperature and the base must not be negative.
        for (int i = 0; i < m.counts[1]; ++i, ++k) S += m.a[k] * std::pow(1.0 - Tr, m.t[k]);
        for (int i = 0; i < m.counts[2]; ++i, ++k) S += m.a[k] * std::pow(std::log(Tr), m.t[k]);
        // SB1 scales the sum itself, SB2 its exponential, and other SB words the exponential of S
        // Tred/T: S = -1 at Tr = 0.5 gives Pred exp(-2).
        if (Starts(sublimationWord, "SB1")) P = m.Pred * S;
        else if (S < 200.0) P = Starts(sublimationWord, "SB2") ? m.Pred * std::exp(S) : m.Pred * std::exp(S * m.Tred / T);
        else P = S;
    } else if (!(sublimationWord.empty() || Starts(sublimationWord, "NBS"))) {
        ierr = 105;
    }
    return 0;
}

int PureFluid::ComponentMeltingPressure(int, double T, double& P, int& ierr) { return MeltingPressure(T, P, ierr); }
int PureFluid::ComponentSublimationPressure(int, double T, double& P, int& ierr) { return SublimationPressure(T, P, ierr); }

// Returns the limits for the property named by code and rates the state against them in ierr. An
// unrecognised code gets the equation's limits, which are loaded first.
int PureFluid::CheckLimits(const char* code, double T, double rho, double P, const double*, double& Tmin, double& Tmax, double& Dmax,
                           double& Pmax, int& ierr, std::string*)
{
    const std::string c = code != nullptr ? code : "";
    const bool eos = c == "EOS" || c == "eos";
    const bool stn = c == "STN" || c == "stn";
    GetEquationLimits(0, Tmin, Tmax, Dmax, Pmax);
    if (stn) {
        Tmin = surfaceTension != nullptr ? surfaceTension->Tmin : 0.0;
        Tmax = surfaceTension != nullptr ? surfaceTension->Tmax : 0.0;
        // Surface tension has no density or pressure ceiling, so these values only keep the tests
        // below from failing.
        Dmax = Pmax = 9.99e99;
    } else if (c == "ETA" || c == "eta" || c == "TCX" || c == "tcx") {
        // A model the fluid lacks has zero limits, so every state is out of range.
        TransportLimits limits;
        if (c[0] == 'E' || c[0] == 'e') {
            if (viscosity != nullptr) limits = viscosity->limits;
        } else if (conductivity != nullptr) {
            limits = conductivity->limits;
        }
        Tmin = limits.Tmin;
        Tmax = limits.Tmax;
        Dmax = limits.Dmax;
        Pmax = limits.Pmax;
    }
    double Pmelt = 0.0;
    bool meltComputed = false;
    // The melting line is evaluated only where it can matter: a pressure is given and the density
    // is either absent (about 0) or above that of the triple-point liquid.
    if (eos && (std::fabs(rho) < 1e-10 || rho > triplePointLiquidDensity) && T > Tmin && std::fabs(P) > 1e-10) {
        int e = 0;
        MeltingPressure(T, Pmelt, e);
        meltComputed = true;
    }
    // Separate marks for temperature (1), density (2) and pressure (4), with 16 for a solid
    // region. Positive marks are errors; negative ones are warnings for a moderate excess, up to
    // 1.5 Tmax or 2 Pmax.
    int t = 0, d = 0, p = 0;
    if (T < Tmin - 1e-10 && T != 0.0) {
        // T = 0 counts as not given, and a tiny positive pressure excuses a low temperature. For
        // surface tension a low temperature is only a warning.
        if (!(P > 1e-20 && P < 1e-10)) t = stn ? -1 : 1;
    } else if (T > 1.5 * Tmax) {
        t = 1;
    } else if (T > Tmax) {
        t = -1;
    }
    if (rho < 0.0 || rho > Dmax) d = 2;
    if (P < 0.0 || P > 2.0 * Pmax) p = 4;
    else if (P > Pmax + 1e-8) p = -4;
    // Overrides an earlier pressure mark, since lying beyond the melting line is the stronger
    // finding.
    if (meltComputed && Pmelt != 0.0 && P > Pmelt + 1e-4) p = 16;
    // Reached only if T passed the range test. Below the triple point a state is a warning, except
    // that water is liquid between the ice Ih and the high-pressure ice melting pressures, and a
    // pressure outside that band is an error.
    if (T < triplePointTemperature - 1e-10 && T > 0.0 && t == 0) {
        t = -16;
        if (casNumber == kFluidWaterCas && P != 0.0) {
            double Pih = 0.0, Phigh = 0.0;
            WaterMeltingPressure(T, Pih, Phigh);
            if (P < Pih || P > Phigh) t = 16;
        }
    }
    // One error makes the whole code positive, while the size still adds up all marks. T = 1.2
    // Tmax with P = 1.5 Pmax gives -5; T = 1.2 Tmax with rho above Dmax gives +3.
    const int sum = std::abs(t) + std::abs(d) + std::abs(p);
    if (t > 0 || d > 0 || p > 0) ierr = sum;
    else if (t < 0 || d < 0 || p < 0) ierr = -sum;
    else ierr = 0;
    return 0;
}

void PureFluid::GetLimits(const char* code, const double* x, double& Tmin, double& Tmax, double& Dmax, double& Pmax)
{
    // The equation's own limits without the state checks (the density solve
    // asks for them on every liquid start).
    if (code != nullptr && (std::strcmp(code, "EOS") == 0 || std::strcmp(code, "eos") == 0)) {
        GetEquationLimits(0, Tmin, Tmax, Dmax, Pmax);
        return;
    }
    int ierr = 0;
    // The three 1.0 values are a dummy state: just the limits are wanted, and the code for that
    // state is dropped.
    CheckLimits(code, 1.0, 1.0, 1.0, x, Tmin, Tmax, Dmax, Pmax, ierr, nullptr);
}

// Solves the density at T and P in the requested phase and stores the logarithm of the fugacity
// itself, not divided by P. The array belongs to the object and is overwritten by the next call. A
// failed solve or a fugacity that is not positive leaves kUndefinedValue. Fugacities fills from
// index 1, but the result goes to index 0.
const double* PureFluid::LnFugCoefArrayAtTP(const double*, double T, double P, bool liquid)
{
    const double one[2] = {0.0, 1.0};
    double rho = 0.0;
    int ierr = 0;
    DensityFromTP(T, P, one, liquid ? -1 : -2, 0, rho, ierr);
    lnFugacityArray_[0] = kUndefinedValue;
    if (ierr != 0) return lnFugacityArray_;
    double f[2] = {0.0, 0.0};
    Fugacities(T, rho, one, f);
    if (f[1] > 0.0) lnFugacityArray_[0] = std::log(f[1]);
    return lnFugacityArray_;
}

void WaterMeltingPressure(double T, double& Pih, double& Phigh)
{
    Pih = Phigh = 0.0;
    if (T > 251.165 && T <= 273.16) {
        int flag = 0;
        double p = 0.0;
        IceIhMeltingPressure(T, flag, p);
        if (flag == 0) Pih = 1000.0 * p;
    }
    // From here up an exponential replaces the ice correlation; at 637.8 K it gives about 12168
    // MPa, or 1.2168e7 kPa.
    if (T >= 637.8) {
        Phigh = 1000.0 * std::exp(0.00805246 * T + 4.27074);
    } else if (T >= 251.165) {
        int flag = 0, form = 0;
        double p = 0.0;
        HighPressureIceMeltingPressure(T, flag, form, p);
        if (flag == 0) Phigh = 1000.0 * p;
    }
}

double FluidIdealCp(double T, Fluid* fluid) { return fluid != nullptr ? fluid->IdealCp(T, nullptr) : 0.0; }

// Adds a null check and applies the low-density cutoff before the call, so it holds whatever kind
// of fluid the pointer refers to.
double FluidResidualPhi(Fluid* fluid, int itau, int idelta, double tau, double delta)
{
    if (fluid == nullptr || delta <= 1e-10 || fluid->form == nullptr) return 0.0;
    return fluid->ResidualPhi(itau, idelta, tau, delta, nullptr);
}
