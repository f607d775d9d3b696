/*
 * Keeps the host callback and the pending package handle for the process and the last message per
 * thread, and passes the flash version on to the shared flash options.
 */
#include "properties/framework/InterfaceSettings.h"

#include "properties/framework/FlashProcessOptions.h"

thread_local std::string LastMessage;
long StringMode = 0;

namespace tov {

namespace {
TovHostCallback hostCallback = nullptr;
long pendingPackageHandle = -1;
}  // namespace

void SetHostCallback(TovHostCallback callback) { hostCallback = callback; }

TovHostCallback GetHostCallback() { return hostCallback; }

long SendHostCallbackMessage(const std::string& text, long* code)
{
    if (hostCallback == nullptr) return -1;
    // The callback receives no text argument, so the message must be stored before the call.
    LastMessage = text;
    return hostCallback(code);
}

void SetPendingPackageHandle(long handle) { pendingPackageHandle = handle; }

long GetPendingPackageHandle() { return pendingPackageHandle; }

void SetProcessFlashVersion(int version) { FlashOptions().defaultFlashVersion = version == 385 ? 1 : version; }

int GetProcessFlashVersion() { return FlashOptions().defaultFlashVersion; }

}  // namespace tov
