/*
 * Adapts calls that name a component by index to functions that take the component record itself.
 * The enthalpy, entropy and heat capacity wrappers look the record up and give kUndefinedValue
 * when there is none, while the formation wrappers pass the index and the whole data on.
 */
#pragma once
// Older names of the gasification formation data and its evaluation, kept
// for their callers; each forwards to models/gaswater/gasification.
#include "foundation/Constants.h"
#include "models/gaswater/gasification/FormationData.h"
#include "models/gaswater/gasification/FormationProperties.h"

using GasificationRange = EnthalpyRange;

// The built-in formation data, read on construction.
class GasificationFormationData : public FormationData {
public:
    // The base part is complete before this body runs, so the reader can fill it in place.
    GasificationFormationData() { ReadFormationData(*this); }
    int ComponentCount() const { return componentCount; }
    // Null for an unknown component; otherwise the choice of range is left to SelectEnthalpyRange.
    const EnthalpyRange* FindCondensedEnthalpyRange(int kind, double T, int c) const
    {
        const FormationComponent* comp = Component(c);
        return comp != nullptr ? SelectEnthalpyRange(kind, T, *comp) : nullptr;
    }
};

inline double GasificationComponentEnthalpy(const FormationData& data, double T, int kind, int c)
{
    const FormationComponent* comp = data.Component(c);
    return comp != nullptr ? ComponentEnthalpy(T, kind, *comp) : kUndefinedValue;
}
inline double GasificationComponentEntropy(const FormationData& data, double T, int kind, int c)
{
    const FormationComponent* comp = data.Component(c);
    return comp != nullptr ? ComponentEntropy(T, kind, *comp) : kUndefinedValue;
}
inline double GasificationComponentCp(const FormationData& data, double T, int kind, int c)
{
    const FormationComponent* comp = data.Component(c);
    return comp != nullptr ? ComponentCp(T, kind, *comp) : kUndefinedValue;
}
// The index is not tested here, so the result for an unknown c is decided by
// ComponentFormationEnthalpy.
inline double GasificationFormationEnthalpy(int c, double T, const FormationData& data)
{
    return ComponentFormationEnthalpy(c, T, data);
}
inline double GasificationFormationGibbs(int c, double T, const FormationData& data)
{
    return ComponentFormationGibbsEnergy(c, T, data);
}
