#pragma once
// An owning pointer whose deleter is chosen where the object is created.
// The package owns objects whose classes live elsewhere (special parameters,
// the compound estimator, distribution records) without needing their
// definitions: whoever builds one wraps it with MakeOwned, where the class is
// complete.
#include <memory>

namespace tov {

template <class T>
struct ErasedDelete {
    void (*destroy)(T*) = nullptr;
    void operator()(T* object) const
    {
        if (destroy != nullptr) destroy(object);
    }
};

template <class T>
using Owned = std::unique_ptr<T, ErasedDelete<T>>;

// Instantiated at the caller, so T must be complete there.
template <class T>
Owned<T> MakeOwned(T* object)
{
    return Owned<T>(object, ErasedDelete<T>{[](T* p) { delete p; }});
}

}  // namespace tov
