/*
 * Builds one property package out of several definitions and evaluates it through forwarding
 * properties. SetupAggregatePackage stores the member ids first, because the overridden reader
 * walks that table once the base definition has been read. Each member's text then goes through an
 * AlternateScriptReader, which changes the shared package in place: it adds properties and
 * matrices and sets the phase link of its own row. Evaluation later starts at an
 * AggregateProperty, which picks a link by the package's current phase type. Wrapping has to come
 * before linking, since the links are set on the wrappers.
 */
#include "properties/framework/AggregatePkg.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "compounds/ComponentMapping.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/CLocale.h"
#include "foundation/Constants.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "foundation/WordReader.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PackageDefinitionReader.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/ReactorSection.h"
#include "properties/framework/TOVInteractionMatrix.h"

TOV_REGISTER_CLASS(AggregateProperty, TOVProperty, TOVPropertyPackage, 0, 0);

namespace {

Logger* PackageLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage"); }

// One member script; the word being processed names the failing keyword.
class AlternateScriptReader {
public:
    // The row number serves as the index of the phase links this script sets, and its name is
    // matched against the phase names in the text. Row 1, for example, sets link 1 and answers to
    // "Liquid".
    AlternateScriptReader(WordReader& reader, TOVPropertyPackage& package, int r)
        : reader_(reader), package_(package), row_(r), phase_(GetPhaseLinkName(r))
    {
    }

    // Stops at the end of the input, at an empty word or at the end keyword. A failure in Dispatch
    // is logged and rethrown by Fail, so it ends the script at once; what earlier keywords added
    // to the package stays there.
    void Run()
    {
        while (reader_.status != -1) {
            const std::string word = Next();
            if (word.empty()) break;
            if (MatchKeyword("end", "END", word)) break;
            try {
                Dispatch(word);
            } catch (const std::exception& e) {
                Fail("Error in '" + words_.Current() + "': " + e.what());
            } catch (...) {
                Fail("Error processing '" + words_.Current() + "'");
            }
        }
    }

private:
    [[noreturn]] static void Fail(const std::string& message)
    {
        Logger::Write(message, PackageLog(), kLogError);
        throw KYRException(message);
    }

    std::string Next() { return words_.Next(); }
    bool NextInSection(std::string& word, const char* endWord) { return words_.NextInSection(word, endWord); }

    // The result is appended to the text already set, so members add up: with "X" present, a
    // Vapour member whose value is "Y" gives "X & Y(Vapour)".
    std::string Tag(const std::string& value) const { return " & " + value + "(" + phase_ + ")"; }

    // A word that matches no branch is dropped without an error, so sections this reader has no
    // use for pass by word by word.
    void Dispatch(const std::string& word)
    {
        if (MatchKeyword("datasource", "DATASOURCE", word)) {
            package_.SetDataSource(package_.GetDataSource() + Tag(Next()));
        } else if (MatchKeyword("propertypackagename", "PROPERTYPACKAGENAME", word)) {
            package_.SetPropertyPackageName(package_.GetPropertyPackageName() + Tag(Next()));
        } else if (MatchKeyword("propertypackagetype", "PROPERTYPACKAGETYPE", word)) {
            // The value is read and discarded, so that it is not dispatched as a keyword.
            Next();
        } else if (word == "BeginComponentMapping") {
            TOVPureComponent* mapping = package_.GetCompoundMapping();
            if (mapping == nullptr) throw KYRException("The package has no component mapping to merge into");
            MergeAlternateComponentMapping(*mapping, reader_);
        } else if (word == "BeginStdEstimatorDatabaseMapping") {
            ReadEstimatorDatabaseMapping();
        } else if (word == "BeginPropertyMapping") {
            ReadPropertyMapping();
        } else if (word == "BeginMatrixAssociation") {
            ReadMatrixAssociation();
        } else if (word == "BeginReactionDefinition") {
            // Turns the section's non-zero return code into an exception, so that Run reports it
            // like other failures.
            const int result = ReadReactorSection(reader_, package_);
            if (result != 0)
                throw KYRException("Error in 'BeginReactionDefinition' section. return code = " +
                                   tov::CFormat("%d", result));
        } else if (word == "BeginStdPropertyAssociation") {
            ReadStdPropertyAssociation();
        }
    }

