#pragma once
// YMessageFilter: looks at a message before it is dispatched and lets it through, possibly to
// another target handler, or stops it (the message is then deleted). A filter belongs to one
// handler's filter list or to one looper's common filters, which run first for every message of
// that looper; it is run by that looper's thread, with the looper locked. It decides through an
// optional hook and its virtual Filter. Delivery and source are kept and reported, never tested.

#include <yolxx/support/SupportDefs.h>

class YHandler;
class YLooper;
class YMessage;
class YMessageFilter;

enum y_filter_result {
	Y_SKIP_MESSAGE = 0,
	Y_DISPATCH_MESSAGE = 1
};

enum y_message_delivery {
	Y_ANY_DELIVERY = 0,
	Y_DROPPED_DELIVERY = 1,
	Y_PROGRAMMED_DELIVERY = 2
};

enum y_message_source {
	Y_ANY_SOURCE = 0,
	Y_REMOTE_SOURCE = 1,
	Y_LOCAL_SOURCE = 2
};

// May change *target (to another handler of the same looper).
typedef y_filter_result (*y_filter_hook)(YMessage *message, YHandler **target,
	YMessageFilter *filter);

class YOLXX_EXPORT YMessageFilter {
public:
	// That command only.
	YMessageFilter(uint32 command, y_filter_hook hook = NULL);
	// Every command.
	YMessageFilter(y_message_delivery delivery, y_message_source source,
		y_filter_hook hook = NULL);
	YMessageFilter(y_message_delivery delivery, y_message_source source, uint32 command,
		y_filter_hook hook = NULL);
	// Copies the settings (command, every-command flag, delivery, source, hook); no owner. A NULL
	// filter gives every command, delivery and source 0, no hook.
	YMessageFilter(const YMessageFilter &filter);
	YMessageFilter(const YMessageFilter *filter);
	// Takes itself out of its handler's list or its looper's common filters.
	virtual ~YMessageFilter();

	// Copies the settings; the owner stays.
	YMessageFilter &operator=(const YMessageFilter &from);

	virtual y_filter_result Filter(YMessage *message, YHandler **target);
	// Skip for NULL arguments or a filter without owner; dispatch for another command; else the
	// hook's result when it is a skip, else Filter's.
	y_filter_result doFilter(YMessage *message, YHandler **target);

	uint32 Command() const;
	bool FiltersAnyCommand() const;
	y_message_delivery MessageDelivery() const;
	y_message_source MessageSource() const;
	YLooper *Looper() const;

private:
	friend class YHandler;
	friend class YLooper;

	uint32 fCommand;
	bool fFiltersAny;
	y_message_delivery fDelivery;
	y_message_source fSource;
	y_filter_hook fFilterHook;
	YLooper *fLooper;
	YHandler *fHandler;
};
