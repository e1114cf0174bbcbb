// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program. A runaway allocation in a failing test must fail that test
// with std::bad_alloc, not grow until the system's out-of-memory killer ends whatever it picks
// on a shared machine: the address space gets a ceiling well above what any program needs.
#include <cstdio>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#ifndef QUORVANE_TEST_MEMORY_MIB
#define QUORVANE_TEST_MEMORY_MIB 0
#endif

int main(int argc, char** argv) {
    // 0: no ceiling (the sanitizers reserve terabytes of address space and keep their own limit).
    constexpr rlim_t kCeiling = rlim_t{QUORVANE_TEST_MEMORY_MIB} << 20;
    if (kCeiling > 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        // A lower limit set from outside stays.
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kCeiling) {
            limit.rlim_cur = kCeiling;
            if (::setrlimit(RLIMIT_AS, &limit) != 0)
                std::perror("setrlimit(RLIMIT_AS)");
        }
    }
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
