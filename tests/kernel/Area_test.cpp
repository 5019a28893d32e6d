// Shared areas: names, sizes, clones, deletion marks, resizing and protection.

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <yolxx/kernel/Area.h>

#include "kernel/IpcTestUtil.h"
#include "kernel/SharedLayout.h"
#include "platform/kernel/Kernel.h"
#include "support/Alloc.h"

namespace pk = platform::kernel;
using ipc_test::Captured;
using ipc_test::NameOfLength;

namespace {

const uint32 kReadWrite = Y_READ_AREA | Y_WRITE_AREA;
// The bare message. The test for name lengths puts the terminal color codes around it and compares
// the complete output.
const char *const kBanner = "\n==================================================================\n"
							"[KERNEL]: yol_area_ipc_name --- Length of area's name exceeds 28.\n"
							"==================================================================\n";

// The platform area behind a name of domain "test".
size_t platform_size_of(const std::string &name)
{
	// Asks the platform directly under the joined name, for instance "testgrow" for "grow". The
	// answer is the mapped size in whole pages, not the size the caller asked for, and 0 if there
	// is no such area.
	pk::area_id id = pk::find_area(("test" + name).c_str());
	pk::area_info info;
	if (id < 0 || pk::get_area_info(id, &info) != pk::B_OK)
		return 0;
	return info.size;
}

}  // namespace

// Names fall into three groups: 1 to 28 characters work, 29 and 32 fail with the banner, 0 and 33
// fail without a word. Creating and cloning have to agree in every row.
TEST(Area, NamesOfOneToTwentyEightCharactersWork)
{
	struct Case {
		size_t length;
		const char *domain;
		bool works;
		bool warns;
	} cases[] = {
		{1, "spot", true, false},
		{28, "spot", true, false},
		{28, "ssem", true, false},
		{29, "spot", false, true},
		{32, "spot", false, true},
		{33, "spot", false, false},
		{0, "spot", false, false},
		// The platform name, domain and name, has 32 characters in any domain.
		{28, "test", true, false},
		{28, "abcd", true, false},
		{29, "test", false, true},
	};
	for (const Case &c : cases) {
		std::string name = NameOfLength("n", c.length);
		yol_area *area = NULL;
		std::string out = Captured([&] {
			area = yol_create_area(name.c_str(), NULL, 16, kReadWrite, c.domain, 0);
		});
		EXPECT_EQ(area != NULL, c.works) << c.length << c.domain;
		// The output is compared as a whole, so a stray line fails the test as much as a missing
		// warning.
		EXPECT_EQ(out, c.warns ? std::string("\x1b[32mWarning: ") + kBanner + "\x1b[0m\n" : "")
			<< c.length;
		yol_area *clone = NULL;
		// In the failing rows no area exists by now, yet an overlong name still gives the banner:
		// the name is judged before any area is looked up.
		out = Captured([&] { clone = yol_clone_area(name.c_str(), NULL, kReadWrite, c.domain); });
		EXPECT_EQ(clone != NULL, c.works) << c.length << c.domain;
		EXPECT_EQ(out, c.warns ? std::string("\x1b[32mWarning: ") + kBanner + "\x1b[0m\n" : "");
		if (clone != NULL)
			yol_delete_area(clone);
		if (area != NULL)
			yol_delete_area(area);
	}
}

// The domain is the fixed first part of the platform name, so shorter, longer and missing ones are
// refused both for creating and for cloning.
TEST(Area, DomainsHaveExactlyFourCharacters)
{
	struct Case {
		const char *domain;
		bool works;
	} cases[] = {{"abcd", true}, {"abc", false}, {"abcde", false}, {NULL, false}};
	for (const Case &c : cases) {
		yol_area *area = yol_create_area("domain", NULL, 16, kReadWrite, c.domain, 0);
		// The choice keeps a null pointer from being streamed as text.
		EXPECT_EQ(area != NULL, c.works) << (c.domain != NULL ? c.domain : "NULL");
		yol_area *clone = yol_clone_area("domain", NULL, kReadWrite, c.domain);
		EXPECT_EQ(clone != NULL, c.works);
		if (clone != NULL)
			yol_delete_area(clone);
		if (area != NULL)
			yol_delete_area(area);
	}
	// A missing name and a size of zero are refused even with a valid domain.
	EXPECT_EQ(yol_create_area(NULL, NULL, 16, kReadWrite, "abcd", 0), nullptr);
	EXPECT_EQ(yol_create_area("zero", NULL, 0, kReadWrite, "abcd", 0), nullptr);
	EXPECT_EQ(yol_clone_area(NULL, NULL, kReadWrite, "abcd"), nullptr);
}

