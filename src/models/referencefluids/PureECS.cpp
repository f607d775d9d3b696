/*
 * Evaluates a fluid's residual Helmholtz energy by mapping (T, rho) to the reduced variables of a
 * reference fluid and querying that fluid's equation. ReadFile and ReadRecord gather a section in
 * local arrays and call Store only once every count is accepted; Store ends in Finish, which sets
 * the derived values. SetReferenceFluid must also have supplied a fluid, or ResidualPhi returns 0.
 * Each evaluation looks up the reference equation afresh, forms both shape factors and applies the
 * chain rule, keeping no results between calls.
 */
#include "models/referencefluids/PureECS.h"

#include <cmath>
#include <fstream>

#include "foundation/LineReaders.h"
#include "foundation/StringFunctions.h"
#include "models/referencefluids/PureFluid.h"
#include "models/referencefluids/RecordTokens.h"

namespace {

constexpr double kEcsGasConstant = 8.314472;
// Group order is thetaT, thetaD, phiT, phiD in this table, the names, the counts and the lists
// alike. The read buffers have kMaxThetaT columns per group, so no capacity may exceed that.
constexpr int kCapacity[4] = {PureECS::kMaxThetaT, PureECS::kMaxThetaD, PureECS::kMaxPhiT, PureECS::kMaxPhiD};
constexpr const char* kEcsCountNames[4] = {"ECS thetaT term count", "ECS thetaD term count", "ECS phiT term count",
                                           "ECS phiD term count"};

// Value and first two derivatives of sum c x^e over terms [from, n), in x.
void PowerSum(const PureECS::Term* terms, int from, int n, double x, double& v, double& d1, double& d2)
{
    for (int k = from; k < n; ++k) {
        const double c = terms[k].c, e = terms[k].e;
        // Results are added to what the caller preloaded. For c = 2, e = 3, x = 2: p = 8, so v
        // gains 16, d1 gains 24 and d2 gains 24.
        const double p = std::pow(x, e);
        v += c * p;
        // At zero density the quotients would divide by zero, so the derivatives stay as they
        // were; v is still updated.
        if (x != 0.0) {
            d1 += c * e * p / x;
            d2 += c * e * (e - 1.0) * p / (x * x);
        }
    }
}

}  // namespace

// The reference equation's reducing and critical values and its form.
struct PureECS::Reference {
    PureEOS* form = nullptr;
    double Tred = 0.0, rhored = 0.0, Tc = 0.0, rhoc = 0.0;
    bool known = false;  // a Helmholtz or BWR form
};

PureECS::~PureECS() { delete reference_; }

void PureECS::SetReferenceFluid(Fluid* fluid)
{
    // Without this exit, passing the fluid already held would delete it and keep a dangling
    // pointer.
    if (fluid == reference_) return;
    delete reference_;
    reference_ = fluid;
}

bool PureECS::ReferenceEquation(Reference& r) const
{
    // The cast also yields null for a null reference_, so a reference not yet set ends in false
    // here.
    auto* fluid = dynamic_cast<PureFluid*>(reference_);
    if (fluid == nullptr) return false;
    r.form = dynamic_cast<PureEOS*>(fluid->form);
    if (r.form == nullptr) return false;
    // The path follows the reference's own equation, not the word of this section.
    r.known = CStringStartsWith(fluid->eosWord.c_str(), "FE") || CStringStartsWith(fluid->eosWord.c_str(), "BWR");
    // Reducing and critical values are kept apart: ResidualPhi scales u and v with the former, the
    // shape factors use the latter.
    r.form->GetReducingValues(nullptr, r.Tred, r.rhored);
    double Pc0 = 0.0;
    r.form->GetCriticalPoint(r.Tc, Pc0, r.rhoc);
    return true;
}

