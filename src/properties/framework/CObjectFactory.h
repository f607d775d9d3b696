#pragma once
// Named creators of the classes that are made by name (property classes) or
// by class id (flash classes), kept in one process-wide registry.
//
// A built-in class registers itself with one static object in its source file:
//   TOV_REGISTER_CLASS(TovSomeProperty, TOVProperty, TOVPropertyPackage, 0, 0);
// and callers create it with FindByName(name)->CreateInstance(context), casting the result to the base.
// A class registered under another name declares the CObjectFactory itself with TovCreateRegisteredClass.
#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Makes one instance for the caller's context (for a property class, its
// package) under the factory's name; the caller owns the object. Null when
// allocation fails.
using ObjectCreateFunction = void* (*)(void* context, const std::string& name);

class CObjectFactory {
public:
    // Registers the new factory at once; IsRegistered() tells the outcome.
    // staticFlag 1: lives in static storage; 0: the registry owns and deletes it.
    CObjectFactory(const std::string& name, ObjectCreateFunction create, int32_t typeId, int32_t version,
                   uint8_t staticFlag);
    virtual ~CObjectFactory();

    // Instance on behalf of an extension library; none for built-in classes.
    virtual void* CreateExtensionInstance(void* context);

    // The create function applied to (context, name); null without one.
    void* CreateInstance(void* context) const { return create_ != nullptr ? create_(context, name_) : nullptr; }

    const std::string& Name() const { return name_; }
    ObjectCreateFunction CreateFunction() const { return create_; }
    int32_t TypeId() const { return typeId_; }
    int32_t Version() const { return version_; }
    bool IsStatic() const { return staticFlag_ != 0; }
    bool IsRegistered() const { return registered_ != 0; }

    CObjectFactory(const CObjectFactory&) = delete;
    CObjectFactory& operator=(const CObjectFactory&) = delete;

protected:
    std::string name_;
    ObjectCreateFunction create_;
    int32_t typeId_;
    int32_t version_;
    uint8_t staticFlag_;
    uint8_t registered_ = 0;
};

class CObjectFactoryRegistry {
public:
    // The process's registry, made by the first registration.
    static CObjectFactoryRegistry& Instance();

    // Separate instances exist only to exercise teardown; every factory
    // registers with Instance().
    CObjectFactoryRegistry() = default;
    // Deletes the owned factories (static flag 0), each once.
    ~CObjectFactoryRegistry();

    // Enters the factory by name and, when both are not -1, by (type id,
    // version); an existing key keeps its first factory. False when neither
    // went in. An owned factory that went in joins the owned list.
    bool Register(CObjectFactory* factory);
    // Exact name first, then the first name in byte order equal without ASCII case.
    CObjectFactory* FindByName(const std::string& name) const;
    // Exactly (typeId, version); otherwise the highest version of 0 or more
    // under typeId, whose version is written back. Null when there is none.
    CObjectFactory* FindLatestById(int32_t typeId, int32_t& version) const;
    // Every factory of the name map, in byte order of the names.
    void ForEachFactory(const std::function<void(const CObjectFactory&)>& visit) const;

    CObjectFactoryRegistry(const CObjectFactoryRegistry&) = delete;
    CObjectFactoryRegistry& operator=(const CObjectFactoryRegistry&) = delete;

private:
    std::vector<CObjectFactory*> owned_;
    std::map<std::pair<int32_t, int32_t>, CObjectFactory*> byId_;
    std::map<std::string, CObjectFactory*> byName_;
};

// Create function of a class built as T(Context*, name) and handed out as a
// Base* (converted before it becomes void*, so callers may cast back to Base*).
template <class T, class Base, class Context>
void* TovCreateRegisteredClass(void* context, const std::string& name)
{
    Base* object = new (std::nothrow) T(static_cast<Context*>(context), name);
    return static_cast<void*>(object);
}

#define TOV_REGISTER_CLASS(ClassName, BaseType, ContextType, typeId, version)                                 \
    static CObjectFactory tovClassFactory_##ClassName(#ClassName,                                            \
                                                      &TovCreateRegisteredClass<ClassName, BaseType, ContextType>, \
                                                      (typeId), (version), 1)
