// Handlers and the handler registry: tokens, stamps, references, the handler-operator locker, the
// chain of next handlers, filters and observers.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <thread>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>
#include <yolxx/kernel/Locker.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;
using testing::HasSubstr;

// Stands outside the unnamed namespace, where the same name would be a different type and a friend
// declaration for the global class wouldn't apply to it.
class YHandlerInspector {
public:
	static bool SetByLooper(const YHandler *handler) { return handler->fSetNextHandlerByLooper; }
};

namespace {

constexpr uint32 kNote = Code("note");

TEST(HandlerRegistry, FirstHandlerOfTheProcessGetsTokenZero)
{
	// Tokens 0 and 1 are certain only while no handler exists yet, so the test skips itself when
	// others are already registered.
	if (YHandlers::Get()->CountHandlers() != 0)
		GTEST_SKIP() << "other handlers exist in this process";
	YHandler first;
	YHandler second;
	EXPECT_EQ(yol_get_handler_token(&first), 0u);
	EXPECT_EQ(yol_get_handler_token(&second), 1u);
}

// A token alone doesn't identify a handler, since it is used again after deletion. Token and stamp
// together do: the new owner has a later stamp, and a free slot reports INT64_MAX.
TEST(HandlerRegistry, FreedTokenIsIssuedAgainWithANewerStamp)
{
	YHandler *first = new YHandler("first");
	uint64 token = yol_get_handler_token(first);
	int64 stamp = yol_get_handler_create_time_stamp(token);
	ASSERT_NE(token, Y_MAXUINT64);
	EXPECT_EQ(yol_get_handler(token), first);
	delete first;
	EXPECT_EQ(yol_get_handler(token), nullptr);
	EXPECT_EQ(yol_get_handler_create_time_stamp(token), INT64_MAX);

	YHandler second("second");
	EXPECT_EQ(yol_get_handler_token(&second), token);
	EXPECT_GT(yol_get_handler_create_time_stamp(token), stamp);
}

// The six new handlers took the smallest free tokens, so the two given back are again the
// smallest. They are freed with index 3 first; min and max make the check independent of which
// index held the smaller token.
TEST(HandlerRegistry, FreedTokensAreIssuedSmallestFirst)
{
	std::vector<YHandler *> handlers;
	for (int i = 0; i < 6; i++)
		handlers.push_back(new YHandler);
	uint64 third = yol_get_handler_token(handlers[3]);
	uint64 first = yol_get_handler_token(handlers[1]);
	delete handlers[3];
	delete handlers[1];
	YHandler a, b;
	EXPECT_EQ(yol_get_handler_token(&a), std::min(first, third));
	EXPECT_EQ(yol_get_handler_token(&b), std::max(first, third));
	for (int i : {0, 2, 4, 5})
		delete handlers[i];
}

// Each handler dies before the next is made, so the stamps must grow even when the clock hasn't
// moved between two of them. Starting from 0 also requires the first stamp to be positive.
TEST(HandlerRegistry, CreationStampsNeverRepeatEvenWithinOneMicrosecond)
{
	int64 last = 0;
	for (int i = 0; i < 2000; i++) {
		YHandler handler;
		int64 stamp = yol_get_handler_create_time_stamp(yol_get_handler_token(&handler));
		ASSERT_GT(stamp, last);
		last = stamp;
	}
}

// The reference keeps the token and its stamp reserved after the handler is gone, although looking
// up the handler itself gives nullptr. A new handler therefore can't take over a token that
// somebody still refers to.
TEST(HandlerRegistry, AReferenceKeepsTheSlotOfADeletedHandler)
{
	YHandler *handler = new YHandler;
	uint64 token = yol_get_handler_token(handler);
	int64 stamp = yol_get_handler_create_time_stamp(token);
	ASSERT_TRUE(yol_ref_handler(token));
	delete handler;

	EXPECT_EQ(yol_get_handler(token), nullptr);
	EXPECT_EQ(yol_get_handler_create_time_stamp(token), stamp);
	EXPECT_TRUE(yol_ref_handler(token));	// references still work after the handler left
	YHandler other;
	EXPECT_NE(yol_get_handler_token(&other), token);

	// Two references were taken, one before the deletion and one after. Giving back the second
	// frees the slot, so a third unref fails and the next handler gets the token.
	EXPECT_TRUE(yol_unref_handler(token));
	EXPECT_TRUE(yol_unref_handler(token));
	EXPECT_FALSE(yol_unref_handler(token));	// the slot is free now
	EXPECT_FALSE(yol_ref_handler(token));
	YHandler reuse;
	EXPECT_EQ(yol_get_handler_token(&reuse), token);
}

TEST(HandlerRegistry, RefusesTokensOutsideTheRange)
{
	EXPECT_FALSE(yol_ref_handler(0xFFFE0001ULL));
	EXPECT_FALSE(yol_unref_handler(Y_MAXUINT64));
	EXPECT_EQ(yol_get_handler(Y_MAXUINT64), nullptr);
	EXPECT_EQ(yol_get_handler_create_time_stamp(Y_MAXUINT64), INT64_MAX);
	// Y_MAXUINT64 is the answer for "no handler". The lookups above refuse it in turn, so a failed
	// result can be passed on without reaching a real slot.
	EXPECT_EQ(yol_get_handler_token(nullptr), Y_MAXUINT64);
	EXPECT_EQ(yol_get_ref_handler_token(nullptr), Y_MAXUINT64);
	EXPECT_EQ(yol_add_handler(nullptr), Y_MAXUINT64);
	EXPECT_FALSE(yol_remove_handler(nullptr));
}

TEST(HandlerRegistry, LooperTokenOfAHandlerIsItsLoopers)
{
	YLooper *looper = new YLooper("owner");
	YHandler *handler = new YHandler("member");
	looper->Lock();
	looper->AddHandler(handler);
	uint64 token = yol_get_handler_token(handler);
	EXPECT_EQ(yol_get_handler_looper(token), looper);
	uint64 looperToken = yol_get_ref_looper_token(token);
	EXPECT_EQ(looperToken, yol_get_handler_token(looper));
	// The call above took a reference on the looper's token together with returning it. It has to
	// be given back here, or the slot would stay reserved after the looper is gone.
	yol_unref_handler(looperToken);
	// The looper was never run, so the calling thread can't be its thread.
	EXPECT_FALSE(yol_is_current_at_looper_thread(looperToken));
	looper->RemoveHandler(handler);
	delete handler;
	looper->Quit();
}

// One thread holds the looper, a second waits for it while owning three levels of the operator
// locker, and the main thread checks that those levels are released during the wait and restored
// afterwards.
TEST(HandlerOperatorLocker, LockingALooperReleasesAndRestoresTheCallersLevels)
{
	YLooper *looper = new YLooper("held");
	uint64 token = yol_get_handler_token(looper);
	YLocker *operatorLocker = yol_get_handler_operator_locker();

	Counter held, waiting, done;
	std::thread holder([&] {
		ASSERT_TRUE(looper->Lock());
		held.Add();
		done.WaitFor(1);
		looper->Unlock();
	});
	ASSERT_TRUE(held.WaitFor(1));

	int64 levelsAfter = -1;
	y_status_t status = Y_ERROR;
	std::thread locker([&] {
		for (int i = 0; i < 3; i++)
			operatorLocker->Lock();
		// Signalled while all three levels are held. When the main thread then gets the operator
		// locker, it can only be because the waiting call below has released every level.
		waiting.Add();
		status = yol_lock_looper_of_handler(token, Y_INFINITE_TIMEOUT);
		levelsAfter = operatorLocker->CountLocks();
		// The looper is unlocked only if the call obtained it. The three operator levels are given
		// back in either case, since the call must return with them held.
		if (status == Y_OK)
			yol_unlock_locker(YLooperInspector::Locker(looper));
		for (int i = 0; i < 3; i++)
			operatorLocker->Unlock();
	});
	ASSERT_TRUE(waiting.WaitFor(1));
	// While that thread waits for the looper, the locker is free for others.
	ASSERT_EQ(operatorLocker->LockWithTimeout(10000000), Y_OK);
	// The waiting thread needs the operator locker back before its call can return, so keeping it
	// here would make the join below hang.
	operatorLocker->Unlock();
	// Lets the holder release the looper, which ends the wait in the other thread. The results are
	// read after both joins, so they need no lock of their own.
	done.Add();
	holder.join();
	locker.join();
	EXPECT_EQ(status, Y_OK);
	EXPECT_EQ(levelsAfter, 3);

	looper->Lock();
	looper->Quit();
}

TEST(HandlerOperatorLocker, LockingAHandlerWithoutLooperFails)
{
	YHandler handler;
	YLocker *operatorLocker = yol_get_handler_operator_locker();
	operatorLocker->Lock();
	EXPECT_EQ(yol_lock_looper_of_handler(yol_get_handler_token(&handler), 0), Y_ERROR);
	// A failed call must also leave the caller's single level in place, so that the Unlock below
	// matches the Lock above.
	EXPECT_EQ(operatorLocker->CountLocks(), 1);
	operatorLocker->Unlock();
	EXPECT_EQ(handler.LockLooperWithTimeout(0), Y_ERROR);
	EXPECT_FALSE(handler.LockLooper());
}

// ---- the chain of next handlers

struct ChainFixture : testing::Test {
	// Leaves the looper locked for the whole test, as adding, removing and relinking handlers are
	// done under its lock. The looper is item 0 of its own list, so handlers[i] starts at index i
	// + 1.
	void SetUp() override
	{
		looper = new YLooper("chain");
		looper->Lock();
		for (int i = 0; i < 3; i++) {
			handlers[i] = new YHandler("h");
			looper->AddHandler(handlers[i]);
		}
	}
	// The result of RemoveHandler is ignored because a test may have taken the handler out
	// already; the handler is deleted here either way.
	void TearDown() override
	{
		for (YHandler *handler : handlers) {
			looper->RemoveHandler(handler);
			delete handler;
		}
		looper->Quit();
	}

