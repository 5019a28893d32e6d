// The display mirror's X11 side: Xlib and libXext found at run time, the connection, the window,
// the image (shared memory or plain), the error hooks and the translation of the window's input.

#include "platform/kit/MirrorX11.h"

// Kit names first: Xlib's macros (Expose, Status, None, ...) would rewrite them.
#include "platform/kit/InterfaceDefs.h"

#if YOLKIT_HAVE_X11

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <mutex>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XShm.h>

namespace yolkit {
namespace detail {

namespace {

// The calls the mirror makes, found in libX11 and libXext once, when the first mirror starts.
// The libraries stay loaded: the error hooks set in libX11 point into this library.
struct Xlib {
#define YOLKIT_X11_CALLS(X) \
	X(XInitThreads) X(XOpenDisplay) X(XCloseDisplay) X(XCreateSimpleWindow) X(XDestroyWindow) \
	X(XSetWindowBackgroundPixmap) X(XStoreName) X(XInternAtom) X(XSetWMProtocols) \
	X(XAllocSizeHints) X(XSetWMNormalHints) X(XFree) X(XSelectInput) X(XMapWindow) \
	X(XCreateGC) X(XFreeGC) X(XCreateImage) X(XPutImage) X(XPending) X(XEventsQueued) \
	X(XNextEvent) X(XPeekEvent) X(XFlush) X(XSync) X(XLookupString) X(XLookupKeysym) \
	X(XRefreshKeyboardMapping) X(XSetErrorHandler) X(XSetIOErrorHandler)
#define YOLKIT_XEXT_CALLS(X) \
	X(XShmQueryExtension) X(XShmCreateImage) X(XShmAttach) X(XShmDetach) X(XShmPutImage)
#define YOLKIT_X11_POINTER(name) decltype(&::name) name = nullptr;
	YOLKIT_X11_CALLS(YOLKIT_X11_POINTER)
	YOLKIT_XEXT_CALLS(YOLKIT_X11_POINTER)
	// libX11 1.7 and later: lets a program live on when its display goes away.
	decltype(&::XSetIOErrorExitHandler) XSetIOErrorExitHandler = nullptr;
	bool shm = false;	// libXext was found with every call above
};

std::mutex sLoadLock;
const Xlib *sXlib = nullptr;
std::string sLoadError;

template <typename Pointer>
bool find(void *library, const char *name, Pointer *pointer)
{
	*pointer = reinterpret_cast<Pointer>(dlsym(library, name));
	return *pointer != nullptr;
}

// Protocol errors and broken connections of the mirror's display are the mirror's business;
// anyone else's go to the hooks that were there before.
std::atomic<Display *> sMirrorDisplay{nullptr};
std::atomic<int> sLastError{0};
XErrorHandler sOtherErrors = nullptr;
XIOErrorHandler sOtherIOErrors = nullptr;

int on_error(Display *display, XErrorEvent *event)
{
	if (display == sMirrorDisplay.load()) {
		sLastError.store(event->error_code);
		return 0;
	}
	return sOtherErrors != nullptr ? sOtherErrors(display, event) : 0;
}

int on_io_error(Display *display)
{
	// Ours: quiet (the mirror says what happened); the exit hook below keeps the process alive.
	if (display == sMirrorDisplay.load())
		return 0;
	return sOtherIOErrors != nullptr ? sOtherIOErrors(display) : 0;
}

const Xlib *load(std::string *why)
{
	std::lock_guard<std::mutex> guard(sLoadLock);
	if (sXlib != nullptr || !sLoadError.empty()) {
		*why = sLoadError;
		return sXlib;
	}
	Xlib *x = new Xlib;
	void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
	bool ok = x11 != nullptr;
#define YOLKIT_X11_FIND(name) ok = ok && find(x11, #name, &x->name);
	YOLKIT_X11_CALLS(YOLKIT_X11_FIND)
	if (x11 == nullptr) {
		sLoadError = std::string("cannot load libX11.so.6 (") + dlerror() + ")";
	} else if (!ok) {
		sLoadError = "libX11.so.6 lacks calls the mirror needs";
	} else if (!find(x11, "XSetIOErrorExitHandler", &x->XSetIOErrorExitHandler)) {
		sLoadError = "libX11 is older than 1.7 and would end the program when the display goes";
	}
	if (!sLoadError.empty()) {
		delete x;
		*why = sLoadError;
		return nullptr;
	}
	void *xext = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
	bool shm = xext != nullptr;
#define YOLKIT_XEXT_FIND(name) shm = shm && find(xext, #name, &x->name);
	YOLKIT_XEXT_CALLS(YOLKIT_XEXT_FIND)
	x->shm = shm;
	// Other threads of the program may use Xlib at the same time.
	x->XInitThreads();
	sOtherErrors = x->XSetErrorHandler(on_error);
	sOtherIOErrors = x->XSetIOErrorHandler(on_io_error);
	sXlib = x;
	return x;
}

// Keys by the symbol of their first level (the layout's own letter on a letter key), to the key
// codes of the kit's key map.
struct KeyForSymbol {
	KeySym symbol;
	int32_t key;
};

const KeyForSymbol kKeys[] = {
	{XK_Escape, 0x01}, {XK_F1, 0x02}, {XK_F2, 0x03}, {XK_F3, 0x04}, {XK_F4, 0x05},
	{XK_F5, 0x06}, {XK_F6, 0x07}, {XK_F7, 0x08}, {XK_F8, 0x09}, {XK_F9, 0x0a},
	{XK_F10, 0x0b}, {XK_F11, 0x0c}, {XK_F12, 0x0d}, {XK_Print, 0x0e}, {XK_Scroll_Lock, 0x0f},
	{XK_Pause, 0x10}, {XK_grave, 0x11}, {XK_1, 0x12}, {XK_2, 0x13}, {XK_3, 0x14},
	{XK_4, 0x15}, {XK_5, 0x16}, {XK_6, 0x17}, {XK_7, 0x18}, {XK_8, 0x19}, {XK_9, 0x1a},
	{XK_0, 0x1b}, {XK_minus, 0x1c}, {XK_equal, 0x1d}, {XK_BackSpace, 0x1e},
	{XK_Insert, 0x1f}, {XK_Home, 0x20}, {XK_Prior, 0x21}, {XK_Num_Lock, 0x22},
	{XK_KP_Divide, 0x23}, {XK_KP_Multiply, 0x24}, {XK_KP_Subtract, 0x25}, {XK_Tab, 0x26},
	{XK_ISO_Left_Tab, 0x26}, {XK_q, 0x27}, {XK_w, 0x28}, {XK_e, 0x29}, {XK_r, 0x2a},
	{XK_t, 0x2b}, {XK_y, 0x2c}, {XK_u, 0x2d}, {XK_i, 0x2e}, {XK_o, 0x2f}, {XK_p, 0x30},
	{XK_bracketleft, 0x31}, {XK_bracketright, 0x32}, {XK_backslash, 0x33},
	{XK_Delete, 0x34}, {XK_End, 0x35}, {XK_Next, 0x36}, {XK_KP_7, 0x37},
	{XK_KP_Home, 0x37}, {XK_KP_8, 0x38}, {XK_KP_Up, 0x38}, {XK_KP_9, 0x39},
	{XK_KP_Prior, 0x39}, {XK_KP_Add, 0x3a}, {XK_Caps_Lock, 0x3b}, {XK_a, 0x3c},
	{XK_s, 0x3d}, {XK_d, 0x3e}, {XK_f, 0x3f}, {XK_g, 0x40}, {XK_h, 0x41}, {XK_j, 0x42},
	{XK_k, 0x43}, {XK_l, 0x44}, {XK_semicolon, 0x45}, {XK_apostrophe, 0x46},
	{XK_Return, 0x47}, {XK_KP_4, 0x48}, {XK_KP_Left, 0x48}, {XK_KP_5, 0x49},
	{XK_KP_Begin, 0x49}, {XK_KP_6, 0x4a}, {XK_KP_Right, 0x4a}, {XK_Shift_L, 0x4b},
	{XK_z, 0x4c}, {XK_x, 0x4d}, {XK_c, 0x4e}, {XK_v, 0x4f}, {XK_b, 0x50}, {XK_n, 0x51},
	{XK_m, 0x52}, {XK_comma, 0x53}, {XK_period, 0x54}, {XK_slash, 0x55},
	{XK_Shift_R, 0x56}, {XK_Up, 0x57}, {XK_KP_1, 0x58}, {XK_KP_End, 0x58},
	{XK_KP_2, 0x59}, {XK_KP_Down, 0x59}, {XK_KP_3, 0x5a}, {XK_KP_Next, 0x5a},
	{XK_KP_Enter, 0x5b}, {XK_Control_L, 0x5c}, {XK_Alt_L, 0x5d}, {XK_Meta_L, 0x5d},
	{XK_space, 0x5e}, {XK_Alt_R, 0x5f}, {XK_Meta_R, 0x5f}, {XK_ISO_Level3_Shift, 0x5f},
	{XK_Control_R, 0x60}, {XK_Left, 0x61}, {XK_Down, 0x62}, {XK_Right, 0x63},
	{XK_KP_0, 0x64}, {XK_KP_Insert, 0x64}, {XK_KP_Decimal, 0x65}, {XK_KP_Delete, 0x65},
	{XK_Super_L, 0x66}, {XK_Super_R, 0x67}, {XK_Menu, 0x68},
};

int32_t key_of(KeySym symbol)
{
	for (const KeyForSymbol &k : kKeys) {
		if (k.symbol == symbol)
			return k.key;
	}
	return 0;
}

// The character a symbol stands for; 0 for none (function keys, dead keys, unknown symbols).
uint32_t unicode_of(KeySym symbol)
{
	if ((symbol >= 0x20 && symbol <= 0x7e) || (symbol >= 0xa0 && symbol <= 0xff))
		return (uint32_t)symbol;	// Latin-1 symbols are their code points
	if ((symbol & 0xff000000) == 0x01000000)
		return (uint32_t)(symbol & 0x00ffffff);
	if (symbol == XK_EuroSign)
		return 0x20ac;
	return 0;
}

void put_utf8(uint32_t c, char out[8])
{
	int n = 0;
	if (c < 0x80) {
		out[n++] = (char)c;
	} else if (c < 0x800) {
		out[n++] = (char)(0xc0 | (c >> 6));
		out[n++] = (char)(0x80 | (c & 0x3f));
	} else if (c < 0x10000) {
		out[n++] = (char)(0xe0 | (c >> 12));
		out[n++] = (char)(0x80 | ((c >> 6) & 0x3f));
		out[n++] = (char)(0x80 | (c & 0x3f));
	} else {
		out[n++] = (char)(0xf0 | (c >> 18));
		out[n++] = (char)(0x80 | ((c >> 12) & 0x3f));
		out[n++] = (char)(0x80 | ((c >> 6) & 0x3f));
		out[n++] = (char)(0x80 | (c & 0x3f));
	}
	out[n] = '\0';
}

// A modifier key: the X state bit it holds and the kit's bits for either side of it.
struct ModifierKey {
	KeySym symbol;
	unsigned int mask;
	uint32_t side;
};

const ModifierKey kModifierKeys[] = {
	{XK_Shift_L, ShiftMask, B_LEFT_SHIFT_KEY}, {XK_Shift_R, ShiftMask, B_RIGHT_SHIFT_KEY},
	{XK_Control_L, ControlMask, B_LEFT_CONTROL_KEY},
	{XK_Control_R, ControlMask, B_RIGHT_CONTROL_KEY},
	{XK_Alt_L, Mod1Mask, B_LEFT_COMMAND_KEY}, {XK_Meta_L, Mod1Mask, B_LEFT_COMMAND_KEY},
	{XK_Alt_R, Mod1Mask, B_RIGHT_COMMAND_KEY}, {XK_Meta_R, Mod1Mask, B_RIGHT_COMMAND_KEY},
	{XK_Super_L, Mod4Mask, 0}, {XK_Super_R, Mod4Mask, 0},
};

// The X state bits and the kit's modifier, with the kit's bits of its left and right keys.
struct ModifierBit {
	unsigned int mask;
	uint32_t modifier;
	uint32_t left, right;
};

const ModifierBit kModifierBits[] = {
	{ShiftMask, B_SHIFT_KEY, B_LEFT_SHIFT_KEY, B_RIGHT_SHIFT_KEY},
	{ControlMask, B_CONTROL_KEY, B_LEFT_CONTROL_KEY, B_RIGHT_CONTROL_KEY},
	{Mod1Mask, B_COMMAND_KEY, B_LEFT_COMMAND_KEY, B_RIGHT_COMMAND_KEY},
	{Mod4Mask, B_OPTION_KEY, 0, 0},
	{LockMask, B_CAPS_LOCK, 0, 0},
	{Mod2Mask, B_NUM_LOCK, 0, 0},
};

constexpr Time kDoubleClickTime = 500;	// milliseconds, X server time
constexpr int kDoubleClickSlop = 4;		// pixels

}  // namespace

struct X11Display::State {
	const Xlib *x = nullptr;
	Display *display = nullptr;
	::Window window = 0;
	GC gc = nullptr;
	XImage *image = nullptr;
	XShmSegmentInfo shm = {};
	bool shared = false;
	bool lost = false;
	bool putPending = false;
	Atom deleteWindow = 0;
	int32_t width = 0, height = 0;
	// Which side's key holds each modifier (the X state does not tell).
	uint32_t sides = 0;
	unsigned int lastButton = 0;
	Time lastPress = 0;
	int lastX = 0, lastY = 0;
	int32_t clicks = 0;

