// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// A text that goes into the report as markup, without what a browser would run or load on its
// own: script and style elements (with their content), event-handler attributes ("on..."),
// addresses with a javascript:, data: or vbscript: scheme, style attributes that load or
// compute, and the iframe, frame, frameset, object, embed, applet, form, base, link and meta
// tags. Everything else, inline markup such as b, i, u, em, strong, font, br, span, sup and
// sub included, keeps its bytes; a text without such content comes back unchanged. A tag left
// open at the end of the text ("<" and a letter with no ">") would swallow the report's own
// markup that follows, so its "<" is written as "&lt;".
std::string WithoutActiveContent(std::string_view text);

// A picture file name as it goes into the report's quoted href and src addresses:
// WithoutActiveContent, and a double quote, which would end the address, as "%22".
std::string PictureNameForReport(std::string_view name);

} // namespace quorvane
