#pragma once
// The shared table: its layout in the file every team maps, the team slots with their liveness
// locks, and the reclamation of dead teams. Private to the platform stand-in.
//
// Lock order: the table lock, then a port's lock, then a shared semaphore's lock. Nothing waits
// while holding any of them.

#include <pthread.h>

#include <atomic>

#include "platform/kernel/Kernel.h"

namespace platform {
namespace kernel {

constexpr uint32_t kTableMagic = 0x594b5442;	// "YKTB"
constexpr uint32_t kTableVersion = 2;	// 2: names of 32 bytes

// Waiter node states; the futex word a waiter sleeps on. A waiter spins a moment in kNodeWaiting
// and marks kNodeSleeping before it sleeps, so a hand-off to a spinner needs no wake-up call.
constexpr uint32_t kNodeWaiting = 0;
constexpr uint32_t kNodeGranted = 1;
constexpr uint32_t kNodeDeleted = 2;
constexpr uint32_t kNodeSleeping = 3;

inline bool node_waits(uint32_t state)
{
	return state == kNodeWaiting || state == kNodeSleeping;
}

struct TeamSlot {
	std::atomic<int32_t> team;	// 0: free
	uint32_t generation;
};

// A thread of some team sleeping on a shared semaphore.
struct WaitNode {
	std::atomic<int32_t> team;	// 0: free
	std::atomic<uint32_t> state;
	std::atomic<sem_id> sem;
	int32_t need;
	int32_t next;	// index of the next node in the queue, -1 at the end
	uint32_t ticket;	// arrival order, to rebuild a queue
	thread_id thread;
	int32_t reserved;
};

struct SharedSem {
	pthread_mutex_t lock;	// robust, process-shared
	std::atomic<uint64_t> word;	// see Semaphore.cpp
	int64_t waitsum;	// sum of the queued requests
	int32_t head;
	int32_t tail;
	uint32_t ticket;
	uint32_t lastGeneration;
	std::atomic<int32_t> owner;
	std::atomic<int32_t> latest;
	char name[B_OS_NAME_LENGTH];
};

// A file "seg.<index>.<generation>" in the table directory: memory of areas and ports.
struct Segment {
	int32_t refs;	// 0: free
	uint32_t generation;
	uint64_t size;
};

struct PortRecord {
	std::atomic<int32_t> id;	// 0: free
	int32_t owner;
	uint32_t lastGeneration;
	int32_t capacity;
	pthread_mutex_t lock;	// robust, process-shared; guards head, count, total and the slots
	int32_t head;
	int32_t count;
	int32_t total;
	sem_id messages;	// count of queued messages
	sem_id room;	// count of free slots
	int32_t segment;
	uint32_t segmentGeneration;
	uint64_t order;	// creation order, for find_port
	char name[B_OS_NAME_LENGTH];
};

struct AreaRecord {
	std::atomic<int32_t> id;	// 0: free
	int32_t owner;
	uint32_t lastGeneration;
	int32_t segment;
	uint32_t segmentGeneration;
	uint32_t lock;
	uint32_t protection;
	uint32_t reserved;
	uint64_t size;
	uint64_t address;	// in the owning team
	uint64_t order;
	char name[B_OS_NAME_LENGTH];
};

constexpr int32_t kMaxSegments = kMaxAreas + kMaxPorts;

struct TableHeader {
	std::atomic<uint32_t> magic;	// written last, under the creation lock
	uint32_t version;
	uint64_t size;
	pthread_mutex_t lock;	// robust: team slots, creation and deletion of objects, reclamation
	pthread_mutex_t global[kGlobalLockCount];	// robust, error-checking
	uint64_t order;
	std::atomic<int32_t> nodeHint;
};

struct Table {
	TableHeader header;
	TeamSlot teams[kMaxTeams];
	SharedSem sems[kMaxSharedSems];
	WaitNode nodes[kMaxWaiters];
	PortRecord ports[kMaxPorts];
	AreaRecord areas[kMaxAreas];
	Segment segments[kMaxSegments];
};

static_assert(std::atomic<uint64_t>::is_always_lock_free, "shared atomics must be address-free");
static_assert(std::atomic<int32_t>::is_always_lock_free, "shared atomics must be address-free");

// The table, opened and joined on first use; NULL when that failed (the reason is logged once to
// standard error).
Table *table();
// The mapped table, joined or not: for code that runs under the table lock (joining reclaims).
Table *mapped_table();
team_id my_team();

// Takes and releases the table lock. Lock never fails once the table is open.
void lock_table();
void unlock_table();

// Takes a robust mutex; a holder that died leaves it consistent again and sets *ownerDied.
// False when the mutex cannot be used any more.
bool lock_robust(pthread_mutex_t *mutex, bool *ownerDied);
void init_robust(pthread_mutex_t *mutex, bool errorCheck);

// Liveness, without the table lock. Team 2 and the calling team are always alive.
bool team_alive(team_id team);
// Reclaims the team's objects when it is dead; takes the table lock.
void reclaim_if_dead(team_id team);
// The same under the table lock; true when the team was dead.
bool reclaim_dead_locked(team_id team);

// Segments, under the table lock. create gives the index and an open descriptor, or -1.
int32_t segment_create(uint64_t size, int *fd);
int segment_open(int32_t index, uint32_t generation);
void segment_unref(int32_t index);
bool segment_resize(int32_t index, uint64_t size);

// Per-object reclamation hooks, each called under the table lock for a dead team.
void reclaim_team_nodes(team_id team);
void reclaim_team_sems(team_id team);
void reclaim_team_ports(team_id team);
void reclaim_team_areas(team_id team);

// Ids of table records: (generation << 16) | index, generation 1 to 0x7fff.
inline int32_t record_id(int32_t index, uint32_t generation)
{
	return (int32_t)((generation << 16) | (uint32_t)index);
}

inline uint32_t next_generation(uint32_t last, uint32_t limit)
{
	return last % limit + 1;
}

// The shared semaphore calls that ports use while holding the table lock.
sem_id create_shared_sem_locked(int32_t count, const char *name, team_id owner);
status_t delete_shared_sem_locked(sem_id id);
status_t set_shared_sem_owner_locked(sem_id id, team_id team);

}  // namespace kernel
}  // namespace platform
