// Tests of the defences that only root can set up: an entry, folder or link of another user.
// Their suites end in "AsRoot"; CI runs them as root (tests/README.md). For an ordinary user
// they are skipped, saying why.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace zt_test {

// The owner that the tests give such entries: no user of this machine.
inline constexpr uid_t kOtherUser = 4242;

} // namespace zt_test

// Skips the test unless it runs as root; why: what only root can do for it.
#define ZT_NEEDS_ROOT(why) \
    if (::geteuid() != 0) GTEST_SKIP() << "needs root: " << (why)
