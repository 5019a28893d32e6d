#pragma once
// Helpers of the drawing and update tests: a view whose Draw runs a test's code and reports its
// rectangles, and readers of the recording log for one window's drawing and screen copies.

#include <functional>
#include <string>
#include <vector>

#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "interface/InterfaceTestUtil.h"

namespace draw_test {

using interface_test::HookLog;
using Texts = std::vector<std::string>;

constexpr y_rgb_color kRed = {255, 0, 0, 255};
constexpr y_rgb_color kBlue = {0, 0, 255, 255};
constexpr y_rgb_color kGreen = {0, 255, 0, 255};

inline std::string
RectText(YRect r)
{
	char text[96];
	snprintf(text, sizeof(text), "(%g,%g,%g,%g)", (double)r.left, (double)r.top,
		(double)r.right, (double)r.bottom);
	return text;
}

// Reports "<name>.Draw(l,t,r,b)" (and DrawAfterChildren) to the log, then runs its code.
class DrawView : public YView {
public:
	DrawView(const char *name, YRect frame, HookLog *log, uint32 flags = Y_WILL_DRAW)
		: YView(frame, name, Y_FOLLOW_NONE, flags), fLog(log) {}

	void Draw(YRect rect) override
	{
		if (fLog != nullptr)
			fLog->Add(std::string(Name()) + ".Draw" + RectText(rect));
		if (fDraw)
			fDraw(this, rect);
	}
	void DrawAfterChildren(YRect rect) override
	{
		if (fLog != nullptr)
			fLog->Add(std::string(Name()) + ".DrawAfterChildren" + RectText(rect));
	}

	std::function<void(YView *, YRect)> fDraw;

private:
	HookLog *fLog;
};

// A view that fills what it is asked to draw with one colour.
inline void
FillWith(DrawView *view, y_rgb_color color)
{
	view->fDraw = [color](YView *self, YRect rect) {
		self->SetHighColor(color);
		self->FillRect(rect);
	};
}

// The calls on the window's pixmap since the mark whose method is one of those given (all
// when none), as logged: "pixmap1.FillRect(context2, 0, 0, 9, 9)".
inline std::vector<std::string>
PixmapCalls(YWindow *window, size_t since, const std::vector<std::string> &methods = {})
{
	std::string name = recording::Pixmap(window)->Name();
	std::vector<std::string> found;
	for (const recording::Call &call : recording::TheLog().Calls()) {
		if (since > 0) {
			since--;
			continue;
		}
		if (call.object != name)
			continue;
		bool wanted = methods.empty();
		for (const std::string &m : methods)
			wanted = wanted || call.method == m;
		if (wanted)
			found.push_back(call.Text());
	}
	return found;
}

// The screen copies since the mark, as their argument lists: "window1, 0, 0, 9, 9, 0, 0, 9, 9,
// 255, NULL".
inline std::vector<std::string>
Copies(YWindow *window, size_t since)
{
	std::vector<std::string> copies;
	for (const std::string &text : PixmapCalls(window, since, {"CopyTo"})) {
		size_t open = text.find('(');
		copies.push_back(text.substr(open + 1, text.size() - open - 2));
	}
	return copies;
}

// The copy of a floored window rectangle as the window makes it.
inline std::string
CopyOf(YWindow *window, int x, int y, int w, int h)
{
	std::string args = std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w)
		+ ", " + std::to_string(h);
	return recording::EngineWindow(window)->Name() + ", " + args + ", " + args + ", 255, NULL";
}

inline bool
SameColor(y_rgb_color a, y_rgb_color b)
{
	return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A window that is not shown with one top-level view, both locked by the test; screen copies
// are held, so the area a drawing call hands the window stays in the copy rectangle.
class DrawFixture {
public:
	DrawFixture(YRect windowFrame, YRect viewFrame, float penSize)
	{
		fWindow = new YWindow(windowFrame, "draw", Y_TITLED_WINDOW, 0);
		fView = new YView(viewFrame, "view", Y_FOLLOW_NONE, 0);
		fWindow->AddChild(fView);
		EXPECT_TRUE(fWindow->Lock());
		fWindow->DisableUpdates();
		fView->SetPenSize(penSize);
		YWindowInspector::ForgetUpdates(fWindow);
	}
	~DrawFixture()
	{
		fWindow->EnableUpdates();
		fWindow->Quit();
	}

	// The pixmap's calls made by f, with the view's context written as "@", and the area handed
	// to the window.
	Texts Run(const std::function<void(YView *)> &f, std::string *update)
	{
		YWindowInspector::ForgetUpdates(fWindow);
		size_t mark = recording::TheLog().Mark();
		f(fView);
		std::string context = recording::ContextOf(fView)->Name();
		std::string pixmap = recording::Pixmap(fWindow)->Name() + ".";
		Texts calls;
		for (std::string text : PixmapCalls(fWindow, mark)) {
			text = text.substr(pixmap.size());
			size_t at = text.find(context);
			if (at != std::string::npos)
				text.replace(at, context.size(), "@");
			calls.push_back(text);
		}
		*update = RectText(YWindowInspector::CopyRect(fWindow));
		return calls;
	}

	YWindow *fWindow;
	YView *fView;
};

}	// namespace draw_test
