/*
 * Routes every message box through one replaceable function held in a function-local static; while
 * that function is empty, the text goes to standard error.
 */
#include "MessageSink.h"

#include <cstdio>

namespace rtl {

namespace {
MessageSinkFn& Sink()
{
    static MessageSinkFn sink;
    return sink;
}
} // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    if (Sink()) return Sink()(text, caption, flags);
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    // With no one to answer, a question box gets No and every other box OK.
    return (flags & 0x0F) == mbYesNo || (flags & 0x0F) == mbYesNoCancel ? idNo : idOK;
}

MessageSinkFn SetMessageSink(MessageSinkFn sink)
{
    MessageSinkFn old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

} // namespace rtl
