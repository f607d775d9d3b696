/*
 * Builds, resets and tears down the one interface object, and moves text between the library and
 * its callers' buffers. The object is made at load with its logger, configuration engines and
 * value-path root, but stays uninitialised until start-up sets the flag that CheckInitialized
 * tests. The string helpers are independent of it; two of them follow the process-wide StringMode.
 */
#include "interface/instance/CAPIInstance.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "foundation/Logger.h"
#include "foundation/TokenObj.h"
#include "interface/objects/ThermoCGlobals.h"
#include "properties/framework/PkgConfig.h"

thread_local long LastReturnCode = 0;
long PackageInstanceLimit = 5;
long CurrentPackageHandle = -1;

// Constant-initialised, so it is valid whichever load-time code asks first.
Logger* CAPIInstance::logger = nullptr;

CAPIInstance::CAPIInstance()
{
    if (logger == nullptr) logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgCIface");
    configEngine0 = &GetGlobalPkgConfig(0);
    configEngine2 = &GetGlobalPkgConfig(2);
    tokenRoot = new TokenObj("TokenObj", "/");
}

// Packages go first, because they hang under tokenRoot, which is deleted last. The catch is needed
// because an exception leaving a destructor would end the process.
CAPIInstance::~CAPIInstance()
{
    // Only what the instance owns: the process-wide flash state may already
    // be gone when the library is unloaded.
    try {
        DeleteAllPkgs();
    } catch (...) {
    }
    initialized = false;
    delete globals;
    globals = nullptr;
    delete tokenRoot;
    tokenRoot = nullptr;
}

bool CAPIInstance::CheckInitialized(std::string& message) const
{
    if (initialized) return true;
    message = kNotInitializedMessage;
    return false;
}

// Packages are destroyed before containerCount returns to 0, so handle numbering can restart
// without old entries. The value-path root and configuration engines from the constructor are
// kept.
void CAPIInstance::ResetForTesting()
{
    DeleteAllPkgs();
    delete globals;
    globals = nullptr;
    unitDatabasePath.clear();
    databaseList.clear();
    containerCount = 0;
    livePackageCount = 0;
    flashCallCount = 0;
    flashLogActive = 0;
    initialized = false;
    userDatabaseNames.clear();
    selectedDatabase = 0;
    flashOptionList = FlashOptionList();
    caloramaFolder.clear();
    storeRecall = StoreRecall();
}

TovUnitSystem* CAPIInstance::UnitSystem() const { return globals ? globals->UnitSystem() : nullptr; }

CAPIInstance& TheAPIInstance()
{
    // Built on the first call, so another load-time initialiser that asks early still gets a
    // complete object.
    static CAPIInstance instance;
    return instance;
}

namespace {
[[maybe_unused]] CAPIInstance& kInstanceAtLoad = TheAPIInstance();
}  // namespace

std::string ReadCallerString(const char* text)
{
    if (text == nullptr) return {};
    if (StringMode == 1) {
        // The cast keeps lengths above 127 positive: a byte of 200 read as signed char would be
        // -56. Bytes 3, a, b, c give "abc", and no NUL is needed.
        const auto length = static_cast<unsigned char>(text[0]);
        return std::string(text + 1, length);
    }
    return std::string(text);
}

bool CopyStringToBuffer(long length, char* buffer, const std::string& text)
{
    if (buffer == nullptr) return true;
    if (length < 1) return text.empty();
    // With length 6 and "methane", n is min(7, 5) = 5: mode 0 stores "metha" and a NUL, mode 1 a 5
    // and "metha". Both fill 6 bytes and return false. The test above keeps length - 1 from going
    // negative and becoming a huge size_t.
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    if (StringMode == 1) {
        n = std::min<size_t>(n, 255);
        buffer[0] = static_cast<char>(static_cast<unsigned char>(n));
        std::memcpy(buffer + 1, text.data(), n);
        return n == text.size();
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n == text.size();
}

bool CopyPlainStringToBuffer(long length, char* buffer, const std::string& text)
{
    if (buffer == nullptr) return true;
    if (length < 1) return text.empty();
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n == text.size();
}

bool CopyStringListToBuffers(const std::vector<std::string>& list, char** buffers, long count, long length)
{
    // Only the text and its NUL: a length is a bound, and an overstated one
    // must not write past what the caller really has.
    if (buffers == nullptr || length < 1) return true;
    static const std::string kEmpty;
    bool whole = true;
    for (long i = 0; i < count; ++i) {
        const std::string& entry = static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : kEmpty;
        // The copy stands before && so that it still runs after an earlier entry was cut; the
        // other way round, later buffers would stay unwritten. With two names and count 3, the
        // third buffer gets "".
        whole = CopyPlainStringToBuffer(length, buffers[i], entry) && whole;
    }
    return whole;
}
