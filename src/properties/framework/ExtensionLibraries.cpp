#include "properties/framework/ExtensionLibraries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/PkgPreferences.h"
#include "platform/DynamicLibrary.h"
#include "properties/framework/ContainerProperty.h"
#include "properties/framework/PropPkgDescRegistry.h"
#include "tovpkg.h"
#include "tovpkg_extension.h"

namespace {

constexpr long kFailure = TOV_E_FAIL;
constexpr int kMaxListLines = 100;
constexpr int kNameBufferSize = 64;
constexpr int kDefinitionBufferSize = 5000;
// A library asking for more than this for one text is not believed.
constexpr int kLargestTextBuffer = 16 * 1024 * 1024;

std::string gPackageDescriptions;

Logger* ExtensionLog() { return Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.ExtnProp"); }

void Log(const std::string& text, int level) { Logger::Write(text, ExtensionLog(), level); }

void* CreateContainerProperty(void* context, const std::string& name)
{
    return static_cast<TOVProperty*>(
        new (std::nothrow) ContainerProperty(static_cast<TOVPropertyPackage*>(context), name));
}

// Asks for one text into a buffer that keeps its size across calls. When a
// call fails asking for more room, the buffer grows to the size asked for
// (plus extra) and the call is made once more. The text read stops at the
// buffer's end whether or not the library terminated it.
class TextBuffer {
public:
    explicit TextBuffer(int size) : buffer_(static_cast<size_t>(size), '\0') {}

    bool Ask(TovExtnTextFunction function, int index, int extra, std::string& text)
    {
        int reported = 0;
        if (Call(function, index, reported, text)) return true;
        if (reported + extra <= static_cast<int>(buffer_.size()) || reported > kLargestTextBuffer) return false;
        buffer_.assign(static_cast<size_t>(reported + extra), '\0');
        return Call(function, index, reported, text);
    }

    // One call; on failure reported holds the size the library asked for.
    bool Call(TovExtnTextFunction function, int index, int& reported, std::string& text)
    {
        std::fill(buffer_.begin(), buffer_.end(), '\0');
        int size = static_cast<int>(buffer_.size());
        if (function(index, buffer_.data(), &size) != 0) {
            reported = size;
            return false;
        }
        text.assign(buffer_.data(), strnlen(buffer_.data(), buffer_.size()));
        return true;
    }

private:
    std::vector<char> buffer_;
};

}  // namespace

std::string ExtensionBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.resize(name.size() - 3);
    return name;
}

const std::string& GetExtensionPackageDescriptions() { return gPackageDescriptions; }

// --- factory ---------------------------------------------------------------------

ExtnObjectFactory::ExtnObjectFactory(const std::string& libraryPath, const std::string& className, int classIndex)
    : CObjectFactory(className, &CreateContainerProperty, -1, -1, 0),
      libraryPath_(libraryPath),
      classIndex_(classIndex)
{
    std::string error;
    library_ = tov::platform::DynamicLibrary::Open(libraryPath, error);
}

ExtnObjectFactory::~ExtnObjectFactory() = default;

void* ExtnObjectFactory::CreateExtensionInstance(void* context)
{
    if (library_ == nullptr) return nullptr;
    auto create = reinterpret_cast<TovExtnCreateFunction>(library_->Symbol("CreateExtnInstance"));
    if (create == nullptr) return nullptr;
    return create(classIndex_, 0, static_cast<IKyrPropertyContainer*>(context));
}

// --- loading ---------------------------------------------------------------------

long LoadExtensionLibrary(const std::string& path)
{
    const std::string base = ExtensionBaseName(path);
    Log("Loading extension library " + path, kLogDebug);
    std::string error;
    std::unique_ptr<tov::platform::DynamicLibrary> library = tov::platform::DynamicLibrary::Open(path, error);
    if (library == nullptr) {
        Log("Unabled to load extension library " + path, kLogInfo);
        return kFailure;
    }
    Log("Loaded successfully", kLogDebug);
    bool offered = false;
    bool failed = false;

    auto propCount = reinterpret_cast<TovExtnCountFunction>(library->Symbol("GetExtnPropCount"));
    auto propName = reinterpret_cast<TovExtnTextFunction>(library->Symbol("GetExtnPropName"));
    if (propCount != nullptr) Log("GetExtnPropCount found", kLogDebug);
    if (propName != nullptr) Log("GetExtnPropName found", kLogDebug);
    if (propCount != nullptr && propName != nullptr) {
        offered = true;
        TextBuffer buffer(kNameBufferSize);
        const int count = propCount();
        for (int i = 0; i < count; ++i) {
            std::string name;
            if (!buffer.Ask(propName, i, 0, name)) {
                failed = true;
                continue;
            }
            auto* factory = new ExtnObjectFactory(path, base + name, i);
            // A name already registered keeps its first factory.
            if (!factory->IsRegistered()) delete factory;
        }
    }

    auto pkgCount = reinterpret_cast<TovExtnCountFunction>(library->Symbol("GetExtnPkgCount"));
    auto pkgName = reinterpret_cast<TovExtnTextFunction>(library->Symbol("GetExtnPkgName"));
    auto pkgDefinition = reinterpret_cast<TovExtnTextFunction>(library->Symbol("GetExtnPkgDefinition"));
    auto pkgDescription = reinterpret_cast<TovExtnTextFunction>(library->Symbol("GetExtnPkgDesc"));
    if (pkgCount != nullptr && pkgName != nullptr && pkgDefinition != nullptr && pkgDescription != nullptr) {
        offered = true;
        gPackageDescriptions.clear();
        TextBuffer names(kNameBufferSize);
        TextBuffer definitions(kDefinitionBufferSize);
        const int count = pkgCount();
        for (int i = 0; i < count; ++i) {
            std::string name;
            std::string definition;
            if (!names.Ask(pkgName, i, 0, name) || !definitions.Ask(pkgDefinition, i, 1, definition)) {
                failed = true;
                continue;
            }
            RegisterExtensionPackage(base + name, definition);
            std::string description;
            int size = 0;
            if (!definitions.Call(pkgDescription, i, size, description)) {
                failed = true;
                continue;
            }
            if (!gPackageDescriptions.empty()) gPackageDescriptions += ";|";
            gPackageDescriptions += base + name + "=" + description;
        }
    }
    // The factories keep their own references; the loader's goes here.
    return offered && !failed ? 0 : kFailure;
}

int LoadExtensionLibraries()
{
    int first = 0;
    std::vector<std::string> named;
    GetPrfValues("ExtnPkg", named);
    for (const std::string& path : named) {
        const long status = LoadExtensionLibrary(path);
        if (status < 0) return static_cast<int>(status);
    }

    std::string folder;
    if (!GetPrfValue("PkgPath", folder) || folder.empty()) return first;
    folder += "/Extension/";
    std::FILE* list = std::fopen((folder + "localInfo.txt").c_str(), "r");
    if (list == nullptr) return first;
    for (int line = 0; line < kMaxListLines; ++line) {
        std::string name;
        if (ReadPrfValue(list, name) != 1) {
            if (std::feof(list)) break;
            continue;
        }
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (name.empty()) continue;
        if (name.find(".so") == std::string::npos) name += ".so";
        // A bare name comes from the Extension folder, never from the loader's search path.
        if (name.find('/') == std::string::npos) name = folder + name;
        const long status = LoadExtensionLibrary(name);
        if (status < 0 && first == 0) first = static_cast<int>(status);
    }
    std::fclose(list);
    return first;
}