// The 12-byte header counts towards the pages: 4084 + 12 = 4096 just fills one page, 4085 + 12 =
// 4097 needs a second, and 8181 + 12 = 8193 a third.
TEST(Area, SizesRoundUpToWholePagesWithTheHeader)
{
	struct Case {
		size_t size;
		size_t pages;
	} cases[] = {{1, 1}, {4084, 1}, {4085, 2}, {8180, 2}, {8181, 3}};
	for (const Case &c : cases) {
		std::string name = "size" + std::to_string(c.size);
		void *address = NULL;
		yol_area *area = yol_create_area(name.c_str(), &address, c.size, kReadWrite, "test", 0);
		ASSERT_NE(area, nullptr);
		EXPECT_EQ(platform_size_of(name), c.pages * 4096) << c.size;
		// The caller's memory follows the 12-byte header and is all usable.
		memset(address, 0x5a, c.size);
		// The header lies directly before the address handed to the caller, so stepping back 12
		// bytes reaches it. Filling the caller's memory must not have changed it.
		const yol_shared::AreaHeader *header = reinterpret_cast<const yol_shared::AreaHeader *>(
			static_cast<uint8 *>(address) - 12);
		EXPECT_EQ(header->magic.Get(), 0xABFCu);
		EXPECT_EQ(header->deleted, 0);
		// The header and the area info keep the size that was asked for, not the rounded one: 4085
		// stays 4085 although two pages are mapped.
		EXPECT_EQ(header->size.Get(), c.size);
		yol_area_info info;
		ASSERT_EQ(yol_get_area_info(area, &info), Y_OK);
		EXPECT_EQ(info.size, c.size);
		EXPECT_EQ(info.address, address);
		EXPECT_STREQ(info.name, name.c_str());
		EXPECT_STREQ(info.domain, "test");
		EXPECT_EQ(info.protection, kReadWrite);
		yol_delete_area(area);
	}
}

TEST(Area, CreatingAnExistingNameFails)
{
	yol_area *area = yol_create_area("twice", NULL, 100, kReadWrite, "test", 0);
	ASSERT_NE(area, nullptr);
	yol_area *second = NULL;
	// The failure prints a message, which is captured here so that it can be checked and stays out
	// of the test's own output.
	std::string out = Captured([&] {
		second = yol_create_area("twice", NULL, 100, kReadWrite, "test", 0);
	});
	EXPECT_EQ(second, nullptr);
	EXPECT_NE(out.find("[KERNEL]: yol_create_area --- area already exists."), std::string::npos)
		<< out;
	// The same name in another domain is another area.
	yol_area *other = yol_create_area("twice", NULL, 100, kReadWrite, "tes2", 0);
	EXPECT_NE(other, nullptr);
	// The two never met on the platform, where they are called "tes2twice" and "testtwice".
	yol_delete_area(other);
	yol_delete_area(area);
}

// A clone is a second mapping of the same memory, so a write through either address shows at the
// other.
TEST(Area, ClonesShareTheMemory)
{
	void *created = NULL;
	yol_area *area = yol_create_area("shared", &created, 64, kReadWrite, "test", 0);
	ASSERT_NE(area, nullptr);
	void *cloned = NULL;
	yol_area *clone = yol_clone_area("shared", &cloned, kReadWrite, "test");
	ASSERT_NE(clone, nullptr);
	// Different addresses prove that the text below travels through shared memory and not through
	// one and the same pointer.
	EXPECT_NE(cloned, created);
	strcpy(static_cast<char *>(created), "from the creator");
	EXPECT_STREQ(static_cast<char *>(cloned), "from the creator");
	strcpy(static_cast<char *>(cloned), "from the clone");
	EXPECT_STREQ(static_cast<char *>(created), "from the clone");

	void *again = NULL;
	// The source may itself be a clone. Protection belongs to each mapping, so this one is
	// read-only although its source can be written.
	yol_area *bySource = yol_clone_area_by_source(clone, &again, Y_READ_AREA);
	ASSERT_NE(bySource, nullptr);
	EXPECT_STREQ(static_cast<char *>(again), "from the clone");
	yol_area_info info;
	ASSERT_EQ(yol_get_area_info(bySource, &info), Y_OK);
	EXPECT_EQ(info.size, 64u);
	EXPECT_EQ(info.protection, Y_READ_AREA);
	EXPECT_EQ(yol_clone_area_by_source(NULL, NULL, kReadWrite), nullptr);
	yol_delete_area(bySource);
	yol_delete_area(clone);
	yol_delete_area(area);
	EXPECT_EQ(yol_clone_area("nobody made me", NULL, kReadWrite, "test"), nullptr);
}

