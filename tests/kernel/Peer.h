#pragma once
// A peer process for the cross-process tests: started with posix_spawn, spoken to over two pipes
// (its standard input and output), and waited for with a limit. A peer still running when the
// object goes is killed. The program is the kernel tests' peer unless another is named.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char **environ;

class Peer {
public:
	explicit Peer(const char *program = YOLXX_KERNEL_PEER) : fProgram(program) {}
	Peer(const Peer &) = delete;
	Peer &operator=(const Peer &) = delete;

	~Peer()
	{
		if (fPid > 0) {
			Kill();
			Wait(10000);
		}
		if (fTo >= 0)
			close(fTo);
		if (fFrom >= 0)
			close(fFrom);
		if (fPidFd >= 0)
			close(fPidFd);
	}

	bool Start(const std::vector<std::string> &args)
	{
		int in[2], out[2];
		if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
			return false;
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, in[0], 0);
		posix_spawn_file_actions_adddup2(&actions, out[1], 1);
		std::vector<char *> argv;
		std::string program = fProgram;
		argv.push_back(&program[0]);
		std::vector<std::string> copies(args);
		for (std::string &a : copies)
			argv.push_back(&a[0]);
		argv.push_back(NULL);
		int r = posix_spawn(&fPid, program.c_str(), &actions, NULL, argv.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		close(in[0]);
		close(out[1]);
		fTo = in[1];
		fFrom = out[0];
		if (r != 0) {
			fPid = -1;
			return false;
		}
		fPidFd = (int)syscall(SYS_pidfd_open, fPid, 0);
		return true;
	}

	// The next line the peer wrote, without its newline; empty after the limit or at the end.
	std::string ReadLine(int limitMs = 10000)
	{
		for (;;) {
			size_t nl = fBuffer.find('\n');
			if (nl != std::string::npos) {
				std::string line = fBuffer.substr(0, nl);
				fBuffer.erase(0, nl + 1);
				return line;
			}
			struct pollfd p = {fFrom, POLLIN, 0};
			if (poll(&p, 1, limitMs) <= 0)
				return std::string();
			char chunk[256];
			ssize_t n = read(fFrom, chunk, sizeof(chunk));
			if (n <= 0)
				return std::string();
			fBuffer.append(chunk, (size_t)n);
		}
	}

	// The numbers of the next line after its first word.
	std::vector<long> ReadNumbers(const char *word, int limitMs = 10000)
	{
		std::vector<long> numbers;
		std::string line = ReadLine(limitMs);
		if (line.compare(0, strlen(word), word) != 0)
			return numbers;
		const char *p = line.c_str() + strlen(word);
		char *end;
		for (long v = strtol(p, &end, 10); end != p; v = strtol(p, &end, 10)) {
			numbers.push_back(v);
			p = end;
		}
		return numbers;
	}

	void Go()
	{
		ssize_t n = write(fTo, "go\n", 3);
		(void)n;
	}

	void Kill()
	{
		if (fPid > 0)
			kill(fPid, SIGKILL);
	}

	// The exit status (or 128 + signal), or -1 when the peer did not end within the limit.
	int Wait(int limitMs = 10000)
	{
		if (fPid <= 0)
			return -1;
		if (fPidFd >= 0) {
			struct pollfd p = {fPidFd, POLLIN, 0};
			if (poll(&p, 1, limitMs) <= 0)
				return -1;
		}
		int status;
		if (waitpid(fPid, &status, 0) != fPid)
			return -1;
		fPid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}

	pid_t Pid() const { return fPid; }

private:
	std::string fProgram;
	pid_t fPid = -1;
	int fPidFd = -1;
	int fTo = -1;
	int fFrom = -1;
	std::string fBuffer;
};
