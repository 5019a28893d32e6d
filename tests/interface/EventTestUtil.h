#pragma once
// Helpers of the event tests: views and windows that write their event hooks into one log, and
// the GUI event messages as an engine makes them.

#include <stdio.h>
#include <string.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Time.h>

#include "interface/InterfaceTestUtil.h"

namespace event_test {

// Entries from any thread; waits are bounded.
class EventLog {
public:
	void Add(const std::string &entry)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fEntries.push_back(entry);
		fChanged.notify_all();
	}
	std::vector<std::string> Entries()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fEntries;
	}
	std::vector<std::string> Take()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<std::string> entries;
		entries.swap(fEntries);
		return entries;
	}
	// True once there are at least count entries.
	bool WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return test_wait::WaitUntil(fChanged, guard, [&] { return fEntries.size() >= count; });
	}
	// True once an entry equals text.
	bool WaitForEntry(const std::string &text)
	{
		std::unique_lock<std::mutex> guard(fLock);
		return test_wait::WaitUntil(fChanged, guard, [&] {
			for (const std::string &entry : fEntries) {
				if (entry == text)
					return true;
			}
			return false;
		});
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<std::string> fEntries;
};

inline std::string
PointText(YPoint point)
{
	char text[64];
	snprintf(text, sizeof(text), "%g,%g", (double)point.x, (double)point.y);
	return text;
}

// A view that logs "<name>.down(x,y)", "<name>.up(x,y)", "<name>.moved(x,y,transit)",
// "<name>.keydown(bytes,count)", "<name>.keyup(bytes,count)", "<name>.pulse",
// "<name>.resized(w,h)", "<name>.activated(0|1)", and runs an action after the hook when set.
class EventView : public YView {
public:
	using Action = std::function<void(EventView *)>;

	EventView(const char *name, EventLog *log, YRect frame, uint32 flags = 0,
		uint32 mode = Y_FOLLOW_NONE)
		: YView(frame, name, mode, flags), fLog(log) {}

	void MouseDown(YPoint where) override { Report("down(" + PointText(where) + ")", fOnDown); }
	void MouseUp(YPoint where) override { Report("up(" + PointText(where) + ")", fOnUp); }
	void MouseMoved(YPoint where, uint32 transit, const YMessage *) override
	{
		Report("moved(" + PointText(where) + "," + std::to_string(transit) + ")", fOnMoved);
	}
	void KeyDown(const char *bytes, int32 count) override
	{
		Report("keydown(" + std::string(bytes) + "," + std::to_string(count) + ")", fOnKey);
	}
	void KeyUp(const char *bytes, int32 count) override
	{
		Report("keyup(" + std::string(bytes) + "," + std::to_string(count) + ")", fOnKey);
	}
	void Pulse() override { Report("pulse", fOnPulse); }
	void FrameResized(float w, float h) override
	{
		Report("resized(" + PointText(YPoint(w, h)) + ")", nullptr);
	}
	void WindowActivated(bool active) override
	{
		Report(std::string("activated(") + (active ? "1" : "0") + ")", nullptr);
	}

	Action fOnDown, fOnUp, fOnMoved, fOnKey, fOnPulse;

private:
	void Report(const std::string &hook, const Action &action)
	{
		if (fLog != nullptr)
			fLog->Add(std::string(Name()) + "." + hook);
		if (action)
			action(this);
	}
	EventLog *fLog;
};

// A window that logs "window.moved(x,y)", "window.resized(w,h)", "window.activated(0|1)" and
// "window.workspaces(old,new)".
class EventWindow : public YWindow {
public:
	EventWindow(YRect frame, EventLog *log, uint32 flags = 0)
		: YWindow(frame, "events", Y_TITLED_WINDOW, flags), fLog(log) {}
	EventWindow(YRect frame, EventLog *log, y_window_feel feel)
		: YWindow(frame, "events", Y_TITLED_WINDOW_LOOK, feel, 0), fLog(log) {}

	void FrameMoved(YPoint where) override { fLog->Add("window.moved(" + PointText(where) + ")"); }
	void FrameResized(float w, float h) override
	{
		fLog->Add("window.resized(" + PointText(YPoint(w, h)) + ")");
	}
	void WindowActivated(bool active) override
	{
		fLog->Add(std::string("window.activated(") + (active ? "1" : "0") + ")");
	}
	void WorkspacesChanged(uint32 oldWorkspaces, uint32 newWorkspaces) override
	{
		fLog->Add("window.workspaces(" + std::to_string(oldWorkspaces) + ","
			+ std::to_string(newWorkspaces) + ")");
	}

private:
	EventLog *fLog;
};

// An input message as an engine makes it; screen is the window's left-top on the screen.
inline YMessage
Mouse(uint32 what, YPoint where, YPoint screen, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
{
	YMessage message(what);
	message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
	message.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
	if (what != Y_MOUSE_UP)
		message.AddInt32(Y_GUI_FIELD_BUTTONS, buttons);
	if (what == Y_MOUSE_DOWN)
		message.AddInt32(Y_GUI_FIELD_CLICKS, 1);
	message.AddPoint(Y_GUI_FIELD_WHERE, where);
	message.AddPoint(Y_GUI_FIELD_SCREEN_WHERE, where + screen);
	return message;
}

inline YMessage
Key(uint32 what, const char *bytes)
{
	YMessage message(what);
	message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
	message.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
	message.AddInt32(Y_GUI_FIELD_KEY, 0x26);
	message.AddInt32(Y_GUI_FIELD_MODIFIERS, 0);
	for (int i = 0; i < 3; i++)
		message.AddInt8(Y_GUI_FIELD_BYTE, (int8)bytes[i < (int)strlen(bytes) ? i : 0]);
	message.AddString(Y_GUI_FIELD_BYTES, bytes);
	return message;
}

// A window event as an engine makes it.
inline YMessage
WindowEvent(uint32 what, int64 when)
{
	YMessage message(what);
	message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
	message.AddInt64(Y_GUI_FIELD_WHEN, when);
	return message;
}

}	// namespace event_test
