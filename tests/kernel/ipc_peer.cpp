// The other process of the cross-process tests of areas, named semaphores and named ports. It runs
// the scenario named by its first argument, reports on standard output one line at a time, and
// takes "go" lines on standard input. It uses the table directory it inherits through
// YOLXX_KERNEL_DIR.

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Port.h>
#include <yolxx/kernel/Semaphore.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/kernel/Time.h>

#include "kernel/IpcProtocol.h"
#include "kernel/SharedLayout.h"

namespace {

void report(const std::string &line)
{
	printf("%s\n", line.c_str());
	fflush(stdout);
}

// Blocks until the parent sends a line; false when the pipe closed.
bool await_go()
{
	char line[64];
	return fgets(line, sizeof(line), stdin) != NULL;
}

[[noreturn]] void hang()
{
	for (;;)
		pause();
}

std::string number(long value)
{
	return std::to_string(value);
}

// Releases the parent's semaphore n times, then takes n back once told to.
int sem_count(const char *name, int n)
{
	yol_sem *sem = yol_clone_sem(name);
	if (sem == NULL)
		return 4;
	for (int i = 0; i < n; i++)
		yol_release_sem(sem);
	report("released");
	if (!await_go())
		return 3;
	y_status_t r = yol_acquire_sem_etc(sem, n, Y_RELATIVE_TIMEOUT, 10000000);
	report("acquired " + number(r));
	yol_delete_sem(sem);
	return 0;
}

// Writes n messages (code i, ipc_test::MessageBytes(i)), reporting each.
int port_writer(const char *name, int n)
{
	yol_port *port = yol_open_port(name);
	if (port == NULL)
		return 4;
	report("opened");
	for (int i = 0; i < n; i++) {
		std::string bytes = ipc_test::MessageBytes(i);
		y_status_t r = yol_write_port(port, i, bytes.data(), bytes.size());
		report("wrote " + number(i) + " " + number(r));
	}
	yol_delete_port(port);
	return 0;
}

// Reads n messages and checks codes and bytes.
int port_reader(const char *name, int n)
{
	yol_port *port = yol_open_port(name);
	if (port == NULL)
		return 4;
	report("reading");
	int good = 0;
	for (int i = 0; i < n; i++) {
		char buffer[4096];
		int32 code = -1;
		int32 size = yol_port_buffer_size(port);
		if (yol_read_port(port, &code, buffer, sizeof(buffer)) != Y_OK)
			break;
		std::string expected = ipc_test::MessageBytes(i);
		if (code == i && size == (int32)expected.size()
			&& memcmp(buffer, expected.data(), expected.size()) == 0)
			good++;
	}
	report("read " + number(good));
	yol_delete_port(port);
	return 0;
}

// Creates an area, fills it, and checks what the parent wrote back.
int area_writer(const char *name)
{
	void *address = NULL;
	yol_area *area = yol_create_area(name, &address, 10000, Y_READ_AREA | Y_WRITE_AREA, "test", 0);
	if (area == NULL)
		return 4;
	uint8 *bytes = static_cast<uint8 *>(address);
	for (int i = 0; i < 10000; i++)
		bytes[i] = (uint8)(i * 3);
	report("filled");
	if (!await_go())
		return 3;
	bool back = true;
	for (int i = 0; i < 10000; i++)
		back = back && bytes[i] == (uint8)(255 - i * 3);
	report(back ? "saw the parent's bytes" : "saw other bytes");
	yol_delete_area(area);
	return 0;
}

// Adds one to the counter in the area n times, each time under the semaphore.
int counter(const char *semName, const char *areaName, int n)
{
	yol_sem *sem = yol_clone_sem(semName);
	void *address = NULL;
	yol_area *area = yol_clone_area(areaName, &address, Y_READ_AREA | Y_WRITE_AREA, "test");
	if (sem == NULL || area == NULL)
		return 4;
	// Area memory is 4-aligned: the counter is read and written as bytes.
	yol_shared::Le<int64> *value = static_cast<yol_shared::Le<int64> *>(address);
	report("ready");
	if (!await_go())
		return 3;
	for (int i = 0; i < n; i++) {
		if (yol_acquire_sem(sem) != Y_OK)
			return 5;
		int64 seen = value->Get();
		// A pause widens the window a broken lock would let another process into.
		if ((i & 63) == 0)
			sched_yield();
		value->Set(seen + 1);
		yol_release_sem(sem);
	}
	report("counted");
	yol_delete_area(area);
	yol_delete_sem(sem);
	return 0;
}

// Waits on the named semaphore and never gets it (the parent kills it).
int sem_waiter(const char *name)
{
	yol_sem *sem = yol_clone_sem(name);
	if (sem == NULL)
		return 4;
	report("waiting " + number((long)yol_get_current_team_id()));
	y_status_t r = yol_acquire_sem(sem);
	report("acquired " + number(r));
	hang();
}

// Forks n processes that each wait on the named semaphore; killing this process kills them all.
int sem_waiters(const char *name, int n)
{
	for (int i = 0; i < n; i++) {
		pid_t child = fork();
		if (child < 0)
			return 5;
		if (child == 0) {
			prctl(PR_SET_PDEATHSIG, SIGKILL);
			if (getppid() == 1)
				_exit(2);
			yol_sem *sem = yol_clone_sem(name);
			if (sem == NULL)
				_exit(4);
			report("waiting " + number((long)yol_get_current_team_id()));
			yol_acquire_sem(sem);
			hang();
		}
	}
	hang();
}

// Busy for a random number of microseconds below limit: short moments happen as often as long.
void spin_randomly(unsigned *seed, y_bigtime_t limit)
{
	y_bigtime_t end = y_system_time() + (y_bigtime_t)(rand_r(seed) % limit);
	while (y_system_time() < end)
		sched_yield();
}

// n times: forks a process that writes and reads the port without pause, kills it at a random
// moment, and checks that the port still answers within its time-outs.
int port_killer(const char *name, int n)
{
	yol_port *port = yol_open_port(name);
	if (port == NULL)
		return 4;
	unsigned seed = (unsigned)getpid();
	char buffer[64] = {};
	int32 code;
	for (int i = 0; i < n; i++) {
		pid_t child = fork();
		if (child < 0)
			return 5;
		if (child == 0) {
			for (int k = 0;; k++) {
				yol_write_port_etc(port, k, buffer, (size_t)(k % 32), Y_RELATIVE_TIMEOUT, 100000);
				yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT, 100000);
			}
		}
		spin_randomly(&seed, 3000);
		kill(child, SIGKILL);
		waitpid(child, NULL, 0);
		while (yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT, 0)
			== Y_OK) {
		}
		if (yol_write_port_etc(port, 1, "x", 1, Y_RELATIVE_TIMEOUT, 2000000) != Y_OK
			|| yol_read_port_etc(port, &code, buffer, sizeof(buffer), Y_RELATIVE_TIMEOUT, 2000000)
				!= Y_OK) {
			report("blocked after " + number(i + 1));
			return 6;
		}
	}
	report("killed " + number(n));
	yol_delete_port(port);
	return 0;
}

