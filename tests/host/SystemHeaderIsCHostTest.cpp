// The public header compiles as strict C with every warning an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Syntax-checks a small C source against the public header with the system compiler. The folder is
// the text before the last slash, so "/a/b.cpp" gives "/a"; a bare name gives ".", which the test
// skips as not absolute.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

TEST(HostHeader, CompilesAsStrictC)
{
    const std::string here = FolderOf(__FILE__);
    if (here.empty() || here[0] != '/') GTEST_SKIP() << "source path not known";
    if (std::system("cc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no C compiler";
    const std::string command = "cc -std=c99 -pedantic -Wall -Wextra -Werror -fsyntax-only -I'" + here +
                                "/../../include' '" + here + "/TovpkgHeaderCheck.c'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
