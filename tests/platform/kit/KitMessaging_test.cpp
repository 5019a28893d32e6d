// Window threads and their ids, posts, synchronous sends and their replies.

#include "KitTestUtil.h"

#include "platform/kernel/Kernel.h"
#include "platform/kit/LooperCore.h"

namespace kit_test {
namespace {

using KitMessaging = KitFixture;

// The request that Answering replies to with "answer" set to twice "n".
constexpr uint32_t kAsk = 'ask_';

TEST_F(KitMessaging, WindowThreadIsAKernelThreadThatEndsAtQuit)
{
	Journal journal;
	RecordingWindow *window = new RecordingWindow(&journal, BRect(10, 10, 109, 79));
	// The thread exists only from Run on; before that the id is -1. A second Run is refused and
	// starts nothing.
	EXPECT_EQ(window->Thread(), -1);
	thread_id thread = window->Run();
	ASSERT_GT(thread, 0);
	EXPECT_EQ(window->Thread(), thread);
	EXPECT_EQ(window->Run(), B_BAD_VALUE);

	platform::kernel::thread_info info;
	ASSERT_EQ(platform::kernel::get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.team, platform::kernel::current_team());

	// The hooks run on that thread.
	ASSERT_TRUE(window->Lock());
	window->MoveTo(40, 50);
	window->Unlock();
	// The move is reported later on the window's thread, so the test has to wait for the entry
	// before it looks at which thread wrote it.
	ASSERT_TRUE(journal.WaitFor("moved 40,50 frame 40,50"));
	EXPECT_EQ(journal.Threads().back(), thread);

	// Quit must be called with the lock held. The window is deleted by it, so no Unlock follows
	// and the pointer must not be used again.
	ASSERT_TRUE(window->Lock());
	window->Quit();	// from another thread: returns once the thread ended
	// A value the thread does not return, so the 0 below must have been written by the wait.
	status_t status = -5;
	EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
	EXPECT_EQ(status, 0);
	EXPECT_EQ(journal.Count("deleted"), 1u);
	EXPECT_EQ(journal.Threads().back(), thread);	// deleted by its own thread
}

TEST_F(KitMessaging, QuitOnTheWindowThreadEndsAfterTheCurrentMessage)
{
	Journal journal;
	RecordingWindow *window = new RecordingWindow(&journal, BRect(0, 0, 50, 50));
	window->fOnMessage = [&](BMessage *message) {
		journal.Add("got " + std::to_string(message->what));
		// Quit is called from inside the hook here, on the window's own thread. The journal entry
		// is made first because the window does not handle another message afterwards.
		if (message->what == 1)
			window->Quit();
	};
	// The id is kept because the window may be gone before the wait below.
	thread_id thread = window->Run();
	BMessenger messenger(window);
	ASSERT_TRUE(messenger.IsValid());
	BMessage one(1), two(2);
	ASSERT_EQ(messenger.SendMessage(&one), B_OK);
	messenger.SendMessage(&two);	// may be refused already, or deleted unread
	status_t status;
	ASSERT_EQ(wait_for_thread(thread, &status), B_OK);
	EXPECT_EQ(journal.Count("got 1"), 1u);
	EXPECT_EQ(journal.Count("got 2"), 0u);
	// A messenger outlives its window and notices that it is gone: it turns invalid and sends fail
	// with an error.
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage(&two), B_BAD_PORT_ID);
}

TEST_F(KitMessaging, QuitOfAWindowThatNeverRanDeletesIt)
{
	Journal journal;
	RecordingWindow *window = new RecordingWindow(&journal, BRect(0, 0, 10, 10));
	ASSERT_TRUE(window->Lock());
	// With no thread to end, the window is deleted within the call, so the next line can check
	// without waiting.
	window->Quit();
	EXPECT_EQ(journal.Count("deleted"), 1u);
}

TEST_F(KitMessaging, LockIsRecursiveAndOwnerChecked)
{
	BWindow *window = new BWindow(BRect(0, 0, 10, 10), "w", B_TITLED_WINDOW, 0);
	window->Run();
	ASSERT_TRUE(window->Lock());
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(window->CountLocks(), 2);
	EXPECT_TRUE(window->IsLocked());
	EXPECT_EQ(window->LockingThread(), platform::kernel::find_thread(NULL));

	// Adds up what a thread that does not own the lock sees: 0 because IsLocked asks about the
	// caller, then 10 when the timed lock gives up. A true IsLocked would make it 11.
	std::atomic<int> otherResult{-1};
	std::thread other([&] {
		otherResult = window->IsLocked() ? 1 : 0;
		window->Unlock();	// refused: not the owner
		otherResult += window->LockWithTimeout(1000) == B_TIMED_OUT ? 10 : 0;
	});
	other.join();
	EXPECT_EQ(otherResult.load(), 10);
	// Still 2, which shows that the other thread's Unlock took nothing. One level left would also
	// have made its timed lock fail, so the sum alone would not show this.
	EXPECT_EQ(window->CountLocks(), 2);
	// Gives back one of the two levels; Quit uses up the other.
	window->Unlock();
	window->Quit();
}

// Answers kAsk by adding a field to the request and replying with it, as a server does.
class Answering : public BWindow {
public:
	Answering() : BWindow(BRect(0, 0, 20, 20), "server", B_TITLED_WINDOW, 0) {}
	// Runs on the window's thread while the tests read the results from theirs, which is why the
	// status fields are atomic.
	void MessageReceived(BMessage *message) override
	{
		switch (message->what) {
		case kAsk: {
			int32_t n = 0;
			message->FindInt32("n", &n);
			// The reply starts as a copy of the request, so it carries the same code and fields
			// plus the answer.
			BMessage copy(*message);
			copy.AddInt32("answer", n * 2);
			replyStatus = message->SendReply(&copy);
			// A request can be answered once; this second attempt records the refusal.
			secondReply = message->SendReply(&copy);
			break;
		}
		case 'drop':
			break;	// deleted unanswered
		case 'self': {
			BMessage reply;
			BMessage request(kAsk);
			// A synchronous send to the own looper could never be answered, since this thread
			// would be the one waiting. The outer request is still answered below, or the test's
			// send would not get its reply.
			selfSend = BMessenger(this).SendMessage(&request, &reply);
			message->SendReply(&reply);
			break;
		}
		case 'slow':
			// Tells the test that this thread is now busy, so further requests stay queued until
			// release is set.
			inSlow = true;
			while (!release.load())
				platform::kernel::snooze(200);
			// The reply goes out before Quit, so the first sender gets its answer even when the
			// window ends.
			message->SendReply('late');
			if (quitAfterSlow)
				Quit();
			break;
		default:
			BWindow::MessageReceived(message);
		}
	}
	// Starts at 1, which is neither B_OK nor one of the errors the tests expect, so a status that
	// was never stored shows up.
	std::atomic<status_t> replyStatus{1};
	std::atomic<status_t> secondReply{1};
	std::atomic<status_t> selfSend{1};
	std::atomic<bool> release{false};
	std::atomic<bool> inSlow{false};
	// Set before Run, so unlike the others it needs no atomic.
	bool quitAfterSlow = false;
};

TEST_F(KitMessaging, SynchronousReplyIsAssignedIntoTheSameMessage)
{
	Answering *server = new Answering;
	server->Run();
	BMessenger messenger(server);
	BMessage request(kAsk);
	request.AddInt32("n", 21);
	ASSERT_FALSE(request.IsReply());
	// The same message is request and reply buffer. Its contents are replaced by the reply, with
	// 21 * 2 = 42 as the answer.
	ASSERT_EQ(messenger.SendMessage(&request, &request, B_INFINITE_TIMEOUT, B_INFINITE_TIMEOUT),
		B_OK);
	EXPECT_TRUE(request.IsReply());
	int32_t answer = 0;
	EXPECT_EQ(request.FindInt32("answer", &answer), B_OK);
	EXPECT_EQ(answer, 42);
	EXPECT_EQ(request.what, kAsk);
	// The first reply wakes this thread before the server has stored its statuses, so they may be
	// read only after the sync.
	ASSERT_TRUE(test::Sync());
	EXPECT_EQ(server->replyStatus.load(), B_OK);
	EXPECT_EQ(server->secondReply.load(), B_DUPLICATE_REPLY);

	BMessage plain(kAsk), reply;
	plain.AddInt32("n", 2);
	ASSERT_EQ(messenger.SendMessage(&plain, &reply), B_OK);
	EXPECT_TRUE(reply.IsReply());
	// With a separate reply message the request is left as it was.
	EXPECT_FALSE(plain.IsReply());
	EXPECT_EQ(reply.FindInt32("answer", &answer), B_OK);
	EXPECT_EQ(answer, 4);
	QuitWindow(server);
}

TEST_F(KitMessaging, RequestDeletedUnansweredWakesTheSender)
{
	Answering *server = new Answering;
	server->Run();
	BMessage request('drop');
	request.AddBool("keep", true);
	// The sender is woken when the request is deleted, with an error instead of a wait without
	// end. The reply buffer gets the no-reply code but does not count as a reply.
	EXPECT_EQ(BMessenger(server).SendMessage(&request, &request), B_NO_REPLY);
	EXPECT_FALSE(request.IsReply());
	EXPECT_EQ(request.what, B_NO_REPLY_MESSAGE);
	QuitWindow(server);
}

TEST_F(KitMessaging, RequestsQueuedWhenTheWindowQuitsWakeTheirSenders)
{
	Answering *server = new Answering;
	server->quitAfterSlow = true;
	thread_id thread = server->Run();
	int32_t id = test::IdOf(server);
	BMessenger messenger(server);
	BMessage slow('slow'), slowReply;
	std::thread first([&] { messenger.SendMessage(&slow, &slowReply); });
	// The server must be inside the slow case before the second request is sent, or that request
	// could be answered first.
	ASSERT_TRUE(eventually([&] { return server->inSlow.load(); }));
	std::atomic<status_t> second{1};
	std::thread waiting([&] {
		BMessage request(kAsk), reply;
		second = messenger.SendMessage(&request, &reply);
	});
	// Waits until the second request is really queued. If release came earlier, the window could
	// be gone before the send, and the test would not cover a queued request.
	ASSERT_TRUE(eventually([&] { return test::QueuedMessages(id) == 1; }));
	server->release = true;	// replies, then quits with the second request still queued
	first.join();
	waiting.join();
	EXPECT_EQ(slowReply.what, (uint32_t)'late');
	EXPECT_EQ(second.load(), B_NO_REPLY);
	status_t status;
	EXPECT_EQ(wait_for_thread(thread, &status), B_OK);
}

TEST_F(KitMessaging, SendToOwnLooperOrALockedTargetIsRefused)
{
	Answering *server = new Answering;
	server->Run();
	BMessenger messenger(server);
	BMessage request('self'), reply;
	ASSERT_EQ(messenger.SendMessage(&request, &reply), B_OK);
	EXPECT_EQ(server->selfSend.load(), B_NOT_ALLOWED);

	// While this thread holds the target's lock the target cannot handle the message, so waiting
	// for a reply would never end. The send is refused instead.
	ASSERT_TRUE(server->Lock());
	BMessage locked(kAsk);
	EXPECT_EQ(messenger.SendMessage(&locked, &reply), B_NOT_ALLOWED);
	// The lock taken above is the one that Quit needs.
	server->Quit();
}

TEST_F(KitMessaging, ReplyTimeOutGivesUpAndALateReplyIsDropped)
{
	Answering *server = new Answering;
	server->Run();
	BMessage request('slow'), reply;
	// The reply timeout is 10000 microseconds. The server cannot answer before release is set, so
	// the timeout is certain.
	EXPECT_EQ(BMessenger(server).SendMessage(&request, &reply, B_INFINITE_TIMEOUT, 10000),
		B_TIMED_OUT);
	// Lets the server leave its loop and reply to a sender that no longer waits. Without it the
	// window thread would never get to its quit.
	server->release = true;
	ASSERT_TRUE(test::Sync());
	QuitWindow(server);
}

TEST_F(KitMessaging, PostsWithAReplyTargetGetTheirReplyThere)
{
	Answering *server = new Answering;
	server->Run();
	Journal journal;
	RecordingWindow *client = new RecordingWindow(&journal, BRect(0, 0, 10, 10));
	client->fOnMessage = [&](BMessage *message) {
		int32_t answer = 0;
		message->FindInt32("answer", &answer);
		journal.Add(std::string(message->IsReply() ? "reply " : "message ")
			+ std::to_string(answer));
	};
	client->Run();
	BMessage request(kAsk);
	request.AddInt32("n", 5);
	// This form returns once the request is posted; the reply arrives at the client later as a
	// message of its own.
	ASSERT_EQ(BMessenger(server).SendMessage(&request, client), B_OK);
	// Waits for 5 * 2 = 10 before either window quits, as the reply needs both.
	ASSERT_TRUE(journal.WaitFor("reply 10"));
	QuitWindow(server);
	QuitWindow(client);
}

TEST_F(KitMessaging, MessengerToAHandlerOutsideALooperIsInvalid)
{
	BHandler loose("loose");
	status_t result = B_OK;
	// A constructor returns no status, so the reason for the invalid messenger comes back through
	// the last argument.
	BMessenger messenger(&loose, NULL, &result);
	EXPECT_EQ(result, B_BAD_HANDLER);
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('none'), B_BAD_PORT_ID);
	BMessenger empty;
	EXPECT_FALSE(empty.IsValid());
	BLooper *looper = NULL;
	EXPECT_EQ(empty.Target(&looper), nullptr);
	EXPECT_EQ(looper, nullptr);
}

