#pragma once
// How code below the interface reaches the host's message callback: the
// interface installs a sender while the library loads; until then, and when
// the host has registered no callback, nothing is delivered.
#include <string>

namespace tov {

// Delivers text with *code to the host; true with the host's answer in
// *answer when a callback received it, false when none is registered.
using HostMessageSender = bool (*)(const std::string& text, long* code, long* answer);

// Null removes the sender.
void SetHostMessageSender(HostMessageSender sender);
// False (answer untouched) without a sender or without a host callback.
bool SendHostMessage(const std::string& text, long* code, long* answer);

}  // namespace tov
