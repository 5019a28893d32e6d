// The display mirror: starting and stopping it, the damage the screen reports, the thread that
// composes the damaged rectangles into the display's image and feeds the window's input back.

#include "platform/kit/Mirror.h"

#include <errno.h>
#include <math.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit/Canvas.h"
#include "platform/kit/KitTest.h"
#include "platform/kit/MirrorX11.h"
#include "platform/kit/VirtualScreen.h"

namespace yolkit {

namespace {

// Runs a thread that repaints an X11 window from a virtual screen, touching just the areas that
// changed. Each change comes in through the damage hook, is merged into a pending list under
// fLock, and an eventfd wakes the thread. The thread takes the list, composes and puts its
// rectangles, waits for the server, then publishes how many reports are now shown, which releases
// the waiters. The functions at the end keep one shared Mirror under sMirrorLock: Begin follows
// construction, and End has to come before destruction.
struct PixelRect {
	int32_t left, top, right, bottom;	// inclusive
	int64_t Area() const { return (int64_t)(right - left + 1) * (bottom - top + 1); }
	bool Contains(const PixelRect &r) const
	{
		return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
	}
	PixelRect Union(const PixelRect &r) const
	{
		return PixelRect{std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
			std::max(bottom, r.bottom)};
	}
};

// Past this many separate rectangles a round copies their bounding box.
constexpr size_t kMaxRects = 16;

class Mirror {
public:
	Mirror(detail::VirtualScreen &screen, std::unique_ptr<detail::X11Display> display,
		const char *name, int wake, int32_t width, int32_t height)
		: fScreen(screen), fDisplay(std::move(display)), fName(name), fWake(wake), fWidth(width),
		  fHeight(height)
	{
	}

	// After Begin, End must have run first: destroying a std::thread that is still joinable
	// terminates the process.
	~Mirror() { close(fWake); }

	void Begin()
	{
		// Read before the thread starts, because fDisplay belongs to the thread from then on and
		// is gone once it ends.
		fWindow = fDisplay->WindowId();
		fShared = fDisplay->SharedMemory();
		fScreen.SetDamageHook(&Mirror::Damage, this);
		// Reports the whole screen so the first round paints everything. The hook is already set,
		// so a change made in between is noted too.
		Damage(this, BRect(0, 0, (float)fWidth - 1, (float)fHeight - 1));
		fThread = std::thread([this] { _Run(); });
	}

	void End()
	{
		// The flag has to be set before the wake: otherwise the thread could drain the wake, find
		// fStop still false and sleep in poll for good.
		fScreen.SetDamageHook(NULL, NULL);
		{
			std::lock_guard<std::mutex> guard(fLock);
			fStop = true;
		}
		_Wake();
		if (fThread.get_id() == std::this_thread::get_id())
			fThread.detach();	// the process is ending on the mirror's own thread
		else if (fThread.joinable())
			fThread.join();
	}

	// The screen's hook (screen lock held): notes the rectangle and wakes the thread.
	static void Damage(void *cookie, BRect rect)
	{
		Mirror *self = static_cast<Mirror *>(cookie);
		if (!rect.IsValid())
			return;
		// Rounds outwards, then clamps to the screen: at width 100, -3.5 to 99.5 becomes 0 to 99.
		// A rectangle wholly outside, such as 120 to 130, comes out as 120 to 99 and is dropped
		// below.
		PixelRect r{std::max(0, (int32_t)floorf(rect.left)), std::max(0, (int32_t)floorf(rect.top)),
			std::min(self->fWidth - 1, (int32_t)ceilf(rect.right)),
			std::min(self->fHeight - 1, (int32_t)ceilf(rect.bottom))};
		if (r.left > r.right || r.top > r.bottom)
			return;
		bool wake;
		{
			std::lock_guard<std::mutex> guard(self->fLock);
			self->_Note(r);
			// Counted even when _Note drops the rectangle as covered, and under the same lock, so
			// a count taken together with the list matches what the list covers.
			self->fDamaged++;
			// A burst of reports costs one write: fSignalled stays true until the thread takes the
			// list.
			wake = !self->fSignalled;
			self->fSignalled = true;
		}
		if (wake)
			self->_Wake();
	}