// Blocks reading an empty port (the parent kills it).
int blocked_reader(const char *name)
{
	yol_port *port = yol_open_port(name);
	if (port == NULL)
		return 4;
	report("reading");
	int32 code;
	y_status_t r = yol_read_port(port, &code, NULL, 0);
	report("read " + number(r));
	hang();
}

// Takes the lock of a named port the way a port call does, and holds it until killed (or
// stopped, then killed).
int port_lock_holder(const char *name)
{
	yol_port *port = yol_open_port(name);
	void *address = NULL;
	yol_area *area = yol_clone_area(name, &address, Y_READ_AREA | Y_WRITE_AREA, "spot");
	if (port == NULL || area == NULL)
		return 4;
	yol_shared::PortHeader *header = static_cast<yol_shared::PortHeader *>(address);
	yol_shared::PortTail *tail = reinterpret_cast<yol_shared::PortTail *>(
		static_cast<uint8 *>(address) + yol_shared::port_body_size(header->capacity.Get()));
	if (pthread_mutex_lock(reinterpret_cast<pthread_mutex_t *>(tail->lock)) != 0)
		return 5;
	report("holding");
	hang();
}

// Takes the lock of a named semaphore's block, as its calls do, and dies holding it.
int block_holder(const char *name)
{
	yol_sem *sem = yol_clone_sem(name);
	void *address = NULL;
	yol_area *area = yol_clone_area(name, &address, Y_READ_AREA | Y_WRITE_AREA, "ssem");
	if (sem == NULL || area == NULL)
		return 4;
	yol_shared::SharedSem *shared = static_cast<yol_shared::SharedSem *>(address);
	if (pthread_mutex_lock(reinterpret_cast<pthread_mutex_t *>(shared->lock)) != 0)
		return 5;
	report("holding");
	hang();
}

// Creates the named port or, when another process was first, opens it.
int create_or_open(const char *name)
{
	if (!await_go())
		return 3;
	yol_port *port = yol_create_port(1, name, 0);
	bool created = port != NULL;
	if (port == NULL)
		port = yol_open_port(name);
	report(port == NULL ? "failed" : created ? "created" : "opened");
	if (!await_go())
		return 3;
	if (port != NULL)
		yol_delete_port(port);
	return 0;
}

}  // namespace

int main(int argc, char **argv)
{
	if (argc < 3)
		return 2;
	// A peer never outlives the test that started it.
	prctl(PR_SET_PDEATHSIG, SIGKILL);
	if (getppid() == 1)
		return 2;
	std::string what = argv[1];
	const char *name = argv[2];
	int n = argc > 3 ? atoi(argv[3]) : 0;
	if (what == "sem-count")
		return sem_count(name, n);
	if (what == "port-writer")
		return port_writer(name, n);
	if (what == "port-reader")
		return port_reader(name, n);
	if (what == "area-writer")
		return area_writer(name);
	if (what == "counter" && argc > 4)
		return counter(name, argv[3], atoi(argv[4]));
	if (what == "sem-waiter")
		return sem_waiter(name);
	if (what == "sem-waiters")
		return sem_waiters(name, n);
	if (what == "port-killer")
		return port_killer(name, n);
	if (what == "blocked-reader")
		return blocked_reader(name);
	if (what == "port-lock-holder")
		return port_lock_holder(name);
	if (what == "block-holder")
		return block_holder(name);
	if (what == "create-or-open")
		return create_or_open(name);
	return 2;
}
