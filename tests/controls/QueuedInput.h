#pragma once
// Input straight into the window's queue, as the application forwards it, for the scroll and text
// tests on the recording engine: each helper posts, then waits (bounded) until the window is
// idle, so the next step sees what the message did.

#include <string.h>

#include <string>

#include <yolxx/app/Message.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/kernel/Time.h>

#include "controls/ControlTestUtil.h"

namespace control_test {

// The most derived class an archive names.
inline std::string
LastClass(const YMessage &archive)
{
	const char *cls = nullptr, *next = nullptr;
	for (int32 i = 0; archive.FindString("class", i, &next); i++)
		cls = next;
	return cls != nullptr ? cls : "";
}

class QueuedControls : public RecordingControls {
protected:
	// Window coordinates.
	void QPress(YPoint where, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
	{
		Post(event_test::Mouse(Y_MOUSE_DOWN, where, kWindowLeftTop, buttons));
	}
	void QMove(YPoint where, int32 buttons = Y_PRIMARY_MOUSE_BUTTON)
	{
		Post(event_test::Mouse(Y_MOUSE_MOVED, where, kWindowLeftTop, buttons));
	}
	void QRelease(YPoint where) { Post(event_test::Mouse(Y_MOUSE_UP, where, kWindowLeftTop)); }
	// A move without buttons, a press and a release at one point.
	void QClick(YPoint where)
	{
		QMove(where, 0);
		QPress(where);
		QRelease(where);
	}
	// A key message with its bytes (up to 3 byte fields) and modifiers.
	static YMessage KeyMessage(uint32 what, const char *bytes, int32 modifiers)
	{
		YMessage message(what);
		message.AddBool(Y_GUI_FIELD_FROM_GUI, true);
		message.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
		message.AddInt32(Y_GUI_FIELD_KEY, 0x26);
		message.AddInt32(Y_GUI_FIELD_MODIFIERS, modifiers);
		const size_t length = strlen(bytes);
		for (size_t i = 0; i < 3; i++)
			message.AddInt8(Y_GUI_FIELD_BYTE, (int8)(i < length ? bytes[i] : 0));
		message.AddString(Y_GUI_FIELD_BYTES, bytes);
		return message;
	}
	void QKeyDown(const char *bytes, int32 modifiers = 0)
	{
		Post(KeyMessage(Y_KEY_DOWN, bytes, modifiers));
	}
	void QKeyUp(const char *bytes, int32 modifiers = 0)
	{
		Post(KeyMessage(Y_KEY_UP, bytes, modifiers));
	}
	void QKey(const char *bytes, int32 modifiers = 0)
	{
		QKeyDown(bytes, modifiers);
		QKeyUp(bytes, modifiers);
	}
};

}	// namespace control_test
