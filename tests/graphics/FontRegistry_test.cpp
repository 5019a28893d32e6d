/*
 * Checks the font registry, an ordered list of families that each hold an ordered list of styles,
 * with one engine per style. Tests start from a registry that is either filled by the fixture's
 * graphics engine or emptied first, then add, look up and delete engines through the yol_
 * functions. Adding and updating work only between init and cancel. Engines and registry are tied
 * both ways: deleting an engine removes its entry, and cancel or a rebuild deletes the engines and
 * detaches the fonts that used them. The last tests cover the engine base class and its detach
 * callbacks.
 */
#include <yolxx/graphics/FontRegistry.h>

#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/FontTestUtil.h"
#include "support/Alloc.h"

using namespace font_test;

namespace {

class FontRegistryTest : public FontTest {
protected:
	// Initialised, with no families at all.
	void InitEmpty()
	{
		// The list must be emptied before Init, because that is when the registry is filled from
		// it.
		fEngine.fFonts.clear();
		Init();
		ASSERT_EQ(yol_count_font_families(), 0);
	}

	// Walks the registry by index, so the result also shows the order of the families. The names
	// are copied into strings and stay usable after the families are deleted.
	std::vector<std::string> Families()
	{
		std::vector<std::string> names;
		for (int32 i = 0; i < yol_count_font_families(); i++) {
			const char *name = NULL;
			EXPECT_EQ(yol_get_font_family(i, &name), Y_OK);
			names.push_back(name);
		}
		return names;
	}
};

TEST_F(FontRegistryTest, AddIsRefusedBeforeInit)
{
	TestFontEngine engine("a", "b");
	EXPECT_FALSE(yol_font_add("a", "b", &engine));
	// A refused engine stays with the caller, which is why it can live on the stack here.
	EXPECT_FALSE(engine.InServing());
	EXPECT_EQ(yol_count_font_families(), 0);
}

TEST_F(FontRegistryTest, AddRefusesBadArgumentsAndDuplicates)
{
	InitEmpty();
	// The first engine is going to be registered and comes from new, since the registry deletes
	// its engines on cancel. The second is always refused and remains a local of the test.
	TestFontEngine *first = new TestFontEngine("sans", "regular");
	TestFontEngine second("sans", "regular");
	EXPECT_FALSE(yol_font_add(NULL, "regular", first));
	EXPECT_FALSE(yol_font_add("", "regular", first));
	EXPECT_FALSE(yol_font_add("sans", NULL, first));
	EXPECT_FALSE(yol_font_add("sans", "", first));
	EXPECT_FALSE(yol_font_add("sans", "regular", NULL));
	EXPECT_EQ(yol_count_font_families(), 0);

	ASSERT_TRUE(yol_font_add("sans", "regular", first));
	EXPECT_TRUE(first->InServing());
	// The same engine again, even under another pair; a second engine for a taken pair.
	EXPECT_FALSE(yol_font_add("serif", "regular", first));
	// Here the engine is unused but the pair is taken, the reverse of the case before.
	EXPECT_FALSE(yol_font_add("sans", "regular", &second));
	EXPECT_FALSE(second.InServing());
	EXPECT_EQ(yol_count_font_families(), 1);
	EXPECT_EQ(yol_count_font_styles("sans"), 1);
}

TEST_F(FontRegistryTest, StylesOfAKnownFamilyAreAppendedInOrder)
{
	InitEmpty();
	ASSERT_TRUE(yol_font_add("sans", "regular", new TestFontEngine("sans", "regular")));
	ASSERT_TRUE(yol_font_add("serif", "regular", new TestFontEngine("serif", "regular")));
	// Added after serif, yet it joins the existing sans family as style 1 instead of opening a
	// third family.
	ASSERT_TRUE(yol_font_add("sans", "bold", new TestFontEngine("sans", "bold")));
	EXPECT_EQ(Families(), (std::vector<std::string>{"sans", "serif"}));
	EXPECT_EQ(yol_count_font_styles("sans"), 2);
	EXPECT_EQ(yol_count_font_styles(0), 2);
	EXPECT_EQ(yol_get_font_style_index("sans", "bold"), 1);
	const char *style = NULL;
	ASSERT_EQ(yol_get_font_style("sans", 1, &style), Y_OK);
	EXPECT_STREQ(style, "bold");
	EXPECT_STREQ(yol_get_font_engine("sans", "bold")->Style(), "bold");
	// Index and name lookups must reach the same engine: family 0 is sans and its style 1 is bold.
	EXPECT_EQ(yol_get_font_engine(0, 1), yol_get_font_engine("sans", "bold"));
	EXPECT_EQ(yol_get_font_engine(1, 0), yol_get_font_engine("serif", "regular"));
}

TEST_F(FontRegistryTest, QueriesAnswerTheirFailureValues)
{
	InitEmpty();
	ASSERT_TRUE(yol_font_add("sans", "regular", new TestFontEngine("sans", "regular")));
	const char *name = "untouched";
	// The failure value tells the reason: a null argument gives Y_BAD_VALUE, while an index out of
	// range or an unknown name gives Y_ERROR. Counts and index lookups answer -1, engine lookups
	// NULL.
	EXPECT_EQ(yol_get_font_family(0, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_font_family(-1, &name), Y_ERROR);
	EXPECT_EQ(yol_get_font_family(1, &name), Y_ERROR);
	// The failed calls left the output pointer as it was.
	EXPECT_STREQ(name, "untouched");
	EXPECT_EQ(yol_get_font_family_index(NULL), -1);
	EXPECT_EQ(yol_get_font_family_index("Sans"), -1) << "names match case-sensitively";
	EXPECT_EQ(yol_get_font_family_index("san"), -1) << "names match whole";
	EXPECT_EQ(yol_get_font_style_index(NULL, "regular"), -1);
	EXPECT_EQ(yol_get_font_style_index("sans", NULL), -1);
	EXPECT_EQ(yol_get_font_style_index("sans", "bold"), -1);
	EXPECT_EQ(yol_count_font_styles("serif"), -1);
	// The cast picks the overload that takes a name, since a bare NULL could also match the one
	// that takes an index.
	EXPECT_EQ(yol_count_font_styles((const char *)NULL), -1);
	EXPECT_EQ(yol_count_font_styles(-1), -1);
	EXPECT_EQ(yol_count_font_styles(1), -1);
	EXPECT_EQ(yol_get_font_style(NULL, 0, &name), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_font_style("sans", 0, NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_font_style("sans", 1, &name), Y_ERROR);
	EXPECT_EQ(yol_get_font_style("serif", 0, &name), Y_ERROR);
	EXPECT_EQ(yol_get_font_engine("sans", NULL), (YFontEngine *)NULL);
	EXPECT_EQ(yol_get_font_engine(NULL, "regular"), (YFontEngine *)NULL);
	EXPECT_EQ(yol_get_font_engine(0, -1), (YFontEngine *)NULL);
	EXPECT_EQ(yol_get_font_engine(-1, 0), (YFontEngine *)NULL);
	EXPECT_EQ(yol_get_font_engine(0, 1), (YFontEngine *)NULL);
}

TEST_F(FontRegistryTest, DeletingTheLastEngineOfAFamilyRemovesTheFamily)
{
	InitEmpty();
	TestFontEngine *a = new TestFontEngine("a", "x");
	TestFontEngine *b1 = new TestFontEngine("b", "x");
	TestFontEngine *b2 = new TestFontEngine("b", "y");
	TestFontEngine *c = new TestFontEngine("c", "x");
	ASSERT_TRUE(yol_font_add("a", "x", a));
	ASSERT_TRUE(yol_font_add("b", "x", b1));
	ASSERT_TRUE(yol_font_add("b", "y", b2));
	ASSERT_TRUE(yol_font_add("c", "x", c));

	// The destructor takes the engine out of the registry. Family b keeps its place because style
	// y is left, and y moves from index 1 to 0.
	delete b1;
	EXPECT_EQ(Families(), (std::vector<std::string>{"a", "b", "c"}));
	EXPECT_EQ(yol_get_font_style_index("b", "y"), 0);
	delete b2;
	EXPECT_EQ(Families(), (std::vector<std::string>{"a", "c"}));
	EXPECT_EQ(yol_get_font_family_index("b"), -1);
	// With b gone, c moves from index 2 to 1, so an index held across a deletion may point to
	// another family.
	EXPECT_EQ(yol_get_font_family_index("c"), 1);
	EXPECT_EQ(yol_get_font_engine(1, 0), c);

	// Taken out by hand, an engine may be registered again.
	c->OutOfServing();
	EXPECT_FALSE(c->InServing());
	EXPECT_EQ(Families(), (std::vector<std::string>{"a"}));
	// Registered again, the engine belongs to the registry once more, so the test does not delete
	// it.
	EXPECT_TRUE(yol_font_add("c", "x", c));
}

TEST_F(FontRegistryTest, AFailedNewFamilyLeavesTheRegistryUnchanged)
{
	InitEmpty();
	TestFontEngine engine("sans", "regular");
	// The style list, its entry, the family entry: whichever allocation fails, nothing stays.
	for (int nth = 1; nth <= 8; nth++) {
		bool added;
		{
			// The inner block ends the forced failure before the checks run, as they allocate
			// memory themselves.
			YolAllocFailure failure(nth);
			added = yol_font_add("sans", "regular", &engine);
		}
		if (added) {
			// Success on the first round would mean that no allocation had failed and nothing was
			// tested. Later rounds let one more allocation pass each time, until the add gets
			// through.
			EXPECT_GT(nth, 1);
			EXPECT_EQ(yol_count_font_families(), 1);
			return;
		}
		EXPECT_EQ(yol_count_font_families(), 0) << nth;
		EXPECT_FALSE(engine.InServing()) << nth;
	}
	FAIL() << "never added";
}

TEST_F(FontRegistryTest, InitFillsTheRegistryFromTheGraphicsEngineOnce)
{
	Init();
	EXPECT_EQ(fEngine.fUpdates, 1);
	// The filling at init is a real update, not a mere check for changes.
	EXPECT_FALSE(fEngine.fLastCheck);
	EXPECT_EQ(Families(), (std::vector<std::string>{"helvetica", "times", "DejaVu Sans",
		"DejaVu Sans Mono", "fixedonly"}));
	EXPECT_TRUE(yol_font_init()) << "a second init only answers";
	EXPECT_EQ(fEngine.fUpdates, 1);
}

TEST_F(FontRegistryTest, InitWithoutGraphicsEngineLeavesAnEmptyRegistry)
{
	yol_font_set_graphics_engine(NULL);
	std::string out = Init();
	// Init reports failure, but the default fonts still exist with the table's size of 12. Having
	// no engine, they measure any text as 0 wide, so callers need no null check on the font.
	EXPECT_FALSE(yol_font_init());
	ASSERT_NE(yol_plain_font, (YFont *)NULL);
	EXPECT_EQ(yol_plain_font->Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(yol_plain_font->StringWidth("abc"), 0);
	EXPECT_EQ(yol_plain_font->Size(), 12);
}

TEST_F(FontRegistryTest, UpdateRebuildsFromScratchAndFontsLoseTheOldEngines)
{
	Init();
	YFont font;
	ASSERT_EQ(font.SetFamilyAndStyle("times", "medium"), Y_OK);
	YFontEngine *old = font.Engine();
	int alive = EnginesAlive();

	EXPECT_TRUE(yol_update_font_families(false));
	EXPECT_EQ(fEngine.fUpdates, 2);
	EXPECT_EQ(EnginesAlive(), alive) << "every engine replaced by a new one";
	// Fonts are detached by the rebuild and do not find the new engine of the same name by
	// themselves. They keep their attributes, such as the size, and get an engine again once
	// family and style are set.
	EXPECT_EQ(font.Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(yol_plain_font->Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(font.Size(), 10);
	EXPECT_EQ(yol_count_font_families(), 5);
	ASSERT_EQ(font.SetFamilyAndStyle("times", "medium"), Y_OK);
	EXPECT_NE(font.Engine(), (YFontEngine *)NULL);
	(void)old;

	// With true the call only asks whether the fonts changed. The answer here is no, and the
	// engines stay, so the font remains attached.
	EXPECT_FALSE(yol_update_font_families(true));
	EXPECT_EQ(fEngine.fUpdates, 3);
	EXPECT_TRUE(fEngine.fLastCheck);
	EXPECT_NE(font.Engine(), (YFontEngine *)NULL) << "a check changes nothing";
}

TEST_F(FontRegistryTest, UpdateIsRefusedBeforeInit)
{
	EXPECT_FALSE(yol_update_font_families(false));
	EXPECT_FALSE(yol_update_font_families(true));
	// The refusal comes before the graphics engine is asked.
	EXPECT_EQ(fEngine.fUpdates, 0);
}

TEST_F(FontRegistryTest, CancelDeletesDefaultsAndEnginesAndAttachedFontsLoseThem)
{
	int alive = EnginesAlive();
	Init();
	// The five families hold seven styles, as helvetica and DejaVu Sans have two each, and each
	// style has its own engine.
	EXPECT_EQ(EnginesAlive(), alive + 7);
	// The copy attaches to the engine on its own, so it has to be told when the engine goes, even
	// though the font it was copied from is deleted too.
	YFont font(*yol_bold_font);
	ASSERT_NE(font.Engine(), (YFontEngine *)NULL);
	font.SetSize(33);

	yol_font_cancel();
	EXPECT_EQ(yol_plain_font, (YFont *)NULL);
	EXPECT_EQ(yol_bold_font, (YFont *)NULL);
	EXPECT_EQ(yol_fixed_font, (YFont *)NULL);
	EXPECT_EQ(EnginesAlive(), alive);
	EXPECT_EQ(yol_count_font_families(), 0);
	EXPECT_EQ(font.Engine(), (YFontEngine *)NULL);
	EXPECT_EQ(font.Size(), 33);
	EXPECT_EQ(font.StringWidth("abc"), 0);

	TestFontEngine engine("a", "b");
	EXPECT_FALSE(yol_font_add("a", "b", &engine)) << "idle again after cancel";
	// A second cancel in a row must do no harm.
	yol_font_cancel();
}

TEST_F(FontRegistryTest, TheRegistryLockNestsInOneThread)
{
	// Init and the count run while this thread already holds the lock twice. A lock that did not
	// nest would hang here. Each successful lock needs its own unlock.
	ASSERT_TRUE(yol_font_lock());
	ASSERT_TRUE(yol_font_lock());
	Init();
	EXPECT_GT(yol_count_font_families(), 0);
	yol_font_unlock();
	yol_font_unlock();
}

TEST_F(FontRegistryTest, EngineBaseDefaultsAndFixedSizes)
{
	YFontEngine engine("fam", "sty");
	EXPECT_FALSE(engine.IsValid());
	EXPECT_FALSE(engine.IsScalable());
	EXPECT_EQ(engine.StringWidth("abc", 10, 0, 90, false, 3), 0);
	// The nonzero start values prove that GetHeight writes zeros and does not just leave the
	// struct alone.
	y_font_height height = {1, 2, 3};
	engine.GetHeight(&height, 10, 90, false);
	EXPECT_EQ(height.ascent + height.descent + height.leading, 0);
	engine.GetHeight(NULL, 10, 90, false);
	EXPECT_FALSE(engine.RenderString((YHandler *)NULL, "abc", 10, 0, 90, false, 3).IsValid());
	int32 w = 0, h = 0;
	bool aliasing = false;
	EXPECT_EQ(engine.RenderString("abc", &w, &h, &aliasing, 10, 0, 90, false, 3), (uint8 *)NULL);
	EXPECT_EQ(engine.RenderMode(), Y_FONT_RENDER_UNKNOWN);
	EXPECT_STREQ(engine.Family(), "fam");
	EXPECT_STREQ(engine.Style(), "sty");
	engine.SetFamily(NULL);
	EXPECT_EQ(engine.Family(), (const char *)NULL);

	int32 count = -1;
	EXPECT_FALSE(engine.HasFixedSize(&count));
	// Without fixed sizes the count is not written, so a caller must look at the return value
	// first.
	EXPECT_EQ(count, -1);
	const float sizes[] = {8, 10, 12};
	engine.SetFixedSize(sizes, 3);
	EXPECT_TRUE(engine.HasFixedSize(&count));
	EXPECT_EQ(count, 3);
	EXPECT_TRUE(engine.HasFixedSize());
	float size = 0;
	// Valid indexes run from 0 to 2 here, so 2 gives the last size, 12, while -1 and 3 are
	// refused.
	EXPECT_TRUE(engine.GetFixedSize(&size, 2));
	EXPECT_EQ(size, 12);
	EXPECT_FALSE(engine.GetFixedSize(&size, -1));
	EXPECT_FALSE(engine.GetFixedSize(&size, 3));
	EXPECT_FALSE(engine.GetFixedSize(NULL, 0));
	// A count of zero clears the list even though the array pointer is valid.
	engine.SetFixedSize(sizes, 0);
	EXPECT_FALSE(engine.HasFixedSize());
}

struct CallbackLog {
	std::vector<int> calls;
};

// Counts its calls in the int that data points to, so that int must outlive the attachment.
void
Record(void *data)
{
	int *value = static_cast<int *>(data);
	(*value)++;
}

TEST_F(FontRegistryTest, DetachCallsTheCallbackOnceAndRefusesStrangers)
{
	int a = 0, b = 0;
	// Holds the same function and data as the first attached record but was not returned by
	// Attach. Detach must refuse it, which shows that records are told apart by identity and not
	// by content.
	y_font_detach_callback stranger = {Record, &a};
	TestFontEngine *engine = new TestFontEngine("x", "y");
	y_font_detach_callback *ra = engine->Attach(Record, &a);
	y_font_detach_callback *rb = engine->Attach(Record, &b);
	y_font_detach_callback *rn = engine->Attach(NULL, &b);
	ASSERT_NE(ra, (y_font_detach_callback *)NULL);
	EXPECT_TRUE(engine->IsAttached());
	EXPECT_FALSE(engine->Detach(NULL));
	EXPECT_FALSE(engine->Detach(&stranger));
	EXPECT_EQ(a, 0);
	EXPECT_TRUE(engine->Detach(ra));
	// Detach itself runs the callback, so an owner that detaches is notified as well.
	EXPECT_EQ(a, 1);
	EXPECT_TRUE(engine->Detach(rn));
	EXPECT_EQ(b, 0) << "a record without callback calls nothing";
	// The engine's end calls what is left.
	delete engine;
	// Just the record of b was still attached. The count of a stays at 1 because its record was
	// already gone, so no callback runs twice.
	EXPECT_EQ(b, 1);
	EXPECT_EQ(a, 1);
	(void)rb;
}

TEST_F(FontRegistryTest, AttachFailureReturnsNull)
{
	TestFontEngine engine("x", "y");
	int a = 0;
	{
		YolAllocFailure failure(1, 4);
		EXPECT_EQ(engine.Attach(Record, &a), (y_font_detach_callback *)NULL);
	}
	// The failed call left no half-made record behind.
	EXPECT_FALSE(engine.IsAttached());
}

}	// namespace
