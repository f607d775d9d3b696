// Look-ups of the package for property classes (by name at binding time,
// then by the stored index during evaluation), its configuration accessors
// and the fugacity-model tests of the flash framework. None of them throws;
// absence gives null or -12321.
#include <algorithm>
#include <string>

#include "compounds/ChemicalFamilies.h"
#include "compounds/TOVPureComponent.h"
#include "compounds/TOVVariables.h"
#include "foundation/Logger.h"
#include "foundation/StringFunctions.h"
#include "properties/framework/ObjPropVar.h"
#include "properties/framework/PkgConfig.h"
#include "properties/framework/PropertyServices.h"
#include "properties/framework/TOVInteractionMatrix.h"
#include "properties/framework/TOVProperty.h"
#include "properties/framework/RequiredConstants.h"
#include "properties/framework/TOVPropertyPackage.h"

namespace {

// Finds a package's properties, compounds and configuration, and judges whether constants its
// models need are lacking. Name look-ups made while a property binds are noted as partner edges;
// FindLackingConstantText later follows these edges and the phase links, and caches what it
// reached. Compounds are found through their CASN text. Configuration questions go to the active
// engine's settings, with the global ones as fallback. The flash tests look at the ln fugacity
// coefficient property together with its vapour and liquid links.
const std::string& UnknownText()
{
    // Kept in a static because CompoundStringValue returns a reference that must outlive the call.
    static const std::string text = kCompoundUnknownText;
    return text;
}

// The property's link (when set) passes the capability test too.
template <class Test>
bool ChainPasses(const TOVProperty& property, Test test)
{
    if (!test(property)) return false;
    // An absent link counts as passed, and a solid link is not looked at.
    for (int link : {TOVProperty::kVapourPhase, TOVProperty::kLiquidPhase}) {
        const TOVProperty* linked = property.GetPhaseLink(link);
        if (linked != nullptr && !test(*linked)) return false;
    }
    return true;
}


}  // namespace

// ---------------------------------------------------------------------------
// Properties

TOVProperty* TOVPropertyPackage::GetPropertyByName(const std::string& name) const
{
    return properties_.At(GetPropertyIndex(name));
}

// The caller's record stays good until the change count of the property list moves. A null result
// is kept as well, so an absent name is not searched for again. The record does not hold the name,
// so each name needs a record of its own.
TOVProperty* TOVPropertyPackage::GetPropertyByNameKept(const std::string& name, KeptPropertyLookup& kept) const
{
    // While a property binds, a look-up also records a partner: the walk runs.
    if (bindingProperty_ >= 0) return GetPropertyByName(name);
    if (!kept.known || kept.changes != properties_.Changes()) {
        kept.property = GetPropertyByName(name);
        kept.changes = properties_.Changes();
        kept.known = true;
    }
    return kept.property;
}

// Names match without regard to case, and the first match wins. The const look-up has a side
// effect: while a property binds, the property found is noted as its partner.
int TOVPropertyPackage::GetPropertyIndex(const std::string& name) const
{
    for (int i = 0; i < properties_.Count(); ++i)
        if (EqualNoCase(properties_.At(i)->Name(), name)) {
            if (bindingProperty_ >= 0) NotePartner(i);
            return i;
        }
    return kNotFound;
}

// Must be called only while bindingProperty_ is not negative, since that value is used as a vector
// position. A property is not its own partner, and repeated look-ups leave a single edge.
void TOVPropertyPackage::NotePartner(int index) const
{
    if (index < 0 || index == bindingProperty_) return;
    if (partnerEdges_.size() <= static_cast<size_t>(bindingProperty_))
        partnerEdges_.resize(static_cast<size_t>(bindingProperty_) + 1);
    std::vector<int>& edges = partnerEdges_[static_cast<size_t>(bindingProperty_)];
    if (std::find(edges.begin(), edges.end(), index) == edges.end()) edges.push_back(index);
    // The emptied vector no longer matches the property count, which makes FindLackingConstantText
    // reset all three of its caches.
    reachedKnown_.clear();
}