// Deleting by the creator marks the area in its shared header. The mark only stops new clones;
// existing mappings and their contents stay as they are.
TEST(Area, DeletedAreaRefusesClonesWhileOldClonesWork)
{
	void *created = NULL;
	yol_area *area = yol_create_area("gone", &created, 32, kReadWrite, "test", 0);
	void *cloned = NULL;
	yol_area *clone = yol_clone_area("gone", &cloned, kReadWrite, "test");
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(yol_delete_area(area), Y_OK);

	yol_area *late = NULL;
	std::string out = Captured([&] { late = yol_clone_area("gone", NULL, kReadWrite, "test"); });
	EXPECT_EQ(late, nullptr);
	// The message gives the platform name, domain and name joined: "testgone".
	EXPECT_NE(out.find("[KERNEL]: yol_clone_area --- area(testgone) already deleted and not "
		"allowed to clone."), std::string::npos) << out;
	strcpy(static_cast<char *>(cloned), "still mine");
	EXPECT_STREQ(static_cast<char *>(cloned), "still mine");
	// While a clone maps it the name stays taken.
	Captured([&] { EXPECT_EQ(yol_create_area("gone", NULL, 32, kReadWrite, "test", 0), nullptr); });
	// This removes the last mapping, and with it the area itself, so the name can be created again
	// right below.
	EXPECT_EQ(yol_delete_area(clone), Y_OK);
	yol_area *fresh = yol_create_area("gone", NULL, 32, kReadWrite, "test", 0);
	EXPECT_NE(fresh, nullptr);
	yol_delete_area(fresh);
}

