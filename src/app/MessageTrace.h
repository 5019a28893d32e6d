#pragma once
// Where each posted message ends, told to a hook that tests install to account for every post.
// Internal; without a hook each point costs one load and a branch not taken.

#include <atomic>

class YMessage;

enum yol_message_fate {
	YOL_MESSAGE_QUEUED = 0,			// a post appended it (the post then returns 0)
	YOL_MESSAGE_DISPATCHED,			// handed to DispatchMessage
	YOL_MESSAGE_FILTERED,			// a filter skipped it
	YOL_MESSAGE_DROPPED,			// its target failed the checks of the looper
	YOL_MESSAGE_DELETED_WITH_QUEUE	// still queued when its queue was deleted
};

typedef void (*yol_message_trace_hook)(yol_message_fate fate, const YMessage *message);

extern std::atomic<yol_message_trace_hook> yol_message_trace;

inline void
yol_trace_message(yol_message_fate fate, const YMessage *message)
{
	yol_message_trace_hook hook = yol_message_trace.load(std::memory_order_acquire);
	if (__builtin_expect(hook != nullptr, 0))
		hook(fate, message);
}
