/*
 * Turns the words of a package definition text into a configured package. The text comes from a
 * registry entry or a file; ReadAndFinish runs the reading, then the binding and estimator steps,
 * and adds context to errors on their way out. Reading passes through TOVReadPropertyPackage,
 * whose DefinitionTextReader acts on one keyword at a time and lets each section consume words up
 * to its end word. An include calls the same method again for the same package, so included
 * sections add to the properties and matrices already there. Word order matters, since phase links
 * and dependencies apply to the property named last.
 */
#include "properties/framework/PackageDefinitionReader.h"

#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/CLocale.h"
#include "foundation/KYRException.h"
#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "foundation/WordReader.h"
#include "platform/PathUtils.h"
#include "properties/framework/CObjectFactory.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "properties/framework/ReactorSection.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

constexpr int kNotFound = TOVPropertyPackage::kNotFound;
// Class ids from here on belong to the flash framework's factories; such an
// object is no property and must never be made with a package as context.
constexpr int32_t kFirstFlashClassId = 30000;

// Shared by all packages and read when a package finishes its set-up, so a new creator affects
// only packages set up after it is installed.
PureComponentEstimatorCreator gEstimatorCreator = nullptr;

Logger* PackageLogPackageDefinitionReader() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage"); }

void Debug(const std::string& message) { Logger::Write(message, PackageLogPackageDefinitionReader(), kLogDebug); }

// Each wrapper that catches an error and calls this again logs its own line, so one fault can
// appear several times with growing context.
[[noreturn]] void Fail(const std::string& message)
{
    Logger::Write(message, PackageLogPackageDefinitionReader(), kLogError);
    throw KYRException(message);
}

std::string IntText(int value) { return tov::CFormat("%d", value); }

// Steps after the text was read: bind, then the estimator.
void FinishSetup(TOVPropertyPackage& package)
{
    const bool debug = PackageLogPackageDefinitionReader()->Enabled(kLogDebug);
    if (debug) Debug("Calling InitializePropertyPackage");
    package.InitializePropertyPackage();
    if (debug) Debug("Calling newTOVPureComponentEstimator");
    if (gEstimatorCreator != nullptr) package.SetEstimator(gEstimatorCreator(package));
}

// Runs read() and the finishing steps, wrapping every error as the set-up
// reports it.
template <class Read>
void ReadAndFinish(TOVPropertyPackage& package, const std::string& name, Read read)
{
    // The outermost of the wrappers. If package X maps an unknown class P, the section fails with
    // "Factory for property P is not found", Run puts "Error in 'P': " in front, and this adds
    // "Failed to read pkg file X - ". Binding and estimator errors get the same prefix, but not
    // the part from Run.
    try {
        read();
        FinishSetup(package);
    } catch (const std::exception& e) {
        Fail(name.empty() ? "Failed to read Aggregate pkg file - " + std::string(e.what())
                          : "Failed to read pkg file " + name + " - " + e.what());
    } catch (...) {
        Fail("Unknown error in SetupPropertyPackage");
    }
}

int PhaseLinkOf(const std::string& phase)
{
    if (phase == "Vapour") return TOVProperty::kVapourPhase;
    if (phase == "Liquid") return TOVProperty::kLiquidPhase;
    if (phase == "Solid") return TOVProperty::kSolidPhase;
    if (phase == "Stable") return TOVProperty::kStablePhase;
    // ReadPhaseConnection takes a negative result as a phase word that sets no link; the match is
    // exact in case.
    return -1;
}

// One call of the package's reader over one text. The current word and the
// current property live here, for this call only.
class DefinitionTextReader {
public:
    DefinitionTextReader(TOVPropertyPackage& package, WordReader& reader, int depth)
        : package_(package), reader_(reader), depth_(depth), debug_(PackageLogPackageDefinitionReader()->Enabled(kLogDebug))
    {
    }

