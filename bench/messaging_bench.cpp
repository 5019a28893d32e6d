// Messaging: post-to-dispatch latency on an idle looper, messages per second between loopers
// (bursts and ping-pong, 0, 1 and 10 fields, 1 to 8 pairs at once) and the synchronous round
// trip, each beside the plain mechanism it competes with. Every queue of the comparisons carries
// a heap copy of the same message, as a looper's queue does, so the figures compare the
// machinery around the copy.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifdef YOLXX_HAVE_GLIB
#include <glib.h>
#endif

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>

namespace {

// Times hand-offs between threads, first through loopers and then through a condition variable, an
// eventfd, plain queues or a pipe doing the comparable job. The latency runs post once, spin on an
// atomic counter that the consumer raises, and report only that span as manual time. The
// throughput runs start one or more pairs with a go message and wait until each pair's finished
// counter reaches the round number. These counters only grow, so the waiting side compares against
// a running total and resets nothing between iterations. Plain consumer threads are told to stop
// and joined before the state they use goes away.
constexpr uint32 kGo = 0x676F2020;		// 'go  '
constexpr uint32 kData = 0x64617461;	// 'data'
// The sending side posts this many and the receiving side counts to the same number to know that a
// burst is over, so both must use this constant.
constexpr int64 kBurst = 20000;
constexpr int64 kRounds = 5000;

inline void
Relax()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

// The acquire load pairs with the release increments in the consumers, so what a consumer did
// before counting is visible once this returns. There is no timeout: the target has to be a count
// the consumer will reach.
void
SpinUntil(const std::atomic<int64> &value, int64 target)
{
	while (value.load(std::memory_order_acquire) < target)
		Relax();
}

// Lets the consumer fall asleep before the next hand-off is timed: longer than any spinning a
// waiter does before it sleeps.
void
LetSleep()
{
	// Busy-waits instead of sleeping, so the posting thread itself stays running right up to the
	// timed span.
	auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1000);
	while (std::chrono::steady_clock::now() < until)
		Relax();
}

YMessage
Payload(int fields)
{
	YMessage message(kData);
	for (int i = 0; i < fields; i++) {
		// Just enough for the largest int: "field" takes 5 characters, the number up to 10 and the
		// terminator 1, which makes 16.
		char name[16];
		snprintf(name, sizeof(name), "field%d", i);
		message.AddInt32(name, i);
	}
	return message;
}

// Runs a function on a handler's looper thread for every message it gets.
class FunctionHandler : public YHandler {
public:
	// The function is stored for the handler's whole life, so whatever it captures by reference
	// has to outlive the handler.
	explicit FunctionHandler(std::function<void(YMessage *)> function)
		: YHandler("bench"), fFunction(std::move(function)) {}
	void MessageReceived(YMessage *message) override { fFunction(message); }

private:
	std::function<void(YMessage *)> fFunction;
};

// A running looper holding one handler.
struct LooperWith {
	// The handler is added with the looper locked, and the messenger that targets it is made
	// before Run, so the object is ready for senders when the constructor returns.
	explicit LooperWith(std::function<void(YMessage *)> function)
	{
		looper = new YLooper("bench");
		handler = new FunctionHandler(std::move(function));
		looper->Lock();
		looper->AddHandler(handler);
		looper->Unlock();
		messenger = YMessenger(handler, looper, NULL);
		looper->Run();
	}
	// The handler is taken out and deleted while the looper is locked, and Quit is then called
	// with that lock still held. The looper pointer is not touched after Quit.
	~LooperWith()
	{
		looper->Lock();
		looper->RemoveHandler(handler);
		delete handler;
		looper->Quit();
	}

	YLooper *looper;
	FunctionHandler *handler;
	YMessenger messenger;
};

// ---- post-to-dispatch latency on an idle consumer

void
BM_Latency_Looper(benchmark::State &state)
{
	// Declared before the target, so it is destroyed after it: the handler's function holds a
	// reference to this counter.
	std::atomic<int64> done{0};
	LooperWith target([&](YMessage *) { done.fetch_add(1, std::memory_order_release); });
	YMessage message(kData);
	int64 n = 0;
	for (auto _ : state) {
		LetSleep();
		auto start = std::chrono::steady_clock::now();
		target.messenger.SendMessage(&message);
		// The target is the total so far, not one: in the third iteration this waits for done to
		// reach 3.
		SpinUntil(done, ++n);
		auto end = std::chrono::steady_clock::now();
		// Only the span from just before the post to the seen count is reported, so the pause in
		// LetSleep stays out of the result.
		state.SetIterationTime(std::chrono::duration<double>(end - start).count());
	}
}
BENCHMARK(BM_Latency_Looper)->UseManualTime()->MinTime(0.5);

