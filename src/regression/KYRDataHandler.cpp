/*
 * Turns the stream of start tags, text and end tags of a regression case into records of the case
 * object, and runs the actions the script asks for when their tags arrive. Attributes are acted on
 * at the start tag, while text is gathered and acted on at the next start or end tag. Both steps
 * depend on shared state: the name of the last started element and the current property set, data
 * set and experiment, so an element outside its parent record is mostly ignored. Numbers pass
 * through small readers that throw before a bad value is stored. A separate parser later lays out
 * the mixture rows, which are kept here as raw text.
 */
#include "regression/KYRDataHandler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/InputRules.h"
#include "foundation/WordTokenizer.h"
#include "regression/KYRRegressionRun.h"

namespace {

// A missing attribute reads as the empty text.
std::string Attribute(const char** attributes, const char* name)
{
    // The array alternates name and value and ends at a null name, hence the step of two. A null
    // array counts as having no attributes.
    for (const char** a = attributes; a != nullptr && a[0] != nullptr; a += 2)
        if (std::strcmp(a[0], name) == 0) return a[1] != nullptr ? a[1] : "";
    return {};
}

// The C library's conversions in the "C" locale: leading blanks skipped,
// conversion stops at the first unfit character, no number gives 0.
double Atof(const std::string& text) { return tov::CAtof(text.c_str()); }
long Atol(const std::string& text) { return tov::CAtol(text.c_str()); }

namespace rules = tov::input_rules;

// The refusal names the value as the file gave it, cut to a readable length.
[[noreturn]] void Refuse(const std::string& name, const std::string& text, const std::string& fault)
{
    // A text of 50 characters is shown as its first 40 followed by three dots, so a huge element
    // cannot flood the message.
    constexpr std::size_t kShown = 40;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    throw CaseFileFault(rules::Refusal(name, shown, fault));
}

// atof of a real of the given meaning, refused when it breaks its rule.
double Real(const std::string& text, const std::string& name)
{
    // The rule is tested on the converted number, not on the text: "12abc" is read as 12 and "abc"
    // as 0, and neither is refused for its spelling.
    const double value = Atof(text);
    if (const std::string fault = rules::FiniteFault(value); !fault.empty()) Refuse(name, text, fault);
    return value;
}

// Real, Temperature and Pressure keep the same signature so that GenerateCurve can pass any of
// them as the reader of an attribute.
double Temperature(const std::string& text, const std::string& name)
{
    const double value = Atof(text);
    if (const std::string fault = rules::TemperatureFault(value); !fault.empty()) Refuse(name, text, fault);
    return value;
}

double Pressure(const std::string& text, const std::string& name)
{
    const double value = Atof(text);
    if (const std::string fault = rules::PressureFault(value); !fault.empty()) Refuse(name, text, fault);
    return value;
}

// atoi of a 32-bit field: a value outside [lowest, highest] is refused, never
// wrapped.
int32_t Atoi(const std::string& text, const std::string& name, long lowest = INT32_MIN, long highest = INT32_MAX)
{
    // The value stays a long until it has been compared with the limits; the cast to 32 bits below
    // relies on that check.
    const long value = Atol(text);
    if (value < lowest || value > highest)
        Refuse(name, text, "must lie within " + tov::CFormat("%ld", lowest) + " and " + tov::CFormat("%ld", highest));
    return static_cast<int32_t>(value);
}

// atoi of a count: at most TOV_MAX_COUNT (a count of 0 or less asks for none).
int32_t CountAtoi(const std::string& text, const std::string& name)
{
    // Only the upper side is refused. A value below the 32-bit range is raised to INT32_MIN, so
    // the cast cannot turn a large negative count into a positive one.
    const long value = Atol(text);
    if (value > TOV_MAX_COUNT) Refuse(name, text, "is above the ceiling " + tov::CFormat("%ld", TOV_MAX_COUNT));
    return static_cast<int32_t>(std::max(value, static_cast<long>(INT32_MIN)));
}

// Every character a digit or one of + - . E e (the empty text too).
bool IsNumberText(const std::string& text)
{
    // This tests characters, not grammar: "1e-3" passes and so does "--", while "nan", "inf" or a
    // text with a blank in it fails.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    });
}

// The reals of a text separated by white space, each read as atof reads;
// at most TOV_MAX_COUNT of them.
std::vector<double> Reals(const std::string& text, const std::string& name)
{
    std::vector<double> values;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::strchr(" \t\r\n", text[i]) != nullptr) ++i;
        if (i >= text.size()) break;
        size_t end = i;
        while (end < text.size() && std::strchr(" \t\r\n", text[end]) == nullptr) ++end;
        // Tested before the push, so the list stops growing at the ceiling however long the text
        // is.
        if (values.size() == static_cast<size_t>(TOV_MAX_COUNT))
            Refuse(name, "of more than " + tov::CFormat("%ld", TOV_MAX_COUNT) + " values",
                   "is above the ceiling " + tov::CFormat("%ld", TOV_MAX_COUNT));
        // Each word is cut out and read alone, so a refusal shows the one bad value instead of the
        // whole list. The text "0 0.5 1" gives three values.
        values.push_back(Real(text.substr(i, end - i), name + " value"));
        i = end;
    }
    return values;
}

