// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/QuorvaneError.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::fuzz {

// Reports a broken property and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(const std::string& what);

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::quorvane::fuzz::Fail(std::string(__FILE__ ":") + std::to_string(__LINE__) + ": " #cond);       \
    } while (0)

// The oracle of every target: a QuorvaneError is an accepted refusal (false), anything else
// escaping is a fault.
template <class F> bool OnlyQuorvaneError(F&& f) {
    try {
        f();
        return true;
    } catch (const QuorvaneError&) {
        return false;
    } catch (const std::exception& e) {
        Fail(std::string("escaped exception: ") + e.what());
    } catch (...) {
        Fail("escaped exception of unknown type");
    }
}

// A folder for the files of one input: on a memory file system when there is one, so that
// flushing to disk costs nothing. Emptied by Reset, removed at exit.
class ScratchDir {
public:
    static ScratchDir& Get();
    const std::string& Path() const { return path_; } // trailing "/"
    void Reset() const;
    void Write(const std::string& rel, std::string_view bytes) const;
    // Every entry below the folder (relative paths, sorted, folders with a trailing "/").
    std::vector<std::string> Entries() const;

private:
    ScratchDir();
    std::string path_;
};

// data split at every occurrence of sep.
std::vector<std::string_view> Split(std::string_view data, std::string_view sep);

} // namespace quorvane::fuzz
