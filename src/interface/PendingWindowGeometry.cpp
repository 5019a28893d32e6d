// Least window-to-screen conversions the views' screen forms need until the window geometry lands.

#include <yolxx/interface/Window.h>

YPoint
YWindow::ConvertToScreen(YPoint point) const
{
	return point + fFrame.LeftTop();
}

YPoint
YWindow::ConvertFromScreen(YPoint point) const
{
	return point - fFrame.LeftTop();
}