// Either side can mark the area deleted when it lets go, provided it is asked to. The mark is a
// write into the shared header, which is why a clone needs write access for it.
TEST(Area, DeleteEtcMarksOnlyWhenAsked)
{
	struct Case {
		bool creatorMarks;	// yol_delete_area_etc(creator, flag)
		uint32 cloneProtection;
		bool cloneMarks;	// yol_delete_area_etc(clone, flag) first
		bool clonableAfter;
	} cases[] = {
		{false, kReadWrite, false, true},
		{true, kReadWrite, false, false},
		{false, kReadWrite, true, false},
		{false, Y_READ_AREA, true, true},	// a read-only clone cannot mark
	};
	int i = 0;
	for (const Case &c : cases) {
		std::string name = "etc" + std::to_string(i++);
		yol_area *area = yol_create_area(name.c_str(), NULL, 32, kReadWrite, "test", 0);
		yol_area *clone = yol_clone_area(name.c_str(), NULL, c.cloneProtection, "test");
		// A third mapping keeps the area in existence after the other two are gone. Without it the
		// late clone would fail in every row, marked or not.
		yol_area *keeper = yol_clone_area(name.c_str(), NULL, Y_READ_AREA, "test");
		ASSERT_TRUE(area != NULL && clone != NULL && keeper != NULL);
		// The clone goes first, so its mark, if it sets one, is in place before the creator leaves
		// with its own flag.
		EXPECT_EQ(yol_delete_area_etc(clone, c.cloneMarks), Y_OK);
		EXPECT_EQ(yol_delete_area_etc(area, c.creatorMarks), Y_OK);
		yol_area *late = NULL;
		Captured([&] { late = yol_clone_area(name.c_str(), NULL, Y_READ_AREA, "test"); });
		EXPECT_EQ(late != NULL, c.clonableAfter) << name;
		if (late != NULL)
			yol_delete_area(late);
		// The last mapping ends here. Each row has its own name, "etc0" to "etc3", so a mark from
		// one row cannot disturb the next.
		yol_delete_area(keeper);
	}
	EXPECT_EQ(yol_delete_area(NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_delete_area_etc(NULL, true), Y_BAD_VALUE);
}

// Cloning checks the header before it hands out memory: the magic number must match and the
// claimed size must fit into what the platform has mapped.
TEST(Area, ForeignAreasAreNotCloned)
{
	// A platform area of the same name without the header, and one whose header claims more
	// memory than there is.
	struct Case {
		const char *name;
		uint32 magic;
		// The first row fails on the magic alone, as 16 bytes would fit. The second has the right
		// magic but claims 100000 bytes in an area of a single page.
		uint32 size;
	} cases[] = {{"foreign", 0x1234, 16}, {"liar", 0xABFC, 100000}};
	for (const Case &c : cases) {
		void *address = NULL;
		// Made through the platform, so nothing but the two fields set below describes the area.
		pk::area_id id = pk::create_area((std::string("test") + c.name).c_str(), &address,
			pk::B_ANY_ADDRESS, pk::B_PAGE_SIZE, pk::B_NO_LOCK, pk::B_READ_AREA | pk::B_WRITE_AREA);
		ASSERT_GE(id, 0);
		yol_shared::AreaHeader *header = static_cast<yol_shared::AreaHeader *>(address);
		header->magic.Set(c.magic);
		header->size.Set(c.size);
		yol_area *clone = NULL;
		std::string out = Captured([&] { clone = yol_clone_area(c.name, NULL, kReadWrite, "test"); });
		EXPECT_EQ(clone, nullptr);
		EXPECT_NE(out.find(std::string("area(test") + c.name + ") seems not created by YOL."),
			std::string::npos) << out;
		// No yol_area stands for this memory, so it has to go back the way it came.
		pk::delete_area(id);
	}
}

TEST(Area, ReadOnlyAreasAreCreatedAndChangeProtection)
{
	void *address = NULL;
	yol_area *area = yol_create_area("readonly", &address, 100, Y_READ_AREA, "test", 0);
	ASSERT_NE(area, nullptr);
	// New memory reads as zero, also where the caller has no right to write.
	EXPECT_EQ(static_cast<uint8 *>(address)[0], 0);
	yol_area *clone = yol_clone_area("readonly", NULL, Y_READ_AREA, "test");
	EXPECT_NE(clone, nullptr);
	// Must come before the write below, which would otherwise hit a read-only page. The mapping
	// stays where it is, so the old address remains good.
	EXPECT_EQ(yol_set_area_protection(area, kReadWrite), Y_OK);
	static_cast<uint8 *>(address)[0] = 7;
	yol_area_info info;
	ASSERT_EQ(yol_get_area_info(area, &info), Y_OK);
	EXPECT_EQ(info.protection, kReadWrite);
	// Set back so that the creator deletes the area while its own mapping is read-only.
	EXPECT_EQ(yol_set_area_protection(area, Y_READ_AREA), Y_OK);
	EXPECT_EQ(yol_set_area_protection(NULL, Y_READ_AREA), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_area_info(NULL, &info), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_area_info(area, NULL), Y_BAD_VALUE);
	yol_delete_area(clone);
	// The creator marks its read-only area deleted on its way out.
	EXPECT_EQ(yol_delete_area(area), Y_OK);
	Captured([&] { EXPECT_EQ(yol_clone_area("readonly", NULL, Y_READ_AREA, "test"), nullptr); });
}

// Only the creator may resize. The contents survive, but the memory can move, so after a
// successful call the new address has to be used instead of the old one.
TEST(Area, CreatorResizesAndClonesCannot)
{
	void *address = NULL;
	yol_area *area = yol_create_area("grow", &address, 100, kReadWrite, "test", 0);
	ASSERT_NE(area, nullptr);
	strcpy(static_cast<char *>(address), "kept across resizes");
	yol_area *clone = yol_clone_area("grow", NULL, kReadWrite, "test");
	ASSERT_NE(clone, nullptr);
	// A clone is turned away as a bad value, just like a size of zero or a missing area.
	EXPECT_EQ(yol_resize_area(clone, NULL, 200), Y_BAD_VALUE);
	EXPECT_EQ(yol_resize_area(area, NULL, 0), Y_BAD_VALUE);
	EXPECT_EQ(yol_resize_area(NULL, NULL, 10), Y_BAD_VALUE);

	void *moved = NULL;
	ASSERT_EQ(yol_resize_area(area, &moved, 3 * 4096), Y_OK);
	EXPECT_STREQ(static_cast<char *>(moved), "kept across resizes");
	static_cast<char *>(moved)[3 * 4096 - 1] = 'z';
	// The header counts here too: 3 * 4096 + 12 = 12300 bytes need a fourth page.
	EXPECT_EQ(platform_size_of("grow"), 4u * 4096);
	yol_area_info info;
	ASSERT_EQ(yol_get_area_info(area, &info), Y_OK);
	EXPECT_EQ(info.size, 3u * 4096);
	EXPECT_EQ(info.address, moved);
	// A clone made now sees the new size; shrinking below what clones map is refused.
	void *late = NULL;
	yol_area *lateClone = yol_clone_area("grow", &late, kReadWrite, "test");
	ASSERT_NE(lateClone, nullptr);
	EXPECT_EQ(static_cast<char *>(late)[3 * 4096 - 1], 'z');
	// The same call succeeds further down, once both clones are gone: 10 + 12 = 22 bytes then fit
	// into one page.
	EXPECT_EQ(yol_resize_area(area, NULL, 10), Y_ERROR);
	yol_delete_area(lateClone);
	yol_delete_area(clone);
	EXPECT_EQ(yol_resize_area(area, &moved, 10), Y_OK);
	EXPECT_EQ(platform_size_of("grow"), 4096u);
	yol_delete_area(area);
}

// Lets creation fail at one allocation after another and checks that the name is free each time.
TEST(Area, RunningOutOfMemoryLeavesNothingBehind)
{
	// If creation needs fewer allocations than nth, it simply succeeds, and the area is deleted
	// like any other.
	for (int nth = 1; nth <= 6; nth++) {
		yol_area *area;
		{
			// The failure is confined to this block, so the second attempt below has working
			// memory again.
			YolAllocFailure failing(nth);
			area = yol_create_area("short", NULL, 10, kReadWrite, "test", 0);
		}
		if (area == NULL) {
			// A half-finished creation that left its platform area behind would make this fail,
			// because the name would already exist.
			area = yol_create_area("short", NULL, 10, kReadWrite, "test", 0);
			EXPECT_NE(area, nullptr) << nth;
		}
		yol_delete_area(area);
	}
}

TEST(Area, CloneAfterAResizeAndTheCreatorsDeleteSaysDeleted)
{
	void *address = NULL;
	yol_area *area = yol_create_area("regrown", &address, 100, kReadWrite, "test", 0);
	ASSERT_NE(area, nullptr);
	// Mapped before the resize and kept to the end. It does not stand in the way of growing the
	// area.
	yol_area *early = yol_clone_area("regrown", NULL, kReadWrite, "test");
	ASSERT_NE(early, nullptr);
	void *moved = NULL;
	// 5000 + 12 = 5012 bytes take two pages where 100 + 12 took one, so byte 4999 lies in the part
	// that was added.
	ASSERT_EQ(yol_resize_area(area, &moved, 5000), Y_OK);
	static_cast<char *>(moved)[4999] = 'e';
	// A clone made now sees all of the grown memory.
	void *late = NULL;
	yol_area *lateClone = yol_clone_area("regrown", &late, kReadWrite, "test");
	ASSERT_NE(lateClone, nullptr);
	EXPECT_EQ(static_cast<char *>(late)[4999], 'e');
	yol_area_info info;
	ASSERT_EQ(yol_get_area_info(lateClone, &info), Y_OK);
	EXPECT_EQ(info.size, 5000u);
	EXPECT_EQ(yol_delete_area(lateClone), Y_OK);
	// The early clone still maps the area, so it outlives its creator and the refusal below can
	// name the deletion as its reason.
	EXPECT_EQ(yol_delete_area(area), Y_OK);
	yol_area *refused = NULL;
	std::string out =
		Captured([&] { refused = yol_clone_area("regrown", NULL, kReadWrite, "test"); });
	EXPECT_EQ(refused, nullptr);
	EXPECT_NE(out.find("area(testregrown) already deleted and not allowed to clone."),
		std::string::npos) << out;
	EXPECT_EQ(yol_delete_area(early), Y_OK);
}
