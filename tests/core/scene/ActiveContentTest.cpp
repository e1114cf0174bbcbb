// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene/ActiveContent.h"

#include <gtest/gtest.h>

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

TEST(ReportMarkup, PictureNamesCannotLeaveTheirAddress) {
    EXPECT_EQ(PictureNameForReport("elf 1.png"), "elf 1.png");
    EXPECT_EQ(PictureNameForReport("x.png\" onerror=\"alert(1)"), "x.png%22 onerror=%22alert(1)");
    EXPECT_EQ(PictureNameForReport("x.png\"><script>alert(1)</script>"), "x.png%22>");
}

} // namespace
} // namespace quorvane
