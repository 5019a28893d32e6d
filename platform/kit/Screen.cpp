// BScreen and the free functions of the screen: workspaces and modifiers.

#include "platform/kit/Screen.h"

#include "platform/kit/VirtualScreen.h"

namespace yolkit {

BRect BScreen::Frame() const
{
	return fValid ? detail::VirtualScreen::Get().ScreenFrame() : BRect();
}

int32_t current_workspace()
{
	return detail::VirtualScreen::Get().CurrentWorkspace();
}

int32_t count_workspaces()
{
	return B_WORKSPACE_COUNT;
}

void activate_workspace(int32_t workspace)
{
	detail::VirtualScreen::Get().SwitchWorkspace(workspace);
}

uint32_t modifiers()
{
	return detail::VirtualScreen::Get().Modifiers();
}

}  // namespace yolkit
