// YBox: the label view in the top edge, the theme's border around the content.

#include <yolxx/controls/Box.h>

#include <yolxx/app/Archivable.h>
#include <yolxx/app/Message.h>
#include <yolxx/controls/StringView.h>
#include <yolxx/graphics/Font.h>
#include <yolxx/graphics/Region.h>
#include <yolxx/interface/ThemeEngine.h>

// Draws the theme's border around its content, with an optional label view set into the top edge.
// The label is an ordinary child that the box also points to, and SetLabel, DeleteLabel and
// ChildRemoving keep that pointer in step with the child list. PlaceLabel runs again when the
// label, its alignment or the box's size changes. The theme's margins and the label's height
// together decide the content area, the preferred size and where the border is drawn.
YBox::YBox(YRect frame, const char *name, uint32 resizingMode, uint32 flags,
	y_border_style border)
	:
	YView(frame, name, resizingMode, flags),
	fLabelView(NULL),
	fBorder(border),
	fLabelAlignment(Y_ALIGN_LEFT)
{
}

YBox::YBox(YMessage *)
	:
	YView(YRect(0, 0, -1, -1), NULL, 0, 0),
	fLabelView(NULL),
	fBorder(Y_NO_BORDER),
	fLabelAlignment(Y_ALIGN_LEFT)
{
}

YBox::~YBox()
{
	// The label view goes with the other children.
}

YArchivable *
YBox::Instantiate(YMessage *archive)
{
	if (!y_validate_instantiation(archive, "YBox"))
		return NULL;
	return new YBox(archive);
}

y_status_t
YBox::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YView::Archive(archive, deep);
	archive->AddString("class", "YBox");
	return Y_OK;
}

// Writes through all four pointers, so none may be NULL. They are zeroed first: without a theme
// the margins are 0.
void
YBox::GetBorderMargins(float *left, float *top, float *right, float *bottom) const
{
	*left = *top = *right = *bottom = 0;
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (theme != NULL && theme->get_box_border_margins != NULL) {
		theme->get_box_border_margins(theme, const_cast<YBox *>(this), left, top, right, bottom,
			fBorder, PenSize());
	}
}

float
YBox::LabelHeight() const
{
	if (fLabelView == NULL)
		return 0;
	const YRect frame = fLabelView->Frame();
	// A label without width takes no room in the top edge.
	return frame.Width() > 0 ? frame.Height() : 0;
}

void
YBox::PlaceLabel()
{
	if (fLabelView == NULL)
		return;
	const float boxWidth = Frame().Width();
	const float labelWidth = fLabelView->Frame().Width();
	// For a box 200 wide and a label of 60, x is 5 at the left, 135 at the right and 70 centred.
	float x = 5;
	if (fLabelAlignment == Y_ALIGN_RIGHT)
		x = (boxWidth - labelWidth) - 5;
	else if (fLabelAlignment == Y_ALIGN_CENTER)
		x = (boxWidth - labelWidth) / 2;
	fLabelView->MoveTo(x, 0);
}

void
YBox::DeleteLabel()
{
	YView *label = fLabelView;
	// Cleared before the removal, so ChildRemoving finds nothing left to reset.
	fLabelView = NULL;
	if (label != NULL) {
		label->RemoveSelf();
		delete label;
	}
}

void
YBox::SetLabel(const char *label)
{
	if (label == NULL || *label == '\0') {
		DeleteLabel();
		return;
	}
	// An existing string view is reused and keeps its font; a label view of another class is
	// replaced below.
	if (YStringView *text = dynamic_cast<YStringView *>(fLabelView)) {
		text->SetText(label);
		text->ResizeToPreferred();
		PlaceLabel();
		return;
	}
	YStringView *view = new YStringView(YRect(0, 0, 1, 1), NULL, label, 0, Y_WILL_DRAW);
	view->SetFont(yol_bold_font, Y_FONT_ALL);
	view->ResizeToPreferred();
	// A view the box did not take still belongs to this method.
	if (SetLabel(view) != Y_OK)
		delete view;
}

