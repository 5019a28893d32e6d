#pragma once
// The application object of the process, shared by be_app and be_app_messenger. Private to the
// kit.

#include <memory>

namespace yolkit {

class BApplication;

namespace detail {

struct LooperCore;

std::shared_ptr<LooperCore> application_core();
BApplication *application();

}  // namespace detail
}  // namespace yolkit
