#pragma once
// Helpers of the pop-up menu tests: menus that note where their items lie on the screen and which
// thread draws them, a pop-up that counts its deletions, and a view whose press opens a pop-up
// in the mode under test and posts what Go returned to a recorder.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <yolxx/app/Message.h>
#include <yolxx/app/Messenger.h>
#include <yolxx/controls/Menu.h>
#include <yolxx/controls/MenuItem.h>
#include <yolxx/controls/PopUpMenu.h>
#include <yolxx/interface/View.h>
#include <yolxx/interface/Window.h>
#include <yolxx/kernel/Thread.h>

#include "app/MessagingTestUtil.h"
#include "common/Wait.h"

namespace popup_test {

using messaging_test::Code;

constexpr uint32 kResult = Code("rslt");
constexpr uint32 kOne = 'one', kTwo = 'two', kThree = 'thr';
constexpr uint32 kPing = Code("ping");
const YPoint kWhere(300, 200);

// What the menus' Draw noted: each menu's item frames on the screen and the drawing thread.
class FrameLog {
public:
	void Note(const YMenu *menu)
	{
		std::vector<YRect> frames;
		for (int32 i = 0; i < menu->CountItems(); i++)
			frames.push_back(menu->ConvertToScreen(menu->ItemFrame(i)));
		std::lock_guard<std::mutex> guard(fLock);
		fFrames[menu] = frames;
		fThreads[menu] = yol_get_current_thread_id();
		fDraws[menu]++;
	}
	bool Has(const YMenu *menu)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fFrames.count(menu) != 0;
	}
	void Forget(const YMenu *menu)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fFrames.erase(menu);
	}
	// The centre of an item on the screen ((-1, -1) when not drawn yet).
	YPoint Centre(const YMenu *menu, int32 index)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fFrames.find(menu);
		if (found == fFrames.end() || index >= (int32)found->second.size())
			return YPoint(-1, -1);
		const YRect r = found->second[(size_t)index];
		return YPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
	}
	int32 Draws(const YMenu *menu)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fDraws.count(menu) != 0 ? fDraws[menu] : 0;
	}
	int64 Thread(const YMenu *menu)
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fThreads.count(menu) != 0 ? fThreads[menu] : 0;
	}

private:
	std::mutex fLock;
	std::map<const YMenu *, std::vector<YRect>> fFrames;
	std::map<const YMenu *, int64> fThreads;
	std::map<const YMenu *, int32> fDraws;
};

inline FrameLog &
Frames()
{
	static FrameLog log;
	return log;
}

inline std::atomic<int32> &
Deleted()
{
	static std::atomic<int32> count{0};
	return count;
}

class NotedPopUp : public YPopUpMenu {
public:
	explicit NotedPopUp(const char *name) : YPopUpMenu(name, false, false) {}
	~NotedPopUp() override
	{
		Frames().Forget(this);
		Deleted()++;
	}
	void Draw(YRect update) override
	{
		YPopUpMenu::Draw(update);
		Frames().Note(this);
	}
};

class NotedMenu : public YMenu {
public:
	explicit NotedMenu(const char *name) : YMenu(name) {}
	~NotedMenu() override { Frames().Forget(this); }
	void Draw(YRect update) override
	{
		YMenu::Draw(update);
		Frames().Note(this);
	}
};

// {"One" ('one'), "Two" ('two'), "More" opening {"Three" ('thr')}}, every item aimed at target.
inline NotedPopUp *
MakePopUp(YHandler *target, NotedMenu **more = nullptr)
{
	NotedPopUp *menu = new NotedPopUp("pop-up");
	menu->AddItem(new YMenuItem("One", new YMessage(kOne)));
	menu->AddItem(new YMenuItem("Two", new YMessage(kTwo)));
	NotedMenu *submenu = new NotedMenu("More");
	submenu->AddItem(new YMenuItem("Three", new YMessage(kThree)));
	menu->AddItem(submenu);
	menu->SetTargetForItems(target);
	submenu->SetTargetForItems(target);
	if (more != nullptr)
		*more = submenu;
	return menu;
}

struct Mode {
	const char *name;
	bool deliversMessage;
	bool openAnyway;
	bool async;
	bool useCallerLooper;
};

// The label Go returned, "(none)" for NULL.
inline std::string
LabelOf(YMenuItem *item)
{
	return item != NULL && item->Label() != NULL ? item->Label() : "(none)";
}

// A press on it calls Go in the mode, then posts kResult to the recorder: string "label", int32
// "pings" (the window's pings kept by then, read through pings), int64 "thread".
class OpeningView : public YView {
public:
	OpeningView(YRect frame, YPopUpMenu *menu, Mode mode, YHandler *recorder,
		std::function<int32()> pings)
		: YView(frame, "opener", Y_FOLLOW_ALL, 0),
		  fMenu(menu),
		  fMode(mode),
		  fRecorder(recorder),
		  fPings(pings)
	{
	}
	void MouseDown(YPoint) override
	{
		if (fMenu == nullptr)
			return;
		YMenuItem *item = fMenu->Go(kWhere, fMode.deliversMessage, fMode.openAnyway,
			fMode.async, fMode.useCallerLooper);
		YMessage result(kResult);
		result.AddString("label", LabelOf(item).c_str());
		result.AddInt32("pings", fPings ? fPings() : 0);
		result.AddInt64("thread", yol_get_current_thread_id());
		YMessenger(fRecorder).SendMessage(&result);
	}

	YPopUpMenu *fMenu;
	Mode fMode;
	YHandler *fRecorder;
	std::function<int32()> fPings;
};

}	// namespace popup_test
