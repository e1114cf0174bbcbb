// SPDX-License-Identifier: GPL-3.0-or-later
// DecodeSceneCode over typed text: a code either decodes to a recipe that encodes to a code
// of the same recipe, or is refused with a QuorvaneError; the bytes of any checked payload
// likewise.
#include "FuzzSupport.h"
#include "core/scene/SceneCode.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::OnlyQuorvaneError([&] {
        const SceneRecipe recipe = DecodeSceneCode(text);
        const std::string again = EncodeSceneCode(recipe);
        FUZZ_CHECK(EncodeSceneCode(DecodeSceneCode(again)) == again);
    });
    // The same bytes as a payload with a right checksum reach the field reader.
    fuzz::OnlyQuorvaneError([&] {
        const std::string code = FormatSceneCodeBytes(std::vector<uint8_t>(data, data + size));
        const SceneRecipe recipe = DecodeSceneCode(code);
        FUZZ_CHECK(EncodeSceneCode(recipe) == code);
    });
    return 0;
}