    void ReadEstimatorDatabaseMapping()
    {
        std::string name;
        while (NextInSection(name, "EndStdEstimatorDatabaseMapping")) {
            // Read before the duplicate check: a name that is skipped still uses up its value, and
            // the next word is a name again.
            const std::string value = Next();
            if (value.empty()) break;
            // The first mapping of a name stays.
            if (package_.GetStdEstimatorDatabaseIndex(name) != TOVPropertyPackage::kNotFound) continue;
            package_.AppendObjectC(std::make_unique<TOVFSStringVariable>(name, value).release());
        }
    }

    // A plain word names a property and makes it current, and a phase connection block then
    // applies to that property. In row 1, "A BeginPhaseConnection Vapour B Liquid C
    // EndPhaseConnection" links A to C at index 1 and passes over B. A block that comes before the
    // first property name is read without effect.
    void ReadPropertyMapping()
    {
        std::string word;
        TOVProperty* current = nullptr;
        while (NextInSection(word, "EndPropertyMapping")) {
            if (word == "BeginPhaseConnection") {
                std::string phase;
                std::string name;
                while (NextInSection(phase, "EndPhaseConnection")) {
                    if (!NextInSection(name, "EndPhaseConnection")) break;
                    // The name is looked up at once, so the linked property must already be in the
                    // package when its connection is read.
                    if (current != nullptr && EqualNoCase(phase, phase_))
                        current->SetPhaseLink(row_, package_.GetPropertyByName(name));
                }
                continue;
            }
            // A property known from the base definition or from an earlier member is reused, so
            // members that name the same property share one object.
            if (TOVProperty* existing = package_.GetPropertyByName(word)) {
                current = existing;
                continue;
            }
            TOVProperty* created = package_.CreatePropertyObject(word);
            if (created == nullptr) throw KYRException("Class factory for property '" + word + "' is not found");
            package_.AppendProperty(created);
            current = created;
        }
    }

    void ReadMatrixAssociation()
    {
        static constexpr const char* kEnd = "EndMatrixAssociation";
        std::string propertyName;
        std::string matrixName;
        while (NextInSection(propertyName, kEnd)) {
            if (!NextInSection(matrixName, kEnd)) break;
            // Read without the end-word test, so the last pair may lack its third word: the pair
            // is still handled, and the check at the foot of the loop then ends the section.
            const std::string third = Next();
            TOVProperty* property = package_.GetPropertyByName(propertyName);
            if (property == nullptr)
                throw KYRException("Property " + propertyName + " requested for aij attachment not found");
            int index = -1;
            // A matrix already in the package under this name is shared and not read again; the
            // third word then has no effect.
            if (package_.FindMatrix(matrixName, index)) {
                property->AttachMatrix(package_.GetMatrixAt(index));
            } else {
                // Held by the unique_ptr until the read has succeeded, so that a throw on the way
                // frees it and the package does not get a half-read matrix.
                std::unique_ptr<TOVInteractionMatrix> matrix(package_.NewInteractionMatrix());
                if (matrix == nullptr) throw KYRException(matrixName);
                matrix->SetDataSetName(matrixName);
                if (!matrix->ReadMatrix(matrixName, third))
                    throw KYRException(matrix->ReadFault().empty() ? matrixName
                                                                   : matrixName + ": " + matrix->ReadFault());
                TOVInteractionMatrix* attached = matrix.release();
                package_.AppendMatrix(attached);
                property->AttachMatrix(attached);
            }
            if (third == kEnd) break;
        }
    }

    void ReadStdPropertyAssociation()
    {
        // Adds a fresh layer of aggregates for this member. If a row 0 member links V and a row 1
        // member then links L, the outer aggregate sends liquid to L, and vapour through the inner
        // aggregate to V.
        WrapStandardProperties(package_);
        std::string standardName;
        std::string propertyName;
        while (NextInSection(standardName, "EndStdPropertyAssociation")) {
            if (!NextInSection(propertyName, "EndStdPropertyAssociation")) break;
            const int id = FindStdPropertyId(standardName);
            // An unknown standard name is passed over; its property name has been read already, so
            // the pairs stay in step.
            if (id < 0) continue;
            TOVProperty* aggregate = package_.GetStdProperty(id);
            if (aggregate != nullptr) aggregate->SetPhaseLink(row_, package_.GetPropertyByName(propertyName));
        }
    }

