/*
 * Manages the lifetime of a regression case and its property sets, gathers the case's messages,
 * and looks up names and point values. Name lookups ignore case and report a miss as -12321 or
 * false.
 */
#include "regression/KYRRegressionCase.h"

#include "foundation/StringFunctions.h"
#include "foundation/numerics/KYRObjectiveFunction.h"
#include "regression/KYRCorrelationModel.h"
#include "regression/KYRRegPack.h"

KYRDataSet::KYRDataSet(KYRPropertySet* owner) : owner(owner) {}
KYRDataSet::~KYRDataSet() = default;

KYRPropertySet::KYRPropertySet(KYRRegressionCase* owner) : owner(owner) {}

KYRPropertySet::~KYRPropertySet()
{
    // In the order the records depend on one another.
    variables.clear();
    fixedValues.clear();
    dataSets.clear();
    correlationModel.reset();
    regPack.reset();
}

KYRRegressionCase::KYRRegressionCase() = default;

KYRRegressionCase::~KYRRegressionCase()
{
    // In file order, each once: erasing from the front made a large case
    // quadratic.
    for (auto& set : propertySets) set.reset();
    propertySets.clear();
}

void KYRRegressionCase::Note(const std::string& text)
{
    if (!message.empty()) message += "\n";
    message += text;
}

// Failures go into message as well, so it holds notes and failures in the order they came.
void KYRRegressionCase::Fail(const std::string& text)
{
    Note(text);
    if (!failure.empty()) failure += "\n";
    failure += text;
}

int FindNameIndex(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (EqualNoCase(names[i], name)) return static_cast<int>(i);
    return -12321;
}

bool ContainsName(const std::vector<std::string>& names, const std::string& name)
{
    return FindNameIndex(names, name) != -12321;
}

// Indices follow the order of names, and a name without a match adds nothing. {"B", "X"} against
// {"A", "B"} gives {1} and false.
bool MapNamesToIndices(const std::vector<std::string>& names, const std::vector<std::string>& components,
                       std::vector<int32_t>& indices)
{
    indices.clear();
    for (const std::string& name : names)
        for (size_t i = 0; i < components.size(); ++i)
            if (EqualNoCase(components[i], name)) indices.push_back(static_cast<int32_t>(i));
    return indices.size() == names.size();
}

// The column must match in case, unlike in FindNameIndex, and the first match wins.
double PointValue(const KYRPoint& point, const std::string& column)
{
    for (const KYRPointValue& v : point)
        if (v.name == column) return v.value;
    return -12321.0;
}
