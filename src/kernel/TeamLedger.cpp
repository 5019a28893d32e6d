// Team shares of shared counters, and their reaping when a process has died.

#include "kernel/TeamLedger.h"

#include <yolxx/kernel/Time.h>

#include "platform/kernel/Kernel.h"

namespace pk = platform::kernel;
using yol_shared::TeamLedger;
using yol_shared::TeamShare;

namespace {

// How often a process looks at the others without being asked to.
constexpr y_bigtime_t kLookInterval = 100000;

static_assert(yol_shared::kTeamShares >= pk::kMaxTeams, "a share for every process");

// The shares in use lie below this; shared memory may hold anything, so it is kept in range.
int32 used_of(const TeamLedger *ledger)
{
	int32 used = ledger->used.Get();
	if (used < 0)
		return 0;
	return used > yol_shared::kTeamShares ? yol_shared::kTeamShares : used;
}

// Frees the share, and the free shares at the end of the used ones.
void free_share(TeamLedger *ledger, TeamShare *share)
{
	// A team of 0 marks the entry free. One in the middle stays as a hole until new_share hands it
	// out again.
	share->team.Set(0);
	share->count.Set(0);
	int32 used = used_of(ledger);
	// Only free entries at the top are trimmed: with 5 in use and entries 3 and 4 free, used
	// becomes 3.
	while (used > 0 && ledger->shares[used - 1].team.Get() == 0)
		used--;
	ledger->used.Set(used);
}

TeamShare *find_share(TeamLedger *ledger, int32 team, int32 kind)
{
	int32 used = used_of(ledger);
	for (int32 i = 0; i < used; i++) {
		TeamShare &share = ledger->shares[i];
		if (share.team.Get() == team && share.kind.Get() == kind)
			return &share;
	}
	return NULL;
}

TeamShare *new_share(TeamLedger *ledger)
{
	int32 used = used_of(ledger);
	for (int32 i = 0; i < used; i++) {
		if (ledger->shares[i].team.Get() == 0)
			return &ledger->shares[i];
	}
	if (used == yol_shared::kTeamShares)
		return NULL;
	// The entry counts as free until the caller sets its team, so both steps belong under one hold
	// of the lock.
	ledger->used.Set(used + 1);
	return &ledger->shares[used];
}

}  // namespace

void yol_ledger_add(TeamLedger *ledger, int32 kind, int64 delta)
{
	int32 me = pk::current_team();
	TeamShare *share = find_share(ledger, me, kind);
	if (share == NULL) {
		// Without a share there is nothing to take from, so only a positive delta opens one.
		if (delta <= 0)
			return;
		share = new_share(ledger);
		if (share == NULL)
			return;
		share->team.Set(me);
		share->kind.Set(kind);
		share->count.Set(0);
	}
	int64 count = share->count.Get();
	// A share is kept only while its count is positive: 2 with a delta of -2 gives 0 and frees the
	// entry. An overflowed sum is not stored either.
	if (__builtin_add_overflow(count, delta, &count) || count <= 0) {
		free_share(ledger, share);
		return;
	}
	share->count.Set(count);
}

bool yol_ledger_reap(TeamLedger *ledger, bool force, yol_ledger_drop drop, void *context)
{
	if (!yol_ledger_has_others(ledger))
		return false;
	y_bigtime_t now = yol_real_time_clock_usecs();
	y_bigtime_t last = ledger->lastLook.Get();
	// If the clock was set back, now is below last and the look goes ahead instead of waiting for
	// the clock to catch up.
	if (!force && now >= last && now - last < kLookInterval)
		return false;
	ledger->lastLook.Set(now);
	int32 me = pk::current_team();
	bool dropped = false;
	// Running downwards keeps the index valid while free_share lowers used.
	for (int32 i = used_of(ledger) - 1; i >= 0; i--) {
		TeamShare &share = ledger->shares[i];
		int32 team = share.team.Get();
		// A negative team can only be damaged memory, so it is reaped without asking the platform.
		if (team == 0 || team == me || (team > 0 && pk::is_team_alive(team)))
			continue;
		// Read before free_share, which clears the count.
		int64 count = share.count.Get();
		int32 kind = share.kind.Get();
		free_share(ledger, &share);
		if (count > 0)
			drop(context, kind, count);
		dropped = true;
	}
	return dropped;
}

bool yol_ledger_has_others(const TeamLedger *ledger)
{
	int32 me = pk::current_team();
	int32 used = used_of(ledger);
	for (int32 i = 0; i < used; i++) {
		int32 team = ledger->shares[i].team.Get();
		if (team != 0 && team != me)
			return true;
	}
	return false;
}

int64 yol_ledger_subtract(int64 counter, int64 amount)
{
	int64 result;
	// 3 - 5 gives 0, and so does an overflow.
	if (__builtin_sub_overflow(counter, amount, &result) || result < 0)
		return 0;
	return result;
}
