#include "Foundation/URL.h"

#include "Foundation/AssertionFailure.h"
#include "Foundation/AutoreleasePool.h"
#include "Foundation/Data.h"
#include "Foundation/URLTexts.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace Foundation;

namespace {

/// The absolute text of `reference` as seen from `base`.
std::string resolved(std::string_view base, std::string_view reference) {
    const Ref<URL> from = strict(base);
    const Ref<URL> url = strict(reference, from);
    return url ? text(url->getAbsoluteString()) : "(null)";
}

struct Resolution {
    const char* reference;
    const char* result;
};

class URLResolution : public testing::TestWithParam<Resolution> {};
class URLRefused : public testing::TestWithParam<const char*> {};
class URLAccepted : public testing::TestWithParam<const char*> {};

}  // namespace

// RFC 3986, sections 5.4.1 and 5.4.2.
TEST_P(URLResolution, FollowsTheStandardsExamples) {
    EXPECT_EQ(resolved("http://a/b/c/d;p?q", GetParam().reference), GetParam().result);
}
INSTANTIATE_TEST_SUITE_P(
    Normal, URLResolution,
    testing::Values(Resolution{"g:h", "g:h"}, Resolution{"g", "http://a/b/c/g"},
                    Resolution{"./g", "http://a/b/c/g"}, Resolution{"g/", "http://a/b/c/g/"},
                    Resolution{"/g", "http://a/g"}, Resolution{"//g", "http://g"},
                    Resolution{"?y", "http://a/b/c/d;p?y"}, Resolution{"g?y", "http://a/b/c/g?y"},
                    Resolution{"#s", "http://a/b/c/d;p?q#s"}, Resolution{"g#s", "http://a/b/c/g#s"},
                    Resolution{"g?y#s", "http://a/b/c/g?y#s"}, Resolution{";x", "http://a/b/c/;x"},
                    Resolution{"g;x", "http://a/b/c/g;x"},
                    Resolution{"g;x?y#s", "http://a/b/c/g;x?y#s"}, Resolution{".", "http://a/b/c/"},
                    Resolution{"./", "http://a/b/c/"}, Resolution{"..", "http://a/b/"},
                    Resolution{"../", "http://a/b/"}, Resolution{"../g", "http://a/b/g"},
                    Resolution{"../..", "http://a/"}, Resolution{"../../", "http://a/"},
                    Resolution{"../../g", "http://a/g"}));
INSTANTIATE_TEST_SUITE_P(
    Abnormal, URLResolution,
    testing::Values(
        Resolution{"../../../g", "http://a/g"}, Resolution{"../../../../g", "http://a/g"},
        Resolution{"/./g", "http://a/g"}, Resolution{"/../g", "http://a/g"},
        Resolution{"g.", "http://a/b/c/g."}, Resolution{".g", "http://a/b/c/.g"},
        Resolution{"g..", "http://a/b/c/g.."}, Resolution{"..g", "http://a/b/c/..g"},
        Resolution{"./../g", "http://a/b/g"}, Resolution{"./g/.", "http://a/b/c/g/"},
        Resolution{"g/./h", "http://a/b/c/g/h"}, Resolution{"g/../h", "http://a/b/c/h"},
        Resolution{"g;x=1/./y", "http://a/b/c/g;x=1/y"}, Resolution{"g;x=1/../y", "http://a/b/c/y"},
        Resolution{"g?y/./x", "http://a/b/c/g?y/./x"},
        Resolution{"g?y/../x", "http://a/b/c/g?y/../x"},
        Resolution{"g#s/./x", "http://a/b/c/g#s/./x"},
        Resolution{"g#s/../x", "http://a/b/c/g#s/../x"}, Resolution{"http:g", "http:g"}));

