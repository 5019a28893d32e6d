#pragma once
// Shares of the counters of a named semaphore or port held by each process, so that what a
// process killed while it waited or held handles had added is taken off again by the others. The
// caller holds the lock that guards the counters of that kind (the ledger's own words are guarded
// by the same lock).

#include "kernel/SharedLayout.h"

// This process's share of kind changes by delta (an add with no free entry left goes unrecorded).
void yol_ledger_add(yol_shared::TeamLedger *ledger, int32 kind, int64 delta);

// Takes the shares of dead processes off their counters: drop(context, kind, count) for each.
// Without force it looks only when the last look is some time ago. True when anything was dropped.
typedef void (*yol_ledger_drop)(void *context, int32 kind, int64 count);
bool yol_ledger_reap(yol_shared::TeamLedger *ledger, bool force, yol_ledger_drop drop,
	void *context);

// Whether another process has a share recorded.
bool yol_ledger_has_others(const yol_shared::TeamLedger *ledger);

// counter - amount, floored at 0 (counters from shared memory may hold anything).
int64 yol_ledger_subtract(int64 counter, int64 amount);
