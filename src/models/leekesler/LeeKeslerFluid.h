#pragma once
// One of the two fluids of the Lee-Kesler corresponding-states equation: the
// simple fluid (index 0) or the n-octane reference fluid (index 1). It solves
// its equation for the reduced volume at (Tr, Pr) and derives Z, the
// departure functions and ln(f/P); each root index keeps the results of its
// last state, so the caloric and volumetric classes of one state share one
// root solution.

class LeeKeslerFluid {
public:
    // Results of one root index at one (Tr, Pr, omega).
    struct Slot {
        double keyTr = -12321.0;
        double keyPr = -12321.0;
        double keyOmega = -12321.0;
        double Z = 0.0;
        double Vr = -12321.0;
        double hdep = 0.0;   // (H° - H)/(R Tc)
        double sdep = 0.0;   // (S° - S)/R
        double cvt = 0.0;    // (Cv - Cp°)/R
        double cpd = 0.0;    // (Cp - Cp°)/R
        double dPdT = 0.0;   // (dPr/dTr) at constant Vr
        double dPdV = 0.0;   // (dPr/dVr) at constant Tr
        double lnFugacityRatio = 0.0;  // ln(f/P)
        // Whether Vr solves the equation at (Tr, Pr): with neither trial a
        // root, Vr is where a trial stopped (an extremum of the isotherm), and
        // nothing made of it is a value of the model.
        bool root = true;
        // Whether Vr is the other trial's root because this kind's own trial
        // found none (the isotherm has no root of this kind there).
        bool borrowed = false;
    };

    explicit LeeKeslerFluid(int fluidIndex);

    // Fills the slot of root r (0 vapour-like, 1 liquid-like); nothing for
    // another r or when the slot already holds this key.
    void Evaluate(double Tr, double Pr, double omega, int r);
    // Sets Vr of slot r by the two-trial root search.
    void SolveReducedVolume(double Tr, double Pr, int r);

    const Slot& Result(int r) const { return slots_[r == 1 ? 1 : 0]; }
    int FluidIndex() const { return fluidIndex_; }
    double CriticalReducedVolume() const { return vrc_; }

private:
    struct Trial {
        bool success = false;
        double Vr = 0.0;
        double F2 = 0.0;
    };
    Trial RunTrial(double Tr, double Pr, double rho) const;
    void Residual(double Tr, double Pr, double rho, double& F, double& dF, double& d2F) const;

    int fluidIndex_;
    const double* c_;  // b1 b2 b3 b4 c1 c2 c3 c4 d1 d2 beta gamma
    double vrc_;
    double B_ = 0.0, C_ = 0.0, D_ = 0.0;
    Slot slots_[2];
};