    void Run()
    {
        bool ended = false;
        // A text without END is accepted: at its end Next gives an empty word, which matches no
        // keyword, and the status then stops the loop.
        while (reader_.status != -1 && !ended) {
            try {
                const std::string word = Next();
                if (debug_) Debug("input = " + word);
                ended = Dispatch(word);
            } catch (const std::exception& e) {
                // Current() is the last word taken through words_, often one deep inside a
                // section. The component mapping and reaction sections are handed reader_ instead,
                // so an error there names the section's opening keyword.
                Fail("Error in '" + words_.Current() + "': " + e.what());
            } catch (...) {
                Fail("Error processing '" + words_.Current() + "'");
            }
        }
        if (debug_) Debug("Normal exit TOVReadPropertyPackage");
    }

private:
    std::string Next() { return words_.Next(); }
    bool NextInSection(std::string& word, const char* endWord) { return words_.NextInSection(word, endWord); }

    // True for "END".
    bool Dispatch(const std::string& word)
    {
        // Stops only the text it stands in; once an included text ends here, the including one
        // goes on behind the include name.
        if (word == "END") return true;
        if (word == "Include") {
            ReadInclude(Next());
        } else if (word == "DataSource") {
            // The value is read at every depth so that it is not taken for a keyword, but only the
            // outermost text may set it.
            const std::string value = Next();
            if (depth_ == 0) package_.SetDataSource(value);
        } else if (word == "PropertyPackageName") {
            const std::string value = Next();
            if (depth_ == 0) package_.SetPropertyPackageName(value);
        } else if (word == "PropertyPackageDescription") {
            std::string description;
            std::string part;
            while (NextInSection(part, "EndPkgDescription")) {
                description += part;
                // Each word gets one blank after it, so runs of blanks shrink to one and a
                // description that is not empty ends in a blank.
                description += ' ';
            }
            if (depth_ == 0) package_.SetPropertyPackageDescription(description);
        } else if (word == "PropertyPackagePhaseApplicability") {
            const std::string value = Next();
            if (depth_ == 0) package_.SetPropertyPackagePhaseApplicability(value);
        } else if (word == "PropertyPackageType") {
            // Taken from included texts too, unlike the name and description;
            // ReadPropertyPackageType settles how the types combine.
            package_.ReadPropertyPackageType(Next());
        } else if (word == "BeginComponentMapping") {
            if (TOVPureComponent* mapping = package_.GetCompoundMapping())
                mapping->ReadComponentMapping(reader_, PackageLogPackageDefinitionReader());
            else
                package_.SetCompoundMapping(std::make_unique<TOVPureComponent>(reader_, PackageLogPackageDefinitionReader()).release());
        } else if (word == "BeginStdEstimatorDatabaseMapping") {
            ReadEstimatorDatabaseMapping();
        } else if (word == "BeginPropertyMapping") {
            ReadPropertyMapping();
        } else if (word == "BeginMatrixAssociation") {
            ReadMatrixAssociation();
        } else if (word == "BeginReactionDefinition") {
            const int result = ReadReactorSection(reader_, package_);
            if (result != 0) Fail("Error in 'BeginReactionDefinition' section. return code = " + IntText(result));
        } else if (word == "BeginStdPropertyAssociation") {
            ReadStdPropertyAssociation();
        }
        return false;
    }

    // The same package reads the named entry's text one level deeper. An
    // unknown name or a text that does not exist would leave the package
    // silently incomplete, so both are errors.
    void ReadInclude(const std::string& name)
    {
        const PropPkgDesc* entry = PropPkgDescRegistry::Instance().FindByName(name);
        if (entry == nullptr) throw KYRException("Included package " + name + " is not registered");
        if (!entry->HasDefinitionText()) throw KYRException(DefinitionTextNotAvailableMessage(*entry));
        // The outermost text has depth 0, so depths 1 to 8 are read, and a text that includes
        // itself fails when depth 9 is asked for.
        if (depth_ + 1 > kMaxIncludeDepth)
            throw KYRException("Include nested deeper than " + IntText(kMaxIncludeDepth) + " levels");
        std::istringstream text(entry->GetDefinitionText());
        WordReader inner(text, nullptr);
        package_.TOVReadPropertyPackage(inner, depth_ + 1);
    }