TEST_P(URLRefused, ByTheStrictParse) {
    EXPECT_EQ(strict(GetParam()).get(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    All, URLRefused,
    testing::Values("", "http://a b/", "http://a/b c", " http://a/", "http://a/ ", "http://a/\n",
                    "http://a/\x01", "http://a/\x7f", "http://a/\xc3\xa4", "http://\xc3\xa4/",
                    "http://a/%", "http://a/%4", "http://a/%zz", "http://a/%2", "http://a/?%g0",
                    "http://a/#%", "http://a/\"", "http://a/<", "http://a/>", "http://a/{",
                    "http://a/}", "http://a/|", "http://a/\\", "http://a/^", "http://a/`",
                    "http://a/#b#c", "http://a:b/", "http://a:80:90/", "http://u@v@a/",
                    "http://[::1/", "http://::1]/", "http://[::g]/", "http://[::1%25eth0]/",
                    "http://[1.2.3.4]/", "http://[]/", "http://a[::1]/", "http://[v1]/",
                    "http://[v.x]/", "http://[::1]x/", "1a:b", ":b", "a b:c", "-a:b", "a%41:b",
                    "\xc3\xa4:b"));

TEST(URL, RefusesATextWithAZero) {
    EXPECT_EQ(strict(std::string_view("http://a/\0b", 11)).get(), nullptr);
}

TEST_P(URLAccepted, ByTheStrictParseAsItStands) {
    const Ref<URL> url = strict(GetParam());
    ASSERT_NE(url.get(), nullptr);
    EXPECT_EQ(text(url->getString()), GetParam());
}
// The first are the examples of RFC 3986, section 1.1.2.
INSTANTIATE_TEST_SUITE_P(
    All, URLAccepted,
    testing::Values("ftp://ftp.is.co.za/rfc/rfc1808.txt", "http://www.ietf.org/rfc/rfc2396.txt",
                    "ldap://[2001:db8::7]/c=GB?objectClass?one", "mailto:John.Doe@example.com",
                    "news:comp.infosystems.www.servers.unix", "tel:+1-816-555-1212",
                    "telnet://192.0.2.16:80/",
                    "urn:oasis:names:specification:docbook:dtd:xml:4.1.2", "http://a", "http://a:/",
                    "http:", "http:///", "a", "./a:b", "../a", "?a", "#a", "//a/b", "/a//b",
                    "http://u:p@a:80/b;c=1/%C3%A4?d=/?e#f/?", "http://[v1F.a:b]/", "http://a/[",
                    "http://a/]", "http://a/?[", "http://a/#[", "http://[::1]:8/", "http://a%20b/",
                    "feeds:News%20%26%20more&a.b/c&uuid:x", "feed:http://a.b/c",
                    "http://a/!$&'()*+,;=:@-._~", "x-y+z.1:a"));

TEST(URL, TellsItsParts) {
    const Ref<URL> url = strict("HTTP://us%20er:pa%3Ass@a.b:8080/c/d%20e?f=%20#g%20");
    EXPECT_EQ(text(url->getScheme()), "HTTP");
    EXPECT_TRUE(url->hasScheme());
    EXPECT_TRUE(url->isScheme("http"));
    EXPECT_FALSE(url->isScheme("https"));
    EXPECT_FALSE(url->isScheme("htt"));
    EXPECT_EQ(text(url->getUser()), "us er");
    EXPECT_EQ(text(url->getPassword()), "pa:ss");
    EXPECT_EQ(text(url->getHost()), "a.b");
    EXPECT_EQ(url->getPort(), 8080);
    EXPECT_EQ(text(url->getPath()), "/c/d%20e");
    EXPECT_EQ(text(url->getQuery()), "f=%20");
    EXPECT_EQ(text(url->getFragment()), "g%20");
    EXPECT_EQ(text(url->getResourceSpecifier()), "//us%20er:pa%3Ass@a.b:8080/c/d%20e?f=%20#g%20");
    EXPECT_EQ(text(url->getRequestURIString()), "/c/d%20e?f=%20");
    EXPECT_EQ(text(url->getLastPathComponent()), "d e");
}

TEST(URL, TellsWhatIsAbsent) {
    const Ref<URL> url = strict("a");
    EXPECT_FALSE(url->hasScheme());
    EXPECT_FALSE(url->isScheme(""));
    for (StringReturner (URL::*part)() const :
         {&URL::getScheme, &URL::getUser, &URL::getPassword, &URL::getHost, &URL::getQuery,
          &URL::getFragment, &URL::getResourceSpecifier, &URL::getPathExtension}) {
        EXPECT_EQ(text((url.get()->*part)()), "(null)");
    }
    EXPECT_EQ(url->getPort(), -1);
    EXPECT_EQ(text(strict("file:///a")->getHost()), "(null)");
    EXPECT_EQ(text(strict("http:")->getResourceSpecifier()), "(null)");
    EXPECT_EQ(text(strict("http://a/")->getLastPathComponent()), "(null)");
}

TEST(URL, TellsThePortOnlyOfOneThatCanBe) {
    EXPECT_EQ(strict("http://a:65535/")->getPort(), 65535);
    EXPECT_EQ(strict("http://a:65536/")->getPort(), -1);
    EXPECT_EQ(strict("http://a:99999999999999999999/")->getPort(), -1);
    EXPECT_EQ(strict("http://a:/")->getPort(), -1);
    EXPECT_EQ(strict("http://[::1]:8/")->getPort(), 8);
    EXPECT_EQ(strict("http://[::1]/")->getPort(), -1);
}

TEST(URL, HasNoPathBehindASchemeWithoutARoot) {
    const Ref<URL> url = strict("feeds:my%20news&a/b?c#d");
    EXPECT_EQ(text(url->getPath()), "(null)");
    EXPECT_EQ(text(url->getLastPathComponent()), "(null)");
    EXPECT_EQ(text(url->getResourceSpecifier()), "my%20news&a/b?c#d");
    EXPECT_EQ(text(url->getRequestURIString()), "my%20news&a/b?c");
    EXPECT_FALSE(strict("mailto:a/")->hasDirectoryPath());
}

TEST(URL, AsksTheHostForTheRootWhereThePathIsEmpty) {
    EXPECT_EQ(text(strict("http://a")->getRequestURIString()), "/");
    EXPECT_EQ(text(strict("http://a?b#c")->getRequestURIString()), "/?b");
    EXPECT_EQ(text(strict("feed://__rsrc__/__rsrc__/a.css")->getPath()), "/__rsrc__/a.css");
}

TEST(URL, GivesRangesOfComponents) {
    using enum URL::Component;
    const Ref<URL> url = strict("http://u:p@a:80/b?c#d");
    EXPECT_EQ(text(url->getComponents(Scheme, Fragment, true)), "http://u:p@a:80/b?c#d");
    EXPECT_EQ(text(url->getComponents(Scheme, Fragment, false)), "http://u:p@a:80/b?c");
    EXPECT_EQ(text(url->getComponents(Scheme, Path, false)), "http://u:p@a:80");
    EXPECT_EQ(text(url->getComponents(Scheme, User, false)), "http:");
    EXPECT_EQ(text(url->getComponents(Scheme, Scheme, true)), "http");
    EXPECT_EQ(text(url->getComponents(User, Port, true)), "u:p@a:80");
    EXPECT_EQ(text(url->getComponents(Host, Port, true)), "a:80");
    EXPECT_EQ(text(url->getComponents(Host, Port, false)), "a");
    EXPECT_EQ(text(url->getComponents(Path, Query, true)), "/b?c");
    EXPECT_EQ(text(url->getComponents(Path, Query, false)), "/b");
    EXPECT_EQ(text(url->getComponents(Fragment, Fragment, true)), "d");
    EXPECT_EQ(text(url->getComponents(Fragment, Path, true)), "(null)");
}

TEST(URL, GivesRangesWhereComponentsAreAbsent) {
    using enum URL::Component;
    const Ref<URL> url = strict("http://a/b");
    EXPECT_EQ(text(url->getComponents(User, Port, true)), "a");
    EXPECT_EQ(text(url->getComponents(Scheme, Host, false)), "http:");
    EXPECT_EQ(text(url->getComponents(Path, Fragment, true)), "/b");
    EXPECT_EQ(text(url->getComponents(Query, Fragment, true)), "(null)");
    EXPECT_EQ(text(strict("/a#b")->getComponents(Scheme, Query, true)), "/a");
}

TEST(URL, UndoesEscapesInItsText) {
    const Ref<String> none = String::string("");
    const Ref<String> some = String::string("/%");
    const Ref<URL> url = strict("a/%C3%A4%2F%25%20");
    EXPECT_EQ(Ref<Data>(url->getData())->view(), "a/%C3%A4%2F%25%20");
    EXPECT_EQ(text(url->getString(nullptr)), "a/%C3%A4%2F%25%20");
    EXPECT_EQ(text(url->getString(none)), "a/\xc3\xa4/% ");
    EXPECT_EQ(text(url->getString(some)), "a/\xc3\xa4%2F%25 ");
    EXPECT_EQ(text(strict("a%FF")->getString(none)), "(null)");
}

TEST(URL, SpeaksOfItsAbsoluteFormButKeepsItsText) {
    const Ref<URL> base = strict("http://a/b/c");
    const Ref<URL> url = strict("d?e", base);
    EXPECT_EQ(text(url->getString()), "d?e");
    EXPECT_EQ(text(url->getAbsoluteString()), "http://a/b/d?e");
    EXPECT_EQ(text(url->getScheme()), "http");
    EXPECT_EQ(text(url->getPath()), "/b/d");
    EXPECT_EQ(text(url->getHost()), "a");
    const Ref<URL> absolute = url->getAbsoluteURL();
    EXPECT_EQ(text(absolute->getString()), "http://a/b/d?e");
    EXPECT_EQ(Ref<URL>(absolute->getAbsoluteURL()).get(), absolute.get());
    EXPECT_EQ(resolved("http://a/b", "ftp://c/../d"), "ftp://c/../d");
}

TEST(URL, ResolvesTwiceOverARelativeBase) {
    const Ref<URL> root = strict("http://a/b/");
    const Ref<URL> middle = strict("c/d", root);
    EXPECT_EQ(text(strict("e", middle)->getAbsoluteString()), "http://a/b/c/e");
}

TEST(URL, NeverResolvesAPathIntoAHostOrAScheme) {
    EXPECT_EQ(resolved("x:/a", "/..//b"), "x:/.//b");
    EXPECT_EQ(resolved("a", "./javascript:b"), "./javascript:b");
    EXPECT_EQ(resolved("a/b", "../javascript:b"), "./javascript:b");
    EXPECT_EQ(resolved("/a", "/.//b"), "/.//b");
}

TEST(URL, ResolvesWithoutARootToAPathWithoutOne) {
    EXPECT_EQ(resolved("a/b", "../c"), "c");
    EXPECT_EQ(resolved("a/b", "../../c"), "c");
    EXPECT_EQ(resolved("a", "."), "./");
    EXPECT_EQ(resolved("mailto:a", "./b"), "mailto:b");
}

TEST(URL, EqualsByTheAbsoluteText) {
    const Ref<URL> base = strict("http://a/b");
    const Ref<URL> relative = strict("c", base);
    const Ref<URL> absolute = strict("http://a/c");
    EXPECT_TRUE(relative->isEqual(absolute));
    EXPECT_TRUE(absolute->isEqual(relative));
    EXPECT_EQ(relative->getHash(), absolute->getHash());
    EXPECT_FALSE(relative->isEqual(base));
    EXPECT_FALSE(strict("http://A/c")->isEqual(absolute));
    EXPECT_FALSE(absolute->isEqual(nullptr));
    const Ref<String> string = absolute->getString();
    EXPECT_FALSE(absolute->isEqual(string));
}

TEST(URL, PrintsAsItsText) {
    EXPECT_EQ(OVFormat("<%@>", strict("http://a/b")), "<http://a/b>");
}

TEST(URL, AcceptsNull) {
    EXPECT_EQ(Ref<URL>(URL::url(nullptr)).get(), nullptr);
    EXPECT_EQ(Ref<URL>(URL::lenientURL(nullptr, nullptr)).get(), nullptr);
    EXPECT_EQ(Ref<URL>(URL::getSanitizedURL(nullptr)).get(), nullptr);
}

TEST(URL, KnowsADirectoryByItsLastSegment) {
    for (const char* directory : {"http://a/", "http://a/b/", "a/.", "a/..", "..", "."}) {
        EXPECT_TRUE(strict(directory)->hasDirectoryPath()) << directory;
    }
    for (const char* other : {"http://a", "http://a/b", "a...", "http://a/b?c/"}) {
        EXPECT_FALSE(strict(other)->hasDirectoryPath()) << other;
    }
}

TEST(URL, TellsTheExtension) {
    EXPECT_EQ(text(strict("http://a/b.tar.gz?c.d")->getPathExtension()), "gz");
    EXPECT_EQ(text(strict("http://a/b.m%34a/")->getPathExtension()), "m4a");
    EXPECT_EQ(text(strict("http://a.b/.profile")->getPathExtension()), "(null)");
    EXPECT_EQ(text(strict("http://a.b/c.")->getPathExtension()), "(null)");
    EXPECT_EQ(text(strict("http://a.b")->getPathExtension()), "(null)");
}

// File URLs

TEST(FileURL, EscapesAndFindsAnyFileName) {
    std::string all = "/";
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const Ref<URL> url = URL::urlWithFileSystemPath(all.c_str(), false);
    ASSERT_NE(url.get(), nullptr);
    EXPECT_EQ(url->getFileSystemRepresentation(), all);
    EXPECT_EQ(text(url->getFileSystemPath()), "(null)");
    EXPECT_EQ(text(url->getQuery()), "(null)");
    EXPECT_EQ(text(url->getFragment()), "(null)");
}

TEST(FileURL, MarksADirectoryByItsFinalSlash) {
    const Ref<URL> directory = URL::urlWithFileSystemPath("/a b/c", true);
    EXPECT_EQ(text(directory->getString()), "file:///a%20b/c/");
    EXPECT_TRUE(directory->hasDirectoryPath());
    EXPECT_EQ(directory->getFileSystemRepresentation(), "/a b/c");
    const Ref<URL> file = URL::urlWithFileSystemPath("/a b/c//", false);
    EXPECT_EQ(text(file->getString()), "file:///a%20b/c");
    EXPECT_FALSE(file->hasDirectoryPath());
    const Ref<URL> root = URL::urlWithFileSystemPath("/", false);
    EXPECT_EQ(text(root->getString()), "file:///");
    EXPECT_EQ(root->getFileSystemRepresentation(), "/");
    EXPECT_EQ(text(root->getFileSystemPath()), "/");
}

TEST(FileURL, CountsARelativePathFromTheCurrentDirectory) {
    const Ref<String> path = String::string("a/b");
    const Ref<URL> url = URL::urlWithFileSystemPath(path, URL::PathStyle::POSIX, false);
    EXPECT_EQ(url->getFileSystemRepresentation(),
              (std::filesystem::current_path() / "a/b").string());
}

TEST(FileURL, GivesNullWithoutAPath) {
    const Ref<String> zero = String::string(std::string("/a\0b", 4));
    EXPECT_EQ(Ref<URL>(URL::urlWithFileSystemPath(nullptr, false)).get(), nullptr);
    EXPECT_EQ(Ref<URL>(URL::urlWithFileSystemPath("", true)).get(), nullptr);
    EXPECT_EQ(Ref<URL>(URL::urlWithFileSystemPath(nullptr, URL::PathStyle::POSIX, true)).get(),
              nullptr);
    EXPECT_EQ(Ref<URL>(URL::urlWithFileSystemPath(zero, URL::PathStyle::POSIX, true)).get(),
              nullptr);
}

TEST(FileURL, HasAPathOnlyWhereItNamesALocalFile) {
    EXPECT_EQ(strict("FILE://LocalHost/a%20b?c#d")->getFileSystemRepresentation(), "/a b");
    EXPECT_EQ(strict("file:/a")->getFileSystemRepresentation(), "/a");
    for (const char* other : {"http://a/etc/passwd", "file://host/a", "file:a", "/a", "a",
                              "file:///a%00b", "file:///a%2Fb", "file:///a%2fb"}) {
        EXPECT_EQ(strict(other)->getFileSystemRepresentation(), "") << other;
        EXPECT_EQ(text(strict(other)->getFileSystemPath()), "(null)") << other;
    }
}

// Joining

namespace {
std::string appended(std::string_view url, std::string_view path, bool isDirectory) {
    const Ref<String> string = String::string(std::string(path));
    return text(Ref<URL>(strict(url)->byAppending(string, isDirectory))->getString());
}
}  // namespace

TEST(URL, AppendsPathsUnescaped) {
    EXPECT_EQ(appended("file:///a/", "b c.d", false), "file:///a/b%20c.d");
    EXPECT_EQ(appended("file:///a", "b", true), "file:///a/b/");
    EXPECT_EQ(appended("file:///a", "b/", false), "file:///a/b");
    EXPECT_EQ(appended("file:///a", "b/c", true), "file:///a/b/c/");
    EXPECT_EQ(appended("file:///a/", "100%?#[]", false), "file:///a/100%25%3F%23%5B%5D");
    EXPECT_EQ(appended("file:///a/", "%41", false), "file:///a/%2541");
    EXPECT_EQ(appended("http://a", "b", false), "http://a/b");
    EXPECT_EQ(appended("http://a/b?c#d", "e", false), "http://a/b/e");
    EXPECT_EQ(appended("file:///a/", "x:\xc3\xa4", false), "file:///a/x:%C3%A4");
}

TEST(URL, RefusesToAppendWhatLeadsElsewhere) {
    for (const char* bad : {"", "..", "../b", "b/../c", ".", "/b", "b//c", "/", "b//"}) {
        try {
            appended("file:///a/", bad, false);
            ADD_FAILURE() << "appended " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "URL::byAppending failed - bad path string?");
        }
    }
    EXPECT_THROW(appended("file:///a/", std::string_view("b\0c", 3), false), std::runtime_error);
    EXPECT_THROW(appended("mailto:a", "b", false), std::runtime_error);
}

TEST(URL, AssertsAPathToAppend) {
    Support::LogCapture log;
    const Ref<URL> url = strict("file:///a/");
    try {
        Ref<URL> result = url->byAppending(nullptr, false);
        ADD_FAILURE();
    } catch (const AssertionFailure& failure) {
        EXPECT_STREQ(failure.what(), "path");
    }
}

TEST(URL, GivesTheDirectoryThatHoldsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"file:///a/b", "file:///a/"},
        {"file:///a/b/", "file:///a/"},
        {"file:///a", "file:///"},
        {"file:///", "file:///"},
        {"http://a", "http://a"},
        {"http://a/b/c?d#e", "http://a/b/"},
        {"http://a/b/../c", "http://a/"},
        {"a/b", "a/"},
        {"a", "./"},
        {"http://a/b/..", "http://a/"},
        {"mailto:a/b", "mailto:a/b"},
    };
    for (const auto& [given, wanted] : cases) {
        EXPECT_EQ(text(Ref<URL>(strict(given)->byDeletingLastPathComponent())->getString()),
                  wanted);
    }
}