    WordReader& reader_;
    TOVPropertyPackage& package_;
    const int row_;
    const std::string phase_;
    // Initialised from reader_, so it must stay declared after it.
    DefinitionWords words_{reader_};
};

}  // namespace

std::string GetPhaseLinkName(int r)
{
    // The position is the link index and the row of the member table. Scripts are matched against
    // these spellings, ignoring case, so a changed name would leave their phase connections
    // unmatched.
    static const char* const kNames[] = {"Vapour", "Liquid", "HeavyLiquid", "Aqueous", "Solid", "Stable"};
    return r >= 0 && r < 6 ? kNames[r] : "Undefined";
}

// The new index is the property count less one, so nothing may be appended between adding the
// aggregate and setting its table entry.
void WrapStandardProperties(TOVPropertyPackage& package)
{
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        // Fetched before the table entry moves; afterwards the id would give the aggregate itself,
        // which would then link to itself.
        TOVProperty* served = package.GetStdProperty(id);
        auto* aggregate = new AggregateProperty(&package, "Aggregate-" + GetStdPropertyName(id));
        package.AppendProperty(aggregate);
        // An id that nothing served still gets an aggregate, without links, so that a member
        // script can attach a property to it later.
        if (served != nullptr) {
            aggregate->SetPhaseLink(TOVProperty::kVapourPhase, served);
            aggregate->SetPhaseLink(TOVProperty::kLiquidPhase, served);
        }
        package.SetStdPropertyIndex(id, package.GetPropertyCount() - 1);
    }
}

// A failing script throws past the last message, so an "Entering" without its "Exiting" in the log
// marks the member that failed.
void ReadAlternatePkgScript(WordReader& reader, TOVPropertyPackage& package, int r)
{
    Logger::Write("Entering ReadAlternatePkgScript", PackageLog(), kLogInfo);
    AlternateScriptReader(reader, package, r).Run();
    Logger::Write("Exiting ReadAlternatePkgScript", PackageLog(), kLogInfo);
}

// --- package -------------------------------------------------------------------

AggregatePkg::AggregatePkg()
{
    // Until a table is stored, each slot reads as having no member.
    for (auto& row : members_) std::fill(std::begin(row), std::end(row), -1L);
}

long AggregatePkg::Member(int row, int k) const
{
    // An index out of range gives the same -1 as an empty slot, so callers cannot tell the two
    // apart.
    return row >= 0 && row < kPhaseRows && k >= 0 && k < kMembersPerRow ? members_[row][k] : -1L;
}

void AggregatePkg::SetupAggregatePackage(const std::string& definitionName, int type, const long* memberTable)
{
    typeCode_ = type;
    // Entry 23 goes to row 2, slot 3. A null table clears each slot, which leaves a package with
    // no members.
    for (int i = 0; i < kTableLength; ++i)
        members_[i / kMembersPerRow][i % kMembersPerRow] = memberTable != nullptr ? memberTable[i] : -1L;
    try {
        SetupPropertyPackage(*this, definitionName, type);
    } catch (const std::exception& e) {
        // The original exception type is lost here; the text is what reaches the caller.
        throw std::runtime_error(e.what());
    } catch (...) {
        Logger::Write("Unknown error in AggregatePkg creation", PackageLog(), kLogError);
        throw KYRException("Unknown error in AggregatePkg creation");
    }
    // Set after the read, because member scripts append their tags to the name while they are
    // read; this replaces the result. The data source keeps its tags.
    SetPropertyPackageName("Aggregate Pkg");
    // "Dual" is no equation-of-state type: setting it clears the flag.
    SetPropertyPackageType("Dual");
}

void AggregatePkg::TOVReadPropertyPackage(WordReader& reader, int depth)
{
    TOVPropertyPackage::TOVReadPropertyPackage(reader, depth);
    // Nested texts stop here, so the wrapping and the member scripts run once, after the outermost
    // text has been read in full.
    if (depth != 0) return;
    WrapStandardProperties(*this);
    PropPkgDescRegistry& registry = PropPkgDescRegistry::Instance();
    for (int r = 0; r < kPhaseRows; ++r)
        for (int k = 0; k < kMembersPerRow; ++k) {
            const long id = members_[r][k];
            // An empty slot does not end the row, so gaps are allowed. Members are read in row and
            // slot order, and a later one that links the same property and phase replaces the
            // earlier link.
            if (id < 0) continue;
            const PropPkgDesc* entry = registry.FindById(static_cast<int>(id));
            if (entry == nullptr) throw KYRException("Unknown property package with Id = " + tov::CFormat("%ld", id));
            // An entry without its text would add nothing and pass for a member.
            if (!entry->HasDefinitionText()) throw KYRException(DefinitionTextNotAvailableMessage(*entry));
            std::istringstream text(entry->GetDefinitionText());
            WordReader memberReader(text, nullptr);
            ReadAlternatePkgScript(memberReader, *this, r);
        }
}