// The value of a fixed parameter is its value attribute, read whole: one
// missing (written as element text, say) or not a number read as 0 and the
// fit ran with that parameter at 0.
double FixedParameterValue(const std::string& text)
{
    const char* end = nullptr;
    // The end pointer marks where the conversion stopped. Trailing blanks and tabs are stepped
    // over, so "0.3 " is accepted, while "0.3x" stops at the x and is refused below.
    tov::CStrtod(text.c_str(), &end);
    while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
    if (text.empty())
        Refuse("SetParameterValue value", "(missing)",
               "must be given as the value attribute, as in <SetParameterValue ... value=\"0.3\"/>");
    if (end == text.c_str() || (end != nullptr && *end != '\0'))
        Refuse("SetParameterValue value", text, "is not a number");
    return Real(text, "SetParameterValue value");
}

// These four fields take one slot per component in ParseMixturePointRow, where their words are
// placed through the component indices of the data set.
bool IsVectorField(const std::string& name)
{
    return name == "molefractionV" || name == "molefractionL1" || name == "molefractionL2" || name == "Gamma";
}

// The start action of Variable, shared with SetParameterValue.
void ReadVariableAttributes(KYRRegressionVariable& v, const char** attributes, KYRPropertySet& set)
{
    // Each pair ties an attribute name to the field it fills. A missing attribute reads as empty
    // text and so writes 0, replacing whatever default the field had.
    for (const auto& [key, field] : {std::pair<const char*, int32_t*>{"i", &v.i},
                                     {"j", &v.j},
                                     {"pane", &v.k},
                                     {"type", &v.type},
                                     {"setid", &v.setid},
                                     {"ndim", &v.ndim},
                                     {"npar", &v.npar},
                                     {"ipar", &v.ipar}})
        *field = Atoi(Attribute(attributes, key), std::string("Variable ") + key);
    v.symmetric = Attribute(attributes, "symmetric") == "yes";
    // An absent or empty attribute adds no entry to its list, unlike the integer fields above,
    // which are written in every case.
    const auto appendText = [&](const char* name, std::vector<std::string>& list) {
        const std::string value = Attribute(attributes, name);
        if (!value.empty()) list.push_back(value);
    };
    appendText("strPropName", v.stringPropertyNames);
    appendText("strPropVal", v.stringPropertyValues);
    appendText("dblPropName", v.realPropertyNames);
    appendText("lngPropName", v.integerPropertyNames);
    const std::string real = Attribute(attributes, "dblPropVal");
    if (!real.empty()) v.realPropertyValues.push_back(Real(real, "Variable dblPropVal"));
    const std::string integer = Attribute(attributes, "lngPropVal");
    if (!integer.empty()) v.integerPropertyValues.push_back(Atoi(integer, "Variable lngPropVal"));
    // Several variables may share one property, so it is listed as a target once. A missing
    // Property counts as the empty name and is listed too. The TargetKYRThermo branch appends its
    // target without this check.
    v.property = Attribute(attributes, "Property");
    if (std::find(set.propertyTargets.begin(), set.propertyTargets.end(), v.property) == set.propertyTargets.end())
        set.propertyTargets.push_back(v.property);
}