	uint32_t Modifiers(unsigned int state) const
	{
		uint32_t modifiers = 0;
		for (const ModifierBit &bit : kModifierBits) {
			if ((state & bit.mask) == 0)
				continue;
			modifiers |= bit.modifier;
			uint32_t held = sides & (bit.left | bit.right);
			modifiers |= held != 0 ? held : bit.left;
		}
		return modifiers;
	}
};

namespace {

void on_lost(Display *, void *cookie)
{
	// Returning keeps the process alive; Xlib sends nothing more on this display.
	static_cast<X11Display::State *>(cookie)->lost = true;
}

// The shared-memory image, or NULL (and nothing left behind) when the server cannot share.
XImage *shared_image(X11Display::State &s, Visual *visual, int depth)
{
	const Xlib &x = *s.x;
	if (!x.shm || !x.XShmQueryExtension(s.display))
		return nullptr;
	XImage *image = x.XShmCreateImage(s.display, visual, (unsigned)depth, ZPixmap, nullptr, &s.shm,
		(unsigned)s.width, (unsigned)s.height);
	if (image == nullptr)
		return nullptr;
	if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
		XDestroyImage(image);
		return nullptr;
	}
	s.shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height,
		IPC_CREAT | 0600);
	if (s.shm.shmid < 0) {
		XDestroyImage(image);
		return nullptr;
	}
	s.shm.shmaddr = image->data = static_cast<char *>(shmat(s.shm.shmid, nullptr, 0));
	s.shm.readOnly = False;
	bool attached = s.shm.shmaddr != reinterpret_cast<char *>(-1);
	if (attached) {
		// A remote server cannot reach the memory: the attach fails with an error.
		sLastError.store(0);
		attached = x.XShmAttach(s.display, &s.shm) && (x.XSync(s.display, False), true)
			&& sLastError.load() == 0 && !s.lost;
	}
	// Gone once both sides let go of it, however the program ends.
	shmctl(s.shm.shmid, IPC_RMID, nullptr);
	if (!attached) {
		if (s.shm.shmaddr != reinterpret_cast<char *>(-1))
			shmdt(s.shm.shmaddr);
		image->data = nullptr;
		XDestroyImage(image);
		s.shm = XShmSegmentInfo();
		return nullptr;
	}
	return image;
}

XImage *plain_image(X11Display::State &s, Visual *visual, int depth)
{
	char *data = static_cast<char *>(calloc((size_t)s.width * (size_t)s.height, 4));
	if (data == nullptr)
		return nullptr;
	XImage *image = s.x->XCreateImage(s.display, visual, (unsigned)depth, ZPixmap, 0, data,
		(unsigned)s.width, (unsigned)s.height, 32, s.width * 4);
	if (image == nullptr) {
		free(data);
		return nullptr;
	}
	if (image->bits_per_pixel != 32) {
		XDestroyImage(image);	// frees the data too
		return nullptr;
	}
	// Our bytes are B, G, R, A in memory; Xlib reorders them for a server that differs.
	image->byte_order = LSBFirst;
	return image;
}

}  // namespace