    void ReadEstimatorDatabaseMapping()
    {
        std::string database;
        std::string source;
        while (NextInSection(database, "EndStdEstimatorDatabaseMapping")) {
            source = Next();
            // Empty only when the text has ended, so the half-read pair is dropped.
            if (source.empty()) break;
            package_.AppendObjectC(std::make_unique<TOVFSStringVariable>(database, source).release());
        }
    }

    void ReadPropertyMapping()
    {
        std::string word;
        while (NextInSection(word, "EndPropertyMapping")) {
            if (word == "BeginPhaseConnection") {
                ReadPhaseConnection();
                continue;
            }
            // Class names are tried before BeginDependency. A class mapped earlier is found again
            // instead of being created twice, which makes it the current property once more.
            const int index = CreatePropertyByClassName(package_, word);
            if (index != kNotFound) {
                currentProperty_ = package_.GetPropertyAt(index);
            } else if (word == "BeginDependency") {
                ReadDependency();
            } else {
                Fail("Factory for property " + word + " is not found");
            }
        }
    }

    void RequireCurrentProperty(const char* keyword) const
    {
        if (currentProperty_ == nullptr)
            throw KYRException(std::string(keyword) + " comes before any property class name");
    }

    void ReadPhaseConnection()
    {
        RequireCurrentProperty("BeginPhaseConnection");
        std::string phase;
        std::string name;
        while (NextInSection(phase, "EndPhaseConnection")) {
            if (!NextInSection(name, "EndPhaseConnection")) break;
            TOVProperty* linked = package_.GetPropertyByName(name);
            // A linked property may be named before its own mapping entry. It is created here
            // while currentProperty_ is left alone, so the lines that follow still belong to the
            // property that holds the link.
            if (linked == nullptr) {
                CreatePropertyByClassName(package_, name);
                linked = package_.GetPropertyByName(name);
            }
            // An unset link would leave the phase without its model.
            if (linked == nullptr) Fail("Factory for property " + name + " is not found");
            const int link = PhaseLinkOf(phase);
            if (link >= 0) currentProperty_->SetPhaseLink(link, linked);
        }
    }

    void ReadDependency()
    {
        // Only names are collected, with no lookup, so a dependency may name a property that is
        // mapped further on.
        RequireCurrentProperty("BeginDependency");
        std::string name;
        while (NextInSection(name, "EndDependency")) currentProperty_->AddDependencyName(name);
    }

    void ReadMatrixAssociation()
    {
        static constexpr const char* kEnd = "EndMatrixAssociation";
        std::string propertyName;
        std::string dataSet;
        while (NextInSection(propertyName, kEnd)) {
            if (!NextInSection(dataSet, kEnd)) break;
            int index = package_.GetPropertyIndex(propertyName);
            if (index == kNotFound) index = CreatePropertyByClassName(package_, propertyName);
            if (index == kNotFound)
                Fail("Property " + propertyName + " requested for aij attachment is not found");
            TOVProperty* property = package_.GetPropertyAt(index);

            int matrixIndex = -1;
            // Properties that name the same data set share one matrix. With entries P D F and Q D
            // F, P loads D and Q gets the same pointer; the second F still has to be read, or it
            // would be taken for the next property name.
            if (package_.FindMatrix(dataSet, matrixIndex)) {
                property->SetMatrix(package_.GetMatrixAt(matrixIndex));
                if (Next() == kEnd) break;
                continue;
            }
            std::unique_ptr<TOVInteractionMatrix> matrix(package_.NewInteractionMatrix());
            if (matrix == nullptr) Fail("Matrix " + dataSet + " requested for aij attachment is not found");
            matrix->SetDataSetName(dataSet);
            const std::string echoFile = Next();
            if (!matrix->ReadMatrix(dataSet, echoFile)) {
                const std::string fault = matrix->ReadFault();
                matrix.reset();
                Fail("Matrix " + dataSet + " requested for aij attachment is not found" +
                     (fault.empty() ? "" : ": " + fault));
            }
            // Up to here the unique_ptr frees the matrix on any failure; from here on it is handed
            // to the package and this method no longer frees it.
            TOVInteractionMatrix* attached = matrix.release();
            package_.AppendMatrix(attached);
            property->SetMatrix(attached);
            // An entry short of its echo-file word still ends the section.
            if (echoFile == kEnd) break;
        }
    }

