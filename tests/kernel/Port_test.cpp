// Ports, local and named: limits, order, blocking, time-outs, closing, handles and a named port's
// header checks.

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcTestUtil.h"
#include "kernel/SharedLayout.h"
#include "support/Alloc.h"

using ipc_test::Captured;
using ipc_test::HoldsWithin;
using ipc_test::kSecond;
using ipc_test::NameOfLength;
using yol_shared::PortHeader;

namespace {

// A raw view of a named port's header, as another process could write it.
class HeaderView {
public:
	// Maps the area that carries the port's name, with write access, so that a test can read the
	// live counters or damage the header behind the port's back.
	explicit HeaderView(const char *name)
		: fArea(yol_clone_area(name, &fAddress, Y_READ_AREA | Y_WRITE_AREA, "spot")) {}
	// Gives up this mapping alone; the port keeps its own.
	~HeaderView()
	{
		if (fArea != NULL)
			yol_delete_area(fArea);
	}

	PortHeader *Header() { return static_cast<PortHeader *>(fAddress); }
	yol_shared::PortSlot *Slots() { return yol_shared::port_slots(Header()); }

private:
	// Must stay declared before fArea. Members are initialized in this order, so the NULL is
	// stored first and the clone call then fills in the address; the other way round the NULL
	// would overwrite it.
	void *fAddress = NULL;
	yol_area *fArea;
};

// Runs each test on both kinds of port: true makes a named port, false a local one.
class PortKinds : public testing::TestWithParam<bool> {
protected:
	// Each call uses a new name, port0, port1 and so on, so one test can have several named ports.
	// fName holds the latest, also for local ports, which do not use it.
	yol_port *Make(int32 capacity)
	{
		fName = "port" + std::to_string(fMade++);
		return yol_create_port(capacity, GetParam() ? fName.c_str() : NULL, 0);
	}

	// The waiting counters of the last port made (named ports only; local ones say -1).
	int64 Readers()
	{
		// A fresh view for each call, gone again on return, so polling does not pile up mappings.
		HeaderView view(fName.c_str());
		return GetParam() ? view.Header()->readers.Get() : -1;
	}

	std::string fName;

private:
	int fMade = 0;
};

INSTANTIATE_TEST_SUITE_P(LocalAndNamed, PortKinds, testing::Bool(),
	[](const testing::TestParamInfo<bool> &info) { return info.param ? "Named" : "Local"; });

y_status_t write_text(yol_port *port, int32 code, const std::string &text, int64 timeout)
{
	// Sends the characters without a terminating zero; readers rely on the message size or on a
	// zeroed buffer.
	return yol_write_port_etc(port, code, text.data(), text.size(), Y_RELATIVE_TIMEOUT, timeout);
}

// Returns the text read, or the status in angle brackets when the read fails, so that one
// comparison covers both. A time-out of 0 makes it a try that does not wait.
std::string read_text(yol_port *port, int32 *code, size_t size = 4096, int64 timeout = 0,
	y_status_t *status = NULL)
{
	// Filled with zeros because messages carry no terminator: "next" read into 4096 bytes is cut
	// at the first zero, while a message that fills the buffer is returned at the full size.
	std::string buffer(size, '\0');
	y_status_t r = yol_read_port_etc(port, code, size > 0 ? &buffer[0] : NULL, size,
		Y_RELATIVE_TIMEOUT, timeout);
	if (status != NULL)
		*status = r;
	if (r != Y_OK)
		return "<" + std::to_string(r) + ">";
	return buffer.substr(0, strnlen(buffer.data(), size));
}

}  // namespace

TEST_P(PortKinds, CapacitiesOfOneToThreeHundred)
{
	struct Case {
		int32 capacity;
		// 1 and 300 are the ends of the accepted range, and 301, 0 and -1 lie just outside it.
		bool works;
	} cases[] = {{1, true}, {300, true}, {301, false}, {0, false}, {-1, false}};
	for (const Case &c : cases) {
		yol_port *port = Make(c.capacity);
		EXPECT_EQ(port != NULL, c.works) << c.capacity;
		if (port != NULL) {
			EXPECT_EQ(yol_delete_port(port), Y_OK);
		}
	}
}