// --- aggregate property ----------------------------------------------------------

void AggregateProperty::Bind()
{
    // A property linked for two phases is bound once for each link, as happens with one that has
    // just been wrapped under both Vapour and Liquid.
    for (TOVProperty* link : phaseLinks_)
        if (link != nullptr) link->Bind();
}

double AggregateProperty::CalculateScalar()
{
    if (package_ == nullptr) return kUndefinedValue;
    if (package_->GetPhaseType() != kUndefinedPhase) {
        TOVProperty* member = Member();
        return member != nullptr ? member->CalculateScalar() : kUndefinedValue;
    }
    // With the phase undefined both sides are evaluated, and the package's phase type is left as
    // it is for these calls.
    TOVProperty* vapour = phaseLinks_[kVapourPhase];
    TOVProperty* liquid = phaseLinks_[kLiquidPhase];
    const double V = vapour != nullptr ? vapour->CalculateScalar() : kUndefinedValue;
    const double L = liquid != nullptr ? liquid->CalculateScalar() : kUndefinedValue;
    // One missing side yields the other. When both are missing, L is itself the undefined value,
    // so that is what comes back.
    if (V == kUndefinedValue) return L;
    if (L == kUndefinedValue) return V;
    // The tolerance is absolute, in the property's own units: 1.00 and 1.05 give 1.025, while 1.0
    // and 2.0 count as disagreeing and give the undefined value.
    if (std::fabs(V - L) < 0.1) return (V + L) * 0.5;
    return kUndefinedValue;
}

double AggregateProperty::CalculateScalarDT()
{
    // Unlike CalculateScalar, the derivatives and vectors do not blend: with the phase undefined
    // they too use whatever link Member returns for that type.
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateScalarDT() : kUndefinedValue;
}

double AggregateProperty::CalculateScalarDT2()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateScalarDT2() : kUndefinedValue;
}

double* AggregateProperty::CalculateVector()
{
    // The member's own pointer is passed on without a copy, and callers must be ready for null.
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateVector() : nullptr;
}

double* AggregateProperty::CalculateVectorDT()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateVectorDT() : nullptr;
}

double* AggregateProperty::CalculateVectorDT2()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateVectorDT2() : nullptr;
}

double AggregateProperty::CalculateScalarDP()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateScalarDP() : kUndefinedValue;
}

double AggregateProperty::CalculateScalarDP2()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateScalarDP2() : kUndefinedValue;
}

double* AggregateProperty::CalculateVectorDP()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateVectorDP() : nullptr;
}

double* AggregateProperty::CalculateVectorDP2()
{
    TOVProperty* member = Member();
    return member != nullptr ? member->CalculateVectorDP2() : nullptr;
}

void AggregateProperty::CalculateFugacityDerivatives(double P, double T, const double* composition, int phaseType,
                                                     int mode, double* dPOut, double* dTOut,
                                                     double** compositionDerivativesOut, double* valueOut,
                                                     int* phaseTypeOut, double* zOut, double* dZdTOut,
                                                     double* dZdPOut, double* pressureTermOut)
{
    // The member is the one of the phase type before the call; it then sets
    // the phase type given.
    TOVProperty* member = Member();
    // Without a member the outputs are left untouched, so a caller cannot tell from them that
    // nothing was calculated.
    if (member == nullptr) return;
    member->CalculateFugacityDerivatives(P, T, composition, phaseType, mode, dPOut, dTOut, compositionDerivativesOut,
                                         valueOut, phaseTypeOut, zOut, dZdTOut, dZdPOut, pressureTermOut);
}

void AggregateProperty::SetActive(uint8_t active)
{
    // Goes to the links of each phase, not just the current one, because the phase type may change
    // between this call and an evaluation.
    for (TOVProperty* link : phaseLinks_)
        if (link != nullptr) link->SetActive(active);
}