	bool Ended()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fEnded;
	}

	bool WaitShown(bigtime_t timeout)
	{
		std::unique_lock<std::mutex> guard(fLock);
		// The target is fixed at the call, so later changes cannot prolong the wait: with 7
		// reports now, fShown reaching 7 is enough even if fDamaged is 12 by then.
		const uint64_t target = fDamaged;
		return fShownChanged.wait_for(guard, std::chrono::microseconds(timeout),
				   [&] { return fEnded || fShown >= target; })
			&& !fEnded;
	}

	mirror::Info Info()
	{
		std::lock_guard<std::mutex> guard(fLock);
		mirror::Info info;
		info.running = !fEnded;
		info.sharedMemory = fShared;
		info.window = fWindow;
		info.width = fWidth;
		info.height = fHeight;
		info.frames = fFrames;
		info.rects = fRects;
		info.pixels = fPixels;
		return info;
	}

private:
	// Under fLock.
	void _Note(const PixelRect &r)
	{
		// No pending rectangle contains another, though they may overlap. The 17th separate one
		// collapses the list into a single bounding box, which can also take in unchanged pixels.
		for (const PixelRect &have : fPending) {
			if (have.Contains(r))
				return;
		}
		fPending.erase(std::remove_if(fPending.begin(), fPending.end(),
						   [&](const PixelRect &have) { return r.Contains(have); }),
			fPending.end());
		fPending.push_back(r);
		if (fPending.size() > kMaxRects) {
			PixelRect all = fPending[0];
			for (const PixelRect &have : fPending)
				all = all.Union(have);
			fPending.assign(1, all);
		}
	}

	void _Wake()
	{
		// An eventfd takes eight-byte values and adds them up, so a single read clears several
		// wakes.
		const uint64_t one = 1;
		ssize_t written = write(fWake, &one, sizeof(one));
		(void)written;	// a full counter wakes the thread just as well
	}

	void _Run()
	{
		// A write to a server that died then fails (EPIPE) instead of ending the process.
		sigset_t pipe;
		sigemptyset(&pipe);
		sigaddset(&pipe, SIGPIPE);
		pthread_sigmask(SIG_BLOCK, &pipe, NULL);
		std::vector<PixelRect> rects;
		std::vector<detail::MirrorEvent> input;
		bool stopped = false;
		for (;;) {
			input.clear();
			// fLock is not held while input is fed, so a change that the input causes can enter
			// Damage from this very thread.
			fDisplay->Events(&input);
			for (const detail::MirrorEvent &e : input)
				_Feed(e);
			if (fDisplay->Lost())
				break;
			// Drained before the damage is taken, so a report after this point wakes us again.
			uint64_t count;
			// The descriptor is non-blocking: with no wake outstanding, as after a round started
			// by window input, this returns at once.
			ssize_t got = read(fWake, &count, sizeof(count));
			(void)got;
			uint64_t damaged;
			{
				std::lock_guard<std::mutex> guard(fLock);
				// rects is empty at this point, so the swap leaves fPending empty and reuses the
				// storage of both vectors.
				rects.swap(fPending);
				fPending.clear();
				damaged = fDamaged;
				fSignalled = false;
				stopped = fStop;
			}
			if (stopped)
				break;
			if (!rects.empty()) {
				_Show(rects);
				if (fDisplay->Lost())
					break;
				{
					std::lock_guard<std::mutex> guard(fLock);
					// Uses the count taken with the list, not the current one: if two reports
					// arrive while 5 are being shown, this stores 5 and a waiter for 7 keeps
					// waiting.
					fShown = damaged;
					fFrames++;
					fRects += (int64_t)rects.size();
					for (const PixelRect &r : rects)
						fPixels += r.Area();
				}
				fShownChanged.notify_all();
				rects.clear();
				continue;
			}
			// Syncing may have moved events from the socket into Xlib's queue, where poll cannot
			// see them, so they are handled before sleeping.
			if (fDisplay->Pending())
				continue;
			struct pollfd fds[2] = {{fDisplay->ConnectionFd(), POLLIN, 0}, {fWake, POLLIN, 0}};
			poll(fds, 2, -1);
		}
		// Still false only when the loop ended through a lost display. On a stop, End has already
		// removed the hook.
		if (!stopped) {
			fprintf(stderr,
				"yolkit: lost the display \"%s\" of the screen's mirror; the screen goes on "
				"headless\n",
				fName.c_str());
			fScreen.SetDamageHook(NULL, NULL);
		}
		// Closed here, on the thread that owns the connection, and before fEnded is set, so
		// whoever sees Ended finds the display already closed.
		fDisplay.reset();
		{
			std::lock_guard<std::mutex> guard(fLock);
			fEnded = true;
		}
		fShownChanged.notify_all();
	}