std::unique_ptr<X11Display> X11Display::Open(const char *name, int32_t width, int32_t height,
	std::string *why)
{
	const Xlib *x = load(why);
	if (x == nullptr)
		return nullptr;
	std::unique_ptr<State> s(new State);
	s->x = x;
	s->width = width;
	s->height = height;
	s->display = x->XOpenDisplay(name);
	if (s->display == nullptr) {
		*why = "the connection was refused";
		return nullptr;
	}
	x->XSetIOErrorExitHandler(s->display, on_lost, s.get());
	sMirrorDisplay.store(s->display);
	std::unique_ptr<X11Display> self(new X11Display(std::move(s)));
	State &st = *self->fState;
	Display *d = st.display;
	const int screen = DefaultScreen(d);
	Visual *visual = DefaultVisual(d, screen);
	const int depth = DefaultDepth(d, screen);
	if (visual->c_class != TrueColor || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
		|| visual->blue_mask != 0xff || (depth != 24 && depth != 32)) {
		*why = "its visual is not 24-bit true colour";
		return nullptr;
	}
	st.window = x->XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, (unsigned)width,
		(unsigned)height, 0, BlackPixel(d, screen), BlackPixel(d, screen));
	// No background: exposed parts are put from the image, without a flash of black.
	x->XSetWindowBackgroundPixmap(d, st.window, None);
	x->XStoreName(d, st.window, "yolxx screen");
	if (XSizeHints *hints = x->XAllocSizeHints()) {
		hints->flags = PMinSize | PMaxSize;
		hints->min_width = hints->max_width = width;
		hints->min_height = hints->max_height = height;
		x->XSetWMNormalHints(d, st.window, hints);
		x->XFree(hints);
	}
	st.deleteWindow = x->XInternAtom(d, "WM_DELETE_WINDOW", False);
	x->XSetWMProtocols(d, st.window, &st.deleteWindow, 1);
	x->XSelectInput(d, st.window,
		ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | KeyPressMask
			| KeyReleaseMask);
	st.gc = x->XCreateGC(d, st.window, 0, nullptr);
	st.image = shared_image(st, visual, depth);
	st.shared = st.image != nullptr;
	if (st.image == nullptr)
		st.image = plain_image(st, visual, depth);
	if (st.image == nullptr) {
		*why = "no image of the screen's size can be made for it";
		return nullptr;
	}
	x->XMapWindow(d, st.window);
	x->XSync(d, False);
	if (st.lost) {
		*why = "the connection broke";
		return nullptr;
	}
	return self;
}

