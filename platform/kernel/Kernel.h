#pragma once
// The platform kernel the library's kernel layer stands on: semaphores, ports, areas, threads,
// system information, clocks, sleeping and add-on images, written for Linux. Private to the
// library (hidden symbols); tests reach it through this header. Every call may come from any
// thread of any process of the same user.
//
// Design
// ------
// Teams. A team is a process. Its id is the pid (pid 2 becomes kTeamForPid2, so a real team is
// never 2); team 2 (kSystemTeam) is a pseudo-team whose objects never end. A process joins the
// shared table on its first call that needs it and stays a member until it dies.
//
// The shared table. One file "table.v<layout>" in a directory per user: /dev/shm/yolxx-<uid>, or
// the directory named by YOLXX_KERNEL_DIR (read with secure_getenv). The directory is created 0700
// and refused unless it is ours and closed to others; files are opened 0600 with O_NOFOLLOW.
// Caller-supplied names are stored in the table and never become file paths: area and port
// memory lives in files "seg.v<layout>.<index>.<generation>". Builds of another layout keep to
// their own files in the same directory, so they run side by side without sharing objects. The table holds the team slots, shared
// semaphores, their waiter nodes, ports, areas, segments and the global locks.
//
// Liveness. Every member holds an open-file-description record lock on the byte of its team
// slot for its whole life; the kernel drops it at any death, SIGKILL included, and it does not
// follow the pid, so a reused pid cannot pass for a dead team. A dead team's objects (shared
// semaphores, waiter nodes, ports, areas) are reclaimed when met: when a process joins, at name
// look-ups and info calls, and by waiters, which look at the teams around their semaphore about
// once a second (kPeerCheckInterval) while they sleep. A waiter's count that was handed to a
// team which then died is given back to the semaphore.
//
// Semaphores. Two kinds behind one id space and one set of calls:
// - local (create_sem): process memory, ids below kSharedSemFlag, meaningful in this team only;
// - shared (create_shared_sem): in the table, usable by every team by id, owned by a team
//   (set_sem_owner; team 2 keeps it forever).
// Both use one algorithm: a 64-bit word {available:31, queued waiters:22, generation:10} taken
// with one compare-and-swap when nobody waits, and otherwise a FIFO of waiter nodes under a
// small lock. A release hands its count straight to the oldest waiter whose request it covers
// (no barging: while anyone waits, newcomers queue behind). The count reported is available
// minus requested, negative by the number of waiters for count-1 requests. A waiter spins a
// moment (only while nobody is queued may it take count that way), then sleeps on a raw futex
// with an absolute real-time deadline; delete wakes every waiter with B_BAD_SEM_ID. A
// shared semaphore's lock is a robust process-shared mutex: a holder that dies leaves a queue
// that the next locker rebuilds from the waiter nodes. No process-shared condition variables.
//
// Ports are queues in a segment with a robust mutex and two shared semaphores (messages, room).
// Areas are mappings of segments; a clone maps the same segment; the memory goes with the last
// mapping. Threads are pthreads created suspended until resume_thread; their ids come from a
// per-process counter (never reused, not gettid); a thread the platform did not create gets an
// id on its first call. Any number of waiters may wait before or after the end; priorities are
// stored and returned (the scheduler is not changed). Clocks: the real-time clock in
// microseconds; the boot time is computed once per process, so system time = real time - boot
// time exactly, and absolute system-time deadlines are real-time deadlines minus boot time.
//
// The global locks (lock_global) are robust process-shared mutexes made once with the table; an
// owner that died is recovered (the call says so with B_OWNER_DIED), never a hang.
//
// Building on it: a semaphore that other teams use by id (the two of a named semaphore) comes
// from create_shared_sem; hand it to team 2 with set_sem_owner to outlive its team, take it back
// with set_sem_owner(id, current_team()). Everything process-local uses create_sem. Cross-team
// critical sections use lock_global; an area's memory is shared by clone_area from any team.
//
// Records: only the fields the library reads are meaningful everywhere (sem_info.team,
// port_info.capacity, area_info.address, thread_info.team, system_info.boot_time); addresses are
// real pointer members.

