// A 64-byte message there and back: through local ports between two threads and named ports
// between two processes, against a pipe and a POSIX message queue doing the same. One iteration
// is one round trip; the echo side sends every message straight back.

#include <fcntl.h>
#include <mqueue.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include <yolxx/kernel/Port.h>

namespace {

// Runs the same two templates, echo and round_trips, over three kinds of channel with matching
// methods, so that the compared runs differ in the transport. BetweenThreads and BetweenProcesses
// make the channel, check Ready and start the echo side. Then round_trips sends a numbered
// message, checks that the same number comes back, and finally sends kStop. That last message ends
// the echo side, which the join or waitpid afterwards depends on.
constexpr size_t kMessage = 64;
// Stands for a failed receive as well as for the order to stop. In echo both end the loop; in
// round_trips it differs from the expected number, which counts up from 0, and so is reported as
// an error.
constexpr int32 kStop = -1;

// The same channel seen from both ends: the benchmark sends on "there" and receives on "back",
// the echo side does the opposite. Each kind opens its ends again in a forked process.
struct PortChannel {
	yol_port *there = NULL;
	yol_port *back = NULL;
	std::string names[2];
	bool named;

	explicit PortChannel(bool isNamed) : named(isNamed)
	{
		if (named) {
			// The process id keeps the names of simultaneous runs apart. They are stored before
			// the fork, so the child opens the parent's names and not ones made from its own id.
			names[0] = "bench there " + std::to_string(getpid());
			names[1] = "bench back " + std::to_string(getpid());
		}
		there = yol_create_port(4, named ? names[0].c_str() : NULL, 0);
		back = yol_create_port(4, named ? names[1].c_str() : NULL, 0);
	}

	~PortChannel()
	{
		yol_delete_port(there);
		yol_delete_port(back);
	}

	bool Ready() const { return there != NULL && back != NULL; }

	// In the forked echo process: handles of its own on the same ports.
	void Reopen()
	{
		there = yol_open_port(names[0].c_str());
		back = yol_open_port(names[1].c_str());
	}

	void Send(yol_port *port, int32 code, const char *message)
	{
		yol_write_port(port, code, message, kMessage);
	}

	// The code travels beside the 64 bytes here, while the pipe and the message queue carry it
	// inside them.
	int32 Receive(yol_port *port, char *message)
	{
		int32 code = kStop;
		if (yol_read_port(port, &code, message, kMessage) != Y_OK)
			return kStop;
		return code;
	}

	void SendThere(int32 code, const char *m) { Send(there, code, m); }
	void SendBack(int32 code, const char *m) { Send(back, code, m); }
	int32 ReceiveThere(char *m) { return Receive(there, m); }
	int32 ReceiveBack(char *m) { return Receive(back, m); }
};

struct PipeChannel {
	int there[2] = {-1, -1};
	int back[2] = {-1, -1};

	PipeChannel()
	{
		if (pipe(there) != 0 || pipe(back) != 0)
			there[0] = -1;
	}

	~PipeChannel()
	{
		for (int fd : {there[0], there[1], back[0], back[1]})
			if (fd >= 0)
				close(fd);
	}

	// The constructor sets there[0] to -1 if either pipe fails, so this one descriptor answers for
	// both.
	bool Ready() const { return there[0] >= 0; }
	// Nothing to do: a forked child inherits open pipe descriptors.
	void Reopen() {}

	static void Send(int fd, int32 code, const char *message)
	{
		char frame[kMessage];
		memcpy(frame, message, kMessage);
		// The code replaces the first four bytes of the copy, so the frame stays at 64 bytes in
		// all and the caller's message is left unchanged.
		memcpy(frame, &code, sizeof(code));
		(void)!write(fd, frame, kMessage);
	}

	static int32 Receive(int fd, char *message)
	{
		size_t got = 0;
		// A pipe is a byte stream, and a read may return less than was asked for. After 40 bytes,
		// for instance, the next read asks for the remaining 24. End of file or an error gives
		// kStop.
		while (got < kMessage) {
			ssize_t n = read(fd, message + got, kMessage - got);
			if (n <= 0)
				return kStop;
			got += (size_t)n;
		}
		int32 code;
		memcpy(&code, message, sizeof(code));
		return code;
	}

	void SendThere(int32 code, const char *m) { Send(there[1], code, m); }
	void SendBack(int32 code, const char *m) { Send(back[1], code, m); }
	int32 ReceiveThere(char *m) { return Receive(there[0], m); }
	int32 ReceiveBack(char *m) { return Receive(back[0], m); }
};

struct QueueChannel {
	mqd_t there = (mqd_t)-1;
	mqd_t back = (mqd_t)-1;
	std::string names[2];

	QueueChannel()
	{
		names[0] = "/yolxx-bench-there-" + std::to_string(getpid());
		names[1] = "/yolxx-bench-back-" + std::to_string(getpid());
		struct mq_attr attr;
		memset(&attr, 0, sizeof(attr));
		// Four slots are ample, since round_trips waits for each echo before it sends again.
		attr.mq_maxmsg = 4;
		attr.mq_msgsize = kMessage;
		there = mq_open(names[0].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600, &attr);
		back = mq_open(names[1].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600, &attr);
	}

