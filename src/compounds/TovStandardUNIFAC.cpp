/*
 * Answers as a model without parameters: loading and editing are refused, and estimates come back
 * as the missing marker. AddCompound stores nothing, so the compound list stays empty and LnGamma
 * has no mixture to work on.
 */
#include "compounds/TovStandardUNIFAC.h"

namespace {
constexpr double kMissing = -12321.0;
}

bool TovStandardUNIFAC::LoadParameters(const std::string&) { return false; }

double TovStandardUNIFAC::GroupVolumeSum(const std::string&) const { return kMissing; }
double TovStandardUNIFAC::GroupAreaSum(const std::string&) const { return kMissing; }
double TovStandardUNIFAC::JobackBoilingPoint(const std::string&) const { return kMissing; }
double TovStandardUNIFAC::JobackEnthalpyOfFormation(const std::string&) const { return kMissing; }
double TovStandardUNIFAC::JobackGibbsEnergyOfFormation(const std::string&) const { return kMissing; }

int TovStandardUNIFAC::JobackIdealGasCp(const std::string&, double out[4]) const
{
    // Every output is set before returning, so a caller that ignores the result still reads the
    // marker and not uninitialised values.
    for (int i = 0; i < 4; ++i) out[i] = kMissing;
    return -12321;
}

int TovStandardUNIFAC::FormationEnthalpyCoefficients(const std::string&, double out[3]) const
{
    for (int i = 0; i < 3; ++i) out[i] = kMissing;
    return -12321;
}

int TovStandardUNIFAC::FormationGibbsCoefficients(const std::string&, double out[3]) const
{
    for (int i = 0; i < 3; ++i) out[i] = kMissing;
    return -12321;
}

// Without group tables no structure parses.
bool TovStandardUNIFAC::AddCompound(const std::string&) { return false; }

void TovStandardUNIFAC::DeleteCompound(int index)
{
    // The range test keeps erase off an invalid iterator; with an empty list even index 0 is
    // ignored.
    if (index >= 0 && index < CompoundCount()) structures_.erase(structures_.begin() + index);
}

void TovStandardUNIFAC::ClearCompounds() { structures_.clear(); }

// The output array is left untouched, so callers must test the result before reading it.
bool TovStandardUNIFAC::LnGamma(double, const double*, double*) const { return false; }
bool TovStandardUNIFAC::SetInteractionParameter(int, int, int, double) { return false; }
double TovStandardUNIFAC::GetInteractionParameter(int, int, int) const { return kMissing; }
