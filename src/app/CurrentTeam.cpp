// The team id messages record: the kernel layer's, asked once per process (it is a costly call,
// and every message construction, copy and unflattening needs it).

#include "app/CurrentTeam.h"

#include <pthread.h>

#include <atomic>

#include <yolxx/kernel/Thread.h>

namespace {

std::atomic<int64> sTeam{0};

// A forked child is another team.
void
ForgetTeam()
{
	sTeam.store(0, std::memory_order_relaxed);
}

}	// namespace

int64
yol_message_current_team()
{
	int64 team = sTeam.load(std::memory_order_relaxed);
	if (team != 0)
		return team;
	static const int registered = pthread_atfork(NULL, NULL, ForgetTeam);
	(void)registered;
	team = yol_get_current_team_id();
	sTeam.store(team, std::memory_order_relaxed);
	return team;
}
