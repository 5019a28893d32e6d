/*
 * Tests a message's command, then asks a hook function and the Filter method whether the message
 * goes on. The constructors and assignment set only these criteria. A filter without a handler
 * skips what doFilter is given, and a filter destroyed while it has one asks to be removed first.
 */
#include <yolxx/app/MessageFilter.h>

#include <yolxx/app/Handler.h>
#include <yolxx/app/Looper.h>
#include <yolxx/app/Message.h>

YMessageFilter::YMessageFilter(uint32 command, y_filter_hook hook)
	:
	fCommand(command),
	fFiltersAny(false),
	fDelivery(Y_ANY_DELIVERY),
	fSource(Y_ANY_SOURCE),
	fFilterHook(hook),
	fLooper(NULL),
	fHandler(NULL)
{
}

YMessageFilter::YMessageFilter(y_message_delivery delivery, y_message_source source,
	y_filter_hook hook)
	:
	fCommand(0),
	fFiltersAny(true),
	fDelivery(delivery),
	fSource(source),
	fFilterHook(hook),
	fLooper(NULL),
	fHandler(NULL)
{
}

YMessageFilter::YMessageFilter(y_message_delivery delivery, y_message_source source,
	uint32 command, y_filter_hook hook)
	:
	fCommand(command),
	fFiltersAny(false),
	fDelivery(delivery),
	fSource(source),
	fFilterHook(hook),
	fLooper(NULL),
	fHandler(NULL)
{
}

YMessageFilter::YMessageFilter(const YMessageFilter &filter)
	:
	YMessageFilter(&filter)
{
}

// NULL leaves a filter for any command, without a hook.
YMessageFilter::YMessageFilter(const YMessageFilter *filter)
	:
	fCommand(0),
	fFiltersAny(true),
	fDelivery(Y_ANY_DELIVERY),
	fSource(Y_ANY_SOURCE),
	fFilterHook(NULL),
	fLooper(NULL),
	fHandler(NULL)
{
	if (filter != NULL)
		*this = *filter;
}

YMessageFilter::~YMessageFilter()
{
	if (fHandler == NULL)
		return;
	// The looper's common filters are tried only when the handler reports no removal.
	if (!fHandler->RemoveFilter(this) && fLooper != NULL)
		fLooper->RemoveCommonFilter(this);
}

// Leaves fLooper and fHandler alone: a copy holding them would ask, when destroyed, for removal
// from lists it never joined.
YMessageFilter &
YMessageFilter::operator=(const YMessageFilter &from)
{
	fCommand = from.fCommand;
	fFiltersAny = from.fFiltersAny;
	fDelivery = from.fDelivery;
	fSource = from.fSource;
	fFilterHook = from.fFilterHook;
	return *this;
}

y_filter_result
YMessageFilter::Filter(YMessage *, YHandler **)
{
	return Y_DISPATCH_MESSAGE;
}

y_filter_result
YMessageFilter::doFilter(YMessage *message, YHandler **target)
{
	if (message == NULL || target == NULL || fHandler == NULL)
		return Y_SKIP_MESSAGE;
	// With fCommand 7, a message whose what is 8 goes on without reaching the hook or Filter.
	if (!fFiltersAny && fCommand != message->what)
		return Y_DISPATCH_MESSAGE;
	if (fFilterHook != NULL) {
		y_filter_result result = fFilterHook(message, target, this);
		if (result != Y_DISPATCH_MESSAGE)
			return result;
	}
	// Filter gets the same target pointer, so it sees a handler the hook put there.
	return Filter(message, target);
}

uint32
YMessageFilter::Command() const
{
	// Also 0 for a filter of any command; FiltersAnyCommand tells the two apart.
	return fCommand;
}

bool
YMessageFilter::FiltersAnyCommand() const
{
	return fFiltersAny;
}

y_message_delivery
YMessageFilter::MessageDelivery() const
{
	return fDelivery;
}

y_message_source
YMessageFilter::MessageSource() const
{
	return fSource;
}

YLooper *
YMessageFilter::Looper() const
{
	return fLooper;
}
