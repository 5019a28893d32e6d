// System information of the platform stand-in.

#include <string.h>
#include <unistd.h>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/Table.h"

namespace platform {
namespace kernel {

status_t get_system_info(system_info *info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	memset(info, 0, sizeof(*info));
	info->boot_time = boot_time();
	static const long sCpus = sysconf(_SC_NPROCESSORS_ONLN);
	info->cpu_count = sCpus > 0 ? (int32_t)sCpus : 1;
	info->max_sems = kMaxSharedSems;
	info->max_ports = kMaxPorts;
	info->max_threads = 0x7fffffff;
	info->max_teams = kMaxTeams;
	info->max_areas = kMaxAreas;
	info->page_size = B_PAGE_SIZE;
	// The counts are those of the shared table, and only once this process uses it: asking for
	// the boot time must not make a process join.
	Table *t = table_directory() != NULL ? table() : NULL;
	if (t != NULL) {
		lock_table();
		for (int32_t i = 0; i < kMaxSharedSems; i++)
			info->used_sems += (t->sems[i].word.load(std::memory_order_relaxed) >> 53) != 0;
		for (int32_t i = 0; i < kMaxPorts; i++)
			info->used_ports += t->ports[i].id.load(std::memory_order_relaxed) != 0;
		for (int32_t i = 0; i < kMaxTeams; i++)
			info->used_teams += t->teams[i].team.load(std::memory_order_relaxed) != 0;
		for (int32_t i = 0; i < kMaxAreas; i++)
			info->used_areas += t->areas[i].id.load(std::memory_order_relaxed) != 0;
		unlock_table();
	}
	return B_OK;
}

}  // namespace kernel
}  // namespace platform
