// Fuzz target: the picture loader (TPicture::LoadFromFile) on an arbitrary file with the
// extension ZT_PICTURE_EXT ("jpeg" through libjpeg, "bmp" and "ico" through Qt). A file is
// refused with the picture class's error and the old picture kept, or it loads as a picture
// with a size, no larger than Qt's own allocation limit for images. A picture that declares
// more than its file holds is refused before its pixels are allocated: the run's memory
// bound (run-fuzzers.sh) fails an input that asks for them.
#include "FuzzSandbox.h"

#include "platform/ui/Picture.h"
#include "tests/support/ImageAllocationLimit.h"

#include <QImageReader>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Arithmetic coding holds a flat picture of any size in a few bytes, so no file bounds an
// arithmetic-coded JPEG: the picture size limit alone does, as it bounds an honest large
// picture, whose cost is not what the run looks for. A JPEG that may be one (a frame marker
// SOF9 to SOF15) runs under a size limit that keeps it inside the run's memory bound.
constexpr int kArithmeticLimitMb = 16;

bool MayBeArithmetic(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 1 < size; ++i)
        if (data[i] == 0xFF && data[i + 1] >= 0xC9 && data[i + 1] <= 0xCF && data[i + 1] != 0xCC) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("picture");   // never freed: it goes at exit
    const std::string file = *box / "picture." ZT_PICTURE_EXT;
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

    const bool arithmetic = std::strcmp(ZT_PICTURE_EXT, "jpeg") == 0 && MayBeArithmetic(data, size);
    zt_test::ImageAllocationLimit limitFor(arithmetic ? kArithmeticLimitMb : QImageReader::allocationLimit());

    ui::TPicture picture;
    QImage old(3, 2, QImage::Format_RGB32);
    old.fill(Qt::red);
    picture.SetImage(old);
    try {
        picture.LoadFromFile(file);
    } catch (const rtl::Exception&) {
        if (picture.Image() != old) zt_fuzz::Fail("picture: a refused file changed the picture");
        return 0;
    }
    if (picture.Empty() || picture.Width() <= 0 || picture.Height() <= 0)
        zt_fuzz::Fail("picture: loaded without a size");
    const qsizetype limit = qsizetype(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && picture.Image().sizeInBytes() > limit)
        zt_fuzz::Fail("picture: %dx%d loaded beyond the allocation limit of %d MB", picture.Width(), picture.Height(),
                      QImageReader::allocationLimit());
    return 0;
}
