// Fuzz target: the picture loader (TPicture::LoadFromFile) on an arbitrary file with the
// extension ZT_PICTURE_EXT ("jpg" through libjpeg, "bmp" and "ico" through Qt). A file is
// refused with the picture class's error and the old picture kept, or it loads as a picture
// with a size, no larger than Qt's own allocation limit for images.
#include "FuzzSandbox.h"

#include "platform/ui/Picture.h"

#include <QImageReader>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zt_fuzz::Sandbox* box = new zt_fuzz::Sandbox("picture");   // never freed: it goes at exit
    const std::string file = *box / "picture." ZT_PICTURE_EXT;
    zt_fuzz::WriteWhole(file, std::string(reinterpret_cast<const char*>(data), size));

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
