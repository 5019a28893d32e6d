#pragma once
// Helpers for the messaging tests: waiting with a deadline, capturing the library's output,
// handlers and loopers that record what reaches them, and a view of the loopers' insides.

#include <stdio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/kernel/KernelLocker.h>
#include <yolxx/kernel/Locker.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>

#include "app/HandlerRegistry.h"
#include "app/MessageTrace.h"
#include "app/QueueCore.h"
#include "common/Wait.h"

class YLooperInspector {
public:
	static yol_locker *Locker(const YLooper *looper) { return looper->fLocker; }
	static YLooper *ProxyLink(const YLooper *looper) { return looper->fProxy; }
	static const YList &Clients(const YLooper *looper) { return looper->fClients; }
	static int64 QueueSemCount(const YLooper *looper);
	static int32 Queued(const YLooper *looper) { return looper->fQueue->CountMessages(); }
	// Every looper of the process, the application included.
	static int32 CountLoopers();
};

namespace messaging_test {

using test_wait::Deadline;
using test_wait::kDeadline;
using test_wait::WaitUntil;

// Counts events and lets a test wait, with the deadline, until enough happened.
class Counter {
public:
	void Add(int64 n = 1)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fCount += n;
		fChanged.notify_all();
	}
	int64 Value()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fCount;
	}
	// True once the count reached target; false when the limit passed first.
	bool WaitFor(int64 target, std::chrono::microseconds limit = kDeadline)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return WaitUntil(fChanged, guard, [&] { return fCount >= target; }, limit);
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	int64 fCount = 0;
};

// Everything printed to standard output while it lives.
class OutputCapture {
public:
	OutputCapture()
	{
		fflush(stdout);
		testing::internal::CaptureStdout();
	}
	~OutputCapture()
	{
		if (!fTaken)
			Text();
	}
	std::string Text()
	{
		fflush(stdout);
		fTaken = true;
		return testing::internal::GetCapturedStdout();
	}

private:
	bool fTaken = false;
};

// The what codes, int32 "seq" values and threads of the messages that reached a handler.
class Recorder {
public:
	void Record(const YMessage *message)
	{
		int32 seq = -1;
		message->FindInt32("seq", &seq);
		std::lock_guard<std::mutex> guard(fLock);
		fWhats.push_back(message->what);
		fSeqs.push_back(seq);
		fThreads.push_back(yol_get_current_thread_id());
	}
	std::vector<uint32> Whats()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fWhats;
	}
	std::vector<int32> Seqs()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fSeqs;
	}
	std::vector<int64> Threads()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fThreads;
	}

	Counter fReceived;

private:
	std::mutex fLock;
	std::vector<uint32> fWhats;
	std::vector<int32> fSeqs;
	std::vector<int64> fThreads;
};

// Records what reaches it and runs an optional action (set it before messages can arrive).
class RecordingHandler : public YHandler, public Recorder {
public:
	explicit RecordingHandler(const char *name = "recorder") : YHandler(name) {}

	void MessageReceived(YMessage *message) override
	{
		Record(message);
		if (fAction)
			fAction(this, message);
		fReceived.Add();
	}

	std::function<void(RecordingHandler *, YMessage *)> fAction;
};

// A looper that records what reaches its own MessageReceived, counts its deletions and can be
// told to refuse quitting.
class RecordingLooper : public YLooper, public Recorder {
public:
	explicit RecordingLooper(const char *name = "looper", std::atomic<int> *deleted = nullptr)
		: YLooper(name), fDeleted(deleted) {}
	~RecordingLooper() override
	{
		if (fDeleted != nullptr)
			fDeleted->fetch_add(1);
	}

	void MessageReceived(YMessage *message) override
	{
		Record(message);
		if (fAction)
			fAction(this, message);
		fReceived.Add();
	}
	bool QuitRequested() override { return fAgreeToQuit.load(); }

	std::function<void(RecordingLooper *, YMessage *)> fAction;
	std::atomic<bool> fAgreeToQuit{true};

private:
	std::atomic<int> *fDeleted;
};

// Locks a running looper from the test thread and quits it; returns once it is deleted.
inline void
QuitLooper(YLooper *looper)
{
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
}

// A four-character code, first character in the high byte.
constexpr uint32
Code(const char (&text)[5])
{
	return (uint32)(uint8)text[0] << 24 | (uint32)(uint8)text[1] << 16
		| (uint32)(uint8)text[2] << 8 | (uint32)(uint8)text[3];
}

inline YMessage
Numbered(uint32 what, int32 seq)
{
	YMessage message(what);
	message.AddInt32("seq", seq);
	return message;
}

}	// namespace messaging_test

inline int64
YLooperInspector::QueueSemCount(const YLooper *looper)
{
	int64 count = 0;
	yol_get_sem_count(looper->Core()->sem, &count);
	return count;
}

inline int32
YLooperInspector::CountLoopers()
{
	YLocker *locker = yol_get_handler_operator_locker();
	locker->Lock();
	int32 count = YLooper::sLooperList.CountItems();
	locker->Unlock();
	return count;
}
