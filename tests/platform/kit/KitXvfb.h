#pragma once
// An Xvfb server of a test's or a benchmark's own: it picks a free display number itself
// (-displayfd), so parallel tests never meet; starting is waited for and ending is reaped, each
// with a deadline.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

namespace kit_test {

class XvfbServer {
public:
	XvfbServer() = default;
	XvfbServer(const XvfbServer &) = delete;
	XvfbServer &operator=(const XvfbServer &) = delete;
	~XvfbServer() { Kill(); }

	// The server's program on PATH, or "" when Xvfb is not installed.
	static std::string Program()
	{
		const char *path = getenv("PATH");
		std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
		size_t start = 0;
		while (start <= dirs.size()) {
			size_t end = dirs.find(':', start);
			if (end == std::string::npos)
				end = dirs.size();
			std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
			if (end > start && access(candidate.c_str(), X_OK) == 0)
				return candidate;
			start = end + 1;
		}
		return "";
	}

	// A screen of width x height at 24 bits; without the shared-memory extension when asked.
	// False with the reason in `why` when it did not come up within the deadline.
	bool Start(int width, int height, bool sharedMemory, std::string *why)
	{
		const std::string program = Program();
		if (program.empty()) {
			*why = "Xvfb is not installed";
			return false;
		}
		int fds[2];
		if (pipe2(fds, O_CLOEXEC) != 0) {
			*why = "no pipe";
			return false;
		}
		// The server writes its display number into the pipe once it accepts connections.
		const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
		const std::string fd = "3";
		// No screen saver nor power saving: either would cover the windows with black.
		std::vector<std::string> args = {program, "-displayfd", fd, "-screen", "0", screen,
			"-nolisten", "tcp", "-noreset", "-s", "0", "-dpms"};
		if (!sharedMemory) {
			args.push_back("-extension");
			args.push_back("MIT-SHM");
		}
		std::vector<char *> argv;
		for (std::string &a : args)
			argv.push_back(&a[0]);
		argv.push_back(nullptr);
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
		posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		int failed = posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(fds[1]);
		if (failed != 0) {
			close(fds[0]);
			fPid = -1;
			*why = std::string("cannot run Xvfb: ") + strerror(failed);
			return false;
		}
		std::string number;
		const int64_t deadline = Now() + 20000;
		for (;;) {
			const int64_t left = deadline - Now();
			struct pollfd p = {fds[0], POLLIN, 0};
			if (left <= 0 || poll(&p, 1, (int)left) <= 0)
				break;
			char c;
			if (read(fds[0], &c, 1) != 1 || c == '\n')
				break;
			number.push_back(c);
		}
		close(fds[0]);
		if (number.empty()) {
			Kill();
			*why = "Xvfb did not come up";
			return false;
		}
		fName = ":" + number;
		return true;
	}

	// Kills the server and reaps it (bounded).
	void Kill()
	{
		if (fPid <= 0)
			return;
		kill(fPid, SIGKILL);
		const int64_t deadline = Now() + 10000;
		while (waitpid(fPid, nullptr, WNOHANG) == 0 && Now() < deadline)
			usleep(1000);
		fPid = -1;
	}

	const std::string &Name() const { return fName; }

private:
	static int64_t Now()
	{
		struct timespec t;
		clock_gettime(CLOCK_MONOTONIC, &t);
		return (int64_t)t.tv_sec * 1000 + t.tv_nsec / 1000000;
	}

	pid_t fPid = -1;
	std::string fName;
};

}  // namespace kit_test