X11Display::X11Display(std::unique_ptr<State> state) : fState(std::move(state)) {}

X11Display::~X11Display()
{
	State &s = *fState;
	const Xlib &x = *s.x;
	if (s.image != nullptr) {
		if (s.shared) {
			if (!s.lost)
				x.XShmDetach(s.display, &s.shm);
			shmdt(s.shm.shmaddr);
			s.image->data = nullptr;
		}
		XDestroyImage(s.image);
	}
	if (s.window != 0 && !s.lost)
		x.XDestroyWindow(s.display, s.window);
	// Also after a lost connection (Xlib then sends nothing): these free the client's side.
	if (s.gc != nullptr)
		x.XFreeGC(s.display, s.gc);
	x.XCloseDisplay(s.display);
	Display *expected = s.display;
	sMirrorDisplay.compare_exchange_strong(expected, nullptr);
}

uint32_t *X11Display::Pixels() const
{
	return reinterpret_cast<uint32_t *>(fState->image->data);
}

int32_t X11Display::Stride() const
{
	return fState->image->bytes_per_line / 4;
}

bool X11Display::SharedMemory() const
{
	return fState->shared;
}

uint64_t X11Display::WindowId() const
{
	return fState->window;
}

int X11Display::ConnectionFd() const
{
	return ConnectionNumber(fState->display);
}

