// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/ActiveContent.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

namespace quorvane {
namespace {

struct MarkupCase {
    const char* text;
    const char* expected; // nullptr: kept byte for byte
};

class ReportMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(ReportMarkup, KeepsInlineMarkupAndLosesActiveContent) {
    const MarkupCase& c = GetParam();
    EXPECT_EQ(WithoutActiveContent(c.text), c.expected ? c.expected : c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportMarkup,
    ::testing::Values(
        // Harmless texts and inline markup keep their bytes.
        MarkupCase{"plain \xE9ntry, a < b, 3 > 2 & more", nullptr},
        MarkupCase{"<b>bold</b> <i>it</i> <u>u</u> <em>e</em> <strong>s</strong>", nullptr},
        MarkupCase{
            "<font color=\"red\" size=2>red</font><br><BR/><span class='x'>s</span>x<sup>2</sup><sub>i</sub>",
            nullptr},
        MarkupCase{"<a href=\"http://example.test/?q=1\">link</a> <!-- note --> <p>para</p>", nullptr},
        // Script and style elements go with their content, in any letter case.
        MarkupCase{"a<script>alert(1)</script>b", "ab"},
        MarkupCase{"a<SCRIPT type=\"text/javascript\">x</ScRiPt >b", "ab"},
        MarkupCase{"a<style>body{display:none}</style>b", "ab"}, MarkupCase{"a<script>never closed", "a"},
        // Event handlers go, the rest of the tag stays.
        MarkupCase{"<b onclick=\"steal()\">x</b>", "<b >x</b>"},
        MarkupCase{"<img src=x onerror=alert(1)>", "<img src=x >"},
        MarkupCase{"<span ONMOUSEOVER='x' class=c>y</span>", "<span  class=c>y</span>"},
        // Addresses with active schemes, also hidden behind blanks and character references.
        MarkupCase{"<a href=\"javascript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\" JaVa&#x53;cript&colon;alert(1)\">x</a>", "<a >x</a>"},
        // Blanks and control characters a browser drops or skips before it reads the scheme,
        // written as they are or as character references.
        MarkupCase{"<a href=\"java\tscript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java\nscript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java\rscript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"\x01javascript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\" \x1f\x0b\x0c javascript:alert(1)\">x</a>", "<a >x</a>"},
        // Unquoted, a blank ends the value as it ends it for a browser: "java" and an inert name.
        MarkupCase{"<a href=java\tscript:alert(1)>x</a>", nullptr},
        MarkupCase{"<a href=\"java&#9;script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java&#x09;script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java&#10script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java&#X0D;script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java&Tab;script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"java&NewLine;script:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"&#1;&#32;javascript:alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<a href=\"&#0000106;ava&#115;cript&#58;alert(1)\">x</a>", "<a >x</a>"},
        MarkupCase{"<img src=\"da&#x09;ta:image/svg+xml,x\">", "<img >"},
        MarkupCase{"<a href='vb&#13;script:msgbox'>x</a>", "<a >x</a>"},
        MarkupCase{"<a href='vbscript:msgbox'>x</a>", "<a >x</a>"},
        MarkupCase{"<img src=\"data:image/svg+xml;base64,AAAA\">", "<img >"},
        MarkupCase{"<span style=\"background:url(javascript:x)\">s</span>", "<span >s</span>"},
        // Embedding, submitting and redirecting tags go; their text stays.
        MarkupCase{"<iframe src=\"http://x.test\"></iframe>t", "t"},
        MarkupCase{"<object data=x><embed src=y></object>t", "t"},
        MarkupCase{"<form action=\"http://x.test\"><b>in</b></form>", "<b>in</b>"},
        MarkupCase{"<meta http-equiv=\"refresh\" content=\"0;url=http://x.test\">t", "t"},
        // A tag left open would take the report's own markup after it into its attributes.
        MarkupCase{"x <img src=a onerror=alert(1) ", "x &lt;img src=a onerror=alert(1) "},
        MarkupCase{"<b title=\"open", "&lt;b title=\"open"},
        MarkupCase{"<!-- open comment", "&lt;!-- open comment"}));

// Every event handler attribute of the HTML standard's lists, a few from neighbouring
// standards and some made up: the whole "on..." family goes, whatever its letter case.
std::vector<MarkupCase> EventHandlerCases() {
    static const char* const kNames[] = {
        "onabort", "onafterprint", "onauxclick", "onbeforeinput", "onbeforematch", "onbeforeprint",
        "onbeforetoggle", "onbeforeunload", "onblur", "oncancel", "oncanplay", "oncanplaythrough", "onchange",
        "onclick", "onclose", "oncontextlost", "oncontextmenu", "oncontextrestored", "oncopy", "oncuechange",
        "oncut", "ondblclick", "ondrag", "ondragend", "ondragenter", "ondragleave", "ondragover",
        "ondragstart", "ondrop", "ondurationchange", "onemptied", "onended", "onerror", "onfocus",
        "onformdata", "onhashchange", "oninput", "oninvalid", "onkeydown", "onkeypress", "onkeyup",
        "onlanguagechange", "onload", "onloadeddata", "onloadedmetadata", "onloadstart", "onmessage",
        "onmessageerror", "onmousedown", "onmouseenter", "onmouseleave", "onmousemove", "onmouseout",
        "onmouseover", "onmouseup", "onoffline", "ononline", "onpagehide", "onpagereveal", "onpageshow",
        "onpageswap", "onpaste", "onpause", "onplay", "onplaying", "onpopstate", "onprogress", "onratechange",
        "onrejectionhandled", "onreset", "onresize", "onscroll", "onscrollend", "onsecuritypolicyviolation",
        "onseeked", "onseeking", "onselect", "onslotchange", "onstalled", "onstorage", "onsubmit",
        "onsuspend", "ontimeupdate", "ontoggle", "onunhandledrejection", "onunload", "onvolumechange",
        "onwaiting", "onwebkitanimationend", "onwebkitanimationiteration", "onwebkitanimationstart",
        "onwebkittransitionend", "onwheel",
        // Animations, transitions, pointers, touch and selection.
        "onanimationstart", "onanimationend", "onanimationiteration", "onanimationcancel", "ontransitionrun",
        "ontransitionstart", "ontransitionend", "ontransitioncancel", "onpointerdown", "onpointerup",
        "onpointermove", "onpointerover", "onpointerout", "OnPointerEnter", "onpointerleave",
        "onpointercancel", "ongotpointercapture", "onlostpointercapture", "ontouchstart", "ontouchend",
        "ontouchmove", "ontouchcancel", "onselectstart", "onselectionchange", "onfocusin", "onfocusout",
        // Made up: tomorrow's handlers are "on..." too.
        "on", "onx", "ONFUTUREEVENT", "oN-dashed", "on_under", "on1"};
    static std::deque<std::string> texts; // the cases point into it for the whole run
    std::vector<MarkupCase> cases;
    for (const std::string name : kNames) {
        std::string upper = name, mixed = name;
        for (size_t i = 0; i < name.size(); ++i) {
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
            if (i % 2 == 1)
                mixed[i] = upper[i];
        }
        for (const std::string& spelled : {name, upper, mixed}) {
            texts.push_back("<b " + spelled + "=\"alert(1)\" class=c>t</b><i\n" + spelled + "=x>u</i>");
            cases.push_back({texts.back().c_str(), "<b  class=c>t</b><i\n>u</i>"});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EventHandlers, ReportMarkup, ::testing::ValuesIn(EventHandlerCases()));

TEST(ReportMarkup, PictureNamesCannotLeaveTheirAddress) {
    EXPECT_EQ(PictureNameForReport("elf 1.png"), "elf 1.png");
    EXPECT_EQ(PictureNameForReport("x.png\" onerror=\"alert(1)"), "x.png%22 onerror=%22alert(1)");
    EXPECT_EQ(PictureNameForReport("x.png\"><script>alert(1)</script>"), "x.png%22>");
}

} // namespace
} // namespace quorvane
