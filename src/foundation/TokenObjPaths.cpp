// Value paths and display texts of token objects and their variables.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/TokenObj.h"
#include "foundation/TokenVar.h"

namespace {

constexpr char kOk[] = "OK";

// Splits off the attribute after the last ":"; a path without one, or whose
// ":" is its second-last character, stays whole; a trailing ":" is dropped.
bool SplitPathAttribute(const std::string& path, std::string& rest, std::string& attribute)
{
    // rest is set first so that callers can use it whatever the result. "A.x:size0" gives "A.x"
    // and "size0"; "A.x:" gives "A.x" and false; in "A.x:n" the colon is at 3, and 3 + 2 equals
    // the size 5, so the path stays whole.
    rest = path;
    attribute.clear();
    const size_t colon = path.rfind(':');
    if (colon == std::string::npos || colon + 2 == path.size()) return false;
    rest = path.substr(0, colon);
    attribute = path.substr(colon + 1);
    return !attribute.empty();
}

// One decimal integer at text; false when none is there.
bool ReadIndex(const char*& text, int& value)
{
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old ERANGE
    // would reject a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    text = end;
    return true;
}

// Cuts a [row] or [row,column] suffix off name; indices not given are -1.
void ParseIndexSuffix(std::string& name, int& row, int& column)
{
    row = column = -1;
    const size_t open = name.rfind('[');
    // Nothing is cut from "x[]": the bracket is at 1, and 1 + 2 equals the size 3. The name then
    // keeps its brackets and goes to the variable look-up as it stands.
    if (open == std::string::npos || open + 2 == name.size() || name.find('.', open) != std::string::npos) return;
    const char* cursor = name.c_str() + open + 1;
    int first = -1, second = -1;
    if (!ReadIndex(cursor, first)) return;
    if (*cursor == ',') {
        ++cursor;
        // The result may be ignored: on failure second is still -1, so "x[2,]" reads as row 2 with
        // no column.
        ReadIndex(cursor, second);
    }
    row = first;
    column = second;
    name.erase(open);
}

std::string IndexText(int row, int column)
{
    return column >= 0 ? tov::CFormat("[%d,%d]", row, column) : tov::CFormat("[%d]", row);
}

// Refuses indices outside the variable's sizes before anything is read or
// written there.
bool IndicesInside(const TokenVar& variable, int row, int column, std::string& error)
{
    // A negative column on a matrix is refused here, so "M[1]" fails for a 2 by 3 matrix with "M
    // has no element [1]", while for an array the row alone is enough.
    if (variable.ElementPosition(row, column) >= 0) return true;
    error = variable.Name() + " has no element " + IndexText(row, column);
    return false;
}

template <class T>
std::string Join(const T& map, const std::string& separator)
{
    std::string text;
    bool first = true;
    for (const auto& entry : map) {
        if (!first) text += separator;
        text += entry.first;
        first = false;
    }
    return text;
}

}  // namespace

std::string StripTokenPathRoot(const std::string& path)
{
    // The order matters: if the single "/" were tested before "/.", "/.A.B" would become ".A.B"
    // instead of "A.B".
    if (path == "/") return "";
    if (path.size() >= 2 && path.compare(0, 2, "/.") == 0) return path.substr(2);
    if (!path.empty() && path[0] == '/') return path.substr(1);
    return path;
}

// Resolves one component in each call and hands the rest to the object found; the empty path ends
// the recursion and sets "OK". For "A.B" this object looks for its child A, and A then looks for
// its child B.
TokenObj* TokenObj::FindObjectByPath(const std::string& path, std::string& error)
{
    if (path.empty()) {
        error = kOk;
        return this;
    }
    const size_t dot = path.find('.');
    // With a trailing dot the text is taken whole, as "A."; MakeChildKey leaves no dot in a key,
    // so that look-up finds no child.
    const bool whole = dot == std::string::npos || dot + 1 == path.size();
    const std::string component = whole ? path : path.substr(0, dot);
    const std::string rest = whole ? std::string() : path.substr(dot + 1);

    TokenObj* next = FindChild(component);
    // Children come first: a child whose key is "/" or "$" hides the root or package meaning, as
    // MakeChildKey keeps both characters. Either sign also works in the middle of a path, relative
    // to the object reached so far.
    if (next == nullptr && component == "/") next = GetRoot();
    if (next == nullptr && component == "$") next = GetPackage();
    if (next == nullptr) {
        error = name_ + " has no child object " + component;
        return nullptr;
    }
    return next->FindObjectByPath(rest, error);
}

