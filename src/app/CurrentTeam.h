#pragma once
// The calling process's team id, as messages record it.

#include <yolxx/support/SupportDefs.h>

int64 yol_message_current_team();