// "no" clears, "yes" sets, anything else leaves the flag.
void SetYesNo(bool& flag, const std::string& text)
{
    if (text == "no") flag = false;
    if (text == "yes") flag = true;
}

}  // namespace

// The handler keeps a reference and fills the case in place, so the case must outlive it.
KYRDataHandler::KYRDataHandler(KYRRegressionCase& regressionCase) : case_(regressionCase) {}
KYRDataHandler::~KYRDataHandler() = default;

void KYRDataHandler::StartElement(const char* name, const char** attributes)
{
    // The pending text has to be handled first, because startElement overwrites element_, which
    // characters uses to decide where the text goes. This also means that a Run tag finds the text
    // before it already stored.
    Flush();
    startElement(name != nullptr ? name : "", attributes);
}

void KYRDataHandler::EndElement(const char*)
{
    // The tag name is not needed, since element_ still names the last started element. When a
    // parent closes after a child, textWanted_ is already false and nothing happens.
    Flush();
    textWanted_ = false;
}

void KYRDataHandler::Characters(const char* text, int length)
{
    // Text may arrive in several pieces, and each is appended by its length, with no reliance on a
    // terminator. Pieces of no length do not set gotText_, so an element without a single
    // character, white space included, never reaches characters.
    if (!textWanted_ || text == nullptr || length <= 0) return;
    text_.append(text, static_cast<size_t>(length));
    gotText_ = true;
}

void KYRDataHandler::Flush()
{
    if (textWanted_ && gotText_) {
        // Taken, not copied: one element's text may be many megabytes.
        std::string text = std::move(text_);
        // Characters with a meaning in markup are stored as underscores, so a component written as
        // "A&amp;B" is kept as "A_B". Names that are compared with stored text must match in that
        // form.
        for (char& c : text)
            if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'') c = '_';
        // Cleared before the call so that the same text is not acted on again if characters
        // throws.
        textWanted_ = false;
        characters(text);
    }
    textWanted_ = false;
    gotText_ = false;
    // A string that has been moved from has no guaranteed content, so it is emptied before the
    // next element appends to it.
    text_.clear();
}

// Looks only at the variables of the current property set, not at its fixed values. Var elements
// that follow a SetParameterValue therefore still change the last Variable, and a new property set
// yields null until its first one.
KYRRegressionVariable* KYRDataHandler::LastVariable() const
{
    if (propertySet_ == nullptr || propertySet_->variables.empty()) return nullptr;
    return propertySet_->variables.back().get();
}

// The list of fluids is empty until a Calculate element has been handled, so the index is checked
// and null returned. The pointer refers into that list and is meant for immediate use, since
// adding fluids may move them.
KYRExperimentFluid* KYRDataHandler::CurrentFluid() const
{
    if (experiment_ == nullptr) return nullptr;
    const int k = experiment_->currentFluid;
    if (k < 0 || k >= static_cast<int>(experiment_->fluids.size())) return nullptr;
    return &experiment_->fluids[k];
}

