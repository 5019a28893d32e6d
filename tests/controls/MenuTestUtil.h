#pragma once
// Helpers of the menu tests: a looper that keeps what the menus send it, the idle wait that
// covers a window's proxied submenu windows and the application's queue, views of the menus'
// tracking state, and input posted to a window as the application forwards it.

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <yolxx/app/Application.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageQueue.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/Window.h>

#include "app/MessagingTestUtil.h"
#include "common/Wait.h"
#include "controls/ControlTestUtil.h"
#include "interface/EventTestUtil.h"

class YMenuInspector {
public:
	static int32 Selected(const YMenu *menu) { return menu->fSelectedIndex; }
	static int32 Pressed(const YMenu *menu) { return menu->fPressedIndex; }
	static int32 Marked(const YMenu *menu) { return menu->fMarkedIndex; }
	static bool SubmenuOpen(const YMenu *menu) { return menu->fSubmenuOpen; }
	static void SetSelected(YMenu *menu, int32 index) { menu->fSelectedIndex = index; }
	static void SetPressed(YMenu *menu, int32 index) { menu->fPressedIndex = index; }
};

class YMenuItemInspector {
public:
	static std::string ShortcutText(const YMenuItem *item)
	{
		return item->fShortcutText != NULL ? item->fShortcutText : "(none)";
	}
};

namespace menu_test {

using messaging_test::Code;
using messaging_test::Counter;
using control_test::ColorText;
using control_test::SameColor;

// A running looper that keeps a copy of every message it is sent.
class Keeper : public control_test::KeeperLooper {
public:
	Keeper() { Run(); }

	int64 Total() { return (int64)Messages().size(); }
	// True once at least count messages came.
	bool WaitForTotal(int64 count)
	{
		return test_wait::WaitUntil([&] { return Total() >= count; });
	}
	std::vector<uint32> Whats()
	{
		std::vector<uint32> whats;
		for (const YMessage &m : Messages())
			whats.push_back(m.what);
		return whats;
	}
	void Stop()
	{
		Lock();
		Quit();
	}
};

inline bool
QueueEmpty(YLooper *looper)
{
	YMessageQueue *queue = looper->MessageQueue();
	bool empty = false;
	if (queue != NULL && queue->Lock()) {
		empty = queue->IsEmpty();
		queue->Unlock();
	}
	return empty;
}

// The looper, its clients and theirs are all idle: queues empty, no window waiting for an update.
// The caller holds the lock they share.
inline bool
TreeIdleLocked(YLooper *looper)
{
	if (!QueueEmpty(looper))
		return false;
	if (YWindow *window = dynamic_cast<YWindow *>(looper)) {
		if (window->NeedsUpdate())
			return false;
	}
	const YList &clients = YLooperInspector::Clients(looper);
	for (int32 i = 0; i < clients.CountItems(); i++) {
		if (!TreeIdleLocked(static_cast<YLooper *>(clients.ItemAt(i))))
			return false;
	}
	return true;
}

// True once the window, every window it proxies (open submenus) and the application's queue are
// idle, seen twice in a row with the window locked and the extra check (the kit's Sync for the
// built-in engine) passing in between; false when the deadline passes first.
template <class Extra>
bool
WaitForTreeIdle(YWindow *window, Extra extra)
{
	int calm = 0;
	return test_wait::WaitUntil([&] {
		if (!extra())
			return false;
		bool idle = false;
		if (window->LockWithTimeout(10000) == Y_OK) {
			idle = TreeIdleLocked(window);
			window->Unlock();
		}
		idle = idle && (yol_app == NULL || QueueEmpty(yol_app));
		calm = idle ? calm + 1 : 0;
		return calm >= 2;
	});
}

inline bool
WaitForTreeIdle(YWindow *window)
{
	return WaitForTreeIdle(window, [] { return true; });
}

// Input as the application forwards it: posted to the window itself, which routes it.
inline void
PostMouse(YWindow *window, uint32 what, YPoint where, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
{
	YMessage message = event_test::Mouse(what, where, window->Frame().LeftTop(), buttons);
	window->PostMessage(&message, window);
}

inline void
Click(YWindow *window, YPoint where)
{
	PostMouse(window, Y_MOUSE_DOWN, where);
	PostMouse(window, Y_MOUSE_UP, where);
}

// A key-down and key-up of one byte.
inline void
PostKey(YWindow *window, char byte)
{
	const char bytes[2] = {byte, 0};
	YMessage down = event_test::Key(Y_KEY_DOWN, bytes);
	YMessage up = event_test::Key(Y_KEY_UP, bytes);
	window->PostMessage(&down, window);
	window->PostMessage(&up, window);
}

constexpr char kHome = 1, kEnd = 4, kEnter = 10, kEsc = 27, kLeft = 28, kRight = 29, kUp = 30,
			   kDown = 31, kSpace = 32;

}	// namespace menu_test
