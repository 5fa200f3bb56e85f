#include "platform/ui/GuardedCall.h"

#include "platform/ui/Application.h"

#include <cstdio>

namespace ui {

void ReportException(QObject* sender, const std::exception& e) noexcept
{
    if (TApplication* app = TApplication::Instance()) {
        app->HandleException(sender, e);
        return;
    }
    try {
        ShowExceptionBox(e);
    } catch (...) {
        // The box itself failed: nothing is left to show the error, so it goes to standard error.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

} // namespace ui
