#pragma once
// YGraphicsEngine: the contract between the library and whatever draws on the screen. An engine
// makes the engine windows, off-screen pixmaps and drawing contexts that every library window
// owns, registers its font engines, and supplies the desktop size, the workspace and the cursor.
// The application picks one at start-up: the first add-on engine whose Initalize gives Y_OK,
// else the built-in one (yol_get_built_in_graphics_engine). An add-on is a shared object in
// "yolxx/graphics" under the user's or the system's add-on directory that exports
//
//     extern "C" YGraphicsEngine *instantiate_graphics_engine(void);
//
// returning a new engine (or NULL); the application owns and deletes it, and keeps the add-on
// loaded until the application is deleted. An engine that fails Initalize is deleted unused.
//
// Threads: the application calls Initalize, InitalizeFonts, DestroyFonts, Cancel and the
// destructor from the thread that makes and deletes it (InitalizeFonts and DestroyFonts with the
// font registry lock held); windows call the Create operations from their own threads; any
// thread may call the rest. An engine guards its own state.
//
// | state        | reached by                      |
// | new          | construction                    |
// | running      | Initalize gives Y_OK            |
// | cancelled    | Cancel (then deleted)           |

#include <yolxx/support/SupportDefs.h>

class YCursor;
class YGraphicsContext;
class YGraphicsDrawable;
class YGraphicsWindow;
class YView;
class YWindow;

class YOLXX_EXPORT YGraphicsEngine {
public:
	// Inline, so an add-on needs nothing of the library to implement an engine.
	YGraphicsEngine() {}
	virtual ~YGraphicsEngine() {}

	// Starts the engine; Y_OK means usable.
	virtual y_status_t Initalize() = 0;
	// Stops the engine.
	virtual void Cancel() = 0;
	// New objects, owned by the caller; NULL on failure. Sizes are extents: w + 1 by h + 1 pixels.
	virtual YGraphicsContext *CreateContext() = 0;
	virtual YGraphicsDrawable *CreatePixmap(uint32 w, uint32 h) = 0;
	virtual YGraphicsWindow *CreateWindow(int32 x, int32 y, uint32 w, uint32 h) = 0;
	// Registers the engine's font engines in the font registry.
	virtual y_status_t InitalizeFonts() = 0;
	virtual void DestroyFonts() = 0;
	// Registers the fonts again (asked by yol_update_font_families); check_only asks whether the
	// fonts changed.
	virtual y_status_t UpdateFonts(bool check_only) = 0;
	virtual y_status_t GetDesktopBounds(uint32 *w, uint32 *h) = 0;
	virtual y_status_t GetCurrentWorkspace(uint32 *workspace) = 0;
	// Shows the cursor image (a cursor data block as YCursor::Data holds it), NULL hides it.
	virtual y_status_t SetCursor(const void *cursor_data) = 0;
	// Fills the cursor with the platform's default one.
	virtual y_status_t GetDefaultCursor(YCursor *cursor) = 0;

	// The objects views and windows hold privately, for engines and add-ons; NULL for NULL.
	static YGraphicsContext *GetContext(YView *view);
	static YGraphicsDrawable *GetPixmap(YWindow *window);
	static YGraphicsWindow *GetWindow(YWindow *window);
};

// The entry point an engine add-on exports.
typedef YGraphicsEngine *(*yol_instantiate_graphics_engine_func)(void);

// A new built-in engine, not started; the caller (the application) owns it. NULL when it cannot
// be made.
YOLXX_EXPORT YGraphicsEngine *yol_get_built_in_graphics_engine();
