#pragma once
// YBox: a group frame. The current theme draws its border (plain, fancy or none, at the view's
// pen size); an optional label view, by default a bold YStringView, sits in the top edge, the
// edge running through the label's middle when the label is at least as high as the border's top
// margin. The label view is the box's first child and is owned by it: replacing or removing the
// label deletes it, and a label view the program removes itself is forgotten (then the program
// owns it). ContentBounds is the area inside the border and below the label.
//
// Threads: as every view, an attached box belongs to its window's thread; other threads hold the
// window's lock.
//
// | label          | LabelView()   | Label()               |
// | none           | NULL          | NULL                  |
// | a string view  | the view      | its text              |
// | any other view | the view      | NULL                  |

#include <yolxx/interface/InterfaceDefs.h>
#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

class YOLXX_EXPORT YBox : public YView {
public:
	// No label; the label alignment is left.
	YBox(YRect frame, const char *name, uint32 resizingMode, uint32 flags,
		y_border_style border);
	// The ordinary constructor with frame (0, 0, -1, -1), no name, mode and flags 0, no border
	// (Y_NO_BORDER); nothing is read from the archive.
	explicit YBox(YMessage *archive);
	virtual ~YBox();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YBox".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	virtual void Draw(YRect updateRect);
	// Places the label again.
	virtual void FrameResized(float newWidth, float newHeight);
	// The label's preferred size inside the border's margins, plus 2 each way.
	virtual void GetPreferredSize(float *width, float *height);
	// The label first, then the box.
	virtual void ResizeToPreferred();
	// The label view leaving is forgotten.
	virtual void ChildRemoving(YView *child);

	// A new border is stored and the box invalidated.
	virtual void SetBorder(y_border_style border);

	// NULL or "": no label (the label view is deleted). A string view label gets the text; any
	// other label is replaced by a new bold string view.
	void SetLabel(const char *label);
	// The view becomes the label: -1 for the box itself or a view that is in a window or has a
	// parent (the old label stays). NULL removes the label. The old label view is deleted.
	y_status_t SetLabel(YView *view);

	YView *LabelView() const;
	// The label view's text when it is a YStringView, else NULL.
	const char *Label() const;
	y_border_style Border() const;
	y_alignment LabelAlignment() const;
	// Stored and the label placed again.
	void SetLabelAlignment(y_alignment alignment);
	// The bounds inside the border's margins and below the label.
	YRect ContentBounds() const;

private:
	YBox(const YBox &) = delete;
	YBox &operator=(const YBox &) = delete;

	// The theme's margins for the border at the pen size (0 without a theme).
	void GetBorderMargins(float *left, float *top, float *right, float *bottom) const;
	// The label's height when its frame is wider than 0, else 0.
	float LabelHeight() const;
	// Moves the label view along the top edge by the alignment.
	void PlaceLabel();
	// Detaches and deletes the label view, if any.
	void DeleteLabel();

	// The first child, or NULL.
	YView *fLabelView;
	y_border_style fBorder;
	y_alignment fLabelAlignment;
};
