/*
 * Builds the one CAPIInstance on the first call of TheAPIInstance, which a namespace-scope
 * reference forces at load, and converts strings between callers and std::string. ReadCallerString
 * and CopyStringToBuffer both consult StringMode at each call, so a change of mode applies from
 * the next conversion on. The instance owns globals and frees it at exit.
 */
#include "interface/CAPIInstance.h"

#include <algorithm>
#include <cstring>

#include "foundation/Logger.h"
#include "interface/ThermoCGlobals.h"

std::string LastMessage;
long LastReturnCode = 0;
long StringMode = 0;

// Constant-initialised, so it is valid whichever load-time code asks first.
Logger* CAPIInstance::logger = nullptr;

CAPIInstance::CAPIInstance()
{
    if (logger == nullptr) logger = Logger::GetOrCreate(kOrdinaryLogger, "kyrthermo.PkgCIface");
}

CAPIInstance::~CAPIInstance()
{
    delete globals;
    globals = nullptr;
}

TovUnitSystem* CAPIInstance::UnitSystem() const { return globals ? globals->UnitSystem() : nullptr; }

CAPIInstance& TheAPIInstance()
{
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
        // The unsigned cast keeps lengths above 127 intact: a stored byte of 200 could otherwise
        // read as -56 and become a huge size.
        const auto length = static_cast<unsigned char>(text[0]);
        return std::string(text + 1, length);
    }
    return std::string(text);
}

void CopyStringToBuffer(long length, char* buffer, const std::string& text)
{
    if (buffer == nullptr || length < 1) return;
    // One byte is held back for the terminator or the length byte: a 10-byte buffer takes at most
    // 9 characters.
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    if (StringMode == 1) {
        n = std::min<size_t>(n, 255);
        buffer[0] = static_cast<char>(static_cast<unsigned char>(n));
        std::memcpy(buffer + 1, text.data(), n);
        return;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}
