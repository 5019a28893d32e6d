// The clipboard "system": local copies, commits, watchers, and the store shared between threads
// and processes.

#include <gtest/gtest.h>

#include <string.h>

#include <set>
#include <string>
#include <thread>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Clipboard.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>

#include "MessagingTestUtil.h"
// Exercises the clipboard through several YClipboard objects that share one store. An object works
// on a local copy: its first Lock fetches the store's content, Clear and Data change the copy, and
// Commit publishes it. The helpers write and read plain text along that path, and Publish plays
// another user of the clipboard. The last tests reach the store from two threads and from a peer
// process.
#define YOLXX_KERNEL_PEER YOLXX_CLIPBOARD_PEER
#include "kernel/Peer.h"

using namespace messaging_test;

namespace {

// The caller must hold the clipboard's lock, because Clear fails without it. This changes the
// local copy alone and needs a Commit to be seen elsewhere. The length leaves out the terminating
// NUL.
void
PutText(YClipboard &clipboard, const char *text)
{
	clipboard.Clear();
	clipboard.Data()->AddData("text/plain", Y_MIME_TYPE, text, (uint32)strlen(text), true);
}

// Gives an empty string when there is no text. The stored bytes carry no NUL, so the string is
// built from the reported size.
std::string
TextOf(const YClipboard &clipboard)
{
	const void *data = nullptr;
	int32 size = 0;
	if (!clipboard.Data()->FindData("text/plain", Y_MIME_TYPE, &data, &size))
		return std::string();
	return std::string(static_cast<const char *>(data), (size_t)size);
}

// Publishes text through a clipboard object of its own.
void
Publish(const char *text)
{
	YClipboard other("system");
	ASSERT_TRUE(other.Lock());
	PutText(other, text);
	ASSERT_EQ(other.Commit(), Y_OK);
	other.Unlock();
}

TEST(Clipboard, OnlySystemIsSupported)
{
	for (const char *name : {"other", "", static_cast<const char *>(nullptr)}) {
		// Capturing starts before the construction, because the constructor itself prints the
		// message.
		OutputCapture output;
		YClipboard clipboard(name);
		EXPECT_NE(output.Text().find("YClipboard --- Only \"system\" supported yet"),
			std::string::npos);
		EXPECT_EQ(clipboard.Name(), nullptr);
		EXPECT_EQ(clipboard.Data(), nullptr);
		// Locking works even on an unsupported clipboard, so the errors below come from the
		// missing store and not from a missing lock.
		ASSERT_TRUE(clipboard.Lock());
		EXPECT_EQ(clipboard.CountLocks(), 1);
		EXPECT_EQ(clipboard.Commit(), Y_ERROR);
		EXPECT_EQ(clipboard.Revert(), Y_ERROR);
		EXPECT_EQ(clipboard.Clear(), Y_ERROR);
		EXPECT_EQ(clipboard.SystemCount(), 0);
		EXPECT_FALSE(clipboard.DataSource().IsValid());
		clipboard.Unlock();
	}
}

TEST(Clipboard, CallsNeedTheLockAndCommitNeedsData)
{
	YClipboard clipboard("system");
	EXPECT_STREQ(clipboard.Name(), "system");
	EXPECT_EQ(clipboard.Commit(), Y_ERROR);
	EXPECT_EQ(clipboard.Clear(), Y_ERROR);
	EXPECT_EQ(clipboard.Revert(), Y_ERROR);
	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(clipboard.Clear(), Y_OK);
	// The lock is held now, but Clear left nothing to publish, so Commit still refuses.
	EXPECT_EQ(clipboard.Commit(), Y_ERROR);
	clipboard.Unlock();
}

TEST(Clipboard, TheFirstLockLevelRefreshesANestedOneDoesNot)
{
	YClipboard mine("system");
	Publish("first");
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(TextOf(mine), "first");
	EXPECT_EQ(mine.SystemCount(), 1);
	EXPECT_EQ(mine.LocalCount(), 1);
	PutText(mine, "my edit");
	// Succeeds while mine is locked, because the lock belongs to the clipboard object and not to
	// the store.
	Publish("second");
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(TextOf(mine), "my edit");
	mine.Unlock();
	// Drops the local edit and fetches the store's current content, which has been "second" since
	// the other object's commit.
	EXPECT_EQ(mine.Revert(), Y_OK);
	EXPECT_EQ(TextOf(mine), "second");
	mine.Unlock();
	Publish("third");
	ASSERT_TRUE(mine.Lock());
	EXPECT_EQ(TextOf(mine), "third");
	mine.Unlock();
}

TEST(Clipboard, WatchersGetOneNoticePerCommitAndAreListedOnce)
{
	RecordingLooper *watcher = new RecordingLooper("watcher");
	std::mutex lock;
	std::vector<int64> whens;
	// Runs on the watcher's thread, so the collected times are guarded by a lock.
	watcher->fAction = [&](RecordingLooper *, YMessage *message) {
		int64 when = 0;
		const char *name = nullptr;
		EXPECT_TRUE(message->FindInt64("when", &when));
		EXPECT_TRUE(message->FindString("name", &name));
		EXPECT_STREQ(name, "system");
		std::lock_guard<std::mutex> guard(lock);
		whens.push_back(when);
	};
	ASSERT_NE(watcher->Run(), nullptr);
	YMessenger messenger(watcher, nullptr, nullptr);
	YClipboard clipboard("system");
	ASSERT_EQ(clipboard.StartWatching(messenger), Y_OK);
	EXPECT_EQ(clipboard.StartWatching(messenger), Y_ERROR);
	EXPECT_EQ(clipboard.StartWatching(YMessenger()), Y_ERROR);

	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(clipboard.Clear(), Y_OK);
	EXPECT_EQ(clipboard.Commit(), Y_ERROR);	// empty: nobody is told
	PutText(clipboard, "one");
	ASSERT_EQ(clipboard.Commit(), Y_OK);
	// Keeps the two commits apart in time, since the test expects the second notice to carry a
	// strictly later time.
	y_snooze(1);
	PutText(clipboard, "two");
	ASSERT_EQ(clipboard.Commit(), Y_OK);
	clipboard.Unlock();
	ASSERT_TRUE(watcher->fReceived.WaitFor(2));
	EXPECT_EQ(watcher->Whats(), (std::vector<uint32>{Y_CLIPBOARD_CHANGED, Y_CLIPBOARD_CHANGED}));
	{
		std::lock_guard<std::mutex> guard(lock);
		ASSERT_EQ(whens.size(), 2u);
		EXPECT_LT(whens[0], whens[1]);
	}

	// The second call fails because the first one already took the messenger off the list.
	EXPECT_EQ(clipboard.StopWatching(messenger), Y_OK);
	EXPECT_EQ(clipboard.StopWatching(messenger), Y_ERROR);
	Publish("unwatched");
	QuitLooper(watcher);
}

TEST(Clipboard, TwoThreadsSeeEachOthersCommits)
{
	constexpr int kRounds = 200;
	std::atomic<bool> mismatch{false};
	auto writer = [&](const char *prefix) {
		YClipboard clipboard("system");
		for (int i = 0; i < kRounds; i++) {
			std::string text = std::string(prefix) + std::to_string(i);
			if (!clipboard.Lock()) {
				mismatch = true;
				return;
			}
			PutText(clipboard, text.c_str());
			if (clipboard.Commit() != Y_OK)
				mismatch = true;
			clipboard.Unlock();
			// What the store holds now is one whole commit, of either thread.
			YClipboard reader("system");
			reader.Lock();
			std::string seen = TextOf(reader);
			reader.Unlock();
			if (seen.rfind("a", 0) != 0 && seen.rfind("b", 0) != 0)
				mismatch = true;
		}
	};
	std::thread a(writer, "a"), b(writer, "b");
	a.join();
	b.join();
	EXPECT_FALSE(mismatch.load());
	YClipboard last("system");
	last.Lock();
	std::string text = TextOf(last);
	last.Unlock();
	// Whichever thread commits last does so in its final round, so the store ends with "a199" or
	// "b199".
	EXPECT_TRUE(text == "a" + std::to_string(kRounds - 1) || text == "b" + std::to_string(kRounds - 1))
		<< text;
}

TEST(Clipboard, TheStoreIsSharedWithOtherProcesses)
{
	Publish("from the test");
	{
		Peer reader(YOLXX_CLIPBOARD_PEER);
		ASSERT_TRUE(reader.Start({"read"}));
		// The peer puts the word "text" in front of what it found, so the line shows the string
		// that this process published.
		EXPECT_EQ(reader.ReadLine(), "text from the test");
		EXPECT_EQ(reader.Wait(), 0);
	}
	{
		Peer writer(YOLXX_CLIPBOARD_PEER);
		ASSERT_TRUE(writer.Start({"write", "from the peer"}));
		EXPECT_EQ(writer.ReadLine(), "committed 0");
		// The peer has exited by now, so its text must outlive the process that wrote it.
		EXPECT_EQ(writer.Wait(), 0);
	}
	YClipboard clipboard("system");
	ASSERT_TRUE(clipboard.Lock());
	EXPECT_EQ(TextOf(clipboard), "from the peer");
	clipboard.Unlock();
}

TEST(Clipboard, DataLargerThanTheStoreIsRefused)
{
	YClipboard clipboard("system");
	ASSERT_TRUE(clipboard.Lock());
	// 2 << 20 is 2097152 characters, more than the store takes.
	std::string big(2 << 20, 'x');
	PutText(clipboard, big.c_str());
	EXPECT_EQ(clipboard.Commit(), Y_ERROR);
	// A refused commit does not spoil the object: smaller content goes through under the same
	// lock.
	PutText(clipboard, "small");
	EXPECT_EQ(clipboard.Commit(), Y_OK);
	clipboard.Unlock();
}

}	// namespace
