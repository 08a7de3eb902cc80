#include "Foundation/AssertionFailure.h"
#include "Foundation/Logger.h"
#include "Model/FeedCore.h"
#include "Model/FeedTest.h"
#include "Support/FileAccess.h"

#include <sys/xattr.h>

using namespace Foundation;
using namespace Orvane;
using namespace SQLite;
using Support::LoggingOn;

namespace {

constexpr const char* kEntry = "0123456789abcdef0123456789abcdef01234567";

class FeedCoreFiles : public FeedTest {
 protected:
    std::string feedFile() const { return truth(std::string(kIdentifier) + ".xml"); }
    std::string entryDirectory() const { return truth(kIdentifier); }
    std::string entryFile() const { return entryDirectory() + "/" + kEntry + ".xml"; }
    std::string read(const std::string& file) const {
        return directory.readFile(std::filesystem::relative(file, directory.path()).string());
    }
    static Data* XML(const FeedCore* feed) { return feed->getXMLData(); }
    static int countFiles(const std::string& path) {
        const std::filesystem::directory_iterator files(path);
        return static_cast<int>(std::distance(begin(files), end(files)));
    }

    String* identifier = string(kEntry);
};

}  // namespace

TEST_F(FeedCoreFiles, NamesItsFilesByIdentifiers) {
    FeedCore* feed = storedFeed();
    EXPECT_EQ(feed->getURLOfXMLFile()->getFileSystemRepresentation(), feedFile());
    EXPECT_EQ(feed->getURLOfEntryXMLFile(identifier)->getFileSystemRepresentation(), entryFile());
    EXPECT_TRUE(feed->getURLOfEntryXMLDir(false)->hasDirectoryPath());
}

TEST_F(FeedCoreFiles, HaveNoPlaceForAFeedInMemory) {
    FeedCore* feed = freeFeed();
    EXPECT_EQ(static_cast<URL*>(feed->getURLOfXMLFile()), nullptr);
    EXPECT_EQ(feed->getURLOfEntryXMLDir(true), nullptr);
    EXPECT_THROW(feed->getURLOfEntryXMLFile(identifier), AssertionFailure);
    feed->deleteEntryFile(identifier);
    EXPECT_FALSE(exists(directory / "Orvane"));
}

TEST_F(FeedCoreFiles, KeepTheDocumentOfAFeedInMemoryWithIt) {
    FeedCore* feed = freeFeed();
    EXPECT_EQ(XML(feed), nullptr);
    Data* document = data("<rss/>");
    feed->setXMLData(document);
    EXPECT_EQ(XML(feed), document);
    feed->setXMLData(nullptr);
    EXPECT_EQ(XML(feed), nullptr);
    EXPECT_FALSE(exists(directory / "Orvane"));
}

TEST_F(FeedCoreFiles, HoldTheDocument) {
    FeedCore* feed = storedFeed();
    EXPECT_EQ(XML(feed), nullptr);
    feed->setXMLData(data("<rss/>"));
    EXPECT_EQ(read(feedFile()), "<rss/>");
    feed->setXMLData(data("<rss>2</rss>"));
    EXPECT_EQ(feed->getXMLData()->view(), "<rss>2</rss>");
    EXPECT_EQ(countFiles(truth("")), 1);
    feed->setXMLData(nullptr);
    EXPECT_FALSE(exists(feedFile()));
    feed->setXMLData(nullptr);
}

TEST_F(FeedCoreFiles, AreMarkedWithWhereTheDocumentComesFrom) {
    FeedCore* feed = storedFeed("http://ann:secret@example.org/feed");
    feed->mTitle.setValue(string("News"));
    feed->mAlternateURL.setValue(url("http://example.org/"));
    feed->setXMLData(data("<rss/>"));
    const std::string file = feed->getURLOfXMLFile()->getFileSystemRepresentation();
    char value[64] = {};
    if (getxattr(file.c_str(), "user.xdg.origin.url", value, sizeof value) < 0) GTEST_SKIP();
    EXPECT_STREQ(value, "http://example.org/feed");
    EXPECT_EQ(getxattr(file.c_str(), "user.xdg.publisher", value, sizeof value), 4);
    EXPECT_EQ(getxattr(file.c_str(), "user.xdg.referrer.url", value, sizeof value), 19);
}

TEST_F(FeedCoreFiles, AreNotWrittenByAReader) {
    storedFeed();
    reopen(false);
    FeedCore* feed = FeedCore::getRow(1);
    try {
        feed->setXMLData(nullptr);
        FAIL();
    } catch (const AssertionFailure& failure) {
        EXPECT_STREQ(failure.what(), "this->isChangeable()");
    }
    try {
        feed->saveEntryToFile(identifier, nullptr);
        FAIL();
    } catch (const AssertionFailure& failure) {
        EXPECT_STREQ(failure.what(), "url && this->isChangeable()");
    }
}

TEST_F(FeedCoreFiles, HoldEntriesThatAreSaved) {
    FeedCore* feed = storedFeed();
    const LoggingOn on({&gLogTruth});
    EXPECT_EQ(feed->getURLOfEntryXMLDir(false), nullptr);
    feed->deleteEntryFile(identifier);
    EXPECT_FALSE(exists(entryDirectory()));
    feed->saveEntryToFile(identifier, data("<entry/>"));
    EXPECT_EQ(read(entryFile()), "<entry/>");
    EXPECT_EQ(log.lines().back(), "[Truth] Saving entry XML to file://" + entryFile());
    feed->saveEntryToFile(identifier, data("<entry>2</entry>"));
    EXPECT_EQ(read(entryFile()), "<entry>2</entry>");
    EXPECT_EQ(countFiles(entryDirectory()), 1);
    feed->deleteEntryFile(identifier);
    EXPECT_FALSE(exists(entryFile()));
    EXPECT_EQ(log.lines().back(), "[Truth] Deleting entry XML file file://" + entryFile());
}

TEST_F(FeedCoreFiles, KnowTheirDirectoryOnceItIsThere) {
    FeedCore* feed = storedFeed();
    EXPECT_EQ(feed->getURLOfEntryXMLDir(false), nullptr);
    URL* made = feed->getURLOfEntryXMLDir(true);
    EXPECT_TRUE(exists(entryDirectory()));
    EXPECT_EQ(feed->getURLOfEntryXMLDir(false), made);
}

TEST_F(FeedCoreFiles, StayWithinTheirDirectoryWhateverAnIdentifierIs) {
    FeedCore* feed = storedFeed();
    for (const char* name : {"", ".", "..", "../other", "a/b", ".hidden"}) {
        EXPECT_THROW(feed->saveEntryToFile(string(name), data("x")), AssertionFailure) << name;
    }
    EXPECT_THROW(feed->saveEntryToFile(nullptr, data("x")), AssertionFailure);
    EXPECT_EQ(countFiles(entryDirectory()), 0);
}

TEST_F(FeedCoreFiles, StayAsTheyWereWhereTheDiskIsFull) {
    FeedCore* feed = storedFeed();
    feed->setXMLData(data("<rss/>"));
    {
        const Support::FileSizeLimit limit(4);
        feed->setXMLData(data("<rss>longer</rss>"));
        feed->saveEntryToFile(identifier, data("<entry/>"));
    }
    EXPECT_EQ(read(feedFile()), "<rss/>");
    EXPECT_EQ(log.count("Unable to write <file://"), 2);
    EXPECT_EQ(countFiles(entryDirectory()), 0);
}