void KYRDataHandler::startElement(const std::string& name, const char** attributes)
{
    element_ = name;
    textWanted_ = false;
    // Text of an element not named here is dropped in Characters. A new element with text needs an
    // entry in this list as well as a branch in characters.
    static const char* const textElements[] = {
        "RegressionCaseName", "RegressionCaseNotes", "Property", "Function", "Component", "VarName", "VarType",
        "VarInitialValue", "VarNormalizationFactor", "ActiveConstraint", "VarMinimumValue", "VarMaximumValue", "Name",
        "Author", "Title", "Journal", "Weight", "ReportStyle", "ReportLocation", "Field", "ComponentVector",
        "ActiveSolutionVector", "InactiveSolutionVector", "ActiveGasVector", "PartialPressureComponent",
        "PhysicalPropertyName", "ObjectiveFunction", "ObjectiveFunctionPenaltyUnconverged",
        "ObjectiveFunctionPenaltyIncorrectPhases", "MixturePoint", "MixturePointUncertainty",
        "ExperimentReportLocation", "PackageHandle", "Calculate", "DataPoint", "Interpolate", "StartingFluid",
        "EndingFluid", "Phases", "Phase", "Properties", "SetProperty", "T", "P", "Fr", "H", "S", "Composition"};
    for (const char* t : textElements)
        if (name == t) textWanted_ = true;

    KYRPropertySet* set = propertySet_;
    if (name == "PropertySet") {
        if (case_.propertySets.size() >= static_cast<size_t>(TOV_MAX_COUNT))
            Refuse("PropertySet", "number " + std::to_string(case_.propertySets.size() + 1),
                   "is above the ceiling " + tov::CFormat("%ld", TOV_MAX_COUNT));
        // The sets are held through unique pointers, so the raw pointer taken below stays valid
        // when the list grows.
        case_.propertySets.push_back(std::make_unique<KYRPropertySet>(&case_));
        propertySet_ = case_.propertySets.back().get();
    } else if (name == "Function" && set != nullptr) {
        const std::string n = Attribute(attributes, "ncoefficient");
        // The value -12321 marks a missing coefficient count: "3" is stored as 3, and no attribute
        // as -12321.
        set->ncoefficient = n.empty() ? -12321 : Atoi(n, "Function ncoefficient");
        const std::string x = Attribute(attributes, "XQuotient");
        set->XQuotient = x.empty() ? 1.0 : Real(x, "Function XQuotient");
    } else if (name == "Component" && set != nullptr) {
        // The alias is stored at the start tag and the component name when its text is handled. An
        // absent alias is stored as empty text, so the two lists keep the same index as long as
        // each Component has text.
        set->aliases.push_back(Attribute(attributes, "Alias"));
    } else if (name == "CompareKYRThermo" && set != nullptr) {
        set->comparePackages.push_back(Attribute(attributes, "KYRThermo"));
    } else if (name == "TargetKYRThermo" && set != nullptr) {
        set->comparePackages.push_back(Attribute(attributes, "KYRThermo"));
        set->vapourPackages.push_back(Attribute(attributes, "KYRThermoVapor"));
        const std::string target = Attribute(attributes, "Target");
        if (!target.empty()) set->propertyTargets.push_back(target);
    } else if (name == "Variable" && set != nullptr) {
        auto v = std::make_unique<KYRRegressionVariable>();
        ReadVariableAttributes(*v, attributes, *set);
        set->variables.push_back(std::move(v));
    } else if (name == "SetParameterValue" && set != nullptr) {
        auto v = std::make_unique<KYRRegressionVariable>();
        ReadVariableAttributes(*v, attributes, *set);
        // A fixed parameter has the same start and final value. It goes to fixedValues, apart from
        // the variables, though its property has been added to the targets like theirs.
        v->initialValue = v->finalValue = FixedParameterValue(Attribute(attributes, "value"));
        v->name = Attribute(attributes, "name");
        set->fixedValues.push_back(std::move(v));
    } else if (name == "SetOptimizer" && set != nullptr) {
        // Only the attributes that are given overwrite a setting, so a second SetOptimizer changes
        // what it names and keeps the rest.
        const auto real = [&](const char* key, double& field) {
            const std::string value = Attribute(attributes, key);
            if (!value.empty()) field = Real(value, std::string("SetOptimizer ") + key);
        };
        const std::string method = Attribute(attributes, "method");
        if (!method.empty()) set->OptimizationMethod = method;
        real("variableTolerance", set->OptimizationVariableTolerance);
        real("functionTolerance", set->OptimizationFunctionTolerance);
        real("step", set->PerturbationStepSize);
        const std::string iterations = Attribute(attributes, "numberOfIterations");
        if (!iterations.empty()) {
            // A count read as a real and truncated; refused before the cast
            // when it is not finite, negative or above the ceiling.
            const double count = Atof(iterations);
            // The test is written as a negated range because every comparison with nan is false,
            // which makes nan fail here. Reading as a real lets "1e3" mean 1000, where an integer
            // conversion would stop at 1; "2.9" becomes 2.
            if (!(count >= 0.0 && count <= static_cast<double>(TOV_MAX_COUNT)))
                Refuse("SetOptimizer numberOfIterations", iterations,
                       "must be a number within 0 and " + tov::CFormat("%ld", TOV_MAX_COUNT));
            set->MaximumNumberOfIterations = static_cast<int32_t>(count);
        }
        const std::string schedule = Attribute(attributes, "schedule");
        if (!schedule.empty()) set->schedule = Atoi(schedule, "SetOptimizer schedule");
    } else if (name == "GenerateCurve" && set != nullptr) {
        KYRCurveRequest request;
        request.name = Attribute(attributes, "name");
        request.type = Attribute(attributes, "type");
        request.i = Attribute(attributes, "i");
        request.j = Attribute(attributes, "j");
        // The reader is a parameter so that pressure and temperature are held to their own rules,
        // while x0 and x1 only have to be finite.
        const auto real = [&](const char* key, double& field, double (*read)(const std::string&, const std::string&)) {
            const std::string value = Attribute(attributes, key);
            if (!value.empty()) field = read(value, std::string("GenerateCurve ") + key);
        };
        real("pressure", request.pressure, Pressure);
        real("temperature", request.temperature, Temperature);
        real("x0", request.x0, Real);
        real("x1", request.x1, Real);
        const std::string points = Attribute(attributes, "points");
        if (!points.empty()) request.points = CountAtoi(points, "GenerateCurve points");
        set->curveRequests.push_back(request);
    } else if (name == "ClearParameterValue" && set != nullptr) {
        set->clearedProperties.push_back(Attribute(attributes, "Property"));
    } else if (name == "DataFilter") {
        KYRDataFilter filter;
        filter.name = Attribute(attributes, "name");
        filter.componentName = Attribute(attributes, "componentName");
        const std::string min = Attribute(attributes, "min");
        if (!min.empty()) filter.min = Real(min, "DataFilter min");
        const std::string max = Attribute(attributes, "max");
        if (!max.empty()) filter.max = Real(max, "DataFilter max");
        // No end tag clears dataSet_, so a filter reaches the property set only while no DataSet
        // has been started.
        if (dataSet_ != nullptr)
            dataSet_->filters.push_back(filter);
        else if (set != nullptr)
            set->filters.push_back(filter);
    } else if (name == "DataSet" && set != nullptr) {
        set->dataSets.push_back(std::make_unique<KYRDataSet>(set));
        dataSet_ = set->dataSets.back().get();
        point_ = nullptr;
    } else if (name == "ThermodynamicConsistency" && dataSet_ != nullptr) {
        dataSet_->consistencyTest = true;
        const std::string type = Attribute(attributes, "type");
        if (!type.empty()) dataSet_->consistencyType = type;
        const std::string y = Attribute(attributes, "ydeviation");
        if (!y.empty()) dataSet_->ydeviation = Real(y, "ThermodynamicConsistency ydeviation");
        const std::string p = Attribute(attributes, "pdeviation");
        if (!p.empty()) dataSet_->pdeviation = Real(p, "ThermodynamicConsistency pdeviation");
    } else if (name == "Point" && dataSet_ != nullptr) {
        dataSet_->points.push_back(std::make_unique<KYRPoint>());
        point_ = dataSet_->points.back().get();
        // Only the columns listed in the case are read, and other attributes are ignored. The
        // entries follow the order of that list, not of the file, and an absent column leaves no
        // entry instead of a zero.
        for (const std::string& column : case_.pointColumns) {
            const std::string value = Attribute(attributes, column.c_str());
            if (!value.empty()) point_->push_back({column, Real(value, "Point " + column)});
        }
    } else if (name == "Run") {
        RunRegressionCase(case_);
    } else if (name == "Report") {
        WriteRegressionReport(case_);
    } else if (name == "CompareReport") {
        WriteCompareReport(case_);
    } else if (name == "PhysicalPropertyName" && dataSet_ != nullptr) {
        const std::string phase = Attribute(attributes, "phase");
        if (!phase.empty()) dataSet_->phase = phase;
    } else if (name == "ObjectiveFunction" && dataSet_ != nullptr) {
        const std::string modifier = Attribute(attributes, "modifier");
        if (!modifier.empty()) dataSet_->modifier = modifier;
    } else if (name == "SolubilityTestRange" && dataSet_ != nullptr) {
        const std::string key = Attribute(attributes, "KeyCompound");
        if (!key.empty()) dataSet_->keyCompounds[0] = key;
        const std::string z0 = Attribute(attributes, "z0");
        if (!z0.empty()) dataSet_->z0 = Real(z0, "SolubilityTestRange z0");
        const std::string z1 = Attribute(attributes, "z1");
        if (!z1.empty()) dataSet_->z1 = Real(z1, "SolubilityTestRange z1");
        const std::string points = Attribute(attributes, "points");
        if (!points.empty()) dataSet_->solubilityPoints = CountAtoi(points, "SolubilityTestRange points");
    } else if (name == "Experiment") {
        // Replaces and destroys the previous record, so a pointer obtained earlier from
        // Experiment() is no longer valid.
        experiment_ = std::make_unique<KYRExperiment>();
    } else if (name == "SetProperty" && experiment_ != nullptr) {
        experiment_->propertyPhases.push_back(Attribute(attributes, "Phase"));
    } else if (name == "CalculateExperiment" || name == "CalculateExperimentNoFlash") {
        // The last argument is true for CalculateExperiment and false for the NoFlash form. The
        // experiment pointer is null when no Experiment element has come before.
        CalculateExperiment(case_, experiment_.get(), name == "CalculateExperiment");
    }
}

