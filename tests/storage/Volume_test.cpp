/*
 * Checks YVolume and YVolumeRoster, which present mounted file systems as numbered volumes. A few
 * tests walk the machine's real mounts and can assert only general rules. The FakeMountTable ones
 * write a mount table into a TempTree and direct the platform layer to it, so that exact numbers,
 * names and roots can be expected. Volumes are numbered from 1 in table order after unsuitable
 * lines are dropped, and the roster hands them out in that order until Rewind.
 */
#include <yolxx/storage/Volume.h>

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yolxx/storage/Directory.h>
#include <yolxx/storage/Entry.h>
#include <yolxx/storage/Path.h>
#include <yolxx/storage/VolumeRoster.h>
#include <yolxx/support/String.h>

#include "platform/storage/Volumes.h"
#include "storage/StorageTestUtil.h"

using storage_test::TempTree;

namespace {

// Goes from volume to directory to entry to path. A failure at any step gives "(none)", which no
// real root can equal.
std::string
root_of(const YVolume &volume)
{
	YDirectory dir;
	YEntry entry;
	YPath path;
	if (volume.GetRootDirectory(&dir) != Y_OK || dir.GetEntry(&entry) != Y_OK
		|| entry.GetPath(&path) != Y_OK)
		return "(none)";
	return path.Path();
}

std::string
name_of(const YVolume &volume)
{
	YString name;
	if (volume.GetName(&name) != Y_OK)
		return "(none)";
	// A string without text may give NULL, which std::string can't be built from.
	return name.String() != NULL ? name.String() : "";
}

// Points the volume list at a mount table of the test's own until the end of the test.
class FakeMountTable : public ::testing::Test {
protected:
	void UseTable(const std::vector<std::string> &lines)
	{
		std::string path = fTree / "mountinfo";
		FILE *file = fopen(path.c_str(), "w");
		// A fatal assertion leaves only this helper, not the test that called it, which then goes
		// on without the table.
		ASSERT_NE(file, nullptr);
		int id = 20;
		for (const std::string &line : lines) {
			// Adds the leading mountinfo fields: mount id, parent id and device number. The ids
			// start at 20, so a volume number of 1 or 2 in a test can't have come from them.
			fprintf(file, "%d 1 0:%d %s\n", id, id, line.c_str());
			id++;
		}
		fclose(file);
		ASSERT_TRUE(platform::storage::set_mount_table(path.c_str()));
	}

	// Runs before fTree is destroyed, so the list stops using the table before its file
	// disappears.
	void TearDown() override { platform::storage::set_mount_table(NULL); }

	// A table line mounting a file system of the type at the (already escaped) mount point.
	static std::string Line(const std::string &mountPoint, const char *type = "ext4")
	{
		// The lone "-" ends the optional fields, of which there are none here. The file system
		// type, source and options follow it.
		return "/ " + mountPoint + " rw - " + type + " source rw";
	}