PureECS::Shape PureECS::TemperatureShapeFactor(double T, double rho) const
{
    Shape s;
    Reference r;
    // The zero Shape returned here makes u zero in ResidualPhi, which then returns 0.
    if (T <= 0.0 || !ReferenceEquation(r) || r.Tc == 0.0 || Tc == 0.0 || rhoc == 0.0) return s;
    const double Tr = T / Tc, Dr = rho / rhoc, dw = omega - omega0;
    // Entries 0 and 1 are a constant and a ln(Tr) coefficient; their exponents are ignored and the
    // power terms start at index 2. Both are read even when nf < 2, which relies on Store zeroing
    // unused entries.
    double v = 1.0 + dw * (thetaT[0].c + thetaT[1].c * std::log(Tr));
    double dTr = dw * thetaT[1].c / Tr, dTr2 = -dw * thetaT[1].c / (Tr * Tr);
    PowerSum(thetaT, 2, nf, Tr, v, dTr, dTr2);
    double dDr = 0.0, dDr2 = 0.0;
    PowerSum(thetaD, 0, nfd, Dr, v, dDr, dDr2);
    const double scale = Tc / r.Tc;
    s.value = scale * v;
    // This is scale * dTr / Tc with Tc cancelled: for Tc = 400 and r.Tc = 200, 2 / 400 = 1 / 200.
    s.dT = dTr / r.Tc;
    s.dT2 = dTr2 / (r.Tc * Tc);
    s.dRho = scale * dDr / rhoc;
    s.dRho2 = scale * dDr2 / (rhoc * rhoc);
    return s;
}

PureECS::Shape PureECS::DensityShapeFactor(double T, double rho) const
{
    Shape s;
    Reference r;
    if (T <= 0.0 || !ReferenceEquation(r) || Tc == 0.0 || rhoc == 0.0 || Zc == 0.0) return s;
    const double Tr = T / Tc, Dr = rho / rhoc, dw = omega - omega0, z = Zc0 / Zc;
    // The factor z applies to the constant and logarithmic part only; the power sums are added
    // afterwards without it.
    double v = (1.0 + dw * (phiT[0].c + phiT[1].c * std::log(Tr))) * z;
    double dTr = z * dw * phiT[1].c / Tr, dTr2 = -z * dw * phiT[1].c / (Tr * Tr);
    PowerSum(phiT, 2, nh, Tr, v, dTr, dTr2);
    double dDr = 0.0, dDr2 = 0.0;
    PowerSum(phiD, 0, nhd, Dr, v, dDr, dDr2);
    const double scale = r.rhoc / rhoc;
    s.value = scale * v;
    s.dT = scale * dTr / Tc;
    s.dT2 = scale * dTr2 / (Tc * Tc);
    s.dRho = scale * dDr / rhoc;
    s.dRho2 = scale * dDr2 / (rhoc * rhoc);
    return s;
}

