/*
 * Holds a single sender pointer for the whole process; sending forwards the call and returns the
 * sender's own answer.
 */
#include "foundation/HostMessageHook.h"

namespace tov {

namespace {
HostMessageSender messageSender = nullptr;
}  // namespace

void SetHostMessageSender(HostMessageSender sender) { messageSender = sender; }

bool SendHostMessage(const std::string& text, long* code, long* answer)
{
    return messageSender != nullptr && messageSender(text, code, answer);
}

}  // namespace tov