// Answers for the whole package and remembers the result. It is worked out again when the
// constants stamp, the property count, the compound count or the number of declarations differs
// from the remembered one; anything else that could alter the result must move one of these.
bool TOVPropertyPackage::NothingLacks() const
{
    const int count = properties_.Count();
    const int compounds = GetCompoundCount();
    const uint32_t declarations = RequiredConstants::DeclarationCount();
    if (nothingLacksStamp_ == constantsStamp_ && nothingLacksShape_[0] == count && nothingLacksShape_[1] == compounds &&
        nothingLacksDeclarations_ == declarations)
        return nothingLacks_;
    bool none = true;
    // One lacking property settles the answer, so the loop stops there.
    for (int p = 0; p < count && none; ++p) {
        TOVProperty* property = properties_.At(p);
        RequiredConstants* required = property != nullptr ? property->Requirements() : nullptr;
        if (required != nullptr && required->FirstLacking(*this, nullptr, compounds) >= 0) none = false;
    }
    nothingLacks_ = none;
    nothingLacksStamp_ = constantsStamp_;
    nothingLacksShape_[0] = count;
    nothingLacksShape_[1] = compounds;
    nothingLacksDeclarations_ = declarations;
    return none;
}

// Returns the text for the first lack found, or an empty text. The property and its partners are
// judged first, then the phase links through nested look-ups. The flag entryLocal is written only
// when a lack is found, so the caller must set it beforehand.
std::string TOVPropertyPackage::FindLackingConstantText(int index, const double* x, int n, bool* entryLocal,
                                                        int phaseType) const
{
    const int count = properties_.Count();
    // The package-wide answer spares the walk in the usual case where no constant is lacking.
    if (index < 0 || index >= count || NothingLacks()) return {};
    // The sizes differ after NotePartner has cleared the first cache or when the property count
    // has changed. All three are renewed together because they share their positions.
    if (reachedKnown_.size() != static_cast<size_t>(count)) {
        reachedKnown_.assign(static_cast<size_t>(count), 0);
        reachedCache_.assign(static_cast<size_t>(count), {});
        linkedCache_.assign(static_cast<size_t>(count), {});
    }
    std::vector<int>& reached = reachedCache_[static_cast<size_t>(index)];
    std::vector<std::pair<int, int>>& linked = linkedCache_[static_cast<size_t>(index)];
    if (reachedKnown_[static_cast<size_t>(index)] == 0) {
        // Every property the read's own reaches through the partners looked
        // up while binding, itself first; only those that declare constants.
        std::vector<int> stack{index};
        std::vector<uint8_t> seen(static_cast<size_t>(count), 0);
        // Properties are marked when pushed, not when popped, so partners that refer to each other
        // end the walk and none is entered twice.
        seen[static_cast<size_t>(index)] = 1;
        reached.clear();
        linked.clear();
        while (!stack.empty()) {
            // The last one pushed is visited first: if property 0 has partners 1 and 2, and these
            // have none, the order is 0, 2, 1. That order decides which lack is reported when
            // there are several.
            const int p = stack.back();
            stack.pop_back();
            const TOVProperty* property = properties_.At(p);
            // A property without requirements is left out of the list, but its links and partners
            // are still followed below.
            if (property != nullptr && property->Requirements() != nullptr) reached.push_back(p);
            // A dispatcher's per-phase classes are no partners looked up while
            // binding; each is judged when a read is of its phase.
            for (int phase = 0; property != nullptr && phase < TOVProperty::kPhaseLinkCount; ++phase)
                if (const TOVProperty* link = property->GetPhaseLink(phase))
                    for (int q = 0; q < count; ++q)
                        if (properties_.At(q) == link && q != p) {
                            // The phase is stored beside the position, so the cached list serves
                            // reads of any phase and the choice is made at the read.
                            linked.emplace_back(phase, q);
                            break;
                        }
            // The walk does not go past a property that judges its partners itself. The size test
            // is needed because partnerEdges_ grows only as far as the highest property that noted
            // a partner.
            if (property == nullptr || property->JudgesPartners() || static_cast<size_t>(p) >= partnerEdges_.size())
                continue;
            for (int q : partnerEdges_[static_cast<size_t>(p)])
                if (q >= 0 && q < count && seen[static_cast<size_t>(q)] == 0) {
                    seen[static_cast<size_t>(q)] = 1;
                    stack.push_back(q);
                }
        }
        reachedKnown_[static_cast<size_t>(index)] = 1;
    }
    // kPackagePhaseType is a request for the package's current phase, so it is replaced before
    // anything is compared with it.
    const int phase = phaseType == kPackagePhaseType ? GetPhaseType() : phaseType;
    for (int p : reached) {
        TOVProperty* property = properties_.At(p);
        RequiredConstants* required = property != nullptr ? property->Requirements() : nullptr;
        if (required == nullptr || !required->AppliesTo(phase)) continue;
        const int i = required->FirstLacking(*this, x, n);
        if (i < 0) continue;
        // A null pointer means the caller does not want the flag.
        if (entryLocal != nullptr) *entryLocal = required->EntryLocal();
        return required->LackingText(*this, i, property->Name());
    }
    // linkDepth_ counts the nested look-ups in progress. The limit stops classes that link to each
    // other from recursing without end; at most four links are followed in a row.
    if (linked.empty() || linkDepth_ >= 4) return "";
    // Copied: the nested look-ups may grow the caches this refers to.
    const std::vector<std::pair<int, int>> links = linked;
    for (const auto& [linkPhase, q] : links) {
        // A read for every phase judges all links, any other only those of its own phase.
        if (phase != kEveryPhaseType && linkPhase != phase) continue;
        ++linkDepth_;
        std::string text = LackingConstantText(q, x, n, entryLocal, phaseType);
        --linkDepth_;
        if (!text.empty()) return text;
    }
    return "";
}

