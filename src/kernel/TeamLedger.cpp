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

TeamShare *find_share(TeamLedger *ledger, int32 team, int32 kind)
{
	for (int32 i = 0; i < yol_shared::kTeamShares; i++) {
		TeamShare &share = ledger->shares[i];
		if (share.team.Get() == team && share.kind.Get() == kind)
			return &share;
	}
	return NULL;
}

}  // namespace

void yol_ledger_add(TeamLedger *ledger, int32 kind, int64 delta)
{
	int32 me = pk::current_team();
	TeamShare *share = find_share(ledger, me, kind);
	if (share == NULL) {
		if (delta <= 0)
			return;
		for (int32 i = 0; share == NULL && i < yol_shared::kTeamShares; i++) {
			if (ledger->shares[i].team.Get() == 0)
				share = &ledger->shares[i];
		}
		if (share == NULL)
			return;
		share->team.Set(me);
		share->kind.Set(kind);
		share->count.Set(0);
	}
	int64 count = share->count.Get();
	if (__builtin_add_overflow(count, delta, &count) || count <= 0) {
		share->team.Set(0);
		share->count.Set(0);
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
	if (!force && now >= last && now - last < kLookInterval)
		return false;
	ledger->lastLook.Set(now);
	int32 me = pk::current_team();
	bool dropped = false;
	for (int32 i = 0; i < yol_shared::kTeamShares; i++) {
		TeamShare &share = ledger->shares[i];
		int32 team = share.team.Get();
		if (team == 0 || team == me || (team > 0 && pk::is_team_alive(team)))
			continue;
		int64 count = share.count.Get();
		share.team.Set(0);
		share.count.Set(0);
		if (count > 0)
			drop(context, share.kind.Get(), count);
		dropped = true;
	}
	return dropped;
}

bool yol_ledger_has_others(const TeamLedger *ledger)
{
	int32 me = pk::current_team();
	for (int32 i = 0; i < yol_shared::kTeamShares; i++) {
		int32 team = ledger->shares[i].team.Get();
		if (team != 0 && team != me)
			return true;
	}
	return false;
}

int64 yol_ledger_subtract(int64 counter, int64 amount)
{
	int64 result;
	if (__builtin_sub_overflow(counter, amount, &result) || result < 0)
		return 0;
	return result;
}
