#pragma once
// The platform's standard directories. On Linux:
//
// | which                    | place                                                      |
// | Y_BOOT_DIRECTORY         | /                                                          |
// | Y_APPS_DIRECTORY         | /usr/bin                                                   |
// | Y_BIN_DIRECTORY          | /usr/bin                                                   |
// | Y_LIB_DIRECTORY          | the directory libyolxx.so was loaded from (below)          |
// | Y_ETC_DIRECTORY          | /etc                                                       |
// | Y_ADDONS_DIRECTORY       | the directory libyolxx.so was loaded from (below)          |
// | Y_TEMP_DIRECTORY         | $TMPDIR when it names an absolute directory, else /tmp      |
// | Y_USER_DIRECTORY         | $HOME when absolute, else the home of the password database |
// | Y_USER_CONFIG_DIRECTORY  | ~/.local                                                   |
// | Y_USER_BIN_DIRECTORY     | ~/.local/bin                                               |
// | Y_USER_LIB_DIRECTORY     | ~/.local/lib                                               |
// | Y_USER_ETC_DIRECTORY     | ~/.local/etc                                               |
// | Y_USER_ADDONS_DIRECTORY  | ~/.local/lib; not given to a privileged (set-id) process   |
//
// The library directory follows the library: an installed tree moved elsewhere finds its own
// add-ons. A program linked with a static copy gets the directory configured at build time.
// Graphics add-ons are looked for in yolxx/graphics under the two add-on directories. Nothing is
// created. Any thread may call.

#include <yolxx/support/SupportDefs.h>

class YPath;

enum y_directory_which {
	Y_BOOT_DIRECTORY = 0,
	Y_APPS_DIRECTORY = 1,
	Y_BIN_DIRECTORY = 2,
	Y_LIB_DIRECTORY = 3,
	Y_ETC_DIRECTORY = 4,
	Y_ADDONS_DIRECTORY = 5,
	Y_TEMP_DIRECTORY = 6,
	Y_USER_DIRECTORY = 1000,
	Y_USER_CONFIG_DIRECTORY = 1001,
	Y_USER_BIN_DIRECTORY = 1002,
	Y_USER_LIB_DIRECTORY = 1003,
	Y_USER_ETC_DIRECTORY = 1004,
	Y_USER_ADDONS_DIRECTORY = 1005,
};

// Sets path to the directory (whether it exists or not): 0, or Y_ERROR for a NULL path, a value
// not in the table or a directory the platform cannot give; path is then left unchanged.
YOLXX_EXPORT y_status_t y_find_directory(y_directory_which which, YPath *path);
