#pragma once
// Message ports: bounded first-in first-out queues of small messages (a 32-bit code and 0 to 4096
// bytes) with blocking, time-limited writes and reads. A local port lives in the process; a named
// port lives in a shared area of domain "spot" with three named semaphores and can be opened by
// name from any process of the user. Messengers use ports of capacity 1 for synchronous replies.
//
// | state  | write                        | read                                  | close |
// | open   | queued, or waits for room    | oldest message, or waits for one      | closed|
// | closed | -1                           | oldest message, -1 once empty         | -1    |
//
// Closing wakes every blocked reader and writer, which fail; deleting the last handle of a local
// port closes it first. Any thread of any process may call any function on a port; a handle is
// deleted once, by one thread. A thread of a process that dies inside a named port (waiting, or
// holding its lock, at any instant) does not block the others: its part is taken back by the
// next callers. Every timed call returns by its deadline, also while another thread or process
// (even a stopped one) holds the port's lock; a call with a time-out below 150 ms, 0 too, may
// wait up to 150 ms for a lock that a live caller holds a moment.
//
// Named ports and named semaphores share one namespace: a port "ab" takes the semaphore names
// "ab", "abr" and "abw", so a semaphore or port of one of those names makes creating the port
// "ab" fail, and the port "ab" makes creating them fail.

#include <stddef.h>

#include <yolxx/kernel/Area.h>
#include <yolxx/support/SupportDefs.h>

struct yol_port;

// A non-empty name (1 to 27 characters) makes a named port, NULL or "" a local one; capacity 1 to
// 300. The handle, or NULL.
YOLXX_EXPORT yol_port *yol_create_port(int32 capacity, const char *name, yol_area_access access);
// A handle on an existing named port, or NULL (also once its creator has deleted its handle).
YOLXX_EXPORT yol_port *yol_open_port(const char *name);
// Named: yol_open_port with the port's name; local: the same handle with one reference more.
YOLXX_EXPORT yol_port *yol_open_port_by_source(yol_port *port);
// Releases a handle: 0, -1, or Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_delete_port(yol_port *port);
// 0, -1 when already closed, Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_close_port(yol_port *port);

// Writes a message: 0, -1 (closed, broken port), Y_TIMED_OUT, Y_WOULD_BLOCK (full and a relative
// time-out of 0), or Y_BAD_VALUE (NULL port, NULL buffer with a size, size above 4096, negative
// time-out).
YOLXX_EXPORT y_status_t yol_write_port_etc(yol_port *port, int32 code, const void *buffer,
	size_t size, uint32 flags, int64 timeout);
YOLXX_EXPORT y_status_t yol_write_port(yol_port *port, int32 code, const void *buffer,
	size_t size);
// Takes the oldest message: its code, and as many of its bytes as fit (the rest is dropped).
// 0, or as writing (-1 also when closed and empty; Y_BAD_VALUE also for a NULL code pointer).
YOLXX_EXPORT y_status_t yol_read_port_etc(yol_port *port, int32 *code, void *buffer, size_t size,
	uint32 flags, int64 timeout);
YOLXX_EXPORT y_status_t yol_read_port(yol_port *port, int32 *code, void *buffer, size_t size);
// The size of the oldest message, which stays queued, waiting for one as reading does; or a
// negative status as for reading.
YOLXX_EXPORT int32 yol_port_buffer_size_etc(yol_port *port, uint32 flags, int64 timeout);
YOLXX_EXPORT int32 yol_port_buffer_size(yol_port *port);
// The number of queued messages, -1 for a broken port, or Y_BAD_VALUE.
YOLXX_EXPORT int32 yol_port_count(yol_port *port);