	TempTree fTree;
};

TEST(Volume, WalksTheMachinesOwnMounts)
{
	YVolumeRoster roster;
	YVolume volume;
	std::vector<int32> devices;
	bool sawRoot = false;
	// The bound makes a roster that never reaches its end stop here instead of hanging the test.
	for (int i = 0; i < 10000 && roster.GetNextVolume(&volume) == Y_OK; i++) {
		EXPECT_EQ(volume.InitCheck(), Y_OK);
		devices.push_back(volume.Device());
		EXPECT_NE(name_of(volume), "");
		std::string root = root_of(volume);
		if (root == "/")
			sawRoot = true;
	}
	// Without a readable mount table the list may be empty, so "/" is required only when the table
	// is there.
	if (access("/proc/self/mountinfo", R_OK) == 0) {
		EXPECT_TRUE(sawRoot);
	}
	// Strictly rising numbers also rule out a volume listed twice.
	for (size_t i = 1; i < devices.size(); i++)
		EXPECT_GT(devices[i], devices[i - 1]);
	// Walked to the end it stays there until rewound.
	EXPECT_EQ(roster.GetNextVolume(&volume), Y_BAD_VALUE);
	EXPECT_EQ(roster.GetNextVolume(&volume), Y_BAD_VALUE);
	roster.Rewind();
	if (!devices.empty()) {
		EXPECT_EQ(roster.GetNextVolume(&volume), Y_OK);
		EXPECT_EQ(volume.Device(), devices[0]);
	}
	EXPECT_EQ(roster.GetNextVolume(NULL), Y_BAD_VALUE);
}

TEST(Volume, BootVolumeIsOptional)
{
	YVolumeRoster roster;
	YVolume boot;
	y_status_t status = roster.GetBootVolume(&boot);
	if (status == Y_OK) {
		EXPECT_EQ(root_of(boot), "/boot");
	} else {
		EXPECT_EQ(status, Y_BAD_VALUE);
	}
	EXPECT_EQ(roster.GetBootVolume(NULL), Y_BAD_VALUE);
}

TEST(Volume, UnsetVolumeRefusesItsQueries)
{
	YVolume volume(0);
	EXPECT_EQ(volume.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(volume.Device(), 0);
	char name[8] = "kept";
	EXPECT_EQ(volume.GetName(name, sizeof(name)), Y_NO_INIT);
	EXPECT_STREQ(name, "kept");
	YString text;
	EXPECT_EQ(volume.GetName(&text), Y_NO_INIT);
	EXPECT_EQ(volume.GetName((YString *)NULL), Y_BAD_VALUE);
	// Opened first, to show that the failing call below also closes the caller's directory.
	YDirectory dir("/");
	EXPECT_EQ(volume.GetRootDirectory(&dir), Y_NO_INIT);
	EXPECT_EQ(dir.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(volume.GetRootDirectory(NULL), Y_BAD_VALUE);
	EXPECT_EQ(volume.SetName("x"), Y_ERROR);
	// A negative number is accepted but leaves the volume unset, while a positive number that no
	// volume has is an error.
	EXPECT_EQ(volume.SetTo(-3), Y_OK);
	EXPECT_EQ(volume.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(volume.SetTo(0x7fffffff), Y_ENTRY_NOT_FOUND);
	EXPECT_EQ(volume.InitCheck(), Y_NO_INIT);
}

TEST_F(FakeMountTable, LeavesOutPseudoFileSystemsAndFileMountPoints)
{
	fTree.MakeDirectory("proc");
	fTree.MakeDirectory("data");
	fTree.MakeDirectory("with space");
	fTree.WriteFile("hosts");
	// The proc line is dropped for its type, "hosts" for being a file and the last line for not
	// parsing. None of them uses up a number, so "data" is 1 and "with space" is 2. The \040 is
	// the octal escape with which mountinfo writes a space.
	UseTable({
		Line(fTree / "proc", "proc"),
		Line(fTree / "hosts"),
		"/ " + (fTree / "data") + " rw shared:1 master:2 - ext4 /dev/sda2 rw",  // optional fields
		Line(fTree / "with\\040space", "tmpfs"),
		"malformed",
	});
	YVolume first(1);
	ASSERT_EQ(first.InitCheck(), Y_OK);
	EXPECT_EQ(root_of(first), fTree / "data");
	EXPECT_EQ(name_of(first), "data");
	YVolume second(2);
	EXPECT_EQ(root_of(second), fTree / "with space");
	EXPECT_EQ(name_of(second), "with space");
	YVolume third;
	EXPECT_EQ(third.SetTo(3), Y_ENTRY_NOT_FOUND);

	// Names are cut to the buffer, as YString::CopyInto cuts them.
	char name[5];
	// The filler shows where the copy stops. Four bytes take "with" and no terminating zero is
	// added, so the fifth is still "x" and the comparison needs an explicit length.
	memset(name, 'x', sizeof(name));
	EXPECT_EQ(second.GetName(name, 4), Y_OK);
	EXPECT_EQ(std::string(name, 5), "withx");
	EXPECT_EQ(second.SetName("other"), Y_ERROR);
	EXPECT_EQ(name_of(second), "with space");
}

TEST_F(FakeMountTable, ListsAMountPointMountedOverOnce)
{
	fTree.MakeDirectory("a");
	fTree.MakeDirectory("b");
	UseTable({
		Line(fTree / "a"),
		Line(fTree / "b"),
		Line(fTree / "a", "tmpfs"),
	});
	YVolumeRoster roster;
	YVolume volume;
	std::vector<std::string> roots;
	while (roster.GetNextVolume(&volume) == Y_OK)
		roots.push_back(root_of(volume));
	// The later mount on "a" hides the first, and its place in the table is the one that counts,
	// so "a" comes after "b".
	EXPECT_EQ(roots, (std::vector<std::string>{fTree / "b", fTree / "a"}));
}

TEST_F(FakeMountTable, SkipsVolumesWhoseRootCannotBeResolved)
{
	fTree.MakeDirectory("after");
	// "gone" was never created, and 5000 letters are longer than a path may be. Unlike pseudo file
	// systems, these lines keep their numbers 1 and 2, so "after" is 3.
	UseTable({
		Line(fTree / "gone"),
		Line("/" + std::string(5000, 'x')),
		Line(fTree / "after"),
	});
	YVolume gone;
	EXPECT_EQ(gone.SetTo(1), Y_ENTRY_NOT_FOUND);
	EXPECT_EQ(gone.InitCheck(), Y_NO_INIT);
	EXPECT_EQ(gone.SetTo(2), Y_ENTRY_NOT_FOUND);

	YVolumeRoster roster;
	YVolume volume;
	ASSERT_EQ(roster.GetNextVolume(&volume), Y_OK);
	EXPECT_EQ(volume.Device(), 3);
	EXPECT_EQ(root_of(volume), fTree / "after");
	EXPECT_EQ(roster.GetNextVolume(&volume), Y_BAD_VALUE);
	// Reaching the end leaves the caller's volume as it was.
	EXPECT_EQ(volume.Device(), 3);
}

TEST_F(FakeMountTable, UnreadableTableIsAnEmptyList)
{
	// Setting a table that doesn't exist still succeeds. It shows only later, as a list without
	// volumes.
	ASSERT_TRUE(platform::storage::set_mount_table((fTree / "missing").c_str()));
	YVolumeRoster roster;
	YVolume volume;
	EXPECT_EQ(roster.GetNextVolume(&volume), Y_BAD_VALUE);
	EXPECT_EQ(roster.GetBootVolume(&volume), Y_BAD_VALUE);
	EXPECT_EQ(volume.SetTo(1), Y_ENTRY_NOT_FOUND);
}

TEST_F(FakeMountTable, FindsTheBootVolumeByItsRoot)
{
	struct stat st;
	// Roots are resolved on the real file system, so the "/boot" line makes a usable volume only
	// where that directory exists.
	if (stat("/boot", &st) != 0 || !S_ISDIR(st.st_mode))
		GTEST_SKIP() << "no /boot directory on this machine";
	fTree.MakeDirectory("data");
	UseTable({
		Line(fTree / "data"),
		Line(fTree / "gone"),
		Line("/boot"),
	});
	YVolumeRoster roster;
	YVolume walked;
	ASSERT_EQ(roster.GetNextVolume(&walked), Y_OK);
	YVolume boot;
	ASSERT_EQ(roster.GetBootVolume(&boot), Y_OK);
	// "gone" can't be resolved but still counts, which makes "/boot" the third.
	EXPECT_EQ(boot.Device(), 3);
	EXPECT_EQ(name_of(boot), "boot");
	// The walk goes on where it was.
	ASSERT_EQ(roster.GetNextVolume(&walked), Y_OK);
	EXPECT_EQ(walked.Device(), 3);
}

TEST_F(FakeMountTable, CopiesAndComparesByDevice)
{
	fTree.MakeDirectory("a");
	fTree.MakeDirectory("b");
	UseTable({
		Line(fTree / "a"),
		Line(fTree / "b"),
	});
	YVolume a(1);
	YVolume b(2);
	YVolume copy(a);
	EXPECT_TRUE(copy == a);
	EXPECT_TRUE(copy != b);
	EXPECT_EQ(root_of(copy), fTree / "a");
	copy = b;
	EXPECT_EQ(root_of(copy), fTree / "b");
	YVolume &same = copy;  // self-assignment, past the compiler's warning
	copy = same;
	EXPECT_EQ(copy.InitCheck(), Y_OK);
	EXPECT_EQ(root_of(copy), fTree / "b");
	copy = YVolume();
	EXPECT_EQ(copy.InitCheck(), Y_NO_INIT);
	// Two unset volumes compare equal.
	EXPECT_TRUE(copy == YVolume());
	a.Unset();
	EXPECT_EQ(a.Device(), 0);
	EXPECT_EQ(a.InitCheck(), Y_NO_INIT);
}

}  // namespace
