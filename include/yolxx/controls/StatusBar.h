#pragma once
// YStatusBar: a progress bar under a line of four texts, a label and a text on the left and a
// trailing label and a trailing text on the right. The program moves it with SetTo, Update and
// Reset, which only store (nothing is redrawn), or by sending it Y_RESET_STATUS_BAR and
// Y_UPDATE_STATUS_BAR, which store and invalidate: a burst of messages costs one redraw per
// window update, not one per message. A disabled status bar ignores both messages.
//
// The value stays within 0 .. the maximum (100 by default); the bar is 16 high by default.
//
// Threads: as every view, an attached status bar belongs to its window's thread; other threads
// hold the window's lock or send it the messages.
//
// | message                       | fields                                   | as           |
// | Y_RESET_STATUS_BAR ('SBRS')   | string "label", string "trailing_label"  | Reset        |
// | Y_UPDATE_STATUS_BAR ('SBUP')  | float "delta" (required), string "text", | Update       |
// |                               | string "trailing_text"                   |              |

#include <yolxx/interface/View.h>
#include <yolxx/support/SupportDefs.h>

constexpr uint32 Y_RESET_STATUS_BAR = 0x53425253;	// 'SBRS'
constexpr uint32 Y_UPDATE_STATUS_BAR = 0x53425550;	// 'SBUP'

class YOLXX_EXPORT YStatusBar : public YView {
public:
	// Follows all edges of its parent and draws; the labels are copied; no texts; bar height
	// 16, maximum 100, value 0.
	YStatusBar(YRect frame, const char *name, const char *label = NULL,
		const char *trailingLabel = NULL);
	// The view's archive constructor; no strings, 16, 100, 0; nothing of its own is read.
	explicit YStatusBar(YMessage *archive);
	virtual ~YStatusBar();

	static YArchivable *Instantiate(YMessage *archive);
	// -1 for NULL; the view's fields and "class" = "YStatusBar".
	virtual y_status_t Archive(YMessage *archive, bool deep = true) const;

	// The two messages (ignored while disabled); others go to the view.
	virtual void MessageReceived(YMessage *message);
	virtual void Draw(YRect updateRect);
	// The four texts' widths + 20 (at least 50) by the bar height + 4, plus the text line's
	// height + 5 when any text exists.
	virtual void GetPreferredSize(float *width, float *height);

	// Stored when new and not negative.
	virtual void SetBarHeight(float height);
	// Copies (NULL for NULL).
	virtual void SetText(const char *text);
	virtual void SetTrailingText(const char *text);
	// Stored when new and not negative; a value above it comes down to it.
	virtual void SetMaxValue(float max);
	// Nothing at all for a value outside 0 .. the maximum. Else the value is stored, and each
	// text that is not NULL replaces its string ("" clears it).
	virtual void SetTo(float value, const char *text = NULL, const char *trailingText = NULL);

	// SetTo with the value moved by delta and kept within 0 .. the maximum.
	void Update(float delta, const char *text = NULL, const char *trailingText = NULL);
	// Maximum 100, value 0, both texts cleared, the labels replaced by copies.
	void Reset(const char *label = NULL, const char *trailingLabel = NULL);

	const char *Label() const;
	const char *TrailingLabel() const;
	const char *Text() const;
	const char *TrailingText() const;
	float BarHeight() const;
	float MaxValue() const;
	float CurrentValue() const;

private:
	YStatusBar(const YStatusBar &) = delete;
	YStatusBar &operator=(const YStatusBar &) = delete;

	// Replaces the owned string by a copy of text (NULL for NULL).
	static void Replace(char **string, const char *text);
	// Whether any of the four strings exists.
	bool HasStrings() const;
	// A string at where, embossed while disabled.
	void DrawText(const char *text, YPoint where, y_rgb_color color, y_rgb_color shadow,
		bool enabled);

	char *fLabel;
	char *fTrailingLabel;
	char *fText;
	char *fTrailingText;
	float fBarHeight;
	float fMaxValue;
	float fCurrentValue;
};