// Routes the text by element_. The first chain stops at the first branch that fits, so the Var
// elements are tested before the broad data set branch. The experiment part after it is reached in
// every case, so an open data set does not hide experiment elements.
void KYRDataHandler::characters(const std::string& text)
{
    const std::string& e = element_;
    KYRPropertySet* set = propertySet_;
    KYRDataSet* data = dataSet_;
    KYRRegressionVariable* v = LastVariable();
    if (e == "RegressionCaseName") {
        case_.RegressionCaseName = text;
    } else if (e == "RegressionCaseNotes") {
        case_.RegressionCaseNotes = text;
    } else if (e == "ReportStyle") {
        case_.ReportStyle = text;
    } else if (e == "ReportLocation") {
        case_.ReportLocation = text;
    } else if (set != nullptr && (e == "Property" || e == "Function" || e == "Component")) {
        if (e == "Property") set->Property = text;
        if (e == "Function") set->Function = text;
        if (e == "Component") set->components.push_back(text);
    } else if (v != nullptr && e.rfind("Var", 0) == 0) {
        if (e == "VarName") v->name = text;
        // Replaces the number that the type attribute of Variable gave: "LONG" becomes 2, "STRING"
        // 1 and any other text 0.
        if (e == "VarType") v->type = text == "LONG" ? 2 : text == "STRING" ? 1 : 0;
        // Text with any other character, even a blank, leaves the start value undefined. The
        // factor and limits below have no such case and read text without a number as 0.
        if (e == "VarInitialValue") v->initialValue = IsNumberText(text) ? Real(text, e) : kUndefinedValue;
        if (e == "VarNormalizationFactor") v->normalizationFactor = Real(text, e);
        if (e == "VarMinimumValue") v->minimum = Real(text, e);
        if (e == "VarMaximumValue") v->maximum = Real(text, e);
    } else if (v != nullptr && e == "ActiveConstraint") {
        if (text == "yes") v->activeConstraint = true;
    } else if (data != nullptr) {
        if (e == "Name") data->Name = text;
        if (e == "Author") data->Author = text;
        if (e == "Title") data->Title = text;
        if (e == "Journal") data->Journal = text;
        if (e == "Weight") data->Weight = Real(text, e);
        // The order of the fields matters, because ParseMixturePointRow assigns slots and reads
        // the words of a row in that order.
        if (e == "Field") data->fields.push_back({IsVectorField(text) ? "v" : "s", text});
        if (e == "ComponentVector" || e == "ActiveSolutionVector" || e == "InactiveSolutionVector" ||
            e == "ActiveGasVector") {
            // ComponentVector collects the compounds of all four elements once each, in order of
            // first mention. The three role lists below keep every mention.
            if (!ContainsName(data->ComponentVector, text)) data->ComponentVector.push_back(text);
            if (e == "ActiveSolutionVector") data->ActiveSolutionVector.push_back(text);
            if (e == "InactiveSolutionVector") data->InactiveSolutionVector.push_back(text);
            if (e == "ActiveGasVector") data->ActiveGasVector.push_back(text);
        }
        if (e == "PartialPressureComponent") data->PartialPressureComponent = text;
        if (e == "PhysicalPropertyName") data->PhysicalPropertyName = text;
        if (e == "ObjectiveFunction") data->ObjectiveFunction = text;
        if (e == "ObjectiveFunctionPenaltyUnconverged") SetYesNo(data->penalizeUnconverged, text);
        if (e == "ObjectiveFunctionPenaltyIncorrectPhases") SetYesNo(data->penalizeIncorrectPhases, text);
        // Rows stay as text here, since splitting them needs the component indices and the
        // complete list of fields.
        if (e == "MixturePoint") data->MixturePoint.push_back(text);
        if (e == "MixturePointUncertainty") data->MixturePointUncertainty.push_back(text);
    }

    KYRExperiment* x = experiment_.get();
    if (x == nullptr) return;
    if (e == "ExperimentReportLocation") {
        x->reportLocation = text;
    } else if (e == "PackageHandle") {
        x->packageHandle = Atoi(text, e);
    } else if (e == "Calculate") {
        // Two fluids are added, the starting one at index 0 and the ending one at index 1,
        // matching the values that StartingFluid and EndingFluid put in currentFluid.
        x->fluids.emplace_back();
        x->fluids.emplace_back();
    } else if (e == "DataPoint") {
        const int32_t n = CountAtoi(text, e);
        x->pointCount = n;
        x->positions.clear();
        // Spreads the points evenly from 0 to 1: a count of 5 gives a step of 0.25 and the
        // positions 0, 0.25, 0.5, 0.75 and 1. A count of 1 gives just 0 without dividing by zero,
        // and 0 or less gives none. The step is summed, so the last position can miss 1 by
        // rounding.
        const double step = n > 1 ? 1.0 / (n - 1) : 0.0;
        double position = 0.0;
        for (int k = 0; k < n; ++k) {
            x->positions.push_back(position);
            position += step;
        }
    } else if (e == "Interpolate") {
        // Takes the listed positions in place of any earlier ones, so the later of DataPoint and
        // Interpolate decides.
        x->positions = Reals(text, e);
        x->pointCount = static_cast<int32_t>(x->positions.size());
    } else if (e == "StartingFluid" || e == "EndingFluid") {
        x->currentFluid = e == "StartingFluid" ? 0 : 1;
    } else if (e == "Phases") {
        // The text ahead of the first child is flushed when that child starts, so the old list is
        // emptied before the new phases are added.
        x->phases.clear();
    } else if (e == "Phase") {
        x->phases.push_back(text);
    } else if (e == "Properties") {
        x->properties.clear();
    } else if (e == "SetProperty") {
        x->properties.push_back(text);
    } else if (e == "T" || e == "P" || e == "Fr" || e == "H" || e == "S" || e == "Composition") {
        KYRExperimentFluid* fluid = CurrentFluid();
        if (fluid == nullptr) return;
        if (e == "Composition") {
            // Values are appended, so a composition may be spread over several elements of the
            // same fluid.
            for (const double value : Reals(text, e)) fluid->composition.push_back(value);
            return;
        }
        const int id = e == "T" ? -2 : e == "P" ? -1 : e == "Fr" ? -5 : e == "H" ? 8 : 9;
        // Values and ids are parallel lists. The value is read before either list changes, so a
        // refused number leaves both at equal length. T of 300 followed by P of 101325 gives the
        // values 300, 101325 and the ids -2, -1.
        fluid->specificationValues.push_back(e == "T" ? Temperature(text, e) : e == "P" ? Pressure(text, e) : Real(text, e));
        fluid->specificationIds.push_back(id);
    }
}

