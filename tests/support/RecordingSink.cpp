/*
 * Installs a message sink for the object's lifetime that records each box's text, caption and
 * flags in order, answers the fixed code, and restores the replaced sink.
 */
#include "RecordingSink.h"

namespace zt_test {

RecordingSink::RecordingSink(int answer)
{
    previous_ = rtl::SetMessageSink([this, answer](const std::string& t, const std::string& c, unsigned f) {
        boxes_.push_back({t, c, f});
        return answer;
    });
}

RecordingSink::~RecordingSink() { rtl::SetMessageSink(previous_); }

std::vector<std::string> RecordingSink::Texts() const
{
    std::vector<std::string> out;
    for (const auto& b : boxes_) out.push_back(b.text);
    return out;
}

} // namespace zt_test
