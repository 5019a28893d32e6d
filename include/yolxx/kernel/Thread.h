#pragma once
// The kernel layer's threads, reached through handles. A thread is created suspended, started
// with yol_resume_thread, waited for with a time-out, keeps its exit status and runs its exit
// callbacks, newest first, when it ends. Its record lives while any handle on it does; a spawned
// thread holds one handle on itself until its last exit callback. A thread the library did not
// create (the main thread) can be adopted. Any thread may call any function on any handle; a
// handle itself is used by one thread at a time.
//
// | run state         | how it is reached                                                  |
// | Y_THREAD_READY    | yol_create_thread                                                  |
// | Y_THREAD_RUNNING  | yol_resume_thread (or a wait); adopted threads start here          |
// | Y_THREAD_EXITED   | the function returned, yol_exit_thread, or an adopted thread's     |
// |                   | creator's handle was deleted by that thread                        |

#include <yolxx/support/SupportDefs.h>

struct yol_thread;

typedef int32 (*yol_thread_func)(void *argument);
typedef void (*yol_thread_exit_callback)(void *argument);

constexpr int32 Y_THREAD_INVALID = 0;
constexpr int32 Y_THREAD_READY = 1;
constexpr int32 Y_THREAD_RUNNING = 2;
constexpr int32 Y_THREAD_EXITED = 3;

// Priorities are the platform's numbers, passed through.
constexpr int32 Y_LOW_PRIORITY = 5;
constexpr int32 Y_NORMAL_PRIORITY = 10;
constexpr int32 Y_DISPLAY_PRIORITY = 15;
constexpr int32 Y_URGENT_DISPLAY_PRIORITY = 20;
constexpr int32 Y_REAL_TIME_DISPLAY_PRIORITY = 100;
constexpr int32 Y_URGENT_PRIORITY = 110;
constexpr int32 Y_REAL_TIME_PRIORITY = 120;

// A suspended thread and the creator's handle, or NULL; the id is stored when id is not NULL.
// A negative priority becomes Y_DISPLAY_PRIORITY.
YOLXX_EXPORT yol_thread *yol_create_thread(yol_thread_func function, int32 priority,
	void *argument, int64 *id);
// Adopts the calling thread; NULL when the kernel layer knows it already.
YOLXX_EXPORT yol_thread *yol_create_thread_by_current_thread(void);
// Another handle on the thread with that id, or NULL.
YOLXX_EXPORT yol_thread *yol_open_thread(int64 id);
// Releases the handle: 0, -1 (not a live handle), Y_BAD_VALUE. Deleting the last handle of a
// running thread from another thread waits for that thread to end.
YOLXX_EXPORT y_status_t yol_delete_thread(yol_thread *thread);
// 0 when it started the thread, -1 when it had started already, Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_resume_thread(yol_thread *thread);
// 0 with the exit status, -1, Y_TIMED_OUT, Y_WOULD_BLOCK or Y_BAD_VALUE. A thread not started
// yet is started; waiting for oneself warns and gives -1.
YOLXX_EXPORT y_status_t yol_wait_for_thread_etc(yol_thread *thread, int32 *status, uint32 flags,
	int64 timeout);
YOLXX_EXPORT y_status_t yol_wait_for_thread(yol_thread *thread, int32 *status);
// Adds a callback that runs when the calling thread ends: 0, -1, Y_NO_MEMORY, Y_BAD_VALUE.
YOLXX_EXPORT y_status_t yol_on_exit_thread(yol_thread_exit_callback callback, void *argument);
// Ends the calling thread after its callbacks; returns (with a warning) for a thread the kernel
// layer does not know.
YOLXX_EXPORT void yol_exit_thread(int32 status);
// Names the thread for the operating system, so that debuggers, top -H and crash reports show
// it: the first 15 bytes, cut before a split character. 0, -1 (the thread has ended), or
// Y_BAD_VALUE for a NULL handle or name.
YOLXX_EXPORT y_status_t yol_set_thread_name(yol_thread *thread, const char *name);
// The stored priority, or -1.
YOLXX_EXPORT int32 yol_get_thread_priority(yol_thread *thread);
// The previous stored priority, or -1.
YOLXX_EXPORT int32 yol_set_thread_priority(yol_thread *thread, int32 priority);
YOLXX_EXPORT int32 yol_get_thread_run_state(yol_thread *thread);
// 0 for a NULL handle.
YOLXX_EXPORT int64 yol_get_thread_id(yol_thread *thread);
YOLXX_EXPORT int64 yol_get_current_thread_id(void);
// 0 when the platform cannot tell.
YOLXX_EXPORT int64 yol_get_current_team_id(void);
