#pragma once
// Process-wide hook through which library code below the interface reaches
// the host's message callback. The interface installs the callback when the
// host registers it; until then nothing is sent.
#include <string>

// The host's callback: takes a pointer to a code and returns an answer (1 or
// more asks a long calculation to stop). It reads the message from the
// calling thread's last-message string.
using TovHostCallback = long (*)(long* code);

// The last message of the calling thread: the outcome of its last wrapped
// call, and the text a callback message hands the host.
extern thread_local std::string LastMessage;

// The host's string mode, set by the interface: 1 when texts cross the
// exports with a length byte first (at most 255 characters), 0 for
// NUL-terminated texts. Library code that calls the exports itself needs it
// to hand over its own texts in the form the exports read.
extern long StringMode;

namespace tov {

// Null removes the callback.
void SetHostCallback(TovHostCallback callback);
TovHostCallback GetHostCallback();
inline bool HasHostCallback() { return GetHostCallback() != nullptr; }

// Without a callback: -1, the last message unchanged. Otherwise the text
// becomes the last message and the callback's answer to code is returned.
long SendHostCallbackMessage(const std::string& text, long* code);

// The handle the package being built will receive (the number of package
// slots when it was asked for); objects built while a package reads its
// definition text take their package handle from here. -1 when no package
// is being built.
void SetPendingPackageHandle(long handle);
long GetPendingPackageHandle();

// The process-wide default flash version of the flash options (the
// `FlashVersion` preference, a stored 385 meaning 1); 0 until start-up sets it.
void SetProcessFlashVersion(int version);
int GetProcessFlashVersion();

}  // namespace tov
