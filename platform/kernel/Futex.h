#pragma once
// Raw futex waits and wakes, a small process-private lock built on them, and the annotations that
// tell ThreadSanitizer about hand-offs it cannot follow through the kernel. Private to the
// platform stand-in.

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include <stdint.h>

#ifdef YOLXX_TSAN
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

namespace platform {
namespace kernel {

// Deadlines inside the stand-in are real-time-clock microseconds; kNoDeadline waits without limit.
constexpr int64_t kNoDeadline = 0x7fffffffffffffffLL;

inline void tsan_acquire(const void *addr)
{
#ifdef YOLXX_TSAN
	__tsan_acquire(const_cast<void *>(addr));
#else
	(void)addr;
#endif
}

inline void tsan_release(const void *addr)
{
#ifdef YOLXX_TSAN
	__tsan_release(const_cast<void *>(addr));
#else
	(void)addr;
#endif
}

// Sleeps while *word == expected, until woken or the real-time deadline: 0 when woken (or the
// word had changed), ETIMEDOUT, or EINTR. Shared words live in memory other processes map.
inline int futex_wait(std::atomic<uint32_t> *word, uint32_t expected, bool shared, int64_t deadline)
{
	static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "futex word");
	struct timespec ts;
	struct timespec *tsp = NULL;
	if (deadline != kNoDeadline) {
		if (deadline < 0)
			deadline = 0;
		ts.tv_sec = deadline / 1000000;
		ts.tv_nsec = (long)(deadline % 1000000) * 1000;
		tsp = &ts;
	}
	int op = FUTEX_WAIT_BITSET | FUTEX_CLOCK_REALTIME | (shared ? 0 : FUTEX_PRIVATE_FLAG);
	long r = syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), op, expected, tsp, NULL,
		FUTEX_BITSET_MATCH_ANY);
	if (r == 0)
		return 0;
	if (errno == EAGAIN)
		return 0;
	return errno;
}

inline void futex_wake(std::atomic<uint32_t> *word, int count, bool shared)
{
	int op = FUTEX_WAKE | (shared ? 0 : FUTEX_PRIVATE_FLAG);
	syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), op, count, NULL, NULL, 0);
}

inline void cpu_relax()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

// A non-recursive lock for process memory: 0 free, 1 held, 2 held with sleepers. It spins a
// little before it sleeps, since the sections it guards are a few stores long.
class FutexLock {
public:
	void Lock()
	{
		uint32_t c = 0;
		if (fWord.compare_exchange_strong(c, 1, std::memory_order_acquire))
			return;
		for (int i = 0; i < 100; i++) {
			cpu_relax();
			c = 0;
			if (fWord.load(std::memory_order_relaxed) == 0
				&& fWord.compare_exchange_weak(c, 1, std::memory_order_acquire))
				return;
		}
		if (c != 2)
			c = fWord.exchange(2, std::memory_order_acquire);
		while (c != 0) {
			futex_wait(&fWord, 2, false, kNoDeadline);
			c = fWord.exchange(2, std::memory_order_acquire);
		}
	}

	void Unlock()
	{
		if (fWord.exchange(0, std::memory_order_release) == 2)
			futex_wake(&fWord, 1, false);
	}

private:
	std::atomic<uint32_t> fWord{0};
};

}  // namespace kernel
}  // namespace platform
