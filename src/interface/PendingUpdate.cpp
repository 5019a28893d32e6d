// Least form of the window update until the update model lands: the pending areas are dropped.

#include <yolxx/interface/Window.h>

void
YWindow::UpdateIfNeeded()
{
	fExposeRect = YRect();
	fCopyRect = YRect();
}
