#pragma once
// The alert's private views: the type view (the icon strip, named "alert_type_view", which also
// holds how the alert answers) and the alert's buttons.
//
// The answer lives in the type view, under the alert's lock:
// | state          | meaning                                                          |
// | 0              | not yet asked (construction)                                     |
// | 0x40           | a synchronous Go waits; the semaphore, when set, is its wake-up  |
// | 1 << index     | button index answered a synchronous Go                           |
// | 0x80           | Go(YInvoker *) waits; the invoker gets the answer                |
// | 0x80 | 1 << i  | button i answered it                                             |
// Only a press in a waiting state answers, so two presses queued before the quit request count
// once. The type view holds a reference of its own on the semaphore of a blocking Go: a press
// releases it (count index + 1) and gives the reference up; a type view deleted still holding it
// (the alert closed without a press) closes it, so the waiter wakes with an error.

#include <yolxx/controls/Alert.h>
#include <yolxx/controls/Button.h>
#include <yolxx/interface/View.h>

class YBitmap;
class YInvoker;
struct yol_sem;

class YAlertTypeView : public YView {
public:
	YAlertTypeView(YRect frame, y_alert_type type);
	virtual ~YAlertTypeView();

	// The left half grey (200, 200, 200), the icon at (centre - 17, top + 10).
	virtual void Draw(YRect updateRect);
	// 100 x 150.
	virtual void GetPreferredSize(float *width, float *height);

	// A new wait: state and invoker; a semaphore reference the view then owns (may be NULL).
	void Wait(uint8 state, YInvoker *invoker, yol_sem *sem);
	uint8 State() const { return fState; }
	// The answer of button index: whether it was the first (and so was given).
	bool Answer(uint8 index);
	const YBitmap *Icon() const { return fIcon; }

private:
	YBitmap *fIcon;
	uint8 fState;
	YInvoker *fInvoker;
	yol_sem *fSem;
};

class YAlertButton : public YButton {
public:
	YAlertButton(YRect frame, const char *name, const char *label, YMessage *message,
		uint32 resizingMode, uint32 flags, uint8 index);
	virtual ~YAlertButton();

	// In an alert: answers it (see the type view) and asks it to quit; else YControl's.
	virtual y_status_t Invoke(const YMessage *message = NULL);
	uint8 Index() const { return fIndex; }

private:
	uint8 fIndex;
};