double PureECS::ResidualPhi(int itau, int idelta, double tau, double delta, const double*)
{
    if (delta <= 1e-10 || tau <= 0.0) return 0.0;
    // Packs the pair into one number: (0, 2) is 2, (1, 1) is 5, (2, 0) is 8. Third derivatives
    // such as (0, 3) return 0.
    const int order = itau * 4 + idelta;
    if (order != 0 && order != 1 && order != 2 && order != 4 && order != 5 && order != 8) return 0.0;
    Reference r;
    if (!ReferenceEquation(r)) return 0.0;
    // An unsupported reference form shows only in the energy, as a huge negative number; its
    // derivatives read 0.
    if (!r.known) return order == 0 ? -9.99e99 : 0.0;
    const double T = Tc / tau, rho = delta * rhoc;
    const Shape f = TemperatureShapeFactor(T, rho), h = DensityShapeFactor(T, rho);
    const double u = r.Tred * f.value / T, v = h.value * rho / r.rhored;
    if (u <= 0.0 || v <= 0.0) return 0.0;
    // Results come multiplied by u^i v^j, so the powers are divided out below: with u = 2, a(2, 0)
    // = 12 gives auu = 3.
    auto a = [&](int i, int j) { return r.form->ResidualPhiAdaptor(i, j, u, v); };
    if (order == 0) return a(0, 0);

    // Derivatives of the reference energy in (u, v) = (tau0, delta0).
    const double au = a(1, 0) / u, av = a(0, 1) / v;
    // Derivatives of u and v in T and rho (f and h have no cross derivative).
    const double T2 = T * T;
    const double uT = r.Tred * (T * f.dT - f.value) / T2, uR = r.Tred * f.dRho / T;
    const double vT = h.dT * rho / r.rhored, vR = (h.value + rho * h.dRho) / r.rhored;
    const double dTdtau = -T2 / Tc;
    switch (order) {
    // The product tau * dTdtau is -T: for Tc = 300 and tau = 1.5, T = 200 and 1.5 * (-133.3) =
    // -200.
    case 4: return tau * dTdtau * (au * uT + av * vT);
    case 1: return delta * rhoc * (au * uR + av * vR);
    default: break;
    }
    const double auu = a(2, 0) / (u * u), auv = a(1, 1) / (u * v);
    if (order == 2) {
        const double avv = a(0, 2) / (v * v);
        const double uRR = r.Tred * f.dRho2 / T, vRR = (2.0 * h.dRho + rho * h.dRho2) / r.rhored;
        const double aRR = auu * uR * uR + 2.0 * auv * uR * vR + avv * vR * vR + au * uRR + av * vRR;
        return delta * delta * rhoc * rhoc * aRR;
    }
    const double avv = a(0, 2) / (v * v);
    if (order == 5) {
        const double uTR = -r.Tred * f.dRho / T2, vTR = h.dT / r.rhored;
        const double aTR = auu * uT * uR + auv * (uT * vR + uR * vT) + avv * vT * vR + au * uTR + av * vTR;
        return tau * delta * dTdtau * rhoc * aTR;
    }
    // order (2, 0): d2/dtau2 = (T^2/Tc)^2 d2/dT2 + 2 T^3/Tc^2 d/dT.
    const double uTT = r.Tred * (f.dT2 / T - 2.0 * f.dT / T2 + 2.0 * f.value / (T2 * T)), vTT = h.dT2 * rho / r.rhored;
    const double aT = au * uT + av * vT;
    const double aTT = auu * uT * uT + 2.0 * auv * uT * vT + avv * vT * vT + au * uTT + av * vTT;
    // Since T = Tc / tau, the leading factors multiply to 1 and the result equals 2 T aT + T^2
    // aTT.
    return tau * tau * (T2 / (Tc * Tc)) * (2.0 * T * aT + T2 * aTT);
}

int PureECS::GetReducingValues(const double*, double& Tr, double& rhor)
{
    Tr = Tc;
    rhor = rhoc;
    return 0;
}

int PureECS::GetCriticalPoint(double& tc, double& pc, double& dc)
{
    tc = Tc;
    pc = Pc;
    dc = rhoc;
    return 0;
}

void PureECS::Store(const double* limits, const std::string& igWord, const std::string& file, const std::string& word,
                    const double* constants, const int* counts, const Term (*lists)[kMaxThetaT])
{
    Term* targets[4] = {thetaT, thetaD, phiT, phiD};
    // Entries past the count are cleared, so terms of an earlier, longer section cannot linger.
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < kCapacity[g]; ++k) targets[g][k] = k < counts[g] ? lists[g][k] : Term{};
    nf = counts[0];
    nfd = counts[1];
    nh = counts[2];
    nhd = counts[3];
    Tmin = limits[0];
    Tmax = limits[1];
    Pmax = limits[2];
    // WriteRecord writes DmaxRead, so a later change to Dmax alone does not reach the record.
    DmaxRead = Dmax = limits[3];
    referenceFile = file;
    referenceWord = word;
    omega0 = constants[0];
    Zc0 = constants[1];
    omega = constants[2];
    Tc = constants[3];
    Pc = constants[4];
    rhoc = constants[5];
    // Must come last: Finish derives Tred, rhored and Zc from the constants just stored.
    Finish(igWord);
}

void PureECS::Finish(const std::string& igWord)
{
    R = Rreported = kEcsGasConstant;
    Tred = Tc;
    rhored = rhoc;
    // A zero product gives Zc = 0, which DensityShapeFactor answers with a zero Shape instead of
    // dividing by it.
    Zc = rhoc * Tc != 0.0 ? Pc / (rhoc * kEcsGasConstant * Tc) : 0.0;
    if (auto* fluid = dynamic_cast<PureFluid*>(owner)) {
        // The ideal-gas word is kept by the owner, while the molar mass is taken from it.
        fluid->idealGasWord = igWord;
        molarMass = fluid->molarMass;
    }
}

