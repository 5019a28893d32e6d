// YWindow: showing, hiding and quitting, workspaces, the pulse, grabs and the pending update
// rectangles.

#include <yolxx/interface/Window.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/MessageRunner.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GraphicsWindow.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/kernel/Time.h>
#include <yolxx/support/Log.h>

#include "app/AppGraphics.h"

void
YWindow::Show()
{
	if (!fHidden)
		return;
	// A window made from an archive has no engine window to show.
	if (fWindow == NULL)
		return;
	fWindow->Show();
	fHidden = false;
	fMinimized = false;
	RearmPulse();

	// The views draw the whole window once the thread runs. Queued before the thread starts, so
	// an update already waiting sees this one behind it and the first drawing happens once.
	YMessage update(Y_UPDATE_REQUESTED);
	update.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
	update.AddRect(Y_GUI_FIELD_FRAME, Bounds());
	update.AddBool(Y_GUI_FIELD_EXPOSE, true);
	PostMessage(&update, this, NULL);
	if (!IsRunning() && Proxy() == this)
		Run();

	if (fFeel == Y_MODAL_WINDOW_FEEL && yol_app != NULL)
		yol_app->AddModalWindow(fMessenger);
}

void
YWindow::Hide()
{
	if (fHidden)
		return;
	if (fPulseRunner != NULL)
		fPulseRunner->SetCount(0);
	if (fFeel == Y_MODAL_WINDOW_FEEL && yol_app != NULL)
		yol_app->RemoveModalWindow(fMessenger);
	ReleaseGrabs();
	if (fWindow != NULL)
		fWindow->Hide();
	fHidden = true;
	fMinimized = false;
	fResizePending = false;
	if (IsWatched(Y_MINIMIZED)) {
		YMessage notice(Y_MINIMIZED);
		notice.AddInt64(Y_GUI_FIELD_WHEN, y_real_time_clock_usecs());
		notice.AddBool(Y_GUI_FIELD_MINIMIZE, false);
		SendNotices(Y_MINIMIZED, &notice);
	}
}

void
YWindow::Quit()
{
	// The owner, not merely some level of the lock: a thread that does not hold it must not
	// take the window down under the one that does.
	if (!IsLockedByCurrentThread())
		YOL_ERROR("[INTERFACE]: %s --- Window must LOCKED before \"Quit()\" call!", "Quit");
	// The window's thread calls Quit once more when it meets the quit message: by then only the
	// looper is left to end.
	if (!fQuitDone) {
		fQuitDone = true;
		if (fWindow != NULL) {
			fWindow->Hide();
			fWindow->ContactTo(NULL);
		}
		if ((fFlags & Y_QUIT_ON_WINDOW_CLOSE) != 0 && yol_app != NULL)
			yol_app->PostMessage(Y_QUIT_REQUESTED);
	}
	YLooper::Quit();
}

void
YWindow::SetWorkspaces(uint32 workspaces)
{
	if (workspaces == Y_CURRENT_WORKSPACE) {
		YGraphicsEngine *engine = yol_app_graphics_engine();
		if (engine == NULL || engine->GetCurrentWorkspace(&workspaces) != Y_OK
			|| workspaces == 0)
			return;
	}
	if (workspaces == fWorkspaces || fWindow == NULL)
		return;
	if (fWindow->SetWorkspaces(workspaces) != Y_OK)
		return;
	uint32 old = fWorkspaces;
	fWorkspaces = workspaces;
	if (old != 0)
		WorkspacesChanged(old, workspaces);
}

// ---- pulse

int64
YWindow::PulseRate() const
{
	return fPulseRunner != NULL ? fPulseRate : -1;
}

void
YWindow::SetPulseRate(y_bigtime_t rate)
{
	if (fPulseRunner == NULL || fPulseRunner->SetInterval(rate) != Y_OK)
		return;
	fPulseRate = rate;
	RearmPulse();
}

void
YWindow::RearmPulse()
{
	if (fPulseRunner == NULL)
		return;
	fPulseRunner->SetCount(fPulseRate > 0 && !fPulseViews.IsEmpty() && !fHidden ? -1 : 0);
}

// ---- grabs

bool
YWindow::_GrabMouse_()
{
	if (fMouseGrabCount == 0 && (fWindow == NULL || fWindow->GrabMouse() != Y_OK))
		return false;
	if (fMouseGrabCount == 0xFFFFFFFF)
		return false;
	fMouseGrabCount++;
	return true;
}

bool
YWindow::_GrabKeyboard_()
{
	if (fKeyboardGrabCount == 0 && (fWindow == NULL || fWindow->GrabKeyboard() != Y_OK))
		return false;
	if (fKeyboardGrabCount == 0xFFFFFFFF)
		return false;
	fKeyboardGrabCount++;
	return true;
}

void
YWindow::_UngrabMouse_()
{
	if (fMouseGrabCount == 0)
		return;
	if (--fMouseGrabCount == 0 && fWindow != NULL)
		fWindow->UngrabMouse();
}

void
YWindow::_UngrabKeyboard_()
{
	if (fKeyboardGrabCount == 0)
		return;
	if (--fKeyboardGrabCount == 0 && fWindow != NULL)
		fWindow->UngrabKeyboard();
}

void
YWindow::ReleaseGrabs()
{
	if (fMouseGrabCount != 0) {
		if (fWindow != NULL)
			fWindow->UngrabMouse();
		fMouseGrabCount = 0;
		for (int32 i = 0; i < fPointerMaskViews.CountItems(); i++)
			static_cast<YView *>(fPointerMaskViews.ItemAt(i))->fMouseGrabbed = false;
	}
	if (fKeyboardGrabCount != 0) {
		if (fWindow != NULL)
			fWindow->UngrabKeyboard();
		fKeyboardGrabCount = 0;
		for (int32 i = 0; i < fKeyboardMaskViews.CountItems(); i++)
			static_cast<YView *>(fKeyboardMaskViews.ItemAt(i))->fKeyboardGrabbed = false;
	}
}

// ---- pending update rectangles

void
YWindow::AddToExpose(YRect rect)
{
	fExposeRect = fExposeRect.IsValid() ? fExposeRect | rect : rect;
}

void
YWindow::AddToCopy(YRect rect)
{
	fCopyRect = fCopyRect.IsValid() ? fCopyRect | rect : rect;
}

void
YWindow::PostUpdateIfNeeded()
{
	if (fInUpdate)
		return;
	YMessage update(Y_UPDATE_IF_NEEDED);
	update.AddInt64("when", y_real_time_clock_usecs());
	PostMessage(&update, this, NULL);
}
