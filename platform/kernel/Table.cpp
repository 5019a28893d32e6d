// The shared table: opening the directory and the file, joining as a team, liveness, reclamation,
// segments and the global locks.

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Table.h"

namespace platform {
namespace kernel {

namespace {

// Record-lock bytes of the table file; far past its end, so they never touch the mapped data.
constexpr off_t kLockBase = (off_t)1 << 40;
// The byte just below the slot locks. It serialises creation of the table, while byte kLockBase +
// i is held for as long as the team in slot i lives.
constexpr off_t kInitLockByte = kLockBase - 1;

struct TableState {
	std::mutex lock;	// opening and joining
	std::atomic<Table *> table{NULL};	// published once joined
	std::atomic<Table *> mapped{NULL};	// kept by a forked child
	int dirFd = -1;
	int fd = -1;	// holds this team's slot lock
	int32_t slot = -1;
	// Set by fail so that repeated attempts print only one message; cleared after a successful
	// join and in a forked child.
	bool failed = false;
	char directory[4096] = {};
};

TableState &state()
{
	// Never destroyed: the table outlives every static object that may still use it.
	static TableState *sState = new TableState;
	return *sState;
}

// Cached team of this process, 0 while not yet known. A forked child resets it, as its pid
// differs.
std::atomic<team_id> sTeam{0};

// Open file description locks require l_pid to be 0, which the memset provides. With F_OFD_SETLK a
// lock held elsewhere gives false at once; with F_OFD_SETLKW the call waits and is restarted after
// a signal.
bool range_lock(int fd, int cmd, short type, off_t start, off_t length)
{
	struct flock fl;
	memset(&fl, 0, sizeof(fl));
	fl.l_type = type;
	fl.l_whence = SEEK_SET;
	fl.l_start = start;
	fl.l_len = length;
	for (;;) {
		if (fcntl(fd, cmd, &fl) == 0)
			return true;
		if (errno != EINTR)
			return false;
	}
}

// Whether another open file description holds a lock in the range.
bool range_held(int fd, off_t start, off_t length)
{
	struct flock fl;
	memset(&fl, 0, sizeof(fl));
	fl.l_type = F_WRLCK;
	fl.l_whence = SEEK_SET;
	fl.l_start = start;
	fl.l_len = length;
	if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
		return true;	// cannot tell: count as alive, never reclaim wrongly
	return fl.l_type != F_UNLCK;
}

bool owned_and_private(int fd, bool directory)
{
	struct stat st;
	if (fstat(fd, &st) != 0)
		return false;
	if (directory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
		return false;
	// Any permission bit for group or others is refused: 0700 passes, while 0750 leaves 050 after
	// the mask and fails.
	return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Prints the current errno, so callers that fail for a reason of their own set errno first.
void fail(TableState &s, const char *what)
{
	if (!s.failed)
		fprintf(stderr, "yolxx kernel: %s (%s): %s\n", what, s.directory, strerror(errno));
	s.failed = true;
}

void init_table(Table *t)
{
	// All zero is the empty state: no teams, generation 0 in each semaphore and unclaimed nodes.
	// Only the queue ends need another value, because 0 is a valid node index.
	memset((void *)t, 0, sizeof(Table));
	t->header.version = kTableVersion;
	t->header.size = sizeof(Table);
	init_robust(&t->header.lock, false);
	for (int32_t i = 0; i < kGlobalLockCount; i++)
		init_robust(&t->header.global[i], true);
	for (int32_t i = 0; i < kMaxSharedSems; i++) {
		init_robust(&t->sems[i].lock, false);
		t->sems[i].head = t->sems[i].tail = -1;
	}
	for (int32_t i = 0; i < kMaxPorts; i++)
		init_robust(&t->ports[i].lock, false);
	// Written last. If the creator dies before this point, the next process finds no magic and
	// builds the table anew.
	t->header.magic.store(kTableMagic, std::memory_order_release);
}

// Maps the table file, creating or renewing it under the creation lock. A table of another layout
// is renewed only while no team is a member.
Table *map_table(TableState &s)
{
	// Waits until no other process is creating or checking the table. Each way out of the function
	// has to unlock again, because the descriptor can stay open after a failure.
	if (!range_lock(s.fd, F_OFD_SETLKW, F_WRLCK, kInitLockByte, 1)) {
		fail(s, "cannot lock the table");
		return NULL;
	}
	Table *t = NULL;
	struct stat st;
	if (fstat(s.fd, &st) != 0) {
		fail(s, "cannot stat the table");
		range_lock(s.fd, F_OFD_SETLK, F_UNLCK, kInitLockByte, 1);
		return NULL;
	}
	bool fresh = st.st_size != (off_t)sizeof(Table);
	void *p = MAP_FAILED;
	if (!fresh) {
		p = mmap(NULL, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
		if (p != MAP_FAILED) {
			Table *old = static_cast<Table *>(p);
			fresh = old->header.magic.load(std::memory_order_acquire) != kTableMagic
				|| old->header.version != kTableVersion || old->header.size != sizeof(Table);
		}
	}
	// A live member holds its slot byte even if its layout differs, so one query over all slot
	// bytes tells whether the file may be replaced. An empty file has never had members and skips
	// the test.
	if (fresh && st.st_size != 0 && range_held(s.fd, kLockBase, kMaxTeams)) {
		errno = EBUSY;
		fail(s, "the table has another layout and is in use");
		if (p != MAP_FAILED)
			munmap(p, sizeof(Table));
		range_lock(s.fd, F_OFD_SETLK, F_UNLCK, kInitLockByte, 1);
		return NULL;
	}
	if (fresh) {
		if (p != MAP_FAILED)
			munmap(p, sizeof(Table));
		// Cutting the file to 0 before growing it drops the old contents, so the new pages read as
		// zero.
		if (ftruncate(s.fd, 0) != 0 || ftruncate(s.fd, sizeof(Table)) != 0) {
			fail(s, "cannot size the table");
			range_lock(s.fd, F_OFD_SETLK, F_UNLCK, kInitLockByte, 1);
			return NULL;
		}
		p = mmap(NULL, sizeof(Table), PROT_READ | PROT_WRITE, MAP_SHARED, s.fd, 0);
		if (p != MAP_FAILED)
			init_table(static_cast<Table *>(p));
	}
	if (p == MAP_FAILED)
		fail(s, "cannot map the table");
	else
		t = static_cast<Table *>(p);
	range_lock(s.fd, F_OFD_SETLK, F_UNLCK, kInitLockByte, 1);
	return t;
}

bool open_files(TableState &s)
{
	// secure_getenv ignores the variable in a program running with raised privileges, which then
	// uses the default directory of its effective user.
	const char *dir = secure_getenv("YOLXX_KERNEL_DIR");
	if (dir != NULL && dir[0] != '\0')
		snprintf(s.directory, sizeof(s.directory), "%s", dir);
	else
		snprintf(s.directory, sizeof(s.directory), "/dev/shm/yolxx-%u", (unsigned)geteuid());
	// The directory stays open after a failed attempt and across a fork, so only the table file is
	// opened again then.
	if (s.dirFd < 0) {
		if (mkdir(s.directory, 0700) != 0 && errno != EEXIST) {
			fail(s, "cannot create the table directory");
			return false;
		}
		s.dirFd = open(s.directory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
		if (s.dirFd < 0) {
			fail(s, "cannot open the table directory");
			return false;
		}
		// Checks the opened descriptor and not the path, so the answer is about the very directory
		// that later openat calls use.
		if (!owned_and_private(s.dirFd, true)) {
			errno = EPERM;
			fail(s, "the table directory must be ours and closed to others");
			close(s.dirFd);
			s.dirFd = -1;
			return false;
		}
	}
	// Named after the layout, so builds of other layouts keep to their own files.
	char name[32];
	snprintf(name, sizeof(name), "table.v%u", kTableVersion);
	s.fd = openat(s.dirFd, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (s.fd < 0) {
		fail(s, "cannot open the table");
		return false;
	}
	if (!owned_and_private(s.fd, false)) {
		errno = EPERM;
		fail(s, "the table must be ours and closed to others");
		close(s.fd);
		s.fd = -1;
		return false;
	}
	return true;
}

bool slot_alive(TableState &s, int32_t slot)
{
	// Our own slot is tested first, because a lock query never reports locks held through the same
	// open file description.
	return slot == s.slot || range_held(s.fd, kLockBase + slot, 1);
}

// The caller holds the table lock. The team's entry in the slot array is left for the caller to
// clear.
void reclaim_team(team_id team)
{
	reclaim_team_nodes(team);
	reclaim_team_ports(team);
	reclaim_team_sems(team);
	reclaim_team_areas(team);
}

// Under the table lock: takes a slot and its liveness lock, after reclaiming every dead team met,
// and whatever an earlier process with this pid left.
bool join(TableState &s, Table *t)
{
	team_id me = current_team();
	lock_table();
	// Our pid is in use by this process, so anything still recorded under it belongs to a process
	// that has ended.
	reclaim_team(me);
	int32_t chosen = -1;
	for (int32_t i = 0; i < kMaxTeams; i++) {
		team_id owner = t->teams[i].team.load(std::memory_order_acquire);
		if (owner != 0) {
			if (range_held(s.fd, kLockBase + i, 1))
				continue;
			if (owner != me)
				reclaim_team(owner);
			t->teams[i].team.store(0, std::memory_order_release);
		}
		// The first free slot whose byte can be locked is taken, but the loop runs on so that dead
		// teams in later slots are reclaimed as well.
		if (chosen < 0 && range_lock(s.fd, F_OFD_SETLK, F_WRLCK, kLockBase + i, 1))
			chosen = i;
	}
	if (chosen >= 0) {
		t->teams[chosen].generation++;
		// Stored only after the byte is locked: team_alive reads slots without the table lock and
		// would take a named but unlocked slot for a dead team.
		t->teams[chosen].team.store(me, std::memory_order_release);
		s.slot = chosen;
	}
	unlock_table();
	if (chosen < 0) {
		errno = EUSERS;
		fail(s, "no free team slot");
	}
	return chosen >= 0;
}

void after_fork_in_child()
{
	TableState &s = state();
	sTeam.store(0, std::memory_order_relaxed);
	// The inherited descriptor shares the parent's slot lock; the child needs a lock of its own.
	if (s.fd >= 0)
		close(s.fd);
	s.fd = -1;
	s.slot = -1;
	s.failed = false;
	// The mapping itself is inherited and stays valid, so only the published pointer is dropped.
	// The next table() call opens the file again and joins under the child's own pid.
	s.table.store(NULL, std::memory_order_release);
	new (&s.lock) std::mutex;	// another thread of the parent may have held it
}

void register_fork_handler()
{
	static std::once_flag sOnce;
	std::call_once(sOnce, [] { pthread_atfork(NULL, NULL, after_fork_in_child); });
}

int32_t slot_of(Table *t, team_id team)
{
	for (int32_t i = 0; i < kMaxTeams; i++) {
		if (t->teams[i].team.load(std::memory_order_acquire) == team)
			return i;
	}
	return -1;
}

// The generation is part of the name, so a reused index gets a new file and an opener with an old
// generation does not reach the new segment.
void segment_name(char *name, size_t size, int32_t index, uint32_t generation)
{
	snprintf(name, size, "seg.v%u.%d.%u", kTableVersion, index, generation);
}

}  // namespace

team_id current_team()
{
	team_id team = sTeam.load(std::memory_order_relaxed);
	if (team == 0) {
		register_fork_handler();
		pid_t pid = getpid();
		// A process whose pid happens to equal kSystemTeam gets a substitute number, so it is not
		// mistaken for the system team, which always counts as alive.
		team = pid == kSystemTeam ? kTeamForPid2 : (team_id)pid;
		sTeam.store(team, std::memory_order_relaxed);
	}
	return team;
}

team_id my_team()
{
	return current_team();
}

Table *table()
{
	TableState &s = state();
	// Once joined, this load is the whole cost. Otherwise the steps run under the lock: open, map,
	// join, publish. What succeeded is kept, so a call after a failed join only repeats the join.
	Table *t = s.table.load(std::memory_order_acquire);
	if (t != NULL)
		return t;
	register_fork_handler();
	std::lock_guard<std::mutex> guard(s.lock);
	t = s.table.load(std::memory_order_acquire);
	if (t != NULL)
		return t;
	if (s.fd < 0 && !open_files(s))
		return NULL;
	t = s.mapped.load(std::memory_order_acquire);
	if (t == NULL) {
		t = map_table(s);
		if (t == NULL)
			return NULL;
		s.mapped.store(t, std::memory_order_release);
	}
	if (!join(s, t))
		return NULL;
	s.failed = false;
	s.table.store(t, std::memory_order_release);
	return t;
}

// NULL until table() has mapped the file; it neither maps nor joins. Code that runs during join
// has to use it, since table is published only afterwards.
Table *mapped_table()
{
	return state().mapped.load(std::memory_order_acquire);
}

const char *table_directory()
{
	TableState &s = state();
	return s.table.load(std::memory_order_acquire) != NULL ? s.directory : NULL;
}

// With errorCheck a second lock by the same thread returns EDEADLK instead of blocking, which
// lock_global relies on.
void init_robust(pthread_mutex_t *mutex, bool errorCheck)
{
	pthread_mutexattr_t attr;
	pthread_mutexattr_init(&attr);
	pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
	pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
	if (errorCheck)
		pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ERRORCHECK);
	pthread_mutex_init(mutex, &attr);
	pthread_mutexattr_destroy(&attr);
}

// True means the mutex is held, also when the last holder died; the caller must then repair what
// it guards if ownerDied is set. Without pthread_mutex_consistent the next unlock would make the
// mutex unusable for good.
bool lock_robust(pthread_mutex_t *mutex, bool *ownerDied)
{
	*ownerDied = false;
	int r = pthread_mutex_lock(mutex);
	if (r == EOWNERDEAD) {
		pthread_mutex_consistent(mutex);
		*ownerDied = true;
		return true;
	}
	return r == 0;
}

// Needs a successful mapping first. The mutex is not recursive, so code holding it must use the
// _locked functions, and semaphore locks are taken inside it, not around it.
void lock_table()
{
	bool died;
	lock_robust(&mapped_table()->header.lock, &died);
}

void unlock_table()
{
	pthread_mutex_unlock(&mapped_table()->header.lock);
}

bool team_alive(team_id team)
{
	// Answered before the table is touched, so asking about ourselves does not make the process
	// join.
	if (team == kSystemTeam || team == current_team())
		return true;
	if (team <= 0)
		return false;
	Table *t = table();
	if (t == NULL)
		return false;
	int32_t slot = slot_of(t, team);
	return slot >= 0 && slot_alive(state(), slot);
}

bool reclaim_dead_locked(team_id team)
{
	if (team == kSystemTeam || team == current_team())
		return false;
	Table *t = mapped_table();
	int32_t slot = team > 0 ? slot_of(t, team) : -1;
	// Checked again under the lock: since the caller looked, another process may have reclaimed
	// the team or a new process with the same pid may have joined. A team without a slot is
	// reclaimed too, for whatever is still recorded under it.
	if (slot >= 0 && slot_alive(state(), slot))
		return false;
	reclaim_team(team);
	if (slot >= 0)
		t->teams[slot].team.store(0, std::memory_order_release);
	return true;
}

void reclaim_if_dead(team_id team)
{
	if (team <= 0 || team == kSystemTeam || team == current_team() || table() == NULL)
		return;
	lock_table();
	reclaim_dead_locked(team);
	unlock_table();
}

bool is_team_alive(team_id team)
{
	if (team_alive(team))
		return true;
	// Takes the table lock, so the caller must not hold it. In contrast to team_alive, asking
	// about a dead team also cleans up after it.
	reclaim_if_dead(team);
	return false;
}

// Tests and sets refs without a lock of its own, so callers must serialise. On success the caller
// owns the descriptor and the single reference; -1 means no free entry or a failed file operation.
int32_t segment_create(uint64_t size, int *fd)
{
	Table *t = mapped_table();
	TableState &s = state();
	for (int32_t i = 0; i < kMaxSegments; i++) {
		Segment &seg = t->segments[i];
		if (seg.refs != 0)
			continue;
		uint32_t gen = next_generation(seg.generation, 0x7fffffff);
		char name[64];
		segment_name(name, sizeof(name), i, gen);
		int f = openat(s.dirFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		if (f < 0 && errno == EEXIST) {
			// Left by a team that died between creating and recording it.
			unlinkat(s.dirFd, name, 0);
			f = openat(s.dirFd, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		}
		if (f < 0)
			return -1;
		if (ftruncate(f, (off_t)size) != 0) {
			close(f);
			unlinkat(s.dirFd, name, 0);
			return -1;
		}
		// Recorded only once the file exists in full size, so each failure above leaves the entry
		// free.
		seg.generation = gen;
		seg.refs = 1;
		seg.size = size;
		*fd = f;
		return i;
	}
	return -1;
}

int segment_open(int32_t index, uint32_t generation)
{
	char name[64];
	segment_name(name, sizeof(name), index, generation);
	int f = openat(state().dirFd, name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
	if (f >= 0 && !owned_and_private(f, false)) {
		close(f);
		return -1;
	}
	return f;
}

void segment_unref(int32_t index)
{
	Segment &seg = mapped_table()->segments[index];
	// Dropping the last reference removes the name and frees the entry. Processes that still map
	// the file keep their pages until they unmap them.
	if (seg.refs > 0 && --seg.refs == 0) {
		char name[64];
		segment_name(name, sizeof(name), index, seg.generation);
		unlinkat(state().dirFd, name, 0);
	}
}

bool segment_resize(int32_t index, uint64_t size)
{
	Segment &seg = mapped_table()->segments[index];
	int f = segment_open(index, seg.generation);
	if (f < 0)
		return false;
	bool ok = ftruncate(f, (off_t)size) == 0;
	close(f);
	// The recorded size follows the file only on success, so after a failure it keeps its old
	// value.
	if (ok)
		seg.size = size;
	return ok;
}

// The global locks the calling thread holds, one bit each: a second lock or a foreign unlock is
// refused here, before the mutex could see the misuse.
thread_local uint32_t tGlobalLocksHeld = 0;

// B_OWNER_DIED also means the lock is held: the caller has to check the guarded data and later
// unlock as usual.
status_t lock_global(int32_t which)
{
	if (which < 0 || which >= kGlobalLockCount)
		return B_BAD_VALUE;
	Table *t = table();
	if (t == NULL)
		return B_NO_TABLE;
	if (tGlobalLocksHeld & (1u << which))
		return B_NOT_ALLOWED;
	int r = pthread_mutex_lock(&t->header.global[which]);
	if (r == EOWNERDEAD) {
		pthread_mutex_consistent(&t->header.global[which]);
		tGlobalLocksHeld |= 1u << which;
		return B_OWNER_DIED;
	}
	if (r != 0)
		return r == EDEADLK ? B_NOT_ALLOWED : B_ERROR;
	tGlobalLocksHeld |= 1u << which;
	return B_OK;
}

status_t unlock_global(int32_t which)
{
	if (which < 0 || which >= kGlobalLockCount)
		return B_BAD_VALUE;
	Table *t = table();
	if (t == NULL)
		return B_NO_TABLE;
	if (!(tGlobalLocksHeld & (1u << which)))
		return B_NOT_ALLOWED;
	// Cleared before the mutex is released, so a second unlock by this thread is refused by the
	// test above.
	tGlobalLocksHeld &= ~(1u << which);
	return pthread_mutex_unlock(&t->header.global[which]) == 0 ? B_OK : B_ERROR;
}

}  // namespace kernel
}  // namespace platform
