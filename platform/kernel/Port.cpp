// Ports of the platform stand-in: a ring of message slots in a segment, a robust lock, and two
// shared semaphores, one counting queued messages and one counting free slots.

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Table.h"

namespace platform {
namespace kernel {

namespace {

// Moves messages between processes through a ring of fixed-size slots in shared memory. A transfer
// first takes a count from one semaphore, then the port's lock, copies one message, and gives a
// count to the opposite semaphore, so writers sleep when the ring is full and readers when it is
// empty. Creating, finding, deleting and changing the owner of ports runs under the table lock,
// while transfers use only the port's own lock and check the id again once they hold it. Each
// process maps a port's slots on its first transfer and keeps the mapping for later ones.
struct Slot {
	int32_t code;
	uint32_t size;
	uint8_t data[kMaxPortMessage];
};

struct Mapping {
	uint32_t generation;
	size_t size;
	void *address;
};

// This process's mappings of port segments, by segment index. A stale one (its segment was freed
// and made again) is replaced when met.
struct MappingCache {
	std::mutex lock;
	std::unordered_map<int32_t, Mapping> mappings;
};

MappingCache &cache()
{
	// Never deleted, so threads still running during exit can go on using it.
	static MappingCache *sCache = new MappingCache;
	return *sCache;
}

Slot *map_slots(int32_t segment, uint32_t generation, int32_t capacity)
{
	size_t size = (size_t)capacity * sizeof(Slot);
	MappingCache &c = cache();
	std::lock_guard<std::mutex> guard(c.lock);
	auto it = c.mappings.find(segment);
	if (it != c.mappings.end()) {
		// The segment index alone is not enough, since an index can be used again; generation and
		// size must match too.
		if (it->second.generation == generation && it->second.size == size)
			return static_cast<Slot *>(it->second.address);
		munmap(it->second.address, it->second.size);
		c.mappings.erase(it);
	}
	int fd = segment_open(segment, generation);
	if (fd < 0)
		return NULL;
	void *p = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
	// The mapping stays valid after its descriptor is closed.
	close(fd);
	if (p == MAP_FAILED)
		return NULL;
	c.mappings[segment] = Mapping{generation, size, p};
	return static_cast<Slot *>(p);
}

// Looks a port up without a lock. The low 16 bits of the id pick the record (0x30005 picks record
// 5), and the whole id must match, so an old id for a reused record is refused. The port can be
// deleted right after this returns, so callers compare the id again under the port's lock.
PortRecord *record_of(port_id port)
{
	if (port <= 0 || (port & 0xffff) >= kMaxPorts)
		return NULL;
	Table *t = table();
	if (t == NULL)
		return NULL;
	PortRecord *p = &t->ports[port & 0xffff];
	return p->id.load(std::memory_order_acquire) == port ? p : NULL;
}

// Lookup for callers that hold the table lock and have already called table(). A port whose owner
// has died counts as missing, because the check reclaims that team's objects.
PortRecord *resolve_locked(port_id port)
{
	if (port <= 0 || (port & 0xffff) >= kMaxPorts)
		return NULL;
	PortRecord *p = &mapped_table()->ports[port & 0xffff];
	if (p->id.load(std::memory_order_acquire) != port)
		return NULL;
	if (reclaim_dead_locked(p->owner))
		return NULL;
	return p;
}

// The id is cleared under the port's lock, so a transfer in progress finishes first and a later
// one sees the mismatch. Deleting the semaphores then wakes sleeping readers and writers with
// B_BAD_SEM_ID, which map_wait_status turns into B_BAD_PORT_ID.
void delete_port_locked(PortRecord *p)
{
	bool died;
	lock_robust(&p->lock, &died);
	p->id.store(0, std::memory_order_release);
	pthread_mutex_unlock(&p->lock);
	delete_shared_sem_locked(p->messages);
	delete_shared_sem_locked(p->room);
	segment_unref(p->segment);
}

// The shared header may have been scribbled on by another process: check it before use.
bool sane(const PortRecord *p)
{
	// A capacity of at least 1 keeps the modulo defined, and the other bounds keep the computed
	// slot index inside the ring.
	return p->capacity >= 1 && p->capacity <= kMaxPortCapacity && p->head >= 0
		&& p->head < p->capacity && p->count >= 0 && p->count <= p->capacity;
}

status_t map_wait_status(status_t r)
{
	return r == B_BAD_SEM_ID ? B_BAD_PORT_ID : r;
}

// The first half of a transfer: waits on the port's semaphore (room for writers, messages for
// readers), maps the slots and takes the port's lock. On success the caller holds the lock and
// must give the semaphore's count on to the other side.
status_t begin_transfer(port_id port, bool writing, uint32_t flags, bigtime_t timeout,
	PortRecord **record, Slot **slots, sem_id *other)
{
	PortRecord *p = record_of(port);
	if (p == NULL)
		return B_BAD_PORT_ID;
	sem_id mine = writing ? p->room : p->messages;
	*other = writing ? p->messages : p->room;
	// Waits before taking the port's lock; sleeping with it held would shut out the other side,
	// which needs it to supply the count.
	status_t r = acquire_sem_etc(mine, 1, flags, timeout);
	if (r != B_OK)
		return map_wait_status(r);
	*slots = map_slots(p->segment, p->segmentGeneration, p->capacity);
	bool died;
	// The count already taken goes back on failure, or the ring would lose one usable slot or
	// message for good.
	if (*slots == NULL || !lock_robust(&p->lock, &died)) {
		release_sem(mine);
		return B_ERROR;
	}
	// The port may have been deleted, and its record reused, between the wait and the lock.
	bool gone = p->id.load(std::memory_order_acquire) != port;
	if (gone || !sane(p) || p->count == (writing ? p->capacity : 0)) {
		pthread_mutex_unlock(&p->lock);
		// A deleted port's semaphore is deleted with it, so there is nothing to give the count
		// back to.
		if (!gone)
			release_sem(mine);
		return gone ? B_BAD_PORT_ID : B_ERROR;
	}
	*record = p;
	return B_OK;
}

}  // namespace

void reclaim_team_ports(team_id team)
{
	Table *t = mapped_table();
	for (int32_t i = 0; i < kMaxPorts; i++) {
		PortRecord &p = t->ports[i];
		if (p.id.load(std::memory_order_acquire) != 0 && p.owner == team)
			delete_port_locked(&p);
	}
}

port_id create_port(int32_t capacity, const char *name)
{
	if (capacity < 1 || capacity > kMaxPortCapacity)
		return B_BAD_VALUE;
	Table *t = table();
	if (t == NULL)
		return B_NO_TABLE;
	lock_table();
	PortRecord *p = NULL;
	int32_t index = 0;
	for (; index < kMaxPorts; index++) {
		if (t->ports[index].id.load(std::memory_order_acquire) == 0) {
			p = &t->ports[index];
			break;
		}
	}
	if (p == NULL) {
		unlock_table();
		return B_NO_MORE_PORTS;
	}
	int fd;
	int32_t segment = segment_create((uint64_t)capacity * sizeof(Slot), &fd);
	if (segment < 0) {
		unlock_table();
		return B_NO_MEMORY;
	}
	close(fd);
	team_id me = my_team();
	sem_id messages = create_shared_sem_locked(0, "port messages", me);
	// The room count starts at capacity and the message count at 0, matching an empty ring. If the
	// first semaphore failed, its error is passed on, so one test below covers both.
	sem_id room = messages >= 0 ? create_shared_sem_locked(capacity, "port room", me) : messages;
	if (room < 0) {
		if (messages >= 0)
			delete_shared_sem_locked(messages);
		segment_unref(segment);
		unlock_table();
		return B_NO_MORE_PORTS;
	}
	// Zeroing the whole field leaves a terminator even when strncpy fills all 32 bytes it may
	// copy.
	memset(p->name, 0, sizeof(p->name));
	if (name != NULL)
		strncpy(p->name, name, B_OS_NAME_LENGTH - 1);
	p->owner = me;
	p->capacity = capacity;
	p->head = p->count = p->total = 0;
	p->messages = messages;
	p->room = room;
	p->segment = segment;
	p->segmentGeneration = t->segments[segment].generation;
	// A rising number that lets find_port pick the oldest of several ports with one name.
	p->order = ++t->header.order;
	uint32_t gen = next_generation(p->lastGeneration, 0x7fff);
	p->lastGeneration = gen;
	port_id id = record_id(index, gen);
	// Stored last with release order: whoever reads this id with acquire also sees the fields
	// filled in above.
	p->id.store(id, std::memory_order_release);
	unlock_table();
	return id;
}

port_id find_port(const char *name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	Table *t = table();
	if (t == NULL)
		return B_NO_TABLE;
	lock_table();
	// The negative error code also marks that nothing has been found yet.
	port_id found = B_NAME_NOT_FOUND;
	uint64_t order = 0;
	for (int32_t i = 0; i < kMaxPorts; i++) {
		PortRecord &p = t->ports[i];
		port_id id = p.id.load(std::memory_order_acquire);
		// Compares only the 32 bytes that are stored, so a longer name still finds its port.
		if (id == 0 || strncmp(p.name, name, B_OS_NAME_LENGTH - 1) != 0)
			continue;
		if (reclaim_dead_locked(p.owner))
			continue;
		if (found < 0 || p.order < order) {
			found = id;
			order = p.order;
		}
	}
	unlock_table();
	return found;
}

status_t delete_port(port_id port)
{
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	PortRecord *p = resolve_locked(port);
	if (p != NULL)
		delete_port_locked(p);
	unlock_table();
	return p != NULL ? B_OK : B_BAD_PORT_ID;
}

status_t set_port_owner(port_id port, team_id team)
{
	if (table() == NULL)
		return B_NO_TABLE;
	if (team <= 0 || !team_alive(team))
		return B_BAD_TEAM_ID;
	lock_table();
	PortRecord *p = resolve_locked(port);
	if (p != NULL) {
		// The port and both semaphores change owner together; otherwise the old owner's death
		// could take the semaphores from a live port.
		p->owner = team;
		set_shared_sem_owner_locked(p->messages, team);
		set_shared_sem_owner_locked(p->room, team);
	}
	unlock_table();
	return p != NULL ? B_OK : B_BAD_PORT_ID;
}

status_t get_port_info(port_id port, port_info *info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	if (table() == NULL)
		return B_NO_TABLE;
	lock_table();
	PortRecord *p = resolve_locked(port);
	if (p != NULL) {
		bool died;
		// Taken after the table lock, the same order as in delete_port_locked; it keeps transfers
		// from changing the counts during the copy.
		lock_robust(&p->lock, &died);
		memset(info, 0, sizeof(*info));
		info->port = port;
		info->team = p->owner;
		memcpy(info->name, p->name, B_OS_NAME_LENGTH);
		info->capacity = p->capacity;
		info->queue_count = p->count;
		info->total_count = p->total;
		pthread_mutex_unlock(&p->lock);
	}
	unlock_table();
	return p != NULL ? B_OK : B_BAD_PORT_ID;
}

status_t write_port(port_id port, int32_t code, const void *buffer, size_t size)
{
	return write_port_etc(port, code, buffer, size, 0, 0);
}

status_t write_port_etc(port_id port, int32_t code, const void *buffer, size_t size,
	uint32_t flags, bigtime_t timeout)
{
	if (size > (size_t)kMaxPortMessage || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	PortRecord *p;
	Slot *slots;
	sem_id messages;
	status_t r = begin_transfer(port, true, flags, timeout, &p, &slots, &messages);
	if (r != B_OK)
		return r;
	// The first free slot follows the queued ones: with capacity 4, head 3 and count 2 it is slot
	// 1.
	Slot &slot = slots[(p->head + p->count) % p->capacity];
	slot.code = code;
	slot.size = (uint32_t)size;
	if (size > 0)
		memcpy(slot.data, buffer, size);
	p->count++;
	p->total++;
	pthread_mutex_unlock(&p->lock);
	// Released only after the message is stored and counted, so the reader it wakes finds it.
	release_sem(messages);
	return B_OK;
}

ssize_t read_port(port_id port, int32_t *code, void *buffer, size_t size)
{
	return read_port_etc(port, code, buffer, size, 0, 0);
}

ssize_t read_port_etc(port_id port, int32_t *code, void *buffer, size_t size, uint32_t flags,
	bigtime_t timeout)
{
	if (code == NULL || (buffer == NULL && size > 0))
		return B_BAD_VALUE;
	PortRecord *p;
	Slot *slots;
	sem_id room;
	status_t r = begin_transfer(port, false, flags, timeout, &p, &slots, &room);
	if (r != B_OK)
		return r;
	Slot &slot = slots[p->head];
	*code = slot.code;
	// The stored size lies in shared memory, so one above the slot's limit is read as an empty
	// message instead of running past the data.
	size_t length = slot.size <= (uint32_t)kMaxPortMessage ? slot.size : 0;
	if (length > size)
		length = size;
	if (length > 0)
		memcpy(buffer, slot.data, length);
	p->head = (p->head + 1) % p->capacity;
	p->count--;
	pthread_mutex_unlock(&p->lock);
	// The slot is offered to writers only now that its data has been copied out.
	release_sem(room);
	return (ssize_t)length;
}

int32_t port_count(port_id port)
{
	PortRecord *p = record_of(port);
	if (p == NULL)
		return B_BAD_PORT_ID;
	bool died;
	if (!lock_robust(&p->lock, &died))
		return B_ERROR;
	// Both error codes are negative, so they cannot be mistaken for a count.
	int32_t count = p->id.load(std::memory_order_acquire) == port ? p->count : B_BAD_PORT_ID;
	pthread_mutex_unlock(&p->lock);
	return count;
}

}  // namespace kernel
}  // namespace platform
