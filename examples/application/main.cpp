// A window-less application: it runs its loop on the main thread and answers questions that
// another thread sends to yol_app_messenger, then quits when that thread asks it to.
#include <yolxx/yolxx.h>

#include <stdio.h>
#include <thread>

class Oracle : public YApplication {
public:
	Oracle() : YApplication("application/x-vnd.yolxx-oracle", false) {}

	void ReadyToRun() override { YOL_OUTPUT("oracle: ready\n"); }

	void MessageReceived(YMessage *message) override
	{
		if (message->what != 'ASK?') {
			YApplication::MessageReceived(message);
			return;
		}
		int32 a = 0, b = 0;
		message->FindInt32("a", &a);
		message->FindInt32("b", &b);
		YMessage reply('ANS!');
		reply.AddInt32("sum", a + b);
		message->SendReply(&reply);
	}
};

int
main()
{
	Oracle *app = new Oracle;
	int failures = 0;
	std::thread asker([&failures] {
		for (int32 i = 1; i <= 3; i++) {
			YMessage question('ASK?');
			question.AddInt32("a", i);
			question.AddInt32("b", 10 * i);
			YMessage answer;
			int32 sum = -1;
			if (yol_app_messenger.SendMessage(&question, &answer, Y_INFINITE_TIMEOUT, 5000000)
					!= Y_OK
				|| !answer.FindInt32("sum", &sum) || sum != 11 * i)
				failures++;
			printf("asker: %d + %d = %d\n", (int)i, (int)(10 * i), (int)sum);
		}
		// A window-less application quits when asked, once every other looper agrees.
		yol_app_messenger.SendMessage(Y_QUIT_REQUESTED);
	});
	app->Run();
	asker.join();
	delete app;
	printf("oracle: %s\n", failures == 0 ? "done" : "wrong answers");
	return failures == 0 ? 0 : 1;
}
