// The graphics-engine search among add-ons, and the cursor calls with an engine.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <yolxx/app/AppDefs.h>
#include <yolxx/app/Application.h>
#include <yolxx/app/Cursor.h>
#include <yolxx/app/Message.h>
#include <yolxx/app/TypeConstants.h>
#include <yolxx/graphics/GraphicsEngine.h>
#include <yolxx/graphics/GuiEvents.h>
#include <yolxx/storage/Image.h>

#include "ApplicationTestUtil.h"
#include "MessagingTestUtil.h"
#include "app/EngineSearch.h"
#include "platform/kit/KitTest.h"
#include "storage/StorageTestUtil.h"

using namespace messaging_test;
using app_test::Bytes;
using app_test::CursorEngine;
using app_test::RunningApplication;
using storage_test::TempTree;

namespace {

constexpr const char *kSignature = "application/x-vnd.yolxx-engine-test";

// Copies a test engine add-on (refusing, accepted, accepted_other, no_symbol) into the tree.
void
Install(const TempTree &tree, const std::string &kind, const std::string &relative,
	mode_t mode = 0755)
{
	std::string source = std::string(YOLXX_TEST_ENGINE_DIR) + "/yolxx_test_engine_" + kind + ".so";
	std::ifstream in(source, std::ios::binary);
	ASSERT_TRUE(in.good()) << source;
	std::string path = tree / relative;
	{
		// The inner scope closes the stream, so the whole add-on is on disk before its mode is set
		// and anything loads it.
		std::ofstream out(path, std::ios::binary);
		out << in.rdbuf();
	}
	// An explicit chmod gives exactly the wanted mode, whatever the umask did when the file was
	// created.
	ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// The id an engine of the test add-ons reports, 0 for none.
uint32
IdOf(YGraphicsEngine *engine)
{
	uint32 w = 0, h = 0;
	if (engine == nullptr || engine->GetDesktopBounds(&w, &h) != Y_OK)
		return 0;
	// The test engines report their id as the desktop width, so no extra interface is needed to
	// tell them apart.
	return w;
}

struct SearchCase {
	const char *name;
	// Add-ons as "kind:file" (a trailing "!" makes the copy group-writable), per directory.
	std::vector<std::string> user, system;
	// Id of the engine that must win, 0 when the search must find none.
	uint32 expected;
	// Pieces of text that must appear in the output; further output does not fail the case.
	std::vector<std::string> warnings;
};

// Builds a user and a system directory per case and checks which engine the search returns. In the
// third case the winner is z.so against a.so, so the order of directories must count before the
// order of file names.
TEST(EngineSearch, TheFirstAcceptedEngineWinsUserDirectoryFirst)
{
	const SearchCase cases[] = {
		{"refused, skipped and accepted in one directory",
			{"refusing:a.so", "no_symbol:b.so", "accepted:c.so!", "accepted:d.so"}, {}, 1,
			{"Unable to get symbol of image(", "Unable to load addon("}},
		{"the user's refusal falls through to the system's",
			{"refusing:a.so"}, {"accepted_other:a.so"}, 2, {}},
		{"the user's engine comes before the system's",
			{"accepted:z.so"}, {"accepted_other:a.so"}, 1, {}},
		{"none accepted", {"refusing:a.so", "no_symbol:b.so"}, {"refusing:c.so"}, 0,
			{"Unable to get symbol of image("}},
		{"empty directories", {}, {}, 0, {}},
	};
	for (const SearchCase &c : cases) {
		SCOPED_TRACE(c.name);
		TempTree tree;
		tree.MakeDirectory("user");
		tree.MakeDirectory("system");
		for (auto [dir, list] : {std::make_pair("user/", &c.user),
				 std::make_pair("system/", &c.system)}) {
			// Taken by value because the trailing mark is cut off: "accepted:c.so!" becomes kind
			// "accepted" and file "user/c.so" with mode 0775.
			for (std::string spec : *list) {
				bool loose = spec.back() == '!';
				if (loose)
					spec.pop_back();
				size_t colon = spec.find(':');
				Install(tree, spec.substr(0, colon), dir + spec.substr(colon + 1),
					loose ? 0775 : 0755);
			}
		}
		// The strings need names of their own, since dirs keeps only their c_str() pointers during
		// the search.
		std::string user = tree / "user", system = tree / "system";
		// The missing directory sits in the middle, so the search has to get past it to reach the
		// system's add-ons.
		const char *dirs[] = {user.c_str(), "/nonexistent/yolxx/graphics", system.c_str()};
		yol_addon *image = nullptr;
		OutputCapture output;
		YGraphicsEngine *engine = yol_search_graphics_engines(dirs, 3, &image);
		std::string text = output.Text();
		EXPECT_EQ(IdOf(engine), c.expected);
		EXPECT_EQ(image != nullptr, c.expected != 0);
		for (const std::string &warning : c.warnings)
			EXPECT_NE(text.find(warning), std::string::npos) << warning << " in " << text;
		// The engine goes before its image is unloaded, as its destructor's code lies in that
		// image.
		delete engine;
		if (image != nullptr) {
			EXPECT_EQ(yol_unload_addon(image), Y_OK);
		}
	}
}

TEST(EngineSearch, TheApplicationTakesAnEngineFromTheUsersAddOns)
{
	TempTree tree;
	tree.MakeDirectory(".local");
	tree.MakeDirectory(".local/lib");
	tree.MakeDirectory(".local/lib/yolxx");
	tree.MakeDirectory(".local/lib/yolxx/graphics");
	Install(tree, "refusing", ".local/lib/yolxx/graphics/a.so");
	Install(tree, "accepted", ".local/lib/yolxx/graphics/b.so");
	// HOME has to point into the tree before the application is constructed, because the engine is
	// already expected right afterwards.
	setenv("HOME", tree.Root().c_str(), 1);
	YApplication *app = new YApplication(kSignature, true);
	EXPECT_EQ(IdOf(YApplicationInspector::Engine(app)), 1u);
	EXPECT_NE(YApplicationInspector::Addon(app), nullptr);
	// The engine has no default cursor: the system default becomes the hand.
	EXPECT_TRUE(*Y_CURSOR_SYSTEM_DEFAULT == *Y_CURSOR_HAND);
	EXPECT_TRUE(YApplicationInspector::Cursor(app) == *Y_CURSOR_HAND);
	delete app;
}

TEST(EngineSearch, WithoutAnyEngineTheApplicationRunsWithoutGraphics)
{
	TempTree tree;
	// The tree is empty, so this HOME offers no user add-ons.
	setenv("HOME", tree.Root().c_str(), 1);
	// The built-in engine's task fails before it is ready.
	yolkit::test::FailApplicationStart(1);
	OutputCapture output;
	YApplication *app = new YApplication(kSignature, true);
	std::string text = output.Text();
	// The texts must match the output letter by letter, including their odd spellings.
	EXPECT_NE(text.find("BApplication task run failed!"), std::string::npos);
	EXPECT_NE(text.find("[APP]: Unable to initalize built-in engine."), std::string::npos);
	EXPECT_NE(text.find("[APP]: No graphics engine found."), std::string::npos);
	EXPECT_EQ(YApplicationInspector::Engine(app), nullptr);
	EXPECT_EQ(Y_CURSOR_SYSTEM_DEFAULT->DataLength(), 0u);
	delete app;
}

// ---- cursors

TEST(Cursor, InvalidBlocksGiveNoDataAndCompareEqual)
{
	// Each block is turned down for one header byte: a size of 0 in the first, a depth of 33 in
	// the second.
	const uint8 sizeZero[4] = {0, 1, 0, 0};
	const uint8 tooDeep[4] = {16, 33, 0, 0};
	YCursor none(nullptr), zero(sizeZero), deep(tooDeep);
	for (const YCursor *cursor : {&none, &zero, &deep}) {
		EXPECT_EQ(cursor->DataLength(), 0u);
		EXPECT_EQ(cursor->Data(), nullptr);
		EXPECT_EQ(cursor->Bits(), nullptr);
		EXPECT_EQ(cursor->Mask(), nullptr);
		// The third block's header says 16, yet the width must be 0: a refused block's header does
		// not show through.
		EXPECT_EQ(cursor->Width(), 0u);
	}
	EXPECT_TRUE(none == zero);
	EXPECT_TRUE(zero == deep);
	EXPECT_TRUE(none != *Y_CURSOR_HAND);
}

TEST(Cursor, BuiltInCursorsHaveTheirLayout)
{
	struct Row {
		const YCursor *cursor;
		uint16 spot;
		uint8 bitsRow7[2];
		uint8 maskRow1[2];
	} rows[] = {
		{Y_CURSOR_HAND, 1 | 3 << 8, {0x78, 0x02}, {0x78, 0x00}},
		{Y_CURSOR_HAND_MOVE, 1 | 3 << 8, {0x78, 0x42}, {0x78, 0x00}},
		{Y_CURSOR_I_BEAM, 8 | 8 << 8, {0x01, 0x00}, {0x1f, 0xf8}},
	};
	for (const Row &row : rows) {
		// 4 header bytes, then 32 bytes of bits and 32 of mask, as 16 rows of 16 one-bit pixels
		// take 2 bytes each.
		EXPECT_EQ(row.cursor->DataLength(), 68u);
		EXPECT_EQ(row.cursor->Width(), 16u);
		EXPECT_EQ(row.cursor->Height(), 16u);
		EXPECT_EQ(row.cursor->ColorDepth(), 1u);
		// The spot packs two header bytes into one value, the first in the low byte: 1 | 3 << 8 is
		// 0x0301.
		EXPECT_EQ(row.cursor->Spot(), row.spot);
		const uint8 *data = static_cast<const uint8 *>(row.cursor->Data());
		EXPECT_EQ(row.cursor->Bits(), data + 4);
		EXPECT_EQ(row.cursor->Mask(), data + 36);
		// At 2 bytes a row, row 7 starts at byte 14 and row 1 of the mask at byte 2.
		EXPECT_EQ(row.cursor->Bits()[14], row.bitsRow7[0]);
		EXPECT_EQ(row.cursor->Bits()[15], row.bitsRow7[1]);
		EXPECT_EQ(row.cursor->Mask()[2], row.maskRow1[0]);
		EXPECT_EQ(row.cursor->Mask()[3], row.maskRow1[1]);
	}
	YCursor copy(*Y_CURSOR_I_BEAM);
	EXPECT_TRUE(copy == *Y_CURSOR_I_BEAM);
	copy = *Y_CURSOR_HAND;
	EXPECT_TRUE(copy == *Y_CURSOR_HAND);
}

// An application with a recording engine, running on its own thread.
class CursorApplication : public YApplication {
public:
	CursorApplication() : YApplication(kSignature, false)
	{
		engine = new CursorEngine;
		YApplicationInspector::SetEngine(this, engine);
	}
	CursorEngine *engine;
};

TEST(ApplicationCursor, HideObscureAndShowOnTheApplicationThread)
{
	// Declared outside the block so that the results can be checked after the application has
	// gone.
	std::vector<std::string> calls;
	bool hiddenAfterObscure = false, obscuredAfterObscure = true;
	{
		RunningApplication<CursorApplication> app;
		CursorApplication *a = app.Get();
		std::atomic<bool> done{false};
		// The cursor calls act at once on the application thread: run them in its loop.
		RecordingHandler *handler = new RecordingHandler("cursor");
		handler->fAction = [&](RecordingHandler *, YMessage *) {
			// Only the first message runs the sequence; a further one would add calls to the
			// engine's record.
			if (done.exchange(true))
				return;
			a->SetCursor(Y_CURSOR_I_BEAM);
			a->SetCursor(Y_CURSOR_I_BEAM);	// the same: the engine is not called
			a->HideCursor();
			// The cursor is already hidden here, so obscuring must change nothing: it stays
			// hidden, is not marked obscured, and the engine gets no call.
			a->ObscureCursor();
			hiddenAfterObscure = a->IsCursorHidden();
			obscuredAfterObscure = YApplicationInspector::Obscured(a);
			a->ShowCursor();
			a->ObscureCursor();
			// A mouse move shows an obscured cursor.
			YMessage moved(Y_MOUSE_MOVED);
			// Called directly, so the move is handled before the action returns instead of waiting
			// in the queue.
			a->MessageReceived(&moved);
		};
		ASSERT_TRUE(a->Lock());
		a->AddHandler(handler);
		a->Unlock();
		ASSERT_EQ(YMessenger(handler, nullptr, nullptr).SendMessage(Code("curs")), Y_OK);
		// The results are written on the application's thread, so they are read only after this
		// wait.
		ASSERT_TRUE(handler->fReceived.WaitFor(1));
		calls = a->engine->Calls();
		ASSERT_TRUE(a->Lock());
		// The handler leaves the application before it is deleted, so the loop keeps no pointer to
		// it.
		a->RemoveHandler(handler);
		a->Unlock();
		delete handler;
	}
	std::string beam = Bytes(Y_CURSOR_I_BEAM);
	// The five calls are the first SetCursor, HideCursor, ShowCursor, the second ObscureCursor and
	// the mouse move; the repeated SetCursor and the first ObscureCursor add none.
	EXPECT_EQ(calls, (std::vector<std::string>{beam, "hidden", beam, "hidden", beam}));
	EXPECT_TRUE(hiddenAfterObscure);
	EXPECT_FALSE(obscuredAfterObscure);
}

TEST(ApplicationCursor, RequestsFromOtherThreadsAreCheckedAndCarriedOut)
{
	RunningApplication<CursorApplication> app;
	CursorEngine *engine = app->engine;
	// Blocks shorter or longer than their header says are ignored with a warning.
	std::vector<uint8> block(static_cast<const uint8 *>(Y_CURSOR_HAND_MOVE->Data()),
		static_cast<const uint8 *>(Y_CURSOR_HAND_MOVE->Data()) + 68);
	// 2 bytes do not even fill the header, 67 is one short of the full 68, and 69 is one too many,
	// padded with 0xff.
	for (size_t size : {(size_t)2, (size_t)67, (size_t)69}) {
		std::vector<uint8> bad(block);
		bad.resize(size, 0xff);
		YMessage request(Y_CURSOR_REQUEST);
		request.AddData("yol:cursor_data", Y_ANY_TYPE, bad.data(), (uint32)bad.size(), true);
		// Y_OK here means only that the message was sent; whether the block was ignored shows in
		// the engine's calls below.
		ASSERT_EQ(yol_app_messenger.SendMessage(&request), Y_OK);
	}
	// Synchronous: returns once the application has handled it.
	app->SetCursor(Y_CURSOR_HAND_MOVE, false);
	// A single entry proves that none of the three bad blocks, sent earlier, reached the engine.
	EXPECT_EQ(engine->Calls(), std::vector<std::string>{Bytes(Y_CURSOR_HAND_MOVE)});
	app->HideCursor();
	// Hiding from this thread is not synchronous, hence the wait. The number is a running total: 1
	// for SetCursor, 2 for hiding, 3 for showing.
	ASSERT_TRUE(engine->fChanged.WaitFor(2));
	EXPECT_TRUE(app->IsCursorHidden());
	app->ShowCursor();
	ASSERT_TRUE(engine->fChanged.WaitFor(3));
	EXPECT_EQ(engine->Calls(), (std::vector<std::string>{Bytes(Y_CURSOR_HAND_MOVE), "hidden",
		Bytes(Y_CURSOR_HAND_MOVE)}));
}

}	// namespace
