// The test interface over the virtual screen, the clipboards, Sync and the fault hooks.

#include "platform/kit/KitTest.h"

#include "platform/kit/Screenshot.h"

#include <string.h>

#include "platform/kit/Faults.h"
#include "platform/kit/LooperCore.h"
#include "platform/kit/Message.h"
#include "platform/kit/VirtualScreen.h"

namespace yolkit {

namespace detail {
// ClipboardStore stays an incomplete type here, so this code can only hand the pointer from
// clipboard_store to the other two functions. The signatures must be kept equal to the
// definitions: a changed parameter shows up only at link time, and a changed return type may not
// show up at all.
struct ClipboardStore;
ClipboardStore *clipboard_store(const char *name);
void read_clipboard(ClipboardStore *store, BMessage *data, uint32_t *count);
uint32_t publish_clipboard(ClipboardStore *store, const BMessage &data, const std::string &name);
}  // namespace detail

namespace test {

namespace {

detail::VirtualScreen &screen()
{
	return detail::VirtualScreen::Get();
}

WindowInfo info_of(const detail::WindowState &s)
{
	// The values are matched to WindowInfo by position. Neighbouring fields often share a type
	// (five bools, four floats), so a new order in the struct would compile and swap values
	// silently; change both together.
	return WindowInfo{s.id, s.frame, s.look, s.feel, s.flags, s.workspaces, s.title, s.hidden,
		s.minimized, s.active, s.front, s.visible, s.thread, s.minWidth, s.maxWidth, s.minHeight,
		s.maxHeight};
}

}  // namespace

void MouseMove(BPoint where)
{
	screen().MouseMove(where);
}

void MouseDown(BPoint where, uint32_t button, int32_t clicks)
{
	screen().MouseDown(where, button, clicks);
}

void MouseUp(BPoint where, uint32_t button)
{
	screen().MouseUp(where, button);
}

void Click(BPoint where, uint32_t button)
{
	// The order matters: the pointer is at the place before the button goes down, and the release
	// comes from the same place as the press.
	MouseMove(where);
	MouseDown(where, button);
	MouseUp(where, button);
}

void KeyDown(int32_t key)
{
	screen().Key(true, key);
}

void KeyUp(int32_t key)
{
	screen().Key(false, key);
}

void Key(int32_t key)
{
	KeyDown(key);
	KeyUp(key);
}

void Type(const char *utf8)
{
	screen().Text(utf8);
}

void SetModifiers(uint32_t modifiers)
{
	screen().SetModifiers(modifiers);
}

bool UserClose(int32_t window)
{
	return screen().UserClose(window);
}

bool UserMove(int32_t window, BPoint where)
{
	return screen().UserMove(window, where);
}

bool UserResize(int32_t window, float width, float height)
{
	return screen().UserResize(window, width, height);
}

bool UserMinimize(int32_t window, bool minimize)
{
	return screen().UserMinimize(window, minimize);
}

bool UserActivate(int32_t window)
{
	return screen().UserActivate(window);
}

bool UserSetWorkspaces(int32_t window, uint32_t workspaces)
{
	return screen().UserSetWorkspaces(window, workspaces);
}

void UserSwitchWorkspace(int32_t workspace)
{
	screen().SwitchWorkspace(workspace);
}

bool Expose(int32_t window, BRect rect)
{
	return screen().Expose(window, rect);
}

int32_t IdOf(const BWindow *window)
{
	return screen().IdOf(window);
}

std::vector<WindowInfo> Windows()
{
	std::vector<WindowInfo> list;
	for (const detail::WindowState &s : screen().Windows())
		list.push_back(info_of(s));
	return list;
}

// A NULL info only asks whether the window exists. When no id matches, info is left as it was.
bool Window(int32_t window, WindowInfo *info)
{
	for (const detail::WindowState &s : screen().Windows()) {
		if (s.id == window) {
			if (info != NULL)
				*info = info_of(s);
			return true;
		}
	}
	return false;
}

int32_t CountWindows()
{
	return (int32_t)screen().Windows().size();
}

int32_t QueuedMessages(int32_t window)
{
	// Each entry pairs a looper core (first) with its window (second). The core's mutex is held
	// while the size is read, because other threads post to and pop from the same queue. The
	// result 0 stands both for an empty queue and for an unknown id.
	for (auto &entry : screen().WindowsInOrder()) {
		if (screen().IdOf(entry.second) == window) {
			std::lock_guard<std::mutex> guard(entry.first->m);
			return (int32_t)entry.first->queue.size();
		}
	}
	return 0;
}

int32_t ActiveWindow()
{
	return screen().ActiveWindow();
}

int32_t FrontWindow()
{
	for (const detail::WindowState &s : screen().Windows()) {
		if (s.front)
			return s.id;
	}
	// No window is marked as front, for instance when there are none.
	return 0;
}

int32_t PointerGrab()
{
	return screen().PointerGrab();
}

int32_t KeyboardGrab()
{
	return screen().KeyboardGrab();
}

BPoint Pointer()
{
	BPoint where;
	screen().GetPointer(&where, NULL);
	return where;
}

uint32_t Buttons()
{
	uint32_t buttons;
	screen().GetPointer(NULL, &buttons);
	return buttons;
}

uint32_t Modifiers()
{
	return screen().Modifiers();
}

int32_t CurrentWorkspace()
{
	return screen().CurrentWorkspace();
}

bool CursorShown()
{
	return screen().CursorShown();
}

bool CursorData(uint8_t data[B_CURSOR_DATA_SIZE])
{
	return screen().CursorData(data);
}

std::string ClipboardText(const char *name)
{
	BMessage data;
	detail::read_clipboard(detail::clipboard_store(name), &data, NULL);
	const void *bytes;
	ssize_t size;
	// A clipboard without text and one holding an empty text both give an empty string;
	// ClipboardCount can tell whether something was committed.
	if (data.FindData("text/plain", B_MIME_TYPE, &bytes, &size) != B_OK)
		return std::string();
	// The length comes from the field and not from a terminator, so zero bytes inside the data are
	// kept.
	return std::string(static_cast<const char *>(bytes), (size_t)size);
}

uint32_t ClipboardCount(const char *name)
{
	uint32_t count;
	detail::read_clipboard(detail::clipboard_store(name), NULL, &count);
	return count;
}

void SetClipboardText(const char *text, const char *name)
{
	BMessage data;
	// A NULL text publishes a message without a text field. The terminator is not part of the
	// data: "abc" is stored as 3 bytes.
	if (text != NULL)
		data.AddData("text/plain", B_MIME_TYPE, text, (ssize_t)strlen(text));
	// The name is replaced when NULL because the parameter is a std::string, which must not be
	// built from a null pointer.
	detail::publish_clipboard(detail::clipboard_store(name), data, name != NULL ? name : "system");
}

std::vector<ScreenLogEntry> ScreenLog()
{
	return screen().Log();
}

void ClearScreenLog()
{
	screen().ClearLog();
}

int32_t CountScreenOps(screen_op op, int32_t window, const BRect *rect)
{
	int32_t n = 0;
	for (const ScreenLogEntry &e : screen().Log()) {
		// The rect has to be equal, not merely overlapping. With three entries of one op, for
		// windows 4, 4 and 7, and no rect given, window 0 counts 3, window 4 counts 2 and window 5
		// counts 0.
		if (e.op == op && (window == 0 || e.window == window) && (rect == NULL || e.rect == *rect))
			n++;
	}
	return n;
}

Screenshot TakeScreenshot()
{
	Screenshot shot;
	shot.pixels = screen().Compose(&shot.width, &shot.height);
	return shot;
}

status_t WriteScreenshotPng(const char *path)
{
	Screenshot shot = TakeScreenshot();
	// The canvas only points into shot's pixels, so shot must live until WritePng returns. The
	// width is given twice because the rows follow one another without padding, as Screenshot::At
	// also assumes.
	const Canvas canvas = {shot.pixels.data(), shot.width, shot.height, shot.width};
	return WritePng(path, canvas);
}

void SetDesktopColor(rgb_color color)
{
	screen().SetDesktopColor(color);
}

bool Sync(bigtime_t timeout)
{
	// The relative time-out becomes a fixed point in time, so the many short waits inside
	// wait_all_idle cannot stretch it. A time-out of 0 ends after one round, while success takes
	// two, so it gives false even when everything is idle.
	bigtime_t deadline = platform::kernel::real_time_clock_usecs() + timeout;
	return detail::wait_all_idle(deadline);
}

void FailApplicationStart(int32_t times)
{
	detail::arm_fault(detail::Fault::kApplicationStart, times);
}

void FailWindowCreation(int32_t times)
{
	detail::arm_fault(detail::Fault::kWindowCreate, times);
}

void RefuseEventMasks(int32_t times)
{
	detail::arm_fault(detail::Fault::kEventMask, times);
}

void SendFromOtherTeam(int32_t times)
{
	detail::arm_fault(detail::Fault::kRemoteSource, times);
}

void SetBitmapByteLimit(size_t bytes)
{
	detail::set_bitmap_byte_limit(bytes);
}

int64_t LiveMessages()
{
	return BMessage::LiveCount();
}

int32_t LiveWindows()
{
	// Counts the same list of cores and windows that QueuedMessages walks.
	return (int32_t)screen().WindowsInOrder().size();
}

void Reset()
{
	screen().Reset();
	// Arming with 0 disarms. The loop covers each value below kCount, so a new fault is reset too
	// as long as it is placed before kCount and the values have no gaps.
	for (int32_t f = 0; f < (int32_t)detail::Fault::kCount; f++)
		detail::arm_fault((detail::Fault)f, 0);
	detail::set_bitmap_byte_limit(0);
}

}  // namespace test
}  // namespace yolkit