TokenVar* TokenObj::FindVariableByPath(std::string& error, const std::string& path, int& row, int& column)
{
    row = column = -1;
    // The last dot divides object from variable: "A.B.x[2]" gives the object path "A.B" and the
    // name "x[2]". Without a dot the object path is empty, which resolves to this object.
    const size_t dot = path.rfind('.');
    const bool bare = dot == std::string::npos || dot + 1 == path.size();
    const std::string objectPath = bare ? std::string() : path.substr(0, dot);
    std::string name = bare ? path : path.substr(dot + 1);

    TokenObj* object = FindObjectByPath(objectPath, error);
    if (object == nullptr) {
        error = objectPath + " does not resolve to any valid object";
        return nullptr;
    }
    ParseIndexSuffix(name, row, column);
    TokenVar* variable = object->FindVariable(name);
    error = variable != nullptr ? std::string(kOk) : object->name_ + " has no variable of name " + name;
    return variable;
}

TokenLong TokenObj::GetLongValueByPath(const std::string& path, std::string& error)
{
    std::string rest, attribute;
    const bool hasAttribute = SplitPathAttribute(path, rest, attribute);
    int row, column;
    TokenVar* variable = FindVariableByPath(error, rest, row, column);
    if (variable == nullptr) return kTokenMissingLong;
    // Attributes are answered before the index check, so "M:size0" works on a matrix although "M"
    // alone, with no column, names no element of it.
    if (hasAttribute) return variable->GetAttribute(attribute);
    if (!IndicesInside(*variable, row, column, error)) return kTokenMissingLong;
    return variable->GetLong(row, column);
}

double TokenObj::GetDoubleValueByPath(const std::string& path, std::string& error)
{
    int row, column;
    TokenVar* variable = FindVariableByPath(error, path, row, column);
    if (variable == nullptr || !IndicesInside(*variable, row, column, error)) return kNotSetValue;
    return variable->GetDouble(row, column);
}

std::string TokenObj::GetStringValueByPath(const std::string& path, std::string& error)
{
    std::string rest, attribute;
    if (SplitPathAttribute(path, rest, attribute)) {
        if (attribute != "className") return "";
        // Here the text before the colon is an object path, not a variable path; ":className"
        // alone leaves it empty and gives this object's own class name.
        TokenObj* object = FindObjectByPath(rest, error);
        return object != nullptr ? object->className_ : std::string();
    }
    int row, column;
    TokenVar* variable = FindVariableByPath(error, rest, row, column);
    return variable != nullptr ? variable->GetText(-1, -1) : std::string();
}

int TokenObj::SetLongValueByPath(const std::string& path, TokenLong value, std::string& error)
{
    int row, column;
    TokenVar* variable = FindVariableByPath(error, path, row, column);
    // A failed path gives 0 and a reason in error. A refusal by the variable itself arrives as its
    // own result, such as -2 from a read-only TokenLongVar, with error still "OK".
    if (variable == nullptr || !IndicesInside(*variable, row, column, error)) return 0;
    return variable->SetLong(value, row, column);
}

int TokenObj::SetDoubleValueByPath(const std::string& path, double value, std::string& error)
{
    int row, column;
    TokenVar* variable = FindVariableByPath(error, path, row, column);
    if (variable == nullptr || !IndicesInside(*variable, row, column, error)) return 0;
    return variable->SetDouble(value, row, column);
}

int TokenObj::SetStringValueByPath(const std::string& path, const std::string& value, std::string& error)
{
    int row, column;
    TokenVar* variable = FindVariableByPath(error, path, row, column);
    if (variable == nullptr || !IndicesInside(*variable, row, column, error)) return 0;
    return variable->SetString(value, row, column);
}

