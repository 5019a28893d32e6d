// The clipboard bridge: text crosses from the kit's clipboard to the library's and back, marked
// so that it never comes back to where it was copied.

#include <string.h>
#include <unistd.h>

#include <string>

#include <yolxx/app/Clipboard.h>
#include <yolxx/app/TypeConstants.h>

#include "EngineTestUtil.h"
#include "platform/kit/Clipboard.h"
#include "platform/kit/Message.h"

namespace engine_test {
namespace {

using Clipboard = EngineFixture;

// The library clipboard's "text/plain" and whether the bridge marked it.
std::string
LibraryText(bool *marked = nullptr)
{
	YClipboard clipboard("system");
	std::string text;
	if (clipboard.Lock()) {
		const void *bytes = NULL;
		int32 size = 0;
		if (clipboard.Data()->FindData("text/plain", Y_MIME_TYPE, &bytes, &size) && size > 0)
			text.assign(static_cast<const char *>(bytes), (size_t)size);
		if (marked != nullptr)
			*marked = clipboard.Data()->HasBool("yol:msg_from_gui", 0);
		clipboard.Unlock();
	}
	return text;
}

void
CommitLibraryText(const std::string &text)
{
	ASSERT_TRUE(yol_clipboard.Lock());
	yol_clipboard.Clear();
	yol_clipboard.Data()->AddData("text/plain", Y_MIME_TYPE, text.data(), (uint32)text.size(),
		true);
	EXPECT_EQ(yol_clipboard.Commit(), Y_OK);
	yol_clipboard.Unlock();
}

bool
KitMarked()
{
	bool marked = false;
	if (yolkit::be_clipboard->Lock()) {
		marked = yolkit::be_clipboard->Data()->HasBool("yol:msg_from_gui");
		yolkit::be_clipboard->Unlock();
	}
	return marked;
}

// The library's store is shared by the user's processes: texts of their own per test process.
std::string
Unique(const char *what)
{
	return std::string(what) + " " + std::to_string(getpid());
}

TEST_F(Clipboard, KitTextReachesTheLibraryMarkedAndIsNotCopiedBack)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const std::string text = Unique("from another program");
	const uint32 commits = yolkit::test::ClipboardCount();
	yolkit::test::SetClipboardText(text.c_str());
	EXPECT_TRUE(test_wait::WaitUntil([&] { return LibraryText() == text; }));
	bool marked = false;
	EXPECT_EQ(LibraryText(&marked), text);
	EXPECT_TRUE(marked);
	// The library's commit went to the filter, which left the kit alone.
	YMessage ping(Y_NO_REPLY), reply;
	yol_app_messenger.SendMessage(&ping, &reply);
	ASSERT_TRUE(yolkit::test::Sync());
	EXPECT_EQ(yolkit::test::ClipboardCount(), commits + 1);
	EXPECT_FALSE(KitMarked());
	app.Stop();
}

TEST_F(Clipboard, LibraryTextReachesTheKitMarkedAndIsNotCopiedBack)
{
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	const std::string text = Unique("from the library");
	CommitLibraryText(text);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return yolkit::test::ClipboardText() == text; }));
	EXPECT_TRUE(KitMarked());
	ASSERT_TRUE(yolkit::test::Sync());
	bool marked = true;
	EXPECT_EQ(LibraryText(&marked), text);
	EXPECT_FALSE(marked);	// the kit's notice found the marker and copied nothing back
	app.Stop();
}

TEST_F(Clipboard, TextAlreadyOnTheKitAtStartIsTakenOnce)
{
	const std::string text = Unique("there before");
	yolkit::test::SetClipboardText(text.c_str());
	EngineApplication app;
	ASSERT_NE(app.Engine(), nullptr);
	EXPECT_TRUE(test_wait::WaitUntil([&] { return LibraryText() == text; }));
	app.Stop();
}

}	// namespace
}	// namespace engine_test
