/*
 * Gives equation forms their neutral answers, so a derived form overrides only what it can
 * calculate. Residual requests end in ResidualPhi, which returns 0 here, while ideal-gas requests
 * go through the owner to its idealForm. The pure forms add the step from T and rho to tau and
 * delta.
 */
#include "models/referencefluids/BasicEOS.h"

#include "foundation/CLocale.h"

#include "models/referencefluids/Fluid.h"

BasicEOS::~BasicEOS() = default;
int BasicEOS::Initialize() { return 1; }
int BasicEOS::ReadFile(const char*) { return 0; }
double BasicEOS::ResidualPhi(int, int, double, double, const double*) { return 0.0; }
PureEOS* BasicEOS::AsPure() { return nullptr; }

void BasicEOS::ResidualDeltaDerivatives(double tau, double delta, double (&r)[3])
{
    for (int j = 1; j <= 3; ++j) r[j - 1] = ResidualPhi(0, j, tau, delta, nullptr);
}

int BasicEOS::GetReducingValues(const double*, double& Tr, double& rhor)
{
    Tr = 0.0;
    rhor = 0.0;
    return 0;
}

void BasicEOS::ReduceState(const double*, double&, double&) {}

double BasicEOS::IdealPhi(int itau, int idelta, double T, double rho)
{
    // The comparison with this prevents endless recursion when the owner's ideal form is itself a
    // form that kept this default.
    if (owner == nullptr || owner->idealForm == nullptr || owner->idealForm == this) return 0.0;
    return owner->idealForm->IdealPhi(itau, idelta, T, rho);
}

int MixEOS::GetCriticalPoint(const double*, double& Tc, double& Pc, double& rhoc, int& ierr, std::string*)
{
    Tc = 300.0;
    Pc = 0.0;
    rhoc = 10.0;
    ierr = 1;
    return 0;
}

bool MixEOS::CompositionDerivatives(const double*, double, double, double*, double*, double*) { return false; }

std::string BasicEOS::WriteRecord() const { return ""; }
const char* BasicEOS::ReadRecord(const char*) { return nullptr; }

void PureEOS::ReduceState(const double*, double& T, double& rho)
{
    // Both arguments are overwritten, and a zero T or rhored gives 0 instead of a division by
    // zero. With Tred = 300, T = 150 becomes tau = 2.
    T = T != 0.0 ? Tred / T : 0.0;
    rho = rhored != 0.0 ? rho / rhored : 0.0;
}

double PureEOS::IdealCp(double) { return 0.0; }
double PureEOS::IdealEnthalpyIntegral(double) { return 0.0; }
double PureEOS::IdealEntropyIntegral(double) { return 0.0; }
int PureEOS::GetCriticalPoint(double&, double&, double&) { return 0; }

int PureEOS::CriticalPointAdaptor(const double*, double& Tc, double& Pc, double& rhoc, int*, char*)
{
    return GetCriticalPoint(Tc, Pc, rhoc);
}

double PureEOS::ResidualPhiAdaptor(int itau, int idelta, double tau, double delta)
{
    return ResidualPhi(itau, idelta, tau, delta, nullptr);
}

std::string FormatRecordReal(double value)
{
    std::string text = tov::CFormat("%.12g", value);
    // The general format prints 1 as "1", which becomes "1."; "1e+20", "inf" and "nan" already
    // contain a listed character and stay unchanged.
    if (text.find_first_of(".eEni") == std::string::npos) text += '.';
    return text;
}
