#pragma once
// Named objects linked into a graph (an object may have several parents) that
// gives every object of a running system a text address, and carry typed
// variables exposing pieces of the object's own storage.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TokenVar.h"

// Child key for a name and an index: every "[", "]", "{", "}", "." and ":"
// becomes "_" (they separate value paths); an index of 0 or more appends
// "(" + index + ")".
std::string MakeChildKey(const std::string& name, int index);

// Path from the interface's root: "/" alone becomes "", a leading "/." loses
// two characters, any other leading "/" one; other paths are unchanged.
std::string StripTokenPathRoot(const std::string& path);

class TokenObj {
public:
    using ChildMap = std::map<std::string, TokenObj*>;
    using VariableMap = std::map<std::string, std::unique_ptr<TokenVar>>;
    using AssociatedVariableMap = std::map<std::string, TokenVar*>;

    TokenObj();
    TokenObj(const std::string& className, const std::string& name);
    // Unlinks from children and parents (neither is deleted), deletes the
    // variables and drops every association.
    virtual ~TokenObj();

    // Called after one of this object's variables (or an associated one) was
    // written; value is the value just written. 1 handled, -1 not handled.
    virtual int SetValue(TokenVar* variable, int row, int column, const TokenValue& value);
    // Element (row, column) of a double view owned by this object; writes the
    // view's sizes into row and column. The base gives -32767.0 and writes nothing.
    virtual double GetValue(TokenVar* variable, int& row, int& column);
    // The class's own name, used when a child is added without a class name.
    virtual const char* RuntimeClassName() const { return "TokenObj"; }

    // 0 added, 1 the same child already holds the key, -1 the key is taken by
    // another object (or the link would make the object its own ancestor).
    int AddChild(TokenObj* child, const std::string& className, const std::string& name, int index);
    // AddChild at index; when the key is taken, the indices max(index + 1, 1)
    // and up, at most 10000 of them, until one is not refused.
    int AddUniqueChild(TokenObj* child, const std::string& className, const std::string& name, int index);
    // The child is not deleted; an absent key changes nothing.
    void RemoveChild(const std::string& key);

    // The variable views data owned by this object (size -1: no such
    // dimension). A name already taken keeps the earlier variable; the result
    // is then null.
    TokenLongVar* AddLongVar(const std::string& name, TokenLong* data, int size0, int size1, bool readOnly);
    TokenDoubleVar* AddDoubleVar(const std::string& name, double* data, int size0, int size1, bool readOnly);
    TokenStringVar* AddStringVar(const std::string& name, std::string* data, int size0, int size1, bool readOnly);
    TokenDoubleStubVar* AddDoubleStubVar(const std::string& name, bool readOnly);

    std::string GetName() const { return name_; }
    std::string GetClassName() const { return className_; }

    TokenObj* FirstParent() const { return parents_.empty() ? nullptr : parents_.front(); }
    // Root and package are found once and kept until the links above change.
    TokenObj* GetRoot();
    // The nearest object at or above this one (along first parents) whose
    // class name is "TOVPropertyPackage"; null when there is none.
    TokenObj* GetPackage();
    // The chain of first-parent names from the root, joined by ".".
    std::string GetAddress() const;

    const ChildMap& Children() const { return children_; }
    TokenObj* FindChild(const std::string& key) const;
    const std::vector<TokenObj*>& Parents() const { return parents_; }
    const VariableMap& Variables() const { return variables_; }
    TokenVar* FindVariable(const std::string& name) const;
    const AssociatedVariableMap& AssociatedVariables() const { return associatedVariables_; }

    // --- value paths (TokenObjPaths.cpp) -------------------------------------
    // A path is an object path ("."-joined child keys, "/" for the root, "$"
    // for the package above), a "." and a variable name, an optional [row] or
    // [row,column] and an optional ":" + attribute. Every operation leaves
    // "OK" or the reason of failure in error and never throws; an index
    // outside the variable's sizes fails the path, naming variable and index.
    TokenObj* FindObjectByPath(const std::string& path, std::string& error);
    TokenVar* FindVariableByPath(std::string& error, const std::string& path, int& row, int& column);
    // With an attribute, the variable's attribute; -32767 on failure.
    TokenLong GetLongValueByPath(const std::string& path, std::string& error);
    // -32767.0 on failure; attributes are not split off.
    double GetDoubleValueByPath(const std::string& path, std::string& error);
    // ":className" gives the class name of the object before the colon; any
    // other attribute, or a failure, the empty text; otherwise the first
    // element's text (the indices are not used).
    std::string GetStringValueByPath(const std::string& path, std::string& error);
    // The variable's write result; 0 on failure.
    int SetLongValueByPath(const std::string& path, TokenLong value, std::string& error);
    int SetDoubleValueByPath(const std::string& path, double value, std::string& error);
    int SetStringValueByPath(const std::string& path, const std::string& value, std::string& error);
    // Child keys (variable names) in map order, joined by separator.
    std::string GetChildNames(const std::string& separator) const;
    std::string GetVariableNames(const std::string& separator) const;

    // Display texts: the attribute line (full: with parents, children and
    // variables), and the indented subtree into accumulator.
    std::string Render(bool full);
    void RenderFamilyTree(std::string& accumulator, int depth);

    TokenObj(const TokenObj&) = delete;
    TokenObj& operator=(const TokenObj&) = delete;

private:
    friend class TokenVar;

    template <class Var>
    Var* EnterVariable(std::unique_ptr<Var> variable);
    // Drops parent from the parent list and forgets the cached links.
    void DropParent(TokenObj* parent);
    // Erases every child-map entry that maps to child.
    void DropChildEntries(const TokenObj* child);
    bool HasAncestorOrSelf(const TokenObj* candidate) const;
    // Clears the root and package caches here and below.
    void ForgetCachedLinks();

    TokenObj* rootCache_ = nullptr;
    TokenObj* packageCache_ = nullptr;
    std::string name_;
    std::string className_;
    std::vector<TokenObj*> parents_;
    ChildMap children_;
    VariableMap variables_;
    AssociatedVariableMap associatedVariables_;
};