    void ReadStdPropertyAssociation()
    {
        std::string standardName;
        std::string propertyName;
        while (NextInSection(standardName, "EndStdPropertyAssociation")) {
            if (!NextInSection(propertyName, "EndStdPropertyAssociation")) break;
            const int id = FindStdPropertyId(standardName);
            // An unknown standard name skips the pair, so its property class is not created on
            // this account.
            if (id < 0) continue;
            int index = package_.GetPropertyIndex(propertyName);
            if (index == kNotFound) index = CreatePropertyByClassName(package_, propertyName);
            // When the class is unknown as well, kNotFound is stored and the entry stays unset: a
            // missing standard property is logged, not treated as an error.
            package_.SetStdPropertyIndex(id, index);
        }
        CheckStandardProperties(package_);
        if (!package_.UpdateStandardPropertiesComplete() && debug_) Debug("Some standard props not loaded");
    }

    TOVPropertyPackage& package_;
    WordReader& reader_;
    const int depth_;
    const bool debug_;
    // Built from reader_, so it must stay declared after it: members are initialised in
    // declaration order.
    DefinitionWords words_{reader_};
    TOVProperty* currentProperty_ = nullptr;  // not owned
};

}  // namespace

std::string DefinitionWords::Next()
{
    std::string word;
    do {
        word = reader_.NextWord();
    } while (word.empty() && reader_.status != -1);
    // Keeps the last real word once the text has ended, so error messages still have one to name.
    if (!word.empty()) current_ = word;
    return word;
}

bool DefinitionWords::NextInSection(std::string& word, const char* endWord)
{
    // A word that is not empty counts even when the status is already -1, so the last word of a
    // text is not lost.
    word = Next();
    return !word.empty() && word != endWord;
}

std::string DefinitionTextNotAvailableMessage(const PropPkgDesc& entry)
{
    return "Definition text of package " + entry.PackageName() + " is not available: this build does not provide "
           "the package (its model is not part of this library)";
}

PureComponentEstimatorCreator SetPureComponentEstimatorCreator(PureComponentEstimatorCreator creator)
{
    return std::exchange(gEstimatorCreator, creator);
}

void SetupPropertyPackage(TOVPropertyPackage& package, const std::string& name, int id)
{
    if (PackageLogPackageDefinitionReader()->Enabled(kLogDebug)) Debug("Entering SetupPropertyPackage(\"" + name + "\")");
    PropPkgDescRegistry& registry = PropPkgDescRegistry::Instance();
    const PropPkgDesc* entry = id >= 1 ? registry.FindById(id) : registry.FindByName(name);
    // Fails outside ReadAndFinish, so this message goes out without the "Failed to read pkg file"
    // prefix; a registered entry without a text fails inside and gets it.
    if (entry == nullptr) {
        // An empty package would pass for a working one.
        const std::string message = "Unknown prop pkg: " + name + " " + IntText(id);
        Debug(message);
        Fail(message);
    }
    ReadAndFinish(package, name, [&] {
        if (!entry->HasDefinitionText()) throw KYRException(DefinitionTextNotAvailableMessage(*entry));
        std::istringstream text(entry->GetDefinitionText());
        WordReader reader(text, nullptr);
        if (PackageLogPackageDefinitionReader()->Enabled(kLogDebug)) Debug("Calling TOVReadPropertyPackage");
        package.TOVReadPropertyPackage(reader, 0);
    });
}