	// Composes each rectangle straight into the display's image and copies it to the window.
	void _Show(const std::vector<PixelRect> &rects)
	{
		// With shared memory the server reads the image itself, so an unfinished put, such as one
		// for an exposed area, must complete before the pixels change.
		fDisplay->BeginWrite();
		uint32_t *pixels = fDisplay->Pixels();
		const int32_t stride = fDisplay->Stride();
		for (const PixelRect &r : rects) {
			const int32_t w = r.right - r.left + 1, h = r.bottom - r.top + 1;
			// A view into the full image that keeps its stride: with stride 800, top 2 and left 10
			// it starts at pixel 1610.
			const Canvas part = {pixels + (size_t)r.top * (size_t)stride + (size_t)r.left, w, h,
				stride};
			fScreen.ComposeRect(part, r.left, r.top);
			fDisplay->Put(r.left, r.top, w, h);
		}
		// One round trip for all the rectangles; after it the server has processed the puts, which
		// _Run relies on when it counts them as shown.
		fDisplay->Sync();
	}

	// Input goes in exactly as the test interface injects it.
	void _Feed(const detail::MirrorEvent &e)
	{
		// Modifiers go in before the event they belong to, and only when they differ. A close
		// event carries none, so it must not reset them.
		if (e.kind != detail::MirrorEvent::kClose && e.modifiers != test::Modifiers())
			test::SetModifiers(e.modifiers);
		const BPoint where(e.x, e.y);
		switch (e.kind) {
		case detail::MirrorEvent::kMove:
			test::MouseMove(where);
			break;
		case detail::MirrorEvent::kDown:
			test::MouseDown(where, e.button, e.clicks);
			break;
		case detail::MirrorEvent::kUp:
			test::MouseUp(where, e.button);
			break;
		case detail::MirrorEvent::kKeyDown:
			test::KeyDown(e.key);
			break;
		case detail::MirrorEvent::kKeyUp:
			test::KeyUp(e.key);
			break;
		case detail::MirrorEvent::kText:
			test::Type(e.text);
			break;
		case detail::MirrorEvent::kClose:
			// Closing the screen's window is the user closing each window on it.
			for (const test::WindowInfo &w : test::Windows()) {
				if (w.visible)
					test::UserClose(w.id);
			}
			break;
		}
	}

	detail::VirtualScreen &fScreen;
	std::unique_ptr<detail::X11Display> fDisplay;	// the thread's, once it runs
	const std::string fName;
	const int fWake;	// an eventfd
	const int32_t fWidth, fHeight;
	uint64_t fWindow = 0;
	bool fShared = false;
	std::thread fThread;

