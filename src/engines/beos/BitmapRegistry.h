#pragma once
// Stand-in until the engine's pixmaps land (replaced by the drawables' own header on merge): the
// request code shared by both sides, the interface a copy target gives, and the serving side of
// the window copy request.

#include <yolxx/support/SupportDefs.h>

namespace yolkit {
class BMessage;
class BMessenger;
class BView;
}

constexpr uint32 kYolBeRequestWhat = 'yol_';
constexpr int32 kYolBeCopyRequest = 23;

class YBeCopyTarget {
public:
	virtual ~YBeCopyTarget() {}
	virtual const yolkit::BMessenger *CopyMessenger() const = 0;
};

void yol_be_serve_copy_request(yolkit::BView *view, const yolkit::BMessage *request);