	~QueueChannel()
	{
		if (there != (mqd_t)-1)
			mq_close(there);
		if (back != (mqd_t)-1)
			mq_close(back);
		mq_unlink(names[0].c_str());
		mq_unlink(names[1].c_str());
	}

	bool Ready() const { return there != (mqd_t)-1 && back != (mqd_t)-1; }
	// Message queue descriptors stay open in a forked child, so it can use the parent's.
	void Reopen() {}

	static void Send(mqd_t queue, int32 code, const char *message)
	{
		char frame[kMessage];
		memcpy(frame, message, kMessage);
		memcpy(frame, &code, sizeof(code));
		mq_send(queue, frame, kMessage, 0);
	}

	static int32 Receive(mqd_t queue, char *message)
	{
		// The buffer must be at least as large as the queue's mq_msgsize, and both are kMessage. A
		// queue delivers whole messages, so no loop is needed.
		if (mq_receive(queue, message, kMessage, NULL) != (ssize_t)kMessage)
			return kStop;
		int32 code;
		memcpy(&code, message, sizeof(code));
		return code;
	}

	void SendThere(int32 code, const char *m) { Send(there, code, m); }
	void SendBack(int32 code, const char *m) { Send(back, code, m); }
	int32 ReceiveThere(char *m) { return Receive(there, m); }
	int32 ReceiveBack(char *m) { return Receive(back, m); }
};

template <class Channel>
void echo(Channel &channel)
{
	char message[kMessage];
	for (;;) {
		// The message buffer is reused for the answer, so the bytes sent back are the ones that
		// arrived.
		int32 code = channel.ReceiveThere(message);
		if (code == kStop)
			return;
		channel.SendBack(code, message);
	}
}

template <class Channel>
void round_trips(benchmark::State &state, Channel &channel)
{
	char message[kMessage];
	memset(message, 'm', sizeof(message));
	int32 code = 0;
	for (auto _ : state) {
		channel.SendThere(code, message);
		if (channel.ReceiveBack(message) != code) {
			state.SkipWithError("the echo went wrong");
			break;
		}
		code = (code + 1) & 0x7fffffff;
	}
	// Also reached after an error has broken the loop, because the echo side has to be released in
	// that case too.
	channel.SendThere(kStop, message);
	state.SetItemsProcessed(state.iterations());
	// Each round trip moves the message twice, 2 * 64 = 128 bytes, but counts as one item.
	state.SetBytesProcessed(state.iterations() * 2 * (int64_t)kMessage);
}

// The echo side in another thread of this process.
template <class Channel, class... Args>
void BetweenThreads(benchmark::State &state, Args... args)
{
	Channel channel(args...);
	if (!channel.Ready()) {
		state.SkipWithError("cannot make the channel");
		return;
	}
	// Both threads share the channel object. Each direction has one sender and one receiver, and
	// neither side changes the channel's members.
	std::thread echoer([&] { echo(channel); });
	round_trips(state, channel);
	echoer.join();
}

// The echo side in a forked process.
template <class Channel, class... Args>
void BetweenProcesses(benchmark::State &state, Args... args)
{
	Channel channel(args...);
	if (!channel.Ready()) {
		state.SkipWithError("cannot make the channel");
		return;
	}
	pid_t child = fork();
	if (child == 0) {
		channel.Reopen();
		echo(channel);
		// Leaves without running destructors. The child's copy of the channel would otherwise
		// delete the ports or unlink the queue names that the parent is still using.
		_exit(0);
	}
	if (child < 0) {
		state.SkipWithError("cannot fork");
		return;
	}
	round_trips(state, channel);
	int status;
	// The channel is destroyed on return, so the child is waited for first; this also keeps it
	// from remaining as a zombie.
	waitpid(child, &status, 0);
}

void LocalPortThreads(benchmark::State &state)
{
	BetweenThreads<PortChannel>(state, false);
}

void PipeThreads(benchmark::State &state)
{
	BetweenThreads<PipeChannel>(state);
}

void MessageQueueThreads(benchmark::State &state)
{
	BetweenThreads<QueueChannel>(state);
}

void NamedPortProcesses(benchmark::State &state)
{
	BetweenProcesses<PortChannel>(state, true);
}

void PipeProcesses(benchmark::State &state)
{
	BetweenProcesses<PipeChannel>(state);
}

void MessageQueueProcesses(benchmark::State &state)
{
	BetweenProcesses<QueueChannel>(state);
}

// Half of each trip happens in another thread or process, so wall-clock time is used and not the
// caller's CPU time.
BENCHMARK(LocalPortThreads)->UseRealTime();
BENCHMARK(PipeThreads)->UseRealTime();
BENCHMARK(MessageQueueThreads)->UseRealTime();
BENCHMARK(NamedPortProcesses)->UseRealTime();
BENCHMARK(PipeProcesses)->UseRealTime();
BENCHMARK(MessageQueueProcesses)->UseRealTime();

}  // namespace
