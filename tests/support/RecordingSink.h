// Records the message boxes that core code shows, answering each with a fixed code.
#pragma once
#include "platform/rtl/MessageSink.h"

#include <string>
#include <vector>

namespace zt_test {

struct ShownBox {
    std::string text;
    std::string caption;
    unsigned flags;
};

class RecordingSink {
public:
    explicit RecordingSink(int answer = rtl::idOK);
    ~RecordingSink();
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    std::vector<std::string> Texts() const;

private:
    std::vector<ShownBox> boxes_;
    rtl::MessageSinkFn previous_;
};

} // namespace zt_test