TEST_P(PortKinds, RefusesBadArguments)
{
	yol_port *port = Make(2);
	ASSERT_NE(port, nullptr);
	char buffer[8] = {};
	int32 code;
	// The port is new and has room, so a refusal here comes from the arguments and not from a full
	// queue.
	EXPECT_EQ(yol_write_port(port, 1, NULL, 1), Y_BAD_VALUE);
	EXPECT_EQ(yol_write_port_etc(port, 1, buffer, 1, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	// The port is empty and the call has no time-out, so the missing code pointer must be noticed
	// before the wait for a message begins, or the test would hang.
	EXPECT_EQ(yol_read_port(port, NULL, buffer, 1), Y_BAD_VALUE);
	EXPECT_EQ(yol_read_port(port, &code, NULL, 1), Y_BAD_VALUE);
	EXPECT_EQ(yol_read_port_etc(port, &code, buffer, 1, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	EXPECT_EQ(yol_port_buffer_size_etc(port, Y_RELATIVE_TIMEOUT, -1), Y_BAD_VALUE);
	EXPECT_EQ(yol_write_port(NULL, 1, buffer, 1), Y_BAD_VALUE);
	EXPECT_EQ(yol_read_port(NULL, &code, buffer, 1), Y_BAD_VALUE);
	EXPECT_EQ(yol_port_buffer_size(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_port_count(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_close_port(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_port(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_open_port_by_source(NULL), nullptr);
	// None of the refused writes may have left a message behind.
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, MessagesOfZeroToFourKilobytes)
{
	yol_port *port = Make(4);
	ASSERT_NE(port, nullptr);
	// One byte more than the largest message, so the same buffer serves the refused and the
	// accepted write.
	std::vector<uint8> big(4097);
	for (size_t i = 0; i < big.size(); i++)
		big[i] = (uint8)(i * 7);
	EXPECT_EQ(yol_write_port(port, 1, big.data(), 4097), Y_BAD_VALUE);
	EXPECT_EQ(yol_write_port(port, 2, big.data(), 4096), Y_OK);
	EXPECT_EQ(yol_write_port(port, 3, NULL, 0), Y_OK);
	EXPECT_EQ(yol_port_count(port), 2);
	// Tells the size of the oldest message without taking it, so the read below still gets all
	// 4096 bytes.
	EXPECT_EQ(yol_port_buffer_size(port), 4096);
	std::vector<uint8> in(4096);
	int32 code = 0;
	EXPECT_EQ(yol_read_port(port, &code, in.data(), in.size()), Y_OK);
	EXPECT_EQ(code, 2);
	EXPECT_TRUE(memcmp(in.data(), big.data(), 4096) == 0);
	// The large message is gone and the empty one is at the front: 0 is its size here, not a sign
	// of an empty port.
	EXPECT_EQ(yol_port_buffer_size(port), 0);
	EXPECT_EQ(yol_read_port(port, &code, NULL, 0), Y_OK);
	EXPECT_EQ(code, 3);
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, ShortBuffersGetTheStartAndTheMessageGoes)
{
	yol_port *port = Make(2);
	ASSERT_NE(port, nullptr);
	ASSERT_EQ(write_text(port, 20, "twenty bytes of text", 0), Y_OK);
	ASSERT_EQ(write_text(port, 21, "next", 0), Y_OK);
	int32 code;
	// Ten of the twenty bytes fit. The rest must not turn up in the next read, which gets the
	// following message whole.
	EXPECT_EQ(read_text(port, &code, 10), "twenty byt");
	EXPECT_EQ(code, 20);
	EXPECT_EQ(read_text(port, &code), "next");
	EXPECT_EQ(code, 21);
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, MessagesComeOutInOrderAcrossManyRounds)
{
	// With just three slots, 50 rounds send the queue round its storage many times. The first
	// round writes three messages and each later one refills a single slot, so 52 are written in
	// total.
	yol_port *port = Make(3);
	ASSERT_NE(port, nullptr);
	int written = 0, read = 0;
	for (int round = 0; round < 50; round++) {
		while (yol_port_count(port) < 3) {
			ASSERT_EQ(write_text(port, written, "m" + std::to_string(written), 0), Y_OK);
			written++;
		}
		// A refused write must leave no trace; if it took a slot, the texts and codes below would
		// get out of step.
		EXPECT_EQ(write_text(port, -1, "too many", 0), Y_WOULD_BLOCK);
		int32 code;
		EXPECT_EQ(read_text(port, &code), "m" + std::to_string(read));
		EXPECT_EQ(code, read);
		read++;
	}
	// 50 of the 52 messages have been read by now, so this takes the last two.
	while (read < written) {
		int32 code;
		EXPECT_EQ(read_text(port, &code), "m" + std::to_string(read));
		read++;
	}
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, FullPortsWouldBlockOrTimeOut)
{
	yol_port *port = Make(1);
	ASSERT_NE(port, nullptr);
	ASSERT_EQ(write_text(port, 1, "first", 0), Y_OK);
	y_bigtime_t start = y_system_time();
	// With a time-out of 0 a full port reports that it would block; with a real one, as below, it
	// waits and reports a time-out.
	EXPECT_EQ(write_text(port, 2, "second", 0), Y_WOULD_BLOCK);
	EXPECT_LT(y_system_time() - start, kSecond / 2);
	start = y_system_time();
	EXPECT_EQ(write_text(port, 2, "second", 1000), Y_TIMED_OUT);
	EXPECT_GE(y_system_time() - start, 1000);
	int32 code;
	EXPECT_EQ(read_text(port, &code), "first");
	y_status_t status;
	EXPECT_EQ(read_text(port, &code, 16, 0, &status), "<" + std::to_string(Y_WOULD_BLOCK) + ">");
	EXPECT_EQ(read_text(port, &code, 16, 1000, &status), "<" + std::to_string(Y_TIMED_OUT) + ">");
	EXPECT_EQ(yol_port_buffer_size_etc(port, Y_RELATIVE_TIMEOUT, 0), Y_WOULD_BLOCK);
	// Absolute deadlines for ports are given on the real-time clock, not on the system clock used
	// for measuring above.
	EXPECT_EQ(yol_port_buffer_size_etc(port, Y_ABSOLUTE_TIMEOUT, y_real_time_clock_usecs() + 1000),
		Y_TIMED_OUT);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, BlockedWritersAndReadersWake)
{
	yol_port *port = Make(1);
	ASSERT_NE(port, nullptr);
	ASSERT_EQ(write_text(port, 1, "one", 0), Y_OK);
	// Starts at a value that does not mean success, so it shows whether the writer has finished.
	std::atomic<y_status_t> written{1};
	std::thread writer([&] { written = write_text(port, 2, "two", 20 * kSecond); });
	// The writer has to wait until a message is read.
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] {
		// A named port counts its waiting writers in the shared header, which proves that the
		// thread is blocked. A local port shows nothing, so there the condition holds at once and
		// the writer may still be on its way.
		return !GetParam() || HeaderView(fName.c_str()).Header()->writers.Get() == 1;
	}));
	EXPECT_EQ(written.load(), 1);
	int32 code;
	// Reading frees the single slot, which lets the blocked writer finish with its second message.
	EXPECT_EQ(read_text(port, &code), "one");
	writer.join();
	EXPECT_EQ(written.load(), Y_OK);
	EXPECT_EQ(read_text(port, &code), "two");

	std::string got;
	std::thread reader([&] { got = read_text(port, &code, 16, 20 * kSecond); });
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return !GetParam() || Readers() == 1; }));
	// The port was emptied above, so this message goes to the reader that waits for it.
	EXPECT_EQ(write_text(port, 3, "three", 0), Y_OK);
	reader.join();
	EXPECT_EQ(got, "three");
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, ClosingDrainsTheQueueAndFailsTheRest)
{
	yol_port *port = Make(4);
	ASSERT_NE(port, nullptr);
	ASSERT_EQ(write_text(port, 1, "a", 0), Y_OK);
	ASSERT_EQ(write_text(port, 2, "b", 0), Y_OK);
	EXPECT_EQ(yol_close_port(port), Y_OK);
	// Closing works once; a second call reports an error.
	EXPECT_EQ(yol_close_port(port), Y_ERROR);
	EXPECT_EQ(write_text(port, 3, "c", 0), Y_ERROR);
	int32 code;
	// Messages queued before the closing can still be read, in order.
	EXPECT_EQ(read_text(port, &code), "a");
	EXPECT_EQ(read_text(port, &code), "b");
	// The port is closed and empty, so the read fails instead of reporting a time-out, although it
	// was given a second to wait.
	EXPECT_EQ(read_text(port, &code, 16, kSecond), "<-1>");
	EXPECT_EQ(yol_port_buffer_size(port), Y_ERROR);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, ClosingWakesBlockedReadersAndWriters)
{
	yol_port *readable = Make(1);
	ASSERT_NE(readable, nullptr);
	// Making the second port below overwrites fName, so the name of the first is kept for its
	// header view.
	std::string readableName = fName;
	std::atomic<int> failed{0};
	std::vector<std::thread> threads;
	for (int i = 0; i < 2; i++) {
		// These readers have no time-out; closing the port is what ends them, since nothing is
		// ever written to it.
		threads.emplace_back([&] {
			int32 code;
			char buffer[4];
			if (yol_read_port(readable, &code, buffer, sizeof(buffer)) == Y_ERROR)
				failed++;
		});
	}
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] {
		return !GetParam() || HeaderView(readableName.c_str()).Header()->readers.Get() == 2;
	}));
	yol_port *full = Make(1);
	// Fills the single slot so that the writer started next has to wait for room.
	ASSERT_EQ(write_text(full, 0, "x", 0), Y_OK);
	threads.emplace_back([&] {
		if (write_text(full, 1, "y", Y_INFINITE_TIMEOUT) == Y_ERROR)
			failed++;
	});
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] {
		return !GetParam() || HeaderView(fName.c_str()).Header()->writers.Get() == 1;
	}));
	EXPECT_EQ(yol_close_port(readable), Y_OK);
	EXPECT_EQ(yol_close_port(full), Y_OK);
	for (std::thread &t : threads)
		t.join();
	// Local ports give no view of their waiters; whoever was not blocked yet fails just the same.
	EXPECT_EQ(failed.load(), 3);
	EXPECT_EQ(yol_delete_port(readable), Y_OK);
	EXPECT_EQ(yol_delete_port(full), Y_OK);
}

