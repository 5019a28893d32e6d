// YApplication: the cursor, shown, hidden and obscured through the engine on the application
// thread; other threads send requests.

#include <yolxx/app/Application.h>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/kernel/Thread.h>
#include <yolxx/support/Log.h>

#include "app/HandlerRegistry.h"

namespace {

const char *const kCursorData = "yol:cursor_data";
const char *const kShowCursor = "yol:show_cursor";
const char *const kObscureCursor = "yol:obscure_cursor";

void
SendRequest(YMessage *request)
{
	yol_app_messenger.SendMessage(request, (YHandler *)NULL, Y_INFINITE_TIMEOUT);
}

}	// namespace

bool
YApplication::OnApplicationThread() const
{
	// Before Run nothing serves the application: its cursor is set at once. Run records its
	// thread under the handler-operator locker.
	yol_operator_lock lock;
	return fThread == NULL || fThreadId == yol_get_current_thread_id();
}

void
YApplication::TellEngineCursor(const void *data)
{
	if (fGraphicsEngine != NULL)
		fGraphicsEngine->SetCursor(data);
}

void
YApplication::SetCursor(const YCursor *cursor, bool async)
{
	if (cursor == NULL || cursor->Data() == NULL)
		return;
	if (!OnApplicationThread()) {
		YMessage request(Y_CURSOR_REQUEST);
		request.AddData(kCursorData, Y_ANY_TYPE, cursor->Data(), cursor->DataLength(), true);
		if (async)
			SendRequest(&request);
		else {
			// Returns once the application has handled (and deleted) the request.
			YMessage reply;
			yol_app_messenger.SendMessage(&request, &reply, Y_INFINITE_TIMEOUT,
				Y_INFINITE_TIMEOUT);
		}
		return;
	}
	if (*cursor == fCursor)
		return;
	fCursor = *cursor;
	if (!fCursorHidden)
		TellEngineCursor(fCursor.Data());
}

void
YApplication::HideCursor()
{
	if (!OnApplicationThread()) {
		YMessage request(Y_CURSOR_REQUEST);
		request.AddBool(kShowCursor, false);
		SendRequest(&request);
		return;
	}
	if (fCursorHidden)
		return;
	fCursorHidden = true;
	fCursorObscured = false;
	TellEngineCursor(NULL);
}

void
YApplication::ShowCursor()
{
	if (!OnApplicationThread()) {
		YMessage request(Y_CURSOR_REQUEST);
		request.AddBool(kShowCursor, true);
		SendRequest(&request);
		return;
	}
	if (!fCursorHidden && !fCursorObscured)
		return;
	fCursorHidden = false;
	fCursorObscured = false;
	TellEngineCursor(fCursor.Data());
}

void
YApplication::ObscureCursor()
{
	if (!OnApplicationThread()) {
		YMessage request(Y_CURSOR_REQUEST);
		request.AddBool(kObscureCursor, true);
		SendRequest(&request);
		return;
	}
	if (fCursorHidden || fCursorObscured)
		return;
	fCursorObscured = true;
	TellEngineCursor(NULL);
}

bool
YApplication::IsCursorHidden() const
{
	return fCursorHidden;
}

void
YApplication::HandleCursorRequest(YMessage *request)
{
	const void *data = NULL;
	int32 size = 0;
	if (request->FindData(kCursorData, Y_ANY_TYPE, &data, &size)) {
		if (size <= 0)
			return;
		// The block comes from any thread: it must be exactly as long as its header says
		// before anything reads past the header.
		const uint8 *bytes = static_cast<const uint8 *>(data);
		if (size < 4 || YCursor::BlockLength(bytes[0], bytes[1]) != (uint32)size) {
			YOL_WARNING("[APP]: %s --- Invalid cursor data.", "SetCursor");
			return;
		}
		YCursor cursor(data);
		SetCursor(&cursor, true);
		return;
	}
	bool show;
	if (request->FindBool(kShowCursor, &show)) {
		if (show)
			ShowCursor();
		else
			HideCursor();
		return;
	}
	if (request->HasBool(kObscureCursor, 0))
		ObscureCursor();
}