// Locking and unlocking a looper nobody else wants, one looper per thread: what every looper
// lock costs, and how much the threads get in each other's way.
void
BM_LooperLockUnlock(benchmark::State &state)
{
	// Made inside the function, which the library runs once in each benchmark thread, so four
	// threads lock four different loopers. The looper is never run; it is only locked, and locked
	// once more for Quit.
	YLooper *looper = new YLooper("locked");
	for (auto _ : state) {
		looper->Lock();
		looper->Unlock();
	}
	looper->Lock();
	looper->Quit();
}
BENCHMARK(BM_LooperLockUnlock)->Threads(1)->Threads(4)->UseRealTime();

void
BM_Latency_CondVar(benchmark::State &state)
{
	std::mutex lock;
	std::condition_variable ready;
	std::deque<YMessage *> queue;
	std::atomic<int64> done{0};
	bool stop = false;
	std::thread consumer([&] {
		for (;;) {
			std::unique_lock<std::mutex> guard(lock);
			ready.wait(guard, [&] { return stop || !queue.empty(); });
			// The wait ends on stop or on a message, so an empty queue here means stop. Messages
			// still queued when stop is set would be taken first.
			if (queue.empty())
				return;
			YMessage *message = queue.front();
			queue.pop_front();
			guard.unlock();
			delete message;
			done.fetch_add(1, std::memory_order_release);
		}
	});
	YMessage message(kData);
	int64 n = 0;
	for (auto _ : state) {
		LetSleep();
		auto start = std::chrono::steady_clock::now();
		{
			std::lock_guard<std::mutex> guard(lock);
			queue.push_back(new YMessage(message));
		}
		// Notified after the guard's scope has ended, so the woken consumer does not run straight
		// into a mutex this thread still holds.
		ready.notify_one();
		SpinUntil(done, ++n);
		auto end = std::chrono::steady_clock::now();
		state.SetIterationTime(std::chrono::duration<double>(end - start).count());
	}
	{
		std::lock_guard<std::mutex> guard(lock);
		// Changed under the mutex the consumer waits with. Otherwise the change could fall between
		// its check of the predicate and its going to sleep, and the wake-up would be lost.
		stop = true;
	}
	ready.notify_one();
	consumer.join();
}
BENCHMARK(BM_Latency_CondVar)->UseManualTime()->MinTime(0.5);

void
BM_Latency_EventFd(benchmark::State &state)
{
	int fd = eventfd(0, 0);
	std::atomic<int64> done{0};
	std::atomic<bool> stop{false};
	std::thread consumer([&] {
		uint64_t value;
		// A read blocks while the counter is zero and then takes the whole value, so two quick
		// writes could merge into one wake-up. The benchmark waits for done after each write,
		// which keeps it at one read per write.
		while (read(fd, &value, sizeof(value)) == sizeof(value) && !stop.load())
			done.fetch_add(1, std::memory_order_release);
	});
	int64 n = 0;
	uint64_t one = 1;
	for (auto _ : state) {
		LetSleep();
		auto start = std::chrono::steady_clock::now();
		if (write(fd, &one, sizeof(one)) != sizeof(one))
			state.SkipWithError("eventfd write");
		SpinUntil(done, ++n);
		auto end = std::chrono::steady_clock::now();
		state.SetIterationTime(std::chrono::duration<double>(end - start).count());
	}
	// Set before the write that wakes the consumer, so that the read it ends is followed by a
	// check that sees true and leaves the loop without counting.
	stop.store(true);
	if (write(fd, &one, sizeof(one)) != sizeof(one))
		state.SkipWithError("eventfd write");
	consumer.join();
	close(fd);
}
BENCHMARK(BM_Latency_EventFd)->UseManualTime()->MinTime(0.5);

// ---- messages per second, looper to looper

// One pair: a sender looper that, told to go, sends a burst (or starts a ping-pong) to a
// receiver looper.
struct LooperPair {
	// The two functions refer to each other's messenger, although the receiver is built before the
	// sender. This works because the receiver gets nothing until the sender has been sent a go
	// message, which happens after construction. The payload and the counters are declared ahead
	// of both loopers, so they exist before either one runs.
	LooperPair(int fields, bool pingPong)
		: payload(Payload(fields)),
		  receiver([this, pingPong](YMessage *) {
			  if (pingPong)
				  sender.messenger.SendMessage(&payload);
			  else if (++received == kBurst) {
				  received = 0;
				  finished.fetch_add(1, std::memory_order_release);
			  }
		  }),
		  sender([this, pingPong](YMessage *message) {
			  // Go and replies arrive at the same handler and are told apart by their code alone:
			  // the payload carries kData.
			  if (message->what == kGo) {
				  replies = 0;
				  if (pingPong) {
					  receiver.messenger.SendMessage(&payload);
					  return;
				  }
				  for (int64 i = 0; i < kBurst; i++)
					  receiver.messenger.SendMessage(&payload);
				  return;
			  }
			  // The go message sent number 1, and each reply but the last sends another. Replies 1
			  // to 4999 send messages 2 to 5000, and reply 5000 ends the round, so no message is
			  // left in flight.
			  if (++replies == kRounds)
				  finished.fetch_add(1, std::memory_order_release);
			  else
				  receiver.messenger.SendMessage(&payload);
		  })
	{
	}

