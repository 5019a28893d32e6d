// The kernel layer's threads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/Wait.h"

namespace {

// Gives the argument back as the exit status, so a test chooses the status when it creates the
// thread: (void *)11 ends with 11. The pointer only carries a number and is never dereferenced.
int32 return_argument(void *argument)
{
	return (int32)(intptr_t)argument;
}

// sOrder is filled by exit callbacks in the thread under test. A test clears it before that thread
// starts and reads it once the thread has been waited for, or does both within one thread, so only
// the callbacks take the lock.
std::mutex sOrderLock;
std::vector<int> sOrder;

// Exit callback that records its argument as a number; the order of the calls is the order of the
// entries in sOrder.
void note(void *argument)
{
	std::lock_guard<std::mutex> guard(sOrderLock);
	sOrder.push_back((int)(intptr_t)argument);
}

// Registers 1, 2 and 3 from inside the thread, because yol_on_exit_thread takes no handle and acts
// on its caller. Returning 5 lets the test see that the callbacks leave the exit status alone.
int32 add_three_callbacks(void *)
{
	for (intptr_t i = 1; i <= 3; i++)
		EXPECT_EQ(yol_on_exit_thread(note, (void *)i), Y_OK);
	return 5;
}

int32 exit_with_callbacks(void *)
{
	EXPECT_EQ(yol_on_exit_thread(note, (void *)7), Y_OK);
	// Ends the thread here with 21. If the call came back, the next line would report it and the
	// status would become 0.
	yol_exit_thread(21);
	ADD_FAILURE() << "yol_exit_thread returned";
	return 0;
}

// Handshake between a test and its thread: the thread sets entered, the test sets open. It lives
// on the test's stack, so the test must wait for the thread before it returns.
struct Gate {
	std::atomic<bool> open{false};
	std::atomic<bool> entered{false};
};

int32 wait_at_gate(void *argument)
{
	Gate *gate = static_cast<Gate *>(argument);
	gate->entered = true;
	EXPECT_TRUE(test_wait::WaitUntil([gate] { return gate->open.load(); }));
	return 3;
}

// Opens a second handle to its own thread, since waiting needs a handle, and returns the result of
// that wait as the exit status, where the test can check it.
int32 wait_for_self(void *)
{
	yol_thread *self = yol_open_thread(yol_get_current_thread_id());
	int32 status;
	y_status_t r = yol_wait_for_thread(self, &status);
	yol_delete_thread(self);
	return r;
}

// Returns what body writes to standard output. The plain function pointer means that only lambdas
// without captures can be passed.
std::string captured(void (*body)())
{
	testing::internal::CaptureStdout();
	body();
	return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Thread, IsReadyUntilResumedAndResumesOnce)
{
	int64 id = 0;
	yol_thread *t = yol_create_thread(return_argument, Y_NORMAL_PRIORITY, (void *)11, &id);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(yol_get_thread_id(t), id);
	EXPECT_GT(id, 0);
	EXPECT_EQ(yol_get_thread_run_state(t), Y_THREAD_READY);
	EXPECT_EQ(yol_get_thread_priority(t), Y_NORMAL_PRIORITY);
	EXPECT_EQ(yol_resume_thread(t), Y_OK);
	// The thread has already left the ready state, so a second resume is refused.
	EXPECT_EQ(yol_resume_thread(t), Y_ERROR);
	int32 status = 0;
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	EXPECT_EQ(status, 11);
	EXPECT_EQ(yol_get_thread_run_state(t), Y_THREAD_EXITED);
	// As often as asked, at once.
	for (int i = 0; i < 3; i++) {
		// Cleared each time, so that every wait has to deliver the 11 anew.
		status = 0;
		EXPECT_EQ(yol_wait_for_thread_etc(t, &status, Y_RELATIVE_TIMEOUT, 0), Y_OK);
		EXPECT_EQ(status, 11);
	}
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, WaitingStartsAThreadNeverResumed)
{
	yol_thread *t = yol_create_thread(return_argument, 10, (void *)4, NULL);
	int32 status = 0;
	// No resume comes before this: the wait itself has to start the thread, or it would never end.
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	EXPECT_EQ(status, 4);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, WaitWithoutTimeOnARunningThreadWouldBlock)
{
	Gate gate;
	yol_thread *t = yol_create_thread(wait_at_gate, 10, &gate, NULL);
	ASSERT_EQ(yol_resume_thread(t), Y_OK);
	// Without this the thread might not have reached the gate yet when its state is checked below.
	EXPECT_TRUE(test_wait::WaitUntil([&] { return gate.entered.load(); }));
	int32 status = 0;
	// A time-out of 0 only looks and gives Y_WOULD_BLOCK; one of 2000 microseconds really waits
	// and gives Y_TIMED_OUT. Neither disturbs the thread, which is still running afterwards.
	EXPECT_EQ(yol_wait_for_thread_etc(t, &status, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	EXPECT_EQ(yol_wait_for_thread_etc(t, &status, Y_RELATIVE_TIMEOUT, 2000), Y_TIMED_OUT);
	EXPECT_EQ(yol_get_thread_run_state(t), Y_THREAD_RUNNING);
	// Has to come before the unlimited wait, because the thread ends only after it has seen the
	// gate open.
	gate.open = true;
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	EXPECT_EQ(status, 3);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, RefusesBadArguments)
{
	int32 status;
	EXPECT_EQ(yol_create_thread(NULL, 10, NULL, NULL), nullptr);
	EXPECT_EQ(yol_delete_thread(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_resume_thread(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_wait_for_thread(NULL, &status), Y_BAD_VALUE);
	EXPECT_EQ(yol_on_exit_thread(NULL, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_thread_priority(NULL), -1);
	// The call normally returns the former priority, so failure is told by -1 instead of a status
	// code.
	EXPECT_EQ(yol_set_thread_priority(NULL, 10), -1);
	EXPECT_EQ(yol_get_thread_run_state(NULL), Y_THREAD_INVALID);
	EXPECT_EQ(yol_get_thread_id(NULL), 0);
	EXPECT_EQ(yol_open_thread(0), nullptr);
	// A valid handle, so that the refusals below can come only from the missing status pointer and
	// the negative time-out.
	yol_thread *t = yol_create_thread(return_argument, 10, NULL, NULL);
	EXPECT_EQ(yol_wait_for_thread(t, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_wait_for_thread_etc(t, &status, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, CallbacksRunNewestFirst)
{
	sOrder.clear();
	yol_thread *t = yol_create_thread(add_three_callbacks, 10, NULL, NULL);
	int32 status;
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	EXPECT_EQ(status, 5);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
	// Registered as 1, 2, 3 and run as 3, 2, 1.
	EXPECT_EQ(sOrder, (std::vector<int>{3, 2, 1}));
}

TEST(Thread, ExitThreadRunsCallbacksAndKeepsItsStatus)
{
	sOrder.clear();
	yol_thread *t = yol_create_thread(exit_with_callbacks, 10, NULL, NULL);
	int32 status;
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	EXPECT_EQ(status, 21);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
	EXPECT_EQ(sOrder, (std::vector<int>{7}));
}

TEST(Thread, WaitingForOneselfWarnsAndFails)
{
	yol_thread *t = yol_create_thread(wait_for_self, 10, NULL, NULL);
	int32 status = 0;
	// The capture begins before the wait because the wait is what starts the thread, and the
	// warning is printed by that thread.
	testing::internal::CaptureStdout();
	EXPECT_EQ(yol_wait_for_thread(t, &status), Y_OK);
	std::string out = testing::internal::GetCapturedStdout();
	// This is the inner wait's result, handed over as the exit status; the outer wait succeeded.
	EXPECT_EQ(status, Y_ERROR);
	EXPECT_NE(out.find("[KERNEL]: yol_wait_for_thread_etc --- Can't wait self."), std::string::npos)
		<< out;
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, PrioritiesAreStoredAndNegativeOnesBecomeDisplay)
{
	yol_thread *t = yol_create_thread(return_argument, -3, NULL, NULL);
	EXPECT_EQ(yol_get_thread_priority(t), Y_DISPLAY_PRIORITY);
	// Setting returns the priority held before: first the display priority that replaced -3, then
	// the 20 stored here.
	EXPECT_EQ(yol_set_thread_priority(t, 20), Y_DISPLAY_PRIORITY);
	EXPECT_EQ(yol_set_thread_priority(t, -5), 20);
	EXPECT_EQ(yol_get_thread_priority(t), Y_DISPLAY_PRIORITY);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
}

TEST(Thread, OpenedHandlesShareTheRecord)
{
	yol_thread *t = yol_create_thread(return_argument, 10, (void *)8, NULL);
	yol_thread *second = yol_open_thread(yol_get_thread_id(t));
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(yol_get_thread_run_state(second), Y_THREAD_READY);
	// Only the first handle goes. The thread has not started yet and must stay startable through
	// the second one.
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
	EXPECT_EQ(yol_resume_thread(second), Y_OK);
	int32 status;
	EXPECT_EQ(yol_wait_for_thread(second, &status), Y_OK);
	EXPECT_EQ(status, 8);
	EXPECT_EQ(yol_delete_thread(second), Y_OK);
	EXPECT_EQ(yol_open_thread(0x7ffffff0), nullptr);
}

TEST(Thread, DeletingTheLastHandleOfAThreadNeverStartedEndsIt)
{
	yol_thread *t = yol_create_thread(return_argument, 10, NULL, NULL);
	// Read before the delete, since the handle can't be asked afterwards.
	int64 id = yol_get_thread_id(t);
	EXPECT_EQ(yol_delete_thread(t), Y_OK);
	EXPECT_EQ(yol_open_thread(id), nullptr);
}

TEST(Thread, AdoptionWorksOncePerThread)
{
	// Adoption marks the calling thread, so it is tried in a thread of its own and the test
	// runner's thread stays as it was.
	std::thread other([] {
		yol_thread *t = yol_create_thread_by_current_thread();
		ASSERT_NE(t, nullptr);
		EXPECT_EQ(yol_create_thread_by_current_thread(), nullptr);
		EXPECT_EQ(yol_get_thread_run_state(t), Y_THREAD_RUNNING);
		EXPECT_EQ(yol_get_thread_priority(t), 0);
		EXPECT_EQ(yol_get_thread_id(t), yol_get_current_thread_id());
		sOrder.clear();
		EXPECT_EQ(yol_on_exit_thread(note, (void *)9), Y_OK);
		// For an adopted thread, deleting its handle runs the exit callbacks at once in the same
		// thread, which is why the 9 can be checked on the next line.
		EXPECT_EQ(yol_delete_thread(t), Y_OK);
		EXPECT_EQ(sOrder, (std::vector<int>{9}));
	});
	other.join();
}

TEST(Thread, CallsFromUnknownThreadsWarn)
{
	std::thread other([] {
		std::string out = captured([] {
			EXPECT_EQ(yol_on_exit_thread(note, NULL), Y_ERROR);
			// In a thread the toolkit doesn't know this only warns and returns; otherwise the
			// checks below would never be reached.
			yol_exit_thread(1);
		});
		EXPECT_NE(out.find("[KERNEL]: yol_on_exit_thread --- Thread wasn't created by this "
			"toolkit!"), std::string::npos) << out;
		EXPECT_NE(out.find("[KERNEL]: yol_exit_thread --- thread wasn't created by this "
			"toolkit!"), std::string::npos) << out;
	});
	other.join();
}

TEST(Thread, IdsAndTeam)
{
	EXPECT_GT(yol_get_current_thread_id(), 0);
	EXPECT_EQ(yol_get_current_team_id(), (int64)getpid());
	int64 a = 0, b = 0;
	yol_thread *x = yol_create_thread(return_argument, 10, NULL, &a);
	yol_thread *y = yol_create_thread(return_argument, 10, NULL, &b);
	// Compared while both handles are still held, so neither id can have been given up and used
	// again.
	EXPECT_NE(a, b);
	EXPECT_EQ(yol_delete_thread(x), Y_OK);
	EXPECT_EQ(yol_delete_thread(y), Y_OK);
}

// Four creators make 25 threads each. Even rounds resume the thread first and odd rounds leave the
// start to the wait, so both ways of starting run side by side.
TEST(Thread, ManyThreadsStartWaitAndEndUnderStress)
{
	constexpr int kCreators = 4;
	constexpr int kThreadsEach = 25;
	std::atomic<int> good{0};
	std::vector<std::thread> creators;
	for (int c = 0; c < kCreators; c++)
		creators.emplace_back([&, c] {
			for (int i = 0; i < kThreadsEach; i++) {
				// Distinct for each thread, from 0 to 3024 (c = 3, i = 24), so a status delivered
				// to the wrong waiter is noticed.
				intptr_t value = c * 1000 + i;
				yol_thread *t = yol_create_thread(return_argument, 10, (void *)value, NULL);
				ASSERT_NE(t, nullptr);
				yol_thread *other = yol_open_thread(yol_get_thread_id(t));
				ASSERT_NE(other, nullptr);
				if (i % 2 == 0) {
					ASSERT_EQ(yol_resume_thread(t), Y_OK);
				}
				int32 status = -1;
				ASSERT_EQ(yol_wait_for_thread(other, &status), Y_OK);
				ASSERT_EQ(yol_delete_thread(other), Y_OK);
				if (status == value)
					good++;
				ASSERT_EQ(yol_delete_thread(t), Y_OK);
			}
		});
	for (std::thread &t : creators)
		t.join();
	// A failed ASSERT leaves only its creator's lambda, so the count then also falls short of 100.
	EXPECT_EQ(good.load(), kCreators * kThreadsEach);
}
