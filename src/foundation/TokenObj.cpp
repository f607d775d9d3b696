/*
 * Keeps a graph of named objects linked from both ends: a parent maps keys to children, and a
 * child lists its parents. AddChild, RemoveChild and the destructor change both ends together,
 * because raw pointers are held on each side and neither side owns the other. Variables, in
 * contrast, belong to the object and go with it. Root and package look-ups climb the first parents
 * and are cached, so a change of parents clears those caches in the object and below it. The
 * climbs end because AddChild refuses a link that would close a loop.
 */
#include "foundation/TokenObj.h"

#include <algorithm>
#include <climits>

#include "foundation/CLocale.h"
#include "foundation/Logger.h"

namespace {

// Most objects are built and linked with the logger off: compose nothing then.
bool Tracing() { return TokenLogger()->Enabled(kLogDebug); }

void Trace(const std::string& message) { Logger::Write(message, TokenLogger(), kLogDebug); }

}  // namespace

// "a.b" with index 2 gives "a_b(2)", and with index -1 "a_b". Different names can meet in one key,
// as "a.b" and "a:b" do, and AddChild then refuses the second object under that parent.
std::string MakeChildKey(const std::string& name, int index)
{
    std::string key = name;
    for (char& c : key)
        if (c == '[' || c == ']' || c == '{' || c == '}' || c == '.' || c == ':') c = '_';
    if (index >= 0) key += tov::CFormat("(%d)", index);
    return key;
}

TokenObj::TokenObj() : name_("Unknown"), className_("Unknown")
{
    if (Tracing()) Trace("creating default TokenObject");
}

TokenObj::TokenObj(const std::string& className, const std::string& name) : name_(name), className_(className)
{
    if (Tracing()) Trace("creating " + className_ + " + object: " + name_);
}

TokenObj::~TokenObj()
{
    // Destructors are noexcept by default, so an exception that left this one would end the
    // process; composing the log text can already throw.
    try {
        const bool tracing = Tracing();
        if (tracing) Trace("deleting " + name_);
        for (auto& [key, child] : children_) {
            if (tracing) Trace("     remove me from the parent list of myChild object " + child->name_);
            // A child held under two keys comes by twice; the second DropParent finds no entry and
            // returns.
            child->DropParent(this);
        }
        children_.clear();
        for (TokenObj* parent : parents_) {
            if (tracing) Trace("   remove me from the children list of parent " + parent->name_);
            // Every key that maps to this object, not only the current name:
            // the name follows the latest key, and a key left behind would dangle.
            parent->DropChildEntries(this);
        }
        parents_.clear();
        // A variable's destructor drops its own associations.
        variables_.clear();
        // Loop over a copy: RemoveAssociatedObject erases this object's entry from
        // associatedVariables_, which would invalidate the iterator in use.
        const AssociatedVariableMap associated = associatedVariables_;
        for (auto& [name, variable] : associated) variable->RemoveAssociatedObject(this);
        associatedVariables_.clear();
        rootCache_ = nullptr;
        packageCache_ = nullptr;
        if (tracing) Trace("done " + name_ + " delete");
    } catch (...) {
        try {
            Trace("Unhandle exception " + name_);
        } catch (...) {
        }
    }
}

int TokenObj::SetValue(TokenVar*, int, int, const TokenValue&) { return 1; }

double TokenObj::GetValue(TokenVar*, int&, int&) { return kNotSetValue; }

int TokenObj::AddChild(TokenObj* child, const std::string& className, const std::string& name, int index)
{
    if (child == nullptr) return -1;
    const std::string key = MakeChildKey(name, index);
    auto it = children_.find(key);
    // Asking again for an existing link is answered here, before the loop check, and leaves the
    // child's name and class name as they are.
    if (it != children_.end()) return it->second == child ? 1 : -1;
    // A link that closes a loop would send every walk up the graph round forever.
    if (HasAncestorOrSelf(child)) return -1;

    children_.emplace(key, child);
    // The same child may hang here under several keys but lists this parent once, so that a single
    // DropParent is enough to unlink it.
    if (std::find(child->parents_.begin(), child->parents_.end(), this) == child->parents_.end()) {
        child->parents_.push_back(this);
        child->ForgetCachedLinks();
    }
    child->name_ = key;
    child->className_ = className.empty() || className == "Unknown" ? std::string(child->RuntimeClassName())
                                                                     : className;
    if (Tracing()) Trace(name_ + " o<->o " + key);
    return 0;
}

int TokenObj::AddUniqueChild(TokenObj* child, const std::string& className, const std::string& name, int index)
{
    int result = AddChild(child, className, name, index);
    // Only a taken key is worth another index: a null child or one that closes a loop would be
    // refused at each of them.
    if (result != -1 || child == nullptr || HasAncestorOrSelf(child)) return result;
    // long long keeps index + 1 from overflowing at INT_MAX, where the loop then makes no attempt.
    // Index -1 or 0 starts at 1, index 3 at 4.
    const long long first = std::max(static_cast<long long>(index) + 1, 1LL);
    for (long long next = first; next < first + 10000 && next <= INT_MAX && result == -1; ++next)
        result = AddChild(child, className, name, static_cast<int>(next));
    return result;
}

