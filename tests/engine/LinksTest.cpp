/*
 * Feeds isOpenableLink a table of links. Accepted ones have a web or store scheme, matched without
 * regard to case, and something after the slashes; empty text, leading dashes, other schemes, and
 * spaces or line breaks inside are refused.
 */
#include <gtest/gtest.h>

#include "engine/Links.h"

TEST(Links, OnlyWebAndStoreLinksAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    for (const Case& c : {
             Case{"https://play.google.com/store/apps/details?id=x", true},
             Case{"http://example.org/", true},
             Case{"HTTPS://example.org/", true},
             Case{"itms-apps://itunes.apple.com/app/id1", true},
             Case{"market://details?id=x", true},
             Case{"", false},
             Case{"-x https://example.org/", false},  // would be an option to the opener
             Case{"--help", false},
             Case{"gamecenter:", false},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"/usr/bin/xterm", false},
             Case{"https:", false},
             Case{"https://", false},
             Case{"https:/example.org", false},
             Case{"https://example.org/a b", false},
             Case{"https://example.org/\n--x", false},
             Case{"ftp://example.org/", false},
         }) {
        // The quotes in the message make an empty link or a stray space visible when a row fails.
        EXPECT_EQ(engine::isOpenableLink(c.url), c.openable) << '"' << c.url << '"';
    }
}
