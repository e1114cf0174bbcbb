// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace quorvane::test {

// A list of count entries made of up to maxPieces pieces each, a third of them an earlier entry
// again with its ASCII letters' case changed at random; with a shared start, a quarter of the
// others begin with it. The same for a given generator state.
inline std::vector<std::string> RandomCleanupList(std::mt19937& rng, const std::vector<std::string>& pieces,
                                                  size_t count, size_t maxPieces,
                                                  const std::string& sharedStart = {}) {
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<std::string> lines;
    while (lines.size() < count) {
        std::string line;
        if (!lines.empty() && pick(3) == 0) {
            line = lines[pick(lines.size())];
            for (char& c : line)
                if (std::isalpha(static_cast<unsigned char>(c)) && pick(2) == 0)
                    c = static_cast<char>(c ^ 0x20);
        } else {
            if (!sharedStart.empty() && pick(4) == 0)
                line = sharedStart;
            for (size_t k = pick(maxPieces + 1); k > 0; --k)
                line += pieces[pick(pieces.size())];
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace quorvane::test