bool X11Display::Lost() const
{
	return fState->lost;
}

void X11Display::BeginWrite()
{
	if (fState->shared && fState->putPending)
		Sync();
}

void X11Display::Put(int32_t x, int32_t y, int32_t width, int32_t height)
{
	State &s = *fState;
	if (s.lost || width <= 0 || height <= 0)
		return;
	if (s.shared) {
		s.x->XShmPutImage(s.display, s.window, s.gc, s.image, x, y, x, y, (unsigned)width,
			(unsigned)height, False);
	} else {
		s.x->XPutImage(s.display, s.window, s.gc, s.image, x, y, x, y, (unsigned)width,
			(unsigned)height);
	}
	s.putPending = true;
}

void X11Display::Sync()
{
	if (fState->lost)
		return;
	fState->x->XSync(fState->display, False);
	fState->putPending = false;
}

bool X11Display::Pending()
{
	return !fState->lost && fState->x->XEventsQueued(fState->display, QueuedAlready) > 0;
}

void X11Display::Events(std::vector<MirrorEvent> *input)
{
	State &s = *fState;
	const Xlib &x = *s.x;
	bool exposed = false;
	while (!s.lost && x.XPending(s.display) > 0) {
		XEvent event;
		x.XNextEvent(s.display, &event);
		if (s.lost)
			break;
		switch (event.type) {
		case Expose:
			Put(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
			exposed = true;
			break;
		case MotionNotify:
			// Only the last of a run of moves matters.
			if (x.XEventsQueued(s.display, QueuedAlready) > 0) {
				XEvent next;
				x.XPeekEvent(s.display, &next);
				if (next.type == MotionNotify)
					break;
			}
			_Input(&event, input);
			break;
		case MappingNotify:
			x.XRefreshKeyboardMapping(&event.xmapping);
			break;
		default:
			_Input(&event, input);
			break;
		}
	}
	if (exposed)
		x.XFlush(s.display);
}

void X11Display::_Input(const void *raw, std::vector<MirrorEvent> *input)
{
	State &s = *fState;
	const XEvent &event = *static_cast<const XEvent *>(raw);
	MirrorEvent e;
	switch (event.type) {
	case MotionNotify:
		e.kind = MirrorEvent::kMove;
		e.x = (float)event.xmotion.x;
		e.y = (float)event.xmotion.y;
		e.modifiers = s.Modifiers(event.xmotion.state);
		break;
	case ButtonPress:
	case ButtonRelease: {
		const XButtonEvent &b = event.xbutton;
		// X's middle button is the kit's third; 4 to 7 are wheel steps, which the kit lacks.
		static const uint32_t kButtons[] = {
			0, B_PRIMARY_MOUSE_BUTTON, B_TERTIARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON};
		if (b.button < 1 || b.button > 3)
			return;
		e.kind = event.type == ButtonPress ? MirrorEvent::kDown : MirrorEvent::kUp;
		e.x = (float)b.x;
		e.y = (float)b.y;
		e.button = kButtons[b.button];
		e.modifiers = s.Modifiers(b.state);
		if (event.type == ButtonPress) {
			bool again = b.button == s.lastButton && b.time - s.lastPress <= kDoubleClickTime
				&& abs(b.x - s.lastX) <= kDoubleClickSlop && abs(b.y - s.lastY) <= kDoubleClickSlop;
			s.clicks = again ? s.clicks + 1 : 1;
			s.lastButton = b.button;
			s.lastPress = b.time;
			s.lastX = b.x;
			s.lastY = b.y;
			e.clicks = s.clicks;
		}
		break;
	}
	case KeyPress:
	case KeyRelease: {
		XKeyEvent key = event.xkey;
		const bool down = event.type == KeyPress;
		const KeySym base = s.x->XLookupKeysym(&key, 0);
		unsigned int state = key.state;
		// The state is the one before the key: a modifier key's own change comes on top.
		for (const ModifierKey &m : kModifierKeys) {
			if (m.symbol != base)
				continue;
			if (down) {
				s.sides |= m.side;
				state |= m.mask;
			} else {
				s.sides &= ~m.side;
				state &= ~m.mask;
			}
		}
		if (base == XK_Caps_Lock && down)
			state ^= LockMask;
		if (base == XK_Num_Lock && down)
			state ^= Mod2Mask;
		e.modifiers = s.Modifiers(state);
		e.key = key_of(base);
		if (e.key != 0) {
			e.kind = down ? MirrorEvent::kKeyDown : MirrorEvent::kKeyUp;
			break;
		}
		// No key of the kit's map: the character the key gives, once, on the press.
		char bytes[16];
		KeySym symbol = 0;
		s.x->XLookupString(&key, bytes, sizeof(bytes), &symbol, nullptr);
		uint32_t c = unicode_of(symbol);
		if (!down || c < 0x20 || c == 0x7f)
			return;
		e.kind = MirrorEvent::kText;
		put_utf8(c, e.text);
		break;
	}
	case ClientMessage:
		if (event.xclient.format != 32 || (Atom)event.xclient.data.l[0] != s.deleteWindow)
			return;
		e.kind = MirrorEvent::kClose;
		break;
	default:
		return;
	}
	input->push_back(e);
}

}  // namespace detail
}  // namespace yolkit

#else  // no X11 headers at build time

namespace yolkit {
namespace detail {

struct X11Display::State {};

std::unique_ptr<X11Display> X11Display::Open(const char *, int32_t, int32_t, std::string *why)
{
	*why = "this build has no X11 support (libx11-dev and libxext-dev were missing)";
	return nullptr;
}

X11Display::X11Display(std::unique_ptr<State> state) : fState(std::move(state)) {}
X11Display::~X11Display() = default;
uint32_t *X11Display::Pixels() const { return nullptr; }
int32_t X11Display::Stride() const { return 0; }
bool X11Display::SharedMemory() const { return false; }
uint64_t X11Display::WindowId() const { return 0; }
int X11Display::ConnectionFd() const { return -1; }
bool X11Display::Lost() const { return true; }
void X11Display::BeginWrite() {}
void X11Display::Put(int32_t, int32_t, int32_t, int32_t) {}
void X11Display::Sync() {}
void X11Display::Events(std::vector<MirrorEvent> *) {}
bool X11Display::Pending() { return false; }
void X11Display::_Input(const void *, std::vector<MirrorEvent> *) {}

}  // namespace detail
}  // namespace yolkit

#endif
