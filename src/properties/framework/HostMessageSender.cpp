// Gives the foundation's message hook the host callback, so
// optimisers and other lower code report progress without reaching upward.
#include "foundation/HostMessageHook.h"
#include "properties/framework/InterfaceSettings.h"

namespace {

bool DeliverToHost(const std::string& text, long* code, long* answer)
{
    if (!tov::HasHostCallback()) return false;
    const long result = tov::SendHostCallbackMessage(text, code);
    if (answer != nullptr) *answer = result;
    return true;
}

const bool installed = (tov::SetHostMessageSender(&DeliverToHost), true);

}  // namespace