TEST(URL, AppendsExtensions) {
    const Ref<String> extension = String::string("deleted.at.1 2");
    const Ref<String> bad = String::string("a/b");
    EXPECT_EQ(text(Ref<URL>(strict("file:///a/b/")->byAppendingExtension(extension))->getString()),
              "file:///a/b.deleted.at.1%202/");
    EXPECT_EQ(text(Ref<URL>(strict("file:///a/b")->byAppendingExtension(extension))->getString()),
              "file:///a/b.deleted.at.1%202");
    Ref<URL> result;
    EXPECT_THROW(result = strict("file:///a/b")->byAppendingExtension(bad), std::runtime_error);
    EXPECT_THROW(result = strict("file:///")->byAppendingExtension(extension), std::runtime_error);
}

TEST(URL, LeavesUserAndPasswordOut) {
    EXPECT_EQ(text(Ref<URL>(strict("http://u:p@a:80/b?c#d")->getURLWithoutUser())->getString()),
              "http://a:80/b?c#d");
    EXPECT_EQ(text(Ref<URL>(strict("http://@a/")->getURLWithoutUser())->getString()), "http://a/");
    EXPECT_EQ(text(Ref<URL>(strict("http://a/b@c")->getURLWithoutUser())->getString()),
              "http://a/b@c");
}
