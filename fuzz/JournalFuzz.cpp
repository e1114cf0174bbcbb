// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery from a fuzzed journal in a temporary installation that holds a set, staged files and
// a folder linked outside: it finishes, undoes or reports, never throws, and never changes
// anything outside the installation folder. The first byte, when odd, asks for a whole end
// record after the rest, so that committed journals are reached too.
#include "FuzzSupport.h"
#include "core/platform/Files.h"
#include "core/platform/InstallationLock.h"
#include "core/platform/Journal.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool whole = data[0] & 1;
    std::string journal(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (whole)
        journal += FormatJournalEnd(JournalChecksum(journal), 1);

    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("outside/victim.txt", "a stranger's file");
    dir.Write("outside/.qvtx0", "a stranger's file named like a staged one");
    dir.Write("inst/sets_info.sets", "Demo\r\n");
    dir.Write("inst/.qvtx0", "Demo\r\nNew\r\n");
    dir.Write("inst/Sets/Demo/Demo.set", "[Main]\r\nSetName=Demo\r\n");
    dir.Write("inst/Sets/Demo/m.txt", "old\r\n");
    dir.Write("inst/Sets/Demo/.qvtx0", "new\r\n");
    dir.Write("inst/Sets/Demo/.qvtx1", "new\r\n");
    std::error_code ec;
    std::filesystem::create_symlink(dir.Path() + "outside", dir.Path() + "inst/Sets/Linked", ec);
    FUZZ_CHECK(!ec);
    dir.Write("inst/.quorvane.journal", journal);
    const std::vector<std::string> before = dir.Entries();

    std::string message;
    fuzz::OnlyQuorvaneError([&] { message = RecoverInstallation(dir.Path() + "inst/"); });

    FUZZ_CHECK(ReadFileBytes(dir.Path() + "outside/victim.txt") == "a stranger's file");
    FUZZ_CHECK(ReadFileBytes(dir.Path() + "outside/.qvtx0") == "a stranger's file named like a staged one");
    for (const std::string& entry : dir.Entries())
        if (entry.rfind("inst/", 0) != 0)
            FUZZ_CHECK(std::find(before.begin(), before.end(), entry) != before.end());
    for (const std::string& entry : before)
        if (entry.rfind("inst/", 0) != 0)
            FUZZ_CHECK(PathExists(dir.Path() + entry));
    // A journal stays exactly when the start said why.
    FUZZ_CHECK(message.empty() != PathExists(dir.Path() + "inst/.quorvane.journal"));
    return 0;
}