	YLooper *looper;
	YHandler *handlers[3];
};

TEST_F(ChainFixture, HandlersChainFromTheLooperAndBack)
{
	EXPECT_EQ(looper->CountHandlers(), 4);
	EXPECT_EQ(looper->HandlerAt(0), looper);
	EXPECT_EQ(looper->NextHandler(), handlers[0]);
	EXPECT_EQ(handlers[0]->NextHandler(), handlers[1]);
	EXPECT_EQ(handlers[1]->NextHandler(), handlers[2]);
	// The last handler leads back to the looper, so a message passed along the chain ends there.
	EXPECT_EQ(handlers[2]->NextHandler(), looper);
	EXPECT_EQ(looper->IndexOf(handlers[1]), 2);
	EXPECT_FALSE(YHandlerInspector::SetByLooper(handlers[1]));
}

// A removed handler loses its link, its looper and its index together. Removing it again fails,
// and so does removing the looper from itself.
TEST_F(ChainFixture, RemovingAHandlerJoinsItsNeighbours)
{
	ASSERT_TRUE(looper->RemoveHandler(handlers[1]));
	EXPECT_EQ(handlers[0]->NextHandler(), handlers[2]);
	EXPECT_EQ(handlers[1]->NextHandler(), nullptr);
	EXPECT_EQ(handlers[1]->Looper(), nullptr);
	EXPECT_EQ(looper->IndexOf(handlers[1]), -1);
	EXPECT_FALSE(looper->RemoveHandler(handlers[1]));
	EXPECT_FALSE(looper->RemoveHandler(looper));
}

// A looper alone has no next handler: it must not point to itself, although the last handler of a
// longer chain does point to the looper.
TEST_F(ChainFixture, RemovingTheLastHandlerLeavesTheLooperWithoutNextHandler)
{
	looper->RemoveHandler(handlers[2]);
	looper->RemoveHandler(handlers[1]);
	looper->RemoveHandler(handlers[0]);
	EXPECT_EQ(looper->NextHandler(), nullptr);
	EXPECT_EQ(looper->CountHandlers(), 1);
}

TEST_F(ChainFixture, SetNextHandlerMovesTheHandlerRightAfterThisOne)
{
	// L, h0, h1, h2: h0 -> h2 puts h2 after h0, h1 takes what followed h2 (nothing).
	handlers[0]->SetNextHandler(handlers[2]);
	EXPECT_EQ(looper->HandlerAt(1), handlers[0]);
	EXPECT_EQ(looper->HandlerAt(2), handlers[2]);
	EXPECT_EQ(looper->HandlerAt(3), handlers[1]);
	EXPECT_EQ(handlers[0]->NextHandler(), handlers[2]);
	// Place and link are separate things: h1 is now last in the list, yet its next handler is
	// nullptr, while the last handler of an untouched chain reports the looper.
	EXPECT_EQ(handlers[1]->NextHandler(), nullptr);
	EXPECT_EQ(handlers[2]->NextHandler(), handlers[1]);
}

TEST_F(ChainFixture, SetNextHandlerRefusesWithTheReason)
{
	YHandler loose("loose");
	YLooper *other = new YLooper("other");
	YHandler *stranger = new YHandler("stranger");
	other->Lock();
	other->AddHandler(stranger);

	// Each case breaks one rule and names the warning it should print. The stranger belongs to a
	// second locked looper and loose to none, which separates "no looper" from "another looper".
	struct Case {
		YHandler *self;
		YHandler *next;
		const char *warning;
	} cases[] = {
		{handlers[0], handlers[0], "[APP]: SetNextHandler --- next-handler is this-handler."},
		{&loose, handlers[0], "[APP]: SetNextHandler --- this-handler didn't belong to looper."},
		{handlers[0], handlers[1], "[APP]: SetNextHandler --- next-handler already be the next "
			"handler of this-handler."},
		{handlers[0], nullptr, "[APP]: SetNextHandler --- next-handler can't be NULL or looper "
			"it belong to."},
		{handlers[1], looper, "[APP]: SetNextHandler --- next-handler can't be NULL or looper "
			"it belong to."},
		{handlers[0], stranger, "[APP]: SetNextHandler --- this-handler and next-handler didn't "
			"belong to the same looper."},
	};
	for (const Case &c : cases) {
		YHandler *before = c.self->NextHandler();
		// A new capture for each case, started right before the call, so a warning from an earlier
		// case can't satisfy this one. The unchanged next handler shows that the refusal did
		// nothing besides printing.
		OutputCapture capture;
		c.self->SetNextHandler(c.next);
		EXPECT_THAT(capture.Text(), HasSubstr(c.warning));
		EXPECT_EQ(c.self->NextHandler(), before);
	}
	other->RemoveHandler(stranger);
	delete stranger;
	other->Quit();
}

TEST(Handler, DeletingAHandlerStillInALooperTakesItOut)
{
	YLooper *looper = new YLooper("keeper");
	looper->Lock();
	YHandler *a = new YHandler("a");
	YHandler *b = new YHandler("b");
	looper->AddHandler(a);
	looper->AddHandler(b);
	// The destructor has to unlink the handler itself. The looper is then followed directly by b,
	// and the count of 2 is the looper and b.
	delete a;
	EXPECT_EQ(looper->CountHandlers(), 2);
	EXPECT_EQ(looper->NextHandler(), b);
	looper->RemoveHandler(b);
	delete b;
	looper->Quit();
}

TEST(Handler, NameIsCopiedAndReplaced)
{
	char name[] = "first";
	YHandler handler(name);
	// Changing the caller's buffer after construction shows that the handler holds its own copy.
	name[0] = 'X';
	EXPECT_STREQ(handler.Name(), "first");
	handler.SetName("second");
	EXPECT_STREQ(handler.Name(), "second");
	handler.SetName(nullptr);
	EXPECT_EQ(handler.Name(), nullptr);
}

TEST(Handler, ArchiveNamesTheClassAndInstantiateChecksIt)
{
	YHandler handler;
	EXPECT_EQ(handler.Archive(nullptr), Y_ERROR);
	YMessage archive;
	ASSERT_EQ(handler.Archive(&archive), Y_OK);
	// Each class in the hierarchy adds its name under "class", the base first, so item 0 is
	// YArchivable and item 1 YHandler. An archive without these names is refused by Instantiate.
	const char *first = nullptr, *second = nullptr;
	EXPECT_TRUE(archive.FindString("class", 0, &first));
	EXPECT_TRUE(archive.FindString("class", 1, &second));
	EXPECT_STREQ(first, "YArchivable");
	EXPECT_STREQ(second, "YHandler");
	YArchivable *made = YHandler::Instantiate(&archive);
	EXPECT_NE(dynamic_cast<YHandler *>(made), nullptr);
	delete made;
	YMessage foreign;
	EXPECT_EQ(YHandler::Instantiate(&foreign), nullptr);
}

// ---- filters of a handler

TEST(HandlerFilters, AFilterHasOneOwner)
{
	YHandler first, second;
	YMessageFilter *filter = new YMessageFilter(kNote);
	EXPECT_FALSE(first.AddFilter(nullptr));
	EXPECT_TRUE(first.AddFilter(filter));
	// While first owns the filter, second can neither add nor remove it. Once first has released
	// it the filter is free, and the same AddFilter call on second succeeds.
	EXPECT_FALSE(second.AddFilter(filter));
	EXPECT_FALSE(second.RemoveFilter(filter));
	EXPECT_TRUE(first.RemoveFilter(filter));
	EXPECT_FALSE(first.RemoveFilter(filter));
	EXPECT_TRUE(second.AddFilter(filter));
	EXPECT_EQ(second.FilterList()->CountItems(), 1);
}

TEST(HandlerFilters, SettingTheFilterListToItselfKeepsItsFilters)
{
	YHandler handler;
	YMessageFilter *a = new YMessageFilter(kNote);
	YMessageFilter *b = new YMessageFilter(kNote);
	handler.AddFilter(a);
	handler.AddFilter(b);
	// Replacing a list normally deletes the old filters. Here the old and the new list are the
	// same object, so doing that first would destroy the very filters being set.
	EXPECT_TRUE(handler.SetFilterList(handler.FilterList()));
	ASSERT_EQ(handler.FilterList()->CountItems(), 2);
	EXPECT_EQ(handler.FilterList()->ItemAt(0), a);
	EXPECT_EQ(handler.FilterList()->ItemAt(1), b);
	// Still attached: deleting one takes it out of the list.
	delete a;
	EXPECT_EQ(handler.FilterList()->CountItems(), 1);
}

TEST(HandlerFilters, SettingAnotherListDeletesTheOldFiltersAndTakesTheFreeOnes)
{
	YHandler handler, other;
	std::atomic<int> deleted{0};
	// Counts destructor calls, which makes it visible that SetFilterList deletes the filters it
	// replaces and doesn't just detach them.
	struct Counted : YMessageFilter {
		explicit Counted(std::atomic<int> *count) : YMessageFilter(kNote), fCount(count) {}
		~Counted() override { fCount->fetch_add(1); }
		std::atomic<int> *fCount;
	};
	handler.AddFilter(new Counted(&deleted));
	YMessageFilter *owned = new YMessageFilter(kNote);
	other.AddFilter(owned);
	YMessageFilter *free1 = new YMessageFilter(kNote);
	YList list;
	list.AddItem(free1);
	list.AddItem(owned);
	// The list mixes a free filter with one owned by other. The free one is taken, the owned one
	// is passed over and stays where it is, and the call still reports success.
	EXPECT_TRUE(handler.SetFilterList(&list));
	EXPECT_EQ(deleted.load(), 1);
	ASSERT_EQ(handler.FilterList()->CountItems(), 1);
	EXPECT_EQ(handler.FilterList()->ItemAt(0), free1);
	EXPECT_EQ(other.FilterList()->CountItems(), 1);
	EXPECT_TRUE(handler.SetFilterList(nullptr));
	EXPECT_EQ(handler.FilterList()->CountItems(), 0);
}

// ---- observers

TEST(Observers, WatchingAllThenStoppingOneCodeExcludesIt)
{
	YLooper *looper = new YLooper("observer");
	YHandler subject;
	looper->Lock();
	YMessenger observer(looper, nullptr, nullptr);
	EXPECT_FALSE(subject.IsWatched());
	EXPECT_EQ(subject.StartWatchingAll(observer), Y_OK);
	// Stopping one code for an observer of everything records an exception and leaves the rest
	// watched. Starting that code again removes the exception.
	EXPECT_EQ(subject.StopWatching(observer, kNote), Y_OK);
	EXPECT_FALSE(subject.IsWatched(kNote));
	EXPECT_TRUE(subject.IsWatched(Code("othr")));
	EXPECT_TRUE(subject.IsWatched());
	EXPECT_EQ(subject.StartWatching(observer, kNote), Y_OK);
	EXPECT_TRUE(subject.IsWatched(kNote));
	EXPECT_EQ(subject.StopWatchingAll(observer), Y_OK);
	EXPECT_FALSE(subject.IsWatched());
	EXPECT_EQ(subject.StartWatching(YMessenger(), kNote), Y_BAD_HANDLER);
	looper->Quit();
}

TEST(Observers, PerCodeObserversWatchOnlyTheirCodes)
{
	YLooper *looper = new YLooper("observer");
	YHandler subject;
	looper->Lock();
	EXPECT_EQ(subject.StartWatching(looper, kNote), Y_OK);
	// Registering the same observer twice for one code counts once, so the single StopWatching
	// below is enough to end it.
	EXPECT_EQ(subject.StartWatching(looper, kNote), Y_OK);
	EXPECT_TRUE(subject.IsWatched(kNote));
	EXPECT_FALSE(subject.IsWatched(Code("othr")));
	EXPECT_EQ(subject.StopWatching(looper, kNote), Y_OK);
	EXPECT_FALSE(subject.IsWatched());
	YHandler loose;
	EXPECT_EQ(subject.StartWatching(&loose, kNote), Y_BAD_HANDLER);
	looper->Quit();
}

// Zero must work as an ordinary code and not stand for "all codes" or "none". The first half
// watches it alone, the second half excludes it from an observer of everything and takes it back.
TEST(Observers, CodeZeroIsWatchedExcludedAndStoppedLikeAnyOther)
{
	YLooper *looper = new YLooper("observer");
	YHandler subject;
	looper->Lock();
	YMessenger observer(looper, nullptr, nullptr);
	EXPECT_EQ(subject.StartWatching(observer, 0), Y_OK);
	EXPECT_TRUE(subject.IsWatched(0));
	EXPECT_FALSE(subject.IsWatched(kNote));
	EXPECT_EQ(subject.StopWatching(observer, 0), Y_OK);
	EXPECT_FALSE(subject.IsWatched(0));
	EXPECT_FALSE(subject.IsWatched());

	EXPECT_EQ(subject.StartWatchingAll(observer), Y_OK);
	EXPECT_EQ(subject.StopWatching(observer, 0), Y_OK);
	EXPECT_FALSE(subject.IsWatched(0));
	EXPECT_TRUE(subject.IsWatched(kNote));
	EXPECT_EQ(subject.StartWatching(observer, 0), Y_OK);
	EXPECT_TRUE(subject.IsWatched(0));
	looper->Quit();
}

TEST(Observers, NoticesCarryBothCodesAndDeadObserversAreDropped)
{
	RecordingLooper *watcher = new RecordingLooper("watcher");
	YMessage seen;
	// Copies the notice, since the test looks at it later, after waiting on fReceived.
	watcher->fAction = [&](RecordingLooper *, YMessage *message) { seen = *message; };
	watcher->Run();
	YHandler subject;
	ASSERT_EQ(subject.StartWatchingAll(YMessenger(watcher, nullptr, nullptr)), Y_OK);

	YMessage change(Code("chng"));
	change.AddInt32("value", 5);
	subject.SendNotices(kNote, &change);
	ASSERT_TRUE(watcher->fReceived.WaitFor(1));
	// The delivered message has the general notice code as its what. The message's own code moves
	// to yol:observe_orig_what, and the code given to SendNotices goes into
	// yol:observe_change_what.
	EXPECT_EQ(seen.what, Y_OBSERVER_NOTICE_CHANGE);
	int32 orig = 0, code = 0, value = 0;
	EXPECT_TRUE(seen.FindInt32("yol:observe_orig_what", &orig));
	EXPECT_TRUE(seen.FindInt32("yol:observe_change_what", &code));
	EXPECT_TRUE(seen.FindInt32("value", &value));
	EXPECT_EQ((uint32)orig, Code("chng"));
	EXPECT_EQ((uint32)code, kNote);
	EXPECT_EQ(value, 5);

	QuitLooper(watcher);
	// A dead observer isn't noticed when it quits. It stays registered until the next SendNotices
	// fails to reach it and drops it.
	EXPECT_TRUE(subject.IsWatched());
	subject.SendNotices(kNote);
	EXPECT_FALSE(subject.IsWatched());
}

}	// namespace