void TokenObj::RemoveChild(const std::string& key)
{
    auto it = children_.find(key);
    if (it == children_.end()) return;
    TokenObj* child = it->second;
    children_.erase(it);
    const bool tracing = Tracing();
    if (tracing) Trace(name_ + " o<-x->o " + key);
    // A child held under a second key keeps this parent.
    for (const auto& [otherKey, other] : children_)
        if (other == child) return;
    if (tracing) Trace("     " + key + ": remove " + name_ + " from parent list");
    child->DropParent(this);
}

// The raw pointer and a copy of the name are taken first, since the emplace moves the variable
// into the map, which owns it from then on.
template <class Var>
Var* TokenObj::EnterVariable(std::unique_ptr<Var> variable)
{
    Var* raw = variable.get();
    const std::string name = raw->Name();
    if (!variables_.emplace(name, std::move(variable)).second) return nullptr;
    return raw;
}

TokenLongVar* TokenObj::AddLongVar(const std::string& name, TokenLong* data, int size0, int size1, bool readOnly)
{
    if (variables_.count(name) != 0) return nullptr;
    return EnterVariable(std::make_unique<TokenLongVar>(name, this, data, size0, size1, readOnly));
}

TokenDoubleVar* TokenObj::AddDoubleVar(const std::string& name, double* data, int size0, int size1, bool readOnly)
{
    if (variables_.count(name) != 0) return nullptr;
    return EnterVariable(std::make_unique<TokenDoubleVar>(name, this, data, size0, size1, readOnly));
}

TokenStringVar* TokenObj::AddStringVar(const std::string& name, std::string* data, int size0, int size1,
                                       bool readOnly)
{
    if (variables_.count(name) != 0) return nullptr;
    return EnterVariable(std::make_unique<TokenStringVar>(name, this, data, size0, size1, readOnly));
}

TokenDoubleStubVar* TokenObj::AddDoubleStubVar(const std::string& name, bool readOnly)
{
    if (variables_.count(name) != 0) return nullptr;
    return EnterVariable(std::make_unique<TokenDoubleStubVar>(name, this, readOnly));
}

// Each object on the way up fills its own cache too, and ForgetCachedLinks relies on that to stop
// early. An object without parents is its own root.
TokenObj* TokenObj::GetRoot()
{
    if (rootCache_ == nullptr) {
        TokenObj* parent = FirstParent();
        rootCache_ = parent != nullptr ? parent->GetRoot() : this;
    }
    return rootCache_;
}

// A null result is not kept, so an object with no package above it climbs again on each call.
TokenObj* TokenObj::GetPackage()
{
    if (packageCache_ == nullptr) {
        if (className_ == "TOVPropertyPackage") {
            packageCache_ = this;
        } else if (TokenObj* parent = FirstParent()) {
            packageCache_ = parent->GetPackage();
        }
    }
    return packageCache_;
}

std::string TokenObj::GetAddress() const
{
    const TokenObj* parent = FirstParent();
    return parent != nullptr ? parent->GetAddress() + "." + name_ : name_;
}

TokenObj* TokenObj::FindChild(const std::string& key) const
{
    auto it = children_.find(key);
    return it != children_.end() ? it->second : nullptr;
}

TokenVar* TokenObj::FindVariable(const std::string& name) const
{
    auto it = variables_.find(name);
    return it != variables_.end() ? it->second.get() : nullptr;
}

void TokenObj::DropParent(TokenObj* parent)
{
    auto it = std::find(parents_.begin(), parents_.end(), parent);
    if (it == parents_.end()) return;
    parents_.erase(it);
    // The cached root or package may be the object being unlinked or destroyed.
    ForgetCachedLinks();
}

void TokenObj::DropChildEntries(const TokenObj* child)
{
    for (auto it = children_.begin(); it != children_.end();)
        it = it->second == child ? children_.erase(it) : std::next(it);
}

// Walks up through all parents, not only the first, with a list instead of recursion. With A above
// B and C, and both above D, a walk from D reaches A twice but expands it once, thanks to seen.
bool TokenObj::HasAncestorOrSelf(const TokenObj* candidate) const
{
    std::vector<const TokenObj*> pending{this};
    std::vector<const TokenObj*> seen;
    while (!pending.empty()) {
        const TokenObj* node = pending.back();
        pending.pop_back();
        if (node == candidate) return true;
        if (std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
        seen.push_back(node);
        pending.insert(pending.end(), node->parents_.begin(), node->parents_.end());
    }
    return false;
}

void TokenObj::ForgetCachedLinks()
{
    // An object whose caches are empty has no cached descendant that depends
    // on the links above it: a cached look-up fills the caches all the way up.
    if (rootCache_ == nullptr && packageCache_ == nullptr) return;
    rootCache_ = nullptr;
    packageCache_ = nullptr;
    for (auto& [key, child] : children_) child->ForgetCachedLinks();
}
