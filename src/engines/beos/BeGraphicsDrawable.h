#pragma once
// Stand-in until the engine's pixmaps land (replaced by the drawables' own header on merge):
// every operation fails, and CreatePixmap gives NULL through InitCheck.

#include <yolxx/graphics/GraphicsDrawable.h>
#include <yolxx/support/SupportDefs.h>

class YBeEngineLock;

class YBeGraphicsDrawable : public YGraphicsDrawable {
public:
	YBeGraphicsDrawable(YBeEngineLock *engine, uint32 w, uint32 h);
	y_status_t InitCheck() const { return Y_NO_INIT; }

	y_status_t ResizeTo(uint32, uint32) override { return Y_ERROR; }
	y_status_t CopyTo(YGraphicsDrawable *, int32, int32, uint32, uint32, int32, int32, uint32,
		uint32, uint8, const YRegion *) override { return Y_ERROR; }
	y_status_t DrawPixmap(YGraphicsContext *, const YPixmap *, int32, int32, uint32, uint32,
		int32, int32, uint32, uint32) override { return Y_ERROR; }
	y_status_t StrokePoint(YGraphicsContext *, int32, int32) override { return Y_ERROR; }
	y_status_t StrokePoints(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t StrokePoints_Colors(YGraphicsContext *, const YList *, int32,
		const y_rgb_color *) override { return Y_ERROR; }
	y_status_t StrokePoints_Alphas(YGraphicsContext *, const int32 *, const uint8 *,
		int32) override { return Y_ERROR; }
	y_status_t StrokeLine(YGraphicsContext *, int32, int32, int32, int32) override
	{
		return Y_ERROR;
	}
	y_status_t StrokePolygon(YGraphicsContext *, const int32 *, int32, bool) override
	{
		return Y_ERROR;
	}
	y_status_t FillPolygon(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t StrokeRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_ERROR;
	}
	y_status_t FillRect(YGraphicsContext *, int32, int32, uint32, uint32) override
	{
		return Y_ERROR;
	}
	y_status_t StrokeRects(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t FillRects(YGraphicsContext *, const int32 *, int32) override { return Y_ERROR; }
	y_status_t FillRegion(YGraphicsContext *, const YRegion &) override { return Y_ERROR; }
	y_status_t StrokeRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_ERROR; }
	y_status_t FillRoundRect(YGraphicsContext *, int32, int32, uint32, uint32, uint32,
		uint32) override { return Y_ERROR; }
	y_status_t StrokeArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_ERROR;
	}
	y_status_t FillArc(YGraphicsContext *, int32, int32, uint32, uint32, float, float) override
	{
		return Y_ERROR;
	}
};