// An index outside the compound list gives an empty text, the same answer as a compound that lacks
// nothing.
std::string TOVPropertyPackage::LackingConstantTextForCompound(int i) const
{
    const int n = GetCompoundCount();
    if (i < 0 || i >= n) return "";
    // The judge a flash entry runs on its feed, for a feed of compound i alone.
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    x[static_cast<size_t>(i)] = 1.0;
    return LackingConstantTextForId(kStdLnFugacityCoefficient, x.data(), n, nullptr, kEveryPhaseType);
}

// A null property and one without a matrix share this text, which puts them into one group of the
// matrix name index.
std::string TOVPropertyPackage::PropertyMatrixName(const TOVProperty* property)
{
    const TOVInteractionMatrix* matrix = property != nullptr ? property->GetMatrix() : nullptr;
    return matrix != nullptr ? matrix->GetMatrixName() : std::string("NoMatrixAttached");
}

// Unlike property names, mapping names are compared exactly, including case.
int TOVPropertyPackage::GetStdEstimatorDatabaseIndex(const std::string& name) const
{
    for (int i = 0; i < mappings_.Count(); ++i)
        if (mappings_.At(i)->name == name) return i;
    return kNotFound;
}

// ---------------------------------------------------------------------------
// Compounds

int TOVPropertyPackage::GetStringConstantIndex(const std::string& name) const
{
    if (compoundMapping_ == nullptr) return kNotFound;
    const int index = compoundMapping_->GetStringIndex(name);
    // Any negative index becomes kNotFound, so callers can test for that one value.
    return index >= 0 ? index : kNotFound;
}

// The result refers to text owned by the compound or to a static, so it must not be held beyond
// the life of the compound.
const std::string& TOVPropertyPackage::CompoundStringValue(int k, int i) const
{
    const TOVPureComponent* compound = compounds_.At(i);
    if (compound == nullptr) return UnknownText();
    // StringPropertyAt gives the compound's default variable outside its table.
    return compound->StringPropertyAt(k).value;
}

int TOVPropertyPackage::FindCompoundByCasn(const std::string& cas) const
{
    // Without a CASN variable every compound would answer with its default
    // text, so a search for "Unknown" would match them all.
    const int k = GetStringConstantIndex("CASN");
    if (k == kNotFound) return kNotFound;
    for (int c = 0; c < compounds_.Count(); ++c)
        if (CompoundStringValue(k, c) == cas) return c;
    return kNotFound;
}

// Relies on water being row 0 of the special compound table.
int TOVPropertyPackage::GetWaterIndex() const { return FindCompoundByCasn(GetKnownCompoundCAS(0)); }

void TOVPropertyPackage::ResolveCompoundIndicesByCasn(std::span<const TovCasnSlot> pairs) const
{
    // Slots are cleared before the first possible return, so a package without CASN leaves
    // kNotFound in them instead of positions from an earlier call.
    for (const TovCasnSlot& pair : pairs)
        if (pair.slot != nullptr) *pair.slot = kNotFound;
    const int k = GetStringConstantIndex("CASN");
    if (k == kNotFound) return;
    for (int c = 0; c < compounds_.Count(); ++c) {
        const std::string& cas = CompoundStringValue(k, c);
        // The search goes on after a match. If compounds 1 and 4 carry the same text, the slot
        // ends at 4, whereas FindCompoundByCasn answers 1.
        for (const TovCasnSlot& pair : pairs)
            if (pair.slot != nullptr && pair.cas == cas) *pair.slot = c;
    }
}

