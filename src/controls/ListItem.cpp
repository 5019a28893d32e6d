/*
 * Holds the state of one list row and passes requests that affect the list on to the view holding
 * it. Two back pointers steer this: fOwner leads selection and redraw requests to a YListView,
 * while fFullOwner leads expansion and superitem lookups to a YOutlineListView. With fOwner NULL
 * those requests do nothing, and with fFullOwner NULL expanding merely stores the flag. YListView
 * writes fOwner and fSelected itself, so its selection bounds and the item's flag have to be
 * changed together.
 */
#include <yolxx/controls/ListItem.h>

#include <yolxx/app/Message.h>
#include <yolxx/controls/ListView.h>
#include <yolxx/controls/OutlineListView.h>
#include <yolxx/interface/View.h>

// A height of -1 means not measured yet: the row layout skips negative heights, so the item takes
// up no row until its height is set.
YListItem::YListItem(uint32 outlineLevel, bool expanded, uint32 flags)
	:
	fOwner(NULL),
	fFullOwner(NULL),
	fLevel(outlineLevel),
	fExpanded(expanded),
	fFlags(flags),
	fWidth(-1),
	fHeight(-1),
	fSelected(false),
	fEnabled(true)
{
}

YListItem::YListItem(YMessage *archive)
	:
	YArchivable(archive),
	fOwner(NULL),
	fFullOwner(NULL),
	fLevel(0),
	fExpanded(true),
	fFlags(0),
	fWidth(-1),
	fHeight(-1),
	fSelected(false),
	fEnabled(true)
{
}

// Takes the item out of its view so that no list keeps a dangling pointer. The false matters: the
// item is already being destroyed and must not be deleted again.
YListItem::~YListItem()
{
	// Qualified calls: the views' own removal, whatever a subclass of the view replaced.
	if (fFullOwner != NULL)
		fFullOwner->YOutlineListView::RemoveItem(this, false);
	else if (fOwner != NULL)
		fOwner->YListView::RemoveItem(this, false);
}

y_status_t
YListItem::Archive(YMessage *archive, bool deep) const
{
	if (archive == NULL)
		return Y_ERROR;
	YArchivable::Archive(archive, deep);
	archive->AddString("class", "YListItem");
	return Y_OK;
}

void YListItem::SetEnabled(bool enabled) { fEnabled = enabled; }
bool YListItem::IsEnabled() const { return fEnabled; }
void YListItem::SetFlags(uint32 flags) { fFlags = flags; }
uint32 YListItem::Flags() const { return fFlags; }

void
YListItem::SetWidth(float width)
{
	// Negative sizes are ignored, so the initial -1 cannot be restored through the setters.
	if (width >= 0)
		fWidth = width;
}

void
YListItem::SetHeight(float height)
{
	if (height >= 0)
		fHeight = height;
}

float YListItem::Width() const { return fWidth; }
float YListItem::Height() const { return fHeight; }
bool YListItem::IsSelected() const { return fSelected; }

void
YListItem::Select()
{
	// The false makes this item replace the current selection instead of joining it.
	if (fOwner != NULL)
		fOwner->Select(fOwner->IndexOf(this), false);
}

void
YListItem::Deselect()
{
	if (fOwner != NULL)
		fOwner->Deselect(fOwner->IndexOf(this));
}

void
YListItem::Invalidate()
{
	if (fOwner != NULL)
		fOwner->InvalidateItem(fOwner->IndexOf(this));
}

uint32 YListItem::OutlineLevel() const { return fLevel; }
bool YListItem::IsExpanded() const { return fExpanded; }

void
YListItem::SetExpanded(bool expanded)
{
	// Inside an outline the view makes the change, because rows have to appear or vanish along
	// with the flag.
	if (fFullOwner == NULL)
		fExpanded = expanded;
	else if (expanded)
		fFullOwner->Expand(this);
	else
		fFullOwner->Collapse(this);
}

bool
YListItem::HasSubitems() const
{
	return fFullOwner != NULL && fFullOwner->HasSubitems(this);
}

YListItem *
YListItem::SuperItem() const
{
	return fFullOwner != NULL ? fFullOwner->Superitem(this) : NULL;
}

bool
YListItem::IsVisible() const
{
	// The item's own fExpanded plays no part; one collapsed superitem at any level above hides it.
	if (fFullOwner == NULL)
		return false;
	// Up the superitems, each lookup a walk back through the full list.
	for (const YListItem *item = this;;) {
		const YListItem *super = fFullOwner->Superitem(item);
		if (super == NULL)
			return true;
		if (!super->fExpanded)
			return false;
		item = super;
	}
}

void
YListItem::GetLeaderSize(float *width, float *height) const
{
	if (height != NULL)
		*height = fHeight;
	if (width == NULL)
		return;
	*width = 0;
	// Each level indents by twice the height, and an item with subitems adds one height for its
	// triangle. At height 10 and level 2 that is 40, or 50 with subitems.
	if (fFullOwner != NULL) {
		*width = fHeight * 2 * (float)fLevel;
		if (HasSubitems())
			*width += fHeight;
	}
}

void
YListItem::DrawLeader(YView *owner, YRect *frame)
{
	if (fFullOwner == NULL || owner == NULL || frame == NULL || !frame->IsValid())
		return;
	// The frame is both input and output: its left edge moves past whatever the leader takes. For
	// a frame 10 high with left 0 at level 1, left becomes 20, the triangle fits in 22 to 28, and
	// left ends at 30. Without subitems it stays at 20.
	const float h = frame->bottom - frame->top;
	if (fLevel > 0)
		frame->left += h * 2 * (float)fLevel;
	if (!frame->IsValid() || !HasSubitems())
		return;
	YRect t(frame->left, frame->top, frame->left + h, frame->bottom);
	t.InsetBy(2, 2);
	// Expanded points down, collapsed points right.
	if (fExpanded)
		owner->FillTriangle(YPoint(t.left, t.top), YPoint(t.right, t.top),
			YPoint(t.left + (t.right - t.left) * 0.5f, t.bottom), Y_SOLID_HIGH);
	else
		owner->FillTriangle(YPoint(t.left, t.top), YPoint(t.left, t.bottom),
			YPoint(t.right, t.top + (t.bottom - t.top) * 0.5f), Y_SOLID_HIGH);
	frame->left += h;
}

void YListItem::MouseDown(YView *, YPoint) {}
void YListItem::MouseUp(YView *, YPoint) {}
void YListItem::MouseMoved(YView *, YPoint, uint32, const YMessage *) {}
void YListItem::KeyDown(YView *, const char *, int32) {}
void YListItem::KeyUp(YView *, const char *, int32) {}
