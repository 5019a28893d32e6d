#pragma once
// YScrollBar: a view that shows and sets a float value inside a range and keeps a target view
// scrolled to the negated value along its axis (x for Y_HORIZONTAL, y for any other
// orientation). Its geometry and its look come from the current theme engine: a click on an
// arrow moves the value by the small step, a click on the trough by the large step (one step per
// release, no repetition while held), and dragging the thumb moves it by the pointer's movement
// divided by the pixels per unit. Scrolling the target by other means (YView::ScrollTo) moves
// the bar too.
//
// Threads: a view like any other; the window's thread, or a caller holding the window's lock.
//
// | state    | reached by                             | on release                         |
// | idle     | construction, release, detaching       |                                    |
// | pressed  | a press on a part (pointer inside)     | arrow or trough: one step          |
// | outside  | the pointer leaves while pressed       | nothing                            |
// Detaching from the window returns to idle without a step. An empty range (minimum equal to
// maximum), a disabled bar or a theme without its scroll-bar operations ignores the mouse.

#include <yolxx/graphics/Point.h>
#include <yolxx/graphics/Rect.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YScrollBar : public YView {
public:
	// The bounds in either order; the value clamped into them; steps 1 and 10; no target. A
	// vertical bar follows the right and top-bottom edges, a horizontal one left-right and
	// bottom.
	YScrollBar(YRect frame, const char *name, float value, float minValue, float maxValue,
		y_orientation direction);
	// Horizontal, value and range 0, steps 1 and 10, no target; nothing of its own is read.
	explicit YScrollBar(YMessage *archive);
	// Leaves its target's list.
	virtual ~YScrollBar();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YScrollBar".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	virtual void DetachedFromWindow();
	virtual void Draw(YRect updateRect);
	virtual void MouseDown(YPoint where);
	virtual void MouseUp(YPoint where);
	virtual void MouseMoved(YPoint where, uint32 transit, const YMessage *dragMessage);

	// After every change of the value except those SetRange makes; nothing here.
	virtual void ValueChanged(float newValue);

	y_orientation Orientation() const;
	YView *Target() const;
	float Value() const;

	// Clamped into the range; a new value is stored, the target scrolled, the bar redrawn and
	// ValueChanged called.
	void SetValue(float value);
	// (value - minimum) / (maximum - minimum); 0 for a range of less than a tenth of a unit.
	float Proportion() const;
	// Ignored outside [0, 1]; else applied as SetValue.
	void SetProportion(float ratio);

	// The bounds in either order. With a target a value outside is moved to the nearer bound
	// and the target scrolled; without one the value stays, even outside. No ValueChanged.
	void SetRange(float minValue, float maxValue);
	// Either pointer may be NULL.
	void GetRange(float *minValue, float *maxValue) const;
	// Each step is stored only when above 0.
	void SetSteps(float smallStep, float largeStep);
	void GetSteps(float *smallStep, float *largeStep) const;

	// -1 for the bar itself, 0 at once for the current target. Y_BAD_VALUE, with a warning, for
	// a target in another view tree (the old target stays). NULL lets the target go. Otherwise
	// the bar joins the target's scroll-bar list and scrolls it to the bar's value; 0.
	y_status_t SetTarget(YView *target);

private:
	friend struct YScrollBarLinks;

	YScrollBar(const YScrollBar &) = delete;
	YScrollBar &operator=(const YScrollBar &) = delete;

	void InitData(float value, float minValue, float maxValue, y_orientation direction);
	// Stores a new value (clamped), scrolls the target, redraws and calls ValueChanged; false
	// when the value stays.
	bool ApplyValue(float value);
	// YView::ScrollTo of the target to -value on the bar's axis.
	void ScrollTarget();
	// The regions of the theme for the current state; false without the operation.
	bool GetParts(float *ratio, YRegion *thumb, YRegion *smallDecrement, YRegion *smallIncrement,
		YRegion *largeDecrement, YRegion *largeIncrement) const;
	// One step of a released part (1 to 4).
	void Step(int8 part);

	y_orientation fOrientation;
	float fValue;
	float fMinValue;
	float fMaxValue;
	float fSmallStep;
	float fLargeStep;
	YView *fTarget;
	bool fTracking;
	// 0 none, 1 and 2 the arrows, 3 and 4 the trough before and after the thumb, 5 the thumb;
	// negative while the pointer is outside the bar.
	int8 fPressedPart;
	YPoint fLastPoint;
	YRegion fPressedRegion;
};