const char* PureECS::ReadRecord(const char* text)
{
    TextCursor cursor(text);
    readStatus = 0;
    readMessage.clear();
    // Braced initialisers are evaluated left to right, so the four reads follow the record's
    // order.
    const double limits[4] = {RecordReal(cursor), RecordReal(cursor), RecordReal(cursor), RecordReal(cursor)};
    const std::string igWord = RecordWord(cursor);
    const int cas = RecordInt(cursor);
    const std::string file = RecordWord(cursor, 68);
    const std::string word = RecordWord(cursor);
    double constants[6];
    for (double& v : constants) v = RecordReal(cursor);
    int counts[4] = {};
    Term read[4][kMaxThetaT];
    for (int g = 0; g < 4; ++g) {
        // A refused count returns before Store, leaving the earlier equation in place with
        // readStatus and the message set.
        if (!RecordCount(kEcsCountNames[g], RecordReal(cursor), kCapacity[g], counts[g], readMessage)) {
            readStatus = kRecordBadCount;
            return cursor.position;
        }
        for (int k = 0; k < counts[g]; ++k) {
            read[g][k].c = RecordReal(cursor);
            read[g][k].e = RecordReal(cursor);
        }
    }
    referenceCas = cas;
    Store(limits, igWord, file, word, constants, counts, read);
    return cursor.position;
}

std::string PureECS::WriteRecord() const
{
    std::string out;
    auto real = [&out](double v) { (out += ' ') += FormatRecordReal(v); };
    auto integer = [&out](int v) { (out += ' ') += std::to_string(v); };
    for (double v : {Tmin, Tmax, Pmax, DmaxRead}) real(v);
    const auto* fluid = dynamic_cast<const PureFluid*>(owner);
    (out += ' ') += (fluid != nullptr && !fluid->idealGasWord.empty() ? fluid->idealGasWord : std::string("CPP"));
    // An attached reference supplies its own number; otherwise the one from the last accepted
    // record is written.
    integer(reference_ != nullptr ? reference_->casNumber : referenceCas);
    out.append(1, ' ').append(referenceFile).append(1, ' ').append(referenceWord);
    for (double v : {omega0, Zc0, omega, Tc, Pc, rhoc}) real(v);
    // Field and group order must match ReadRecord, which reads by position.
    const Term* lists[4] = {thetaT, thetaD, phiT, phiD};
    const int counts[4] = {nf, nfd, nh, nhd};
    for (int g = 0; g < 4; ++g) {
        integer(counts[g]);
        for (int k = 0; k < counts[g]; ++k) {
            real(lists[g][k].c);
            real(lists[g][k].e);
        }
    }
    return out;
}

int PureECS::ReadFile(const char* path)
{
    std::ifstream in(path);
    auto* fluid = dynamic_cast<PureFluid*>(owner);
    const std::string form = fluid != nullptr && !fluid->eosWord.empty() ? fluid->eosWord : "ECS";
    // An unopened file and a missing section both give -1.
    if (!in || !SeekFluidFileSection(in, "#EOS", form)) return -1;
    readStatus = 0;
    readMessage.clear();
    auto one = [&in]() { return ReadFluidFileValue(in); };
    // Takes the first word of the next non-comment line, drops the rest of that line and cuts the
    // word to length.
    auto word = [&in](size_t length) {
        SkipFluidFileComments(in);
        std::string w = ReadLineWord(in);
        SkipToNextLine(in);
        if (w.size() > length) w.resize(length);
        return w;
    };
    double limits[4];
    for (double& v : limits) v = one();
    const std::string igWord = word(3);
    const std::string file = word(68);
    const std::string refWord = word(3);
    double constants[6];
    for (double& v : constants) v = one();
    int counts[4] = {};
    Term read[4][kMaxThetaT];
    for (int g = 0; g < 4; ++g) {
        if (!RecordCount(kEcsCountNames[g], one(), kCapacity[g], counts[g], readMessage)) {
            readStatus = kRecordBadCount;
            // Distinct from -1: the section exists but a count was rejected, and the members keep
            // their values.
            return kFileSectionRefused;
        }
        for (int k = 0; k < counts[g]; ++k) {
            SkipFluidFileComments(in);
            read[g][k].c = ReadLineReal(in);
            read[g][k].e = ReadLineReal(in);
            SkipToNextLine(in);
        }
    }
    // No reference number is read from a file, so referenceCas keeps its previous value.
    Store(limits, igWord, file, refWord, constants, counts, read);
    return 0;
}
