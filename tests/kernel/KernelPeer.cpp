// The other process of the cross-process kernel tests. It runs one scenario named by its first
// argument, reports on standard output one line at a time, and takes "go" lines on standard input.
// It uses the table directory it inherits through YOLXX_KERNEL_DIR.

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;

namespace {

void report(const char *format, long a = 0, long b = 0, long c = 0, long d = 0)
{
	printf(format, a, b, c, d);
	printf("\n");
	fflush(stdout);
}

// Blocks until the parent sends a line; false when the pipe closed.
bool await_go()
{
	char line[64];
	return fgets(line, sizeof(line), stdin) != NULL;
}

int hang()
{
	for (;;)
		pause();
}

}  // namespace

int main(int argc, char **argv)
{
	if (argc < 2)
		return 2;
	const char *what = argv[1];
	long arg = argc > 2 ? strtol(argv[2], NULL, 0) : 0;

	if (strcmp(what, "release") == 0) {
		report("ready");
		if (!await_go())
			return 3;
		report("released %ld", pk::release_sem((pk::sem_id)arg));
		return 0;
	}
	if (strcmp(what, "wait") == 0) {
		report("waiting %ld", pk::current_team());
		pk::status_t r = pk::acquire_sem((pk::sem_id)arg);
		report("acquired %ld", r);
		return hang();
	}
	if (strcmp(what, "hold-global") == 0) {
		pk::status_t r = pk::lock_global((int32_t)arg);
		report("locked %ld", r);
		return hang();
	}
	if (strcmp(what, "create") == 0) {
		pk::sem_id sem = pk::create_shared_sem(1, "peer sem");
		pk::sem_id kept = pk::create_shared_sem(2, "kept sem");
		pk::port_id port = pk::create_port(4, "peer port");
		pk::port_id keptPort = pk::create_port(4, "kept port");
		void *address;
		pk::area_id area = pk::create_area("peer area", &address, pk::B_ANY_ADDRESS,
			pk::B_PAGE_SIZE, pk::B_NO_LOCK, pk::B_READ_AREA | pk::B_WRITE_AREA);
		if (pk::set_sem_owner(kept, pk::kSystemTeam) != pk::B_OK
			|| pk::set_port_owner(keptPort, pk::kSystemTeam) != pk::B_OK)
			return 4;
		report("created %ld %ld %ld %ld", sem, kept, port, keptPort);
		report("area %ld", area);
		if (!await_go())
			return 3;
		return 0;
	}
	if (strcmp(what, "own-sem") == 0) {
		report("sem %ld", pk::create_shared_sem(0, "owned by peer"));
		if (!await_go())
			return 3;
		return 0;
	}
	if (strcmp(what, "write-port") == 0) {
		report("wrote %ld", pk::write_port((pk::port_id)arg, 42, "hello", 5));
		return 0;
	}
	if (strcmp(what, "write-area") == 0) {
		void *address;
		pk::area_id clone = pk::clone_area("peer clone", &address, pk::B_ANY_ADDRESS,
			pk::B_READ_AREA | pk::B_WRITE_AREA, (pk::area_id)arg);
		if (clone >= 0)
			strcpy(static_cast<char *>(address), "written by the peer");
		report("cloned %ld", clone);
		if (!await_go())
			return 3;
		return 0;
	}
	return 2;
}