int CreatePropertyByClassName(TOVPropertyPackage& package, const std::string& className)
{
    if (className.empty()) return kNotFound;
    const int existing = package.GetPropertyIndex(className);
    if (existing != kNotFound) return existing;
    TOVProperty* property = package.CreatePropertyObject(className);
    if (property == nullptr) return kNotFound;
    package.AppendProperty(property);
    const int index = package.GetPropertyIndex(className);
    if (index != kNotFound) return index;
    // A class that names its objects otherwise is still found where it went.
    const int last = package.GetPropertyCount() - 1;
    // Compares pointers so that the last slot is reported only if it really holds the new object.
    return package.GetPropertyAt(last) == property ? last : kNotFound;
}

bool CheckStandardProperties(const TOVPropertyPackage& package)
{
    const bool debug = PackageLogPackageDefinitionReader()->Enabled(kLogDebug);
    bool complete = true;
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        // Goes through all entries rather than stopping at the first gap, so the debug log names
        // each missing id.
        if (package.GetStdPropertyIndex(id) != kNotFound) continue;
        complete = false;
        if (debug) Debug("Standard Property " + IntText(id) + " not loaded.");
    }
    return complete;
}

// --- TOVPropertyPackage: definition text reading ----------------------------

TOVPropertyPackage::TOVPropertyPackage(const std::string& name, int id) : TOVPropertyPackage()
{
    // The default constructor has completed by now, so an exception from set-up runs the
    // destructor on the partly filled package.
    SetupPropertyPackage(*this, name, id);
}

TOVPropertyPackage::TOVPropertyPackage(const std::string& name) : TOVPropertyPackage()
{
    // The name becomes a file name in the data folder; it must not lead out of it.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        Fail("Failed to read pkg file " + name + " - Invalid package definition file name");
    std::string path;
    GetTovDBPathStringFromConst(path, "dsc", name);
    path = tov::platform::ResolveCaseInsensitive(tov::platform::ToNativeSeparators(path));
    std::ifstream file;
    if (tov::platform::FileExists(path)) file.open(path, std::ios::binary);
    // Reading nothing would yield an empty package that passes for a working one.
    if (!file.is_open()) Fail("Failed to read pkg file " + name + " - Cannot open package definition file " + path);
    ReadAndFinish(*this, name, [&] {
        WordReader reader(file, nullptr);
        TOVReadPropertyPackage(reader, 0);
    });
}

void TOVPropertyPackage::TOVReadPropertyPackage(WordReader& reader, int depth)
{
    if (PackageLogPackageDefinitionReader()->Enabled(kLogDebug)) Debug("Entering TOVReadPropertyPackage");
    // Only the outermost text starts from an empty association table; clearing it in an include
    // would lose what was associated before the include line.
    if (depth == 0) ClearStdProperties();
    DefinitionTextReader(*this, reader, depth).Run();
}

void TOVPropertyPackage::ReadPropertyPackageType(const std::string& type)
{
    const uint8_t wasEquationOfState = equationOfState_;
    SetPropertyPackageType(type);
    // A later type can raise this flag but not clear it: if the outer text set it to 1 and the
    // type of an included text leaves it at 0, it goes back to 1.
    if (wasEquationOfState != 0) equationOfState_ = 1;
}

TOVProperty* TOVPropertyPackage::CreatePropertyObject(const std::string& className)
{
    const CObjectFactory* factory = CObjectFactoryRegistry::Instance().FindByName(className);
    // The class id is tested before the cast, because static_cast checks nothing. An id of 30000
    // or above gives null, the same answer as an unknown name, and CreatePropertyByClassName turns
    // both into kNotFound.
    if (factory == nullptr || factory->TypeId() >= kFirstFlashClassId) return nullptr;
    return static_cast<TOVProperty*>(factory->CreateInstance(this));
}

TOVInteractionMatrix* TOVPropertyPackage::NewInteractionMatrix()
{
    // The caller owns the result; ReadMatrixAssociation puts it in a unique_ptr at once.
    return new TOVInteractionMatrix(this, this, GetCompoundMapping());
}
