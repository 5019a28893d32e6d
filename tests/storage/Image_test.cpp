/*
 * Checks loading add-ons from a path, looking up their symbols and unloading them, and above all
 * which files yol_load_addon refuses. Each test copies the built test add-on into its own TempTree
 * with install_addon, so that owner, mode, directory and path length can be varied one at a time.
 * A refused load shows only as a null pointer, which is why each refusal test changes a single
 * condition from a setup that loads in another test.
 */
#include <yolxx/storage/Image.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "storage/StorageTestUtil.h"

using storage_test::ScopedCurrentDirectory;
using storage_test::TempTree;

namespace {

// Copies the test add-on into the tree with the given mode; the copy's path.
std::string
install_addon(const TempTree &tree, const std::string &relative, mode_t mode = 0755)
{
	std::ifstream in(YOLXX_TEST_ADDON_PATH, std::ios::binary);
	EXPECT_TRUE(in.good()) << YOLXX_TEST_ADDON_PATH;
	std::string path = tree / relative;
	{
		// Leaving this block closes and flushes the stream, so the whole image is on disk before
		// anyone loads it.
		std::ofstream out(path, std::ios::binary);
		out << in.rdbuf();
	}
	// The stream creates the file with default permissions cut by the umask, so the exact mode has
	// to be set afterwards.
	EXPECT_EQ(chmod(path.c_str(), mode), 0);
	return path;
}

TEST(Image, LoadsLooksUpAndUnloads)
{
	TempTree tree;
	std::string path = install_addon(tree, "addon.so");
	yol_addon *image = yol_load_addon(path.c_str());
	ASSERT_NE(image, nullptr);

	void *address = NULL;
	ASSERT_EQ(yol_get_image_symbol(image, "yolxx_test_addon_answer", &address), Y_OK);
	// A lookup gives a plain address for functions and variables alike. The caller has to know the
	// type: this one is cast and called, the next is cast and read.
	EXPECT_EQ(reinterpret_cast<int (*)(void)>(address)(), 42);
	ASSERT_EQ(yol_get_image_symbol(image, "yolxx_test_addon_value", &address), Y_OK);
	EXPECT_EQ(*static_cast<int *>(address), 7);

	// Starts at a known address, so that a failed lookup that wrote to its output, even NULL,
	// would be noticed.
	void *kept = &address;
	EXPECT_EQ(yol_get_image_symbol(image, "no_such_symbol", &kept), Y_ERROR);
	EXPECT_EQ(kept, &address);
	EXPECT_EQ(yol_get_image_symbol(image, "", &address), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_image_symbol(image, NULL, &address), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_image_symbol(image, "yolxx_test_addon_answer", NULL), Y_BAD_VALUE);
	EXPECT_EQ(yol_get_image_symbol(NULL, "yolxx_test_addon_answer", &address), Y_BAD_VALUE);

	EXPECT_EQ(yol_unload_addon(image), Y_OK);
	EXPECT_EQ(yol_unload_addon(NULL), Y_ERROR);
}

TEST(Image, LoadsRelativePathsFromTheCurrentDirectory)
{
	TempTree tree;
	tree.MakeDirectory("lib");
	install_addon(tree, "lib/addon.so");
	ScopedCurrentDirectory cd(tree / "lib");
	for (const char *relative : {"addon.so", "./addon.so", "../lib//addon.so"}) {
		yol_addon *image = yol_load_addon(relative);
		ASSERT_NE(image, nullptr) << relative;
		EXPECT_EQ(yol_unload_addon(image), Y_OK);
	}
}

TEST(Image, LoadsThroughLinksToTrustedFiles)
{
	TempTree tree;
	install_addon(tree, "addon.so");
	tree.MakeLink("link.so", "addon.so");
	yol_addon *image = yol_load_addon((tree / "link.so").c_str());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(yol_unload_addon(image), Y_OK);
}

TEST(Image, RefusesFilesOthersCouldHaveChanged)
{
	struct Case {
		const char *name;
		mode_t fileMode;
		mode_t dirMode;
	};
	// Each row loosens either the file or its directory and leaves the other at 0755, so the
	// refusal can come from that one alone.
	const Case cases[] = {
		{"group-writable file", 0775, 0755},
		{"world-writable file", 0757, 0755},
		{"group-writable directory", 0755, 0775},
		{"world-writable directory", 0755, 0757},
		{"world-writable sticky directory not owned by root", 0755, 01777},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		TempTree tree;
		tree.MakeDirectory("dir", c.dirMode);
		std::string path = install_addon(tree, "dir/addon.so", c.fileMode);
		// Without root, the directory already belongs to the ordinary user running the test, and
		// nothing has to be changed.
		if (geteuid() == 0 && c.dirMode == 01777) {
			// Root owns whatever it makes; hand the directory to somebody else.
			ASSERT_EQ(chown((tree / "dir").c_str(), 65534, 65534), 0);
		}
		EXPECT_EQ(yol_load_addon(path.c_str()), nullptr);
		// A link from a trusted place does not help.
		tree.MakeLink("link.so", path);
		EXPECT_EQ(yol_load_addon((tree / "link.so").c_str()), nullptr);
	}
}

TEST(Image, RefusesFilesOfOtherUsers)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "only root can give a file away";
	TempTree tree;
	std::string path = install_addon(tree, "addon.so");
	ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
	EXPECT_EQ(yol_load_addon(path.c_str()), nullptr);
}

TEST(Image, RefusesWhatCannotBeLoaded)
{
	TempTree tree;
	std::string junk = tree.WriteFile("junk.so", "not an image");
	// A directory with a library's name has to be refused as well, not just a regular file with
	// the wrong contents.
	tree.MakeDirectory("dir.so");
	EXPECT_EQ(yol_load_addon(NULL), nullptr);
	EXPECT_EQ(yol_load_addon(""), nullptr);
	EXPECT_EQ(yol_load_addon((tree / "missing.so").c_str()), nullptr);
	EXPECT_EQ(yol_load_addon(junk.c_str()), nullptr);
	EXPECT_EQ(yol_load_addon((tree / "dir.so").c_str()), nullptr);
}

TEST(Image, RefusesNormalisedPathsLongerThan1024Bytes)
{
	TempTree tree;
	// Directories that bring the add-on's path to exactly 1024 bytes, then to 1025.
	std::string relative;
	// What is left for directory names after the root, the joining slash and the file name. With a
	// root of 33 characters that is 1024 - 33 - 1 - 8 = 982.
	size_t remaining = 1024 - tree.Root().size() - 1 - strlen("addon.so");
	while (remaining > 0) {
		// A segment counts its slash, so a directory name has at most 100 letters, well below the
		// usual limit of 255.
		size_t segment = remaining < 101 ? remaining : 101;
		// One leftover character would have room for a slash but no name. With 102 remaining,
		// taking 101 would leave 1, so 99 are taken and the last segment gets 3.
		if (remaining - segment == 1)
			segment -= 2;
		relative += std::string(segment - 1, 'd') + "/";
		remaining -= segment;
		// mkdir makes only the last component, so each level is created before the next is added.
		tree.MakeDirectory(relative);
	}
	std::string fits = install_addon(tree, relative + "addon.so");
	ASSERT_EQ(fits.size(), 1024u);
	yol_addon *image = yol_load_addon(fits.c_str());
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(yol_unload_addon(image), Y_OK);
	// One letter more in the same directory gives 1025 bytes, so length is the only difference
	// from the add-on that loaded.
	std::string tooLong = install_addon(tree, relative + "addon2.so");
	EXPECT_EQ(yol_load_addon(tooLong.c_str()), nullptr);
}

}  // namespace
