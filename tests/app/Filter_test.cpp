// Message filters: the decision of doFilter, ownership, and the filter order of a looper.

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageFilter.h>

#include "MessagingTestUtil.h"

using namespace messaging_test;
using testing::ElementsAre;

namespace {

// Tests message filters on three levels: a single filter's doFilter, the lists that own filters,
// and the order in which a looper runs them. doFilter first looks at owner and command, then calls
// the hook, and asks the virtual Filter only if the hook lets the message pass. The filters used
// here record their calls, so the tests can tell which steps ran and not just the final result. No
// looper is run; messages are dispatched directly on the test thread.
constexpr uint32 kWatched = Y_CLIPBOARD_CHANGED;
constexpr uint32 kOther = Code("othr");

// The hook is a plain function and cannot carry state, so its settings and its count are globals.
// Each test that relies on them sets them before calling doFilter.
int sHookCalls;
y_filter_result sHookResult;
YHandler *sRedirect;

y_filter_result
CountingHook(YMessage *, YHandler **target, YMessageFilter *)
{
	sHookCalls++;
	if (sRedirect != nullptr)
		*target = sRedirect;
	return sHookResult;
}

// Returns a fixed answer and counts its calls, so a test can tell a decision made by Filter from
// one made earlier in doFilter.
struct Answering : YMessageFilter {
	Answering(uint32 command, y_filter_hook hook, y_filter_result answer)
		: YMessageFilter(command, hook), fAnswer(answer) {}
	y_filter_result Filter(YMessage *, YHandler **) override
	{
		fCalls++;
		return fAnswer;
	}
	y_filter_result fAnswer;
	int fCalls = 0;
};

TEST(MessageFilter, DecisionTable)
{
	YHandler owner;
	struct Case {
		const char *name;
		bool attach;
		uint32 what;
		y_filter_hook hook;
		y_filter_result hookResult;
		y_filter_result filterResult;
		y_filter_result expected;
		int hookCalls;
		int filterCalls;
	} cases[] = {
		{"unattached", false, kWatched, CountingHook, Y_DISPATCH_MESSAGE, Y_DISPATCH_MESSAGE,
			Y_SKIP_MESSAGE, 0, 0},
		{"other command", true, kOther, CountingHook, Y_SKIP_MESSAGE, Y_SKIP_MESSAGE,
			Y_DISPATCH_MESSAGE, 0, 0},
		{"hook skips", true, kWatched, CountingHook, Y_SKIP_MESSAGE, Y_DISPATCH_MESSAGE,
			Y_SKIP_MESSAGE, 1, 0},
		{"hook passes, Filter decides", true, kWatched, CountingHook, Y_DISPATCH_MESSAGE,
			Y_SKIP_MESSAGE, Y_SKIP_MESSAGE, 1, 1},
		{"no hook", true, kWatched, nullptr, Y_DISPATCH_MESSAGE, Y_DISPATCH_MESSAGE,
			Y_DISPATCH_MESSAGE, 0, 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		Answering *filter = new Answering(kWatched, c.hook, c.filterResult);
		// A filter without an owner skips the message before its hook or Filter is asked, which is
		// the first case of the table.
		if (c.attach) {
			ASSERT_TRUE(owner.AddFilter(filter));
		}
		sHookCalls = 0;
		sHookResult = c.hookResult;
		sRedirect = nullptr;
		YMessage message(c.what);
		YHandler *target = &owner;
		// Take "hook skips": the command matches, the hook is called once and returns skip, so
		// Filter is not asked and the counts are 1 and 0. In "other command" nothing is called and
		// the message passes, although both answers are set to skip.
		EXPECT_EQ(filter->doFilter(&message, &target), c.expected);
		EXPECT_EQ(sHookCalls, c.hookCalls);
		EXPECT_EQ(filter->fCalls, c.filterCalls);
		// Deleting an attached filter also takes it out of its owner's list, which the count after
		// the loop confirms.
		delete filter;
	}
	EXPECT_EQ(owner.FilterList()->CountItems(), 0);
}

TEST(MessageFilter, NullArgumentsAreSkipped)
{
	YHandler owner;
	YMessageFilter *filter = new YMessageFilter(Y_ANY_DELIVERY, Y_ANY_SOURCE);
	// Attached, so that the skips below come from the null arguments and not from a missing owner.
	// The last call, with both arguments given, passes.
	owner.AddFilter(filter);
	YMessage message(kOther);
	YHandler *target = &owner;
	EXPECT_EQ(filter->doFilter(nullptr, &target), Y_SKIP_MESSAGE);
	EXPECT_EQ(filter->doFilter(&message, nullptr), Y_SKIP_MESSAGE);
	EXPECT_EQ(filter->doFilter(&message, &target), Y_DISPATCH_MESSAGE);
}

TEST(MessageFilter, CopiesTakeTheSettingsButNoOwner)
{
	YHandler owner;
	YMessageFilter original(Y_PROGRAMMED_DELIVERY, Y_LOCAL_SOURCE, kWatched, CountingHook);
	owner.AddFilter(new YMessageFilter(kOther));
	YMessageFilter copy(original);
	EXPECT_EQ(copy.Command(), kWatched);
	EXPECT_FALSE(copy.FiltersAnyCommand());
	EXPECT_EQ(copy.MessageDelivery(), Y_PROGRAMMED_DELIVERY);
	EXPECT_EQ(copy.MessageSource(), Y_LOCAL_SOURCE);
	EXPECT_EQ(copy.Looper(), nullptr);

	// The cast picks the constructor that takes a pointer. A null pointer gives a filter that
	// accepts any command.
	YMessageFilter fromNull((const YMessageFilter *)nullptr);
	EXPECT_TRUE(fromNull.FiltersAnyCommand());
	EXPECT_EQ(fromNull.Command(), 0u);

	// Assignment replaces the settings but not the owner: the filter was made for kOther, and
	// afterwards it answers to kWatched while still being attached.
	YMessageFilter *attached = static_cast<YMessageFilter *>(owner.FilterList()->ItemAt(0));
	*attached = original;
	EXPECT_EQ(attached->Command(), kWatched);
	YMessage message(kWatched);
	YHandler *target = &owner;
	sHookCalls = 0;
	sHookResult = Y_DISPATCH_MESSAGE;
	sRedirect = nullptr;
	EXPECT_EQ(attached->doFilter(&message, &target), Y_DISPATCH_MESSAGE);	// still owned
	EXPECT_EQ(sHookCalls, 1);
}

TEST(CommonFilters, DeletingAnAttachedCommonFilterTakesItOut)
{
	YLooper *looper = new YLooper("filtered");
	looper->Lock();
	YMessageFilter *filter = new YMessageFilter(kWatched);
	EXPECT_TRUE(looper->AddCommonFilter(filter));
	EXPECT_EQ(filter->Looper(), looper);
	// Adding the same filter twice is refused. A second entry would remain in the list after the
	// filter is deleted.
	EXPECT_FALSE(looper->AddCommonFilter(filter));
	EXPECT_EQ(looper->CommonFilterList()->CountItems(), 1);
	delete filter;
	EXPECT_EQ(looper->CommonFilterList()->CountItems(), 0);
	looper->Quit();
}

TEST(CommonFilters, SettingTheCommonListToItselfKeepsItsFilters)
{
	YLooper *looper = new YLooper("filtered");
	looper->Lock();
	YMessageFilter *filter = new YMessageFilter(kWatched);
	looper->AddCommonFilter(filter);
	// The list passed in is the looper's own. Emptying it before reading the new filters would
	// lose the very filters that are to be kept.
	EXPECT_TRUE(looper->SetCommonFilterList(looper->CommonFilterList()));
	ASSERT_EQ(looper->CommonFilterList()->CountItems(), 1);
	EXPECT_EQ(filter->Looper(), looper);
	looper->Quit();
}

// A looper with two handlers and filters that record the order they ran in.
struct FilterOrder : testing::Test {
	// Writes its name to a shared log before answering, and can point the message at another
	// handler. It accepts any delivery and source, so an empty log means that the looper did not
	// ask it.
	struct Logging : YMessageFilter {
		Logging(std::vector<std::string> *log, const char *name, y_filter_result answer,
				YHandler *redirect = nullptr)
			: YMessageFilter(Y_ANY_DELIVERY, Y_ANY_SOURCE), fLog(log), fName(name),
			  fAnswer(answer), fRedirect(redirect) {}
		y_filter_result Filter(YMessage *, YHandler **target) override
		{
			fLog->push_back(fName);
			if (fRedirect != nullptr)
				*target = fRedirect;
			return fAnswer;
		}
		std::vector<std::string> *fLog;
		const char *fName;
		y_filter_result fAnswer;
		YHandler *fRedirect;
	};

	void SetUp() override
	{
		looper = new YLooper("order");
		first = new RecordingHandler("first");
		second = new RecordingHandler("second");
		looper->Lock();
		looper->AddHandler(first);
		looper->AddHandler(second);
		looper->Unlock();
	}
	void TearDown() override
	{
		looper->Lock();
		// The handlers are taken out before they are deleted, so the looper keeps no pointers to
		// them when it quits.
		looper->RemoveHandler(first);
		looper->RemoveHandler(second);
		delete first;
		delete second;
		looper->Quit();
	}
	// Dispatches as the looper's thread would, on this thread.
	void Dispatch(uint32 what, YHandler *target)
	{
		// Dispatching is done under the looper's lock, as are the changes to its handlers.
		looper->Lock();
		looper->_FilterAndDispatchMessage(new YMessage(what), target);
		looper->Unlock();
	}

	std::vector<std::string> log;
	YLooper *looper;
	RecordingHandler *first;
	RecordingHandler *second;
};

TEST_F(FilterOrder, CommonFiltersRunBeforeTheHandlersOwn)
{
	looper->AddCommonFilter(new Logging(&log, "common", Y_DISPATCH_MESSAGE));
	first->AddFilter(new Logging(&log, "first", Y_DISPATCH_MESSAGE));
	Dispatch(kOther, first);
	EXPECT_THAT(log, ElementsAre("common", "first"));
	EXPECT_THAT(first->Whats(), ElementsAre(kOther));
}

TEST_F(FilterOrder, ACommonSkipStopsBeforeTheHandlersFilters)
{
	// The handler's own filter would let the message pass, so its absence from the log shows that
	// the common skip ended the matter.
	looper->AddCommonFilter(new Logging(&log, "common", Y_SKIP_MESSAGE));
	first->AddFilter(new Logging(&log, "first", Y_DISPATCH_MESSAGE));
	Dispatch(kOther, first);
	EXPECT_THAT(log, ElementsAre("common"));
	EXPECT_TRUE(first->Whats().empty());
}

TEST_F(FilterOrder, ARedirectRunsTheNewTargetsFilters)
{
	// The common filter lets the message pass but changes its target from first to second. The log
	// then reads "common", "second": the filter of the original target is not run, and the message
	// arrives at second.
	looper->AddCommonFilter(new Logging(&log, "common", Y_DISPATCH_MESSAGE, second));
	first->AddFilter(new Logging(&log, "first", Y_DISPATCH_MESSAGE));
	second->AddFilter(new Logging(&log, "second", Y_DISPATCH_MESSAGE));
	Dispatch(kOther, first);
	EXPECT_THAT(log, ElementsAre("common", "second"));
	EXPECT_TRUE(first->Whats().empty());
	EXPECT_THAT(second->Whats(), ElementsAre(kOther));
}

TEST_F(FilterOrder, QuitMessagesPassNoFilter)
{
	// Both filters would skip any message they were shown, yet the quit request reaches the
	// handler and the log stays empty.
	looper->AddCommonFilter(new Logging(&log, "common", Y_SKIP_MESSAGE));
	first->AddFilter(new Logging(&log, "first", Y_SKIP_MESSAGE));
	Dispatch(Y_QUIT_REQUESTED, first);
	EXPECT_TRUE(log.empty());
	EXPECT_THAT(first->Whats(), ElementsAre(Y_QUIT_REQUESTED));
}

TEST_F(FilterOrder, WithoutTargetThePreferredHandlersFiltersRun)
{
	looper->Lock();
	// The preferred handler stands in when a message names no target, for the filters as well as
	// for the delivery.
	looper->SetPreferredHandler(second);
	looper->Unlock();
	second->AddFilter(new Logging(&log, "second", Y_DISPATCH_MESSAGE));
	Dispatch(kOther, nullptr);
	EXPECT_THAT(log, ElementsAre("second"));
	EXPECT_THAT(second->Whats(), ElementsAre(kOther));
}

}	// namespace
