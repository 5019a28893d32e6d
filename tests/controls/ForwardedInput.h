#pragma once
// Input injected through the application reaches a window only once the application has
// forwarded it: the window's idle wait alone can come first. This waits for both.

#include <yolxx/app/Application.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/interface/Window.h>

#include "common/Wait.h"
#include "interface/InterfaceTestUtil.h"

namespace control_test {

// The application has nothing left (seen with it locked, so not within a dispatch), then the
// window is idle; false when the deadline passes first.
inline bool
SettleForwarded(YApplication *app, YWindow *window)
{
	bool forwarded = test_wait::WaitUntil([&] {
		if (app->LockWithTimeout(10000) != Y_OK)
			return false;
		bool empty = false;
		if (app->MessageQueue()->Lock()) {
			empty = app->MessageQueue()->IsEmpty();
			app->MessageQueue()->Unlock();
		}
		app->Unlock();
		return empty;
	});
	return forwarded && interface_test::WaitForIdle(window);
}

}	// namespace control_test
