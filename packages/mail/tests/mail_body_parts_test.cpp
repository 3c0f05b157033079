/*
 * Pins down how mail bodies are taken apart for display: splitting off quoted text, cleaning and
 * rewriting HTML, reading picture tags and data addresses, and sealing SVG. Most tests run a table
 * of named inputs through one static function of MailBodyParts and print the name of a case that
 * fails. The cases are independent and share no state, and many of them sit right at a limit or
 * show input that must stay as it is.
 */
#include <gtest/gtest.h>

#include "mail/pages/widgets/mail_body_parts.h"

using mail::MailBodyParts;
using mail::MailBodySplit;

namespace {

TEST(MailBodyParts, PlainBodiesSplitAtTheirFirstQuoteLine) {
    // In each case the two parts joined give the body back, and the line break before the quote
    // stays with the first part. An empty second part means no split, also when nothing but blanks
    // comes before the quote. The header limits are tested one step outside: "abc" has 3
    // characters where 4 are needed, and 201 is one over 200.
    const struct {
        const char* name;
        QString body;
        MailBodySplit split;
    } cases[] = {
        {"thanks over an English header",
         "Thanks!\n\nOn Tue, 5 Mar 2024, Lee Moran wrote:\n> the plan\n> more",
         {"Thanks!\n\n", QStringLiteral("On Tue, 5 Mar 2024, Lee Moran wrote:\n> the plan\n> more")}},
        {"a Romanian header",
         "Mulțumesc\nPe 5 mar. 2024, Lee a scris:\n> x",
         {"Mulțumesc\n", QStringLiteral("Pe 5 mar. 2024, Lee a scris:\n> x")}},
        {"a first line that is quoted", "> all quoted\nreply under it", {"> all quoted\nreply under it", {}}},
        {"a header over two lines is no start, the next quoted line is",
         "Hi\nOn Tue, 5 Mar 2024, Lee\nMoran wrote:\n> x",
         {"Hi\nOn Tue, 5 Mar 2024, Lee\nMoran wrote:\n", QStringLiteral("> x")}},
        {"fewer than 4 characters in the header", "Hi\nOn abc wrote:\nend", {"Hi\nOn abc wrote:\nend", {}}},
        {"more than 200 characters in the header",
         "Hi\nOn " + QString(201, u'x') + " wrote:\nend",
         {"Hi\nOn " + QString(201, u'x') + " wrote:\nend", {}}},
        {"no quote at all", "Just text", {"Just text", {}}},
        {"only blanks before the quote", "  \n> quoted", {"  \n> quoted", {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MailBodyParts::splitPlain(c.body), c.split) << c.name;
}

TEST(MailBodyParts, ParagraphsSplitAtBlankLinesAlsoOfBlanks) {
    // A line of only spaces and tabs separates paragraphs like an empty one, and several in a row
    // count once. A single line break stays inside its paragraph, and the blanks after "four" go.
    EXPECT_EQ(MailBodyParts::paragraphs("one\ntwo\n \t \nthree\n\n\n\nfour  "),
              QStringList({"one\ntwo", "three", "four"}));
    // Blank text gives no paragraphs at all, not one empty paragraph.
    EXPECT_EQ(MailBodyParts::paragraphs("\n\n  \n"), QStringList());
}

TEST(MailBodyParts, CleaningTakesOutCommentsAndHiddenElementsInAnyCase) {
    // An element goes together with its content, but only when its own closing tag follows. The
    // last two cases keep their text whole, so an unclosed comment or a mismatched tag does not
    // swallow the rest of the mail.
    const struct {
        const char* name;
        QString html;
        QString cleaned;
    } cases[] = {
        {"a title", "<TITLE>Offer</TITLE><p>Body</p>", "<p>Body</p>"},
        {"a style in upper case", "<STYLE type=x>p{}</STYLE><p>Body</p>", "<p>Body</p>"},
        {"script and head", "<head><meta></head><script>x()</script>Hi", "Hi"},
        {"a comment", "A<!-- hidden -->B", "AB"},
        {"an unclosed comment stays", "A<!-- open", "A<!-- open"},
        {"a closing tag of another element does not end one", "<title>a</style>b", "<title>a</style>b"},
    };
    for (const auto& c : cases) EXPECT_EQ(MailBodyParts::clean(c.html), c.cleaned) << c.name;
}

TEST(MailBodyParts, NarrowColouredCellsBecomeLeftBorders) {
    // Only empty cells with both a small width and a colour are rewritten. Widths are compared as
    // exact text: the attribute 1 is written "1.0px", 2.5 stays "2.5px", and 0.5 is raised to the
    // minimum and written "1px". Whatever blank content the cell had, a space or a line break,
    // becomes one non-breaking space.
    const struct {
        const char* name;
        QString cell;
        QString rewritten;
    } cases[] = {
        {"width 1, a grey, a non-breaking space", R"(<td width="1" bgcolor="#cccccc">&nbsp;</td>)",
         R"(<td style="border-left:1.0px solid #cccccc;padding:0;width:1.0px">&nbsp;</td>)"},
        {"width 5 stays", R"(<td width="5" bgcolor="#cccccc">&nbsp;</td>)",
         R"(<td width="5" bgcolor="#cccccc">&nbsp;</td>)"},
        {"width 0.5 with a background becomes 1", R"(<td style="width:0.5px;background-color:#e0e0e0"> </td>)",
         R"(<td style="border-left:1px solid #e0e0e0;padding:0;width:1px">&nbsp;</td>)"},
        {"a decimal width stays as written", R"(<TD style="width:2.5px;background:red"><br/></TD>)",
         R"(<td style="border-left:2.5px solid red;padding:0;width:2.5px">&nbsp;</td>)"},
        {"a cell with text is never rewritten", R"(<td width="1" bgcolor="#ccc">x</td>)",
         R"(<td width="1" bgcolor="#ccc">x</td>)"},
        {"no colour stays", R"(<td width="1">&#160;</td>)", R"(<td width="1">&#160;</td>)"},
        {"a longer tag name is no cell", R"(<tdx width="1" bgcolor="#ccc"></td>)",
         R"(<tdx width="1" bgcolor="#ccc"></td>)"},
    };
    // The row around the cell shows that the text before and after it is left alone.
    for (const auto& c : cases)
        EXPECT_EQ(MailBodyParts::dividers("<tr>" + c.cell + "</tr>"), "<tr>" + c.rewritten + "</tr>") << c.name;
}

TEST(MailBodyParts, HtmlBodiesSplitAtTheirQuoteMarker) {
    // The cut falls right before the tag that carries the marker, so the quoted part keeps its
    // wrapper. When only tags, spaces or non-breaking spaces come before it, the body stays in one
    // piece, as the first part would show nothing.
    const struct {
        const char* name;
        QString html;
        MailBodySplit split;
    } cases[] = {
        {"only a cited blockquote",
         R"(<blockquote type="cite">old</blockquote>)",
         {R"(<blockquote type="cite">old</blockquote>)", {}}},
        {"text before a cited blockquote",
         R"(<p>New</p><blockquote type="cite">old</blockquote>)",
         {"<p>New</p>", QStringLiteral(R"(<blockquote type="cite">old</blockquote>)")}},
        {"a Gmail quote among classes",
         R"(Yes<div class="x gmail_quote y">old</div>)",
         {"Yes", QStringLiteral(R"(<div class="x gmail_quote y">old</div>)")}},
        {"an Outlook header",
         R"(Ok<div id="divRplyFwdMsg">From</div>)",
         {"Ok", QStringLiteral(R"(<div id="divRplyFwdMsg">From</div>)")}},
        {"only tags and spaces before it",
         R"(<p>&nbsp; </p><div class="moz-cite-prefix">x</div>)",
         {R"(<p>&nbsp; </p><div class="moz-cite-prefix">x</div>)", {}}},
        {"no marker", "<p>Plain</p>", {"<p>Plain</p>", {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MailBodyParts::splitHtml(c.html), c.split) << c.name;
}

TEST(MailBodyParts, SvgIsToldByItsAddressInAnyCase) {
    EXPECT_TRUE(MailBodyParts::isSvg("https://x.test/logo.SVG"));
    // A data address has no file ending and is told by its media type.
    EXPECT_TRUE(MailBodyParts::isSvg("DATA:image/svg+xml;base64,AAAA"));
    EXPECT_TRUE(MailBodyParts::isSvg("https://x.test/a/logo.svg?v=2"));
    EXPECT_FALSE(MailBodyParts::isSvg("https://x.test/logo.png"));
    // The last part of the path is just "svg" with no dot, so it is a name and not an ending.
    EXPECT_FALSE(MailBodyParts::isSvg("https://x.test/svg"));
}

TEST(MailBodyParts, PictureTagsAndDataAddressesAreRead) {
    const auto tags =
        MailBodyParts::pictureTags(R"(<p><IMG SRC="https://x.test/a.png?x=1&amp;y=2" alt='Logo' width=120>)"
                                   R"(<img alt="B" src=data:image/png;base64,AA height="20px"/><imgx src="n"></p>)");
    // The input has three tags that begin with "img"; "imgx" is a different element and is not
    // counted.
    ASSERT_EQ(tags.size(), 2);
    // The entity is decoded, so the address can be requested as it stands.
    EXPECT_EQ(tags[0].source, "https://x.test/a.png?x=1&y=2");
    EXPECT_EQ(tags[0].alt, "Logo");
    EXPECT_EQ(tags[0].width, 120);
    EXPECT_EQ(tags[1].source, "data:image/png;base64,AA");
    // The unit is dropped from "20px". The values of the two tags are quoted in double quotes, in
    // single quotes or not at all.
    EXPECT_EQ(tags[1].height, 20);

    // The space inside the base64 text is ignored, as mail bodies may have such data broken up.
    const auto base64 = MailBodyParts::decodeDataUri("data:image/png;base64,aGVs bG8=");
    ASSERT_TRUE(base64);
    EXPECT_EQ(base64->mediaType, "image/png");
    EXPECT_EQ(base64->bytes, "hello");
    const auto percent = MailBodyParts::decodeDataUri("data:image/svg+xml,%3Csvg%2F%3E");
    ASSERT_TRUE(percent);
    EXPECT_EQ(percent->bytes, "<svg/>");
    EXPECT_FALSE(MailBodyParts::decodeDataUri("data:image/png;base64,@@@"));
    EXPECT_FALSE(MailBodyParts::decodeDataUri("data:image/png"));
    // 400 base64 characters stand for 300 bytes, above the 100 given as the limit, so there is no
    // result. The two lines before fail on characters outside the alphabet and on a missing comma.
    EXPECT_FALSE(MailBodyParts::decodeDataUri("data:image/png;base64," + QString(400, u'A'), 100));
}

TEST(MailBodyParts, SealedSvgNamesNothingOutsideItself) {
    // The raw strings use the delimiter x because the SVG contains a closing bracket followed by a
    // quote, as in the fill of the first rectangle, which would end a plain raw string early.
    const QByteArray svg =
        R"x(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e SYSTEM "file:///etc/passwd">]>)x"
        R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10">)x"
        R"x(<style>@import url(https://x.test/a.css);</style><defs><linearGradient id="g"/></defs>)x"
        R"x(<image xlink:href="file:///tmp/s.png" width="10" height="10"/>)x"
        R"x(<rect width="10" height="10" fill="url(#g)" onload="x()"/>)x"
        R"x(<use href="https://x.test/a.svg#r"/><rect fill="url(https://x.test/p)" width="1" height="1"/></svg>)x";
    const QString sealed = QString::fromUtf8(MailBodyParts::sealedSvg(svg));
    EXPECT_FALSE(sealed.contains("image", Qt::CaseInsensitive)) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains("file:")) << sealed.toStdString();
    // The namespace addresses begin with "http:" and may stay, so the check looks for "https:",
    // which only the outside references use.
    EXPECT_FALSE(sealed.contains("https:")) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains("onload")) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains("ENTITY")) << sealed.toStdString();
    // A reference to an id in the same file has to survive, or gradients would be lost.
    EXPECT_TRUE(sealed.contains("url(#g)")) << sealed.toStdString();
    // Input that is not well-formed XML gives empty bytes, not a partly sealed picture.
    EXPECT_TRUE(MailBodyParts::sealedSvg("<svg><broken").isEmpty());
}

TEST(MailBodyParts, ScansStayLinearOnRunsOfUnclosedTags) {
    // Each of these held a pattern that went back over the text for every
    // opening tag; the scans read it once. 256 KiB each.
    const QString titles = QString("<title>").repeated(256 * 1024 / 7);
    EXPECT_EQ(MailBodyParts::clean(titles), titles);
    const QString cells = QString("<td ").repeated(256 * 1024 / 4);
    EXPECT_EQ(MailBodyParts::dividers(cells), cells);
    const QString divs = QString("<div class=\"").repeated(256 * 1024 / 12);
    EXPECT_EQ(MailBodyParts::splitHtml(divs).quoted, std::nullopt);
    // A "<" that is never closed is no tag, so it counts as text a reader would see.
    EXPECT_TRUE(MailBodyParts::meaningful(QString("<").repeated(256 * 1024)));
    const QString comments = QString("<!--").repeated(256 * 1024 / 4);
    EXPECT_EQ(MailBodyParts::clean(comments), comments);
}

}  // namespace
