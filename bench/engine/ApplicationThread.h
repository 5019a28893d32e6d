#pragma once
// The benchmark program's application, running on a thread of its own for the whole program:
// made before the constructor returns, asked to quit and joined by the destructor. With a home
// name it runs in a fresh temporary home, so no add-on of the user's is found.

#include <stdlib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <yolxx/app/Application.h>
#include <yolxx/app/Messenger.h>

namespace bench_engine {

class ApplicationThread {
public:
	ApplicationThread(const char *signature, bool graphics, const char *homeName = NULL)
	{
		if (homeName != NULL) {
			std::string home = std::string("/tmp/yolxx-") + homeName + "-bench-XXXXXX";
			if (mkdtemp(&home[0]) != NULL)
				setenv("HOME", home.c_str(), 1);
		}
		std::unique_lock<std::mutex> lock(fLock);
		const std::string name = signature;
		fThread = std::thread([this, name, graphics] {
			YApplication *app = new YApplication(name.c_str(), graphics);
			{
				std::lock_guard<std::mutex> guard(fLock);
				fMade = true;
			}
			fChanged.notify_all();
			app->Run();
			delete app;
		});
		fChanged.wait(lock, [this] { return fMade; });
	}
	~ApplicationThread()
	{
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
		fThread.join();
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	bool fMade = false;
	std::thread fThread;
};

}	// namespace bench_engine
