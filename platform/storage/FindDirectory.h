#pragma once
// The platform's standard directories, mapped to Linux places. Private to the library: tests reach
// it through this header. Every call may come from any thread.
//
// | which                   | Linux place                                               |
// | kBootDirectory          | /                                                         |
// | kSystemAppsDirectory    | /usr/bin                                                  |
// | kSystemBinDirectory     | /usr/bin                                                  |
// | kSystemLibDirectory     | the library directory (below)                             |
// | kSystemEtcDirectory     | /etc                                                      |
// | kSystemAddonsDirectory  | the library directory (below)                             |
// | kTempDirectory          | $TMPDIR when it names an absolute directory, else /tmp     |
// | kUserDirectory          | $HOME when absolute, else the password database's home    |
// | kUserConfigDirectory    | ~/.local                                                  |
// | kUserLibDirectory       | ~/.local/lib                                              |
// | kUserAddonsDirectory    | ~/.local/lib; refused when the process runs with raised   |
// |                         | privileges (AT_SECURE), so no user add-on is ever loaded  |
//
// The library directory is the one libyolxx.so was loaded from (dladdr, links resolved), so an
// installed tree that was moved finds its own add-ons; a program that links a static copy, or a
// loader that cannot tell, gets the configured installation directory.
//
// Environment variables are read with secure_getenv. Nothing is created.

#include <stddef.h>

#include <stdint.h>

namespace platform {
namespace storage {

enum directory_which : int32_t {
	kSystemAddonsDirectory = 1002,
	kBootDirectory = 1003,
	kSystemLibDirectory = 1005,
	kSystemAppsDirectory = 1007,
	kSystemBinDirectory = 1008,
	kSystemEtcDirectory = 1009,
	kTempDirectory = 2014,
	kUserDirectory = 3000,
	kUserConfigDirectory = 3001,
	kUserAddonsDirectory = 3002,
	kUserLibDirectory = 3005,
};

// Writes the directory's absolute path into the buffer: 0, -EINVAL for an unknown value or a NULL
// buffer, -ENAMETOOLONG when it does not fit, -ENOENT when there is no home, -EPERM for the user
// add-on directory of a privileged process.
int find_directory(int32_t which, char *path, size_t size);

// Test hooks. A system directory (values below kUserDirectory) can be pointed elsewhere; NULL
// restores the Linux place. User directories are steered through HOME instead.
bool set_system_directory(int32_t which, const char *path);
// Whether the process counts as privileged: 1 or 0 forces it, -1 goes back to AT_SECURE.
void set_secure_mode(int mode);
bool is_secure_mode();

}  // namespace storage
}  // namespace platform