y_status_t
YBox::SetLabel(YView *view)
{
	if (view == NULL) {
		DeleteLabel();
		return Y_OK;
	}
	// Refuses a view that is already placed somewhere, the current label included. On Y_ERROR the
	// view stays the caller's.
	if (view == this || view->Window() != NULL || view->Parent() != NULL)
		return Y_ERROR;
	AddChild(view, ChildAt(0));
	// Checked before the old label is deleted, so a failed add leaves the box as it was.
	if (view->Parent() != this)
		return Y_ERROR;
	view->SetResizingMode(Y_FOLLOW_NONE);
	DeleteLabel();
	fLabelView = view;
	PlaceLabel();
	return Y_OK;
}

YView *
YBox::LabelView() const
{
	return fLabelView;
}

const char *
YBox::Label() const
{
	const YStringView *text = dynamic_cast<const YStringView *>(fLabelView);
	return text != NULL ? text->Text() : NULL;
}

y_border_style
YBox::Border() const
{
	return fBorder;
}

void
YBox::SetBorder(y_border_style border)
{
	if (border == fBorder)
		return;
	fBorder = border;
	Invalidate(true);
}

y_alignment
YBox::LabelAlignment() const
{
	return fLabelAlignment;
}

void
YBox::SetLabelAlignment(y_alignment alignment)
{
	if (alignment == fLabelAlignment)
		return;
	fLabelAlignment = alignment;
	PlaceLabel();
}

YRect
YBox::ContentBounds() const
{
	float left, top, right, bottom;
	GetBorderMargins(&left, &top, &right, &bottom);
	const float labelHeight = LabelHeight();
	YRect bounds = Bounds();
	bounds.left += left;
	// The label and the border share the top edge, so the larger counts: a margin of 3 and a label
	// 16 high move the content down by 16.
	bounds.top += top > labelHeight ? top : labelHeight;
	bounds.right -= right;
	bounds.bottom -= bottom;
	return bounds;
}

void
YBox::GetPreferredSize(float *width, float *height)
{
	if (width == NULL && height == NULL)
		return;
	float labelWidth = 0, labelHeight = 0;
	// Asks the label what it would like to be, not what its frame is now.
	if (fLabelView != NULL)
		fLabelView->GetPreferredSize(&labelWidth, &labelHeight);
	float left, top, right, bottom;
	GetBorderMargins(&left, &top, &right, &bottom);
	if (width != NULL)
		*width = left + right + 2 + labelWidth;
	if (height != NULL)
		*height = (top > labelHeight ? top : labelHeight) + bottom + 2;
}

void
YBox::ResizeToPreferred()
{
	if (fLabelView != NULL)
		fLabelView->ResizeToPreferred();
	YView::ResizeToPreferred();
	// A right or centred label follows the new width even without frame events.
	PlaceLabel();
}

void
YBox::FrameResized(float, float)
{
	PlaceLabel();
}

// Drops the pointer when the label is removed from outside, or later calls would use a view the
// box no longer holds.
void
YBox::ChildRemoving(YView *child)
{
	if (child != NULL && child == fLabelView)
		fLabelView = NULL;
}

void
YBox::Draw(YRect updateRect)
{
	const y_theme_engine *theme = yol_get_current_theme_engine();
	if (!IsVisible() || fBorder == Y_NO_BORDER || theme == NULL
		|| theme->get_box_border_margins == NULL || theme->draw_box_border == NULL)
		return;
	float left, top, right, bottom;
	GetBorderMargins(&left, &top, &right, &bottom);
	YRect rect = Bounds();
	if (fLabelView != NULL) {
		const YRect label = fLabelView->Frame();
		// The top edge through the middle of a label at least as high as the edge.
		if (label.Width() > 0 && label.Height() >= top)
			rect.top += (label.Height() - top) / 2;
	}
	PushState();
	YRegion paint(updateRect);
	// The label's area is cut out, so the border does not run behind its text.
	if (fLabelView != NULL && fLabelView->Frame().IsValid())
		paint.Exclude(fLabelView->Frame());
	ConstrainClippingRegion(&paint);
	if (paint.CountRects() > 0)
		theme->draw_box_border(theme, this, rect, fBorder, PenSize());
	PopState();
}