// Works in two passes: the fields first fix the slot layout and the default values, then the words
// of the row are read into it. The index lists of the data set must be filled before the call,
// since their sizes decide how many slots and words there are.
KYRMixturePointRecord ParseMixturePointRow(const KYRDataSet& dataSet, const std::string& row, double defaultValue)
{
    KYRMixturePointRecord r;
    const int nc = dataSet.owner != nullptr ? static_cast<int>(dataSet.owner->components.size()) : 0;
    const int solution = static_cast<int>(dataSet.activeSolutionIndices.size() + dataSet.inactiveSolutionIndices.size());
    const int gases = static_cast<int>(dataSet.activeGasIndices.size());
    int32_t counter = 0;
    // Reserves a run of slots and records where it begins. With a count of zero the start is left
    // untouched, so the field counts as absent.
    const auto range = [&](int32_t& start, int count, double value) {
        if (count <= 0) return;
        start = counter;
        r.slots.insert(r.slots.end(), static_cast<size_t>(count), value);
        counter += count;
    };
    for (const KYRDataField& field : dataSet.fields) {
        const std::string& f = field.name;
        // A field of any name not handled here or below takes no slot, and no word of the row is
        // read for it.
        int32_t* scalar = f == "Temperature"        ? &r.temperature
                          : f == "Pressure"         ? &r.pressure
                          : f == "PartialPressure"  ? &r.partialPressure
                          : f == "PhysicalProperty" ? &r.physicalProperty
                                                    : nullptr;
        if (scalar != nullptr) {
            *scalar = counter++;
            r.slots.push_back(kUndefinedValue);
        } else if (f == "molefractionV") {
            range(r.vapourStart, nc, defaultValue);
        } else if (f == "molefractionL1") {
            range(r.liquid1Start, nc, defaultValue);
        } else if (f == "molefractionL2") {
            range(r.liquid2Start, nc, defaultValue);
        } else if (f == "Gamma") {
            range(r.gammaStart, nc, defaultValue);
        } else if (f == "MassFractionSolution") {
            range(r.massFractionSolutionStart, solution, defaultValue);
        } else if (f == "PartialPressureGas") {
            range(r.partialPressureGasStart, gases, kUndefinedValue);
        } else if (f == "LoadingActiveGasToActiveSolution") {
            range(r.loadingStart, gases, kUndefinedValue);
        }
    }

    std::string text = row;
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    // Carries the reading place from one word to the next, so words must be taken strictly in slot
    // order.
    size_t position = 0;
    const int count = static_cast<int>(r.slots.size());
    for (int c = 0; c < count;) {
        int32_t start = -12321;
        // Finds whether slot c lies in one of the per-component runs. With 3 components, fields
        // Temperature and molefractionL1, indices 0 and 2 and default 0, the row "300 0.4 0.6"
        // fills the slots as 300, 0.4, 0, 0.6.
        for (const int32_t s : {r.vapourStart, r.liquid1Start, r.liquid2Start, r.gammaStart}) {
            if (s != -12321 && c >= s && c < s + nc) {
                start = s;
                break;
            }
        }
        if (start != -12321) {
            for (const int32_t k : dataSet.componentIndices) {
                // The word is taken even when its index is out of range, which keeps the following
                // words in step with their slots.
                const double value = Real(WordTokenizer::NextWord(text, position), "MixturePoint value");
                if (k >= 0 && k < nc) r.slots[start + k] = value;
            }
            // Skips the whole run, including the slots of unlisted compounds, which keep the
            // default value.
            c = start + nc;
        } else {
            // Every other slot, including those of the solution and gas runs, takes exactly one
            // word.
            r.slots[c++] = Real(WordTokenizer::NextWord(text, position), "MixturePoint value");
        }
    }
    return r;
}
