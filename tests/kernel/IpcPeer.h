#pragma once
// The ipc_peer process of the cross-process tests of areas, named semaphores and named ports, and
// views of the shared state those tests read.

#include <string>
#include <vector>

#include <yolxx/kernel/Area.h>
#include <yolxx/kernel/Semaphore.h>

#include "kernel/Peer.h"
#include "kernel/SharedLayout.h"

namespace ipc_test {

// One ipc_peer process, started at once; lines of the library's log are passed over.
class IpcPeer : public Peer {
public:
	explicit IpcPeer(const std::vector<std::string> &args) : Peer(YOLXX_IPC_PEER)
	{
		fStarted = Start(args);
	}

	bool Started() const { return fStarted; }

	// The next line, without its newline; empty when none came within the limit.
	std::string ReadLine(int limitMs = 20000)
	{
		for (;;) {
			std::string line = Peer::ReadLine(limitMs);
			if (line.compare(0, 2, "\x1b[") != 0)
				return line;
		}
	}

	// The exit status (128 + signal for a killed peer), or -1 when it did not end within 20 s.
	int Wait() { return Peer::Wait(20000); }

private:
	bool fStarted = false;
};

inline int64 CountOf(yol_sem *sem)
{
	int64 count = 0x7fffffff;
	yol_get_sem_count(sem, &count);
	return count;
}

// The shared header and tail of a named port, mapped from its area.
struct PortView {
	explicit PortView(const char *name, uint32 protection = Y_READ_AREA)
	{
		area = yol_clone_area(name, &address, protection, "spot");
	}
	~PortView()
	{
		if (area != NULL)
			yol_delete_area(area);
	}
	yol_shared::PortHeader *Header() const { return static_cast<yol_shared::PortHeader *>(address); }
	yol_shared::PortTail *Tail() const
	{
		return reinterpret_cast<yol_shared::PortTail *>(static_cast<uint8 *>(address)
			+ yol_shared::port_body_size(Header()->capacity.Get()));
	}
	int64 Readers() const { return Header()->readers.Get(); }
	int64 Writers() const { return Header()->writers.Get(); }

	yol_area *area;
	void *address = NULL;
};

}  // namespace ipc_test
