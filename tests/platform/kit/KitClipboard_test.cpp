// Clipboards: local copies refreshed at the first lock, commits published and announced to the
// watchers by post, once per commit.

#include "KitTestUtil.h"

#include <string.h>

#include "platform/kit/Clipboard.h"

namespace kit_test {
namespace {

class KitClipboard : public KitFixture {
protected:
	void SetUp() override
	{
		// Named stores live as long as the process: make the one used here before counting.
		test::ClipboardCount("private");
		KitFixture::SetUp();
	}
};

std::string text_of(BClipboard &clipboard)
{
	const void *data;
	ssize_t size;
	if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
		return "";
	return std::string(static_cast<const char *>(data), (size_t)size);
}

void put_text(BClipboard &clipboard, const char *text)
{
	ASSERT_TRUE(clipboard.Lock());
	ASSERT_EQ(clipboard.Clear(), B_OK);
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text, (ssize_t)strlen(text));
	ASSERT_EQ(clipboard.Commit(), B_OK);
	clipboard.Unlock();
}

TEST_F(KitClipboard, WatchersAreNotifiedByPostOncePerCommit)
{
	Journal journal;
	RecordingWindow *watcher = new RecordingWindow(&journal, BRect(0, 0, 5, 5));
	watcher->fOnMessage = [&](BMessage *message) {
		if (message->what == B_CLIPBOARD_CHANGED) {
			const char *name = NULL;
			message->FindString("be:clipboard", &name);
			journal.Add(std::string("changed ") + (name != NULL ? name : "?"));
		}
	};
	watcher->Run();
	ASSERT_EQ(be_clipboard->StartWatching(BMessenger(watcher)), B_OK);
	ASSERT_EQ(be_clipboard->StartWatching(BMessenger(watcher)), B_OK);	// no second entry

	// The committer holds the watcher's lock: a send would never return, a post does.
	ASSERT_TRUE(watcher->Lock());
	put_text(*be_clipboard, "one");
	put_text(*be_clipboard, "two");
	watcher->Unlock();
	ASSERT_TRUE(journal.WaitFor("changed system", 2));
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(journal.Count("changed system"), 2u);
	EXPECT_EQ(test::ClipboardText(), "two");

	// Another program's text reaches the watchers too.
	test::SetClipboardText("three");
	ASSERT_TRUE(journal.WaitFor("changed system", 3));
	ASSERT_TRUE(be_clipboard->Lock());
	EXPECT_EQ(text_of(*be_clipboard), "three");
	be_clipboard->Unlock();

	ASSERT_EQ(be_clipboard->StopWatching(BMessenger(watcher)), B_OK);
	EXPECT_EQ(be_clipboard->StopWatching(BMessenger(watcher)), B_BAD_VALUE);
	put_text(*be_clipboard, "four");
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(journal.Count("changed system"), 3u);
	QuitWindow(watcher);
}

TEST_F(KitClipboard, FirstLockRefreshesTheLocalCopyNestedLocksDoNot)
{
	BClipboard mine("system"), theirs("system");
	put_text(theirs, "first");
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(text_of(mine), "first");
	put_text(theirs, "second");
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(text_of(mine), "first");
	EXPECT_NE(mine.LocalCount(), mine.SystemCount());
	EXPECT_EQ(mine.Commit(true), B_ERROR);	// someone committed since
	mine.Unlock();
	mine.Unlock();
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(text_of(mine), "second");
	mine.Unlock();
}

TEST_F(KitClipboard, UseWithoutTheLockIsRefused)
{
	BClipboard clipboard("private");
	EXPECT_EQ(clipboard.Data(), nullptr);
	EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
	EXPECT_EQ(clipboard.StartWatching(BMessenger()), B_BAD_VALUE);
	ASSERT_TRUE(clipboard.Lock());
	std::thread other([&] { EXPECT_EQ(clipboard.Data(), nullptr); });
	other.join();
	EXPECT_NE(clipboard.Data(), nullptr);
	clipboard.Unlock();
	// Clipboards of other names are apart.
	put_text(clipboard, "private text");
	EXPECT_EQ(test::ClipboardText("private"), "private text");
	EXPECT_NE(test::ClipboardText("system"), "private text");
}

}  // namespace
}  // namespace kit_test
