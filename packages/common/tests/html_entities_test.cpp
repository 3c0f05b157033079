#include <gtest/gtest.h>

#include "common/html_entities.h"

TEST(HtmlEntities, DecodeOnceIntoTheirCharacters) {
    const std::pair<QString, QString> cases[] = {
        {"12&ndash;14 June", u"12\u201314 June"_qs},
        {"a&nbsp;&lt;b&gt; &quot;c&quot; &#39;d&#x27; &apos;e&apos;", "a <b> \"c\" 'd' 'e'"},
        {"Stage &rarr; Won &hellip; &euro;5 &copy;", u"Stage \u2192 Won \u2026 \u20AC5 \u00A9"_qs},
        {"&#8212; &#x2014; &#X1F600;", u"\u2014 \u2014 \U0001F600"_qs},
        // Escaped entities stay text; a stray ampersand stays.
        {"&amp;lt; &amp;amp; R&D &", "&lt; &amp; R&D &"},
        // Unknown names, no characters and case that HTML does not know stay as written.
        {"&madeup; &#0; &#xD800; &#99999999; &NDASH;", "&madeup; &#0; &#xD800; &#99999999; &NDASH;"},
        {"", ""},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(common::decodeHtmlEntities(html), text) << html.toStdString();
}