	YMessage payload;
	int64 received = 0;	// the receiver's thread
	int64 replies = 0;	// the sender's thread
	std::atomic<int64> finished{0};
	LooperWith receiver;
	LooperWith sender;
};

void
BM_Loopers(benchmark::State &state)
{
	int fields = (int)state.range(0);
	bool pingPong = state.range(1) != 0;
	int pairs = (int)state.range(2);
	std::vector<std::unique_ptr<LooperPair>> all;
	for (int i = 0; i < pairs; i++)
		all.emplace_back(new LooperPair(fields, pingPong));
	YMessage go(kGo);
	int64 round = 0;
	for (auto _ : state) {
		// Every pair is told to go before the first one is waited for; waiting inside the same
		// loop would run the pairs one after another.
		round++;
		for (auto &pair : all)
			pair->sender.messenger.SendMessage(&go);
		for (auto &pair : all)
			SpinUntil(pair->finished, round);
	}
	// A ping-pong counts both directions, 2 * 5000 = 10000 messages, and a burst counts 20000.
	// With 8 pairs, one burst iteration adds 160000 items. The go messages are not counted.
	int64 perPair = pingPong ? 2 * kRounds : kBurst;
	state.SetItemsProcessed(state.iterations() * pairs * perPair);
}

// A queue of message copies between two plain threads.
class Queue {
public:
	virtual ~Queue() {}
	// Hands the message over: the thread that pops it deletes it, except for sStop, which is not
	// on the heap.
	virtual void Push(YMessage *message) = 0;
	// Blocks until there is a message, so a consumer can be ended only by pushing something to it.
	virtual YMessage *Pop() = 0;
};

class CondVarQueue : public Queue {
public:
	void Push(YMessage *message) override
	{
		{
			std::lock_guard<std::mutex> guard(fLock);
			fQueue.push_back(message);
		}
		// One wake-up is enough, since each queue of a pair has a single thread popping from it.
		fReady.notify_one();
	}
	YMessage *Pop() override
	{
		std::unique_lock<std::mutex> guard(fLock);
		fReady.wait(guard, [&] { return !fQueue.empty(); });
		YMessage *message = fQueue.front();
		fQueue.pop_front();
		return message;
	}

private:
	std::mutex fLock;
	std::condition_variable fReady;
	std::deque<YMessage *> fQueue;
};

#ifdef YOLXX_HAVE_GLIB
class GAsyncQueueQueue : public Queue {
public:
	GAsyncQueueQueue() : fQueue(g_async_queue_new()) {}
	~GAsyncQueueQueue() override { g_async_queue_unref(fQueue); }
	void Push(YMessage *message) override { g_async_queue_push(fQueue, message); }
	YMessage *Pop() override { return static_cast<YMessage *>(g_async_queue_pop(fQueue)); }

private:
	GAsyncQueue *fQueue;
};
#endif

// Ends a thread of a pair (GAsyncQueue takes no NULL).
YMessage sStop;

// The same pair on threads and queues.
template <class QueueType>
struct ThreadPair {
	ThreadPair(int fields, bool pingPong)
		: payload(Payload(fields))
	{
		// The threads start in the constructor's body, when the payload, both queues and the
		// counter have been initialised.
		receiver = std::thread([this, pingPong] {
			int64 received = 0;
			for (;;) {
				YMessage *message = toReceiver.Pop();
				// Compared by address, not by content, and before the delete, because sStop is a
				// static object.
				if (message == &sStop)
					return;
				delete message;
				if (pingPong)
					toSender.Push(new YMessage(payload));
				else if (++received == kBurst) {
					received = 0;
					finished.fetch_add(1, std::memory_order_release);
				}
			}
		});
		sender = std::thread([this, pingPong] {
			for (;;) {
				YMessage *go = toSender.Pop();
				if (go == &sStop)
					return;
				delete go;
				if (!pingPong) {
					for (int64 i = 0; i < kBurst; i++)
						toReceiver.Push(new YMessage(payload));
					continue;
				}
				toReceiver.Push(new YMessage(payload));
				// The first message is already out, so this loop takes replies 1 to 4999 and sends
				// messages 2 to 5000. The pop after it takes reply 5000, which leaves both queues
				// empty before the round is reported.
				for (int64 received = 1; received < kRounds; received++) {
					delete toSender.Pop();
					toReceiver.Push(new YMessage(payload));
				}
				delete toSender.Pop();
				finished.fetch_add(1, std::memory_order_release);
			}
		});
	}
	~ThreadPair()
	{
		// The sender is stopped and joined first, so that nothing can be queued behind the
		// receiver's stop message.
		toSender.Push(&sStop);
		sender.join();
		toReceiver.Push(&sStop);
		receiver.join();
	}

