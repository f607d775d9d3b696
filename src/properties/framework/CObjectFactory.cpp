/*
 * Enters named creators in one process-wide registry and finds them again by name or by type id
 * and version. Constructing a factory registers it at once, and both maps then point at the same
 * object. Ownership is kept apart in a list of the non-static factories, which the registry's
 * destructor deletes.
 */
#include "properties/framework/CObjectFactory.h"

#include "foundation/StringFunctions.h"

CObjectFactory::CObjectFactory(const std::string& name, ObjectCreateFunction create, int32_t typeId, int32_t version,
                               uint8_t staticFlag)
    : name_(name), create_(create), typeId_(typeId), version_(version), staticFlag_(staticFlag)
{
    registered_ = CObjectFactoryRegistry::Instance().Register(this) ? 1 : 0;
}

CObjectFactory::~CObjectFactory() = default;

void* CObjectFactory::CreateExtensionInstance(void*) { return nullptr; }

CObjectFactoryRegistry& CObjectFactoryRegistry::Instance()
{
    // Made inside the first static registrar's construction, so it is
    // destroyed after every static factory; it never touches those again.
    static CObjectFactoryRegistry registry;
    return registry;
}

CObjectFactoryRegistry::~CObjectFactoryRegistry()
{
    std::vector<CObjectFactory*> owned;
    owned.swap(owned_);
    byId_.clear();
    byName_.clear();
    for (CObjectFactory* factory : owned) delete factory;
}

bool CObjectFactoryRegistry::Register(CObjectFactory* factory)
{
    if (factory == nullptr) return false;
    // One key may be taken while the other is free: a factory whose name exists but whose (5, 2)
    // is new still counts as entered, is found by id alone, and ForEachFactory passes it by.
    bool entered = byName_.emplace(factory->Name(), factory).second;
    if (factory->TypeId() != -1 && factory->Version() != -1)
        entered = byId_.emplace(std::make_pair(factory->TypeId(), factory->Version()), factory).second || entered;
    if (!entered) return false;
    if (!factory->IsStatic()) owned_.push_back(factory);
    return true;
}

CObjectFactory* CObjectFactoryRegistry::FindByName(const std::string& name) const
{
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    for (const auto& [key, factory] : byName_)
        if (EqualNoCase(key, name)) return factory;
    return nullptr;
}

CObjectFactory* CObjectFactoryRegistry::FindLatestById(int32_t typeId, int32_t& version) const
{
    auto it = byId_.find(std::make_pair(typeId, version));
    if (it != byId_.end()) return it->second;
    CObjectFactory* best = nullptr;
    int32_t bestVersion = -1;
    for (const auto& [key, factory] : byId_) {
        // Starting from -1 leaves negative versions out. With versions 1 and 3 under an id, a
        // request for 2 returns the factory of 3 and sets version to 3.
        if (key.first != typeId || key.second <= bestVersion) continue;
        best = factory;
        bestVersion = key.second;
    }
    if (best != nullptr) version = bestVersion;
    return best;
}

void CObjectFactoryRegistry::ForEachFactory(const std::function<void(const CObjectFactory&)>& visit) const
{
    for (const auto& [name, factory] : byName_) visit(*factory);
}
