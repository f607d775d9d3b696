/*
 * Keeps one process-wide host callback and delivers text to it through LastMessage, because the
 * callback itself receives only the code pointer.
 */
#include "interface/InterfaceSettings.h"

#include "interface/CAPIInstance.h"

namespace tov {

namespace {
TovHostCallback hostCallback = nullptr;
}  // namespace

void SetHostCallback(TovHostCallback callback) { hostCallback = callback; }

TovHostCallback GetHostCallback() { return hostCallback; }

long SendHostCallbackMessage(const std::string& text, long* code)
{
    // Without a callback, LastMessage keeps its earlier text.
    if (hostCallback == nullptr) return -1;
    LastMessage = text;
    return hostCallback(code);
}

}  // namespace tov