void TOVPropertyPackage::ResolveCompoundIndicesByCasnTable(std::span<const TovCasnTableEntry> table) const
{
    // An entry with a slot but no CAS text is cleared here and then passed over, so it ends as
    // kNotFound.
    for (const TovCasnTableEntry& entry : table)
        if (entry.slot != nullptr) *entry.slot = kNotFound;
    const int k = GetStringConstantIndex("CASN");
    if (k == kNotFound) return;
    for (int c = 0; c < compounds_.Count(); ++c) {
        const std::string& cas = CompoundStringValue(k, c);
        for (const TovCasnTableEntry& entry : table)
            if (entry.slot != nullptr && entry.cas != nullptr && cas == entry.cas) *entry.slot = c;
    }
}

// ---------------------------------------------------------------------------
// Configuration

void TOVPropertyPackage::CreatePkgConfigs(PkgConfig& globalEngine0, PkgConfig& globalEngine2)
{
    // Each configuration is tied to the global one of its engine and to this package as owner.
    // Calling this again destroys the earlier objects, so pointers taken from GetPkgConfig must
    // not be kept across it.
    config0_ = std::make_unique<PkgConfig>(&globalEngine0, this);
    config2_ = std::make_unique<PkgConfig>(&globalEngine2, this);
}

void TOVPropertyPackage::SwapPkgConfigs(TOVPropertyPackage& other)
{
    if (&other == this) return;
    std::swap(config0_, other.config0_);
    std::swap(config2_, other.config2_);
    tov::NotePkgConfigChange();
    // The exchanged configurations still name their former package as owner, so both sides are set
    // again. A package may have none yet, hence the null test.
    for (TOVPropertyPackage* package : {this, &other})
        for (PkgConfig* engine : {package->config0_.get(), package->config2_.get()})
            if (engine != nullptr) engine->SetOwner(package);
}

// Only engines 0 and 2 exist here. Null is also the answer before the configurations are created,
// as there is no fallback to the global ones.
PkgConfig* TOVPropertyPackage::GetPkgConfig(int engine) const
{
    if (engine == 0) return config0_.get();
    if (engine == 2) return config2_.get();
    return nullptr;
}

// Any active configuration other than 2 is treated as 0. The global configuration of the same
// engine steps in when the package has none, so a reference can always be given.
const PkgConfig& TOVPropertyPackage::ActivePkgConfig() const
{
    const PkgConfig* engine = activeConfiguration_ == 2 ? config2_.get() : config0_.get();
    return engine != nullptr ? *engine : GetGlobalPkgConfig(activeConfiguration_ == 2 ? 2 : 0);
}

bool TOVPropertyPackage::ResolvePseudoVolumeRoot() const
{
    pseudoRootValue_ = ActivePkgConfig().UsesPseudoRoot();
    // The change count is stored with the answer to show which state of the configurations it was
    // taken from.
    pseudoRootChanges_ = tov::pkgConfigChanges;
    return pseudoRootValue_;
}
bool TOVPropertyPackage::UseAsme95() const { return ActivePkgConfig().Asme95Enabled(); }
bool TOVPropertyPackage::UseAsme97() const { return ActivePkgConfig().Asme97Enabled(); }
int TOVPropertyPackage::GetHeatOfReactionMethod() const { return ActivePkgConfig().GetHeatOfReactionMethod(); }
bool TOVPropertyPackage::HeatOfReactionMultipliersEnabled() const
{
    return ActivePkgConfig().HeatOfReactionMultipliersEnabled();
}
double TOVPropertyPackage::GetHeatOfReactionMultiplierVal1() const
{
    return ActivePkgConfig().GetHeatOfReactionMultiplier1();
}
double TOVPropertyPackage::GetHeatOfReactionMultiplierVal2() const
{
    return ActivePkgConfig().GetHeatOfReactionMultiplier2();
}
double TOVPropertyPackage::GetHeatOfReactionMultiplierVal3() const
{
    return ActivePkgConfig().GetHeatOfReactionMultiplier3();
}
int TOVPropertyPackage::GetPhaseIdSinglePropEnum() const { return ActivePkgConfig().GetPhaseIdSinglePropEnum(); }
int TOVPropertyPackage::GetVapOrderSinglePropEnum() const { return ActivePkgConfig().GetVapOrderSinglePropEnum(); }
int TOVPropertyPackage::GetLiqOrderSinglePropEnum() const { return ActivePkgConfig().GetLiqOrderSinglePropEnum(); }
int TOVPropertyPackage::GetSolOrderSinglePropEnum() const { return ActivePkgConfig().GetSolOrderSinglePropEnum(); }
int TOVPropertyPackage::GetStabTestInitFlag() const { return ActivePkgConfig().GetStabTestInitFlag(); }