std::string TokenObj::GetChildNames(const std::string& separator) const { return Join(children_, separator); }

std::string TokenObj::GetVariableNames(const std::string& separator) const { return Join(variables_, separator); }

std::string TokenObj::Render(bool full)
{
    std::string base = "name='" + name_ + "' className='" + className_ + "'" + " root='" + GetRoot()->name_ + "'";
    if (TokenObj* package = GetPackage()) base += " propertyPackage='" + package->name_ + "'";
    // The short form is attribute text without a tag, for the caller to wrap. Parents and children
    // below are rendered in this form, which keeps parent and child from rendering each other
    // without end.
    if (!full)
        return base + " parentCount='" + std::to_string(parents_.size()) + "' childCount='" +
               std::to_string(children_.size()) + "' variableCount='" + std::to_string(variables_.size()) + "'";

    std::string text = "<TokenObject " + base + " address='" + GetAddress() + "'>\n";
    for (TokenObj* parent : parents_) text += "     <ParentObject " + parent->Render(false) + "> </ParentObject>\n";
    for (const auto& [key, child] : children_)
        text += "     <ChildObject " + child->Render(false) + "> </ChildObject>\n";
    for (const auto& [name, variable] : variables_) text += "     " + variable->Render(false) + "\n";
    return text + "</TokenObject>";
}

void TokenObj::RenderFamilyTree(std::string& accumulator, int depth)
{
    const std::string indent(3 * (depth > 0 ? depth : 0), ' ');
    // Depth 0 starts the text and discards what accumulator held; deeper levels append, indented
    // by 3 blanks each, so depth 2 has 6. An object with several parents in the tree appears under
    // each of them.
    if (depth <= 0)
        accumulator = "<FamilyTree " + Render(false) + ">";
    else
        accumulator += "\n" + indent + "<Object " + Render(false) + ">";
    if (!children_.empty()) {
        accumulator += " <Child>";
        for (const auto& [key, child] : children_) child->RenderFamilyTree(accumulator, depth + 1);
        accumulator += "\n" + indent + "</Child>";
    }
    accumulator += depth > 0 ? " </Object>" : "</FamilyTree>";
}

std::string TokenVar::Render(bool full) const
{
    const int dimension = GetAttribute("dimension");
    std::string text = "<Variable name=\"" + name_ + "\" type=\"" + RuntimeClassName() +
                       (dimension == 1 ? " array" : dimension == 2 ? " matrix" : "") + "\"";
    if (dimension > 0) {
        text += " dimension=\"";
        // The loop ends at the first size that is not given: sizes 5 and -1 write "5", sizes 2 and
        // 3 write "2,3".
        for (int d = 0; d < 2 && GetSize(d) >= 0; ++d) {
            if (d > 0) text += ',';
            text += std::to_string(GetSize(d));
        }
        text += "\"";
    }
    if (owner_ != nullptr) text += " parent=\"" + owner_->GetName() + "\"";

    if (full && (!associatedObjects_.empty() || dimension > 0)) {
        text += ">\n";
        for (TokenObj* object : associatedObjects_)
            text += "     <AssociatedObj " + object->Render(false) + "> </AssociatedObj>\n";
        if (size1_ > 0) {
            text += "     <Value>";
            for (int r = 0; r < size0_; ++r) {
                text += "\n          ";
                for (int c = 0; c < size1_; ++c) {
                    if (c > 0) text += ", ";
                    text += GetText(r, c);
                }
            }
            text += "\n     </Value>\n";
        } else {
            text += "     <Value>";
            // A scalar has size0_ -1 and still has one value to print.
            const int count = size0_ > 1 ? size0_ : 1;
            for (int i = 0; i < count; ++i) {
                if (i > 0) text += ", ";
                text += GetText(i, 0);
            }
            text += "</Value>\n";
        }
    } else {
        if (dimension == 0)
            text += " associatedObjCount='" + std::to_string(associatedObjects_.size()) + "'>";
        else
            text += ">";
        // Column 0 is given explicitly, since a matrix refuses a negative column.
        text += GetText(0, 0);
    }
    return text + "</Variable>";
}
