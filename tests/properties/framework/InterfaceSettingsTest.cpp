/*
 * Exercises settings that live for the whole process: the host callback with its last message, the
 * pending package handle and the flash version. A recording callback copies what it is given into
 * file-level variables, which the first case then reads. Because the settings outlive a case, the
 * callback, handle and version are put back at the end.
 */
#include "properties/framework/InterfaceSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "interface/instance/CAPIInstance.h"

namespace {

long seenCode = 0;
std::string seenMessage;

long RecordingCallback(long* code)
{
    // -1 stands for a null pointer, so a lost code differs from the 3 that is sent.
    seenCode = code != nullptr ? *code : -1;
    seenMessage = ::LastMessage;
    return 7;
}

}  // namespace

TEST(InterfaceSettings, CallbackSeesTheMessageAndItsAnswerIsReturned)
{
    tov::SetHostCallback(nullptr);
    ::LastMessage = "before";
    long code = 3;
    // With no callback the answer is -1 and LastMessage keeps its old text.
    EXPECT_EQ(tov::SendHostCallbackMessage("ignored", &code), -1);
    EXPECT_EQ(::LastMessage, "before");

    tov::SetHostCallback(&RecordingCallback);
    EXPECT_TRUE(tov::HasHostCallback());
    EXPECT_EQ(tov::SendHostCallbackMessage("Kij->Initialize kij changes", &code), 7);
    EXPECT_EQ(seenCode, 3);
    EXPECT_EQ(seenMessage, "Kij->Initialize kij changes");
    tov::SetHostCallback(nullptr);
}

// Adding a package through the interface sets the handle, so a case that
// ran before may have left one: only what this case sets is asserted.
TEST(InterfaceSettings, PendingPackageHandleIsKeptUntilChanged)
{
    const long before = tov::GetPendingPackageHandle();
    tov::SetPendingPackageHandle(4);
    EXPECT_EQ(tov::GetPendingPackageHandle(), 4);
    tov::SetPendingPackageHandle(-1);
    EXPECT_EQ(tov::GetPendingPackageHandle(), -1);
    tov::SetPendingPackageHandle(before);
}

TEST(InterfaceSettings, FlashVersionDefaultsToZeroAnd385MeansOne)
{
    // Holds only while nothing earlier in the process has set a version.
    EXPECT_EQ(tov::GetProcessFlashVersion(), 0);
    tov::SetProcessFlashVersion(385);
    EXPECT_EQ(tov::GetProcessFlashVersion(), 1);
    tov::SetProcessFlashVersion(2);
    EXPECT_EQ(tov::GetProcessFlashVersion(), 2);
    tov::SetProcessFlashVersion(0);
}
