// Archives: the "class" field and the check every Instantiate makes.

#include <yolxx/app/Archivable.h>

#include <gtest/gtest.h>
#include <yolxx/app/Message.h>

namespace {

// Checks how objects are written into a message and rebuilt from it. Archive appends a class name
// at each level of inheritance, and Instantiate goes ahead only if y_validate_instantiation finds
// its own class name among them. Derived shows the full round trip, and the later tests give the
// check names and fields it has to reject.
TEST(Archivable, ArchiveAddsItsClassNameOnce)
{
	YArchivable object;
	YMessage archive;
	EXPECT_EQ(object.Archive(&archive, true), Y_OK);
	EXPECT_EQ(archive.CountItems("class", Y_STRING_TYPE), 1);
	const char *name;
	ASSERT_TRUE(archive.FindString("class", &name));
	EXPECT_STREQ(name, "YArchivable");
	EXPECT_EQ(archive.CountTypesByName("class"), 1);
	EXPECT_EQ(object.Archive(NULL, false), Y_ERROR);
}

// A class of two levels, written the way every archivable class is.
class Derived : public YArchivable {
public:
	Derived() {}
	explicit Derived(YMessage *archive) : YArchivable(archive)
	{
		archive->FindInt32("value", &value);
	}

	// The base class archives first, so the names run from base to derived. NULL is checked here
	// because the lines after the base call use the pointer themselves.
	y_status_t Archive(YMessage *archive, bool deep) const override
	{
		if (archive == NULL)
			return Y_ERROR;
		YArchivable::Archive(archive, deep);
		archive->AddString("class", "Derived");
		archive->AddInt32("value", value);
		return Y_OK;
	}

	static YArchivable *Instantiate(YMessage *archive)
	{
		// Without this check any archive would produce a Derived, even one written by another
		// class. The caller owns the object that is returned.
		if (!y_validate_instantiation(archive, "Derived"))
			return NULL;
		return new Derived(archive);
	}

	int32 value = 0;
};

TEST(Archivable, ADerivedClassRebuildsItselfFromItsArchive)
{
	Derived original;
	// Differs from the default of 0, so finding 41 later proves that the value came out of the
	// archive.
	original.value = 41;
	YMessage archive;
	ASSERT_EQ(original.Archive(&archive, true), Y_OK);
	const char *name;
	ASSERT_TRUE(archive.FindString("class", 0, &name));
	EXPECT_STREQ(name, "YArchivable");
	ASSERT_TRUE(archive.FindString("class", 1, &name));
	EXPECT_STREQ(name, "Derived");

	YArchivable *rebuilt = Derived::Instantiate(&archive);
	ASSERT_NE(rebuilt, nullptr);
	EXPECT_EQ(static_cast<Derived *>(rebuilt)->value, 41);
	delete rebuilt;

	// Holds only the base class name, which is not enough to build a Derived.
	YMessage foreign;
	YArchivable().Archive(&foreign, true);
	EXPECT_EQ(Derived::Instantiate(&foreign), nullptr);
}

TEST(Archivable, ValidationMatchesWholeNamesOnly)
{
	YMessage archive;
	archive.AddString("class", "YArchivable");
	archive.AddString("class", "YHandler");
	struct Case {
		const char *name;
		bool valid;
	};
	// Both stored names match, whatever their position. A shorter prefix, a longer name and a
	// different case do not.
	const Case cases[] = {
		{"YHandler", true}, {"YArchivable", true}, {"YHand", false}, {"YHandlerX", false},
		{"yhandler", false}, {"", false}, {NULL, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name != NULL ? c.name : "NULL");
		EXPECT_EQ(y_validate_instantiation(&archive, c.name), c.valid);
	}
	EXPECT_FALSE(y_validate_instantiation(NULL, "YHandler"));

	// A stored name with bytes after a NUL inside is another name, not its first part.
	YMessage padded;
	// The 11 bytes are the 8 letters of YHandler, a NUL, the X and the closing NUL. A comparison
	// that stopped at the first NUL would wrongly accept them.
	padded.AddData("class", Y_STRING_TYPE, "YHandler\0X", 11, true);
	EXPECT_FALSE(y_validate_instantiation(&padded, "YHandler"));
}

TEST(Archivable, ValidationNeedsAClassField)
{
	YMessage none;
	EXPECT_FALSE(y_validate_instantiation(&none, "YArchivable"));
	// The field has the right name but holds an integer, so it does not count as a class name.
	YMessage wrongType;
	wrongType.AddInt32("class", 1);
	EXPECT_FALSE(y_validate_instantiation(&wrongType, "YArchivable"));
	YMessage noData;
	noData.AddData("class", Y_STRING_TYPE, NULL, 0, true);
	EXPECT_FALSE(y_validate_instantiation(&noData, "YArchivable"));
}

TEST(ArchivableDeathTest, APlainArchivableCannotBeInstantiated)
{
	YMessage archive;
	YArchivable().Archive(&archive, true);
	// The pattern is a regular expression, so the brackets of the expected text are escaped.
	EXPECT_DEATH(YArchivable::Instantiate(&archive),
		"\\[SUPPORT\\]: Instantiate --- Can't instantiate a \"YArchivable\"");
}

}	// namespace
