// A console tour of yolxx: strings and the formatting engine, then a looper on its own thread
// that answers messages sent to it through a messenger.
#include <yolxx/yolxx.h>

#include <stdlib.h>

// Counts the words of every "text" it receives and replies with the count.
class WordCounter : public YLooper {
public:
	WordCounter() : YLooper("word counter") {}

	void MessageReceived(YMessage *message) override
	{
		if (message->what != 'CNT?') {
			YLooper::MessageReceived(message);
			return;
		}
		YString text;
		message->FindString("text", &text);
		int32 words = 0;
		bool inWord = false;
		for (int i = 0; i < text.Length(); i++) {
			const bool blank = text.ByteAt(i) == ' ';
			words += !blank && !inWord;
			inWord = !blank;
		}
		YMessage reply('CNT!');
		reply.AddInt32("words", words);
		message->SendReply(&reply);
	}
};

int main()
{
	YString greeting("hello, world");
	greeting.CapitalizeEachWord().Append("!");
	YOL_OUTPUT("%s\n", greeting.String());

	// The engine truncates instead of rounding: 2/3 prints as 0.66666.
	char *text = y_strdup_printf("%I64i bytes, ratio %g", (long long)1 << 40, 2.0 / 3.0);
	YOL_OUTPUT("%s\n", text);
	free(text);

	WordCounter *counter = new WordCounter;
	counter->Run();
	YMessenger messenger(counter);

	const char *sentences[] = {"a looper runs its own thread", "messages carry typed fields"};
	for (const char *sentence : sentences) {
		YMessage question('CNT?');
		question.AddString("text", sentence);
		YMessage answer;
		int32 words = 0;
		if (messenger.SendMessage(&question, &answer) == Y_OK && answer.FindInt32("words", &words))
			YOL_OUTPUT("\"%s\": %I32i words (a %I32u-byte flat message)\n", sentence, words,
				question.FlattenedSize());
	}

	if (counter->Lock())
		counter->Quit();

	YOL_WARNING("%s --- this is how the library warns", "main");
	YOL_OUTPUT("yolxx %d.%d.%d\n", yol_major_version, yol_minor_version, yol_micro_version);
	return 0;
}
