// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvane::test {

// Wall-clock microseconds one call of f takes: the span in which kills are aimed.
inline int MicrosFor(const std::function<void()>& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<int>(std::clamp<long long>(us.count(), 1, 200000));
}

// Runs writer(0), writer(1), ... in a forked child and kills it with SIGKILL after a random
// delay of up to maxDelayMicros, rounds times; reset() (when given) runs before every round
// and check() after every kill. Returns false (and stops) when the child could not be started.
inline bool KillWriterRepeatedly(int rounds, uint32_t seed, int maxDelayMicros,
                                 const std::function<void(int)>& writer,
                                 const std::function<void(int)>& check,
                                 const std::function<void()>& reset = {}) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayMicros);
    for (int round = 0; round < rounds; ++round) {
        if (reset)
            reset();
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            ::close(ready[0]);
            char go = 1;
            (void)!::write(ready[1], &go, 1);
            // Any exception ends the child: the parent only looks at the files.
            try {
                for (int i = 0; i < 1000000; ++i)
                    writer(i);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char go = 0;
        (void)!::read(ready[0], &go, 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        check(round);
    }
    return true;
}

// The leftover temporary files among names: of the atomic write (".name.XXXXXX"), the
// staged files of a transaction (".qvtx<n>") and its journal.
inline int CountTempFiles(const std::vector<std::string>& names) {
    int n = 0;
    for (const std::string& name : names) {
        size_t slash = name.rfind('/');
        std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
        if ((base.size() > 8 && base[0] == '.' && base[base.size() - 7] == '.') ||
            base.rfind(".qvtx", 0) == 0 || base == ".quorvane.journal")
            ++n;
    }
    return n;
}

// names without the temporary files.
inline std::vector<std::string> WithoutTempFiles(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names)
        if (CountTempFiles({name}) == 0)
            out.push_back(name);
    return out;
}

} // namespace quorvane::test