TEST_P(PortKinds, WritersAndReadersMoveEveryMessageOnce)
{
	// Readers take exactly as many messages as writers send, 3 * 400 = 1200, so no reader is left
	// waiting for a message that will not come.
	const int kWriters = 3, kReaders = 3, kEach = 400;
	yol_port *port = Make(5);
	ASSERT_NE(port, nullptr);
	std::atomic<int64> sum{0};
	std::atomic<int> received{0};
	std::vector<std::thread> threads;
	for (int w = 0; w < kWriters; w++) {
		threads.emplace_back([&, w] {
			for (int i = 0; i < kEach; i++) {
				// Gives each message its own number: writer 0 sends 0 to 399, writer 1 sends 400
				// to 799 and writer 2 sends 800 to 1199.
				int32 value = w * kEach + i;
				if (yol_write_port(port, value, &value, sizeof(value)) != Y_OK)
					return;
			}
		});
	}
	for (int r = 0; r < kReaders; r++) {
		threads.emplace_back([&] {
			for (int i = 0; i < kEach; i++) {
				// The two start out different, so a read that claims success without storing
				// anything fails the comparison below.
				int32 code = -1, value = -2;
				if (yol_read_port(port, &code, &value, sizeof(value)) != Y_OK || code != value)
					return;
				sum += value;
				received++;
			}
		});
	}
	for (std::thread &t : threads)
		t.join();
	const int64 n = kWriters * kEach;
	EXPECT_EQ(received.load(), n);
	// The numbers 0 to 1199 add up to 1200 * 1199 / 2 = 719400. Together with the count of 1200,
	// this catches a message that was lost while another was delivered twice.
	EXPECT_EQ(sum.load(), n * (n - 1) / 2);
	EXPECT_EQ(yol_port_count(port), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST_P(PortKinds, RunningOutOfMemoryLeavesNothingBehind)
{
	int failures = 0;
	// Moves the failing allocation one further each round, so creation is interrupted at different
	// points.
	for (int nth = 1; nth <= 24; nth++) {
		yol_port *port;
		{
			// Lives in its own block so that the failure applies to creating the port and not to
			// using or deleting it.
			YolAllocFailure failing(nth);
			port = Make(2);
		}
		if (port == NULL) {
			failures++;
			continue;
		}
		EXPECT_EQ(write_text(port, 1, "fine", 0), Y_OK);
		EXPECT_EQ(yol_delete_port(port), Y_OK);
	}
	// Without at least one failed creation the loop would have tested nothing but the normal path.
	EXPECT_GT(failures, 0);
}

TEST(LocalPort, OpenedBySourceNeedsTwoDeletions)
{
	yol_port *port = yol_create_port(2, NULL, 0);
	ASSERT_NE(port, nullptr);
	// Gives back the same pointer and counts one more user, so each of the two deletions below
	// gives up one use.
	EXPECT_EQ(yol_open_port_by_source(port), port);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
	// The first deletion left one user, so the queue must still work.
	EXPECT_EQ(write_text(port, 1, "still here", 0), Y_OK);
	int32 code;
	EXPECT_EQ(read_text(port, &code), "still here");
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(LocalPort, DeletingTheLastHandleWakesItsReaders)
{
	yol_port *port = yol_create_port(1, "", 0);
	ASSERT_NE(port, nullptr);
	// 1 stands for a read that has not returned; the test expects it to be replaced by an error.
	std::atomic<y_status_t> result{1};
	std::atomic<bool> started{false};
	std::thread reader([&] {
		int32 code;
		started = true;
		result = yol_read_port(port, &code, NULL, 0);
	});
	ASSERT_TRUE(HoldsWithin(10 * kSecond, [&] { return started.load(); }));
	EXPECT_EQ(yol_delete_port(port), Y_OK);
	reader.join();
	EXPECT_EQ(result.load(), Y_ERROR);
}

TEST(NamedPort, NamesOfTwentySevenCharactersWork)
{
	// A port also makes semaphores named after it with one more letter. At 27 characters those
	// names have 28 and still fit; at 28 they have 29 and the semaphore is refused; from 29 on the
	// area's own name is too long. At 32 creation fails without a message.
	struct Case {
		size_t length;
		bool works;
		const char *warning;
	} cases[] = {
		{1, true, NULL},
		{27, true, NULL},
		{28, false, "Length of semaphore's name exceeds 28."},
		{29, false, "Length of area's name exceeds 28."},
		{31, false, "Length of area's name exceeds 28."},
		{32, false, NULL},
	};
	for (const Case &c : cases) {
		std::string name = NameOfLength("p", c.length);
		yol_port *port = NULL;
		std::string out = Captured([&] { port = yol_create_port(1, name.c_str(), 0); });
		EXPECT_EQ(port != NULL, c.works) << c.length;
		if (c.warning != NULL) {
			EXPECT_NE(out.find(c.warning), std::string::npos) << out;
		} else {
			// Success prints nothing, and neither does the failure at 32.
			EXPECT_EQ(out, "") << c.length;
		}
		if (port == NULL)
			continue;
		yol_port *opened = yol_open_port(name.c_str());
		ASSERT_NE(opened, nullptr);
		EXPECT_EQ(write_text(port, 5, "hello", 0), Y_OK);
		int32 code;
		EXPECT_EQ(read_text(opened, &code), "hello");
		EXPECT_EQ(yol_delete_port(opened), Y_OK);
		EXPECT_EQ(yol_delete_port(port), Y_OK);
	}
	// A failed creation leaves nothing behind.
	std::string name = NameOfLength("p", 28);
	// At 28 the area's name fits and the semaphores' names do not, so creation fails partway;
	// neither the area nor a semaphore of that name may be found afterwards.
	EXPECT_EQ(yol_clone_area(name.c_str(), NULL, Y_READ_AREA, "spot"), nullptr);
	EXPECT_EQ(yol_clone_sem(name.c_str()), nullptr);
	EXPECT_EQ(yol_open_port("nobody made me"), nullptr);
	EXPECT_EQ(yol_open_port(NULL), nullptr);
	EXPECT_EQ(yol_open_port(""), nullptr);
}

TEST(NamedPort, OpenedHandlesShareTheQueue)
{
	yol_port *port = yol_create_port(2, "shared queue", 0);
	yol_port *opened = yol_open_port("shared queue");
	yol_port *bySource = yol_open_port_by_source(opened);
	ASSERT_TRUE(port != NULL && opened != NULL && bySource != NULL);
	// Unlike a local port, a named one gives a new handle here, and each handle needs its own
	// deletion.
	EXPECT_NE(bySource, opened);
	EXPECT_EQ(write_text(opened, 7, "via opened", 0), Y_OK);
	// Written through one handle, counted through a second and read through a third, because the
	// queue is in shared memory.
	EXPECT_EQ(yol_port_count(port), 1);
	int32 code;
	EXPECT_EQ(read_text(bySource, &code), "via opened");
	EXPECT_EQ(code, 7);
	EXPECT_EQ(yol_delete_port(bySource), Y_OK);
	// Once the creator's handle is gone the port cannot be opened; open handles go on.
	EXPECT_EQ(yol_delete_port(port), Y_OK);
	// The creator's deletion takes the name away, but it does not close the queue for a handle
	// that is already open.
	Captured([&] { EXPECT_EQ(yol_open_port("shared queue"), nullptr); });
	EXPECT_EQ(write_text(opened, 8, "after", 0), Y_OK);
	EXPECT_EQ(read_text(opened, &code), "after");
	EXPECT_EQ(yol_delete_port(opened), Y_OK);
}

TEST(NamedPort, SlotsHaveTheSharedLayout)
{
	yol_port *port = yol_create_port(3, "layout", 0);
	ASSERT_NE(port, nullptr);
	// Each byte of the code is different, so the comparison below shows their order in memory: 44
	// 33 22 11, lowest byte first.
	ASSERT_EQ(write_text(port, 0x11223344, "abc", 0), Y_OK);
	ASSERT_EQ(write_text(port, -5, "defgh", 0), Y_OK);
	HeaderView view("layout");
	const uint8 *bytes = reinterpret_cast<const uint8 *>(view.Header());
	EXPECT_STREQ(reinterpret_cast<const char *>(bytes), "layout");
	const uint8 expected[] = {3, 0, 0, 0, 2, 0, 0, 0};	// capacity, count
	// The two numbers follow the name at offset 36; changing these offsets would break processes
	// that share the port.
	EXPECT_EQ(memcmp(bytes + 36, expected, sizeof(expected)), 0);
	const uint8 first[] = {0x44, 0x33, 0x22, 0x11, 3, 0, 0, 0, 'a', 'b', 'c'};
	// The slots start at offset 64, each with a 4-byte code, a 4-byte size and then the data.
	EXPECT_EQ(memcmp(bytes + 64, first, sizeof(first)), 0);
	const uint8 second[] = {0xfb, 0xff, 0xff, 0xff, 5, 0, 0, 0, 'd', 'e'};
	// A slot takes 4 + 4 + 4096 = 4104 bytes, so the second begins at 64 + 4104 = 4168. Its code
	// -5 is stored as fb ff ff ff.
	EXPECT_EQ(memcmp(bytes + 64 + 4104, second, sizeof(second)), 0);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}

TEST(NamedPort, ABrokenHeaderGivesErrorsNotStrayAccesses)
{
	enum What { kCapacity, kCount, kSize, kReaders, kWriters };
	struct Case {
		// Values just past each limit, plus extremes. Capacity 4 would be legal by itself but is
		// not the 2 this port was made with, and count 3 is more than those two slots can hold.
		// The largest accepted number of waiters is 1 << 22, which is 4194304.
		What what;
		int64 value;
	} cases[] = {
		{kCapacity, 0}, {kCapacity, 301}, {kCapacity, 4}, {kCapacity, -7},
		{kCount, -1}, {kCount, 3}, {kCount, 0x7fffffff},
		{kSize, 4097}, {kSize, 0xffffffff},
		// More waiters than threads: releasing by them would flood the semaphores.
		{kReaders, (1 << 22) + 1}, {kReaders, 0x7fffffffffffffff}, {kReaders, -1},
		{kWriters, (1 << 22) + 1}, {kWriters, -0x7fffffffffffffff - 1},
	};
	for (const Case &c : cases) {
		yol_port *port = yol_create_port(2, "broken", 0);
		ASSERT_NE(port, nullptr) << c.what << " " << c.value;
		// A message is waiting, so without the damage the read below would succeed; the error
		// comes from the header check.
		ASSERT_EQ(write_text(port, 1, "message", 0), Y_OK);
		HeaderView view("broken");
		if (c.what == kCapacity)
			view.Header()->capacity.Set((int32)c.value);
		else if (c.what == kCount)
			view.Header()->count.Set((int32)c.value);
		else if (c.what == kSize)
			view.Slots()[0].size.Set((uint32)c.value);
		else
			(c.what == kReaders ? view.Header()->readers : view.Header()->writers).Set(c.value);
		int32 code;
		char buffer[16];
		EXPECT_EQ(yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT, 0),
			Y_ERROR) << c.what << " " << c.value;
		EXPECT_EQ(yol_port_buffer_size_etc(port, Y_RELATIVE_TIMEOUT, 0), Y_ERROR);
		// A bad size concerns one message and leaves the header itself valid, so writing,
		// counting, closing and opening are tested for the other kinds of damage.
		if (c.what != kSize) {
			EXPECT_EQ(write_text(port, 2, "more", 0), Y_ERROR);
			EXPECT_EQ(yol_port_count(port), Y_ERROR);
			EXPECT_EQ(yol_close_port(port), Y_ERROR);
			// Opening checks the header too.
			yol_port *opened = NULL;
			Captured([&] { opened = yol_open_port("broken"); });
			EXPECT_EQ(opened, nullptr) << c.what << " " << c.value;
			if (opened != NULL)
				yol_delete_port(opened);
		}
		// Deleting has to work in spite of the damage, or the next round could not make a port of
		// the same name.
		EXPECT_EQ(yol_delete_port(port), Y_OK);
	}
}

TEST(NamedPort, SurplusWakeUpsDoNotCarryAReaderPastItsTimeOut)
{
	yol_port *port = yol_create_port(1, "surplus", 0);
	ASSERT_NE(port, nullptr);
	{
		// As many waiters as a system could have, recorded by someone else: every write below
		// releases the readers' semaphore by all of them although nobody sleeps on it.
		HeaderView view("surplus");
		// 4194294, slightly below the limit of 1 << 22, so the header still counts as valid and
		// the writes go through.
		view.Header()->readers.Set((1 << 22) - 10);
	}
	int32 code;
	// 25 writes with that many recorded waiters release about 105 million units that no reader is
	// waiting for.
	for (int i = 0; i < 25; i++) {
		ASSERT_EQ(write_text(port, 1, "a", 0), Y_OK);
		ASSERT_EQ(read_text(port, &code), "a");
	}
	std::atomic<bool> done{false};
	std::atomic<y_status_t> result{1};
	// The port is empty now. Each surplus unit can wake this reader for nothing, so it must look
	// at its deadline between wake-ups and not just while it sleeps.
	std::thread reader([&] {
		char buffer[4];
		result = yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT,
			100000);
		done = true;
	});
	// The reader's time-out is a tenth of a second; three seconds leave room for a slow machine
	// but not for working through the surplus one by one.
	bool inTime = HoldsWithin(3 * kSecond, [&] { return done.load(); });
	// A reader that is still busy has to be ended before the join, so that the test fails on the
	// check below instead of hanging.
	if (!inTime)
		yol_close_port(port);	// ends the reader
	reader.join();
	EXPECT_TRUE(inTime);
	EXPECT_EQ(result.load(), Y_TIMED_OUT);
	EXPECT_EQ(yol_delete_port(port), Y_OK);
}
