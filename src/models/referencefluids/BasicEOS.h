#pragma once
// The one interface of every reference-fluid equation form: residual parts
// (Helmholtz, BWR, corresponding states), ideal-gas parts and the mixing
// model. Forms are owned by their fluid and keep per-object caches, so a form
// must not be evaluated from two threads at once.
#include <string>

class Fluid;
class PureEOS;

class BasicEOS {
public:
    virtual ~BasicEOS();

    // 1; the mixing model prepares itself here.
    virtual int Initialize();
    // Reads the form's section from a line-oriented fluid file; 0 here.
    virtual int ReadFile(const char* path);
    // tau^itau delta^idelta times the (itau, idelta) partial derivative of the
    // reduced residual Helmholtz energy; 0 here.
    virtual double ResidualPhi(int itau, int idelta, double tau, double delta, const double* extra);
    // ResidualPhi(0, j, ...) for j = 1..3 in r[j - 1], in one request.
    virtual void ResidualDeltaDerivatives(double tau, double delta, double (&r)[3]);
    // The form as a pure-fluid form, or null (the mixing models).
    virtual PureEOS* AsPure();
    virtual int GetReducingValues(const double* x, double& Tred, double& rhored);
    // Replaces T by tau and rho by delta; unchanged here.
    virtual void ReduceState(const double* x, double& T, double& rho);
    // The same reduced derivative of the ideal-gas part, at (T, rho); here the
    // owning fluid's ideal-gas form answers (0 without one).
    virtual double IdealPhi(int itau, int idelta, double T, double rho);
    // The form's compact section: every value after one blank, reals with 12
    // significant digits; "" here.
    virtual std::string WriteRecord() const;
    // Reads the compact section at the cursor and returns the cursor after it;
    // null here (no compact reader).
    virtual const char* ReadRecord(const char* cursor);

    Fluid* owner = nullptr;
    double Tmin = 0.0, Tmax = 0.0, Pmax = 0.0;
    double DmaxRead = 0.0, Dmax = 0.0;
    double R = 8.314472;
    double Tred = 0.0, rhored = 0.0;
    double Rreported = 8.314472;
    // Non-zero when the last read refused its section (a count beyond the
    // form's capacity, or one that is no count); nothing of such a section
    // is stored, and readMessage says why when the reader knows.
    int readStatus = 0;
    std::string readMessage;
};

// Status of a section whose counts exceed the form's capacities.
constexpr int kRecordOverCapacity = 3;
// Status of a section with a count that is no whole number within its range.
constexpr int kRecordBadCount = 4;
// What ReadFile answers for a section it refuses.
constexpr int kFileSectionRefused = -104;

class PureEOS : public BasicEOS {
public:
    PureEOS* AsPure() override { return this; }
    // tau = Tred/T and delta = rho/rhored.
    void ReduceState(const double* x, double& T, double& rho) override;
    virtual double IdealCp(double T);
    // Integral of Cp0 dT from the form's T0 to T.
    virtual double IdealEnthalpyIntegral(double T);
    // Integral of Cp0/T dT from the form's T0 to T.
    virtual double IdealEntropyIntegral(double T);
    // Critical point of a residual form; the ideal-gas forms write nothing.
    virtual int GetCriticalPoint(double& Tc, double& Pc, double& rhoc);

    int CriticalPointAdaptor(const double* ignored, double& Tc, double& Pc, double& rhoc, int* ignored2, char* ignored3);
    double ResidualPhiAdaptor(int itau, int idelta, double tau, double delta);
};

class MixEOS : public BasicEOS {
public:
    // Estimated critical point of the mixture at x; ierr 1 when a linear
    // rule or the defaults served. Always 0.
    virtual int GetCriticalPoint(const double* x, double& Tc, double& Pc, double& rhoc, int& ierr, std::string* message);
    // Partial derivatives in each mole fraction x[k] (k = 1..n, the others
    // held) of the reducing temperature, the reducing volume 1/rhored and the
    // reduced residual Helmholtz energy at fixed (tau, delta); false when the
    // model has none in closed form (nothing written then).
    virtual bool CompositionDerivatives(const double* x, double tau, double delta, double* dTred, double* dVred, double* dPhi);
};

// A real as the compact records write it: 12 significant digits in the
// general format, with a decimal point ("1." for one).
std::string FormatRecordReal(double value);
