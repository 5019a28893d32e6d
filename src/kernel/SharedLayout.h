#pragma once
// The byte layouts the kernel layer keeps in shared areas. Every process of every build of this
// library reads them the same way: fixed-width little-endian fields at fixed offsets, stored as
// bytes, so neither the compiler's alignment nor the host's byte order changes them. Another
// process can write anything into these bytes: readers check what they use.

#include <stddef.h>
#include <string.h>

#include <yolxx/support/SupportDefs.h>

namespace yol_shared {

template <typename T>
inline T swap_to_little(T v)
{
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
	if constexpr (sizeof(T) == 8)
		return (T)__builtin_bswap64((uint64)v);
	else if constexpr (sizeof(T) == 4)
		return (T)__builtin_bswap32((uint32)v);
#endif
	return v;
}

// A little-endian field of any alignment.
template <typename T>
struct Le {
	uint8 bytes[sizeof(T)];

	T Get() const
	{
		T v;
		memcpy(&v, bytes, sizeof(T));
		return swap_to_little(v);
	}

	void Set(T v)
	{
		v = swap_to_little(v);
		memcpy(bytes, &v, sizeof(T));
	}
};

// The size of the name fields, with the terminating zero.
constexpr size_t kNameField = 33;

// A name field of shared memory into out (kNameField bytes), terminated whatever it held.
inline void copy_name_field(char *out, const char *field)
{
	memcpy(out, field, kNameField);
	out[kNameField - 1] = '\0';
}

// ---- the header in front of every shared area

constexpr uint32 kAreaMagic = 0xABFC;

struct AreaHeader {
	Le<uint32> magic;
	uint8 deleted;	// 1 once the creator deleted its handle: no new clones
	uint8 padding[3];
	Le<uint32> size;	// the size the creator asked for
};

static_assert(sizeof(AreaHeader) == 12, "area header");
static_assert(offsetof(AreaHeader, deleted) == 4 && offsetof(AreaHeader, size) == 8, "area header");

// ---- what a process knows of the other processes using a shared object

// One process's share of a counter of a shared object (handles it holds, threads of it waiting).
// When that process dies without giving its share back, the others take it off the counter.
struct TeamShare {
	Le<int32> team;	// 0: free
	Le<int32> kind;	// which counter
	Le<int64> count;
};

// As many processes as the platform lets join at once.
constexpr int32 kTeamShares = 1024;

struct TeamLedger {
	Le<int64> lastLook;	// real-time clock of the last look at the teams
	Le<int32> used;	// shares past this many are free: the scans stop there
	uint8 padding[4];
	TeamShare shares[kTeamShares];
};

static_assert(sizeof(TeamShare) == 16 && sizeof(TeamLedger) == 16 + 16 * kTeamShares, "ledger");

// ---- semaphores: the information block, and behind it in a named semaphore's area its lock and
// the ledgers

struct SemBlock {
	char name[kNameField];	// zero-terminated; empty for a local semaphore
	uint8 padding1[3];
	Le<int64> team;	// of the latest successful acquirer
	Le<int64> thread;
	Le<int64> count;	// available
	Le<int64> smallest;	// smallest count a waiter asks for; 0: none recorded
	Le<int64> acquiring;	// sum of the counts waiters ask for
	uint8 closed;
	uint8 padding2[3];
	Le<uint32> references;	// handles in all processes
	Le<int32> mutex;	// -1: the block's lock is the robust mutex behind it
	Le<int32> wait;	// platform semaphore waiters sleep on (-1 in a local block)
};

static_assert(sizeof(SemBlock) == 92, "semaphore block");
static_assert(offsetof(SemBlock, team) == 36 && offsetof(SemBlock, thread) == 44
	&& offsetof(SemBlock, count) == 52 && offsetof(SemBlock, smallest) == 60
	&& offsetof(SemBlock, acquiring) == 68 && offsetof(SemBlock, closed) == 76
	&& offsetof(SemBlock, references) == 80 && offsetof(SemBlock, mutex) == 84
	&& offsetof(SemBlock, wait) == 88, "semaphore block");

// Kinds of a named semaphore's shares.
constexpr int32 kShareAcquiring = 1;	// of SemBlock::acquiring, under the block's mutex
constexpr int32 kShareHandles = 2;	// of SemBlock::references, under the global semaphore lock

// Room for the process-shared robust mutex that guards the block. Areas hand out memory 12 bytes
// into a page, so right after the 92-byte block it is 8-aligned.
constexpr size_t kSharedMutexSize = 40;

struct SharedSem {
	SemBlock block;
	uint8 lock[kSharedMutexSize];
	TeamLedger waiters;
	TeamLedger handles;
};

static_assert(offsetof(SharedSem, lock) == 92, "semaphore lock");

// ---- ports: the header, the slots, and behind them in a named port's area the ledger

constexpr int32 kPortMaxCapacity = 300;
constexpr uint32 kPortMaxMessage = 4096;

struct PortSlot {
	Le<int32> code;
	Le<uint32> size;	// 0 to 4096
	uint8 data[kPortMaxMessage];
};

struct PortHeader {
	char name[kNameField];	// zero-terminated; empty for a local port
	uint8 padding1[3];
	Le<int32> capacity;	// 1 to 300
	Le<int32> count;	// queued messages, in slots 0 to count - 1, oldest first
	Le<int64> readers;	// waiting
	Le<int64> writers;	// waiting
	uint8 closed;
	uint8 padding2[3];
};

static_assert(sizeof(PortSlot) == 4104 && offsetof(PortSlot, data) == 8, "port slot");
static_assert(sizeof(PortHeader) == 64, "port header");
static_assert(offsetof(PortHeader, capacity) == 36 && offsetof(PortHeader, count) == 40
	&& offsetof(PortHeader, readers) == 44 && offsetof(PortHeader, writers) == 52
	&& offsetof(PortHeader, closed) == 60, "port header");

// Kinds of a named port's shares, under the port lock.
constexpr int32 kShareReaders = 1;
constexpr int32 kShareWriters = 2;

// After the last slot of a named port, which areas put 4 bytes past a multiple of 8.
struct PortTail {
	uint8 padding[4];
	uint8 lock[kSharedMutexSize];	// the port lock: a robust process-shared mutex, 8-aligned
	TeamLedger waiters;
};

static_assert(offsetof(PortTail, lock) == 4, "port lock");

inline size_t port_body_size(int32 capacity)
{
	return sizeof(PortHeader) + (size_t)capacity * sizeof(PortSlot);
}

inline PortSlot *port_slots(PortHeader *header)
{
	return reinterpret_cast<PortSlot *>(reinterpret_cast<uint8 *>(header) + sizeof(PortHeader));
}

}  // namespace yol_shared