TEST_F(KitMessaging, TargetNamesTheWindowWhileItLives)
{
	BWindow *window = new BWindow(BRect(0, 0, 10, 10), "t", B_TITLED_WINDOW, 0);
	window->Run();
	BMessenger messenger(window);
	BLooper *looper = NULL;
	EXPECT_EQ(messenger.Target(&looper), window);
	EXPECT_EQ(looper, window);
	QuitWindow(window);
	// The looper variable still holds the old window here, so the null below shows that Target
	// clears it.
	EXPECT_EQ(messenger.Target(&looper), nullptr);
	EXPECT_EQ(looper, nullptr);
}

// A table of typed fields: each added, found back, and refused under the wrong type.
TEST(KitMessage, TypedFieldsRoundTrip)
{
	BMessage m('test');
	ASSERT_EQ(m.AddInt8("i8", -5), B_OK);
	// A second value under the same name extends the field: index 0 is -5 and index 1 is 7.
	ASSERT_EQ(m.AddInt8("i8", 7), B_OK);
	ASSERT_EQ(m.AddInt32("i32", -123456), B_OK);
	ASSERT_EQ(m.AddInt64("i64", 1LL << 40), B_OK);
	ASSERT_EQ(m.AddBool("b", true), B_OK);
	ASSERT_EQ(m.AddFloat("f", 1.5f), B_OK);
	ASSERT_EQ(m.AddString("s", "text"), B_OK);
	ASSERT_EQ(m.AddPoint("p", BPoint(1, 2)), B_OK);
	ASSERT_EQ(m.AddRect("r", BRect(1, 2, 3, 4)), B_OK);
	int anchor;
	ASSERT_EQ(m.AddPointer("ptr", &anchor), B_OK);
	ASSERT_EQ(m.AddData("d", B_MIME_TYPE, "abc", 3), B_OK);

	int8_t i8;
	EXPECT_EQ(m.FindInt8("i8", 1, &i8), B_OK);
	EXPECT_EQ(i8, 7);
	// Three failures are told apart: an index past the end, a name that has another type, and a
	// name that is absent.
	EXPECT_EQ(m.FindInt8("i8", 2, &i8), B_BAD_INDEX);
	int32_t i32;
	EXPECT_EQ(m.FindInt32("i32", &i32), B_OK);
	EXPECT_EQ(i32, -123456);
	EXPECT_EQ(m.FindInt32("i8", &i32), B_BAD_TYPE);
	EXPECT_EQ(m.FindInt32("none", &i32), B_NAME_NOT_FOUND);
	int64_t i64;
	EXPECT_EQ(m.FindInt64("i64", &i64), B_OK);
	EXPECT_EQ(i64, 1LL << 40);
	bool b = false;
	EXPECT_EQ(m.FindBool("b", &b), B_OK);
	EXPECT_TRUE(b);
	float f;
	EXPECT_EQ(m.FindFloat("f", &f), B_OK);
	EXPECT_EQ(f, 1.5f);
	const char *s;
	EXPECT_EQ(m.FindString("s", &s), B_OK);
	EXPECT_STREQ(s, "text");
	BPoint p;
	EXPECT_EQ(m.FindPoint("p", &p), B_OK);
	EXPECT_EQ(p, BPoint(1, 2));
	BRect r;
	EXPECT_EQ(m.FindRect("r", &r), B_OK);
	EXPECT_EQ(r, BRect(1, 2, 3, 4));
	void *ptr;
	EXPECT_EQ(m.FindPointer("ptr", &ptr), B_OK);
	EXPECT_EQ(ptr, &anchor);
	const void *data;
	ssize_t size;
	EXPECT_EQ(m.FindData("d", B_MIME_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(memcmp(data, "abc", 3), 0);
	// Asking for any type matches a field whatever type it was stored with.
	EXPECT_EQ(m.FindData("d", B_ANY_TYPE, &data, &size), B_OK);
	type_code type;
	int32_t count;
	EXPECT_EQ(m.GetInfo("ptr", &type, &count), B_OK);
	EXPECT_EQ(type, B_POINTER_TYPE);
	EXPECT_EQ(count, 1);
	ssize_t pointerSize;
	EXPECT_EQ(m.FindData("ptr", B_POINTER_TYPE, &data, &pointerSize), B_OK);
	EXPECT_EQ(pointerSize, 8);

	EXPECT_TRUE(m.HasBool("b"));
	EXPECT_FALSE(m.HasInt32("b"));
	EXPECT_EQ(m.AddInt32("b", 1), B_BAD_TYPE);
	EXPECT_EQ(m.AddInt32("", 1), B_BAD_VALUE);
	EXPECT_EQ(m.AddString("s", NULL), B_BAD_VALUE);
	// Counts names, not values: "i8" holds two values but counts once, and the refused adds above
	// left nothing behind.
	EXPECT_EQ(m.CountNames(B_ANY_TYPE), 10);

	BMessage copy(m);
	// Removing the first value moves the second to index 0, so a plain find now gives 7.
	EXPECT_EQ(copy.RemoveData("i8", 0), B_OK);
	EXPECT_EQ(copy.FindInt8("i8", &i8), B_OK);
	EXPECT_EQ(i8, 7);
	EXPECT_EQ(copy.RemoveName("s"), B_OK);
	EXPECT_FALSE(copy.HasString("s"));
	// The copy has its own fields, so removing one there leaves the source intact.
	EXPECT_TRUE(m.HasString("s"));
	EXPECT_EQ(copy.ReplaceInt32("i32", 9), B_OK);
	EXPECT_EQ(copy.FindInt32("i32", &i32), B_OK);
	EXPECT_EQ(i32, 9);
	copy.MakeEmpty();
	EXPECT_TRUE(copy.IsEmpty());
	// Emptying drops the fields but keeps the message code.
	EXPECT_EQ(copy.what, (uint32_t)'test');
}

TEST_F(KitMessaging, SendsStampedAsAnotherTeamLookRemote)
{
	Journal journal;
	RecordingWindow *window = new RecordingWindow(&journal, BRect(0, 0, 10, 10));
	window->fOnMessage = [&](BMessage *message) {
		journal.Add(std::string(message->IsSourceRemote() ? "remote " : "local ")
			+ std::to_string(message->what));
	};
	window->Run();
	BMessenger messenger(window);
	BMessage local(1), remote(2), again(3);
	EXPECT_FALSE(local.IsSourceRemote());	// never sent
	ASSERT_EQ(messenger.SendMessage(&local), B_OK);
	// Applies to one send: the second message is stamped as remote and the third is local again.
	yolkit::test::SendFromOtherTeam(1);
	ASSERT_EQ(messenger.SendMessage(&remote), B_OK);
	ASSERT_EQ(window->PostMessage(&again), B_OK);
	// Messages are handled in the order sent, so once the last is noted the other two can be
	// counted.
	ASSERT_TRUE(journal.WaitFor("local 3"));
	EXPECT_EQ(journal.Count("local 1"), 1u);
	EXPECT_EQ(journal.Count("remote 2"), 1u);
	QuitWindow(window);
}

TEST_F(KitMessaging, UntypedDataIsAddedAndFoundAsAnyType)
{
	BMessage m;
	const char bytes[3] = {1, 2, 3};
	ASSERT_EQ(m.AddData("raw", B_ANY_TYPE, bytes, 3), B_OK);
	const void *data = NULL;
	ssize_t size = 0;
	ASSERT_EQ(m.FindData("raw", B_ANY_TYPE, &data, &size), B_OK);
	EXPECT_EQ(size, 3);
	EXPECT_EQ(memcmp(data, bytes, 3), 0);
	// A field added without a type does not become raw data: neither adding to it nor finding it
	// as B_RAW_TYPE works.
	EXPECT_EQ(m.AddData("raw", B_RAW_TYPE, bytes, 3), B_BAD_TYPE);
	EXPECT_NE(m.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
}

}  // namespace
}  // namespace kit_test
