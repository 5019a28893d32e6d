#pragma once
// Helpers of the end-to-end tests: library windows on the built-in engine over the virtual
// screen, the bounded wait until a window is idle, and screenshots of a screen rectangle
// compared pixel for pixel with what was expected.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <yolxx/app/MessageQueue.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>

#include "engines/beos/EngineTestUtil.h"
#include "render/RenderTestUtil.h"

namespace engine_test {

// True once the window's queue is empty and it needs no update, both seen with the window
// locked, and the kit has carried out what it was asked; false when the deadline passes first.
inline bool
WaitForIdle(YWindow *window)
{
	const bool idle = test_wait::WaitUntil([&] {
		if (window->LockWithTimeout(10000) != Y_OK)
			return false;
		YMessageQueue *queue = window->MessageQueue();
		bool empty = false;
		if (queue->Lock()) {
			empty = queue->IsEmpty();
			queue->Unlock();
		}
		const bool done = empty && !window->NeedsUpdate();
		window->Unlock();
		return done;
	});
	return idle && yolkit::test::Sync();
}

// A view that runs a test's drawing code and tells when it is deleted.
class EndToEndView : public YView {
public:
	EndToEndView(const char *name, YRect frame, uint32 flags = Y_WILL_DRAW,
		std::atomic<int> *deleted = nullptr)
		: YView(frame, name, Y_FOLLOW_NONE, flags), fDeleted(deleted) {}
	~EndToEndView() override
	{
		if (fDeleted != nullptr)
			fDeleted->fetch_add(1);
	}
	void Draw(YRect rect) override
	{
		if (fDraw)
			fDraw(this, rect);
	}

	std::function<void(YView *, YRect)> fDraw;

private:
	std::atomic<int> *fDeleted;
};

inline y_rgb_color
ColorOf(uint32 argb)
{
	return render_test::Rgb((uint8)(argb >> 16), (uint8)(argb >> 8), (uint8)argb);
}

// The screen's pixels in the rectangle (left, top, width, height), row by row.
inline std::vector<y_rgb_color>
ScreenPixels(int32 left, int32 top, int32 width, int32 height)
{
	const yolkit::test::Screenshot shot = yolkit::test::TakeScreenshot();
	std::vector<y_rgb_color> pixels;
	for (int32 y = top; y < top + height; y++) {
		for (int32 x = left; x < left + width; x++)
			pixels.push_back(x < shot.width && y < shot.height ? ColorOf(shot.At(x, y))
															   : render_test::Rgb(1, 2, 3));
	}
	return pixels;
}

// Actual pixels against expected ones; on a mismatch the actual, expected and difference
// images go into the build tree under the tag.
inline testing::AssertionResult
SamePixels(const std::vector<y_rgb_color> &actual, const std::vector<y_rgb_color> &expected,
	int32 width, int32 height, const std::string &tag)
{
	if (actual.size() != expected.size())
		return testing::AssertionFailure() << tag << ": " << actual.size() << " pixels, not "
										   << expected.size();
	for (size_t i = 0; i < actual.size(); i++) {
		const y_rgb_color &a = actual[i], &e = expected[i];
		if (a.red != e.red || a.green != e.green || a.blue != e.blue) {
			render_test::WriteFailure(tag, actual, expected, width, height);
			return testing::AssertionFailure() << tag << " differs first at ("
											   << i % (size_t)width << ", " << i / (size_t)width
											   << ")";
		}
	}
	return testing::AssertionSuccess();
}

}	// namespace engine_test
