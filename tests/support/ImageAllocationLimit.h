// Qt's limit of what one picture may allocate (QImageReader::allocationLimit, in megabytes),
// set for a scope and restored afterwards.
#pragma once
#include <QImageReader>

namespace zt_test {

class ImageAllocationLimit {
public:
    explicit ImageAllocationLimit(int mb) : old_(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mb); }
    ~ImageAllocationLimit() { QImageReader::setAllocationLimit(old_); }
    ImageAllocationLimit(const ImageAllocationLimit&) = delete;
    ImageAllocationLimit& operator=(const ImageAllocationLimit&) = delete;

private:
    int old_;
};

} // namespace zt_test
