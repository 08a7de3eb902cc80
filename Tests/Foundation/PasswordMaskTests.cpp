#include "Foundation/PasswordMask.h"

#include "Foundation/Facilities.h"
#include "Foundation/FormatObjects.h"
#include "Foundation/URL.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

using namespace Foundation;

namespace {

class PasswordMaskTest : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(PasswordMaskTest, HidesWhatStandsBehindTheUser) {
    std::string text = GetParam().first;
    maskPasswords(text);
    EXPECT_EQ(text, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PasswordMaskTest,
    testing::Values(std::pair("http://ann:secret@a.org/", "http://ann:***@a.org/"),
                    std::pair("<https://ann:secret@a.org>", "<https://ann:***@a.org>"),
                    std::pair("feed:http://ann:s@a", "feed:http://ann:***@a"),
                    std::pair("http://:secret@a/", "http://:***@a/"),
                    std::pair("http://ann:a:b@c@d/", "http://ann:***@d/"),
                    std::pair("http://ann:it's@a/", "http://ann:***@a/"),
                    std::pair("http://ann:@a/", "http://ann:***@a/"),
                    std::pair("http://a:b@c http://d:e@f", "http://a:***@c http://d:***@f"),
                    std::pair("http://a:b@c/?u=http://d:e@f", "http://a:***@c/?u=http://d:***@f"),
                    std::pair("http://ann@a:80/", "http://ann@a:80/"),
                    std::pair("http://a:80/~b@c", "http://a:80/~b@c"),
                    std::pair("http://a:80?b@c", "http://a:80?b@c"),
                    std::pair("http://a/b:c@d", "http://a/b:c@d"),
                    std::pair("b@c http://a:80", "b@c http://a:80"),
                    std::pair("http://a:80 b@c", "http://a:80 b@c"), std::pair("a:b@c", "a:b@c"),
                    std::pair("://", "://"), std::pair("", "")));

TEST(PasswordMask, IsOverEveryLineOfTheLog) {
    const AutoreleasePool pool;
    const Support::LogCapture log;
    const Ref<String> text = String::string("http://ann:secret@a.org/feed");
    const Ref<URL> url = URL::url(text);
    gWarn.log("no <%@> and no %s", url, std::string("ftp://bob:secret@b"));
    const std::runtime_error error("http://ann:secret@a.org is gone");
    doWarnAboutException(&error, "f()");
    EXPECT_TRUE(log.contains("no <http://ann:***@a.org/feed> and no ftp://bob:***@b"));
    EXPECT_TRUE(log.contains("http://ann:***@a.org is gone"));
    EXPECT_FALSE(log.contains("secret"));
}

}  // namespace