	std::mutex fLock;
	std::condition_variable fShownChanged;
	std::vector<PixelRect> fPending;
	uint64_t fDamaged = 0;	// reports so far
	uint64_t fShown = 0;	// reports on the display
	bool fSignalled = false;
	bool fStop = false;
	bool fEnded = false;
	int64_t fFrames = 0, fRects = 0, fPixels = 0;
};

// Held by Stop through the join, so a query may wait here until the mirror's thread has finished.
std::mutex sMirrorLock;
std::shared_ptr<Mirror> sMirror;	// the running or last mirror

void stop_at_exit()
{
	mirror::Stop();
}

// Under sMirrorLock.
bool start(detail::VirtualScreen &screen, const char *name)
{
	// A running mirror is kept even when another display is named.
	if (sMirror && !sMirror->Ended())
		return true;
	if (sMirror) {
		// After a loss the thread has finished but is still joinable; End joins it before the
		// object is released.
		sMirror->End();
		sMirror.reset();
	}
	if (name == NULL || *name == '\0') {
		fprintf(stderr,
			"yolkit: no display to mirror the screen on (DISPLAY is not set); the screen stays "
			"headless\n");
		return false;
	}
	const BRect frame = screen.ScreenFrame();
	const int32_t width = frame.IntegerWidth() + 1, height = frame.IntegerHeight() + 1;
	std::string why;
	std::unique_ptr<detail::X11Display> display =
		detail::X11Display::Open(name, width, height, &why);
	int wake = display ? eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
	if (display && wake < 0)
		why = std::string("no eventfd: ") + strerror(errno);
	if (!display || wake < 0) {
		display.reset();
		fprintf(stderr,
			"yolkit: cannot mirror the screen on display \"%s\": %s; the screen stays headless\n",
			name, why.c_str());
		return false;
	}
	// The static's initialiser runs once, so restarting the mirror does not register the exit
	// handler again.
	static bool sAtExit = (atexit(stop_at_exit), true);
	(void)sAtExit;
	sMirror = std::make_shared<Mirror>(screen, std::move(display), name, wake, width, height);
	sMirror->Begin();
	return true;
}

// The returned copy keeps the Mirror alive after Stop drops its own, and lets WaitShown sleep
// without holding sMirrorLock.
std::shared_ptr<Mirror> current()
{
	std::lock_guard<std::mutex> guard(sMirrorLock);
	return sMirror;
}

}  // namespace

namespace detail {

void start_mirror_from_environment(VirtualScreen &screen)
{
	// secure_getenv gives NULL in a privileged (set-user-ID) process, which leaves the mirror off.
	const char *setting = secure_getenv("YOLXX_DISPLAY");
	if (setting == NULL || *setting == '\0' || strcmp(setting, "0") == 0)
		return;
	if (strcmp(setting, "1") != 0) {
		fprintf(stderr, "yolkit: YOLXX_DISPLAY is \"%s\", neither 0 nor 1; the screen stays "
						"headless\n",
			setting);
		return;
	}
	std::lock_guard<std::mutex> guard(sMirrorLock);
	start(screen, secure_getenv("DISPLAY"));
}

}  // namespace detail

namespace mirror {

bool Start(const char *display)
{
	// Fetched before locking: the screen's first use can itself start the mirror and take
	// sMirrorLock, which is not recursive.
	detail::VirtualScreen &screen = detail::VirtualScreen::Get();
	std::lock_guard<std::mutex> guard(sMirrorLock);
	return start(screen, display != NULL ? display : secure_getenv("DISPLAY"));
}

void Stop()
{
	std::lock_guard<std::mutex> guard(sMirrorLock);
	if (sMirror) {
		sMirror->End();
		sMirror.reset();
	}
}

bool Running()
{
	std::shared_ptr<Mirror> m = current();
	return m && !m->Ended();
}

bool WaitShown(bigtime_t timeout)
{
	std::shared_ptr<Mirror> m = current();
	return m && m->WaitShown(timeout);
}

Info GetInfo()
{
	std::shared_ptr<Mirror> m = current();
	return m ? m->Info() : Info();
}

}  // namespace mirror
}  // namespace yolkit
