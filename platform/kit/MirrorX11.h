#pragma once
// The display mirror's X11 side: Xlib (and the shared-memory extension from libXext) loaded at
// run time, one connection with one window the size of the screen, an image of the screen's
// pixels that the window shows, and the window's events turned into the screen's input terms
// (key codes of the kit's key map, its modifiers and buttons). Private to the mirror; Xlib's
// headers stay in the .cpp, where their macros meet no kit names.
//
// Threads: made by whoever starts the mirror, then used by the mirror's thread alone.
// Lost: the server went away or the connection broke. Xlib then calls the display's exit hook,
// which only marks it (the process goes on); from then on nothing is sent and the destructor
// only frees what is local.

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace yolkit {
namespace detail {

// One piece of user input from the window, in the screen's terms.
struct MirrorEvent {
	enum Kind { kMove, kDown, kUp, kKeyDown, kKeyUp, kText, kClose };
	Kind kind = kMove;
	float x = 0, y = 0;		// kMove, kDown, kUp: screen coordinates
	uint32_t button = 0;	// kDown, kUp: B_PRIMARY_MOUSE_BUTTON, ...
	int32_t clicks = 1;		// kDown
	int32_t key = 0;		// kKeyDown, kKeyUp: a key code of the kit's key map
	char text[8] = {};		// kText: one UTF-8 character the key map has no key for
	uint32_t modifiers = 0;	// what the modifiers are with this event
};

class X11Display {
public:
	// A connection to `name` with a mapped window of width x height; NULL with the reason in
	// `why` when the display cannot be used.
	static std::unique_ptr<X11Display> Open(const char *name, int32_t width, int32_t height,
		std::string *why);
	~X11Display();

	X11Display(const X11Display &) = delete;
	X11Display &operator=(const X11Display &) = delete;

	// The image's pixels, 0xAARRGGBB (alpha ignored), rows of Stride() pixels. Written only after
	// BeginWrite.
	uint32_t *Pixels() const;
	int32_t Stride() const;
	bool SharedMemory() const;
	uint64_t WindowId() const;
	int ConnectionFd() const;
	bool Lost() const;

	// Waits until the server has read every rectangle put so far (shared memory is read late).
	void BeginWrite();
	// Copies a rectangle of the image to the window (coordinates are the same in both).
	void Put(int32_t x, int32_t y, int32_t width, int32_t height);
	// Waits until the server has done everything asked.
	void Sync();
	// Reads what arrived and handles it: exposed parts of the window are put again from the image,
	// input is appended to `input`.
	void Events(std::vector<MirrorEvent> *input);
	// True while events wait in Xlib's queue (read during a Sync, say).
	bool Pending();

	struct State;

private:
	explicit X11Display(std::unique_ptr<State> state);
	void _Input(const void *event, std::vector<MirrorEvent> *input);

	std::unique_ptr<State> fState;
};

}  // namespace detail
}  // namespace yolkit