#include <stddef.h>
#include <sys/types.h>

#include <stdint.h>

namespace platform {
namespace kernel {

typedef int32_t status_t;
typedef int64_t bigtime_t;
typedef int32_t sem_id;
typedef int32_t port_id;
typedef int32_t area_id;
typedef int32_t thread_id;
typedef int32_t team_id;
typedef int32_t image_id;

// Status codes. B_TIMED_OUT and B_WOULD_BLOCK have the values of Y_TIMED_OUT and Y_WOULD_BLOCK.
constexpr status_t B_OK = 0;
constexpr status_t B_ERROR = -1;
constexpr status_t B_NO_MEMORY = (status_t)0x80000000;
constexpr status_t B_BAD_VALUE = (status_t)0x80000005;
constexpr status_t B_NAME_NOT_FOUND = (status_t)0x80000007;
constexpr status_t B_TIMED_OUT = (status_t)0x80000009;
constexpr status_t B_INTERRUPTED = (status_t)0x8000000A;
constexpr status_t B_WOULD_BLOCK = (status_t)0x8000000B;
constexpr status_t B_NOT_ALLOWED = (status_t)0x8000000F;
constexpr status_t B_BAD_SEM_ID = (status_t)0x80001000;
constexpr status_t B_NO_MORE_SEMS = (status_t)0x80001001;
constexpr status_t B_BAD_THREAD_ID = (status_t)0x80001100;
constexpr status_t B_NO_MORE_THREADS = (status_t)0x80001101;
constexpr status_t B_BAD_THREAD_STATE = (status_t)0x80001102;
constexpr status_t B_BAD_TEAM_ID = (status_t)0x80001103;
constexpr status_t B_BAD_PORT_ID = (status_t)0x80001200;
constexpr status_t B_NO_MORE_PORTS = (status_t)0x80001201;
constexpr status_t B_BAD_IMAGE_ID = (status_t)0x80001300;
constexpr status_t B_MISSING_SYMBOL = (status_t)0x80001304;
constexpr status_t B_NO_MORE_AREAS = (status_t)0x80001401;
// The table could not be opened (directory refused, file of another layout, no memory).
constexpr status_t B_NO_TABLE = (status_t)0x80001500;
// lock_global succeeded after its previous owner died while holding it.
constexpr status_t B_OWNER_DIED = 1;

constexpr bigtime_t B_INFINITE_TIMEOUT = (bigtime_t)0x7fffffffffffffffLL;
// Name fields: names keep up to 32 bytes (a four-byte domain and a name of 28), then a zero.
constexpr int32_t B_OS_NAME_LENGTH = 33;
constexpr team_id kSystemTeam = 2;
constexpr team_id kTeamForPid2 = 0x40000002;

// Wait flags. Without a time-out flag a wait has no limit; a relative time-out of 0 or less
// only tries (B_WOULD_BLOCK); an absolute one is a deadline in system time.
constexpr uint32_t B_RELATIVE_TIMEOUT = 0x8;
constexpr uint32_t B_ABSOLUTE_TIMEOUT = 0x10;
// Release flag: accepted; the count is still handed to waiters at once.
constexpr uint32_t B_DO_NOT_RESCHEDULE = 0x2;

// Limits.
constexpr sem_id kSharedSemFlag = 0x40000000;
constexpr int32_t kMaxLocalSems = 1 << 20;
constexpr int32_t kMaxSharedSems = 8192;
constexpr int32_t kMaxWaiters = 8192;	// threads of all teams sleeping on shared semaphores
constexpr int32_t kMaxTeams = 1024;
constexpr int32_t kMaxPorts = 4096;
constexpr int32_t kMaxAreas = 8192;
constexpr int32_t kMaxPortCapacity = 4096;
constexpr int32_t kMaxPortMessage = 4096;
constexpr size_t B_PAGE_SIZE = 4096;
constexpr bigtime_t kPeerCheckInterval = 1000000;

// ---- semaphores

struct sem_info {
	sem_id sem;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	int32_t count;
	thread_id latest_holder;
};

// Counts run from 0 to 0x7fffffff. A name is kept (cut to 32 bytes) for sem_info only.
sem_id create_sem(int32_t count, const char *name);
sem_id create_shared_sem(int32_t count, const char *name);
status_t delete_sem(sem_id id);
status_t acquire_sem(sem_id id);
status_t acquire_sem_etc(sem_id id, int32_t count, uint32_t flags, bigtime_t timeout);
status_t release_sem(sem_id id);
status_t release_sem_etc(sem_id id, int32_t count, uint32_t flags);
status_t get_sem_count(sem_id id, int32_t *count);
status_t get_sem_info(sem_id id, sem_info *info);
// Shared semaphores only (a local one refuses another team with B_NOT_ALLOWED); the team must be
// alive or team 2.
status_t set_sem_owner(sem_id id, team_id team);

// ---- ports

struct port_info {
	port_id port;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	int32_t capacity;
	int32_t queue_count;
	int32_t total_count;
};

// Ports live in the table; names need not be unique (find_port gives the oldest live one).
port_id create_port(int32_t capacity, const char *name);
port_id find_port(const char *name);
status_t delete_port(port_id port);
status_t set_port_owner(port_id port, team_id team);
status_t get_port_info(port_id port, port_info *info);
// Messages carry a code and 0 to kMaxPortMessage bytes. read_port gives the number of bytes
// copied (the rest of a longer message is dropped).
status_t write_port(port_id port, int32_t code, const void *buffer, size_t size);
status_t write_port_etc(port_id port, int32_t code, const void *buffer, size_t size, uint32_t flags,
	bigtime_t timeout);
ssize_t read_port(port_id port, int32_t *code, void *buffer, size_t size);
ssize_t read_port_etc(port_id port, int32_t *code, void *buffer, size_t size, uint32_t flags,
	bigtime_t timeout);
int32_t port_count(port_id port);

// ---- areas

constexpr uint32_t B_ANY_ADDRESS = 0;
constexpr uint32_t B_EXACT_ADDRESS = 1;
constexpr uint32_t B_BASE_ADDRESS = 2;
constexpr uint32_t B_CLONE_ADDRESS = 3;
constexpr uint32_t B_NO_LOCK = 0;
constexpr uint32_t B_READ_AREA = 1;
constexpr uint32_t B_WRITE_AREA = 2;

struct area_info {
	area_id area;
	char name[B_OS_NAME_LENGTH];
	size_t size;
	uint32_t lock;
	uint32_t protection;
	team_id team;
	uint32_t ram_size;
	uint32_t copy_count;
	uint32_t in_count;
	uint32_t out_count;
	void *address;	// the mapping in the owning team
};

// Sizes are whole pages. An area belongs to the team that made it; only that team deletes,
// resizes or protects it. Memory of a segment lasts while any area maps it.
area_id create_area(const char *name, void **address, uint32_t addressSpec, size_t size,
	uint32_t lock, uint32_t protection);
// A clone maps the whole memory as it stands now, whichever area of it is the source.
area_id clone_area(const char *name, void **address, uint32_t addressSpec, uint32_t protection,
	area_id source);
area_id find_area(const char *name);
status_t delete_area(area_id area);
// Shrinking an area whose memory other areas map is refused (B_NOT_ALLOWED): they would fault.
status_t resize_area(area_id area, size_t size);
status_t set_area_protection(area_id area, uint32_t protection);
status_t get_area_info(area_id area, area_info *info);

// ---- threads

constexpr int32_t B_LOWEST_ACTIVE_PRIORITY = 1;
constexpr int32_t B_NORMAL_PRIORITY = 10;
constexpr int32_t B_REAL_TIME_PRIORITY = 120;

enum thread_state : int32_t {
	B_THREAD_RUNNING = 1,
	B_THREAD_READY = 2,
	B_THREAD_SUSPENDED = 5,
	B_THREAD_ENDED = 7,
};

struct thread_info {
	thread_id thread;
	team_id team;
	char name[B_OS_NAME_LENGTH];
	thread_state state;
	int32_t priority;
	sem_id sem;
	bigtime_t user_time;
	bigtime_t kernel_time;
	void *stack_base;
	void *stack_end;
};

typedef int32_t (*thread_func)(void *data);

// The thread waits, suspended, until resume_thread. Priorities are clamped to 0..120.
thread_id spawn_thread(thread_func func, const char *name, int32_t priority, void *data);
// B_BAD_THREAD_STATE when the thread was resumed already.
status_t resume_thread(thread_id thread);
// Resumes a suspended thread, then waits for its end; works as often as asked, before and after
// the end (the newest kMaxEndedThreads ended threads are remembered). Waiting for oneself gives
// B_NOT_ALLOWED.
status_t wait_for_thread(thread_id thread, status_t *status);
// Ends the calling thread with the status (the stack unwinds: destructors run).
[[noreturn]] void exit_thread(status_t status);
// Keeps the name (32 bytes) and shows its first 15 bytes, cut before a split UTF-8 character, to
// the operating system (/proc/<pid>/task/<tid>/comm); a spawned thread shows the name it was
// spawned with. B_BAD_THREAD_ID once the thread has ended.
status_t rename_thread(thread_id thread, const char *name);
// The previous priority, or B_BAD_THREAD_ID.
status_t set_thread_priority(thread_id thread, int32_t priority);
status_t get_thread_info(thread_id thread, thread_info *info);
// The calling thread's id (the name must be NULL).
thread_id find_thread(const char *name);
team_id current_team();
constexpr int32_t kMaxEndedThreads = 4096;

// ---- system information, clocks, sleeping

struct system_info {
	int32_t id[2];
	bigtime_t boot_time;	// real-time-clock microseconds
	int32_t cpu_count;
	int32_t max_sems;
	int32_t used_sems;
	int32_t max_ports;
	int32_t used_ports;
	int32_t max_threads;
	int32_t used_threads;
	int32_t max_teams;
	int32_t used_teams;
	int32_t max_areas;
	int32_t used_areas;
	size_t page_size;
};

status_t get_system_info(system_info *info);
uint32_t real_time_clock();
bigtime_t real_time_clock_usecs();
bigtime_t system_time();
bigtime_t boot_time();

constexpr uint32_t B_SYSTEM_TIMEBASE = 0;
constexpr uint32_t B_REAL_TIME_TIMEBASE = 1;
// 0 after the sleep (at once for 0 or less, or a time already past); B_BAD_VALUE for another time
// base.
status_t snooze(bigtime_t microseconds);
status_t snooze_until(bigtime_t time, uint32_t timebase);

// ---- add-on images

constexpr int32_t B_SYMBOL_TYPE_DATA = 1;
constexpr int32_t B_SYMBOL_TYPE_TEXT = 2;
constexpr int32_t B_SYMBOL_TYPE_ANY = 5;

image_id load_add_on(const char *path);
status_t unload_add_on(image_id image);
status_t get_image_symbol(image_id image, const char *name, int32_t type, void **address);

// ---- global locks

enum global_lock : int32_t {
	kGlobalSemaphoreLock = 0,
	kGlobalAreaLock = 1,
	kGlobalPortLock = 2,
	kGlobalLockCount = 4,
};

// B_OK, B_OWNER_DIED (taken; the previous owner died holding it), B_BAD_VALUE, B_NO_TABLE, or
// B_NOT_ALLOWED when the calling thread holds it already.
status_t lock_global(int32_t which);
status_t unlock_global(int32_t which);

// ---- test hooks

// Whether a team is alive (team 2 always is). A dead team found here is reclaimed.
bool is_team_alive(team_id team);
// The table directory in use, or NULL before the table is opened.
const char *table_directory();

}  // namespace kernel
}  // namespace platform
