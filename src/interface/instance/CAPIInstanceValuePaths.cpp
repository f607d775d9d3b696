// Reading, writing and rendering the value-path tree by text path. These
// need no started system: they work on whatever the tree holds.
#include <cstdint>
#include <string>

#include "foundation/CLocale.h"
#include "foundation/TokenObj.h"
#include "foundation/TokenVar.h"
#include "interface/instance/CAPIInstance.h"
#include "tovpkg.h"

namespace {

constexpr char kOk[] = "OK";

// A write the variable or its owner refused, where the path itself resolved,
// still needs a reason.
long WriteResult(int written, const std::string& path, std::string& message)
{
    if (written >= 1) return 0;
    if (message == kOk) message = "The value at " + path + " was not written";
    return TOV_E_FAIL;
}

// A variable without dimensions has the one element [0]: a larger index is
// outside its sizes. Views supplied by their owner are checked by the owner,
// and arrays and matrices by the path resolution itself.
bool ScalarIndexRefused(TokenObj& root, const std::string& path, std::string& message)
{
    if (path.find(':') != std::string::npos) return false;
    int row = -1, column = -1;
    std::string scratch;
    const TokenVar* variable = root.FindVariableByPath(scratch, path, row, column);
    if (variable == nullptr || variable->Kind() == kTokenDoubleViewKind || variable->GetAttribute("dimension") != 0)
        return false;
    if (row <= 0 && column <= 0) return false;
    message = variable->Name() + " has no element " +
              (column >= 0 ? tov::CFormat("[%d,%d]", row, column) : tov::CFormat("[%d]", row));
    return true;
}

}  // namespace

long CAPIInstance::GetStringValue(const std::string& path, std::string& text, std::string& message)
{
    // Every resolution writes its own message; only an attribute other than
    // "className" resolves nothing and leaves this one.
    message = "Unknown attribute in " + path;
    text = tokenRoot->GetStringValueByPath(StripTokenPathRoot(path), message);
    return message == kOk ? 0 : TOV_E_FAIL;
}

long CAPIInstance::GetLongValue(const std::string& path, long& value, std::string& message)
{
    const std::string stripped = StripTokenPathRoot(path);
    if (ScalarIndexRefused(*tokenRoot, stripped, message)) {
        value = kTokenMissingLong;
        return TOV_E_FAIL;
    }
    value = tokenRoot->GetLongValueByPath(stripped, message);
    return value == kTokenMissingLong ? TOV_E_FAIL : 0;
}

long CAPIInstance::GetDoubleValue(const std::string& path, double& value, std::string& message)
{
    const std::string stripped = StripTokenPathRoot(path);
    if (ScalarIndexRefused(*tokenRoot, stripped, message)) {
        value = kNotSetValue;
        return TOV_E_FAIL;
    }
    value = tokenRoot->GetDoubleValueByPath(stripped, message);
    return value == kNotSetValue ? TOV_E_FAIL : 0;
}

long CAPIInstance::SetStringValue(const std::string& path, const std::string& value, std::string& message)
{
    const std::string stripped = StripTokenPathRoot(path);
    if (ScalarIndexRefused(*tokenRoot, stripped, message)) return TOV_E_FAIL;
    return WriteResult(tokenRoot->SetStringValueByPath(stripped, value, message), path, message);
}

long CAPIInstance::SetLongValue(const std::string& path, long value, std::string& message)
{
    if (value < INT32_MIN || value > INT32_MAX) {
        message = tov::CFormat("%ld", value) + " does not fit a 32-bit value at " + path;
        return TOV_E_FAIL;
    }
    const std::string stripped = StripTokenPathRoot(path);
    if (ScalarIndexRefused(*tokenRoot, stripped, message)) return TOV_E_FAIL;
    return WriteResult(tokenRoot->SetLongValueByPath(stripped, static_cast<TokenLong>(value), message), path, message);
}

long CAPIInstance::SetDoubleValue(const std::string& path, double value, std::string& message)
{
    const std::string stripped = StripTokenPathRoot(path);
    if (ScalarIndexRefused(*tokenRoot, stripped, message)) return TOV_E_FAIL;
    return WriteResult(tokenRoot->SetDoubleValueByPath(stripped, value, message), path, message);
}

long CAPIInstance::RenderTokenObj(const std::string& path, std::string& text, std::string& message)
{
    text.clear();
    const std::string stripped = StripTokenPathRoot(path);
    if (stripped.empty()) {
        tokenRoot->RenderFamilyTree(text, 0);
        message = kOk;
        return 0;
    }
    if (TokenObj* object = tokenRoot->FindObjectByPath(stripped, message)) {
        text = object->Render(true);
        return 0;
    }
    int row = -1, column = -1;
    if (TokenVar* variable = tokenRoot->FindVariableByPath(message, stripped, row, column)) {
        text = variable->Render(true);
        return 0;
    }
    return TOV_E_FAIL;
}

long CAPIInstance::GetTokenObjVarNames(const std::string& path, std::string& text, std::string& message)
{
    text.clear();
    TokenObj* object = tokenRoot->FindObjectByPath(path, message);
    if (object == nullptr) return TOV_E_FAIL;
    text = object->GetVariableNames("\n");
    return 0;
}

long CAPIInstance::GetTokenObjChildNames(const std::string& path, std::string& text, std::string& message)
{
    text.clear();
    TokenObj* object = tokenRoot->FindObjectByPath(path, message);
    if (object == nullptr) return TOV_E_FAIL;
    text = object->GetChildNames("\n");
    return 0;
}
