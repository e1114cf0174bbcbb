// SPDX-License-Identifier: GPL-3.0-or-later
// ParseKeptScenes over any bytes: nothing is refused or lost (the unchanged file formats back to
// its bytes), and a note changed on every scene reads back as written.
#include "FuzzSupport.h"
#include "core/session/KeptScenesFile.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    KeptScenesFile file = ParseKeptScenes(bytes);
    FUZZ_CHECK(FormatKeptScenes(file) == bytes);
    size_t readable = 0;
    for (KeptScene& scene : file.Scenes)
        if (scene.Readable) {
            scene.Note = "# a note\n| with\n*Kept odd lines*\n\\";
            scene.Changed = true;
            ++readable;
        }
    const KeptScenesFile again = ParseKeptScenes(FormatKeptScenes(file));
    size_t readBack = 0;
    for (const KeptScene& scene : again.Scenes)
        if (scene.Readable) {
            FUZZ_CHECK(scene.Note == "# a note\n| with\n*Kept odd lines*\n\\");
            ++readBack;
        }
    FUZZ_CHECK(readBack >= readable);
    return 0;
}
