// SPDX-License-Identifier: GPL-3.0-or-later
// ImportSet of a fuzzed exchange file into a temporary installation: it imports or refuses
// (only QuorvaneError), never writes outside the installation's set folder and set index (the
// lock file aside; no journal stays), and never changes the exchange file.
#include "FuzzSupport.h"
#include "core/exchange/ImportSet.h"
#include "core/platform/Files.h"
#include "core/setstore/SetLoading.h"

#include <cstdint>

using namespace quorvane;

namespace {

bool Allowed(const std::string& entry) {
    return entry == "in.qimpf" || entry == "inst/" || entry == "inst/sets_info.sets" ||
           entry == "inst/.quorvane.lock" || entry.rfind("inst/Sets/", 0) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fuzz::ScratchDir& dir = fuzz::ScratchDir::Get();
    dir.Reset();
    dir.Write("in.qimpf", text);
    dir.Write("inst/sets_info.sets", "Fantasy\r\n");
    dir.Write("inst/Sets/Fantasy/Fantasy.set", "[Main]\r\nSetName=Fantasy\r\nNumberOfSets=-1\r\n");
    const Installation installation{dir.Path() + "inst/"};
    // Whether an existing set may be replaced is the last byte's lowest bit.
    const bool replace = size > 0 && (data[size - 1] & 1);

    ImportResult result;
    const bool imported = fuzz::OnlyQuorvaneError([&] {
        result =
            ImportSet(dir.Path() + "in.qimpf", installation, [&](const std::string&) { return replace; });
    });
    for (const std::string& entry : dir.Entries())
        if (!Allowed(entry))
            fuzz::Fail("written outside the installation's sets: " + entry);
    FUZZ_CHECK(ReadFileBytes(dir.Path() + "in.qimpf") == text);

    if (imported && result.Outcome == ImportResult::Status::Imported) {
        // The imported set loads the way the main window loads it, from the files just written.
        FUZZ_CHECK(IsBareName(result.SetName));
        const std::string definition = SetDefinitionPath(installation.SetsDir(), result.SetName);
        FUZZ_CHECK(FileExists(definition));
        TSetsRecord record;
        fuzz::OnlyQuorvaneError([&] {
            LoadSetResult loaded = LoadSet(installation.SetsDir(), definition, record);
            FUZZ_CHECK(record.SetName == result.SetName);
            FUZZ_CHECK(loaded.HasMainLeads);
            FUZZ_CHECK(FileExists(record.SexFilename) && FileExists(record.SituationFilename));
        });
    }
    return 0;
}