	YMessage payload;
	QueueType toReceiver;
	QueueType toSender;
	std::atomic<int64> finished{0};
	std::thread receiver;
	std::thread sender;
};

template <class QueueType>
void
BM_Threads(benchmark::State &state)
{
	int fields = (int)state.range(0);
	bool pingPong = state.range(1) != 0;
	int pairs = (int)state.range(2);
	std::vector<std::unique_ptr<ThreadPair<QueueType>>> all;
	for (int i = 0; i < pairs; i++)
		all.emplace_back(new ThreadPair<QueueType>(fields, pingPong));
	YMessage go(kGo);
	int64 round = 0;
	for (auto _ : state) {
		round++;
		// Each pair gets a copy of its own, because its sender thread deletes what it pops.
		for (auto &pair : all)
			pair->toSender.Push(new YMessage(go));
		for (auto &pair : all)
			SpinUntil(pair->finished, round);
	}
	int64 perPair = pingPong ? 2 * kRounds : kBurst;
	state.SetItemsProcessed(state.iterations() * pairs * perPair);
}

void
PairArguments(benchmark::internal::Benchmark *b)
{
	b->ArgNames({"fields", "pingpong", "pairs"});
	// Gives 12 runs for each benchmark: for either mode, three field counts with one pair, then
	// three pair counts with one field.
	for (int pingPong : {0, 1}) {
		for (int fields : {0, 1, 10})
			b->Args({fields, pingPong, 1});
		for (int pairs : {2, 4, 8})
			b->Args({1, pingPong, pairs});
	}
	// The work is done in other threads while the calling thread spins, so rates are taken from
	// wall-clock time.
	b->UseRealTime()->MinTime(0.3);
}

BENCHMARK(BM_Loopers)->Apply(PairArguments);
BENCHMARK_TEMPLATE(BM_Threads, CondVarQueue)->Apply(PairArguments);
#ifdef YOLXX_HAVE_GLIB
BENCHMARK_TEMPLATE(BM_Threads, GAsyncQueueQueue)->Apply(PairArguments);
#endif

// ---- synchronous send and reply

void
BM_RoundTrip_SendAndReply(benchmark::State &state)
{
	// Declared ahead of the target, whose function sends it by reference for every request.
	YMessage answer(kData);
	LooperWith target([&](YMessage *message) { message->SendReply(&answer); });
	YMessage message(kData);
	YMessage reply;
	for (auto _ : state) {
		if (target.messenger.SendMessage(&message, &reply) != Y_OK) {
			state.SkipWithError("no reply");
			break;
		}
	}
}
BENCHMARK(BM_RoundTrip_SendAndReply)->UseRealTime()->MinTime(0.5);

void
BM_RoundTrip_Pipe(benchmark::State &state)
{
	int there[2], back[2];
	if (pipe(there) != 0 || pipe(back) != 0) {
		state.SkipWithError("pipe");
		return;
	}
	std::thread echo([&] {
		char byte;
		// A zero byte is the signal to stop and is not echoed. The timed loop sends 1 and reads
		// the same 1 back into its variable, so it never sends the signal by accident.
		while (read(there[0], &byte, 1) == 1 && byte != 0) {
			if (write(back[1], &byte, 1) != 1)
				return;
		}
	});
	char byte = 1;
	for (auto _ : state) {
		if (write(there[1], &byte, 1) != 1 || read(back[0], &byte, 1) != 1) {
			state.SkipWithError("pipe i/o");
			break;
		}
	}
	byte = 0;
	if (write(there[1], &byte, 1) != 1)
		state.SkipWithError("pipe i/o");
	// The descriptors are closed only after the join, while no thread can still be reading or
	// writing them.
	echo.join();
	for (int fd : {there[0], there[1], back[0], back[1]})
		close(fd);
}
BENCHMARK(BM_RoundTrip_Pipe)->UseRealTime()->MinTime(0.5);

}	// namespace