// ---------------------------------------------------------------------------
// Fugacity-model tests

bool TOVPropertyPackage::StdPropertyChainHasPrimaryFlag(int id) const
{
    const TOVProperty* property = GetStdProperty(id);
    // A missing property counts as having the flag, so only a property that is present can make
    // the test fail.
    if (property == nullptr) return true;
    return ChainPasses(*property, [](const TOVProperty& p) { return p.HasPrimaryCapability(); });
}

bool TOVPropertyPackage::LnFugCoefChainHasPrimaryFlag() const
{
    return StdPropertyChainHasPrimaryFlag(kStdLnFugacityCoefficient);
}

bool TOVPropertyPackage::LnFugCoefChainHasSecondaryFlag() const
{
    const TOVProperty* property = GetStdProperty(kStdLnFugacityCoefficient);
    if (property == nullptr) return true;
    return ChainPasses(*property, [](const TOVProperty& p) { return p.HasSecondaryCapability(); });
}

// One reactive class is enough, whether the property itself or its vapour or liquid link, while
// the flag tests above need all of them to pass. A missing property means not reacting.
bool TOVPropertyPackage::IsReactingSystem() const
{
    const TOVProperty* property = GetStdProperty(kStdLnFugacityCoefficient);
    if (property == nullptr) return false;
    if (property->IsReactive()) return true;
    for (int link : {TOVProperty::kVapourPhase, TOVProperty::kLiquidPhase}) {
        const TOVProperty* linked = property->GetPhaseLink(link);
        if (linked != nullptr && linked->IsReactive()) return true;
    }
    return false;
}

// Evaluates ln fugacity coefficients for the given state and returns the phase index the property
// reports. The state and the active engine are set on the package and stay so after the call; the
// coefficients remain with the property. Without the property the package's state is left
// untouched.
int TOVPropertyPackage::ComputeLnFugCoefAtState(double P, double T, int phaseType, const double* composition,
                                                int engine)
{
    TOVProperty* property = GetStdProperty(kStdLnFugacityCoefficient);
    if (property == nullptr) {
        static Logger* logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.TOVPropertyPackage");
        Logger::Write("ComputeLnFugCoefAtState: package " + packageName_ + " has no LnFugacityCoefficient property",
                      logger, kLogError);
        return kMissingFugacityModel;
    }
    // CalculateVector takes no arguments, so composition, phase, pressure, temperature and engine
    // must all be in place before it runs.
    SetComposition(composition);
    SetPhaseType(phaseType);
    SetPressure(P);
    SetTemperature(T);
    SetActiveConfiguration(engine);
    // Cleared so that a hint left by an earlier evaluation does not reach this one.
    evaluationHint_ = nullptr;
    property->CalculateVector();
    return property->GetPhaseIndex();
}

// ---------------------------------------------------------------------------
// Free services

std::string GetKnownCompoundCAS(int row) { return SpecialCompoundCas(row); }

int FindCompoundDoublePropIndex(const TOVPropertyPackage& package, const std::string& name)
{
    return package.FindCompoundDoublePropIndex(name);
}

bool SetPropertyOutputValue(double value, TOVProperty& property, int i)
{
    return property.SetExtraResultValue(i, value);
}

// The qualified call runs the base class version even if the property's class overrides it.
double GetPropertyOutputValue(TOVProperty& property, int i) { return property.TOVProperty::GetExtraResult(i); }

bool SetPropertyOutputArray(TOVProperty& property, int i, void* data) { return property.SetExtraResultData(i, data); }

// Without a compound mapping the answer is kNotFound; a miss within the mapping is passed on just
// as GetLongIndex reports it.
int FindCompoundLongPropIndex(const TOVPropertyPackage& package, const std::string& name)
{
    const TOVPureComponent* mapping = package.GetCompoundMapping();
    return mapping != nullptr ? mapping->GetLongIndex(name) : TOVProperty::kNotFound;
}
